// The letter scan of phonostat.so against a plain byte histogram over the same
// ~100 MB of Windows-1251 Russian text.
#include "cp1251.h"
#include "libload.h"
#include "phonostat.h"
#include "prose.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Russian prose-like text (bench/prose.h).
struct Corpus
{
    // The second argument is the random seed, not a code page. Lines are added until their sizes
    // reach 104,857,600 bytes, so the total overshoots by less than one line.
    std::vector<std::string> lines = bench::proseLines(100u * 1024 * 1024, 1251);
    // Must stay declared after lines: members are initialised in declaration order, and this
    // lambda reads lines.
    size_t bytes = [this] {
        size_t total = 0;
        for (const auto &line : lines)
            total += line.size();
        return total;
    }();

    static int32_t count(void *self) { return int32_t(static_cast<Corpus *>(self)->lines.size()); }
    // Hands out a pointer into the stored string, without a copy. It stays valid because lines is
    // not changed after construction.
    static const char *line(void *self, int32_t i, int32_t *length)
    {
        const std::string &l = static_cast<Corpus *>(self)->lines[size_t(i)];
        *length = int32_t(l.size());
        return l.data();
    }
};

// Built on the first call and then shared, so both benchmarks read the same text. They call it
// before their timed loops, which keeps the generation out of the timing.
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
            // Read as unsigned: Cyrillic bytes lie above 127, and as signed char they would give
            // negative indexes into count.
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
    // decltype only takes the function's type from the header; the address comes from the library
    // at run time.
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
