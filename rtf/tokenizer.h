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

// The value of a hex digit, or -1.
inline int hexValue(char c)
{
    if (unsigned(c - '0') < 10u)
        return c - '0';
    const unsigned lower = unsigned((c | 0x20) - 'a');
    return lower < 6u ? int(lower) + 10 : -1;
}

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
    const char *const end = m_end;
    while (p < end && (*p == '\r' || *p == '\n'))
        ++p;
    m_pos = p;
    if (p >= end)
        return Token();
    switch (*p) {
    case '\\':
        m_pos = p + 1;
        if (p + 1 < end) {
            const char c = p[1];
            if (unsigned((c | 0x20) - 'a') < 26u)
                return controlWord();
            // \'hh, the commonest symbol, without a call
            if (c == '\'' && p + 3 < end) {
                const int high = hexValue(p[2]), low = hexValue(p[3]);
                if ((high | low) >= 0) {
                    m_pos = p + 4;
                    Token t;
                    t.kind = Token::HexByte;
                    t.byte = uint8_t(high * 16 + low);
                    return t;
                }
            }
        }
        return afterBackslash();
    case '{': {
        m_pos = p + 1;
        Token t;
        t.kind = Token::GroupOpen;
        return t;
    }
    case '}': {
        m_pos = p + 1;
        Token t;
        t.kind = Token::GroupClose;
        return t;
    }
    default:
        return textRun();
    }
}

} // namespace rtf
