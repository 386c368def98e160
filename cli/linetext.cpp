#include "linetext.h"

#include "cp1251.h"
#include "cyrillicblock.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

namespace linetext {

// ---- FileBytes ------------------------------------------------------------

namespace {

// Reads to the end; `expected` (the file's size, when known) sizes the
// buffer so that a regular file takes one read.
bool readAll(int fd, std::string &bytes, size_t expected = 0)
{
    size_t used = 0;
    bytes.resize(expected + 1);
    for (;;) {
        if (used == bytes.size())
            bytes.resize(std::max<size_t>(bytes.size() * 2, 65536));
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        used += size_t(n);
    }
    bytes.resize(used);
    return true;
}

} // namespace

std::unique_ptr<FileBytes> FileBytes::open(const std::string &path, std::string *error)
{
    std::unique_ptr<FileBytes> file(new FileBytes);
    if (path == "-") {
        // "-" given twice on several threads: one reads it all, not half each.
        static std::mutex standardInput;
        std::lock_guard<std::mutex> lock(standardInput);
        if (!readAll(0, file->m_owned)) {
            if (error)
                *error = std::string("cannot read standard input: ") + std::strerror(errno);
            return nullptr;
        }
        file->m_bytes = file->m_owned;
        return file;
    }
    // Without waiting: a FIFO would block the open itself.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (error)
            *error = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // Regular files only: a device or a FIFO has no end to read to. They are
    // read, not mapped: a file that shrinks meanwhile is read as far as it
    // goes, where a mapping would fault past its new end.
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        if (error)
            *error = "cannot read " + path + ": " +
                     (folder ? std::strerror(EISDIR) : std::string("not a regular file"));
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    const bool ok = readAll(fd, file->m_owned, size_t(std::max<off_t>(info.st_size, 0)));
    const int readError = errno;
    ::close(fd);
    if (!ok) {
        if (error)
            *error = "cannot read " + path + ": " + std::strerror(readError);
        return nullptr;
    }
    file->m_bytes = file->m_owned;
    return file;
}

FileBytes::~FileBytes() = default;

Buffer::Buffer(size_t capacity)
{
    constexpr size_t kLargePage = size_t(2) << 20;
    m_size = std::max<size_t>((capacity + kLargePage - 1) / kLargePage * kLargePage, kLargePage);
    void *map = ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED)
        throw std::bad_alloc();
    ::madvise(map, m_size, MADV_HUGEPAGE);
    m_data = static_cast<char *>(map);
}

Buffer::~Buffer()
{
    ::munmap(m_data, m_size);
}

// ---- LineText -------------------------------------------------------------

namespace {

constexpr int32_t kCheckpointEvery = 1024;

} // namespace

std::unique_ptr<LineText> LineText::view(std::string_view bytes)
{
    std::unique_ptr<LineText> text(new LineText);
    text->m_bytes = bytes;
    text->index();
    return text;
}

std::unique_ptr<LineText> LineText::own(std::string bytes)
{
    std::unique_ptr<LineText> text(new LineText);
    text->m_owned = std::move(bytes);
    text->m_bytes = text->m_owned;
    text->index();
    return text;
}

std::unique_ptr<LineText> LineText::own(std::unique_ptr<FileBytes> file, size_t skip)
{
    std::unique_ptr<LineText> text(new LineText);
    text->m_bytes = file->bytes().substr(std::min(skip, file->bytes().size()));
    text->m_file = std::move(file);
    text->index();
    return text;
}

std::unique_ptr<LineText> LineText::own(std::unique_ptr<Buffer> buffer, size_t length)
{
    std::unique_ptr<LineText> text(new LineText);
    text->m_bytes = std::string_view(buffer->data(), length);
    text->m_buffer = std::move(buffer);
    text->index();
    return text;
}

namespace {

constexpr uint8_t kLongLine = 255;

// The number of "\r" bytes, eight at a time.
size_t countCarriageReturns(std::string_view bytes)
{
    constexpr uint64_t kOnes = 0x0101010101010101ull, kLow7 = 0x7F7F7F7F7F7F7F7Full;
    size_t count = 0, pos = 0;
    for (; pos + 8 <= bytes.size(); pos += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + pos, sizeof word);
        const uint64_t x = word ^ (kOnes * '\r'); // bytes that were "\r" are 0
        const uint64_t nonZero = ((x & kLow7) + kLow7) | x;
        // One bit per "\r" byte, at the bottom of the byte, summed by a multiply.
        count += size_t((((~nonZero & ~kLow7) >> 7) * kOnes) >> 56);
    }
    for (; pos < bytes.size(); ++pos)
        count += bytes[pos] == '\r';
    return count;
}

} // namespace

void LineText::index()
{
    // Lines are found at "\n" with one search each; "\r" alone breaks lines
    // only in old Macintosh files, which take the slower byte-wise search.
    const size_t carriageReturns = countCarriageReturns(m_bytes);
    const size_t n = m_bytes.size();
    m_breaks = Breaks::Lf;
    for (;;) {
        m_starts.clear();
        m_spans.clear();
        size_t crlf = 0;
        int64_t lines = 0;
        for (size_t pos = 0; pos < n && lines < INT32_MAX; ++lines) {
            if (lines % kCheckpointEvery == 0)
                m_starts.push_back(pos);
            size_t next = 0;
            const size_t end = findBreak(pos, &next);
            crlf += next == end + 2;
            m_spans.push_back(uint8_t(std::min<size_t>(next - pos, kLongLine)));
            pos = next;
        }
        m_count = int32_t(lines);
        if (m_breaks == Breaks::Any || crlf == carriageReturns)
            break;
        m_breaks = Breaks::Any;
    }
}

size_t LineText::findBreak(size_t start, size_t *next) const
{
    const char *p = m_bytes.data();
    const size_t n = m_bytes.size();
    if (m_breaks == Breaks::Lf) {
        const void *lf = std::memchr(p + start, '\n', n - start);
        if (!lf) {
            *next = n;
            return n;
        }
        size_t end = size_t(static_cast<const char *>(lf) - p);
        *next = end + 1;
        if (end > start && p[end - 1] == '\r')
            --end;
        return end;
    }
    for (size_t i = start; i < n; ++i) {
        if (p[i] == '\n' || p[i] == '\r') {
            *next = p[i] == '\r' && i + 1 < n && p[i + 1] == '\n' ? i + 2 : i + 1;
            return i;
        }
    }
    *next = n;
    return n;
}

size_t LineText::nextStart(int32_t index, size_t start) const
{
    const uint8_t span = m_spans[size_t(index)];
    if (span != kLongLine)
        return start + span;
    size_t next = 0;
    findBreak(start, &next);
    return next;
}

size_t LineText::lineEnd(size_t start, size_t next) const
{
    // A break is "\n", "\r\n" or "\r"; only the last line may lack one.
    const char *p = m_bytes.data();
    if (next == start)
        return next;
    if (p[next - 1] == '\n')
        return next - 1 > start && p[next - 2] == '\r' ? next - 2 : next - 1;
    return p[next - 1] == '\r' ? next - 1 : next;
}

size_t LineText::lineStart(int32_t index) const
{
    if (m_breaks == Breaks::Explicit)
        return m_starts[size_t(index)];
    const int32_t checkpoint = index / kCheckpointEvery * kCheckpointEvery;
    size_t pos = m_starts[size_t(index / kCheckpointEvery)];
    for (int32_t i = checkpoint; i < index; ++i)
        pos = nextStart(i, pos);
    return pos;
}

std::string_view LineText::line(int32_t index) const
{
    if (index < 0 || index >= m_count)
        return {};
    const size_t start = lineStart(index);
    if (m_breaks == Breaks::Explicit)
        return m_bytes.substr(start, m_starts[size_t(index) + 1] - 1 - start);
    return m_bytes.substr(start, lineEnd(start, nextStart(index, start)) - start);
}

void LineText::Builder::add(std::string_view line)
{
    m_starts.push_back(m_bytes.size());
    m_bytes += line;
    m_bytes += '\n';
}

std::unique_ptr<LineText> LineText::Builder::finish()
{
    std::unique_ptr<LineText> text(new LineText);
    m_starts.push_back(m_bytes.size());
    text->m_count = int32_t(m_starts.size() - 1);
    text->m_starts = std::move(m_starts);
    text->m_owned = std::move(m_bytes);
    text->m_bytes = text->m_owned;
    text->m_breaks = Breaks::Explicit;
    m_starts.clear();
    m_bytes.clear();
    return text;
}

// ---- LineCursor -----------------------------------------------------------

LineCursor::LineCursor(const LineText &text)
    : m_text(text), m_list{this, &LineCursor::countOf, &LineCursor::lineOf}
{}

int32_t LineCursor::countOf(void *self)
{
    return static_cast<LineCursor *>(self)->m_text.m_count;
}

std::string_view LineCursor::line(int32_t index)
{
    int32_t length = 0;
    const char *start = lineOf(this, index, &length);
    return std::string_view(start, size_t(length));
}

const char *LineCursor::lineOf(void *self, int32_t index, int32_t *length)
{
    auto *cursor = static_cast<LineCursor *>(self);
    const LineText &text = cursor->m_text;
    if (index < 0 || index >= text.m_count) {
        *length = 0;
        return "";
    }
    if (text.m_breaks == LineText::Breaks::Explicit) {
        const size_t start = text.m_starts[size_t(index)];
        *length = int32_t(text.m_starts[size_t(index) + 1] - 1 - start);
        return text.m_bytes.data() + start;
    }
    const size_t start = index == cursor->m_next ? cursor->m_position : text.lineStart(index);
    const size_t next = text.nextStart(index, start);
    const size_t end = text.lineEnd(start, next);
    cursor->m_position = next;
    cursor->m_next = index + 1;
    *length = int32_t(std::min<size_t>(end - start, INT32_MAX));
    return text.m_bytes.data() + start;
}

// ---- Conversion -----------------------------------------------------------

namespace {

// The byte of every character up to U+07FF (what two UTF-8 bytes can hold)
// and of U+2000..U+21FF (punctuation, €, №, ™); other characters ask the
// codec. -1 where the code page lacks the character.
struct ByteTables
{
    std::array<int16_t, 0x800> low;
    std::array<char, 0x800> twoByte; // low, '?' where the code page lacks it
    std::array<int16_t, 0x200> punctuation;

    ByteTables()
    {
        for (char32_t c = 0; c < low.size(); ++c) {
            low[c] = int16_t(cp1251::fromUnicode(c));
            twoByte[c] = char(low[c] < 0 ? '?' : low[c]);
        }
        for (char32_t c = 0; c < punctuation.size(); ++c)
            punctuation[c] = int16_t(cp1251::fromUnicode(0x2000 + c));
    }

    char byteOf(char32_t c) const
    {
        int b = c < 0x800                   ? low[c]
                : c >= 0x2000 && c < 0x2200 ? punctuation[c - 0x2000]
                                            : cp1251::fromUnicode(c);
        return char(b < 0 ? '?' : b);
    }
};

const ByteTables &byteTables()
{
    static const ByteTables tables;
    return tables;
}

bool isAscii8(const char *p)
{
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080ull) == 0;
}

} // namespace

namespace {

// A part of the text that starts at the start of a character, so it
// converts as it would within the whole.
struct Part
{
    const unsigned char *in;
    size_t length;
    char *out;
    size_t pos = 0, written = 0;
    bool ok = true;
};

// One character of a part. ASCII and two-byte characters (Cyrillic among
// them) take no branch that depends on which of them comes next; others go
// through the codec. Without `lossy` a malformed sequence ends the part.
inline void step(Part &p, const ByteTables &tables, bool lossy)
{
    const unsigned b0 = p.in[p.pos], b1 = p.pos + 1 < p.length ? p.in[p.pos + 1] : 0u;
    const unsigned ascii = (b0 >> 7) ^ 1u;
    const unsigned two = unsigned(b0 - 0xC2 < 0x1E) & unsigned((b1 & 0xC0) == 0x80);
    if (__builtin_expect((ascii | two) != 0, 1)) {
        const unsigned twoByte =
            static_cast<unsigned char>(tables.twoByte[(b0 & 0x1F) << 6 | (b1 & 0x3F)]);
        p.out[p.written++] = char((b0 & (0u - ascii)) | (twoByte & (ascii - 1u)));
        p.pos += 1 + two;
        return;
    }
    const size_t at = p.pos;
    const char32_t ch =
        cp1251::nextUtf8(std::string_view(reinterpret_cast<const char *>(p.in), p.length), p.pos);
    // A malformed sequence reads as U+FFFD over one byte; U+FFFD written out
    // is three bytes and well-formed.
    if (ch == 0xFFFD && p.pos - at != 3 && !lossy) {
        p.ok = false;
        p.pos = p.length;
        return;
    }
    p.out[p.written++] = tables.byteOf(ch);
}

// A part sixteen bytes at a time through its runs of ASCII and Cyrillic,
// one character at a time elsewhere.
void convertByBlocks(Part &p, bool lossy)
{
    const ByteTables &tables = byteTables();
    while (p.pos < p.length) {
        size_t kept = 0;
        p.pos += convertCyrillicRuns(p.in + p.pos, p.length - p.pos, p.out + p.written, &kept);
        p.written += kept;
        if (p.pos < p.length)
            step(p, tables, lossy);
    }
}

// Two parts in step: each character waits for the load before it, so two
// independent parts keep the processor twice as busy as one.
void convertPair(Part &a, Part &b, bool lossy)
{
    if (cyrillicBlocksAvailable()) {
        convertByBlocks(a, lossy);
        convertByBlocks(b, lossy);
        return;
    }
    const ByteTables &tables = byteTables();
    while (a.pos < a.length && b.pos < b.length) {
        step(a, tables, lossy);
        step(b, tables, lossy);
    }
    for (Part *p : {&a, &b})
        while (p->pos < p->length)
            step(*p, tables, lossy);
}

} // namespace

bool utf8To1251(const char *in, size_t length, char *out, bool lossy, size_t *converted,
                int threads)
{
    // Parts: one per thread for a large text, one for a small one; two per
    // thread where characters go one by one, so that they interleave.
    const bool large = length >= (size_t(1) << 20);
    const size_t threadsUsed = large && threads > 1 ? 2 : 1;
    const size_t perThread = large && !cyrillicBlocksAvailable() ? 2 : 1;
    const size_t count = threadsUsed * perThread;
    std::vector<Part> parts;
    size_t start = 0;
    for (size_t k = 1; k <= count; ++k) {
        size_t end = length * k / count;
        while (end < length && end > start && (static_cast<unsigned char>(in[end]) & 0xC0) == 0x80)
            --end;
        parts.push_back(
            Part{reinterpret_cast<const unsigned char *>(in) + start, end - start, out + start});
        start = end;
    }
    Part none{nullptr, 0, nullptr};
    const auto convertThreadsParts = [&](size_t t) {
        Part &first = parts[t * perThread];
        convertPair(first, perThread == 2 ? parts[t * perThread + 1] : none, lossy);
    };
    if (threadsUsed == 2) {
        std::thread helper(convertThreadsParts, 1);
        convertThreadsParts(0);
        helper.join();
    } else {
        convertThreadsParts(0);
    }
    size_t written = 0;
    for (const Part &p : parts) {
        if (!p.ok)
            return false;
        std::memmove(out + written, p.out, p.written);
        written += p.written;
    }
    *converted = written;
    return true;
}

namespace {

size_t asciiPrefix(std::string_view bytes)
{
    size_t pos = 0;
    while (pos + 8 <= bytes.size() && isAscii8(bytes.data() + pos))
        pos += 8;
    while (pos < bytes.size() && static_cast<unsigned char>(bytes[pos]) < 0x80)
        ++pos;
    return pos;
}

bool hasByteOrderMark(std::string_view bytes)
{
    return bytes.substr(0, 3) == "\xEF\xBB\xBF";
}

} // namespace

std::unique_ptr<LineText> plainText1251(std::unique_ptr<FileBytes> file, int threads)
{
    if (!file)
        return nullptr;
    const bool marked = hasByteOrderMark(file->bytes());
    const std::string_view utf8 = file->bytes().substr(marked ? 3 : 0);
    // Pure ASCII reads the same in either code.
    const size_t ascii = asciiPrefix(utf8);
    if (!marked && ascii == utf8.size())
        return LineText::own(std::move(file));
    // Windows-1251 text fails as UTF-8 at its first letters: a look at them
    // spares the buffer. The look ends where a character starts.
    if (!marked) {
        char look[4096];
        size_t end = std::min(utf8.size(), ascii + sizeof look);
        while (end < utf8.size() && end > ascii &&
               (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;
        size_t length = 0;
        if (!utf8To1251(utf8.data() + ascii, end - ascii, look, false, &length))
            return LineText::own(std::move(file));
    }
    auto buffer = std::make_unique<Buffer>(utf8.size());
    size_t length = 0;
    if (!utf8To1251(utf8.data(), utf8.size(), buffer->data(), marked, &length, threads))
        return LineText::own(std::move(file)); // not UTF-8: Windows-1251 as it lies
    file.reset();
    return LineText::own(std::move(buffer), length);
}

std::unique_ptr<LineText> plainTextUtf8(std::unique_ptr<FileBytes> file)
{
    if (!file)
        return nullptr;
    const std::string_view bytes = file->bytes();
    if (hasByteOrderMark(bytes))
        return LineText::own(std::move(file), 3);
    if (asciiPrefix(bytes) == bytes.size() || cp1251::isValidUtf8(bytes))
        return LineText::own(std::move(file));
    return LineText::own(cp1251::decode(bytes));
}

std::unique_ptr<LineText> LineText::fromUtf16(const char16_t *chars, size_t length)
{
    const ByteTables &tables = byteTables();
    auto buffer = std::make_unique<Buffer>(length);
    size_t written = 0;
    for (size_t i = 0; i < length; ++i) {
        const char16_t c = chars[i];
        if (c == 0x2028 || c == 0x2029) {
            buffer->data()[written++] = '\n';
        } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && chars[i + 1] >= 0xDC00 &&
                   chars[i + 1] < 0xE000) {
            buffer->data()[written++] = '?'; // a character beyond the basic plane
            ++i;
        } else {
            buffer->data()[written++] = tables.byteOf(c);
        }
    }
    return own(std::move(buffer), written);
}

} // namespace linetext
