/*
 * Keeps a list of safety copies on disk and finds the lists that ended programs left behind.
 * AutoSaveJournal is the writing side: each record() or forget() that changes something rewrites
 * the whole JSON file, with the flock on the instance's lock file marking it as live. Orphans is
 * the reading side: it claims the locks nobody holds, checks each entry against the copies folder
 * and keeps the locks until it is destroyed. Both sides share the naming helpers, claimLock() and
 * writeJournal(), so a change to the file names or the JSON keys must suit both.
 */
#include "recovery/autosavejournal.h"

#include "privatefiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcJournal, "tarnavel.autosave")

namespace {

constexpr qint64 MaxJournalBytes = 1024 * 1024;

const QString journalPrefix = QStringLiteral("autosave-");
const QString journalSuffix = QStringLiteral(".json");
const QString lockSuffix = QStringLiteral(".lock");

const QRegularExpression &journalPattern()
{
    // Group 1 is the instance name, from which the journal, lock and copy names are rebuilt.
    static const QRegularExpression pattern(QStringLiteral("^autosave-([0-9a-f]{16})\\.json$"));
    return pattern;
}

const QRegularExpression &lockPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^autosave-([0-9a-f]{16})\\.lock$"));
    return pattern;
}

QString copiesFolderOf(const QString &folder)
{
    return folder + QStringLiteral("/copies");
}

QString journalNameOf(const QString &folder, const QString &instance)
{
    return folder + QLatin1Char('/') + journalPrefix + instance + journalSuffix;
}

QString lockNameOf(const QString &folder, const QString &instance)
{
    return folder + QLatin1Char('/') + journalPrefix + instance + lockSuffix;
}

// Opens a lock file without following a link; -1 when it is not a regular
// file of the user's.
int openLock(const QString &name, bool create)
{
    // O_CLOEXEC matters for the lock: a flock belongs to the open file, so a child program that
    // inherited the descriptor would keep it held after this one ended.
    const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0);
    const int fd = ::open(QFile::encodeName(name).constData(), flags, 0600);
    if (fd < 0)
        return -1;
    struct stat info = {};
    // Checked on the open descriptor rather than the path, so the answer is about the very file
    // that will be locked.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True when `fd` is still the file under `name` (nobody removed or replaced
// it between opening and locking).
bool stillNamed(int fd, const QString &name)
{
    struct stat opened = {}, named = {};
    // lstat does not follow a link, so a link put under the name has an inode of its own and does
    // not match.
    return ::fstat(fd, &opened) == 0 && ::lstat(QFile::encodeName(name).constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Takes the lock of `name` if nobody holds it; -1 when a running program does
// (or the file is not one of ours).
int claimLock(const QString &name, bool create)
{
    const int fd = openLock(name, create);
    if (fd < 0)
        return -1;
    // LOCK_NB gives up at once instead of waiting for a running program to end. The name is
    // checked after locking because the previous holder may have unlinked the file in between; the
    // lock would then be on a nameless file, while another program could create and lock a new one
    // under the same name.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !stillNamed(fd, name)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QJsonObject toJson(const SafetyCopy &copy)
{
    // Only the file name of the copy is stored; readEntry() puts the copies folder in front of it
    // again.
    return QJsonObject{
        {QStringLiteral("copy"), QFileInfo(copy.copyPath).fileName()},
        {QStringLiteral("document"), copy.documentName},
        {QStringLiteral("form"), copy.fileForm},
        {QStringLiteral("untitled"), copy.untitled},
        {QStringLiteral("modified"), copy.modified},
        {QStringLiteral("written"), copy.written.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("file"), copy.fileStamp}};
}

bool writeJournal(const QString &fileName, const QString &instance, const QList<SafetyCopy> &copies)
{
    // An empty list is stored as no file at all, and this counts as success even if there was none
    // to remove.
    if (copies.isEmpty()) {
        QFile::remove(fileName);
        return true;
    }
    QJsonArray list;
    for (const SafetyCopy &copy : copies)
        list.append(toJson(copy));
    const QJsonObject root{{QStringLiteral("instance"), instance},
                           {QStringLiteral("copies"), list}};
    QString error;
    if (!privatefiles::write(fileName, QJsonDocument(root).toJson(), &error)) {
        qCWarning(lcJournal, "Journal %s not written: %s", qUtf8Printable(fileName),
                  qUtf8Printable(error));
        return false;
    }
    return true;
}

// A copy's entry, if the file it names is one of the instance's copies and
// is there as a regular file of the user's.
bool readEntry(const QJsonObject &object, const QString &folder, const QString &instance,
               SafetyCopy *copy)
{
    const QString name = object.value(QStringLiteral("copy")).toString();
    // Checked before a path is built from it: the pattern admits no slash, so an entry such as
    // "../x.rtf" cannot lead out of the copies folder.
    if (!autosavejournal::isCopyName(name, instance))
        return false;
    copy->copyPath = copiesFolderOf(folder) + QLatin1Char('/') + name;
    struct stat info = {};
    // lstat looks at the entry itself, so a link is refused even when it points to a regular file.
    if (::lstat(QFile::encodeName(copy->copyPath).constData(), &info) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    copy->documentName = object.value(QStringLiteral("document")).toString();
    copy->fileForm = object.value(QStringLiteral("form")).toString().left(64);
    copy->untitled = object.value(QStringLiteral("untitled")).toBool();
    // An entry without this field counts as modified, so the restored window shows its text as
    // unsaved.
    copy->modified = object.value(QStringLiteral("modified")).toBool(true);
    copy->written = QDateTime::fromString(object.value(QStringLiteral("written")).toString(),
                                          Qt::ISODateWithMs);
    copy->fileStamp = object.value(QStringLiteral("file")).toString().left(128);
    return true;
}

} // namespace

// Only works out names; the folders and the lock wait for prepare().
AutoSaveJournal::AutoSaveJournal(const QString &folder, const QString &instanceName)
    : m_folder(folder), m_instance(instanceName), m_fileName(journalNameOf(folder, instanceName))
{}

// The lock file is unlinked while its lock is still held, and only if the name still leads to it,
// so another program's newer lock file stays. With a journal present the file is kept and just the
// lock is released.
AutoSaveJournal::~AutoSaveJournal()
{
    if (m_lockFd < 0)
        return;
    // A program that leaves no journal leaves no lock either.
    if (!QFileInfo::exists(m_fileName) && stillNamed(m_lockFd, lockName()))
        ::unlink(QFile::encodeName(lockName()).constData());
    ::close(m_lockFd);
}

AutoSaveJournal &AutoSaveJournal::instance()
{
    // Built on the first call, so the random instance name stays the same for the whole run.
    static AutoSaveJournal journal(defaultFolder(), newInstanceName());
    return journal;
}

QString AutoSaveJournal::defaultFolder()
{
    return privatefiles::stateFolder();
}

QString AutoSaveJournal::newInstanceName()
{
    // Padded with zeros to 16 digits, since the name patterns demand exactly that many: 255
    // becomes 00000000000000ff.
    return QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16,
                                    QLatin1Char('0'));
}

QString AutoSaveJournal::copiesFolder() const
{
    return copiesFolderOf(m_folder);
}

QString AutoSaveJournal::copyPath(int number) const
{
    // The name must satisfy isCopyName(), or the next start drops the entry; numbers from 1 to
    // 999999999 do.
    return copiesFolder() + QLatin1Char('/') + m_instance + QLatin1Char('-') +
           QString::number(number) + QStringLiteral(".rtf");
}

QString AutoSaveJournal::lockName() const
{
    return lockNameOf(m_folder, m_instance);
}

bool AutoSaveJournal::prepare(QString *error)
{
    if (!privatefiles::ensureFolder(m_folder, error) ||
        !privatefiles::ensureFolder(copiesFolder(), error))
        return false;
    // Repeated calls end here while the lock is good. If the lock file was removed or replaced,
    // the held descriptor no longer keeps others from claiming the name, so the lock is taken anew
    // below.
    if (m_lockFd >= 0 && stillNamed(m_lockFd, lockName()))
        return true;
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = claimLock(lockName(), true);
    if (m_lockFd < 0) {
        if (error)
            *error = QStringLiteral("Не удалось занять %1: %2")
                         .arg(lockName(), privatefiles::errorText(errno));
        return false;
    }
    return true;
}

void AutoSaveJournal::record(const void *owner, const SafetyCopy &copy)
{
    // An owner keeps its first place: records from A, B and A again leave the order A, B, with A's
    // newer copy.
    if (!m_copies.contains(owner))
        m_order << owner;
    m_copies.insert(owner, copy);
    save();
}

void AutoSaveJournal::forget(const void *owner)
{
    // An owner without a copy changes nothing, so the journal is not rewritten.
    if (!m_copies.remove(owner))
        return;
    m_order.removeAll(owner);
    save();
}

QList<SafetyCopy> AutoSaveJournal::entries() const
{
    QList<SafetyCopy> list;
    for (const void *owner : m_order)
        list << m_copies.value(owner);
    return list;
}

void AutoSaveJournal::save()
{
    // The lock comes first: a journal without its lock taken is a dead one's.
    if (!m_copies.isEmpty() && !prepare())
        qCWarning(lcJournal, "Journal %s has no lock", qUtf8Printable(m_fileName));
    // Written even when the lock failed, so the copies stay listed. After the last forget() this
    // deletes the journal, while the lock stays held until the destructor.
    writeJournal(m_fileName, m_instance, entries());
}

namespace autosavejournal {

bool isCopyName(const QString &name, const QString &instanceName)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9a-f]{16})-[1-9][0-9]{0,8}\\.rtf$"));
    const QRegularExpressionMatch match = pattern.match(name);
    // The number has one to nine digits and no leading zero, so "-7.rtf" passes but "-07.rtf" does
    // not. Comparing the instance keeps one journal from naming another program's copies.
    return match.hasMatch() && match.captured(1) == instanceName;
}

// One claimed journal of an ended program. It owns the lock descriptor, so it is held through a
// shared_ptr and not copied, which would close the descriptor twice.
struct Orphans::Journal
{
    QString instance;
    QString fileName;
    QString lockName;
    int lockFd = -1;
    QList<SafetyCopy> copies;

    ~Journal()
    {
        // Closing releases the lock but leaves the lock file in place; only save() unlinks it.
        if (lockFd >= 0)
            ::close(lockFd);
    }

    // Writes what is left; an empty journal goes with its lock.
    void save()
    {
        writeJournal(fileName, instance, copies);
        if (copies.isEmpty())
            ::unlink(QFile::encodeName(lockName).constData());
    }
};

Orphans::Orphans(const QString &folder) : m_folder(folder)
{
    // A link or someone else's folder in its place: nothing in it is trusted.
    if (!privatefiles::ensureFolder(folder))
        return;
    // Listed once, before any lock is taken, and used by both passes below.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = journalPattern().match(name);
        if (!match.hasMatch())
            continue;
        auto journal = std::make_shared<Journal>();
        journal->instance = match.captured(1);
        journal->fileName = journalNameOf(folder, journal->instance);
        journal->lockName = lockNameOf(folder, journal->instance);
        // Creates a missing lock file, so that a journal left without one can still be claimed
        // against other starts.
        journal->lockFd = claimLock(journal->lockName, true);
        if (journal->lockFd < 0)
            continue; // a running program's, or not a lock of ours
        QByteArray bytes;
        QString error;
        if (!privatefiles::read(journal->fileName, {MaxJournalBytes, true, false}, &bytes,
                                &error)) {
            qCWarning(lcJournal, "Journal %s cannot be read: %s", qUtf8Printable(journal->fileName),
                      qUtf8Printable(error));
            // Leaving the loop body drops the last reference, which releases the lock; the journal
            // file stays as it is.
            continue;
        }
        const QJsonObject root = QJsonDocument::fromJson(bytes).object();
        // Bytes that are not valid JSON give an empty object, whose instance is empty too, so they
        // are turned away here as well.
        if (root.value(QStringLiteral("instance")).toString() != journal->instance) {
            qCWarning(lcJournal, "Journal %s cannot be read", qUtf8Printable(journal->fileName));
            continue;
        }
        const QJsonArray list = root.value(QStringLiteral("copies")).toArray();
        for (const QJsonValue &value : list) {
            SafetyCopy copy;
            if (readEntry(value.toObject(), folder, journal->instance, &copy))
                journal->copies << copy;
        }
        // Some entries were refused, so the file is brought in line at once: three entries with
        // one copy missing become two. If none is left, the journal and its lock file go.
        if (journal->copies.size() != list.size())
            journal->save();
        // Being listed in m_journals is what keeps the lock held after this pass.
        if (!journal->copies.isEmpty())
            m_journals << journal;
    }
    // Locks of programs that ended without a journal.
    for (const QString &name : names) {
        const QRegularExpressionMatch match = lockPattern().match(name);
        // A lock whose journal still exists is left alone, whether that journal was claimed above,
        // unreadable or in use.
        if (!match.hasMatch() || QFileInfo::exists(journalNameOf(folder, match.captured(1))))
            continue;
        const QString lock = lockNameOf(folder, match.captured(1));
        // Fails for a running program that has its lock but no journal yet, so its lock file is
        // not removed.
        const int fd = claimLock(lock, false);
        if (fd >= 0) {
            ::unlink(QFile::encodeName(lock).constData());
            ::close(fd);
        }
    }
}

// Destroying the journals closes their descriptors; copies still listed can then be claimed by
// another start.
Orphans::~Orphans() = default;

QList<SafetyCopy> Orphans::copies() const
{
    QList<SafetyCopy> all;
    for (const auto &journal : m_journals)
        all << journal->copies;
    std::sort(all.begin(), all.end(), [](const SafetyCopy &a, const SafetyCopy &b) {
        // Equal times fall back to the path, which keeps the order the same from call to call.
        return a.written != b.written ? a.written < b.written : a.copyPath < b.copyPath;
    });
    return all;
}

void Orphans::remove(const QList<SafetyCopy> &copies)
{
    for (const SafetyCopy &copy : copies) {
        for (const auto &journal : std::as_const(m_journals)) {
            const qsizetype found = std::count_if(
                journal->copies.cbegin(), journal->copies.cend(),
                [&copy](const SafetyCopy &entry) { return entry.copyPath == copy.copyPath; });
            if (found == 0)
                continue;
            // A copy that is already gone counts as deleted, so its entry is dropped too.
            if (::unlink(QFile::encodeName(copy.copyPath).constData()) != 0 && errno != ENOENT) {
                qCWarning(lcJournal, "Safety copy %s not deleted: %s",
                          qUtf8Printable(copy.copyPath),
                          qUtf8Printable(privatefiles::errorText(errno)));
                // The entry stays with its file, so a later start can offer the copy again.
                continue;
            }
            // The file goes before its entry. If the program ends between the two, the entry names
            // a missing copy and the next start drops it; the other way round, a file would remain
            // that no journal lists.
            journal->copies.removeIf(
                [&copy](const SafetyCopy &entry) { return entry.copyPath == copy.copyPath; });
            journal->save();
        }
    }
}

QList<SafetyCopy> orphanedCopies(const QString &folder)
{
    // The temporary is destroyed on return, so the list is a snapshot: another start may claim
    // these copies right after.
    return Orphans(folder).copies();
}

} // namespace autosavejournal
