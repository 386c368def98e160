// The text profile: the leading-sounds method on small texts worked by hand,
// texts without a leading sound and without sounds, both inventories, stress
// marks, and the carrier words. Runs plain and with UKR.
#include "textprofile.h"

#include "fonosemword.h"
#include "language.h"
#include "normfreqlink.h"
#include "normtext.h"
#include "phonotables.h"

#include "cp1251.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace textprobe;
using sonprobe::PoleNames;

namespace {

std::string cp(const std::string &utf8)
{
    return cp1251::encode(utf8);
}

std::u16string u16(const std::string &utf8)
{
    std::u16string out;
    size_t pos = 0;
    while (pos < utf8.size())
        out += char16_t(cp1251::nextUtf8(utf8, pos));
    return out;
}

bool ukrainianRun()
{
    return language::selectsUkrainian(language::processArguments());
}

const sonprobe::NormFreqLink &link()
{
    static const sonprobe::NormFreqLink instance;
    return instance;
}

const cli::Phonostat &library()
{
    static const cli::Phonostat instance;
    return instance;
}

TextProfile of(const std::string &utf8)
{
    return profileOf(library(), *unmarkedLines(u16(utf8)));
}

std::string poleOf(const TextProfile &p, int rank)
{
    return cp1251::decode(PoleNames[p.Poles[size_t(rank)]]);
}

class TextProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(link().ok()) << link().error();
        ASSERT_EQ(library().problem(), "");
    }
};

// A small text, the leading sounds the library's statistics give it and the
// strongest results of its profile, worked by hand from the norms and the
// rating table. Two of them in full:
//
// Лилия: л' л' (л before и is soft), и и, я: N = 5; frequencies л' 0.4, и 0.4,
// я 0.2. z of л' = (0.4 - 0.017) / sqrt(0.017 × 0.983 / 5) = 6.62, of и
// (norm 0.056) 3.35, of я (0.024) 2.57: all three lead. w: л' 0.383,
// и 0.344, я 0.176; the sum 0.903. Scale 1 (ratings л' 1.8, и 1.7, я 1.8):
// S = 0.383 × 1.8 + 0.344 × 1.7 + 0.176 × 1.8 = 1.591, v = 1.591 / 0.903
// = 1.76, at most 2.6: "Хороший" with 6 - 1.76 = 4.24. Scale 3 (л' 2.0,
// и 1.8, я 2.7): S = 1.8604, v = 2.06: "Нежный" 3.94. Under UKR и has the
// norm 0.032: w 0.368, sum 0.927; scale 1 S = 1.6318, v = 1.76, still 4.24;
// scale 3 S = 1.9036, v = 2.05: "Нежный" 3.95.
//
// Гром: г, р, о, м once each: N = 4, every frequency 0.25. z of г
// = (0.25 - 0.012) / sqrt(0.012 × 0.988 / 4) = 4.37, р (0.024) 2.95, м
// (0.025) 2.88, о (0.102) 0.98: о is no leading sound. w: г 0.238,
// р 0.226, м 0.225; sum 0.689. Scale 4 (г 4.2, р 4.7, м 3.5):
// S = 0.9996 + 1.0622 + 0.7875 = 2.8493, v = 4.1354 → 4.14, above 2.6:
// "Мужественный" 4.14. Scale 3 (г 3.8, р 4.6, м 3.2): S = 2.664, v = 3.87:
// "Грубый". So the soft text is "Нежный", the harsh one "Грубый".
struct Case
{
    const char *text;
    enum Inventory
    {
        Russian,
        Ukrainian,
        Both
    } inventory;
    std::vector<std::pair<std::string, double>> leading; // code, w; strongest first
    std::vector<std::pair<std::string, double>> first;   // the strongest results
    std::pair<std::string, double> also;                 // a further result, anywhere
};

const Case Cases[] = {
    {"Лилия",
     Case::Russian,
     {{"л'", 0.383}, {"и", 0.344}, {"я", 0.176}},
     {{"Хороший", 4.24}, {"Безопасный", 4.07}, {"Красивый", 4.06}},
     {"Нежный", 3.94}},
    {"Лилия",
     Case::Ukrainian,
     {{"л'", 0.383}, {"и", 0.368}, {"я", 0.176}},
     {{"Хороший", 4.24}, {"Безопасный", 4.07}, {"Красивый", 4.06}},
     {"Нежный", 3.95}},
    {"Гром",
     Case::Both,
     {{"г", 0.238}, {"р", 0.226}, {"м", 0.225}},
     {{"Мужественный", 4.14}, {"Могучий", 3.96}, {"Грубый", 3.87}},
     {"Плохой", 2.87}},
    // і is no sound of the Russian inventory; н before it is soft in both.
    // Equal values keep scale order: Горячий (scale 9) before Короткий (21).
    {"Ніч",
     Case::Russian,
     {{"ч", 0.48}, {"н'", 0.476}},
     {{"Горячий", 3.95}, {"Короткий", 3.95}},
     {"Шероховатый", 3.7}},
    {"Ніч",
     Case::Ukrainian,
     {{"і", 1 / 3.0 - 0.019}, {"ч", 1 / 3.0 - 0.020}, {"н'", 1 / 3.0 - 0.024}},
     {{"Женственный", 3.7}, {"Хилый", 3.7}, {"Нежный", 3.6}},
     {"Хороший", 3.47}},
    // Six sounds above their norms (н only just: z 1.15), strongest excess
    // first; д and т' weigh alike and keep table order.
    {"Мать и дочь, мать и сын. Дом на горе.",
     Case::Russian,
     {{"м", 0.13043 - 0.025},
      {"д", 0.08696 - 0.02},
      {"т'", 0.08696 - 0.02},
      {"н", 0.08696 - 0.04},
      {"г", 0.04348 - 0.012},
      {"р'", 0.04348 - 0.014}},
     {{"Короткий", 3.6}, {"Мужественный", 3.56}, {"Угловатый", 3.41}},
     {"Грубый", 3.35}},
};

bool applies(const Case &c)
{
    return c.inventory == Case::Both || (c.inventory == Case::Ukrainian) == ukrainianRun();
}

} // namespace

TEST_F(TextProfileTest, LeadingSoundsGiveTheProfile)
{
    for (const Case &c : Cases) {
        if (!applies(c))
            continue;
        SCOPED_TRACE(c.text);
        const TextProfile p = of(c.text);
        ASSERT_TRUE(p.hasValues());
        ASSERT_EQ(p.Leading.size(), c.leading.size());
        for (size_t i = 0; i < c.leading.size(); ++i) {
            EXPECT_EQ(cp1251::decode(p.Leading[i].Code), c.leading[i].first) << i;
            EXPECT_NEAR(p.Leading[i].Weight, c.leading[i].second, 1e-5) << i;
            EXPECT_GT(p.Leading[i].Z, 1.0);
            EXPECT_DOUBLE_EQ(p.Leading[i].Weight, p.Leading[i].Frequency - p.Leading[i].Norm);
        }
        for (size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(poleOf(p, int(i)), c.first[i].first) << i;
            EXPECT_NEAR(p.Values[i], c.first[i].second, 1e-9) << i;
        }
        bool found = false;
        for (int i = 0; i < ScaleCount; ++i)
            if (poleOf(p, i) == c.also.first) {
                EXPECT_NEAR(p.Values[size_t(i)], c.also.second, 1e-9);
                found = true;
            }
        EXPECT_TRUE(found) << c.also.first;
        // The ranking is the word profile's, from the weighted means.
        std::array<double, ScaleCount> means{}, values{};
        std::array<int, ScaleCount> poles{};
        double total = 0;
        for (const LeadingSound &s : p.Leading) {
            total += s.Weight;
            for (int k = 0; k < ScaleCount; ++k)
                means[size_t(k)] += s.Weight * sonprobe::GetRating(s.Code, k + 1);
        }
        for (double &m : means)
            m /= total;
        sonprobe::RankScaleMeans(means, values, poles);
        EXPECT_EQ(p.Poles, poles);
        EXPECT_EQ(p.Values, values);
    }
}

// The soft text and the harsh one lean to opposite poles of the same scale,
// and both significantly.
TEST_F(TextProfileTest, SoftAndHarshTextsDiffer)
{
    const auto significant = [](const TextProfile &p) {
        std::vector<std::string> poles;
        for (int i = 0; i < ScaleCount && p.Values[size_t(i)] >= sonprobe::SignificanceThreshold;
             ++i)
            poles.push_back(poleOf(p, i));
        return poles;
    };
    const auto soft = significant(of("Лилия, милая лилия, лей мне негу.")),
               harsh = significant(of("Гром, гроза, грубый рёв; дробь барабана."));
    const auto has = [](const std::vector<std::string> &poles, const char *pole) {
        return std::find(poles.begin(), poles.end(), pole) != poles.end();
    };
    EXPECT_TRUE(has(soft, "Нежный") && !has(soft, "Грубый"));
    EXPECT_TRUE(has(harsh, "Грубый") && !has(harsh, "Нежный"));
    EXPECT_TRUE(has(harsh, "Мужественный"));
    EXPECT_TRUE(has(soft, "Женственный"));
}

// A text in the proportions of ordinary speech has sounds but no leading
// sound, and so no values; a text without sounds has neither.
TEST_F(TextProfileTest, TextsWithoutValues)
{
    const TextProfile ordinary = of(normProportionedText(sonprobe::GetNormFreqProc));
    EXPECT_EQ(ordinary.Sounds, ukrainianRun() ? 970u : 974u);
    EXPECT_TRUE(ordinary.hasSounds());
    EXPECT_FALSE(ordinary.hasValues());
    EXPECT_TRUE(ordinary.Leading.empty());
    for (const char *text : {"", "123 456", "ъ ь ъь ё", "Hello, world!", "\n\n"}) {
        const TextProfile none = of(text);
        EXPECT_FALSE(none.hasSounds()) << text;
        EXPECT_FALSE(none.hasValues()) << text;
    }
}

// Stress marks do not enter the method, wherever they stand.
TEST_F(TextProfileTest, StressMarksChangeNothing)
{
    const char *pairs[][2] = {
        {"Ми\u0301лая, не\u0301жная ночь.", "Милая, нежная ночь."},
        {"ма\u0301ть", "мать"},
        {"т\u0301е\u0301\u0301ло", "тело"}, // stray marks too
    };
    for (const auto &pair : pairs) {
        const TextProfile marked = of(pair[0]), plain = of(pair[1]);
        EXPECT_EQ(marked.Sounds, plain.Sounds) << pair[1];
        EXPECT_EQ(marked.Poles, plain.Poles) << pair[1];
        EXPECT_EQ(marked.Values, plain.Values) << pair[1];
        ASSERT_EQ(marked.Leading.size(), plain.Leading.size()) << pair[1];
        for (size_t i = 0; i < plain.Leading.size(); ++i)
            EXPECT_EQ(marked.Leading[i].Code, plain.Leading[i].Code);
    }
}

// Windows-1251 lines (the command-line tool's) and the editor's UTF-16 give one
// profile, on one thread or two.
TEST_F(TextProfileTest, BothWaysOfFeedingAgree)
{
    const std::string text =
        "Закрой глаза. Дыши спокойно и медленно,\nслушай мой голос; тепло разливается по телу.";
    const TextProfile editor = of(text);
    const auto lines = linetext::LineText::own(cp(text));
    for (int threads : {1, 2}) {
        const TextProfile tool = profileOf(library(), *lines, threads);
        EXPECT_EQ(tool.Sounds, editor.Sounds);
        EXPECT_EQ(tool.Poles, editor.Poles);
        EXPECT_EQ(tool.Values, editor.Values);
    }
}

// The carriers of a pole are the text's words that lean to it, strongest first,
// each with its word profile's value (stress on the first vowel unless marked,
// on ё when it has one) and how often it occurs.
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
    for (const auto &c : carriers)
        EXPECT_NE(c.Word, cp("съел")) << "the word profile refuses ъ";
    // The opposite pole of the same scale is carried by other words, or none.
    const int opposite = strongest ^ 1;
    for (const auto &c : index.carriersOf(opposite))
        EXPECT_NE(c.Word, cp("дом"));
    EXPECT_LE(index.carriersOf(strongest, 1).size(), 1u);

    // ёжик is read as ежик stressed on its first letter.
    bool hedgehog = false;
    for (int pole = 0; pole < 2 * ScaleCount; ++pole)
        for (const Carrier &c : index.carriersOf(pole, 100))
            if (c.Word == cp("ежик")) {
                EXPECT_EQ(c.Stress, 1);
                hedgehog = true;
            }
    EXPECT_TRUE(hedgehog);
}

// Words of one letter and function words carry nothing; the words around them
// still do.
TEST_F(TextProfileTest, CarriersLeaveOutFunctionWords)
{
    const char *russian =
        "Он и она в доме, но я не там: мы с тобой у моря. Это наш дом, и мы его любим.";
    const char *ukrainian =
        "Він і вона в хаті, але я не там: ми з тобою біля моря. Це наш дім, і ми його любимо.";
    WordTally words;
    words.addUtf16(u16(ukrainianRun() ? ukrainian : russian));
    const CarrierIndex index(words);
    std::set<std::string> carried;
    for (int pole = 0; pole < 2 * ScaleCount; ++pole)
        for (const Carrier &c : index.carriersOf(pole, 100))
            carried.insert(cp1251::decode(c.Word));
    const std::vector<std::string> left =
        ukrainianRun() ? std::vector<std::string>{"він", "і", "вона",  "в",    "але", "я",   "не",
                                                  "ми",  "з", "тобою", "біля", "це",  "наш", "його"}
                       : std::vector<std::string>{"он", "и", "она",   "в", "но",  "я",   "не",
                                                  "мы", "с", "тобой", "у", "это", "наш", "его"};
    for (const std::string &word : left)
        EXPECT_EQ(carried.count(word), 0u) << word;
    const std::vector<std::string> kept =
        ukrainianRun() ? std::vector<std::string>{"хаті", "там", "моря", "дім", "любимо"}
                       : std::vector<std::string>{"доме", "там", "моря", "дом", "любим"};
    for (const std::string &word : kept)
        EXPECT_EQ(carried.count(word), 1u) << word;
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

    // ё is the stress unless another one is marked.
    WordTally yo;
    yo.addUtf16(u"ёлка ЁЛКА ёлка\u0301");
    std::map<int, std::uint32_t> stresses;
    for (const auto &[key, count] : yo.words()) {
        EXPECT_EQ(key.Word, cp("елка"));
        stresses[key.Stress] += count;
    }
    EXPECT_EQ(stresses, (std::map<int, std::uint32_t>{{1, 2}, {4, 1}}));
}

// A soft hyphen (an optional break, as word processors keep it) or a
// zero-width character inside a word leaves it one word, and the word's place
// in the text still covers all of it.
TEST_F(TextProfileTest, InvisibleBreaksKeepAWordWhole)
{
    const std::u16string text = u"при\u00ADвет при\u200Bвет привет \u00ADпривет\u00AD";
    WordTally words;
    words.addUtf16(text);
    ASSERT_EQ(words.words().size(), 1u);
    EXPECT_EQ(words.words().begin()->first.Word, cp("привет"));
    EXPECT_EQ(words.words().begin()->second, 4u);

    std::vector<std::pair<size_t, size_t>> places;
    WordTally::forEachWord(text, [&](size_t start, size_t length, const WordTally::Key &) {
        places.emplace_back(start, length);
    });
    EXPECT_EQ(places, (std::vector<std::pair<size_t, size_t>>{{0, 7}, {8, 7}, {16, 6}, {24, 6}}));

    WordTally bytes; // Windows-1251 text: the soft hyphen is byte 0xAD
    bytes.addCp1251(cp("при") + '\xAD' + cp("вет привет"));
    ASSERT_EQ(bytes.words().size(), 1u);
    EXPECT_EQ(bytes.words().begin()->second, 2u);
}

// An apostrophe between two letters belongs to the word (Ukrainian сім’я,
// м'ясо): the word is not cut into pieces that the text does not hold, such
// as "сім" and "ясо". Its three spellings are one word; quotes around a word
// stay outside it.
TEST_F(TextProfileTest, AnApostropheInsideKeepsAWordWhole)
{
    const std::u16string text = u"сім’я сім'я сімʼя м'ясо 'слово' п’ять’ ’";
    WordTally words;
    words.addUtf16(text);
    std::map<std::string, std::uint32_t> counted;
    for (const auto &[key, count] : words.words())
        counted[key.Word] += count;
    EXPECT_EQ(counted,
              (std::map<std::string, std::uint32_t>{
                  {cp("сім'я"), 3}, {cp("м'ясо"), 1}, {cp("слово"), 1}, {cp("п'ять"), 1}}));

    std::vector<std::pair<size_t, size_t>> places;
    WordTally::forEachWord(text, [&](size_t start, size_t length, const WordTally::Key &) {
        places.emplace_back(start, length);
    });
    EXPECT_EQ(places, (std::vector<std::pair<size_t, size_t>>{
                          {0, 5}, {6, 5}, {12, 5}, {18, 5}, {25, 5}, {32, 5}}));

    WordTally bytes; // Windows-1251: ' is 0x27, ’ is 0x92
    bytes.addCp1251(cp("сім") + '\x92' + cp("я м'ясо 'слово'"));
    counted.clear();
    for (const auto &[key, count] : bytes.words())
        counted[key.Word] += count;
    EXPECT_EQ(counted, (std::map<std::string, std::uint32_t>{
                           {cp("сім'я"), 1}, {cp("м'ясо"), 1}, {cp("слово"), 1}}));
}
