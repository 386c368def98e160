// The settings file's format: escaping, typed values, hand-edited files and
// how a rewrite keeps what it does not understand apart from damage.
#include "inifile.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace cfgvault;

namespace {

uint64_t bitsOf(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Returns the line that sets the key, without its line break, or an empty string. The key is given
// as it stands in the file, escapes included. The search begins after the first line break, so the
// first line is not looked at.
std::string lineOf(const Document &doc, const std::string &key)
{
    const std::string text = doc.serialize();
    size_t at = 0;
    while ((at = text.find('\n', at)) != std::string::npos) {
        ++at;
        if (text.compare(at, key.size() + 1, key + "=") == 0)
            return text.substr(at, text.find('\n', at) - at);
    }
    return {};
}

} // namespace

TEST(Format, EscapesKeepEveryByteStringOnOneLine)
{
    // Covers what could be mistaken for the file's own syntax: comment signs, section brackets,
    // equals signs, outer blanks, line breaks and bytes that are not valid UTF-8.
    const std::string cases[] = {
        "",
        "plain",
        "a=b",
        ";semicolon",
        "#hash",
        "[section]",
        "  blanks around  ",
        " ",
        "tab\tand\nnewline\r\n",
        "back\\slash \\x41 \\n",
        "Каталог по умолчанию",
        "emoji \xF0\x9F\x98\x80",
        std::string("\x01\x1F\x7F"),
        "\xFF\xFE not UTF-8 \xC0\xAF \xED\xA0\x80",
        "\xE2\x82", // a cut sequence
    };
    for (const std::string &s : cases) {
        for (const std::string &escaped : {escapeKey(s), escapeValue(s)}) {
            EXPECT_EQ(escaped.find_first_of("\n\r\t"), std::string::npos) << escaped;
            if (!escaped.empty()) {
                // Blanks around a key or value are dropped when a file is read, so a blank at
                // either end has to be escaped to survive.
                EXPECT_NE(escaped.front(), ' ') << escaped;
                EXPECT_NE(escaped.back(), ' ') << escaped;
            }
            EXPECT_EQ(unescape(escaped), s) << escaped;
        }
        const std::string key = escapeKey(s);
        // The first equals sign on a line ends the key, and a line starting with one of the three
        // signs below would be read as a comment or a section.
        EXPECT_EQ(key.find('='), std::string::npos) << key;
        if (!key.empty()) {
            EXPECT_EQ(std::string(";#[").find(key.front()), std::string::npos) << key;
        }
    }
}

TEST(Format, EscapedFormsAreReadable)
{
    // Only the outer blanks are escaped, as their code 20 in hex; the inner one stays readable.
    EXPECT_EQ(escapeValue(" a b "), "\\x20a b\\x20");
    EXPECT_EQ(escapeValue("a=b;c"), "a=b;c");
    EXPECT_EQ(escapeValue("C:\\x\n"), "C:\\\\x\\n");
    EXPECT_EQ(escapeKey("a=b"), "a\\x3Db");
    // Only a leading semicolon could start a comment, so the second one is left as it is.
    EXPECT_EQ(escapeKey(";a;"), "\\x3Ba;");
    EXPECT_EQ(escapeValue("Документы"), "Документы");
    EXPECT_EQ(escapeValue("\xFF"), "\\xFF");
}

TEST(Format, MalformedEscapesAreRejected)
{
    // An escape needs a known small letter, and \x exactly two hex digits that do not make a zero
    // byte.
    for (const char *bad : {"\\", "a\\q", "\\x", "\\x4", "\\x00", "\\xZZ", "\\X41"})
        EXPECT_FALSE(unescape(bad).has_value()) << bad;
    EXPECT_EQ(unescape("\\x41\\x6a"), "Aj");
}

TEST(Format, DoublesReadBackBitForBit)
{
    EXPECT_EQ(floatText(1.55), "1.55");
    EXPECT_EQ(floatText(2.0), "2");
    EXPECT_EQ(floatText(1.5), "1.5");
    EXPECT_EQ(floatText(-0.0), "-0");

    // A fixed seed, so a failure comes back on the next run.
    std::mt19937_64 random(1234);
    std::vector<double> values = {0.1,
                                  0.1 + 0.2,
                                  1.0 / 3,
                                  -0.0,
                                  DBL_MAX,
                                  -DBL_MAX,
                                  DBL_MIN,
                                  DBL_TRUE_MIN,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    for (int i = 0; i < 20000; ++i) {
        // Any 64 bits are some double, so this reaches very large, very small and negative values
        // alike. NaN is left out because it has many bit patterns; it is checked separately below.
        const uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isnan(v))
            values.push_back(v);
    }
    for (double v : values) {
        const auto back = asFloat({"k", Type::Float, floatText(v)});
        ASSERT_TRUE(back.has_value()) << floatText(v);
        EXPECT_EQ(bitsOf(*back), bitsOf(v)) << floatText(v);
    }
    const auto nan = asFloat({"k", Type::Float, floatText(std::nan(""))});
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
}

TEST(Format, TypedValuesAnswerOnlyTheirType)
{
    const Entry i{"k", Type::Int, "-2147483648"};
    EXPECT_EQ(asInt(i), INT32_MIN);
    EXPECT_FALSE(asFloat(i).has_value());
    EXPECT_FALSE(asString(i).has_value());
    EXPECT_FALSE(asBool(i).has_value());
    // One above the largest value: refused, not wrapped or cut to the limit.
    EXPECT_FALSE(asInt({"k", Type::Int, "2147483648"}).has_value());

    // Untyped text, as a person writes it, is read as whatever is asked.
    const Entry u{"k", Type::Untyped, "1"};
    EXPECT_EQ(asInt(u), 1);
    EXPECT_EQ(asFloat(u), 1.0);
    EXPECT_EQ(asBool(u), true);
    EXPECT_EQ(asString(u), "1");
    EXPECT_EQ(asBool({"k", Type::Untyped, "FALSE"}), false);
    EXPECT_FALSE(asInt({"k", Type::Untyped, "1.5"}).has_value());
    // A decimal comma is not accepted, and the 1 before it is not used either.
    EXPECT_FALSE(asFloat({"k", Type::Untyped, "1,5"}).has_value());
}

TEST(Format, HandEditedFileIsUnderstood)
{
    // Mixes a byte order mark, both kinds of line ends, blanks around names and types, and typed
    // and untyped values. Keys before any header count together with those under [settings], whose
    // case does not matter.
    const std::string text = "\xEF\xBB\xBF; my settings\r\n"
                             "  fmWidth  =  int: 1024  \r\n"
                             "fmHeight=768\r\n"
                             "\r\n"
                             "[settings]\n"
                             "# windows\n"
                             "SaveRecentFiles = true\n"
                             "DefSavePath=string:/home/anna/Документы/\n"
                             "LeftMargin=float:1.55\n"
                             "[Printer]\n"
                             "LeftMargin=float:9\n"
                             "free text of another program\n";
    const Document doc = Document::parse(text);
    // The last line has no equals sign, but it stands in another program's section, so it is not
    // damage.
    EXPECT_FALSE(doc.damaged());
    ASSERT_NE(doc.find("fmWidth"), nullptr);
    EXPECT_EQ(asInt(*doc.find("fmWidth")), 1024);
    EXPECT_EQ(asInt(*doc.find("fmHeight")), 768);
    EXPECT_EQ(asBool(*doc.find("SaveRecentFiles")), true);
    EXPECT_EQ(asString(*doc.find("DefSavePath")), "/home/anna/Документы/");
    EXPECT_EQ(asFloat(*doc.find("LeftMargin")), 1.55); // not the other section's
}

TEST(Format, RewriteKeepsCommentsAndForeignSections)
{
    Document doc = Document::parse("; mine\n[Settings]\na=int:1\n; between\nb=int:2\n"
                                   "[Other]\nc=whatever\n");
    doc.set({"a", Type::Int, "10"});
    // A new key goes to the end of its section, before the next header; a known key keeps its
    // place.
    doc.set({"new", Type::String, " x "});
    EXPECT_EQ(doc.serialize(), "; mine\n[Settings]\na=int:10\n; between\nb=int:2\n"
                               "new=string:\\x20x\\x20\n[Other]\nc=whatever\n");
}

TEST(Format, NewKeysFindTheirSection)
{
    Document empty = Document::parse("");
    empty.set({"k", Type::Bool, "true"});
    EXPECT_EQ(empty.serialize(), "[Settings]\nk=bool:true\n");

    // Without a settings section the key goes before the first header. At the end of the file it
    // would belong to [Other] and find() would no longer see it.
    Document foreignOnly = Document::parse("; top\n[Other]\nx=1\n");
    foreignOnly.set({"k", Type::Int, "1"});
    EXPECT_EQ(foreignOnly.serialize(), "; top\nk=int:1\n[Other]\nx=1\n");
    EXPECT_NE(Document::parse(foreignOnly.serialize()).find("k"), nullptr);

    Document headerOnly = Document::parse("[Other]\nx=1\n[Settings]\n");
    headerOnly.set({"k", Type::Int, "1"});
    EXPECT_EQ(headerOnly.serialize(), "[Other]\nx=1\n[Settings]\nk=int:1\n");
}

TEST(Format, LastOfDuplicateKeysCountsAndIsTheOneChanged)
{
    Document doc = Document::parse("k=int:1\nk=int:2\n");
    EXPECT_EQ(asInt(*doc.find("k")), 2);
    // If the first line were changed instead, the second would still win on the next reading and
    // the new value would be lost.
    doc.set({"k", Type::Int, "3"});
    EXPECT_EQ(doc.serialize(), "k=int:1\nk=int:3\n");
    EXPECT_EQ(asInt(*Document::parse(doc.serialize()).find("k")), 3);
}

TEST(Format, DamagedLinesServeNothingAndAreDropped)
{
    struct Case
    {
        const char *line;
        const char *key; // the key the line would have set, if any
    };
    // A bad value still tells which key it was meant for, and that key must then be absent. With
    // an unreadable key, as in "b\ad", there is no name to look up.
    const Case cases[] = {
        {"no equals sign", nullptr}, {"=int:1", nullptr},         {"bad=int:abc", "bad"},
        {"bad=int:1.5", "bad"},      {"bad=float:1,5", "bad"},    {"bad=bool:maybe", "bad"},
        {"bad=string:\\q", "bad"},   {"b\\ad=string:x", nullptr}, {"[unclosed", nullptr},
        {"bad=string:a\\", "bad"},
    };
    for (const Case &c : cases) {
        // The good line comes along to show that damage costs only the line it is on.
        const std::string text = std::string("good=int:1\n") + c.line + "\n";
        Document doc = Document::parse(text);
        EXPECT_TRUE(doc.damaged()) << c.line;
        if (c.key) {
            EXPECT_EQ(doc.find(c.key), nullptr) << c.line;
        }
        EXPECT_EQ(asInt(*doc.find("good")), 1) << c.line;
        EXPECT_EQ(doc.serialize(), "good=int:1\n") << c.line;
    }
    // The length is given because the text contains a zero byte, at which a plain literal would
    // end: 9 characters up to the colon, then a, the zero byte, b and the line break make 13.
    const std::string withNul("k=string:a\0b\n", 13);
    EXPECT_TRUE(Document::parse(withNul).damaged());
}

TEST(Format, WrittenEntriesParseBack)
{
    Document doc = Document::fresh({});
    // Each key or value holds something that the format uses itself, and all must come back
    // unchanged.
    const Entry entries[] = {
        {" key = with ; everything\n", Type::String, "  value = ; # [x]\r\n\t\\  "},
        {"[k]", Type::String, "string:not a type"},
        {"#k", Type::Bool, "false"},
        {"ключ", Type::Float, floatText(-1.25e-7)},
        {"k;", Type::Int, intText(INT32_MAX)},
    };
    for (const Entry &e : entries)
        doc.set(e);
    const Document back = Document::parse(doc.serialize());
    EXPECT_FALSE(back.damaged()) << doc.serialize();
    for (const Entry &e : entries) {
        const Entry *found = back.find(e.key);
        ASSERT_NE(found, nullptr) << e.key;
        EXPECT_EQ(found->type, e.type) << e.key;
        EXPECT_EQ(found->text, e.text) << e.key;
    }
    // 5B is the code of the opening bracket. Only the first "string:" is the type; the second
    // belongs to the value.
    EXPECT_EQ(lineOf(doc, "\\x5Bk]"), "\\x5Bk]=string:string:not a type");
}
