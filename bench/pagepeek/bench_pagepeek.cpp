// How long a report takes from the call to the preview until its window is
// open with the first page painted (the window is closed at once, inside the
// timing, as a user would close it).
#include "previewdriver.h"
#include "reportpages.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QTemporaryDir *folder = nullptr;

void preview(benchmark::State &state, const QString &page)
{
    PreviewDriver driver;
    if (!driver.loaded()) {
        state.SkipWithError("pagepeek.so cannot be loaded");
        return;
    }
    const QByteArray path = QFile::encodeName(page);
    for (auto _ : state) {
        const int shown = driver.run(path, [](QPrintPreviewDialog *dialog) {
            benchmark::DoNotOptimize(dialog->grab()); // the first paint
        });
        if (shown != 1) {
            state.SkipWithError("the preview did not open");
            return;
        }
    }
}

// The argument is the picture's resolution: 96 dpi for a chart drawn for
// the screen, 300 for the one the word report prints.
void BM_PreviewWordReport(benchmark::State &state)
{
    const QString page = folder->filePath("tmprpt.htm");
    const QString picture = folder->filePath("tmprpt.bmp");
    reportpages::writePicture(picture, QSize(640, 380), int(state.range(0)));
    reportpages::writeWordReport(page, "дом", picture, {0, 1, 2, 24});
    preview(state, page);
}
BENCHMARK(BM_PreviewWordReport)->Arg(96)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PreviewFullReport(benchmark::State &state)
{
    const QString page = folder->filePath("tmpfullrpt.htm");
    reportpages::writeFullReport(page, "/texts/дом.rtf", 150);
    preview(state, page);
}
BENCHMARK(BM_PreviewFullReport)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
