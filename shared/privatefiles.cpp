/*
 * Wraps POSIX file calls so that checks are made on an open descriptor or on the link itself, and
 * new content appears under its name by a rename. ensureFolder() prepares a folder such as the one
 * stateFolder() names; write() then fills a temporary file through writeAll() and moves it into
 * place, and read() checks size, type and owner before it loads anything. Failures travel as a
 * false result plus a text, mostly from errorText(), so errno must be taken before another call
 * can change it. No state is kept between calls.
 */
#include "privatefiles.h"

#include "filenames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace privatefiles {
namespace {

void setError(QString *error, const QString &text)
{
    // The public functions default `error` to nullptr, so a caller that needs no reason passes
    // nothing.
    if (error)
        *error = text;
}

} // namespace

bool writeAll(int fd, QByteArrayView bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t done = ::write(fd, data, size_t(left));
        if (done < 0) {
            // A signal arrived before any byte was written; the same piece is tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        // One call may take less than asked: of 10 bytes it may write 4, and the loop goes on with
        // the 6 left.
        data += done;
        left -= done;
    }
    return true;
}

QString stateFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value would make the folder depend on the current directory, so it counts as
    // unset.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/tarnavel");
}

QString errorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("Недостаточно места на диске");
    case EDQUOT:
        return QStringLiteral("Превышена дисковая квота");
    case EACCES:
    case EPERM:
        return QStringLiteral("Доступ запрещён");
    case ENOENT:
        return QStringLiteral("Файл или папка не найдены");
    case EROFS:
        return QStringLiteral("Диск доступен только для чтения");
    // open() with O_NOFOLLOW gives this error in read() when `path` itself is a link.
    case ELOOP:
        return QStringLiteral("Это ссылка, а не файл");
    case EISDIR:
        return QStringLiteral("Это папка, а не файл");
    case ENOTDIR:
        return QStringLiteral("Часть пути - не папка");
    case EIO:
        return QStringLiteral("Ошибка ввода-вывода");
    case EFBIG:
        return QStringLiteral("Файл слишком велик");
    default:
        return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

bool commitWhole(QSaveFile &file)
{
    // The error state is checked besides the flush, to catch a failure left by an earlier write.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString tooLargeText(qint64 maxBytes)
{
    constexpr qint64 megabyte = 1024 * 1024;
    // Whole division rounds down: 1536 MB is shown as 1 ГБ. A bound under one megabyte is shown as
    // 1 МБ, never 0.
    const QString bound = maxBytes >= 1024 * megabyte
                              ? QStringLiteral("%1 ГБ").arg(maxBytes / (1024 * megabyte))
                              : QStringLiteral("%1 МБ").arg(qMax<qint64>(1, maxBytes / megabyte));
    return QStringLiteral("Файл больше %1").arg(bound);
}

bool isPrivateFolder(const QString &path)
{
    struct stat info = {};
    // lstat() describes a link itself, so a link fails S_ISDIR. Mode 0750 leaves 050 under the
    // mask and is refused; 0700 leaves 0.
    return ::lstat(filenames::toNative(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

bool ensureFolder(const QString &path, QString *error)
{
    const QByteArray name = filenames::toNative(QDir::cleanPath(path));
    const QString parent = QFileInfo(QDir::cleanPath(path)).path();
    // Missing parents get the default mode; the private mode is set on the last folder alone.
    if (!parent.isEmpty() && parent != path && !QFileInfo(parent).isDir() &&
        !QDir().mkpath(parent)) {
        setError(error, QStringLiteral("Не удалось создать папку %1").arg(parent));
        return false;
    }
    // An existing name is no failure yet: the checks below decide whether it will do.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        setError(error,
                 QStringLiteral("Не удалось создать папку %1: %2").arg(path, errorText(errno)));
        return false;
    }
    // Opened without following a link, so the checks and the mode change
    // apply to what is really there.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        setError(error, QStringLiteral("%1 - не папка программы: %2").arg(path, errorText(errno)));
        return false;
    }
    struct stat info = {};
    // From here one branch at most runs, each with its own message; a folder already at 0700
    // passes through with none. The mask includes the special bits, so 02700 is reset just as 0755
    // is.
    bool ok = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    if (ok && info.st_uid != ::geteuid()) {
        setError(error, QStringLiteral("Папка %1 принадлежит другому пользователю").arg(path));
        ok = false;
    } else if (ok && (info.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) {
        setError(
            error,
            QStringLiteral("Не удалось закрыть доступ к папке %1: %2").arg(path, errorText(errno)));
        ok = false;
    } else if (!ok) {
        setError(error, QStringLiteral("%1 - не папка").arg(path));
    }
    ::close(fd);
    return ok;
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    // The temporary file lies in the target's folder because rename() can't cross file systems.
    // mkostemp() replaces the X's within this buffer, which afterwards holds the real name for
    // rename() and unlink().
    QByteArray pattern = filenames::toNative(info.path() + QStringLiteral("/.") + info.fileName() +
                                             QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC); // mode 0600
    if (fd < 0) {
        setError(error, errorText(errno));
        return false;
    }
    // Keeps the first error, so that later steps don't hide the cause. The data is synced before
    // the rename, lest a crash leave the name on unfinished content.
    int failure = 0;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(pattern.constData(), filenames::toNative(path).constData()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(pattern.constData());
        setError(error, errorText(failure));
        return false;
    }
    return true;
}

bool read(const QString &path, const ReadLimits &limits, QByteArray *bytes, QString *error)
{
    // O_NONBLOCK keeps open() from waiting for a writer on a FIFO, which the type check then
    // refuses.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    if (!limits.followLinks)
        flags |= O_NOFOLLOW;
    const int fd = ::open(filenames::toNative(path).constData(), flags);
    if (fd < 0) {
        setError(error, errorText(errno));
        return false;
    }
    struct stat info = {};
    QString refusal;
    // Asked of the descriptor, not the name, so the file checked is the file read even if the name
    // is replaced meanwhile.
    if (::fstat(fd, &info) != 0)
        refusal = errorText(errno);
    else if (!S_ISREG(info.st_mode))
        refusal = S_ISDIR(info.st_mode) ? errorText(EISDIR) : QStringLiteral("Это не обычный файл");
    else if (limits.ownedByUser && info.st_uid != ::geteuid())
        refusal = QStringLiteral("Файл принадлежит другому пользователю");
    else if (info.st_size > limits.maxBytes)
        refusal = tooLargeText(limits.maxBytes);
    if (!refusal.isEmpty()) {
        ::close(fd);
        setError(error, refusal);
        return false;
    }
    // The size may change while reading: read until the end, never past the
    // bound.
    QByteArray result;
    // The reported size is just a first guess; a file that reports 0 is still read, as the loop
    // makes room.
    result.resize(qsizetype(info.st_size));
    qint64 got = 0;
    for (;;) {
        if (got == result.size()) {
            if (got > limits.maxBytes)
                break;
            // Room goes one byte past the bound to tell a full file from a larger one. With a
            // bound of 100 and 100 bytes read, the buffer becomes 101: end of file means the file
            // fits, one more byte means it is refused.
            result.resize(qsizetype(qMin<qint64>(limits.maxBytes + 1, got + 65536)));
            if (got == result.size())
                break;
        }
        const ssize_t done = ::read(fd, result.data() + got, size_t(result.size() - got));
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0) {
            const int failure = errno;
            ::close(fd);
            setError(error, errorText(failure));
            return false;
        }
        if (done == 0)
            break;
        got += done;
    }
    ::close(fd);
    if (got > limits.maxBytes) {
        setError(error, tooLargeText(limits.maxBytes));
        return false;
    }
    // Cuts off the unused room. The caller's `bytes` is touched on success alone.
    result.resize(qsizetype(got));
    *bytes = std::move(result);
    return true;
}

} // namespace privatefiles
