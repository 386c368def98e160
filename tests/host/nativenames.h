// Files under names that are not UTF-8, for the tests: Qt's own file classes
// can neither make, list nor remove them (QTemporaryDir leaves them behind),
// so these go by the names' bytes.
#pragma once

#include "filenames.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nativenames {

// Writes a file under `path`; false when it could not be written whole.
inline bool write(const QString &path, const QByteArray &bytes)
{
    const int fd =
        ::open(filenames::toNative(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

inline QByteArray read(const QString &path)
{
    QByteArray bytes;
    const int fd = ::open(filenames::toNative(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char buffer[65536];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, got);
    ::close(fd);
    return bytes;
}

inline bool makeFolder(const QString &path)
{
    return ::mkdir(filenames::toNative(path).constData(), 0700) == 0;
}

// Removes the folder and everything in it, links not followed.
inline void removeTree(const QString &path)
{
    ::nftw(
        filenames::toNative(path).constData(),
        [](const char *name, const struct stat *, int, struct FTW *) { return std::remove(name); },
        16, FTW_DEPTH | FTW_PHYS);
}

} // namespace nativenames
