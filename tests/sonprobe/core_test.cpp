// The word profile core against the real phonostat.so. The test runs twice:
// plain (Russian inventory) and with the parameter UKR, which both libraries
// read from the process's command line when they are loaded.
#include "domprofile.h"
#include "fonosemword.h"
#include "language.h"
#include "normfreqlink.h"
#include "phonotables.h"

#include "cp1251.h"
#include "libload.h"
#include "phonostat.h"
#include "roundtext.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace sonprobe;

namespace {

// Windows-1251 has one byte per letter, so lengths and stress positions taken from the result
// count letters, which they would not do in UTF-8.
std::string cp(const std::string &utf8)
{
    return cp1251::encode(utf8);
}

// Asks the command line and not the current tables, so the answer stays the same while a test has
// switched the inventory with SelectLanguage.
bool ukrainianRun()
{
    return language::selectsUkrainian(language::processArguments());
}

// phonostat.so stays loaded for the whole run, as it does for a run of the
// plug-in's item.
const NormFreqLink &link()
{
    // Built on the first call and destroyed only at program exit, so every fixture after the first
    // gets the same instance.
    static const NormFreqLink instance;
    return instance;
}

// Base of the tests that need the norms. A fatal failure in SetUp makes GoogleTest leave out the
// test body, so the bodies may call GetNormFreqProc without checking it.
class WithNorms : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(link().ok()) << link().error(); }
};

// Looks up the norm of one sound. The procedure takes a length-prefixed string, so the code т'
// goes in as the byte 2 followed by its two characters. The pointer is called unchecked, so this
// is only for tests of the WithNorms fixture.
double norm(const std::string &utf8Code)
{
    const std::string code = cp(utf8Code);
    std::string buffer(1, char(code.size()));
    buffer += code;
    return GetNormFreqProc(reinterpret_cast<const unsigned char *>(buffer.data()));
}

// Takes the length from CodeLength and does not look for a terminating zero. The result is UTF-8,
// so it compares directly with the literals here and is readable in a failure message.
std::string code(const RatingRow &row)
{
    return cp1251::decode({row.Code, row.CodeLength});
}

// --- Tables -----------------------------------------------------------------

TEST(Tables, RatingsOfSounds)
{
    // Scales count from 1 to 25. The letter ё and the scales 0 and 26, just outside the range,
    // must give 0.0.
    const struct
    {
        const char *code;
        int scale;
        double rating;
    } cases[] = {
        {"а", 1, 1.5},   {"л'", 1, 1.8},  {"о", 20, 1.4},  {"в", 1, 2.9}, {"в", 25, 2.6},
        {"л'", 25, 3.4}, {"п'", 20, 4.8}, {"о", 7, 1.2},   {"ш", 1, 4.0}, {"ш", 25, 3.5},
        {"ц", 25, 2.5},  {"я", 25, 3.0},  {"л'x", 1, 1.8}, // a longer code is cut to two
        {"ё", 1, 0.0},   {"а", 0, 0.0},   {"а", 26, 0.0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(GetRating(cp(c.code), c.scale), c.rating) << c.code << " " << c.scale;
}

TEST(Tables, VowelRows)
{
    // Rows count from 1, and 0 means that the code is no vowel, as for ж. A slash behind the
    // letter asks for its stressed row: о is row 13, о/ row 14. Only the first two characters
    // count, so о/x finds row 14 as well.
    const struct
    {
        const char *code;
        int row;
        double frequency;
    } cases[] = {
        {"о/", 14, 0.037}, {"о", 13, 0.067}, {"а", 1, 0.049},    {"а/", 2, 0.046},
        {"я/", 24, 0.011}, {"ї", 11, 0.041}, {"о/x", 14, 0.037}, {"ж", 0, 0.0},
    };
    for (const auto &c : cases) {
        const int row = FindVowelRow(cp(c.code));
        EXPECT_EQ(row, c.row) << c.code;
        // Row 0 would index the table at -1.
        if (row > 0) {
            EXPECT_DOUBLE_EQ(VowelFreqTable[row - 1].Value, c.frequency) << c.code;
        }
    }
    // Every vowel letter has its unstressed and its stressed row.
    for (int b = 0; b < 256; ++b)
        if (Vowels.contains(static_cast<unsigned char>(b))) {
            // The byte is already a Windows-1251 code, so it must not go through cp().
            const std::string letter(1, char(b));
            EXPECT_GT(FindVowelRow(letter), 0) << b;
            EXPECT_GT(FindVowelRow(letter + "/"), 0) << b;
        }
}

// The names stand in pairs, the two poles of scale k at 2k-2 and 2k-1: Злой at 45 is the second
// pole of scale 23. The search wants the exact name, so one trailing space already gives -1.
TEST(Tables, PoleNames)
{
    EXPECT_EQ(cp1251::decode(PoleNames[0]), "Хороший");
    EXPECT_EQ(cp1251::decode(PoleNames[1]), "Плохой");
    EXPECT_EQ(cp1251::decode(PoleNames[25]), "Тяжелый");
    EXPECT_EQ(cp1251::decode(PoleNames[32]), "Яркий");
    EXPECT_EQ(cp1251::decode(PoleNames[48]), "Подвижный");
    EXPECT_EQ(cp1251::decode(PoleNames[49]), "Медлительный");
    EXPECT_EQ(PoleIndex(PoleNames[17]), 17);
    EXPECT_EQ(PoleIndex(cp("Злой")), 45);
    EXPECT_EQ(PoleIndex(cp("Злой ")), -1);
    EXPECT_EQ(PoleIndex(""), -1);
}

// The rating rows follow the statistics library's sound table, except that ш
// comes before ц; under Ukrainian both show є and і in rows 36 and 37.
TEST_F(WithNorms, RatingRowsFollowTheSoundTable)
{
    libload::Library phonostat("phonostat");
    const auto countSounds = phonostat.resolve<decltype(&CountSoundChar)>("CountSoundChar");
    ASSERT_NE(countSounds, nullptr);
    // A list of no lines: the call is made for the sound codes it writes into the rows, not for
    // any counts.
    const LineList empty{nullptr, [](void *) { return int32_t(0); },
                         [](void *, int32_t, int32_t *) -> const char * { return nullptr; }};
    SoundRow rows[PHONOSTAT_ROWS] = {};
    countSounds(&empty, rows);
    // The Ukrainian inventory has one row more, the 46th, which holds ї.
    const int active = ukrainianRun() ? 46 : 45;
    for (int i = 0; i < active; ++i) {
        // Exchanges indexes 33 and 34, the places of ш and ц; every other row has the same index
        // in both tables.
        const int ratingRow = i == 33 ? 34 : i == 34 ? 33 : i;
        EXPECT_EQ(code(RatingTable[ratingRow]), cp1251::decode({rows[i].Code, rows[i].CodeLength}))
            << "row " << ratingRow + 1;
        // Passing the address of CodeLength hands the row over as a length-prefixed string, which
        // works only while Code lies directly behind CodeLength in RatingRow.
        EXPECT_NE(GetNormFreqProc(&RatingTable[ratingRow].CodeLength), 0.0) << ratingRow + 1;
    }
}

// The letter sets have the members of the statistics library's sets, as its
// counting shows: a following letter softens т, a vowel counts as a vowel, and
// an unpaired consonant stays hard before е.
TEST_F(WithNorms, LetterSetsMatchTheStatisticsLibrary)
{
    libload::Library phonostat("phonostat");
    const auto countSounds = phonostat.resolve<decltype(&CountSoundChar)>("CountSoundChar");
    const auto vowelCount = phonostat.resolve<decltype(&GetGlasnayaCount)>("GetGlasnayaCount");
    ASSERT_TRUE(countSounds && vowelCount);
    // What the list's Context points at. The line callback returns a pointer into this text
    // without copying it, so the object must outlive the library call.
    struct OneLine
    {
        std::string text;
    };
    // The callbacks capture nothing, so that they convert to the plain function pointers of
    // LineList; the text reaches them through Context.
    const auto count = [](void *) { return int32_t(1); };
    const auto line = [](void *self, int32_t, int32_t *length) {
        auto *l = static_cast<OneLine *>(self);
        *length = int32_t(l->text.size());
        return static_cast<const char *>(l->text.data());
    };
    const int softT = 26; // т'
    for (int b = 1; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        if (cp1251::toLower(byte) != byte)
            continue; // the library lower-cases first; the sets hold lower case
        // The first line puts the byte behind т, so row т' counts 1 only if the byte softens; the
        // second holds the byte alone, for the vowel count.
        OneLine after{cp("т") + char(byte)}, alone{std::string(1, char(byte))};
        SoundRow rows[PHONOSTAT_ROWS] = {};
        LineList list{&after, count, line};
        countSounds(&list, rows);
        EXPECT_EQ(rows[softT].Value == 1.0, SofteningLetters.contains(byte)) << b;
        list.Context = &alone;
        EXPECT_EQ(vowelCount(&list) == 1, Vowels.contains(byte)) << b;

        const std::string letter(1, char(byte));
        // Only bytes that have a norm and are not vowels are tried before е. For the others,
        // membership of UnpairedConsonants is not checked.
        if (norm(cp1251::decode(letter)) != 0.0 && !Vowels.contains(byte)) {
            OneLine before{letter + cp("е")};
            list.Context = &before;
            countSounds(&list, rows);
            bool soft = false;
            // Indexes 15 to 29 are searched for a soft sound, т' at 26 among them. A count of 1 in
            // any of them means that е softened the consonant.
            for (int i = 15; i < 30; ++i)
                soft = soft || rows[i].Value == 1.0;
            EXPECT_EQ(!soft, UnpairedConsonants.contains(byte)) << b;
        }
    }
}

// --- Language switch -----------------------------------------------------------

class LanguageSwitch : public ::testing::Test
{
protected:
    // The rating table is shared by the whole program, so each test here must put back the
    // inventory of the run. TearDown also runs after a failed assertion, so later tests do not
    // inherit a switched table.
    void TearDown() override { SelectLanguage(language::processArguments()); }
};

TEST_F(LanguageSwitch, SelectingParameters)
{
    // In these cases the last parameter decides: UKR then RU is Russian, RU then UKR Ukrainian.
    // Letter case is ignored, but the whole parameter must match, so UKR1, /UKR and UKR with a
    // leading space do not count.
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{}, false},          {{"RU"}, false},        {{"UKR"}, true},        {{"ukr"}, true},
        {{"Ukr"}, true},      {{"UKR1"}, false},      {{"RUS"}, false},       {{"/UKR"}, false},
        {{"x", "UKR"}, true}, {{"UKR", "UKR"}, true}, {{"UKR", "RU"}, false}, {{"RU", "UKR"}, true},
        {{"UK", "R"}, false}, {{" UKR"}, false},
    };
    for (const auto &[params, ukrainian] : cases) {
        // The brackets make boundaries and spaces visible in a failure message: [UK][R] is not
        // [UKR].
        std::string shown;
        for (const auto &p : params)
            shown += "[" + p + "]";
        EXPECT_EQ(language::selectsUkrainian(params), ukrainian) << shown;
    }
}

TEST_F(LanguageSwitch, UkrainianRatesIAsIAndYeAsTheFormerE)
{
    SelectLanguage({"UKR"});
    const auto &stored = StoredRatingTable();
    EXPECT_EQ(FindRatingRow(cp("є")), 36);
    EXPECT_EQ(FindRatingRow(cp("і")), 37);
    EXPECT_EQ(FindRatingRow(cp("ї")), 46);
    EXPECT_EQ(FindRatingRow(cp("э")), 0);
    EXPECT_EQ(FindRatingRow(cp("ы")), 0);
    // Both і and ї must show the ratings of и, while є takes those stored in row 36, the row that
    // is э under the Russian inventory.
    for (int k = 1; k <= ScaleCount; ++k) {
        EXPECT_EQ(GetRating(cp("і"), k), GetRating(cp("и"), k)) << k;
        EXPECT_EQ(GetRating(cp("ї"), k), GetRating(cp("и"), k)) << k;
        EXPECT_EQ(GetRating(cp("є"), k), stored[35].Ratings[k - 1]) << k;
    }
    // Everything else stays as stored; a repeated UKR changes nothing more.
    const auto once = RatingTable;
    SelectLanguage({"UKR", "ukr"});
    for (int i = 0; i < RatingRowCount; ++i) {
        EXPECT_EQ(code(RatingTable[i]), code(once[i])) << i + 1;
        // Indexes 35 and 36 are the two rows whose codes the switch replaces. The code of ї in row
        // 46 is compared too, so it stands in the stored table already.
        if (i != 35 && i != 36) {
            EXPECT_EQ(code(RatingTable[i]), code(stored[i])) << i + 1;
        }
        for (int k = 0; k < ScaleCount; ++k)
            EXPECT_EQ(RatingTable[i].Ratings[k], once[i].Ratings[k]) << i + 1 << " " << k + 1;
    }
    // Switching back must bring э and ы into their rows again, so a selection may not depend on
    // the one before it.
    SelectLanguage({"RU"});
    EXPECT_EQ(FindRatingRow(cp("э")), 36);
    EXPECT_EQ(FindRatingRow(cp("ы")), 37);
}

// The selection made when the program was loaded follows its command line.
TEST(LoadedLanguage, FollowsTheCommandLine)
{
    const bool ukrainian = ukrainianRun();
    EXPECT_EQ(code(RatingTable[35]), ukrainian ? "є" : "э");
    EXPECT_EQ(code(RatingTable[36]), ukrainian ? "і" : "ы");
}

// --- CheckWord ----------------------------------------------------------------

struct CheckCase
{
    const char *word;
    bool russian;   // valid under the Russian inventory
    bool ukrainian; // valid under the Ukrainian inventory
};

TEST_F(WithNorms, CheckWord)
{
    // One character without a place in the inventory refuses the whole word: ДОМ passes, ДОМ1 and
    // ДО-М do not. A vowel is not needed, as ВСТ shows. The letter ь is accepted beside a letter
    // that can be rated, as in ЬА, but Ь and ЬЬ alone are refused.
    const CheckCase cases[] = {
        {"ДОМ", true, true},    {"дом", true, true},     {"", false, false},
        {"ЬЬ", false, false},   {"ДОМ ", false, false},  {" ДОМ", false, false},
        {"ЁЖ", false, false},   {"ОБЪЕМ", false, false}, {"ЇЖАК", false, true},
        {"їжак", false, true},  {"ЬА", true, true},      {"Ь", false, false},
        {"МИР", true, true},    {"ЭХО", true, false},    {"МЫШЬ", true, false},
        {"ІНША", false, true},  {"ЄВА", false, true},    {"ҐАНОК", false, false},
        {"ДО-М", false, false}, {"DOM", false, false},   {"ДОМ1", false, false},
        {"ВСТ", true, true},    {"ДОМ'", false, false},  {"ДВА СЛОВА", false, false},
    };
    const bool ukrainian = ukrainianRun();
    // One object serves all the cases, so an answer must not depend on the word checked before.
    TFonoSemWord word;
    for (const auto &c : cases)
        EXPECT_EQ(word.CheckWord(cp(c.word)), ukrainian ? c.ukrainian : c.russian)
            << c.word << (ukrainian ? " (Ukrainian)" : " (Russian)");
}

// Clears the shared procedure pointer for the length of the test. The checks are EXPECT and not
// ASSERT because an ASSERT would return before the last line restores the pointer, leaving it null
// for the tests that follow.
TEST(CheckWordWithoutLibrary, RefusesEverything)
{
    const TGetNormFreq saved = GetNormFreqProc;
    GetNormFreqProc = nullptr;
    TFonoSemWord word;
    EXPECT_FALSE(word.CheckWord(cp("ДОМ")));
    word.Word = cp("ДОМ");
    word.Calculate();
    EXPECT_TRUE(word.Letters.empty());
    GetNormFreqProc = saved;
}

// Positions count from 1, and 0 means that the word has no vowel. ё is not taken for one, so ЁЖ
// gives 0, while Ї and Э count in both runs.
TEST(FirstVowel, GivesTheDefaultStress)
{
    const struct
    {
        const char *word;
        int position;
        int vowels;
    } cases[] = {
        {"ДОМ", 2, 1},  {"мама", 2, 2}, {"ВСТ", 0, 0}, {"ЬА", 2, 1},     {"", 0, 0},
        {"ЇЖАК", 1, 2}, {"ЁЖ", 0, 0},   {"ЭХО", 1, 2}, {"ПИСЬМО", 2, 2},
    };
    for (const auto &c : cases) {
        // Starts at -1 so that a count the function never wrote cannot pass for the 0 expected of
        // ВСТ.
        int vowels = -1;
        EXPECT_EQ(FirstVowelPosition(cp(c.word), &vowels), c.position) << c.word;
        EXPECT_EQ(vowels, c.vowels) << c.word;
    }
}

// --- Profiles -------------------------------------------------------------------

using Result = std::pair<std::string, std::string>; // pole, value as "0.00"

// Computes a finished word. Stress is a letter position counted from 1 in the word as written, 0
// for none. The check is an EXPECT because GoogleTest's ASSERT macros cannot be used in a function
// that returns a value.
TFonoSemWord profile(const std::string &utf8Word, int stress)
{
    TFonoSemWord word;
    word.Word = cp(utf8Word);
    word.Stress = stress;
    EXPECT_TRUE(word.CheckWord(word.Word)) << utf8Word;
    word.Calculate();
    return word;
}

// Gives the first `count` ranks as text, at most ScaleCount of them. Rounding to two decimals
// keeps floating-point noise out of the comparisons.
std::vector<Result> results(const TFonoSemWord &word, size_t count = ScaleCount)
{
    std::vector<Result> out;
    for (size_t i = 0; i < count; ++i)
        out.emplace_back(cp1251::decode(word.Poles[i]), roundtext::format(word.Values[i], 2));
    return out;
}

TEST_F(WithNorms, DomRanksAllScalesWithTheSelectionSortsTieOrder)
{
    const TFonoSemWord dom = profile("дом", 2);
    // Word ends up in upper case though it was given in lower case, while Letters holds lower
    // case.
    EXPECT_EQ(dom.Word, cp("ДОМ"));
    EXPECT_EQ(std::string(dom.Letters.begin(), dom.Letters.end()), cp("дом"));
    // An ASSERT, since the lines below index three weights.
    ASSERT_EQ(dom.Weights.size(), 3u);
    // The numbers fit the highest norm in the word divided by the letter's own, times 4 for the
    // first letter and 2 for the stressed one. Stressed о has the highest, 0.037, hence 1 × 2 =
    // 2.0. With 0.025 for м, 0.037 / 0.025 is 1.48, and МАТЬ below gets 4 × 0.046 / 0.025 = 7.36.
    EXPECT_NEAR(dom.Weights[0], 7.4, 1e-12);
    EXPECT_NEAR(dom.Weights[1], 2.0, 1e-12);
    EXPECT_NEAR(dom.Weights[2], 1.48, 1e-12);
    // The order is compared too. Злой and Шероховатый both show 2.97, and a sort that kept equal
    // values in scale order would put Шероховатый, of scale 12, before Злой, of scale 23.
    EXPECT_EQ(results(dom), kDomProfile);
}

// One expected weight belongs to each entry of `letters`, not to each letter of the word. An empty
// `first` compares no leading results; the other checks still run.
struct ProfileCase
{
    const char *word;
    int stress;
    const char *letters;
    std::vector<const char *> weights; // to four decimals
    std::vector<Result> first;         // the leading results
};

TEST_F(WithNorms, WorkedProfiles)
{
    // The ь is dropped from the letters, yet the stress counts it: in ПИСЬМО position 6 is the о,
    // which is only the fifth letter kept. А alone weighs 1.0000, without the factor 4 of a first
    // letter.
    const ProfileCase cases[] = {
        {"А", 1, "а", {"1.0000"}, {{"Простой", "4.60"}, {"Округлый", "4.60"}, {"Хороший", "4.50"}}},
        {"МАТЬ",
         2,
         "мат",
         {"7.3600", "2.0000", "2.3000"},
         {{"Медлительный", "3.62"}, {"Печальный", "3.54"}, {"Пассивный", "3.52"}}},
        {"ПИСЬМО",
         6,
         "писмо",
         {"27.3333", "1.0000", "2.4118", "1.6400", "2.2162"},
         {{"Тихий", "4.42"}, {"Маленький", "4.23"}, {"Короткий", "4.22"}}},
        {"ВСТ", 0, "вст", {"7.8571", "1.7188", "1.0000"}, {}},
        // The stress on the first letter: × 4 only; о/ is the rarer о.
        {"ОН", 1, "он", {"4.3243", "1.0000"}, {}},
    };
    for (const auto &c : cases) {
        const TFonoSemWord word = profile(c.word, c.stress);
        EXPECT_EQ(cp1251::decode({word.Letters.data(), word.Letters.size()}), c.letters) << c.word;
        ASSERT_EQ(word.Weights.size(), c.weights.size()) << c.word;
        for (size_t j = 0; j < c.weights.size(); ++j)
            EXPECT_EQ(roundtext::format(word.Weights[j], 4), c.weights[j])
                << c.word << " letter " << j + 1;
        EXPECT_EQ(results(word, c.first.size()), c.first) << c.word;
        for (int i = 1; i < ScaleCount; ++i)
            EXPECT_GE(word.Values[i - 1], word.Values[i]) << c.word;
        // A rating at or below the threshold is turned into 6 minus itself, so no value shown may
        // lie at or below it. The upper limit of 4.8 is met from both sides in RatingsOfSounds: п'
        // rates 4.8 on scale 20, and о rates 1.2 on scale 7, which turns into 6 - 1.2.
        for (double v : word.Values) {
            EXPECT_GT(v, PoleThreshold) << c.word;
            EXPECT_LE(v, 4.8) << c.word;
        }
    }
}

// A single letter: every value is the letter's rating, or 6 minus it.
TEST_F(WithNorms, SingleLetterShowsItsRatings)
{
    const bool ukrainian = ukrainianRun();
    // The number is the row, counted from 1, of the stored table whose ratings the letter must
    // show. І and Ї share row 45 because both rate as и.
    const std::vector<std::pair<const char *, int>> letters =
        ukrainian
            ? std::vector<std::pair<const char *, int>>{{"А", 31}, {"І", 45}, {"Є", 36}, {"Ї", 45}}
            : std::vector<std::pair<const char *, int>>{{"А", 31}, {"Э", 36}, {"Ы", 37}};
    const auto &stored = StoredRatingTable();
    for (const auto &[letter, storedRow] : letters) {
        const TFonoSemWord word = profile(letter, 1);
        for (int i = 0; i < ScaleCount; ++i) {
            const int index = PoleIndex(word.Poles[i]);
            ASSERT_GE(index, 0) << letter;
            // The results are ranked by value, so the scale has to be found from the pole's name:
            // index 25, Тяжелый, gives 25 / 2 + 1 = 13, whose second pole is 2 × 13 - 1 = 25
            // again.
            const int scale = index / 2 + 1;
            const double rating = stored[storedRow - 1].Ratings[scale - 1];
            const bool second = word.Poles[i] == PoleNames[2 * scale - 1];
            EXPECT_EQ(second, rating > PoleThreshold) << letter << " scale " << scale;
            EXPECT_NEAR(word.Values[i], second ? rating : 6 - rating, 1e-12)
                << letter << " scale " << scale;
        }
    }
}

// і rates as и in Ukrainian. The Russian inventory has no і: there a word
// with it is no word to rate, while the same word with и is.
TEST_F(WithNorms, UkrainianWordsRateIAsI)
{
    if (!ukrainianRun()) {
        TFonoSemWord word;
        EXPECT_FALSE(word.CheckWord(cp("МІР")));
        EXPECT_TRUE(word.CheckWord(cp("МИР")));
        return;
    }
    const TFonoSemWord withI = profile("МІР", 2), withY = profile("МИР", 2);
    EXPECT_EQ(results(withI), results(withY));
    const TFonoSemWord yizhak = profile("ЇЖАК", 3);
    // Four weights show that ї is kept as a letter of its own, unlike ь.
    EXPECT_EQ(yizhak.Weights.size(), 4u);
}

// Stress positions the dialog never gives still compute, as without stress.
TEST_F(WithNorms, StressOutsideTheLetters)
{
    const auto unstressed = results(profile("МАТЬ", 0));
    EXPECT_EQ(results(profile("МАТЬ", 4)), unstressed); // on the ь
    EXPECT_EQ(results(profile("МАТЬ", 9)), unstressed); // behind the word
    EXPECT_EQ(results(profile("МАТЬ", -1)), unstressed);
    // Without this line the test would also pass if the stress had no effect at all.
    EXPECT_NE(results(profile("МАТЬ", 2)), unstressed);
}

TEST_F(WithNorms, RefusedWordHasNoProfile)
{
    TFonoSemWord word;
    word.Word = cp("ДОМ1");
    // No CheckWord comes first, so Calculate itself has to refuse the word and leave the results
    // empty.
    word.Calculate();
    EXPECT_TRUE(word.Letters.empty());
    EXPECT_TRUE(word.Weights.empty());
    EXPECT_EQ(word.Poles[0], "");
}

} // namespace
