#include "roundtext.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <random>

namespace {

struct RoundCase
{
    double value;
    int decimals;
    const char *text;
};

class RoundThroughText : public ::testing::TestWithParam<RoundCase>
{
};

TEST_P(RoundThroughText, FormatsAndReadsBack)
{
    const RoundCase &c = GetParam();
    EXPECT_EQ(roundtext::format(c.value, c.decimals), c.text);
    EXPECT_EQ(roundtext::round(c.value, c.decimals), std::stod(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundThroughText,
    ::testing::Values(
        // 18 significant digits first, then half away from zero on the digits.
        RoundCase{1.0 / 3.0, 5, "0.33333"}, RoundCase{0.123455, 5, "0.12345"},
        RoundCase{0.500005, 5, "0.50001"}, RoundCase{-0.500005, 5, "-0.50001"},
        RoundCase{2.0 / 3.0, 5, "0.66667"}, RoundCase{0.999995, 5, "0.99999"},
        RoundCase{0.9999951, 5, "1.00000"}, RoundCase{9.9999951, 5, "10.00000"},
        RoundCase{-3.370249, 4, "-3.3702"}, RoundCase{0.125, 2, "0.13"},
        RoundCase{-0.125, 2, "-0.13"}, RoundCase{2.675, 2, "2.67"}, RoundCase{1.005, 2, "1.00"},
        RoundCase{0.0, 2, "0.00"}, RoundCase{-0.001, 2, "0.00"}, RoundCase{0.000004, 5, "0.00000"},
        RoundCase{0.000005, 5, "0.00001"}, RoundCase{123456.789, 2, "123456.79"},
        RoundCase{1e20, 2, "100000000000000000000.00"}, RoundCase{7.0, 0, "7"},
        RoundCase{6.5, 0, "7"}));

TEST(RoundThroughTextLocale, IgnoresACommaDecimalSeparator)
{
    // A Qt program sets the process locale from the environment.
    const char *previous = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
    if (!previous)
        previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(roundtext::format(1.0 / 3.0, 5), "0.33333");
    EXPECT_DOUBLE_EQ(roundtext::round(1.0 / 3.0, 5), 0.33333);
    std::setlocale(LC_NUMERIC, "C");
}

TEST(RoundThroughTextSpecial, NonFiniteValuesPassThrough)
{
    EXPECT_EQ(roundtext::format(1.0 / 0.0, 2), "INF");
    EXPECT_TRUE(std::isinf(roundtext::round(-1.0 / 0.0, 2)));
}

} // namespace

namespace {

// round() has a fast arithmetic path; it must give exactly what reading the
// formatted text back gives, near halfway points above all.
TEST(RoundThroughTextFastPath, AgreesWithTheText)
{
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> wide(-1000.0, 1000.0);
    std::uniform_int_distribution<int> digits(0, 6);
    for (int i = 0; i < 500000; ++i) {
        const int d = 2 + i % 4;
        double v = wide(rng);
        if (i % 2) // a value at or next to a halfway point of d decimals
            v = (std::floor(v * std::pow(10.0, d)) + 0.5) / std::pow(10.0, d) +
                (digits(rng) - 3) * 1e-17 * std::fabs(v);
        const std::string text = roundtext::format(v, d);
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(roundtext::round(v, d), expected) << v << " with " << d << " decimals";
    }
}

} // namespace
