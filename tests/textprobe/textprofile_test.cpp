// The text profile: the method on small texts, both ways of feeding a text,
// both inventories, and the carrier words. Runs plain and with UKR.
#include "textprofile.h"

#include "fonosemword.h"
#include "language.h"
#include "normfreqlink.h"
#include "phonotables.h"

#include "cp1251.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace textprobe;
using sonprobe::PoleNames;

namespace {

std::string cp(const std::string &utf8) { return cp1251::encode(utf8); }

std::u16string u16(const std::string &utf8)
{
    std::u16string out;
    size_t pos = 0;
    while (pos < utf8.size())
        out += char16_t(cp1251::nextUtf8(utf8, pos));
    return out;
}

bool ukrainianRun() { return language::selectsUkrainian(language::processArguments()); }

const sonprobe::NormFreqLink &link()
{
    static const sonprobe::NormFreqLink instance;
    return instance;
}

double norm(const std::string &utf8Code)
{
    const std::string code = cp(utf8Code);
    std::string buffer(1, char(code.size()));
    buffer += code;
    return sonprobe::GetNormFreqProc(reinterpret_cast<const unsigned char *>(buffer.data()));
}

double vowelFreq(const std::string &utf8Code)
{
    const int row = sonprobe::FindVowelRow(cp(utf8Code));
    return row ? sonprobe::VowelFreqTable[row - 1].Value : 0.0;
}

double rating(const std::string &utf8Code, int scale) { return sonprobe::GetRating(cp(utf8Code), scale); }

// The ranked results of hand-weighted sounds: (code for the rating, weight).
TextProfile expected(const std::vector<std::pair<std::string, double>> &sounds)
{
    std::array<double, ScaleCount> means{};
    double total = 0;
    for (const auto &s : sounds)
        total += s.second;
    for (int k = 0; k < ScaleCount; ++k) {
        for (const auto &s : sounds)
            means[k] += rating(s.first, k + 1) * s.second;
        means[k] /= total;
    }
    TextProfile p;
    p.HasSounds = true;
    p.Letters = sounds.size();
    sonprobe::RankScaleMeans(means, p.Values, p.Poles);
    return p;
}

TextProfile ofUtf16(const std::string &utf8)
{
    SoundTally tally;
    tally.addUtf16(u16(utf8));
    return profileOf(tally);
}

TextProfile ofCp1251(const std::string &utf8)
{
    SoundTally tally;
    tally.addCp1251(cp(utf8));
    return profileOf(tally);
}

void expectSame(const TextProfile &a, const TextProfile &b, const std::string &what)
{
    ASSERT_EQ(a.HasSounds, b.HasSounds) << what;
    EXPECT_EQ(a.Letters, b.Letters) << what;
    for (int i = 0; i < ScaleCount; ++i) {
        EXPECT_EQ(a.Poles[i], b.Poles[i]) << what << " rank " << i + 1;
        EXPECT_DOUBLE_EQ(a.Values[i], b.Values[i]) << what << " rank " << i + 1;
    }
}

class TextProfileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(link().ok()) << link().error(); }
};

} // namespace

// Every sound weighs 1 / its frequency: м and т' (soft before ь) by their
// norms, а by the unstressed vowel frequency, or the stressed one where the
// text marks it.
TEST_F(TextProfileTest, LettersWeighByRarity)
{
    const auto mat = expected({{"м", 1 / norm("м")}, {"а", 1 / vowelFreq("а")}, {"т'", 1 / norm("т'")}});
    expectSame(ofUtf16("Мать"), mat, "Мать");
    expectSame(ofCp1251("Мать"), mat, "Мать, Windows-1251");

    const auto stressed = expected({{"м", 1 / norm("м")}, {"а", 1 / vowelFreq("а/")}, {"т'", 1 / norm("т'")}});
    expectSame(ofUtf16("Ма\u0301ть"), stressed, "Ма́ть");
    expectSame(ofUtf16("МА\u0301ТЬ."), stressed, "МА́ТЬ.");
}

// A text of one word repeated gets the word's own profile without the weights
// of its first and stressed letters.
TEST_F(TextProfileTest, RepeatedWordKeepsItsProfile)
{
    for (const char *word : {"дом", "письмо", "бег"}) {
        const std::string once = word;
        const std::string many = once + " " + once + ",\n" + once + "! " + once;
        const TextProfile a = ofUtf16(once), b = ofUtf16(many);
        for (int i = 0; i < ScaleCount; ++i) {
            EXPECT_EQ(a.Poles[i], b.Poles[i]) << word << " rank " << i + 1;
            EXPECT_NEAR(a.Values[i], b.Values[i], 1e-9) << word;
        }
        EXPECT_EQ(b.Letters, 4 * a.Letters) << word;
    }
}

TEST_F(TextProfileTest, TextWithoutSoundsSaysSo)
{
    for (const char *text : {"", "123 456", "ъ ь ъь", "Hello, world!"}) {
        EXPECT_FALSE(ofUtf16(text).HasSounds) << text;
        EXPECT_FALSE(ofCp1251(text).HasSounds) << text;
    }
}

// Letters outside the active inventory are skipped, as the statistics skip
// them: э and ы are Russian only, і, ї and є Ukrainian only; ё and ъ never.
TEST_F(TextProfileTest, OnlyTheInventorysLettersCount)
{
    struct Case
    {
        const char *text;
        std::uint64_t russian, ukrainian;
    };
    const Case cases[] = {
        {"эхо", 3, 2}, {"мыло", 4, 3}, {"їжак", 3, 4}, {"єдність", 4, 6}, {"ёж съел", 4, 4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ofUtf16(c.text).Letters, ukrainianRun() ? c.ukrainian : c.russian) << c.text;
}

TEST_F(TextProfileTest, BothWaysOfFeedingAgree)
{
    const std::string text = "Закрой глаза. Дыши спокойно и медленно,\nслушай мой голос; тепло разливается по телу.";
    expectSame(ofUtf16(text), ofCp1251(text), "the same text");
    // Pieces end lines: the last letter of a piece softens nothing.
    SoundTally pieces;
    pieces.addCp1251(cp("Закрой глаза. Дыши спокойно и медленно,"));
    pieces.addCp1251(cp("слушай мой голос; тепло разливается по телу."));
    expectSame(profileOf(pieces), ofCp1251(text), "in lines");
}

// The carriers of a pole are the text's words that lean to it, strongest first,
// each with its word profile's value (stress on the first vowel unless marked)
// and how often it occurs.
TEST_F(TextProfileTest, CarrierWordsOfAPole)
{
    WordTally words;
    words.addUtf16(u"Дом, дом; ДОМ — мама и дом. Кит. Ёжик съел.");
    const CarrierIndex index(words);

    sonprobe::TFonoSemWord dom;
    dom.Word = cp("дом");
    dom.Stress = 2;
    dom.Calculate();
    const int strongest = sonprobe::PoleIndex(dom.Poles[0]); // Мужественный
    ASSERT_GE(strongest, 0);

    const auto carriers = index.carriersOf(strongest);
    ASSERT_FALSE(carriers.empty());
    EXPECT_EQ(carriers[0].Word, cp("дом"));
    EXPECT_EQ(carriers[0].Occurrences, 4u);
    EXPECT_EQ(carriers[0].Stress, 2);
    EXPECT_DOUBLE_EQ(carriers[0].Value, dom.Values[0]);
    for (size_t i = 1; i < carriers.size(); ++i)
        EXPECT_GE(carriers[i - 1].Value, carriers[i].Value);
    for (const auto &c : carriers) {
        EXPECT_NE(c.Word, cp("ёжик")) << "the word profile refuses ё";
        EXPECT_NE(c.Word, cp("съел")) << "the word profile refuses ъ";
    }
    // The opposite pole of the same scale is carried by other words, or none.
    const int opposite = strongest ^ 1;
    for (const auto &c : index.carriersOf(opposite))
        EXPECT_NE(c.Word, cp("дом"));
    EXPECT_LE(index.carriersOf(strongest, 1).size(), 1u);
}

TEST_F(TextProfileTest, MarkedStressMakesItsOwnWord)
{
    WordTally words;
    words.addUtf16(u"замок за\u0301мок замо\u0301к замок");
    int plain = 0, marked = 0;
    for (const auto &[key, count] : words.words()) {
        EXPECT_EQ(key.Word, cp("замок"));
        (key.Stress ? marked : plain) += int(count);
    }
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(marked, 2);
    EXPECT_EQ(words.words().size(), 3u);
}
