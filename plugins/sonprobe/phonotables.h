// The fixed data of the word profile: the names of the 50 poles, the rating of
// every sound on the 25 scales, the vowel frequencies with and without stress,
// the letter sets and the two thresholds; the lookups over them; and the
// language switch that adapts the ratings to Ukrainian.
//
// All text is Windows-1251 bytes. A sound code is a lower-case letter, followed
// by "'" for the soft variant of a paired consonant, or by "/" for a stressed
// vowel in the vowel table. Qt-free.
#pragma once

#include "phonostat.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sonprobe {

constexpr int ScaleCount = 25;
constexpr int RatingRowCount = 48;
constexpr int VowelRowCount = 24;

// A scale value above it leans to the second pole, at or below it to the first.
constexpr double PoleThreshold = 2.6;
// A final scale value at or above it is significant.
constexpr double SignificanceThreshold = 3.4;

// A 256-member set of Windows-1251 bytes.
class LetterSet
{
public:
    constexpr LetterSet(std::initializer_list<unsigned char> members) : m_bits{}
    {
        for (unsigned char m : members)
            m_bits[m / 64] |= std::uint64_t(1) << (m % 64);
    }
    constexpr bool contains(unsigned char byte) const
    {
        return (m_bits[byte / 64] >> (byte % 64)) & 1;
    }
    constexpr bool contains(char byte) const { return contains(static_cast<unsigned char>(byte)); }

private:
    std::uint64_t m_bits[4];
};

// The same members as the sets of the statistics library.
// е и ь ю я і є ї: a paired consonant directly before one of these is soft.
constexpr LetterSet SofteningLetters{0xE5, 0xE8, 0xFC, 0xFE, 0xFF, 0xB3, 0xBA, 0xBF};
// а е и о у ы э ю я і є ї
constexpr LetterSet Vowels{0xE0, 0xE5, 0xE8, 0xEE, 0xF3, 0xFB, 0xFD, 0xFE, 0xFF, 0xB3, 0xBA, 0xBF};
// ж й ц ч ш щ: consonants without a soft or hard partner.
constexpr LetterSet UnpairedConsonants{0xE6, 0xE9, 0xF6, 0xF7, 0xF8, 0xF9};

constexpr unsigned char SoftSign = 0xFC; // ь

// The first and the second pole of each scale, in scale order: scale k has the
// names 2k-2 and 2k-1 (0-based).
extern const char *const PoleNames[2 * ScaleCount];

// One row of the rating table: a sound code and its rating on each scale, from
// 1.2 (the first pole) to 4.8 (the second pole); 3 is neutral.
struct RatingRow
{
    std::uint8_t CodeLength;
    char Code[7];
    double Ratings[ScaleCount];
};

// The ratings in use: the stored table, adapted to Ukrainian when the language
// switch selected it. Searched in row order.
extern std::array<RatingRow, RatingRowCount> RatingTable;

// The ratings as compiled in, before the language switch.
const std::array<RatingRow, RatingRowCount> &StoredRatingTable();

// The frequency in text of each vowel, unstressed (code "а") and stressed
// ("а/"), two rows per vowel letter. Searched in row order.
extern const std::array<SoundRow, VowelRowCount> VowelFreqTable;

// The number (1-based) of the first row of VowelFreqTable whose code equals the
// given one cut to at most two characters; 0 when no row has it.
int FindVowelRow(std::string_view code);

// The number (1-based) of the first row of RatingTable whose code equals the
// given one cut to at most two characters; 0 when no row has it.
int FindRatingRow(std::string_view code);

// The rating of a sound on a scale (1 to 25), from the first row of RatingTable
// with that code. 0 for a code without a row or a scale out of range; callers
// pass only codes that CheckWord has accepted.
double GetRating(std::string_view code, int scale);

// The language switch: RatingTable becomes the stored table, and for Ukrainian
// the ratings of є are copied over row 36 (э) and those of і over row 37 (ы).
// Runs by itself when the program is loaded, with the parameters of the
// process's command line; may be run again with other parameters.
void SelectLanguage(const std::vector<std::string> &params);

} // namespace sonprobe
