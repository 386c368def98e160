#include "tokenizer.h"

#include <array>

namespace rtf {

namespace {

enum CharClass : uint8_t
{
    Plain = 0,
    Special = 1
};

constexpr std::array<uint8_t, 256> makeClasses()
{
    std::array<uint8_t, 256> classes{};
    classes[uint8_t('\\')] = Special;
    classes[uint8_t('{')] = Special;
    classes[uint8_t('}')] = Special;
    classes[uint8_t('\r')] = Special;
    classes[uint8_t('\n')] = Special;
    return classes;
}
constexpr std::array<uint8_t, 256> classes = makeClasses();

inline bool isLetter(char c)
{
    return unsigned((c | 0x20) - 'a') < 26u;
}
inline bool isDigit(char c)
{
    return unsigned(c - '0') < 10u;
}

inline int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    const unsigned lower = unsigned((c | 0x20) - 'a');
    return lower < 6u ? int(lower) + 10 : -1;
}

constexpr int64_t ParamLimit = int64_t(1) << 31;

} // namespace

Tokenizer::Tokenizer(const char *data, size_t size) : m_begin(data), m_pos(data), m_end(data + size)
{}

Token Tokenizer::next()
{
    while (m_pos < m_end && (*m_pos == '\r' || *m_pos == '\n'))
        ++m_pos;
    Token t;
    if (m_pos >= m_end)
        return t;
    switch (*m_pos) {
    case '{':
        ++m_pos;
        t.kind = Token::GroupOpen;
        return t;
    case '}':
        ++m_pos;
        t.kind = Token::GroupClose;
        return t;
    case '\\':
        ++m_pos;
        return afterBackslash();
    default:
        break;
    }
    const char *start = m_pos;
    while (m_pos < m_end && classes[uint8_t(*m_pos)] == Plain)
        ++m_pos;
    t.kind = Token::Text;
    t.text = std::string_view(start, size_t(m_pos - start));
    return t;
}

Token Tokenizer::afterBackslash()
{
    Token t;
    if (m_pos >= m_end) // a lone backslash at the end: nothing
        return t;
    const char c = *m_pos;
    if (isLetter(c))
        return controlWord();
    ++m_pos;
    if (c == '\r' || c == '\n') {
        t.kind = Token::ControlWord;
        t.text = "par";
        return t;
    }
    if (c == '\'') {
        int value = -1;
        if (m_pos < m_end && (value = hexValue(*m_pos)) >= 0) {
            ++m_pos;
            int low;
            if (m_pos < m_end && (low = hexValue(*m_pos)) >= 0) {
                value = value * 16 + low;
                ++m_pos;
            }
            t.kind = Token::HexByte;
            t.byte = uint8_t(value);
            return t;
        }
    }
    t.kind = Token::ControlSymbol;
    t.byte = uint8_t(c);
    return t;
}

Token Tokenizer::controlWord()
{
    Token t;
    t.kind = Token::ControlWord;
    const char *start = m_pos;
    while (m_pos < m_end && isLetter(*m_pos))
        ++m_pos;
    const size_t length = size_t(m_pos - start);
    t.text = std::string_view(start, length < MaxWordLength ? length : MaxWordLength);

    bool negative = false;
    if (m_pos < m_end && *m_pos == '-' && m_pos + 1 < m_end && isDigit(m_pos[1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < m_end && isDigit(*m_pos)) {
        int64_t value = 0;
        while (m_pos < m_end && isDigit(*m_pos)) {
            if (value < ParamLimit)
                value = value * 10 + (*m_pos - '0');
            ++m_pos;
        }
        if (negative)
            value = value > ParamLimit ? -ParamLimit : -value;
        else if (value > ParamLimit - 1)
            value = ParamLimit - 1;
        t.hasParam = true;
        t.param = int32_t(value);
    }
    if (m_pos < m_end && *m_pos == ' ')
        ++m_pos;

    if (t.text == "bin" && t.param > 0) {
        const size_t left = size_t(m_end - m_pos);
        const size_t count = size_t(t.param) < left ? size_t(t.param) : left;
        t.kind = Token::Binary;
        t.text = std::string_view(m_pos, count);
        m_pos += count;
    }
    return t;
}

} // namespace rtf
