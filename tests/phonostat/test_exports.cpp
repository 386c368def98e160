// The eight exports of phonostat.so, loaded by bare name as a plug-in loads
// it. Run once plain (Russian inventory) and once with UKR on the command line.
#include "cp1251.h"
#include "libload.h"
#include "phonostat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Calls the eight exports through pointers resolved once into a shared Library and checks what
// they return against fixed numbers. Texts go in as a Text, which offers its lines through two
// callbacks, and results come back in a Rows block filled beforehand with markers, so untouched
// rows show. The frequencies written by realFreq are in turn the input of mean, meanZ and norms.
// No export is passed the language: main() sets this flag before the tests run, and it merely
// picks the expected values.
bool g_ukrainian = false;

// Members are initialised in the order they are declared, so lib has to stay first: the resolve()
// calls below it use it. decltype takes the type from the header without needing the symbol at
// link time.
struct Library
{
    libload::Library lib{"phonostat"};
    decltype(&GetNormFreq) normFreq = lib.resolve<decltype(&GetNormFreq)>("GetNormFreq");
    decltype(&GetGlasnayaCount) vowels =
        lib.resolve<decltype(&GetGlasnayaCount)>("GetGlasnayaCount");
    decltype(&GetSoundCharCount) sounds =
        lib.resolve<decltype(&GetSoundCharCount)>("GetSoundCharCount");
    decltype(&CountSoundChar) count = lib.resolve<decltype(&CountSoundChar)>("CountSoundChar");
    decltype(&GetRealFreq) realFreq = lib.resolve<decltype(&GetRealFreq)>("GetRealFreq");
    decltype(&GetMeanSoundChar) mean = lib.resolve<decltype(&GetMeanSoundChar)>("GetMeanSoundChar");
    decltype(&GetMeanSoundChar_Z) meanZ =
        lib.resolve<decltype(&GetMeanSoundChar_Z)>("GetMeanSoundChar_Z");
    decltype(&GetNorms) norms = lib.resolve<decltype(&GetNorms)>("GetNorms");
};

// Loaded at the first call and kept until the process ends, so the pointers stay usable in later
// tests.
Library &ps()
{
    static Library l;
    return l;
}

// A text of UTF-8 lines, handed to the library as Windows-1251.
class Text
{
public:
    Text(std::initializer_list<const char *> lines) : Text(std::vector<const char *>(lines)) {}
    explicit Text(const std::vector<const char *> &lines)
    {
        for (const char *l : lines)
            m_lines.push_back(cp1251::encode(l));
        // The list carries this object's own address, which comes back to the callbacks as self. A
        // copied Text would carry the address of the old one, hence the deleted copy operations
        // below.
        m_list = {this, &Text::count, &Text::line};
    }
    Text(const Text &) = delete;
    Text &operator=(const Text &) = delete;
    // Lets a test write &text where an export wants a LineList pointer. The address of the Text
    // itself is therefore not to be had with a plain &.
    const LineList *operator&() const { return &m_list; }

private:
    static int32_t count(void *self) { return int32_t(static_cast<Text *>(self)->m_lines.size()); }
    static const char *line(void *self, int32_t i, int32_t *length)
    {
        // i counts from 0 and is not checked against count(). The returned pointer leads into
        // m_lines, so it holds as long as the Text lives.
        const std::string &l = static_cast<Text *>(self)->m_lines[size_t(i)];
        *length = int32_t(l.size());
        return l.data();
    }
    std::vector<std::string> m_lines;
    LineList m_list;
};

// Builds the form GetNormFreq takes: a length byte, then the Windows-1251 bytes. "т'" becomes 2,
// т, apostrophe; an empty code is a single zero byte.
std::string code(const char *utf8)
{
    const std::string bytes = cp1251::encode(utf8);
    return std::string(1, char(bytes.size())) + bytes;
}

double norm(const char *utf8)
{
    // The string from code() is a temporary that lasts to the end of this full expression, long
    // enough for the call.
    return ps().normFreq(reinterpret_cast<const unsigned char *>(code(utf8).data()));
}

std::string rowCode(const SoundRow &r)
{
    // Code has no terminator, so CodeLength decides how much of it is read.
    return cp1251::decode(std::string(r.Code, r.CodeLength));
}

int activeCount()
{
    return g_ukrainian ? 46 : 45;
}

// Rows filled with a marker, to see which rows an export writes.
struct Rows
{
    SoundRow rows[PHONOSTAT_ROWS];
    Rows()
    {
        for (auto &r : rows) {
            // Fills Code and CodeLength as well as Value, so a test can also tell which bytes of a
            // code were written.
            std::memset(&r, 0x5A, sizeof r);
            r.Value = -99.0;
        }
    }
    // Takes the row numbers used in the expectations, from 1 to PHONOSTAT_ROWS; 0 would reach in
    // front of the array.
    SoundRow &operator[](int oneBased) { return rows[oneBased - 1]; }
};

TEST(Library, LoadsByBareNameWithEveryExport)
{
    ASSERT_TRUE(ps().lib.loaded()) << ps().lib.error();
    EXPECT_TRUE(ps().normFreq && ps().vowels && ps().sounds && ps().count && ps().realFreq &&
                ps().mean && ps().meanZ && ps().norms);
}

// Holds the answers for both inventories because googletest builds the parameter list in
// InitGoogleTest, before main() has looked for UKR. The choice has to wait for the test body.
struct NormCase
{
    const char *code;
    double russian;
    double ukrainian;
};

class NormFreq : public ::testing::TestWithParam<NormCase>
{
};

TEST_P(NormFreq, FollowsTheActiveInventory)
{
    const NormCase &c = GetParam();
    EXPECT_EQ(norm(c.code), g_ukrainian ? c.ukrainian : c.russian) << c.code;
}

// Codes outside the active inventory give 0, capitals included. The Ukrainian и is written as the
// subtraction, about 0.032, because the comparison is exact and a rounded literal could differ in
// the last bit.
INSTANTIATE_TEST_SUITE_P(
    Codes, NormFreq,
    ::testing::Values(NormCase{"т'", 0.020, 0.020}, NormCase{"т", 0.055, 0.055},
                      NormCase{"т'ь", 0.020, 0.020}, // cut to two characters
                      NormCase{"ё", 0, 0}, NormCase{"ь", 0, 0}, NormCase{"Т", 0, 0},
                      NormCase{"", 0, 0}, NormCase{"э", 0.005, 0}, NormCase{"ы", 0.018, 0},
                      NormCase{"и", 0.056, 0.056 - 0.005 - 0.019}, NormCase{"і", 0, 0.019},
                      NormCase{"ї", 0, 0.019}, NormCase{"є", 0, 0.005}, NormCase{"о", 0.102, 0.102},
                      NormCase{"л'", 0.017, 0.017}));

struct CountCase
{
    std::vector<const char *> lines;
    uint32_t sounds;
    int32_t vowels;
    std::vector<std::pair<int, double>> rows; // 1-based row, count; all others 0
};

class Counting : public ::testing::TestWithParam<CountCase>
{
};

TEST_P(Counting, GivesSoundsVowelsAndRowCounts)
{
    const CountCase &c = GetParam();
    Text list(c.lines);
    EXPECT_EQ(ps().sounds(&list), c.sounds);
    EXPECT_EQ(ps().vowels(&list), c.vowels);
    Rows out;
    ps().count(&list, out.rows);
    double total = 0;
    for (int r = 1; r <= activeCount(); ++r) {
        double expected = 0;
        for (auto [row, n] : c.rows)
            if (row == r)
                expected = n;
        EXPECT_EQ(out[r].Value, expected) << "row " << r << " " << rowCode(out[r]);
        total += out[r].Value;
    }
    // Ties two exports together: the counts over the active rows must add up to what
    // GetSoundCharCount returned.
    EXPECT_EQ(total, c.sounds);
    for (int r = activeCount() + 1; r <= PHONOSTAT_ROWS; ++r)
        EXPECT_EQ(out[r].Value, -99.0) << "row " << r << " lies behind the active rows";
}

// A soft consonant lies 15 rows behind its hard one: т is row 12 in "брат" and row 27 in "Мать", л
// is row 15 in "съел" and row 30 in "лес". These texts keep to letters with the same row in both
// inventories, so one expectation serves both runs.
INSTANTIATE_TEST_SUITE_P(Texts, Counting,
                         ::testing::Values(
                             // т before ь is soft; ь itself is no sound.
                             CountCase{{"Мать"}, 3, 1, {{8, 1}, {27, 1}, {31, 1}}},
                             // л before е is soft; ж is unpaired and stays hard before и.
                             CountCase{{"лес"}, 3, 1, {{30, 1}, {42, 1}, {2, 1}}},
                             CountCase{{"жир"}, 3, 1, {{32, 1}, {45, 1}, {4, 1}}},
                             // Softness does not reach across lines.
                             CountCase{
                                 {"брат", "ья"}, 5, 2, {{9, 1}, {4, 1}, {31, 1}, {12, 1}, {44, 1}}},
                             CountCase{{}, 0, 0, {}}, CountCase{{"", "", "123 !?"}, 0, 0, {}},
                             // ё counts nowhere; ъ is skipped but does not soften.
                             CountCase{{"ёж съел"}, 4, 1, {{32, 1}, {2, 1}, {42, 1}, {15, 1}}}));

TEST(Counting, UkrainianLettersDependOnTheInventory)
{
    Text t({"їжак"});
    // ї is a vowel letter in either inventory but a sound only in Ukrainian.
    EXPECT_EQ(ps().vowels(&t), 2);
    EXPECT_EQ(ps().sounds(&t), g_ukrainian ? 4u : 3u);
    // э and ы stay vowel letters in both runs, but with the Ukrainian inventory just х, о and т
    // remain as sounds.
    Text e({"эхо ты"});
    EXPECT_EQ(ps().vowels(&e), 3);
    EXPECT_EQ(ps().sounds(&e), g_ukrainian ? 3u : 5u);
}

// Callers have to go by CodeLength, since nothing ends or pads a shorter code.
TEST(Counting, WritesOnlyTheCodesOwnBytes)
{
    Text t({"Мать"});
    Rows out;
    ps().count(&t, out.rows);
    EXPECT_EQ(out[27].CodeLength, 2);
    EXPECT_EQ(rowCode(out[27]), "т'");
    EXPECT_EQ(out[27].Code[2], 0x5A) << "bytes after the code are the caller's";
    EXPECT_EQ(out[1].Code[1], 0x5A);
}

TEST(Frequencies, AreRoundedToFiveDecimals)
{
    Text t({"Мать"});
    Rows out;
    ps().realFreq(&t, out.rows);
    for (int r = 1; r <= activeCount(); ++r) {
        const bool present = r == 8 || r == 27 || r == 31;
        EXPECT_EQ(out[r].Value, present ? 0.33333 : 0.0) << "row " << r;
    }
}

// None of these characters is a sound, so the total is 0. A plain division would give NaN, which
// compares unequal to 0 and would fail here.
TEST(Frequencies, ATextWithoutSoundsGivesZeros)
{
    Text t({"123", "ь ъ ё"});
    Rows out;
    ps().realFreq(&t, out.rows);
    for (int r = 1; r <= activeCount(); ++r)
        EXPECT_EQ(out[r].Value, 0.0);
}

// z is (x - p) / sqrt(p(1 - p) / N). For а that is (0.33333 - 0.093) / sqrt(0.093 * 0.907 / 3) =
// 1.43326. Reported rows are packed from row 1 on in table order, and the row behind the last
// stays untouched.
TEST(ZValues, MeanReportsOccurringSoundsBeyondOne)
{
    Text t({"Мать"});
    Rows freq, out;
    ps().realFreq(&t, freq.rows);
    ASSERT_EQ(ps().mean(freq.rows, 3, out.rows), 3);
    EXPECT_EQ(rowCode(out[1]), "м");
    EXPECT_EQ(out[1].Value, 3.42061);
    EXPECT_EQ(rowCode(out[2]), "т'");
    EXPECT_EQ(out[2].Value, 3.87645);
    EXPECT_EQ(rowCode(out[3]), "а");
    EXPECT_EQ(out[3].Value, 1.43326);
    EXPECT_EQ(out[4].Value, -99.0);
}

TEST(ZValues, AbsentSoundsCountOnlyInMeanZAndNorms)
{
    Rows freq;
    for (auto &r : freq.rows)
        r.Value = 0.0;
    freq[41].CodeLength = 1;
    freq[41].Code[0] = cp1251::encode("о")[0];

    Rows z, mean, norms;
    const int32_t nz = ps().meanZ(freq.rows, 100, z.rows);
    bool reported = false;
    // The reported rows are packed, so о has to be searched for by its code; the flag makes its
    // absence a failure.
    for (int i = 1; i <= nz; ++i)
        if (rowCode(z[i]) == "о") {
            EXPECT_EQ(z[i].Value, -3.37025);
            reported = true;
        }
    EXPECT_TRUE(reported);
    EXPECT_EQ(ps().mean(freq.rows, 100, mean.rows), 0);
    ps().norms(freq.rows, 100, norms.rows);
    // Norms keep the table's row and carry four decimals. With p = 0.102 the unrounded z is about
    // -3.370248, which gives -3.37025 above and -3.3702 here; rounding the five-decimal value
    // again could end in 3.
    EXPECT_EQ(norms[41].Value, -3.3702);
    EXPECT_EQ(rowCode(norms[41]), "о");
}

TEST(ZValues, AValueThatRoundsToExactlyOneIsNotReported)
{
    // x chosen so that z = 1 exactly for а (row 31, p = 0.093) and N = 100.
    const double p = 0.093;
    Rows freq;
    for (auto &r : freq.rows)
        r.Value = 0.0;
    // The added 1e-9 lifts the raw z to about 1.00000003, so the test fails if the limit is
    // compared before rounding.
    freq[31].Value = p + std::sqrt(p * (1 - p) / 100) + 1e-9;
    Rows out;
    const int32_t n = ps().mean(freq.rows, 100, out.rows);
    EXPECT_EQ(n, 0);
}

// Packing in place moves м from row 8 to 1, т' from 27 to 2 and а from 31 to 3, so no result lands
// behind its source row.
TEST(ZValues, OutputMayBeTheInputArray)
{
    Text t({"Мать"});
    Rows rows;
    ps().realFreq(&t, rows.rows);
    EXPECT_EQ(ps().mean(rows.rows, 3, rows.rows), 3);
    EXPECT_EQ(rows[3].Value, 1.43326);

    Rows inPlace;
    ps().realFreq(&t, inPlace.rows);
    Rows separate;
    // The separate result has to be made first, because the next call overwrites its own input.
    ps().norms(inPlace.rows, 3, separate.rows);
    ps().norms(inPlace.rows, 3, inPlace.rows);
    for (int r = 1; r <= activeCount(); ++r)
        EXPECT_EQ(inPlace[r].Value, separate[r].Value);
}

// N is the divisor under the root, so 0 needs an answer of its own: no rows from mean and meanZ,
// and zeros from norms in place of the markers.
TEST(ZValues, ASampleOfZeroGivesZeros)
{
    Text t({"Мать"});
    Rows freq, out;
    ps().realFreq(&t, freq.rows);
    EXPECT_EQ(ps().mean(freq.rows, 0, out.rows), 0);
    EXPECT_EQ(ps().meanZ(freq.rows, 0, out.rows), 0);
    ps().norms(freq.rows, 0, out.rows);
    for (int r = 1; r <= activeCount(); ++r)
        EXPECT_EQ(out[r].Value, 0.0);
}

} // namespace

// InitGoogleTest takes its own flags out of argv first. Of what is left, an argument counts if the
// whole of it is UKR, in either case and at any position.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (cp1251::toUpper(argv[i]) == "UKR")
            g_ukrainian = true;
    return RUN_ALL_TESTS();
}
