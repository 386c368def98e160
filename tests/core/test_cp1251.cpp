/*
 * Checks the conversion between UTF-8 and single-byte Windows-1251 text, the case mapping on
 * Windows-1251 bytes, and how a document's encoding is told from its bytes. The Cyrillic literals
 * are UTF-8, while raw Windows-1251 bytes are written as hex escapes, so a decode or encode check
 * has one encoding on each side. Case mapping takes encoded bytes, which is why the paired-letter
 * test passes its strings through encode() first.
 */
#include "cp1251.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1251, EveryByteSurvivesARoundTrip)
{
    std::string all;
    // The counter is an int because a char would wrap before it reached 256.
    for (int b = 0; b < 256; ++b)
        all += char(b);
    // Starts at the opposite of the expected answer, so an encode() that never set it would fail
    // the check.
    bool lossless = false;
    EXPECT_EQ(cp1251::encode(cp1251::decode(all), &lossless), all);
    EXPECT_TRUE(lossless);
}

TEST(Cp1251, DecodesRussianAndUkrainianLetters)
{
    EXPECT_EQ(cp1251::decode("\xCC\xE0\xF2\xFC"), "Мать");
    EXPECT_EQ(cp1251::decode("\xB8\xA8\xB3\xB2\xBF\xAF\xBA\xAA\xB4\xA5"), "ёЁіІїЇєЄґҐ");
    EXPECT_EQ(cp1251::decode("\x97\xB9"), "—№");
}

TEST(Cp1251, EncodeReportsWhatItCannotRepresent)
{
    bool lossless = true;
    // Each unmappable character gives one '?', not one per UTF-8 byte: two characters of three
    // bytes each come out as two marks.
    EXPECT_EQ(cp1251::encode("дом 日本", &lossless), "\xE4\xEE\xEC ??");
    EXPECT_FALSE(lossless);
}

struct CaseCase
{
    const char *lower;
    const char *upper;
};

class Cp1251Case : public ::testing::TestWithParam<CaseCase>
{
};

TEST_P(Cp1251Case, MapsBothWays)
{
    const std::string lo = cp1251::encode(GetParam().lower);
    const std::string up = cp1251::encode(GetParam().upper);
    EXPECT_EQ(cp1251::toUpper(lo), up);
    EXPECT_EQ(cp1251::toLower(up), lo);
}

INSTANTIATE_TEST_SUITE_P(Letters, Cp1251Case,
                         ::testing::Values(CaseCase{"абвгдежзийклмнопрстуфхцчшщъыьэюя",
                                                    "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
                                           CaseCase{"ёіїєґўјѕђѓљњќћџ", "ЁІЇЄҐЎЈЅЂЃЉЊЌЋЏ"},
                                           CaseCase{"ukr ru", "UKR RU"}));

TEST(Cp1251, CaseMappingLeavesOtherBytesAlone)
{
    // µ (0xB5) has no upper-case form in the code page; digits and signs stay.
    EXPECT_EQ(cp1251::toUpper("\xB5"
                              "123-'"),
              "\xB5"
              "123-'");
}

TEST(Utf8, ValidationRejectsMalformedSequences)
{
    EXPECT_TRUE(cp1251::isValidUtf8("Мать \xEF\xBF\xBD ok"));
    EXPECT_FALSE(cp1251::isValidUtf8("\xCC\xE0\xF2\xFC")); // Windows-1251 bytes
    EXPECT_FALSE(cp1251::isValidUtf8("\xC0\x80"));         // overlong
    EXPECT_FALSE(cp1251::isValidUtf8("\xED\xA0\x80"));     // surrogate
    EXPECT_FALSE(cp1251::isValidUtf8("\xD0"));             // truncated
}

TEST(PlainText, DetectsTheEncodingOfADocument)
{
    using cp1251::PlainText;
    EXPECT_EQ(cp1251::detectPlainText("\xEF\xBB\xBFtext"), PlainText::Utf8WithBom);
    EXPECT_EQ(cp1251::detectPlainText("Мать"), PlainText::Utf8);
    EXPECT_EQ(cp1251::detectPlainText("\xCC\xE0\xF2\xFC"), PlainText::Windows1251);
    // ASCII is valid UTF-8 too, yet counts as Windows-1251; both encodings read it alike.
    EXPECT_EQ(cp1251::detectPlainText("ascii"), PlainText::Windows1251);
    EXPECT_EQ(cp1251::plainTextToUtf8("\xEF\xBB\xBF"
                                      "дом"),
              "дом");
    EXPECT_EQ(cp1251::plainTextToUtf8("\xE4\xEE\xEC"), "дом");
}

} // namespace
