/*
 * Scans what the inline next() does not finish itself: text runs, whatever follows a backslash,
 * and control words with their number and binary data. Each method starts at m_pos, builds one
 * token and moves m_pos past the bytes it used; for afterBackslash and controlWord the backslash
 * is already behind it. The views in the tokens need the input buffer to outlive them.
 */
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
    // The casts here and in the lookup matter where char is signed: a byte from 0x80 up would
    // otherwise be a negative index.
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
    // Setting bit 0x20 folds upper case onto lower case, and anything below 'a' wraps to a huge
    // unsigned value, so one comparison tests both ends.
    return unsigned((c | 0x20) - 'a') < 26u;
}
inline bool isDigit(char c)
{
    return unsigned(c - '0') < 10u;
}

constexpr int64_t ParamLimit = int64_t(1) << 31;

} // namespace

Tokenizer::Tokenizer(const char *data, size_t size) : m_begin(data), m_pos(data), m_end(data + size)
{}

// The scanning loops work on local pointers: a member would be stored back at
// every byte, since it might alias the token being filled.

Token Tokenizer::textRun()
{
    const char *p = m_pos;
    const char *const end = m_end;
    while (p < end && classes[uint8_t(*p)] == Plain)
        ++p;
    Token t;
    t.kind = Token::Text;
    t.text = std::string_view(m_pos, size_t(p - m_pos));
    m_pos = p;
    return t;
}

Token Tokenizer::afterBackslash()
{
    Token t;
    const char *p = m_pos;
    if (p >= m_end) // a lone backslash at the end: nothing
        return t;
    const char c = *p;
    if (isLetter(c))
        return controlWord();
    ++p;
    // One byte is taken; of a \r\n pair the \n is left for next(), which drops it.
    if (c == '\r' || c == '\n') {
        m_pos = p;
        t.kind = Token::ControlWord;
        t.text = "par";
        return t;
    }
    if (c == '\'') {
        // Line breaks are not part of the text, not even inside an escape.
        const auto skipLineBreaks = [this](const char *q) {
            while (q < m_end && (*q == '\r' || *q == '\n'))
                ++q;
            return q;
        };
        // Reached when next() did not find two digits right behind the quote. \'e, a line break
        // and 9 still give 0xE9, and a single digit is a value by itself: \'4g gives 4 and leaves
        // the g. Without a digit the quote becomes a control symbol.
        int value = -1;
        p = skipLineBreaks(p);
        if (p < m_end && (value = hexValue(*p)) >= 0) {
            p = skipLineBreaks(p + 1);
            int low;
            if (p < m_end && (low = hexValue(*p)) >= 0) {
                value = value * 16 + low;
                ++p;
            }
            m_pos = p;
            t.kind = Token::HexByte;
            t.byte = uint8_t(value);
            return t;
        }
    }
    m_pos = p;
    t.kind = Token::ControlSymbol;
    t.byte = uint8_t(c);
    return t;
}

Token Tokenizer::controlWord()
{
    Token t;
    t.kind = Token::ControlWord;
    const char *const start = m_pos;
    const char *const end = m_end;
    const char *p = start;
    do // the first letter is known
        ++p;
    while (p < end && isLetter(*p));
    const size_t length = size_t(p - start);
    // Only the name is cut; p is past all the letters, so the rest does not turn up as text.
    t.text = std::string_view(start, length < MaxWordLength ? length : MaxWordLength);

    bool negative = false;
    // A minus without a digit after it is left in the input as text.
    if (p < end && *p == '-' && p + 1 < end && isDigit(p[1])) {
        negative = true;
        ++p;
    }
    if (p < end && isDigit(*p)) {
        // Eighteen digits fit in 64 bits without a check.
        uint64_t digits = 0;
        const char *const stop = end - p > 18 ? p + 18 : end;
        while (p < stop && isDigit(*p))
            digits = digits * 10 + unsigned(*p++ - '0');
        // Once the value exceeds the limit, digits are skipped without being added, so it cannot
        // overflow.
        for (; p < end && isDigit(*p); ++p) // more digits: leading zeros, or too large
            if (digits <= uint64_t(ParamLimit))
                digits = digits * 10 + unsigned(*p - '0');
        int64_t value = digits > uint64_t(ParamLimit) ? ParamLimit : int64_t(digits);
        if (negative)
            value = value > ParamLimit ? -ParamLimit : -value;
        else if (value > ParamLimit - 1)
            value = ParamLimit - 1;
        t.hasParam = true;
        t.param = int32_t(value);
    }
    // One space belongs to the control word; a second one is text.
    if (p < end && *p == ' ')
        ++p;

    // Binary data starts right after that delimiter. Without a positive count, \bin stays an
    // ordinary control word.
    if (length == 3 && t.param > 0 && t.text == "bin") {
        const size_t left = size_t(end - p);
        const size_t count = size_t(t.param) < left ? size_t(t.param) : left;
        t.kind = Token::Binary;
        t.text = std::string_view(p, count);
        p += count;
    }
    m_pos = p;
    return t;
}

} // namespace rtf
