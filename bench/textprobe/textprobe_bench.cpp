// The text profile: the library's statistics of a text (UTF-16 as the editor
// holds it, Windows-1251 lines as the tool reads it) with the leading sounds
// and the values, and the carrier words of every pole, over a generated
// Russian text of a few thousand distinct words that repeat as in real prose.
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

const cli::Phonostat &library()
{
    static const cli::Phonostat instance;
    return instance;
}

bool ready(benchmark::State &state)
{
    std::string problem = library().problem();
    if (problem.empty() && !link().ok())
        problem = link().error();
    if (!problem.empty())
        state.SkipWithError(problem.c_str());
    return problem.empty();
}

// The profile as the plug-in's item runs it: the editor's UTF-16 text as the
// library's lines, its statistics, the leading sounds and the 25 values.
void BM_TextProfile(benchmark::State &state)
{
    if (!ready(state))
        return;
    const std::u16string text = utf16Of(makeText(size_t(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            textprobe::profileOf(library(), *textprobe::unmarkedLines(text), 2));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_TextProfile)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The profile of Windows-1251 lines, as the command-line tool reads a file.
void BM_TextProfileCp1251(benchmark::State &state)
{
    if (!ready(state))
        return;
    const auto lines = linetext::LineText::own(makeText(size_t(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(textprobe::profileOf(library(), *lines, int(state.range(1))));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(lines->bytes().size()));
}
BENCHMARK(BM_TextProfileCp1251)
    ->Args({1'000'000, 1})
    ->Args({1'000'000, 2})
    ->Args({100'000'000, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
