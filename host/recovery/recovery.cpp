#include "recovery/recovery.h"

#include "document/diskfile.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "documentio.h"
#include "filenames.h"
#include "frame/documentlist.h"
#include "privatefiles.h"
#include "prompts.h"
#include "recovery/autosave.h"
#include "recovery/recoverysignals.h"
#include "rtfcodec.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTimer>

Q_LOGGING_CATEGORY(lcRecovery, "tarnavel.recovery")

namespace recovery {
namespace {

// A copy is the text of one document window: bounded like a document.
constexpr qint64 MaxCopyBytes = qint64(1) << 30;

// An empty chooser means the real dialog is used.
Chooser &installedChooser()
{
    static Chooser chooser;
    return chooser;
}

Answer choose(QWidget *parent, const QList<SafetyCopy> &copies)
{
    if (installedChooser())
        return installedChooser()(parent, copies);
    RecoveryDialog dialog(copies, parent);
    dialog.exec();
    return dialog.answer();
}

bool confirmDelete(QWidget *parent, int count)
{
    return prompts::question(
               parent, QStringLiteral("Подтвердить"),
               QStringLiteral("Удалить страховые копии (%1)? Восстановить их потом будет нельзя.")
                   .arg(count),
               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Whether another program changed or removed the document's file after the
// copy was written: the restored text lacks that change, and saving it under
// its name writes over it. Unknown (an untitled document, an older journal)
// counts as unchanged.
QString changeSinceCopy(const SafetyCopy &copy)
{
    if (copy.untitled || copy.fileStamp.isEmpty())
        return {};
    const QString now = autosave::fileStamp(copy.documentName);
    if (now == copy.fileStamp)
        return {};
    return now == QLatin1String("none") ? QStringLiteral("удален или переименован")
                                        : QStringLiteral("изменен");
}

void tellChangedFiles(QWidget *parent, const QStringList &changed)
{
    prompts::Message message;
    message.parent = parent;
    message.icon = QMessageBox::Warning;
    message.caption = QStringLiteral("Предупреждение");
    message.text =
        QStringLiteral("После того как были записаны страховые копии, другая программа "
                       "изменила или удалила файлы:\n%1\n\nВ окнах восстановлен текст копий, без "
                       "этих изменений. «Сохранить» запишет его под прежним именем, поверх "
                       "файла; чтобы сохранить обе версии, выберите «Сохранить как».")
            .arg(changed.join(QLatin1Char('\n')));
    prompts::show(message);
}

void restoreCopies(DocumentList &documents, const QList<SafetyCopy> &copies,
                   autosavejournal::Orphans &orphans)
{
    QList<SafetyCopy> restored;
    QStringList unreadable, changed;
    for (const SafetyCopy &copy : copies) {
        const QString change = changeSinceCopy(copy);
        QString error;
        TfmTavEditor *window = restore(documents, copy, &error);
        if (!window) {
            qCWarning(lcRecovery, "Safety copy %s not restored: %s", qUtf8Printable(copy.copyPath),
                      qUtf8Printable(error));
            unreadable << QStringLiteral("%1 (%2)").arg(RecoveryDialog::documentText(copy), error);
            continue;
        }
        if (!change.isEmpty())
            changed << QStringLiteral("%1 (%2)").arg(filenames::display(copy.documentName), change);
        // The window now keeps a copy of its own under this program.
        restored << copy;
    }
    orphans.remove(restored);
    if (!unreadable.isEmpty())
        prompts::error(documents.frameWidget(),
                       QStringLiteral("Не удалось прочитать страховые копии; они сохранены до "
                                      "следующего запуска:\n%1")
                           .arg(unreadable.join(QLatin1Char('\n'))));
    if (!changed.isEmpty())
        tellChangedFiles(documents.frameWidget(), changed);
}

QList<SafetyCopy> pick(const QList<SafetyCopy> &copies, const QList<int> &rows)
{
    QList<SafetyCopy> picked;
    // Rows index the list the user was shown, so the same list must be passed here; rows outside
    // it are skipped.
    for (int row : rows)
        if (row >= 0 && row < copies.size())
            picked << copies.at(row);
    return picked;
}

// The number of an untitled name ("Документ3" gives 3); 0 for any other.
int untitledNumber(const QString &name)
{
    // Nine digits at most, so toInt cannot overflow.
    static const QRegularExpression pattern(QStringLiteral("^Документ([1-9][0-9]{0,8})$"));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The window that shows the copy's file unchanged (the file was opened from
// the command line or handed over while the recovery dialog was up): the copy
// goes into it, so that the file keeps one window.
TfmTavEditor *windowShowing(const DocumentList &documents, const SafetyCopy &copy)
{
    if (copy.untitled)
        return nullptr;
    for (TfmTavEditor *window : documents.documentWindows())
        if (window->ShowsFile(copy.documentName) && !window->Editor()->document()->isModified())
            return window;
    return nullptr;
}

bool nameTaken(const DocumentList &documents, const QString &name)
{
    for (const TfmTavEditor *window : documents.documentWindows())
        if (window->DocumentName() == name)
            return true;
    return false;
}

// A message while the program ends on a signal: logged, and a question takes
// its most cautious answer, as a box closed with Escape would.
QMessageBox::StandardButton unattended(const prompts::Message &message)
{
    qCWarning(lcRecovery, "Not asked while ending: %s: %s", qUtf8Printable(message.caption),
              qUtf8Printable(message.text));
    for (const QMessageBox::StandardButton button :
         {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok})
        if (message.buttons & button)
            return button;
    return QMessageBox::NoButton;
}

void writeFreshCopies(DocumentList &documents, int signalNumber)
{
    qCInfo(lcRecovery, "Signal %d: writing safety copies before ending", signalNumber);
    // Nobody may be there to answer now: what the program would show from
    // here to its end (a copy that failed, settings not stored) is logged.
    prompts::setHandler(unattended);
    // Changed documents (and those whose file went away) get a fresh copy,
    // kept with its journal entry for the next start; an unchanged one has
    // nothing to recover and leaves nothing, as when its window closes.
    for (TfmTavEditor *window : documents.documentWindows()) {
        if (window->HoldsUnsavedText())
            window->tmrAutoSaveTimer();
        else
            window->DropSafetyCopy();
    }
    QCoreApplication::exit(128 + signalNumber);
}

} // namespace

Chooser setChooser(Chooser chooser)
{
    // The former chooser is handed back so that a caller can reinstall it later.
    Chooser previous = std::move(installedChooser());
    installedChooser() = std::move(chooser);
    return previous;
}

TfmTavEditor *restore(DocumentList &documents, const SafetyCopy &copy, QString *error)
{
    QByteArray bytes;
    if (!privatefiles::read(copy.copyPath, {MaxCopyBytes, true, false}, &bytes, error))
        return nullptr;
    if (!rtf::isRtf(bytes)) {
        if (error)
            *error = QStringLiteral("не RTF");
        return nullptr;
    }
    TfmTavEditor *window = windowShowing(documents, copy);
    const bool reused = window != nullptr;
    const int number = copy.untitled ? untitledNumber(copy.documentName) : 0;
    if (window) {
        documents.bringToFront(window);
    } else if (copy.untitled && (number == 0 || nameTaken(documents, copy.documentName))) {
        window = documents.FileNew();
    } else {
        window = documents.CreateDocumentWindow();
        window->AssignDocumentName(copy.documentName);
        documents.TakeUntitledNumber(number);
    }
    QTextDocument *document = window->Editor()->document();
    rtf::read(bytes, document, error);
    // Saved again as its file was: a Windows-1251 text stays Windows-1251. A
    // window that read the file just now knows its form already.
    if (!reused)
        window->setFileForm(docio::formFromName(copy.fileForm));
    document->setModified(copy.modified);
    window->ShowModifiedMark(copy.modified);
    // The text is the file as it was when the copy was written: a save asks
    // before it writes over what another program made of the file since.
    if (!copy.untitled && !copy.fileStamp.isEmpty())
        window->DiskFile()->followAsOf(copy.documentName, FileStamp::fromText(copy.fileStamp));
    window->tmrAutoSaveTimer();
    return window;
}

void offer(DocumentList &documents, const QString &folder)
{
    // Claimed until the user has answered: another start offers none of them.
    autosavejournal::Orphans orphans(folder);
    const QList<SafetyCopy> copies = orphans.copies();
    if (copies.isEmpty())
        return;
    // Comes round again only when the user declines the deletion, so the choice can be made anew.
    for (;;) {
        const Answer answer = choose(documents.frameWidget(), copies);
        const QList<SafetyCopy> chosen = pick(copies, answer.chosen);
        // Choosing nothing counts as Later: the claims end with orphans and the copies stay for
        // another start.
        if (answer.action == Action::Later || chosen.isEmpty())
            return;
        if (answer.action == Action::Restore) {
            restoreCopies(documents, chosen, orphans);
            return;
        }
        if (confirmDelete(documents.frameWidget(), int(chosen.size()))) {
            orphans.remove(chosen);
            return;
        }
    }
}

void install(DocumentList &documents)
{
    // The lambdas hold documents by reference, so it must outlive the frame widget; as their
    // context object, the widget cancels both when it is destroyed.
    auto *signals_ = new ShutdownSignals(documents.frameWidget());
    QObject::connect(signals_, &ShutdownSignals::received, documents.frameWidget(),
                     [&documents](int number) { writeFreshCopies(documents, number); });
    // A zero timer fires once the event loop runs, so the offer does not hold up install.
    QTimer::singleShot(0, documents.frameWidget(), [&documents] { offer(documents); });
}

} // namespace recovery
