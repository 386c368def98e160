// How long the main window takes to come up (everything but the splash's
// wait), how long the safety copy of a large document blocks its window, and
// how long pasting a large document does.
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/mainwindow.h"
#include "libload.h"
#include "plugins/pluginhost.h"
#include "rtfcodec.h"
#include "settingsstore.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolBar>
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

// Start-up as users have it: the word plug-in and its companion libraries
// beside the program, all of them loaded (and the companions freed again) by
// the plug-in scan.
void BM_MainWindowStartupWithPlugIns(benchmark::State &state)
{
    const QString folder = QString::fromStdString(libload::programFolder());
    for (const char *file : {"sonprobe.so", "phonostat.so", "cfgvault.so", "pagepeek.so"})
        if (!QFile::exists(folder + QLatin1String(file))) {
            state.SkipWithError((std::string(file) + " is not beside the program").c_str());
            return;
        }
    startMainWindow(state);
    TfmTavMain main;
    state.counters["items"] = main.plugIns()->PlugInItemCount();
}
BENCHMARK(BM_MainWindowStartupWithPlugIns)->Unit(benchmark::kMillisecond);

// The plug-in scan of the program's folder alone, loading and freeing.
void BM_LoadPlugIns(benchmark::State &state)
{
    QMainWindow window;
    auto *list = new QActionGroup(&window);
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("Расчет"));
    QToolBar *bar = window.addToolBar(QStringLiteral("Расчет"));
    QList<QIcon> images;
    QWidget document;
    const QString folder = QString::fromStdString(libload::programFolder());
    for (auto _ : state) {
        PlugInHost host({&window, list, menu, bar, &images}, [&document] {
            return ActiveDocument{&document, QString()};
        });
        host.LoadPlugIns(folder);
        state.PauseTiming();
        host.UnloadPlugIns();
        images.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadPlugIns)->Unit(benchmark::kMillisecond);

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
