#include "recovery/autosave.h"

#include "recovery/autosavejournal.h"
#include "rtfcodec.h"

#include <QFile>
#include <QSaveFile>

namespace autosave {

QString copyName(const QString &documentName, const QString &defaultFolder)
{
    QString path = documentName;
    if (!path.contains(QLatin1Char('/')))
        path = defaultFolder + path;
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    return path.left(slash + 1) + QStringLiteral(".~$") + path.mid(slash + 1);
}

bool write(const QTextDocument &document, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = rtf::write(document);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

void remove(const QString &path)
{
    if (!path.isEmpty() && QFile::exists(path))
        QFile::remove(path);
}

int interval(int normalMs)
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("TARNAVEL_AUTOSAVE_MS", &ok);
    return ok ? qMax(50, ms) : normalMs;
}

void noteCopy(const void *owner, const QString &path, const QString &documentName)
{
    SafetyCopy copy;
    copy.copyPath = path;
    copy.documentName = documentName;
    copy.untitled = !documentName.contains(QLatin1Char('/'));
    copy.written = QDateTime::currentDateTimeUtc();
    AutoSaveJournal::instance().record(owner, copy);
}

void forgetCopy(const void *owner)
{
    AutoSaveJournal::instance().forget(owner);
}

} // namespace autosave
