// The language switch applied to the stored table.
#include "soundtable.h"

#include <gtest/gtest.h>

namespace {

using phonostat::selectLanguage;

// The words of a command line and whether they should end in the Ukrainian inventory, which the
// test recognises by its 46 active rows against 45.
struct LanguageCase
{
    std::vector<std::string> words;
    bool ukrainian;
};

class LanguageWords : public ::testing::TestWithParam<LanguageCase>
{
};

TEST_P(LanguageWords, SelectTheInventory)
{
    const auto inv = selectLanguage(GetParam().words);
    EXPECT_EQ(inv.activeCount, GetParam().ukrainian ? 46 : 45);
}

// A word counts if the whole of it is RU or UKR, in any case; others such as "RUS" or "/UKR"
// change nothing. With both present the later one wins.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, LanguageWords,
    ::testing::Values(LanguageCase{{}, false}, LanguageCase{{"RU"}, false},
                      LanguageCase{{"ukr"}, true}, LanguageCase{{"Ukr"}, true},
                      LanguageCase{{"UKR1"}, false}, LanguageCase{{"RUS"}, false},
                      LanguageCase{{"/UKR"}, false}, LanguageCase{{"file.txt", "UKR"}, true},
                      LanguageCase{{"UKR", "RU"}, false}, LanguageCase{{"RU", "UKR"}, true}));

// Indexes count from 0 here, so rows[44] is row 45 of the export tests. Codes are compared as
// Windows-1251 bytes, since this source is UTF-8.
TEST(Language, UkrainianReplacesTwoRowsAndLowersTheNormOfI)
{
    const auto inv = selectLanguage({"UKR"});
    const auto &rows = inv.rows;
    EXPECT_EQ(std::string(rows[35].Code, rows[35].CodeLength), "\xBA"); // є
    EXPECT_EQ(rows[35].Value, 0.005);
    EXPECT_EQ(std::string(rows[36].Code, rows[36].CodeLength), "\xB3"); // і
    EXPECT_EQ(rows[36].Value, 0.019);
    EXPECT_EQ(rows[44].Value, 0.056 - 0.005 - 0.019);                   // и
    EXPECT_EQ(std::string(rows[45].Code, rows[45].CodeLength), "\xBF"); // ї
}

// Lowering the norm of и a second time would leave about 0.008 instead of 0.032. Going back to RU
// must bring the full 0.056 and э back.
TEST(Language, RepeatedSwitchesApplyOnce)
{
    const auto once = selectLanguage({"UKR"});
    const auto twice = selectLanguage({"UKR", "ukr"});
    EXPECT_EQ(twice.rows[44].Value, once.rows[44].Value);
    const auto back = selectLanguage({"UKR", "RU"});
    EXPECT_EQ(back.rows[44].Value, 0.056);
    EXPECT_EQ(std::string(back.rows[35].Code, back.rows[35].CodeLength), "\xFD"); // э
}

TEST(Language, TableKeepsItsOrderRules)
{
    const auto &t = phonostat::storedTable();
    for (int k = 0; k < 15; ++k) {
        // Row k+15 is the soft partner of row k.
        ASSERT_EQ(t[k].CodeLength, 1);
        // Both lengths are asserted before the second byte of the soft code is read.
        ASSERT_EQ(t[k + 15].CodeLength, 2);
        EXPECT_EQ(t[k + 15].Code[0], t[k].Code[0]);
        EXPECT_EQ(t[k + 15].Code[1], '\'');
    }
    double sum = 0;
    // Runs past the 45 Russian rows on purpose: the stored rows behind them must be single letters
    // too.
    for (int r = 30; r < 48; ++r)
        EXPECT_EQ(t[r].CodeLength, 1);
    // Adds the Russian rows alone. Their norms come to 0.974, not 1, and the tolerance absorbs the
    // rounding of 45 additions.
    for (int r = 0; r < 45; ++r)
        sum += t[r].Value;
    EXPECT_NEAR(sum, 0.974, 1e-9);
}

} // namespace
