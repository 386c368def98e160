/*
 * Decides from a file's headers alone whether its mapped contents lie inside it. fits opens the
 * path and lends the descriptor to check, which works outward from the file size: identification,
 * class, the two header tables, then the loadable segments. Each step relies on the ones before
 * it, so their order matters. The first failure writes its text to *reason, and fits closes the
 * descriptor on success and failure alike.
 */
#include "plugins/elfcheck.h"

#include <QFile>

#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace elfcheck {
namespace {

#if __SIZEOF_POINTER__ == 8
using Header = Elf64_Ehdr;
using ProgramHeader = Elf64_Phdr;
constexpr unsigned char ElfClass = ELFCLASS64;
#else
using Header = Elf32_Ehdr;
using ProgramHeader = Elf32_Phdr;
constexpr unsigned char ElfClass = ELFCLASS32;
#endif

// Reads at an absolute offset and leaves the descriptor's position alone; a short read counts as
// failure.
bool readAt(int fd, void *buffer, size_t size, off_t offset)
{
    return ::pread(fd, buffer, size, offset) == ssize_t(size);
}

bool check(int fd, QString *reason)
{
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *reason = QStringLiteral("not a regular file");
        return false;
    }
    const quint64 size = quint64(info.st_size);
    Header header = {};
    if (size < sizeof header || !readAt(fd, &header, sizeof header, 0) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        *reason = QStringLiteral("not an ELF file");
        return false;
    }
    // The entry size must match exactly, because the loop below steps through the table by
    // sizeof(ProgramHeader).
    if (header.e_ident[EI_CLASS] != ElfClass || header.e_phentsize != sizeof(ProgramHeader)) {
        *reason = QStringLiteral("an ELF file of another class");
        return false;
    }
    // Nine 56-byte entries at offset 64 end at 64 + 504 = 568, so a file of 568 bytes passes and
    // one of 567 fails.
    if (quint64(header.e_phoff) + quint64(header.e_phnum) * sizeof(ProgramHeader) > size) {
        *reason = QStringLiteral("truncated: program headers past the end");
        return false;
    }
    // A zero e_shoff means the file has no section header table, so there is nothing to measure.
    if (header.e_shoff != 0 &&
        quint64(header.e_shoff) + quint64(header.e_shnum) * header.e_shentsize > size) {
        *reason = QStringLiteral("truncated: section headers past the end");
        return false;
    }
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        ProgramHeader segment = {};
        if (!readAt(fd, &segment, sizeof segment, off_t(header.e_phoff + i * sizeof segment))) {
            *reason = QStringLiteral("unreadable program header");
            return false;
        }
        // p_filesz is compared, not p_memsz: zero-filled data takes memory but no bytes in the
        // file.
        if (segment.p_type == PT_LOAD && quint64(segment.p_offset) + segment.p_filesz > size) {
            *reason = QStringLiteral("truncated: a segment past the end");
            return false;
        }
    }
    return true;
}

} // namespace

bool fits(const QString &path, QString *reason)
{
    // Without waiting: a FIFO opened for reading would wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const bool ok = check(fd, reason);
    ::close(fd);
    return ok;
}

} // namespace elfcheck
