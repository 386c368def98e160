#include "safesave.h"

#include "filenames.h"
#include "privatefiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcSave, "tarnavel.save")

namespace safesave {
namespace {

// A file descriptor closed when it goes.
struct Fd
{
    explicit Fd(int fd) : fd(fd) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int fd;
};

QString failureText(const QString &path, const QString &reason)
{
    return QStringLiteral("Не удалось записать файл %1: %2")
        .arg(QDir::toNativeSeparators(filenames::display(path)), reason);
}

// The reason a QSaveFile gave: the system's where there is one, so that a
// full disk is named as such.
QString saveFileReason(const QSaveFile &file, int failure)
{
    if (failure == ENOSPC || failure == EDQUOT)
        return privatefiles::errorText(failure);
    if (file.error() == QFileDevice::ResourceError)
        return privatefiles::errorText(ENOSPC);
    return file.errorString();
}

// Copies the whole of `from` onto `to` from their starts, a piece at a time
// (the kernel's own copy where it can): nothing is held in memory whole.
bool copyContent(int from, int to)
{
    if (::lseek(from, 0, SEEK_SET) < 0 || ::lseek(to, 0, SEEK_SET) < 0)
        return false;
    qint64 copied = 0;
    for (bool kernel = true;;) {
        ssize_t n = -1;
        if (kernel) {
            n = ::copy_file_range(from, nullptr, to, nullptr, 1 << 20, 0);
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                          errno == EOPNOTSUPP || errno == EBADF)) {
                kernel = false;
                continue;
            }
        } else {
            char buffer[1 << 16];
            n = ::read(from, buffer, sizeof buffer);
            if (n > 0 && !privatefiles::writeAll(to, QByteArrayView(buffer, n)))
                return false;
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        copied += n;
    }
    return ::ftruncate(to, copied) == 0 && ::fsync(to) == 0;
}

// A folder that takes no new file: the user may not write it (or it lies on
// a file system that refuses it), though it exists.
bool folderTakesNoNewFiles(const QString &folder)
{
    const QByteArray native = filenames::toNative(folder);
    return ::access(native.constData(), W_OK | X_OK) != 0 && errno != ENOENT;
}

// The document the name stands for, links resolved (as QSaveFile does), when
// it is a regular file the user may write; empty otherwise. By the name's
// bytes, so a name that is not UTF-8 is found too.
QString writableDocument(const QString &path)
{
    char *real = ::realpath(filenames::toNative(path).constData(), nullptr);
    if (!real)
        return QString();
    const QString target = filenames::fromNative(QByteArray(real));
    std::free(real);
    if (filenames::kindOf(target) != filenames::Kind::File)
        return QString();
    return ::access(filenames::toNative(target).constData(), W_OK) == 0 ? target : QString();
}

bool writeInPlace(const QString &path, const QString &target, const QByteArray &bytes,
                  QString *error)
{
    QString reason;
    const QString folder = backupFolder();
    if (!privatefiles::ensureFolder(folder, &reason)) {
        *error = failureText(path, QStringLiteral("папка закрыта для записи, а резервную копию "
                                                  "сделать негде: %1")
                                       .arg(reason));
        return false;
    }
    Fd document(::open(filenames::toNative(target).constData(), O_RDWR | O_CLOEXEC | O_NOCTTY));
    if (document.fd < 0) {
        *error = failureText(path, privatefiles::errorText(errno));
        return false;
    }
    QTemporaryFile backup(folder + QStringLiteral("/") +
                          filenames::display(QFileInfo(target).fileName()) +
                          QStringLiteral("-XXXXXX"));
    backup.setAutoRemove(true);
    if (!backup.open() || !copyContent(document.fd, backup.handle())) {
        const int failure = errno;
        *error = failureText(path, QStringLiteral("не удалось сделать резервную копию: %1")
                                       .arg(privatefiles::errorText(failure)));
        return false;
    }
    qCInfo(lcSave, "%s: folder takes no new files; written in place after a backup in %s",
           qUtf8Printable(target), qUtf8Printable(backup.fileName()));
    if (::lseek(document.fd, 0, SEEK_SET) == 0 && privatefiles::writeAll(document.fd, bytes) &&
        ::ftruncate(document.fd, bytes.size()) == 0 && ::fsync(document.fd) == 0)
        return true;
    const int failure = errno;
    // The old content goes back; only if even that fails is the backup kept.
    if (copyContent(backup.handle(), document.fd)) {
        *error = failureText(path, privatefiles::errorText(failure));
        return false;
    }
    backup.setAutoRemove(false);
    *error = failureText(path, QStringLiteral("%1; прежнее содержимое файла сохранено в %2")
                                   .arg(privatefiles::errorText(failure),
                                        QDir::toNativeSeparators(backup.fileName())));
    return false;
}

// A document the user may write in a folder that takes no new files goes in
// place, after a backup; nothing when that is not the case.
std::optional<bool> writeInClosedFolder(const QString &path, const QByteArray &bytes,
                                        QString *error)
{
    const QString target = writableDocument(path);
    if (target.isEmpty() || !folderTakesNoNewFiles(QFileInfo(target).absolutePath()))
        return std::nullopt;
    const bool written = writeInPlace(path, target, bytes, error);
    if (!written)
        qCWarning(lcSave, "Writing %s in place failed: %s", qUtf8Printable(path),
                  qUtf8Printable(*error));
    return written;
}

// What QSaveFile does, by the file's own bytes: the new content in a new file
// beside it (made with O_EXCL, so nothing planted there is followed; 0666
// lets the umask decide for a new document, an old one's mode is kept),
// flushed, then renamed over it. 0, or the system's error.
int replaceByBytes(const QString &file, const QByteArray &bytes)
{
    const QByteArray target = filenames::toNative(file);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : target.left(qMax<qsizetype>(1, slash));
    struct stat old = {};
    const bool hadOld = ::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode);
    // A file the user may not write is not replaced behind its mode.
    if (hadOld && ::access(target.constData(), W_OK) != 0)
        return errno;
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = folder + "/." + target.mid(slash + 1) + '.' +
                    QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return errno;
    int failure = 0;
    if (hadOld && ::fchmod(fd, old.st_mode & 07777) != 0)
        failure = errno;
    errno = 0;
    if (failure == 0 && (!privatefiles::writeAll(fd, bytes) || ::fsync(fd) != 0))
        failure = errno ? errno : EIO;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        failure = errno;
    if (failure != 0)
        ::unlink(temporary.constData());
    return failure;
}

// A name that is not UTF-8, which Qt's files cannot take (they would write
// under '?'s instead): the same two ways by the name's own bytes.
bool writeByBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    if (const std::optional<bool> written = writeInClosedFolder(path, bytes, error))
        return *written;
    // A link keeps its place: the file it points to is replaced.
    const QString target = writableDocument(path);
    const int failure = replaceByBytes(target.isEmpty() ? path : target, bytes);
    if (failure == 0)
        return true;
    *error = failureText(path, privatefiles::errorText(failure));
    qCWarning(lcSave, "Writing %s failed: %s", qUtf8Printable(path), qUtf8Printable(*error));
    return false;
}

} // namespace

QString backupFolder()
{
    return privatefiles::stateFolder() + QStringLiteral("/backups");
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    if (filenames::hasForeignBytes(path))
        return writeByBytes(path, bytes, error);
    QSaveFile file(path);
    errno = 0;
    if (file.open(QIODevice::WriteOnly)) {
        if (file.write(bytes) == bytes.size() && privatefiles::commitWhole(file))
            return true;
        const int failure = errno;
        *error = failureText(path, saveFileReason(file, failure));
        qCWarning(lcSave, "Writing %s failed: %s", qUtf8Printable(path), qUtf8Printable(*error));
        return false;
    }
    const int failure = errno;
    if (const std::optional<bool> written = writeInClosedFolder(path, bytes, error))
        return *written;
    *error = failureText(path, saveFileReason(file, failure));
    qCWarning(lcSave, "Writing %s failed: %s", qUtf8Printable(path), qUtf8Printable(*error));
    return false;
}

} // namespace safesave
