// The text plug-in's items on a 1,000,000-character Russian text, from the
// key press to the window on the screen: taking the editor's text, the
// analysis through phonostat.so, building and showing the window (offscreen).
#include "benchtext.h"
#include "profilewindow.h"
#include "soundswindow.h"

#include <QApplication>
#include <QTextEdit>

#include <benchmark/benchmark.h>

namespace {

// A widget that parents a text editor filled with one million generated characters. The benchmarks
// pass only the window to documentText(), and the window, as the editor's parent, deletes the
// editor.
struct Document
{
    Document()
    {
        editor = new QTextEdit(&window);
        editor->setObjectName(QStringLiteral("Editor"));
        const std::u16string text = utf16Of(makeText(1'000'000));
        editor->setPlainText(QString::fromStdU16String(text));
    }
    QWidget window;
    QTextEdit *editor;
};

Document &document()
{
    // Built on the first call, which comes after main() has made the QApplication that widgets
    // need; a plain global would be built too early.
    static Document instance;
    return instance;
}

void BM_SoundMakeup(benchmark::State &state)
{
    // Taken once before the loop, so the time covers the analysis alone, while the window
    // benchmarks below take the text again in each iteration.
    const textprobe::DocumentText text = textprobe::documentText(&document().window);
    for (auto _ : state) {
        textprobe::SoundsReport report;
        QString error;
        textprobe::analyseSounds(text, QStringLiteral("Документ1"), &report, &error);
        benchmark::DoNotOptimize(report.makeup.Sounds);
    }
}
BENCHMARK(BM_SoundMakeup)->Unit(benchmark::kMillisecond);

void BM_OpenSoundsWindow(benchmark::State &state)
{
    for (auto _ : state) {
        const textprobe::DocumentText text = textprobe::documentText(&document().window);
        textprobe::SoundsReport report;
        QString error;
        textprobe::analyseSounds(text, QStringLiteral("Документ1"), &report, &error);
        textprobe::TextSoundsWindow window(report);
        window.show();
        // show() leaves the painting to queued events, so they are run here to count the drawing
        // in the time. The window's destruction at the end of the iteration counts too.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenSoundsWindow)->Unit(benchmark::kMillisecond);

void BM_OpenProfileWindow(benchmark::State &state)
{
    for (auto _ : state) {
        const textprobe::DocumentText text = textprobe::documentText(&document().window);
        textprobe::ProfileReport report;
        QString error;
        textprobe::analyseProfile(text, QStringLiteral("Документ1"), &report, &error);
        textprobe::TextProfileWindow window(report);
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenProfileWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the QApplication, which picks its platform while it is constructed. A
    // value already set, such as xcb, is kept; unset or empty becomes offscreen, so no display is
    // needed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
