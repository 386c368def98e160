// The RTF codec's speed and memory on a 20 MB document like the ones
// LibreOffice writes (60,000 paragraphs of Russian text with bold, italic and
// coloured words every few words), and on small documents of shapes that once
// cost far more than their size (each must read in well under a second).
//
//   rtf_bench                          the benchmarks
//   rtf_bench --write-sample=FILE.rtf  writes the 20 MB document, e.g. to time
//                                      other programs on the same file
#include "rtfcodec.h"
#include "samples.h"
#include "shapes.h"
#include "tokenizer.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr int Paragraphs = 60000;

const QByteArray &loSample()
{
    static const QByteArray bytes = samples::libreOfficeStyle(Paragraphs);
    return bytes;
}

const QByteArray &wordSample()
{
    static const QByteArray bytes = samples::wordStyle(Paragraphs);
    return bytes;
}

const QByteArray &pictureSample()
{
    static const QByteArray bytes = samples::pictures(20);
    return bytes;
}

// The process's resident memory and its high-water mark, in bytes.
long long statusBytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0)
            return std::stoll(line.substr(n + 1)) * 1024;
    return 0;
}

// Resets the high-water mark of resident memory (Linux).
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void tokenize(benchmark::State &state, const QByteArray &rtf)
{
    for (auto _ : state) {
        rtf::Tokenizer tokens(rtf.constData(), size_t(rtf.size()));
        size_t count = 0;
        while (tokens.next().kind != rtf::Token::End)
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * rtf.size());
}

void read(benchmark::State &state, const QByteArray &rtf)
{
    long long before = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto *document = new QTextDocument;
        before = statusBytes("VmRSS:");
        resetPeak();
        state.ResumeTiming();
        rtf::read(rtf, document);
        state.PauseTiming();
        peak = statusBytes("VmHWM:");
        delete document;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * rtf.size());
    state.counters["file_MB"] = double(rtf.size()) / 1e6;
    state.counters["peak_RSS_MB"] = double(peak) / 1e6;
    // What the file and the reading need together, against the file's size.
    state.counters["peak_x_file"] = double(peak - before + rtf.size()) / double(rtf.size());
}

void BM_TokenizeLibreOffice(benchmark::State &state)
{
    tokenize(state, loSample());
}
void BM_TokenizeWord(benchmark::State &state)
{
    tokenize(state, wordSample());
}
void BM_TokenizePictures(benchmark::State &state)
{
    tokenize(state, pictureSample());
}
void BM_ReadLibreOffice(benchmark::State &state)
{
    read(state, loSample());
}
void BM_ReadWord(benchmark::State &state)
{
    read(state, wordSample());
}
void BM_ReadPictures(benchmark::State &state)
{
    read(state, pictureSample());
}

void BM_WriteLibreOfficeDocument(benchmark::State &state)
{
    QTextDocument document;
    rtf::read(loSample(), &document);
    qsizetype written = 0;
    for (auto _ : state) {
        const QByteArray rtf = rtf::write(document);
        written = rtf.size();
        benchmark::DoNotOptimize(rtf.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * written);
    state.counters["characters"] = document.characterCount();
    state.counters["written_MB"] = double(written) / 1e6;
}

// Shapes: the argument is the number of items, rows or fonts.
void BM_ReadWordNumberedList(benchmark::State &state)
{
    read(state, shapes::wordNumberedList(int(state.range(0))));
}
void BM_ReadPnNumberedList(benchmark::State &state)
{
    read(state, shapes::pnNumberedList(int(state.range(0))));
}
void BM_ReadWideRowTables(benchmark::State &state)
{
    read(state, shapes::wideRowTables(10, int(state.range(0))));
}
void BM_ReadDriftingEdgesTable(benchmark::State &state)
{
    read(state, shapes::driftingEdgesTable(int(state.range(0)), 10));
}
void BM_ReadManyFonts(benchmark::State &state)
{
    read(state, shapes::manyFonts(int(state.range(0))));
}

BENCHMARK(BM_ReadWordNumberedList)
    ->Arg(8000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ReadPnNumberedList)->Arg(15000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadWideRowTables)->Arg(780)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadDriftingEdgesTable)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadManyFonts)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_TokenizeLibreOffice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TokenizeWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TokenizePictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLibreOffice)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadWord)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadPictures)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteLibreOfficeDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--write-sample=", 15) == 0) {
            QFile file(QString::fromLocal8Bit(argv[i] + 15));
            if (!file.open(QIODevice::WriteOnly) || file.write(loSample()) != loSample().size()) {
                std::fprintf(stderr, "cannot write %s\n", argv[i] + 15);
                return 1;
            }
            return 0;
        }
    }
    // The editor's setting: a GUI application (headless where there is no display).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
