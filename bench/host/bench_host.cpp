// How long the main window takes to come up (everything but the splash's
// wait), how long the safety copy of a large document blocks its window, and
// how long pasting a large document does.
#include "editorwindow.h"
#include "mainwindow.h"
#include "richedit.h"
#include "rtfcodec.h"
#include "settingsstore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void startMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        TfmTavMain main;
        main.show();
        while (!main.windowHandle()->isExposed())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents(); // the first paint
        benchmark::DoNotOptimize(main.winId());
        state.PauseTiming();
        main.close();
        state.ResumeTiming();
    }
}

// The first window of a process also pays for the font list and the pictures.
void BM_MainWindowStartupFirst(benchmark::State &state)
{
    startMainWindow(state);
}
BENCHMARK(BM_MainWindowStartupFirst)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MainWindowStartup(benchmark::State &state)
{
    startMainWindow(state);
}
BENCHMARK(BM_MainWindowStartup)->Unit(benchmark::kMillisecond);

QString largeText(int characters)
{
    const QString paragraph = QStringLiteral(
        "Вы слышите мой голос, и с каждым словом ваше тело становится все спокойнее. "
        "Дыхание ровное, мысли плывут медленно, как облака над тихой рекой.\n");
    QString text;
    text.reserve(characters);
    while (text.size() < characters)
        text += paragraph;
    text.truncate(characters);
    return text;
}

void BM_AutoSave(benchmark::State &state)
{
    QTemporaryDir dir;
    TfmTavMain main;
    main.show();
    TfmTavEditor *window = main.FileNew();
    window->AssignDocumentName(dir.filePath(QStringLiteral("large.rtf")));
    window->Editor()->setPlainText(largeText(int(state.range(0))));
    // Formatting as a writer would use it: some bold and italic runs.
    QTextCursor cursor(window->Editor()->document());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int at = 0; at + 40 < state.range(0); at += 5000) {
        cursor.setPosition(at);
        cursor.setPosition(at + 40, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(bold);
    }
    for (auto _ : state)
        window->tmrAutoSaveTimer();
    state.SetBytesProcessed(state.iterations() * state.range(0));
    window->Editor()->document()->setModified(false);
    main.close();
}
BENCHMARK(BM_AutoSave)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The part of the copy that is the RTF writer's.
void BM_AutoSaveRtfOnly(benchmark::State &state)
{
    QTextDocument document;
    document.setPlainText(largeText(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::write(document));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AutoSaveRtfOnly)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A whole large document pasted from the clipboard as RTF (about 20 MB for
// three million characters): the window is blocked for this long ...
QByteArray largeRtf(int characters)
{
    QTextDocument document;
    document.setPlainText(largeText(characters));
    return rtf::write(document);
}

void BM_PasteRtf(benchmark::State &state)
{
    const QByteArray bytes = largeRtf(int(state.range(0)));
    TfmTavMain main;
    main.show();
    for (auto _ : state) {
        state.PauseTiming();
        TfmTavEditor *window = main.FileNew();
        auto *data = new QMimeData;
        data->setData(QStringLiteral("text/rtf"), bytes);
        QGuiApplication::clipboard()->setMimeData(data);
        state.ResumeTiming();
        main.actions().EditPasteCmd->trigger();
        QCoreApplication::processEvents(); // the controls follow the paste
        state.PauseTiming();
        window->Editor()->document()->setModified(false);
        window->close();
        state.ResumeTiming();
    }
    state.counters["rtf_bytes"] = double(bytes.size());
    QGuiApplication::clipboard()->clear();
    main.close();
}
BENCHMARK(BM_PasteRtf)->Arg(3000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// ... of which this much is the RTF reader's own.
void BM_PasteRtfReaderOnly(benchmark::State &state)
{
    const QByteArray bytes = largeRtf(int(state.range(0)));
    for (auto _ : state) {
        QTextDocument document;
        benchmark::DoNotOptimize(rtf::read(bytes, &document));
    }
}
BENCHMARK(BM_PasteRtfReaderOnly)->Arg(3000000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
