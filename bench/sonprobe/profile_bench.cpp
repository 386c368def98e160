// Words per second of the word profile over 100,000 varied Russian words (one
// to five syllables, soft signs, unpaired consonants, every stress position).
#include "fonosemword.h"
#include "normfreqlink.h"

#include "cp1251.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Sample
{
    std::string word; // Windows-1251, upper case as the word dialog gives it
    // Position of the stressed vowel, counted from 1.
    int stress;
};

// The fixed seed gives the same words on every run. Repeated words are possible and are kept.
std::vector<Sample> makeWords(size_t count)
{
    const std::string consonants = cp1251::encode("бвгджзйклмнпрстфхцчшщ");
    const std::string vowels = cp1251::encode("аеиоуыэюя");
    const char softSign = cp1251::encode("ь")[0];
    std::mt19937 random(20240531);
    auto pick = [&](const std::string &from) { return from[random() % from.size()]; };
    std::vector<Sample> words;
    words.reserve(count);
    while (words.size() < count) {
        std::string word;
        std::vector<int> vowelPositions;
        const int syllables = 1 + int(random() % 5);
        for (int s = 0; s < syllables; ++s) {
            // A syllable has up to two consonants, a vowel, a closing consonant one time in four
            // and a soft sign one time in eight, which may directly follow the vowel.
            for (int c = int(random() % 3); c > 0; --c)
                word += pick(consonants);
            word += pick(vowels);
            // The size just after the vowel is appended is its position from 1: in "дом" the vowel
            // gives 2.
            vowelPositions.push_back(int(word.size()));
            if (random() % 4 == 0)
                word += pick(consonants);
            if (random() % 8 == 0)
                word += softSign;
        }
        // There is at least one syllable, so the list is not empty. The position stays right only
        // if upper-casing keeps one byte per letter.
        const int stress = vowelPositions[random() % vowelPositions.size()];
        words.push_back({cp1251::toUpper(word), stress});
    }
    return words;
}

const std::vector<Sample> &words()
{
    static const std::vector<Sample> all = makeWords(100000);
    return all;
}

void profileWords(benchmark::State &state, bool check)
{
    // Created on the first run and shared by both benchmarks, outside the timed loop.
    static const sonprobe::NormFreqLink link;
    if (!link.ok()) {
        state.SkipWithError(link.error().c_str());
        return;
    }
    // Fetched before the loop, so making the words is not timed.
    const auto &sample = words();
    for (auto _ : state) {
        for (const Sample &s : sample) {
            // A fresh object per word, so its construction and the copy of the text are part of
            // the measured time.
            sonprobe::TFonoSemWord word;
            word.Word = s.word;
            word.Stress = s.stress;
            // Without check, the test is skipped altogether. A word that fails it is not
            // calculated but still counts among the items below.
            if (check && !word.CheckWord(word.Word))
                continue;
            word.Calculate();
            benchmark::DoNotOptimize(word.Values);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(sample.size()));
}

// Calculate alone, and CheckWord with Calculate as the word command runs them.
void BM_Calculate(benchmark::State &state)
{
    profileWords(state, false);
}
void BM_CheckAndCalculate(benchmark::State &state)
{
    profileWords(state, true);
}

BENCHMARK(BM_Calculate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckAndCalculate)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
