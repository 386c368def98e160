// How long the main window takes to come up (everything but the splash's
// wait), in a program folder without plug-ins and in one with them; how long
// the safety copy of a large, changed document blocks its window; and how
// long pasting a large document does.
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/mainwindow.h"
#include "largetext.h"
#include "libload.h"
#include "plugins/pluginhost.h"
#include "rtfcodec.h"
#include "settingsstore.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolBar>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One start of the main window until its first paint, in nanoseconds.
qint64 startMainWindowOnce(int *items = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    TfmTavMain main;
    main.show();
    while (!main.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents(); // the first paint
    benchmark::DoNotOptimize(main.winId());
    const qint64 elapsed = clock.nsecsElapsed();
    if (items)
        *items = main.plugIns()->PlugInItemCount();
    main.close();
    return elapsed;
}

// The first window of a process also pays for the font list and the pictures
// (here in the build's program folder, with what lies there).
void BM_MainWindowStartupFirst(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(double(startMainWindowOnce()) / 1e9);
}
BENCHMARK(BM_MainWindowStartupFirst)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The program started from a folder of its own, in which it finds its
// plug-ins: a copy of this benchmark run with StartupSwitch prints the time of
// each start after a first one and then the number of plug-in items.
const char StartupSwitch[] = "--startup-in-own-folder";
constexpr int StartupRuns = 10;

int startupInOwnFolder()
{
    startMainWindowOnce(); // the first window's extra cost, not measured
    int items = 0;
    for (int i = 0; i < StartupRuns; ++i)
        std::printf("%lld\n", static_cast<long long>(startMainWindowOnce(&items)));
    std::printf("items %d\n", items);
    return EXIT_SUCCESS;
}

// Copies this program and `libraries` from the build's program folder into a
// fresh folder, runs the copy there, and times its starts.
void startupInFolder(benchmark::State &state, const QStringList &libraries)
{
    const QString here = QString::fromStdString(libload::programFolder());
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("bench_host"));
    if (!QFile::copy(QCoreApplication::applicationFilePath(), program)) {
        state.SkipWithError("the program cannot be copied");
        return;
    }
    for (const QString &library : libraries)
        if (!QFile::copy(here + library, folder.filePath(library))) {
            state.SkipWithError(
                (library + QStringLiteral(" is not beside the program")).toStdString().c_str());
            return;
        }
    QProcess copy;
    copy.start(program, {QLatin1String(StartupSwitch)});
    copy.waitForFinished(300000);
    const QStringList lines =
        QString::fromLocal8Bit(copy.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    if (copy.exitStatus() != QProcess::NormalExit || copy.exitCode() != 0 ||
        lines.size() != StartupRuns + 1) {
        state.SkipWithError(
            ("the program in its own folder failed: " + copy.readAllStandardError()).constData());
        return;
    }
    int run = 0;
    for (auto _ : state)
        state.SetIterationTime(lines[run++].toDouble() / 1e9);
    state.counters["items"] = lines.last().section(' ', 1).toInt();
}

// The settings store is all the program finds beside itself.
void BM_MainWindowStartup(benchmark::State &state)
{
    startupInFolder(state, {QStringLiteral("cfgvault.so")});
}
BENCHMARK(BM_MainWindowStartup)
    ->Iterations(StartupRuns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Start-up as users have it: the plug-ins and their companion libraries
// beside the program, all of them loaded (and the companions freed again) by
// the plug-in scan.
void BM_MainWindowStartupWithPlugIns(benchmark::State &state)
{
    startupInFolder(state, {QStringLiteral("cfgvault.so"), QStringLiteral("sonprobe.so"),
                            QStringLiteral("textprobe.so"), QStringLiteral("phonostat.so"),
                            QStringLiteral("pagepeek.so")});
}
BENCHMARK(BM_MainWindowStartupWithPlugIns)
    ->Iterations(StartupRuns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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

using bench::largeText;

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
    // Every minute's copy follows a change: a letter typed somewhere each
    // time, so every copy is written in full.
    const QString copy = window->AutoSaveName();
    qint64 copySize = -1;
    QTextCursor typing(window->Editor()->document());
    int typed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        typing.setPosition(int((qint64(typed++) * 7919) % state.range(0)));
        typing.insertText(QStringLiteral("ж"));
        state.ResumeTiming();
        window->tmrAutoSaveTimer();
        state.PauseTiming();
        const qint64 size = QFileInfo(copy).size();
        if (size <= copySize) {
            state.SkipWithError("the safety copy was not written after a change");
            break;
        }
        copySize = size;
        state.ResumeTiming();
    }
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
    if (argc == 2 && std::strcmp(argv[1], StartupSwitch) == 0)
        return startupInOwnFolder();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
