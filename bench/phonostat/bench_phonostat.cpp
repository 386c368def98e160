// The letter scan of phonostat.so against a plain byte histogram over the same
// ~100 MB of Windows-1251 Russian text.
#include "cp1251.h"
#include "libload.h"
#include "phonostat.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Russian prose-like text: words drawn from a small vocabulary, capitalised
// sentence starts, punctuation, lines of about 70 characters.
struct Corpus
{
    std::vector<std::string> lines;
    size_t bytes = 0;

    Corpus()
    {
        const char *words[] = {
            "дом",   "мать",       "лес",        "жизнь",    "спокойно", "глубоко", "дыхание",
            "тепло", "расслабься", "чувствуешь", "медленно", "ты",       "и",       "в",
            "на",    "сейчас",     "всё",        "тело",     "мягкий",   "свет",    "погружаешься",
            "легко", "ощущение",   "приятное",   "веки",     "тяжелеют", "сон",     "голос"};
        std::vector<std::string> vocab;
        for (const char *w : words)
            vocab.push_back(cp1251::encode(w));
        std::mt19937 rng(1251);
        std::uniform_int_distribution<size_t> pick(0, vocab.size() - 1);
        std::string line;
        bool sentenceStart = true;
        while (bytes < 100u * 1024 * 1024) {
            std::string w = vocab[pick(rng)];
            if (sentenceStart)
                w[0] = char(cp1251::toUpper(static_cast<unsigned char>(w[0])));
            sentenceStart = rng() % 9 == 0;
            line += w;
            line += sentenceStart ? ". " : (rng() % 7 == 0 ? ", " : " ");
            if (line.size() > 70) {
                bytes += line.size();
                lines.push_back(std::move(line));
                line.clear();
            }
        }
    }

    static int32_t count(void *self) { return int32_t(static_cast<Corpus *>(self)->lines.size()); }
    static const char *line(void *self, int32_t i, int32_t *length)
    {
        const std::string &l = static_cast<Corpus *>(self)->lines[size_t(i)];
        *length = int32_t(l.size());
        return l.data();
    }
};

Corpus &corpus()
{
    static Corpus c;
    return c;
}

void ByteHistogram(benchmark::State &state)
{
    Corpus &c = corpus();
    const LineList list{&c, &Corpus::count, &Corpus::line};
    for (auto _ : state) {
        std::array<uint64_t, 256> count{};
        // The same line-by-line access the scan has, then the plain loop.
        const int32_t n = list.Count(list.Context);
        for (int32_t i = 0; i < n; ++i) {
            int32_t length = 0;
            const auto *p =
                reinterpret_cast<const unsigned char *>(list.Line(list.Context, i, &length));
            for (int32_t k = 0; k < length; ++k)
                count[p[k]]++;
        }
        benchmark::DoNotOptimize(count.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.bytes));
}

void LetterScan(benchmark::State &state)
{
    Corpus &c = corpus();
    const LineList list{&c, &Corpus::count, &Corpus::line};
    libload::Library lib("phonostat");
    auto countSoundChar = lib.resolve<decltype(&CountSoundChar)>("CountSoundChar");
    if (!countSoundChar) {
        state.SkipWithError(("phonostat.so: " + lib.error()).c_str());
        return;
    }
    for (auto _ : state) {
        SoundRow out[PHONOSTAT_ROWS];
        countSoundChar(&list, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.bytes));
}

BENCHMARK(ByteHistogram)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LetterScan)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
