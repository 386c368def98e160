/*
 * Converts between Windows-1251, Unicode and UTF-8, maps letter case byte by byte, and decides how
 * plain text is encoded. One 128-entry array holds the upper half of the code page, and the
 * reverse and case tables are derived from it on first use and shared read-only afterwards.
 * Whole-string conversions step through UTF-8 with nextUtf8 or appendUtf8 and translate one
 * character at a time. Detection uses the same decoder, so plainTextToUtf8 either passes UTF-8
 * through or decodes the bytes as Windows-1251.
 */
#include "cp1251.h"

#include <array>

namespace cp1251 {
namespace {

// Unicode of the bytes 0x80..0xFF; below 0x80 the code page is ASCII.
constexpr char16_t kHigh[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

struct Tables
{
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
    // Despite the name, the table also covers ASCII and the other code page characters below
    // U+0500.
    std::array<int16_t, 0x500> cyrillic{}; // U+0000..U+04FF -> byte or -1
};

char32_t simpleUpper(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return c - 32;
    if (c >= 0x0430 && c <= 0x044F)
        return c - 32;
    // This row lies 80 from its capitals, not 32: U+0451 maps to U+0401.
    if (c >= 0x0450 && c <= 0x045F)
        return c - 80;
    if (c == 0x0491)
        return 0x0490;
    return c;
}

char32_t simpleLower(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 32;
    if (c >= 0x0410 && c <= 0x042F)
        return c + 32;
    if (c >= 0x0400 && c <= 0x040F)
        return c + 80;
    if (c == 0x0490)
        return 0x0491;
    return c;
}

Tables makeTables()
{
    // The reverse table must be complete before the second loop, which uses it to turn a
    // case-mapped character back into a byte.
    Tables t;
    t.cyrillic.fill(-1);
    for (int b = 0; b < 256; ++b) {
        char16_t u = b < 0x80 ? char16_t(b) : kHigh[b - 0x80];
        // Characters from U+0500 up, such as U+20AC, do not fit the table. fromUnicode searches
        // for them instead.
        if (u < 0x500)
            t.cyrillic[u] = int16_t(b);
    }
    for (int b = 0; b < 256; ++b) {
        char16_t u = b < 0x80 ? char16_t(b) : kHigh[b - 0x80];
        char32_t up = simpleUpper(u), lo = simpleLower(u);
        // Byte 0xE6 is U+0436, its capital is U+0416, and that is byte 0xC6. A byte whose
        // counterpart is not in the code page maps to itself.
        t.upper[b] = (up < 0x500 && t.cyrillic[up] >= 0) ? t.cyrillic[up] : b;
        t.lower[b] = (lo < 0x500 && t.cyrillic[lo] >= 0) ? t.cyrillic[lo] : b;
    }
    return t;
}

const Tables &tables()
{
    // A function-local static is built once, on the first call, even when threads race for it.
    static const Tables t = makeTables();
    return t;
}

} // namespace

char16_t toUnicode(unsigned char byte)
{
    return byte < 0x80 ? char16_t(byte) : kHigh[byte - 0x80];
}

int fromUnicode(char32_t ch)
{
    if (ch < 0x500)
        return tables().cyrillic[ch];
    // Only characters from U+0500 up reach this search: U+2116 is found at index 57 and gives
    // 0xB9.
    for (int i = 0; i < 128; ++i)
        if (kHigh[i] == ch)
            return 0x80 + i;
    return -1;
}

unsigned char toUpper(unsigned char byte)
{
    return tables().upper[byte];
}
unsigned char toLower(unsigned char byte)
{
    return tables().lower[byte];
}

std::string toUpper(std::string_view text)
{
    std::string out(text);
    const auto &up = tables().upper;
    for (char &c : out)
        c = char(up[static_cast<unsigned char>(c)]);
    return out;
}

std::string toLower(std::string_view text)
{
    std::string out(text);
    const auto &lo = tables().lower;
    for (char &c : out)
        c = char(lo[static_cast<unsigned char>(c)]);
    return out;
}

void appendUtf8(std::string &out, char32_t ch)
{
    // The value is not checked, so callers must pass a valid code point. U+0416 takes the two-byte
    // branch and gives D0 96.
    if (ch < 0x80) {
        out += char(ch);
    } else if (ch < 0x800) {
        out += char(0xC0 | (ch >> 6));
        out += char(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += char(0xE0 | (ch >> 12));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    } else {
        out += char(0xF0 | (ch >> 18));
        out += char(0x80 | ((ch >> 12) & 0x3F));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    }
}

char32_t nextUtf8(std::string_view s, size_t &pos)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    // pos must be below s.size(), since the first byte is read unchecked.
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len = b0 >= 0xF0 && b0 <= 0xF4 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
    if (len == 0 || pos + len > s.size()) {
        ++pos;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: for D0 96 it leaves 0x10, and adding the six bits
    // 0x16 gives 0x416.
    char32_t ch = b0 & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        ch = (ch << 6) | (b & 0x3F);
    }
    // Indexed by sequence length: a smaller value was written with more bytes than it needs, as in
    // E0 80 80, and is refused.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (ch < kMin[len] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += len;
    return ch;
}

bool isValidUtf8(std::string_view s)
{
    size_t pos = 0;
    while (pos < s.size()) {
        size_t at = pos;
        char32_t ch = nextUtf8(s, pos);
        // A real U+FFFD in the text takes three bytes, while an error advances by one, which tells
        // the two apart.
        if (ch == 0xFFFD && !(pos - at == 3 && s.substr(at, 3) == "\xEF\xBF\xBD"))
            return false;
    }
    return true;
}

PlainText detectPlainText(std::string_view bytes)
{
    // The mark decides alone; the bytes after it are not validated.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return PlainText::Utf8WithBom;
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    return !ascii && isValidUtf8(bytes) ? PlainText::Utf8 : PlainText::Windows1251;
}

std::string plainTextToUtf8(std::string_view bytes)
{
    switch (detectPlainText(bytes)) {
    case PlainText::Utf8WithBom:
        return std::string(bytes.substr(3));
    case PlainText::Utf8:
        return std::string(bytes);
    case PlainText::Windows1251:
        break;
    }
    return decode(bytes);
}

std::string decode(std::string_view bytes)
{
    std::string out;
    // Cyrillic letters take two bytes in UTF-8. Characters that take three may still make the
    // string grow.
    out.reserve(bytes.size() * 2);
    for (char c : bytes)
        appendUtf8(out, toUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string encode(std::string_view utf8, bool *lossless)
{
    std::string out;
    out.reserve(utf8.size());
    bool ok = true;
    size_t pos = 0;
    while (pos < utf8.size()) {
        // Input that nextUtf8 rejects arrives as U+FFFD, which the code page lacks, so it too
        // becomes a question mark and counts as a loss.
        int b = fromUnicode(nextUtf8(utf8, pos));
        if (b < 0) {
            ok = false;
            b = '?';
        }
        out += char(b);
    }
    if (lossless)
        *lossless = ok;
    return out;
}

} // namespace cp1251
