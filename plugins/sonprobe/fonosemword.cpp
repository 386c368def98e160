#include "fonosemword.h"

#include "cp1251.h"
#include "roundtext.h"

#include <utility>

namespace sonprobe {

TGetNormFreq GetNormFreqProc = nullptr;

namespace {

unsigned char byteOf(char c)
{
    return static_cast<unsigned char>(c);
}

double normFreq(std::string_view code)
{
    unsigned char buffer[8] = {static_cast<unsigned char>(code.size())};
    for (size_t i = 0; i < code.size() && i < 7; ++i)
        buffer[i + 1] = byteOf(code[i]);
    return GetNormFreqProc(buffer);
}

// The sound code of a letter as the ratings name it: a paired consonant before
// a softening letter is soft; vowels and unpaired consonants stand alone. The
// code is written to `code` (three bytes room); returns its length.
size_t soundCode(char letter, int follower, char *code)
{
    code[0] = letter;
    if (!Vowels.contains(letter) && !UnpairedConsonants.contains(letter) && follower >= 0 &&
        SofteningLetters.contains(static_cast<unsigned char>(follower))) {
        code[1] = '\'';
        return 2;
    }
    return 1;
}

// The place in Letters of the stressed letter, or -1 without one.
int stressedLetter(const std::string &lower, std::int32_t stress)
{
    if (stress <= 0 || stress > std::int32_t(lower.size()) || byteOf(lower[stress - 1]) == SoftSign)
        return -1;
    int softSigns = 0;
    for (std::int32_t i = 0; i < stress - 1; ++i)
        if (byteOf(lower[i]) == SoftSign)
            ++softSigns;
    return stress - 1 - softSigns;
}

// The letters of the lower-case word without ь, with the frequency of each
// (in `frequencies`) and its row of RatingTable. False, with nothing collected,
// for a character that the tables or the inventory lack.
bool collectLetters(const std::string &lower, std::int32_t stress, std::vector<char> &letters,
                    std::vector<double> &frequencies, std::vector<const double *> &ratings)
{
    const int stressed = stressedLetter(lower, stress);
    for (size_t i = 0; i < lower.size(); ++i) {
        const char c = lower[i];
        if (byteOf(c) == SoftSign)
            continue;
        const int follower = i + 1 < lower.size() ? byteOf(lower[i + 1]) : -1;
        char code[3];
        const size_t length = soundCode(c, follower, code);
        const int ratingRow = FindRatingRow({code, length});
        double frequency = 0.0;
        if (Vowels.contains(c)) {
            const bool isStressed = int(letters.size()) == stressed;
            code[length] = '/';
            const int vowelRow = FindVowelRow({code, isStressed ? length + 1 : length});
            frequency = vowelRow ? VowelFreqTable[vowelRow - 1].Value : 0.0;
        } else {
            frequency = normFreq({code, length});
        }
        if (ratingRow == 0 || !(frequency > 0.0)) {
            letters.clear();
            frequencies.clear();
            return false;
        }
        letters.push_back(c);
        frequencies.push_back(frequency);
        ratings.push_back(RatingTable[ratingRow - 1].Ratings);
    }
    return !letters.empty();
}

// Turns the frequencies into weights: the most frequent sound weighs 1, rarer
// ones more; in a word of more than one character the first letter × 4, then
// the stressed letter, when it is not the first, × 2.
void weighLetters(int stressed, bool longerThanOne, std::vector<double> &weights)
{
    double largest = weights[0];
    for (double f : weights)
        if (f > largest)
            largest = f;
    for (double &w : weights)
        w = largest / w;
    if (longerThanOne) {
        weights[0] *= 4;
        if (stressed > 0)
            weights[stressed] *= 2;
    }
}

// One weighted mean of the ratings per scale (sums in letter order).
std::array<double, ScaleCount> scaleMeans(const std::vector<const double *> &ratings,
                                          const std::vector<double> &weights)
{
    double total = 0.0;
    for (double w : weights)
        total += w;
    std::array<double, ScaleCount> means{};
    for (int k = 0; k < ScaleCount; ++k) {
        double sum = 0.0;
        for (size_t j = 0; j < weights.size(); ++j)
            sum += ratings[j][k] * weights[j];
        means[k] = sum / total;
    }
    return means;
}

// Selection sort from the largest value down, carrying each value's pole (an
// index into PoleNames). Of equal values the one met first is taken, and the
// exchanges move the others, so equal values may change their order: that
// order is part of the result.
void rank(std::array<double, ScaleCount> &values, std::array<int, ScaleCount> &poles)
{
    for (int i = 0; i < ScaleCount - 1; ++i) {
        int largest = i;
        double best = values[i];
        for (int j = i + 1; j < ScaleCount; ++j) {
            const bool larger = values[j] > best;
            largest = larger ? j : largest;
            best = larger ? values[j] : best;
        }
        std::swap(values[i], values[largest]);
        std::swap(poles[i], poles[largest]);
    }
}

} // namespace

bool TFonoSemWord::CheckWord(const std::string &word) const
{
    if (!GetNormFreqProc)
        return false;
    const std::string lower = cp1251::toLower(word);
    bool anySound = false;
    for (const char &c : lower) {
        if (byteOf(c) == SoftSign)
            continue;
        const std::string_view code(&c, 1);
        // A letter the ratings lack is refused too, so that a word never reaches
        // the computation without a row even when the two libraries disagree on
        // the language.
        if (normFreq(code) == 0.0 || FindRatingRow(code) == 0)
            return false;
        anySound = true;
    }
    return anySound;
}

void TFonoSemWord::Calculate()
{
    const std::string lower = cp1251::toLower(Word);
    Word = cp1251::toUpper(lower);
    Letters.clear();
    Weights.clear();
    Values.fill(0.0);
    Poles.fill(std::string());
    // Weights first holds each letter's frequency, then its weight.
    std::vector<const double *> ratings;
    if (!GetNormFreqProc || !collectLetters(lower, Stress, Letters, Weights, ratings))
        return;
    weighLetters(stressedLetter(lower, Stress), Word.size() > 1, Weights);
    std::array<int, ScaleCount> poles;
    RankScaleMeans(scaleMeans(ratings, Weights), Values, poles);
    for (int i = 0; i < ScaleCount; ++i)
        Poles[i] = PoleNames[poles[i]];
}

void RankScaleMeans(const std::array<double, ScaleCount> &means, std::array<double, ScaleCount> &values,
                    std::array<int, ScaleCount> &poles)
{
    // Rounded to two decimals through text, then turned to its pole.
    for (int k = 0; k < ScaleCount; ++k) {
        const double value = roundtext::round(means[k], 2);
        if (value > PoleThreshold) {
            poles[k] = 2 * k + 1;
            values[k] = value;
        } else {
            poles[k] = 2 * k;
            values[k] = 6 - value;
        }
    }
    rank(values, poles);
}

int PoleIndex(const std::string &pole)
{
    for (int i = 0; i < 2 * ScaleCount; ++i) {
        const char *name = PoleNames[i];
        if (!pole.empty() && pole[0] == name[0] && pole == name)
            return i;
    }
    return -1;
}

int FirstVowelPosition(const std::string &word, int *vowels)
{
    int first = 0, count = 0;
    for (size_t i = 0; i < word.size(); ++i)
        if (Vowels.contains(cp1251::toLower(byteOf(word[i])))) {
            if (count++ == 0)
                first = int(i) + 1;
        }
    if (vowels)
        *vowels = count;
    return first;
}

} // namespace sonprobe
