// The text profile: tallying a text's sounds (UTF-16 as the editor holds it,
// Windows-1251 as the tool reads it), the profile from the tally, and the
// carrier words of every pole, over a generated Russian text of a few thousand
// distinct words that repeat as in real prose.
#include "benchtext.h"
#include "normfreqlink.h"
#include "textprofile.h"

#include "cp1251.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

const sonprobe::NormFreqLink &link()
{
    static const sonprobe::NormFreqLink instance;
    return instance;
}

void BM_TallyUtf16(benchmark::State &state)
{
    const std::u16string text = utf16Of(makeText(size_t(state.range(0))));
    for (auto _ : state) {
        textprobe::SoundTally tally;
        tally.addUtf16(text);
        benchmark::DoNotOptimize(tally);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_TallyUtf16)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_TallyCp1251(benchmark::State &state)
{
    const std::string text = makeText(size_t(state.range(0)));
    for (auto _ : state) {
        textprobe::SoundTally tally;
        tally.addCp1251(text);
        benchmark::DoNotOptimize(tally);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_TallyCp1251)->Arg(1'000'000)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

// Tally and profile together, as the plug-in's item runs them.
void BM_TextProfile(benchmark::State &state)
{
    if (!link().ok()) {
        state.SkipWithError(link().error().c_str());
        return;
    }
    const std::u16string text = utf16Of(makeText(1'000'000));
    for (auto _ : state) {
        textprobe::SoundTally tally;
        tally.addUtf16(text);
        benchmark::DoNotOptimize(textprobe::profileOf(tally));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_TextProfile)->Unit(benchmark::kMillisecond);

// The words of the text, every word's profile, and the carriers of all 50
// poles.
void BM_CarrierWords(benchmark::State &state)
{
    if (!link().ok()) {
        state.SkipWithError(link().error().c_str());
        return;
    }
    const std::u16string text = utf16Of(makeText(1'000'000));
    for (auto _ : state) {
        textprobe::WordTally words;
        words.addUtf16(text);
        const textprobe::CarrierIndex index(words);
        for (int pole = 0; pole < 2 * sonprobe::ScaleCount; ++pole)
            benchmark::DoNotOptimize(index.carriersOf(pole));
    }
}
BENCHMARK(BM_CarrierWords)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
