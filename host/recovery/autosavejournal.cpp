#include "recovery/autosavejournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSet>

#include <algorithm>

Q_LOGGING_CATEGORY(lcJournal, "tarnavel.autosave")

namespace {

const QString journalPrefix = QStringLiteral("autosave-");
const QString journalSuffix = QStringLiteral(".json");

struct JournalFile
{
    QString fileName;
    ProcessId process;
    QList<SafetyCopy> copies;
};

QJsonObject toJson(const SafetyCopy &copy)
{
    return QJsonObject{
        {QStringLiteral("copy"), copy.copyPath},
        {QStringLiteral("document"), copy.documentName},
        {QStringLiteral("untitled"), copy.untitled},
        {QStringLiteral("written"), copy.written.toUTC().toString(Qt::ISODateWithMs)}};
}

SafetyCopy fromJson(const QJsonObject &object)
{
    SafetyCopy copy;
    copy.copyPath = object.value(QStringLiteral("copy")).toString();
    copy.documentName = object.value(QStringLiteral("document")).toString();
    copy.untitled = object.value(QStringLiteral("untitled")).toBool();
    copy.written = QDateTime::fromString(object.value(QStringLiteral("written")).toString(),
                                         Qt::ISODateWithMs);
    return copy;
}

bool writeJournal(const JournalFile &journal)
{
    if (journal.copies.isEmpty()) {
        QFile::remove(journal.fileName);
        return true;
    }
    QJsonArray copies;
    for (const SafetyCopy &copy : journal.copies)
        copies.append(toJson(copy));
    const QJsonObject root{{QStringLiteral("pid"), journal.process.pid},
                           {QStringLiteral("started"), QString::number(journal.process.started)},
                           {QStringLiteral("copies"), copies}};
    QDir().mkpath(QFileInfo(journal.fileName).absolutePath());
    QSaveFile file(journal.fileName);
    const QByteArray bytes = QJsonDocument(root).toJson();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcJournal, "Journal %s not written: %s", qUtf8Printable(journal.fileName),
                  qUtf8Printable(file.errorString()));
        return false;
    }
    // Document names are the user's own business.
    QFile::setPermissions(journal.fileName, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

bool readJournal(const QString &fileName, JournalFile *journal)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (!root.contains(QStringLiteral("pid")))
        return false;
    journal->fileName = fileName;
    journal->process.pid = root.value(QStringLiteral("pid")).toInteger();
    journal->process.started = root.value(QStringLiteral("started")).toString().toULongLong();
    journal->copies.clear();
    for (const QJsonValue &value : root.value(QStringLiteral("copies")).toArray()) {
        const SafetyCopy copy = fromJson(value.toObject());
        if (!copy.copyPath.isEmpty())
            journal->copies << copy;
    }
    return true;
}

QList<JournalFile> readJournals(const QString &folder)
{
    QList<JournalFile> journals;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({journalPrefix + QLatin1Char('*') + journalSuffix}, QDir::Files);
    for (const QString &name : names) {
        JournalFile journal;
        if (readJournal(dir.filePath(name), &journal))
            journals << journal;
        else
            qCWarning(lcJournal, "Journal %s cannot be read", qUtf8Printable(dir.filePath(name)));
    }
    return journals;
}

} // namespace

ProcessId ProcessId::current()
{
    return of(QCoreApplication::applicationPid());
}

ProcessId ProcessId::of(qint64 pid)
{
    ProcessId id;
    id.pid = pid;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return id;
    // "pid (name) state ppid ...": the start time is the 22nd field; the
    // name may hold spaces and brackets, so count from the last ')'.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 19)
        id.started = fields.at(19).toULongLong();
    return id;
}

bool ProcessId::isRunning() const
{
    return started != 0 && of(pid).started == started;
}

AutoSaveJournal::AutoSaveJournal(const QString &folder, const ProcessId &process)
    // The start time too: a program that the system gave a dead one's id
    // must not write over the dead one's journal.
    : m_fileName(QDir(folder).filePath(journalPrefix + QString::number(process.pid) +
                                       QLatin1Char('-') + QString::number(process.started) +
                                       journalSuffix)),
      m_process(process)
{}

AutoSaveJournal &AutoSaveJournal::instance()
{
    static AutoSaveJournal journal(defaultFolder(), ProcessId::current());
    return journal;
}

QString AutoSaveJournal::defaultFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/tarnavel");
}

void AutoSaveJournal::record(const void *owner, const SafetyCopy &copy)
{
    if (!m_copies.contains(owner))
        m_order << owner;
    m_copies.insert(owner, copy);
    save();
}

void AutoSaveJournal::forget(const void *owner)
{
    if (!m_copies.remove(owner))
        return;
    m_order.removeOne(owner);
    save();
}

QList<SafetyCopy> AutoSaveJournal::entries() const
{
    // Two windows of one file share its copy: it is listed once.
    QList<SafetyCopy> list;
    QSet<QString> seen;
    for (const void *owner : m_order) {
        const SafetyCopy &copy = m_copies[owner];
        if (!seen.contains(copy.copyPath)) {
            seen.insert(copy.copyPath);
            list << copy;
        }
    }
    return list;
}

void AutoSaveJournal::save() const
{
    writeJournal(JournalFile{m_fileName, m_process, entries()});
}

namespace autosavejournal {

QList<SafetyCopy> orphanedCopies(const QString &folder)
{
    QList<JournalFile> dead;
    QSet<QString> live;
    for (const JournalFile &journal : readJournals(folder)) {
        if (journal.process.isRunning()) {
            for (const SafetyCopy &copy : journal.copies)
                live.insert(copy.copyPath);
        } else {
            dead << journal;
        }
    }
    QHash<QString, SafetyCopy> found; // the newest entry of each copy
    for (JournalFile &journal : dead) {
        const qsizetype before = journal.copies.size();
        journal.copies.removeIf(
            [](const SafetyCopy &copy) { return !QFileInfo(copy.copyPath).isFile(); });
        if (journal.copies.size() != before)
            writeJournal(journal);
        for (const SafetyCopy &copy : std::as_const(journal.copies)) {
            if (live.contains(copy.copyPath))
                continue;
            auto it = found.find(copy.copyPath);
            if (it == found.end() || it->written < copy.written)
                found.insert(copy.copyPath, copy);
        }
    }
    QList<SafetyCopy> copies = found.values();
    std::sort(copies.begin(), copies.end(), [](const SafetyCopy &a, const SafetyCopy &b) {
        return a.written != b.written ? a.written < b.written : a.copyPath < b.copyPath;
    });
    return copies;
}

void dropCopies(const QString &folder, const QStringList &copyPaths)
{
    const QSet<QString> dropped(copyPaths.begin(), copyPaths.end());
    for (JournalFile &journal : readJournals(folder)) {
        if (journal.process.isRunning())
            continue;
        const qsizetype before = journal.copies.size();
        journal.copies.removeIf(
            [&dropped](const SafetyCopy &copy) { return dropped.contains(copy.copyPath); });
        if (journal.copies.size() != before)
            writeJournal(journal);
    }
}

QList<SafetyCopy> setAside(const QString &folder, const QList<SafetyCopy> &copies)
{
    QHash<QString, QString> moved;
    QList<SafetyCopy> result;
    for (SafetyCopy copy : copies) {
        const QString stem = copy.copyPath + QLatin1Char('~') +
                             copy.written.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString target = stem;
        for (int n = 2; QFile::exists(target); ++n)
            target = stem + QLatin1Char('-') + QString::number(n);
        if (QFile::rename(copy.copyPath, target)) {
            moved.insert(copy.copyPath, target);
            copy.copyPath = target;
        } else {
            qCWarning(lcJournal, "Safety copy %s cannot be set aside",
                      qUtf8Printable(copy.copyPath));
        }
        result << copy;
    }
    for (JournalFile &journal : readJournals(folder)) {
        if (journal.process.isRunning())
            continue;
        bool changed = false;
        for (SafetyCopy &copy : journal.copies) {
            const auto it = moved.constFind(copy.copyPath);
            if (it != moved.constEnd()) {
                copy.copyPath = *it;
                changed = true;
            }
        }
        if (changed)
            writeJournal(journal);
    }
    return result;
}

} // namespace autosavejournal
