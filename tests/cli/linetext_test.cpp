// How text reaches phonostat.so: lines found in place, UTF-8 converted once.
// Each case is checked against the plain way (decode the file to UTF-8, encode
// it to Windows-1251, split it into strings), which the tool's output was
// built on and must keep matching byte for byte.
#include "linetext.h"

#include "cp1251.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Every line three ways: through the LineList in order, through a cursor
// out of order, and by random access.
void expectLines(const linetext::LineText &text, const std::vector<std::string> &expected,
                 const std::string &name)
{
    ASSERT_EQ(text.count(), int32_t(expected.size())) << name;
    linetext::LineCursor cursor(text);
    const LineList *list = cursor.list();
    ASSERT_EQ(list->Count(list->Context), int32_t(expected.size())) << name;
    for (int32_t i = 0; i < text.count(); ++i) {
        int32_t length = -1;
        const char *line = list->Line(list->Context, i, &length);
        EXPECT_EQ(std::string(line, size_t(length)), expected[size_t(i)]) << name << " line " << i;
    }
    linetext::LineCursor jumping(text);
    for (int32_t i = text.count() - 1; i >= 0; i -= 3)
        EXPECT_EQ(jumping.line(i), expected[size_t(i)]) << name << " backwards " << i;
    for (int32_t i = 0; i < text.count(); i += 2)
        EXPECT_EQ(text.line(i), expected[size_t(i)]) << name << " random " << i;
    EXPECT_EQ(jumping.line(text.count()), "") << name << " behind the end";
}

// A file with the bytes, opened as the tool opens it.
class TempFile
{
public:
    explicit TempFile(const std::string &bytes)
    {
        char name[] = "/tmp/linetext_test_XXXXXX";
        const int fd = mkstemp(name);
        path = name;
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        close(fd);
    }
    ~TempFile() { std::remove(path.c_str()); }
    std::unique_ptr<linetext::FileBytes> open() const
    {
        std::string error;
        auto file = linetext::FileBytes::open(path, &error);
        EXPECT_TRUE(file) << error;
        return file;
    }
    std::string path;
};

std::string longLine(size_t length)
{
    std::string line;
    while (line.size() < length)
        line += "\xe4\xee\xec "; // дом in Windows-1251
    return line.substr(0, length);
}

TEST(LineText, SplitsAsTheEditorDoes)
{
    const std::vector<std::pair<const char *, std::string>> cases = {
        {"empty", ""},
        {"one line without a break", "abc"},
        {"final break opens no line", "abc\n"},
        {"empty lines", "\n\n\na\n\n"},
        {"CRLF", "a\r\nbb\r\n\r\nccc"},
        {"CR alone", "a\rb\r\rc\r"},
        {"mixed", "a\r\n\rb\n\r\nc\r\r\nd"},
        {"CR at the very end", "a\r\nb\r"},
        {"only breaks", "\r\n\r\n\n\r"},
        {"lines longer than a length byte",
         longLine(254) + "\n" + longLine(255) + "\r\n" + longLine(1000) + "\n\n" + longLine(300)},
        {"long lines with CR alone", longLine(400) + "\r" + longLine(255) + "\r\n" + longLine(10)},
    };
    for (const auto &[name, bytes] : cases)
        expectLines(*linetext::LineText::view(bytes), splitLines(bytes), name);

    // Enough lines for several checkpoints, read through each way.
    std::string many;
    for (int i = 0; i < 5000; ++i)
        many += std::to_string(i) + (i % 7 == 0 ? "\r\n" : "\n") + (i % 1000 == 0 ? longLine(600) + "\n" : "");
    expectLines(*linetext::LineText::own(many), splitLines(many), "many lines");
}

TEST(LineText, BuiltLinesKeepTheirBytes)
{
    // Paragraphs are given one by one and may hold any byte.
    const std::vector<std::string> lines = {"a\rb", "", "c\r", "\n", longLine(700)};
    linetext::LineText::Builder builder;
    for (const auto &line : lines)
        builder.add(line);
    expectLines(*builder.finish(), lines, "built");
    expectLines(*linetext::LineText::Builder().finish(), {}, "built empty");
}

TEST(LineText, PlainTextConvertsAsTheEditorReadsIt)
{
    const std::vector<std::pair<const char *, std::string>> cases = {
        {"ASCII", "hello\r\nworld"},
        {"Windows-1251", "\xcc\xe0\xf2\xfc\r\n\xe4\xee\xec"},
        {"UTF-8", "Мать\nдом — «лес» № 5 €\n"},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" "Мать\r\nё Ё ї"},
        {"a mark and nothing else", "\xEF\xBB\xBF"},
        {"characters the code page lacks", "a😀b\u4e2d\u0301\u00e9\u2116\u2122"},
        {"U+FFFD written out is well-formed", "\xEF\xBF\xBD" "дом"},
        {"malformed after UTF-8 is Windows-1251", "дом\xff"},
        {"cut sequence at the end", "дом\xd0"},
        {"malformed after a mark becomes '?'", "\xEF\xBB\xBF" "д\xffо\xd0м\xe2\x80"},
        {"overlong and surrogate", "\xEF\xBB\xBF\xc0\xaf\xed\xa0\x80x"},
        {"bytes above F4", "\xEF\xBB\xBF\xf8\x80\x80\xfe"},
        {"UTF-8 without Cyrillic", "caf\xc3\xa9\n"},
    };
    for (const auto &[name, bytes] : cases) {
        const TempFile file(bytes);
        const std::string expected = cp1251::encode(cp1251::plainTextToUtf8(bytes));
        expectLines(*linetext::plainText1251(file.open()), splitLines(expected), name);
        const std::string utf8 = cp1251::plainTextToUtf8(bytes);
        expectLines(*linetext::plainTextUtf8(file.open()), splitLines(utf8), name);
    }
}

TEST(LineText, TwoHalvesConvertAsOne)
{
    // Over a megabyte, with a three-byte character and a two-byte one laid
    // on each possible seam, and a malformed byte or a mark as the case.
    std::mt19937 rng(1251);
    const char *pieces[] = {"дом ", "мать\r\n", "—", "€", "x", "\n", "ё", "\u4e2d"};
    std::string utf8;
    while (utf8.size() < (size_t(3) << 19))
        utf8 += pieces[rng() % 8];
    for (size_t shift = 0; shift < 4; ++shift) {
        const std::string text = std::string(shift, 'a') + utf8;
        for (const std::string &bytes : {text, text + "\xff", "\xEF\xBB\xBF" + text + "\xd0"}) {
            const TempFile file(bytes);
            const std::string expected = cp1251::encode(cp1251::plainTextToUtf8(bytes));
            const auto two = linetext::plainText1251(file.open(), 2);
            ASSERT_EQ(two->bytes(), expected) << "shift " << shift;
            EXPECT_EQ(linetext::plainText1251(file.open(), 1)->bytes(), expected);
        }
    }
}

TEST(LineText, RunsOfCyrillicConvertAsCharacterByCharacter)
{
    // Long texts go sixteen bytes at a time where they hold only ASCII and
    // the letters U+0400..U+045F: every such letter, its neighbours outside
    // the block and malformed sequences, each at every place of a block.
    std::vector<std::string> pieces = {"\xd1\xa0", "\xd2\x91", "\xd3\x80", "\xc2\xab", "\u2014",
                                       "\U0001F600", "\x7f", std::string(1, '\0')};
    for (char32_t c = 0x400; c < 0x460; ++c) {
        std::string letter;
        cp1251::appendUtf8(letter, c);
        pieces.push_back(letter);
    }
    const std::vector<std::string> malformed = {"\xd0", "\xd0" "a", "\xd1\xd0\x90", "\x90",
                                                "\xd0\xc0", "\xd1\xc0\x80", "\xd0\xd0"};
    const std::string filler = "Мать дом, лес.\r\n";
    for (size_t at = 0; at < 20; ++at) {
        // A prefix of whole characters: two-byte letters and ASCII put the
        // piece at every place of the first block.
        const std::string before = cp1251::decode(cp1251::encode(filler).substr(0, at / 2)) +
                                   std::string(at % 2, 'x');
        for (const std::string &piece : pieces) {
            const std::string text = before + piece + filler + piece + filler;
            std::string out(text.size(), '\0');
            size_t length = 0;
            ASSERT_TRUE(linetext::utf8To1251(text.data(), text.size(), out.data(), false, &length))
                << "at " << at << " piece " << cp1251::encode(piece);
            EXPECT_EQ(out.substr(0, length), cp1251::encode(text)) << "at " << at;
        }
        for (const std::string &bad : malformed) {
            const std::string text = before + bad + filler + filler;
            std::string out(text.size(), '\0');
            size_t length = 0;
            EXPECT_FALSE(linetext::utf8To1251(text.data(), text.size(), out.data(), false, &length))
                << "at " << at;
            const std::string marked = "\xEF\xBB\xBF" + text;
            const TempFile file(marked);
            EXPECT_EQ(linetext::plainText1251(file.open())->bytes(),
                      cp1251::encode(cp1251::plainTextToUtf8(marked)))
                << "at " << at;
        }
    }
}

TEST(LineText, Utf16TextConvertsOnce)
{
    const std::u16string text = u"Мать\u2029дом\u2028лес\nё😀\xd800x";
    const auto lines = linetext::LineText::fromUtf16(text.data(), text.size());
    expectLines(*lines, {"\xcc\xe0\xf2\xfc", "\xe4\xee\xec", "\xeb\xe5\xf1", "\xb8??x"}, "utf16");
}

TEST(FileBytes, ReportsWhatCannotBeRead)
{
    std::string error;
    EXPECT_FALSE(linetext::FileBytes::open("/nonexistent/a.txt", &error));
    EXPECT_EQ(error, "cannot open /nonexistent/a.txt: No such file or directory");
    EXPECT_FALSE(linetext::FileBytes::open("/tmp", &error));
    EXPECT_EQ(error, "cannot read /tmp: Is a directory");
}

// What is not a regular file is refused at once: a device without end, a
// FIFO nobody writes to (which would block the open).
TEST(FileBytes, RefusesWhatIsNotARegularFile)
{
    char folder[] = "/tmp/linetext-XXXXXX";
    ASSERT_TRUE(::mkdtemp(folder));
    const std::string fifo = std::string(folder) + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string &path : {std::string("/dev/zero"), fifo}) {
        std::string error;
        EXPECT_FALSE(linetext::FileBytes::open(path, &error)) << path;
        EXPECT_EQ(error, "cannot read " + path + ": not a regular file");
    }
    ::unlink(fifo.c_str());
    ::rmdir(folder);
}

// A file cut short after it was opened: its bytes stay readable (a mapping
// would fault past the new end).
TEST(FileBytes, SurvivesAFileThatShrinks)
{
    const std::string text(8 << 20, 'a');
    const TempFile file(text);
    auto bytes = file.open();
    ASSERT_TRUE(bytes);
    ASSERT_EQ(::truncate(file.path.c_str(), 0), 0);
    EXPECT_EQ(bytes->bytes().size(), text.size());
    EXPECT_EQ(bytes->bytes().find_first_not_of('a'), std::string_view::npos);
}

} // namespace
