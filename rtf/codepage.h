// Legacy code pages of RTF text: which code page a font's \fcharset names, and
// decoding bytes of a code page to UTF-16. Windows-1251 and Windows-1252 come
// from our own tables; the others from Qt's QStringDecoder by name.
#pragma once

#include <QString>

#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>

class QStringDecoder;

namespace rtf {

// Pseudo code pages of symbol fonts (\fcharset2): the font "Symbol", whose
// bytes map to Greek letters and mathematical signs, and every other symbol
// font, whose bytes map to the private-use characters U+F000 + byte (the
// characters such fonts cover).
constexpr int SymbolCodePage = -2;
constexpr int PrivateSymbolCodePage = -3;

// The Windows code page of an RTF character set, or 0 when the character set
// does not name one (DEFAULT, unknown): the document's code page applies.
int codePageOfCharset(int charset);

// The character that byte b of the font "Symbol" shows.
char16_t symbolCharacter(unsigned char b);

class TextDecoder
{
public:
    TextDecoder();
    ~TextDecoder();
    TextDecoder(const TextDecoder &) = delete;
    TextDecoder &operator=(const TextDecoder &) = delete;

    // The 256-entry table of a single-byte code page, or nullptr when the code
    // page is a multi-byte one. Unknown code pages read as Windows-1252.
    const std::array<char16_t, 256> *table(int codePage);

    // Appends the bytes decoded from the code page to out.
    void decode(int codePage, std::string_view bytes, QString &out);

private:
    using Table = std::array<char16_t, 256>;
    struct Entry
    {
        std::unique_ptr<Table> table;            // single-byte code pages
        std::unique_ptr<QStringDecoder> decoder; // multi-byte ones
    };
    Entry &entry(int codePage);
    static void fillTable(int codePage, Table &t);

    std::unordered_map<int, Entry> m_entries;
    Entry *m_last = nullptr;
    int m_lastCodePage = 0;
};

} // namespace rtf
