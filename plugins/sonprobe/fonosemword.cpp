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
// a softening letter is soft; vowels and unpaired consonants stand alone.
std::string soundCode(char letter, int follower)
{
    std::string code(1, letter);
    if (!Vowels.contains(letter) && !UnpairedConsonants.contains(letter) && follower >= 0 &&
        SofteningLetters.contains(static_cast<unsigned char>(follower)))
        code += '\'';
    return code;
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

// Selection sort from the largest value down. Of equal values the one met first
// is taken, and the exchanges move the others, so equal values may change their
// order: that order is part of the result.
void rank(std::array<double, ScaleCount> &values, std::array<std::string, ScaleCount> &poles)
{
    for (int i = 0; i < ScaleCount - 1; ++i) {
        int largest = i;
        for (int j = i + 1; j < ScaleCount; ++j)
            if (values[j] > values[largest])
                largest = j;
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
    const int stressed = stressedLetter(lower, Stress);

    Letters.clear();
    Weights.clear();
    Values.fill(0.0);
    Poles.fill(std::string());
    if (!GetNormFreqProc)
        return;
    std::vector<double> frequencies;
    std::vector<const double *> ratings; // the row of each letter in RatingTable
    for (size_t i = 0; i < lower.size(); ++i) {
        const char c = lower[i];
        if (byteOf(c) == SoftSign)
            continue;
        const int follower = i + 1 < lower.size() ? byteOf(lower[i + 1]) : -1;
        const std::string code = soundCode(c, follower);
        const bool isStressed = int(Letters.size()) == stressed;
        const int ratingRow = FindRatingRow(code);
        const int vowelRow = Vowels.contains(c) ? FindVowelRow(isStressed ? code + '/' : code) : 0;
        const double frequency = Vowels.contains(c)
                                     ? (vowelRow ? VowelFreqTable[vowelRow - 1].Value : 0.0)
                                     : normFreq(code);
        if (ratingRow == 0 || !(frequency > 0.0)) {
            Letters.clear(); // a word that CheckWord refuses has no profile
            return;
        }
        Letters.push_back(c);
        ratings.push_back(RatingTable[ratingRow - 1].Ratings);
        frequencies.push_back(frequency);
    }
    if (Letters.empty())
        return;
    Weights.resize(Letters.size());

    double largest = frequencies[0];
    for (double f : frequencies)
        if (f > largest)
            largest = f;
    for (size_t j = 0; j < Letters.size(); ++j)
        Weights[j] = largest / frequencies[j];
    if (Word.size() > 1) {
        Weights[0] *= 4;
        if (stressed > 0)
            Weights[stressed] *= 2;
    }
    double total = 0.0;
    for (double w : Weights)
        total += w;

    for (int k = 0; k < ScaleCount; ++k) {
        double sum = 0.0;
        for (size_t j = 0; j < Letters.size(); ++j)
            sum += ratings[j][k] * Weights[j];
        const double value = roundtext::round(sum / total, 2);
        if (value > PoleThreshold) {
            Poles[k] = PoleNames[2 * k + 1];
            Values[k] = value;
        } else {
            Poles[k] = PoleNames[2 * k];
            Values[k] = 6 - value;
        }
    }
    rank(Values, Poles);
}

int PoleScale(const std::string &pole)
{
    for (int i = 0; i < 2 * ScaleCount; ++i)
        if (pole == PoleNames[i])
            return i / 2 + 1;
    return 0;
}

} // namespace sonprobe
