/*
 * Free functions over the process-wide AutoSaveJournal for the safety copy of one window. A number
 * gives a path, write() puts the text there and noteCopy() lists it; these are separate calls, and
 * a copy written but not noted is absent from the journal. Likewise remove() deletes the file,
 * while forgetCopy() drops its entry.
 */
#include "recovery/autosave.h"

#include "document/diskfile.h"
#include "privatefiles.h"
#include "prompts.h"
#include "recovery/autosavejournal.h"
#include "rtfcodec.h"

#include <QFile>

#include <atomic>

namespace autosave {

int nextWindowNumber()
{
    static std::atomic<int> last{0};
    return ++last;
}

QString copyPath(int number)
{
    return AutoSaveJournal::instance().copyPath(number);
}

bool write(const QTextDocument &document, const QString &path, QString *error)
{
    // This also takes the instance's lock, so no copy is written when the folders or the lock
    // cannot be had.
    if (!AutoSaveJournal::instance().prepare(error))
        return false;
    return privatefiles::write(path, rtf::write(document), error);
}

void remove(const QString &path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

int interval(int normalMs)
{
    bool ok = false;
    // Unset or not a number leaves ok false and gives normalMs; 10 gives 50 and 200 gives 200.
    const int ms = qEnvironmentVariableIntValue("TARNAVEL_AUTOSAVE_MS", &ok);
    return ok ? qMax(50, ms) : normalMs;
}

void noteCopy(const void *owner, const QString &path, const QString &documentName,
              const QString &fileForm, bool modified, const QString &fileStamp)
{
    SafetyCopy copy;
    copy.copyPath = path;
    copy.documentName = documentName;
    copy.fileForm = fileForm;
    // A name without a slash is not a path, so there is no file on disk to stamp.
    copy.untitled = !documentName.contains(QLatin1Char('/'));
    copy.modified = modified;
    copy.written = QDateTime::currentDateTimeUtc();
    copy.fileStamp = copy.untitled ? QString() : fileStamp;
    AutoSaveJournal::instance().record(owner, copy);
}

void forgetCopy(const void *owner)
{
    AutoSaveJournal::instance().forget(owner);
}

QString fileStamp(const QString &documentName)
{
    if (!documentName.contains(QLatin1Char('/')))
        return {};
    return FileStamp::of(documentName).toText();
}

namespace {
bool warned = false;
} // namespace

void rearmWarning()
{
    warned = false;
}

void warnOnce(QWidget *parent, const QString &error)
{
    if (warned)
        return;
    // Set before the message is shown, so that a failure arriving while it is open adds no second
    // one.
    warned = true;
    prompts::Message message;
    message.parent = parent;
    message.icon = QMessageBox::Warning;
    message.caption = QStringLiteral("Предупреждение");
    message.text = QStringLiteral("Не удалось записать страховую копию документа в папку %1: %2.\n"
                                  "Работа продолжается, но после сбоя несохранённый текст не "
                                  "восстановить: сохраняйте документ сами.")
                       .arg(AutoSaveJournal::instance().copiesFolder(), error);
    prompts::show(message);
}

} // namespace autosave
