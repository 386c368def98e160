// The tokenizer: control words and symbols as RTF defines them.
#include "tokenizer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Renders the whole token stream as one line, tokens separated by single spaces, so a case can
// compare kinds, order and contents at once. End adds nothing, which is why a lone backslash gives
// an empty string.
std::string tokens(const std::string &rtf)
{
    rtf::Tokenizer t(rtf.data(), rtf.size());
    std::string out;
    for (rtf::Token k = t.next(); k.kind != rtf::Token::End; k = t.next()) {
        if (!out.empty())
            out += ' ';
        switch (k.kind) {
        case rtf::Token::GroupOpen:
            out += '{';
            break;
        case rtf::Token::GroupClose:
            out += '}';
            break;
        case rtf::Token::ControlWord:
            out += '\\' + std::string(k.text);
            // The flag tells \b from \b0; the number alone could not say whether one was written.
            if (k.hasParam)
                out += std::to_string(k.param);
            break;
        case rtf::Token::ControlSymbol:
            out += "sym(" + std::string(1, char(k.byte)) + ')';
            break;
        case rtf::Token::Text:
            out += "text(" + std::string(k.text) + ')';
            break;
        case rtf::Token::HexByte:
            // Printed in decimal: \'e9 is 14 * 16 + 9 = 233.
            out += "hex(" + std::to_string(k.byte) + ')';
            break;
        case rtf::Token::Binary:
            out += "bin(" + std::string(k.text) + ')';
            break;
        case rtf::Token::End:
            break;
        }
    }
    return out;
}

struct Case
{
    const char *rtf;
    const char *tokens;
};

class Tokenizer : public testing::TestWithParam<Case>
{
};

TEST_P(Tokenizer, Splits)
{
    EXPECT_EQ(tokens(GetParam().rtf), GetParam().tokens) << GetParam().rtf;
}

// One space after a control word belongs to the word, so "\par  two" leaves one space in the text.
// Parameters stop at the 32-bit limits: 2147483648 becomes 2147483647. The 36-letter word is cut
// to 32 letters and still keeps its parameter. \bin3 takes three bytes as they stand, braces
// included, and \bin99 takes what is left.
const Case cases[] = {
    {"{\\rtf1 a}", "{ \\rtf1 text(a) }"},
    {"\\b0\\i-12x", "\\b0 \\i-12 text(x)"},
    {"\\b- x", "\\b text(- x)"},
    {"\\par  two", "\\par text( two)"},
    {"\\tab\r\nx", "\\tab text(x)"},
    {"a\r\nb\rc\nd", "text(a) text(b) text(c) text(d)"},
    {"\\\nx\\\r\ny", "\\par text(x) \\par text(y)"},
    {"\\'e9\\'E9\\'4", "hex(233) hex(233) hex(4)"},
    {"\\'zz", "sym(') text(zz)"},
    {"\\\\\\{\\}\\~\\-\\_\\*\\|", "sym(\\) sym({) sym(}) sym(~) sym(-) sym(_) sym(*) sym(|)"},
    {"\\u-3913?", "\\u-3913 text(?)"},
    {"\\fs2147483648 x", "\\fs2147483647 text(x)"},
    {"\\fs-99999999999", "\\fs-2147483648"},
    {"\\fs00000000000000000000024", "\\fs24"},
    {"\\abcdefghijklmnopqrstuvwxyzabcdefghij1 x", "\\abcdefghijklmnopqrstuvwxyzabcdef1 text(x)"},
    {"\\bin3 {}}x}", "bin({}}) text(x) }"},
    {"\\bin0 x", "\\bin0 text(x)"},
    {"\\bin-5 x", "\\bin-5 text(x)"},
    {"\\bin99 abc", "bin(abc)"},
    {"\\", ""},
    {"\\'", "sym(')"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Tokenizer, testing::ValuesIn(cases));

} // namespace
