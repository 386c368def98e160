#include "officefolder.h"

#include "privatefiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace office {
namespace {

QByteArray lockPathOf(const QString &folder)
{
    return QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(LockName));
}

// The lock of a folder of ours, taken; -1 when it is not a lock of ours or
// somebody holds it.
int claimLock(const QByteArray &name, int flags)
{
    const int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | flags, 0600);
    if (fd < 0)
        return -1;
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A new folder's lock: locked under another name, then named, so that no
// other run ever finds it unlocked.
int makeLock(const QString &folder)
{
    const QByteArray name = lockPathOf(folder);
    const QByteArray fresh = name + ".new";
    const int fd = claimLock(fresh, O_CREAT | O_EXCL);
    if (fd >= 0 && ::rename(fresh.constData(), name.constData()) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

PrivateFolder::PrivateFolder(QString *error)
{
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') +
                                            QLatin1String(FolderPrefix) + QStringLiteral("XXXXXX"));
    if (!m_dir->isValid()) {
        *error = m_dir->errorString();
        m_dir.reset();
        return;
    }
    m_lock = makeLock(m_dir->path());
    if (m_lock < 0) {
        *error = privatefiles::errorText(errno);
        m_dir.reset();
    }
}

PrivateFolder::~PrivateFolder()
{
    // The folder goes first, with the lock file in it, then the lock: no
    // other run ever sees it unlocked while it still has our files.
    m_dir.reset();
    if (m_lock >= 0)
        ::close(m_lock);
}

int removeStaleFolders(const QString &parent)
{
    static const QRegularExpression pattern(QLatin1Char('^') + QLatin1String(FolderPrefix) +
                                            QStringLiteral("[A-Za-z0-9]{6}$"));
    int removed = 0;
    const QStringList names =
        QDir(parent).entryList({QLatin1String(FolderPrefix) + QLatin1Char('*')},
                               QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &name : names) {
        const QString path = parent + QLatin1Char('/') + name;
        if (!pattern.match(name).hasMatch() || !privatefiles::isPrivateFolder(path))
            continue;
        const int lock = claimLock(lockPathOf(path), 0);
        if (lock < 0)
            continue; // a live run's, or not one of ours
        // Links inside are removed, never followed.
        if (QDir(path).removeRecursively())
            ++removed;
        else
            qWarning("Office bridge: cannot remove the stale folder %s", qUtf8Printable(path));
        ::close(lock);
    }
    return removed;
}

} // namespace office
