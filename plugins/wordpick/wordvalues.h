// A word's standing on the 50 poles, as the word profile gives it, and the
// reading of words from text the way the word analysis reads them. Shared by
// the synonyms window, the marks of a pole and the command-line tool.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <string>

namespace wordpick {

constexpr int PoleCount = 50;
// A value on a pole at or above it (in hundredths) is significant.
constexpr int SignificantCents = 340;

// The name of a pole (0 to 49) in UTF-16; empty out of range.
QString poleName(int pole);
// The index of a pole by its name (any letter case), or -1.
int poleByName(QStringView name);
// The other pole of the same scale.
constexpr int oppositePole(int pole)
{
    return pole ^ 1;
}

struct WordValues
{
    bool analysed = false; // false: the word cannot be analysed
    // Per scale, the mean rating rounded as the profile rounds it, in
    // hundredths: the value of the scale's second pole.
    std::array<std::int16_t, 25> cents{};
    // The three strongest poles, in the profile's own order, and their values.
    std::array<std::int8_t, 3> strongest{{-1, -1, -1}};
    std::array<std::int16_t, 3> strongestCents{};

    // The value on a pole in hundredths: the scale's value for its second
    // pole, 6 minus it for the first.
    int onPole(int pole) const
    {
        const int c = cents[size_t(pole / 2)];
        return pole % 2 ? c : 600 - c;
    }
};

// A word as the text gives it (UTF-16; a combining acute accent marks the
// stress, ё carries it), read as the word analysis reads a typed word. The
// stress goes to the marked vowel, else to ё, else to the first vowel.
struct ReadWord
{
    std::string word; // Windows-1251, marks removed, ё as е
    int stress = 0;   // from 1, every character counted
    bool valid = false;
};
ReadWord readWord(QStringView text);

// The profile of a read word with the given stress (0: the first vowel).
// The statistics library must be loaded (sonprobe::NormFreqLink).
WordValues profile(const std::string &cp1251Word, int stress);
WordValues profile(QStringView text);

// "4.22" for 422 hundredths.
QString centsText(int cents, QChar point = QLatin1Char('.'));

} // namespace wordpick
