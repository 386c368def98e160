// Text handed to phonostat.so as it lies in memory: a file mapped (or read
// in one call when it is small, or standard input), converted at most once
// into one buffer, and its lines given to the exports as views into that
// buffer, never copied one by one. Qt-free, so a plug-in can hand a
// document's text over the same way.
//
//   auto text = linetext::plainText1251(linetext::FileBytes::open(path, &error));
//   auto text = linetext::LineText::fromUtf16(chars, n); // an editor's text
//   linetext::LineCursor cursor(*text);                  // one per call in flight
//   CountSoundChar(cursor.list(), rows);
#pragma once

#include "phonostat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace linetext {

// A file's bytes, read into memory: a regular file, or standard input. Not
// copyable; the bytes live as long as it.
class FileBytes
{
public:
    // "-" reads standard input. Returns nullptr with a message in *error
    // ("cannot open PATH: reason") when the file cannot be read.
    static std::unique_ptr<FileBytes> open(const std::string &path, std::string *error);
    ~FileBytes();
    FileBytes(const FileBytes &) = delete;
    FileBytes &operator=(const FileBytes &) = delete;

    std::string_view bytes() const { return m_bytes; }

private:
    FileBytes() = default;
    std::string m_owned;
    std::string_view m_bytes;
};

// Memory for a converted text, taken from the system in large pages where it
// can be (a 100 MB text then costs fifty page faults, not 25,000).
class Buffer
{
public:
    explicit Buffer(size_t capacity);
    ~Buffer();
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;
    char *data() { return m_data; }

private:
    char *m_data = nullptr;
    size_t m_size = 0;
};

// Lines of a text in one buffer: split at "\n", "\r\n" and "\r" (a final
// terminator opens no empty line), or given one by one to a Builder. The
// lines are found once; the text keeps one byte per line (its length) and
// one offset per 1024 lines. Not copyable or movable: held by unique_ptr.
class LineText
{
public:
    // Lines of bytes that outlive the LineText.
    static std::unique_ptr<LineText> view(std::string_view bytes);
    // Lines of bytes the LineText keeps.
    static std::unique_ptr<LineText> own(std::string bytes);
    static std::unique_ptr<LineText> own(std::unique_ptr<FileBytes> file, size_t skip = 0);
    static std::unique_ptr<LineText> own(std::unique_ptr<Buffer> bytes, size_t length);
    // UTF-16 text (an editor's text) as Windows-1251 lines, converted once;
    // U+2029 and U+2028 break lines too, what the code page lacks becomes '?'.
    static std::unique_ptr<LineText> fromUtf16(const char16_t *text, size_t length);

    LineText(const LineText &) = delete;
    LineText &operator=(const LineText &) = delete;

    int32_t count() const { return m_count; }
    std::string_view bytes() const { return m_bytes; }
    // Any line, in any order; a LineCursor reads them in order faster.
    std::string_view line(int32_t index) const;

    // Lines added one by one into one buffer, for texts that are not split
    // at line breaks (a rich-text document's paragraphs).
    class Builder
    {
    public:
        void add(std::string_view line);
        std::unique_ptr<LineText> finish();

    private:
        std::string m_bytes;
        std::vector<size_t> m_starts;
    };

private:
    LineText() = default;
    friend class LineCursor;
    enum class Breaks
    {
        Lf,      // only "\n" (a "\r" before it is part of the break)
        Any,     // "\r" alone breaks lines too
        Explicit // m_starts holds every line's start; one byte ends each line
    };
    void index();
    // The end of the line that starts at `start`, found by searching, and
    // where the next line begins.
    size_t findBreak(size_t start, size_t *next) const;
    // Where the line after line `index` (which starts at `start`) begins.
    size_t nextStart(int32_t index, size_t start) const;
    // The end of a line's text, given where it and the next line begin.
    size_t lineEnd(size_t start, size_t next) const;
    size_t lineStart(int32_t index) const;

    std::unique_ptr<FileBytes> m_file;
    std::unique_ptr<Buffer> m_buffer;
    std::string m_owned;
    std::string_view m_bytes;
    Breaks m_breaks = Breaks::Lf;
    int32_t m_count = 0;
    // The start of every 1024th line (of every line for Explicit).
    std::vector<size_t> m_starts;
    // Each line's length with its break, kLongLine for 255 bytes and more:
    // one byte a line spares the search when the lines are read again.
    std::vector<uint8_t> m_spans;
};

// A LineText as the LineList the exports read. It keeps the reading position
// so that reading the lines in order costs one search per line: one cursor per
// call in flight (cursors of one text may run on several threads at once).
class LineCursor
{
public:
    explicit LineCursor(const LineText &text);
    LineCursor(const LineCursor &) = delete;
    LineCursor &operator=(const LineCursor &) = delete;

    const LineList *list() const { return &m_list; }
    // A line through the same cursor.
    std::string_view line(int32_t index);

private:
    static int32_t countOf(void *self);
    static const char *lineOf(void *self, int32_t index, int32_t *length);

    const LineText &m_text;
    LineList m_list;
    int32_t m_next = -1; // the line whose start is m_position
    size_t m_position = 0;
};

// Windows-1251 from UTF-8 in one pass, as cp1251::encode converts it (what the
// code page lacks, and with `lossy` each malformed byte, becomes '?'). Writes
// at most `length` bytes to out. Without `lossy` it stops at the first
// malformed sequence and returns false. *converted: the bytes written.
// With `threads` > 1 a large text converts in two halves at once.
bool utf8To1251(const char *in, size_t length, char *out, bool lossy, size_t *converted,
                int threads = 1);

// A plain-text file as Windows-1251 lines, read as the editor reads it: UTF-8
// after a byte-order mark, or when it is valid UTF-8 with non-ASCII bytes,
// converted once into one buffer; otherwise the bytes as they lie. A null
// file (one that could not be opened) gives nullptr.
std::unique_ptr<LineText> plainText1251(std::unique_ptr<FileBytes> file, int threads = 1);
// The same text as UTF-8 lines (Windows-1251 decoded once into one buffer).
std::unique_ptr<LineText> plainTextUtf8(std::unique_ptr<FileBytes> file);

} // namespace linetext
