#include "filestore.h"

#include "libload.h"
#include "savefolder.h"
#include "settingskeys.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cfgvault {
namespace {

// A settings file larger than this is not ours to parse.
constexpr off_t kMaxFileSize = 16 << 20;

enum class State
{
    Missing,
    Read,
    Unreadable,
    Failed
};

struct FileText
{
    State state = State::Missing;
    std::string bytes;
};

// Unreadable: the path holds something we can never read (no access, not a
// regular file, too large, I/O error). Failed: a passing condition (no file
// descriptors, no memory) that must not be taken for damage.
State failure(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:
    case EIO:
    case ENXIO:
    case ENODEV:
        return State::Unreadable;
    default:
        return State::Failed;
    }
}

FileText readFile(const std::string &path)
{
    FileText f;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        f.state = errno == ENOENT ? State::Missing : failure(errno);
        return f;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileSize) {
        ::close(fd);
        f.state = State::Unreadable;
        return f;
    }
    f.state = State::Read;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || f.bytes.size() + size_t(n) > size_t(kMaxFileSize)) {
            f.state = n < 0 ? failure(errno) : State::Unreadable;
            f.bytes.clear();
            break;
        }
        if (n == 0)
            break;
        f.bytes.append(buf, size_t(n));
    }
    ::close(fd);
    return f;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC; // a write that makes no progress: the disk is full
        if (n <= 0)
            return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

std::string folderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename or a new name in the folder durable.
void syncFolder(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
}

// mkdir -p, new folders private to the user as the XDG rules ask.
bool makeFolder(const std::string &path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file to replace: the target of a symbolic link (a settings file kept
// elsewhere by the user stays there), else the path itself.
std::string targetOf(const std::string &file)
{
    struct stat st;
    if (::lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char *real = ::realpath(file.c_str(), nullptr)) {
            std::string target(real);
            std::free(real);
            return target;
        }
    }
    return file;
}

// Writes the bytes to a temporary file beside the target, flushes it to the
// disk and renames it over the target: the target is always either the old
// file or the whole new one.
bool writeAtomic(const std::string &target, std::string_view bytes)
{
    const std::string temp = target + ".new";
    struct stat old;
    const bool hadOld = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    ::unlink(temp.c_str()); // left over by a crash
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return false;
    if (hadOld)
        fchmod(fd, old.st_mode & 07777);
    int failure = 0;
    if (!writeAll(fd, bytes) || fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(temp.c_str());
        errno = failure;
        return false;
    }
    syncFolder(folderOf(target));
    return true;
}

bool exists(const std::string &path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// tarnavel.ini.damaged-20240131-235959, with -2, -3 ... when taken.
std::string backupName(const std::string &target)
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = target + ".damaged-" + stamp;
    std::string name = base;
    for (int n = 2; exists(name); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Keeps the bytes of a damaged file in a new file beside it.
bool copyAside(const std::string &target, std::string_view bytes)
{
    const std::string name = backupName(target);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    int failure = 0;
    if (!writeAll(fd, bytes) || fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(name.c_str());
        errno = failure;
        return false;
    }
    syncFolder(folderOf(target));
    return true;
}

// Moves a file we cannot read out of the way, under a backup name.
bool moveAside(const std::string &target)
{
    if (::rename(target.c_str(), backupName(target).c_str()) != 0)
        return false;
    syncFolder(folderOf(target));
    return true;
}

std::string homeFolder()
{
    if (const char *home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    struct passwd pw, *found = nullptr;
    char buf[4096];
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

// An exclusive flock() on the lock file for the lifetime of the object. The
// lock file stays: removing it would let two writers lock different files.
class WriterLock
{
public:
    explicit WriterLock(const std::string &path)
        : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
        int rc;
        do
            rc = m_fd >= 0 ? flock(m_fd, LOCK_EX) : -1;
        while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            m_error = errno;
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = -1;
        }
    }
    ~WriterLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    WriterLock(const WriterLock &) = delete;
    WriterLock &operator=(const WriterLock &) = delete;

    bool held() const { return m_fd >= 0; }
    int error() const { return m_error; } // why it is not held

private:
    int m_fd;
    int m_error = 0;
};

Document initialDocument()
{
    return Document::fresh(initialEntries());
}

// First use: creates the file with the initial values, unless another process
// did so meanwhile. Answers the initial values even when they cannot be kept.
Document seed(const Location &loc)
{
    if (!makeFolder(loc.folder))
        return initialDocument();
    WriterLock lock(loc.lock);
    const std::string target = targetOf(loc.file);
    const FileText f = readFile(target);
    if (f.state == State::Read)
        return Document::parse(f.bytes);
    if (f.state != State::Missing || !lock.held())
        return f.state == State::Missing ? initialDocument() : Document();
    Document doc = initialDocument();
    writeAtomic(target, doc.serialize());
    return doc;
}

} // namespace

std::optional<Location> location()
{
    std::string base;
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        base = xdg;
    else if (const std::string home = homeFolder(); !home.empty())
        base = home + "/.config";
    else
        return std::nullopt;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    Location loc;
    loc.folder = (base == "/" ? "" : base) + "/tarnavel";
    loc.file = loc.folder + "/tarnavel.ini";
    loc.lock = loc.file + ".lock";
    return loc;
}

std::vector<Entry> initialEntries()
{
    namespace keys = settingskeys;
    const std::string folder = libload::programFolder();
    std::vector<Entry> entries;
    for (const keys::KeyType &key : keys::All) {
        switch (key.type) {
        case keys::Type::Bool:
            entries.push_back({key.name, Type::Bool, boolText(false)});
            break;
        case keys::Type::Int:
            entries.push_back({key.name, Type::Int, intText(0)});
            break;
        case keys::Type::Float: // the margins
            entries.push_back({key.name, Type::Float, floatText(2.0)});
            break;
        case keys::Type::String:
            entries.push_back({key.name, Type::String, std::string()});
            break;
        }
    }
    for (Entry &entry : entries) {
        if (entry.key == keys::DefSavePath)
            entry.text = initialSaveFolder(folder, folderWritable);
        else if (entry.key == keys::CSSPath)
            entry.text = folder + "phonostat.css";
    }
    return entries;
}

std::optional<Entry> readEntry(std::string_view key)
{
    const auto loc = location();
    if (!loc)
        return std::nullopt;
    const FileText f = readFile(targetOf(loc->file));
    Document doc;
    if (f.state == State::Read)
        doc = Document::parse(f.bytes);
    else if (f.state == State::Missing)
        doc = seed(*loc);
    const Entry *e = doc.find(key);
    return e ? std::optional<Entry>(*e) : std::nullopt;
}

namespace {

// writeEntry's work; on failure *failure is the system's reason (0 when
// there is none, as when no home folder is known).
bool writeEntryOrSay(const Entry &entry, int *failure)
{
    const auto loc = location();
    if (!loc)
        return false;
    if (!makeFolder(loc->folder)) {
        *failure = errno;
        return false;
    }
    WriterLock lock(loc->lock);
    if (!lock.held()) {
        *failure = lock.error();
        return false;
    }
    const std::string target = targetOf(loc->file);
    errno = 0;
    const FileText f = readFile(target);
    Document doc;
    switch (f.state) {
    case State::Failed:
        *failure = errno;
        return false;
    case State::Read:
        doc = Document::parse(f.bytes);
        if (doc.damaged() && !copyAside(target, f.bytes)) {
            *failure = errno;
            return false;
        }
        break;
    case State::Unreadable:
        if (!moveAside(target)) {
            *failure = errno;
            return false;
        }
        doc = initialDocument();
        break;
    case State::Missing:
        doc = initialDocument();
        break;
    }
    doc.set(entry);
    if (!writeAtomic(target, doc.serialize())) {
        *failure = errno;
        return false;
    }
    return true;
}

} // namespace

bool writeEntry(const Entry &entry)
{
    int failure = 0;
    if (writeEntryOrSay(entry, &failure))
        return true;
    // Set last, after every clean-up: the caller reads it once the call returns.
    errno = failure;
    return false;
}

std::string storeFile()
{
    const auto loc = location();
    return loc ? loc->file : std::string();
}

} // namespace cfgvault
