// Windows-1251, the 8-bit code page of Tarnavel's sound tables, reports and
// plain-text documents: a codec and the case mapping, as 256-entry tables.
// Qt-free, so every module (the statistics library included) can use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cp1251 {

// The Unicode character of a byte. 0x98, unassigned in the code page, maps to
// U+0098 so that every byte survives a round trip.
char16_t toUnicode(unsigned char byte);

// The byte of a Unicode character, or -1 when the code page lacks it.
int fromUnicode(char32_t ch);

// Windows-1251 case mapping: Latin, Russian and the other Cyrillic letters of
// the code page (ё, і, ї, є, ґ, ў, ...). Other bytes map to themselves.
unsigned char toUpper(unsigned char byte);
unsigned char toLower(unsigned char byte);
std::string toUpper(std::string_view text);
std::string toLower(std::string_view text);

// Whole strings. decode gives UTF-8; encode replaces what the code page lacks
// with '?' and reports through *lossless whether anything was replaced.
std::string decode(std::string_view bytes);
std::string encode(std::string_view utf8, bool *lossless = nullptr);

// Whether the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool isValidUtf8(std::string_view bytes);

// How a plain-text document is read: as UTF-8 when it starts with a UTF-8
// byte-order mark, or is valid UTF-8 holding non-ASCII bytes; else as
// Windows-1251 (pure ASCII reads the same either way).
enum class PlainText
{
    Windows1251,
    Utf8,
    Utf8WithBom
};
PlainText detectPlainText(std::string_view bytes);

// The document's text as UTF-8 (byte-order mark dropped), by the rule above.
std::string plainTextToUtf8(std::string_view bytes);

// Decodes one UTF-8 sequence at text[pos]; advances pos. Malformed input yields
// U+FFFD and advances by one byte.
char32_t nextUtf8(std::string_view text, size_t &pos);
void appendUtf8(std::string &out, char32_t ch);

} // namespace cp1251
