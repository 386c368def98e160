// One word and its phonosemantic profile: every sound of the word, weighted by
// how rare it is, by whether it opens the word and by whether it carries the
// stress, gives one value on each of the 25 scales, named by the pole it leans
// to and ranked from the strongest to the weakest. Qt-free.
#pragma once

#include "phonotables.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sonprobe {

// The norm of a sound (the statistics library's GetNormFreq): Code[0] is the
// length, then the Windows-1251 bytes; 0 for a sound the inventory lacks.
using TGetNormFreq = double (*)(const unsigned char *Code);

// GetNormFreq of the loaded statistics library, through which CheckWord and
// Calculate read the norms; null while the library is not loaded.
extern TGetNormFreq GetNormFreqProc;

class TFonoSemWord
{
public:
    // The word (Windows-1251); upper case after Calculate.
    std::string Word;
    // The lower-case letters of the word without ь, in order; filled by Calculate.
    std::vector<char> Letters;
    // The 25 results, ranked from the largest value down: Values[i] belongs to
    // the pole named Poles[i] (0-based here: rank i + 1).
    std::array<double, ScaleCount> Values{};
    std::array<std::string, ScaleCount> Poles;
    // The weight of each element of Letters; filled by Calculate.
    std::vector<double> Weights;
    // The position of the stressed vowel in Word, counting every character from
    // 1 (ь included); 0 when the word has no stress.
    std::int32_t Stress = 0;

    // Whether the word can be analysed with the active inventory: every
    // character other than ь is a sound of it, and there is at least one.
    bool CheckWord(const std::string &word) const;

    // Fills Letters, Weights, Values and Poles from Word and Stress and turns
    // Word into upper case. Word must have passed CheckWord: a word with a
    // character the tables or the inventory lack leaves Letters, Weights and
    // Poles empty and every value 0.
    void Calculate();
};

// The results of 25 weighted means of ratings (in scale order), as Calculate
// gives a word's: each rounded to two decimals through text and turned to its
// pole, then ranked from the strongest down. poles[i] indexes PoleNames.
void RankScaleMeans(const std::array<double, ScaleCount> &means, std::array<double, ScaleCount> &values,
                    std::array<int, ScaleCount> &poles);

// The index (0 to 49) of a pole name in PoleNames, or -1. Its scale is
// index / 2 + 1; odd indexes are second poles.
int PoleIndex(const std::string &pole);

// Where the stress goes by default: the position of the first vowel of the
// word (counting every character from 1), 0 without a vowel. *vowels receives
// the number of vowels when given.
int FirstVowelPosition(const std::string &word, int *vowels = nullptr);

} // namespace sonprobe
