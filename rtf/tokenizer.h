// The RTF tokenizer: splits RTF bytes into groups, control words, control
// symbols, text runs, hex bytes and binary data. It never copies the input and
// never recurses; every token points into the caller's buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rtf {

struct Token
{
    enum Kind : uint8_t
    {
        End,           // no more input
        GroupOpen,     // {
        GroupClose,    // }
        ControlWord,   // \word or \wordN (name in text, parameter in param)
        ControlSymbol, // \ followed by a character other than a letter, ' or a line end
        Text,          // a run of plain bytes (no line ends, no \ { })
        HexByte,       // \'hh (value in byte)
        Binary,        // the data of \binN (in text; the count is clamped to what is left)
    };
    Kind kind = End;
    bool hasParam = false;
    unsigned char byte = 0; // HexByte: the value; ControlSymbol: the character
    int32_t param = 0;      // ControlWord: clamped to the int32 range
    std::string_view text;  // ControlWord: the name; Text and Binary: the bytes
};

class Tokenizer
{
public:
    // The longest control word name kept; longer names are cut to this length.
    static constexpr int MaxWordLength = 32;

    Tokenizer(const char *data, size_t size);

    // The next token. Line ends in the text are dropped, as RTF wants; a
    // backslash before a line end is the control word "par".
    inline Token next();

    size_t offset() const { return size_t(m_pos - m_begin); }
    bool atEnd() const { return m_pos >= m_end; }

private:
    Token controlWord();
    Token afterBackslash();
    Token textRun();

    const char *m_begin;
    const char *m_pos;
    const char *m_end;
};

inline Token Tokenizer::next()
{
    const char *p = m_pos;
    while (p < m_end && (*p == '\r' || *p == '\n'))
        ++p;
    m_pos = p;
    if (p >= m_end)
        return Token();
    switch (*p) {
    case '\\':
        m_pos = p + 1;
        if (p + 1 < m_end && unsigned((p[1] | 0x20) - 'a') < 26u)
            return controlWord();
        return afterBackslash();
    case '{': {
        ++m_pos;
        Token t;
        t.kind = Token::GroupOpen;
        return t;
    }
    case '}': {
        ++m_pos;
        Token t;
        t.kind = Token::GroupClose;
        return t;
    }
    default:
        return textRun();
    }
}

} // namespace rtf
