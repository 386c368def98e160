#include "recovery/recovery.h"

#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/documentlist.h"
#include "prompts.h"
#include "recovery/autosave.h"
#include "recovery/recoverysignals.h"
#include "rtfcodec.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcRecovery, "tarnavel.recovery")

namespace recovery {
namespace {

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

void deleteCopies(const QList<SafetyCopy> &copies, const QString &folder)
{
    QStringList paths;
    for (const SafetyCopy &copy : copies) {
        if (!QFile::remove(copy.copyPath) && QFile::exists(copy.copyPath))
            qCWarning(lcRecovery, "Safety copy %s not deleted", qUtf8Printable(copy.copyPath));
        else
            paths << copy.copyPath;
    }
    autosavejournal::dropCopies(folder, paths);
}

void restoreCopies(DocumentList &documents, const QList<SafetyCopy> &copies, const QString &folder)
{
    QStringList restored, unreadable;
    for (const SafetyCopy &copy : copies) {
        QString error;
        TfmTavEditor *window = restore(documents, copy, &error);
        if (!window) {
            qCWarning(lcRecovery, "Safety copy %s not restored: %s", qUtf8Printable(copy.copyPath),
                      qUtf8Printable(error));
            unreadable << QStringLiteral("%1 (%2)").arg(RecoveryDialog::documentText(copy), error);
            continue;
        }
        // The window now keeps a copy of its own under this program.
        autosave::remove(copy.copyPath);
        restored << copy.copyPath;
    }
    autosavejournal::dropCopies(folder, restored);
    if (!unreadable.isEmpty())
        prompts::error(documents.frameWidget(),
                       QStringLiteral("Не удалось прочитать страховые копии; они сохранены до "
                                      "следующего запуска:\n%1")
                           .arg(unreadable.join(QLatin1Char('\n'))));
}

QList<SafetyCopy> pick(const QList<SafetyCopy> &copies, const QList<int> &rows)
{
    QList<SafetyCopy> picked;
    for (int row : rows)
        if (row >= 0 && row < copies.size())
            picked << copies.at(row);
    return picked;
}

void writeFreshCopies(DocumentList &documents, int signalNumber)
{
    qCInfo(lcRecovery, "Signal %d: writing safety copies before ending", signalNumber);
    // Changed documents get a fresh copy, kept with its journal entry for the
    // next start; an unchanged one has nothing to recover and leaves nothing,
    // as when its window closes.
    for (TfmTavEditor *window : documents.documentWindows()) {
        if (window->Editor()->document()->isModified())
            window->tmrAutoSaveTimer();
        else
            window->DropSafetyCopy();
    }
    QCoreApplication::exit(128 + signalNumber);
}

} // namespace

Chooser setChooser(Chooser chooser)
{
    Chooser previous = std::move(installedChooser());
    installedChooser() = std::move(chooser);
    return previous;
}

TfmTavEditor *restore(DocumentList &documents, const SafetyCopy &copy, QString *error)
{
    QFile file(copy.copyPath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    if (!rtf::isRtf(bytes)) {
        if (error)
            *error = QStringLiteral("не RTF");
        return nullptr;
    }
    TfmTavEditor *window = nullptr;
    if (copy.untitled) {
        window = documents.FileNew();
    } else {
        window = documents.CreateDocumentWindow();
        window->AssignDocumentName(copy.documentName);
    }
    QTextDocument *document = window->Editor()->document();
    rtf::read(bytes, document, error);
    document->setModified(true);
    window->ShowModifiedMark(true);
    window->tmrAutoSaveTimer();
    return window;
}

void offer(DocumentList &documents, const QString &folder)
{
    QList<SafetyCopy> copies = autosavejournal::orphanedCopies(folder);
    if (copies.isEmpty())
        return;
    // Whatever is chosen, a copy left waiting must not be overwritten by a
    // window of this program that takes the same document name.
    copies = autosavejournal::setAside(folder, copies);
    for (;;) {
        const Answer answer = choose(documents.frameWidget(), copies);
        const QList<SafetyCopy> chosen = pick(copies, answer.chosen);
        if (answer.action == Action::Later || chosen.isEmpty())
            return;
        if (answer.action == Action::Restore) {
            restoreCopies(documents, chosen, folder);
            return;
        }
        if (confirmDelete(documents.frameWidget(), int(chosen.size()))) {
            deleteCopies(chosen, folder);
            return;
        }
    }
}

void install(DocumentList &documents)
{
    QWidget *frame = documents.frameWidget();
    auto *signals_ = new ShutdownSignals(frame);
    QObject::connect(signals_, &ShutdownSignals::received, frame,
                     [&documents](int number) { writeFreshCopies(documents, number); });
    QTimer::singleShot(0, frame, [&documents] { offer(documents); });
}

} // namespace recovery
