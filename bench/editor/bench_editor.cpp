// A writer's long document (one million characters): what counting its words
// costs, what a keystroke costs while the status bar shows the count, and how
// long Find and Replace All take.
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "document/textsearch.h"
#include "document/wordcount.h"
#include "frame/mainwindow.h"
#include "largetext.h"
#include "frame/wordcountpanel.h"
#include "settingsstore.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int Characters = 1000000;

using bench::largeText;

void BM_CountWordsOfDocument(benchmark::State &state)
{
    QTextDocument document;
    document.setPlainText(largeText(Characters));
    for (auto _ : state)
        benchmark::DoNotOptimize(wordcount::inDocument(document));
    state.SetBytesProcessed(state.iterations() * Characters * 2);
    state.counters["words"] = wordcount::inDocument(document);
}
BENCHMARK(BM_CountWordsOfDocument)->Unit(benchmark::kMillisecond);

void BM_CountWordsOfSelection(benchmark::State &state)
{
    QTextDocument document;
    document.setPlainText(largeText(Characters));
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    for (auto _ : state)
        benchmark::DoNotOptimize(wordcount::inSelection(all));
    state.SetBytesProcessed(state.iterations() * Characters * 2);
}
BENCHMARK(BM_CountWordsOfSelection)->Unit(benchmark::kMillisecond);

// One typed letter in the middle of the document, with everything the
// window does at once (status panels, commands, the word count's timer), but
// not the count itself, which waits until the typing rests. With the argument
// 0 the word count follows no document: what the panel adds per keystroke is
// the difference.
void BM_Keystroke(benchmark::State &state)
{
    TfmTavMain main(QSize(1024, 768));
    main.show();
    TfmTavEditor *window = main.FileNew();
    TRichEdit *editor = window->Editor();
    editor->setPlainText(largeText(Characters));
    QTextCursor middle = editor->textCursor();
    middle.setPosition(Characters / 2);
    editor->setTextCursor(middle);
    editor->setFocus();
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents(); // the layout's first steps
    if (state.range(0) == 0)
        main.findChild<WordCountPanel *>()->follow(nullptr);
    const QString before = main.statusPanel(3)->text();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ж"));
        QCoreApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier,
                          QStringLiteral("ж"));
        QCoreApplication::sendEvent(editor, &release);
        QCoreApplication::processEvents();
    }
    if (main.statusPanel(3)->text() != before)
        state.SkipWithError("the words were counted while typing");
    editor->document()->setModified(false);
}
BENCHMARK(BM_Keystroke)->ArgName("word_count")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The search for a word that stands only at the document's end.
void BM_FindNext(benchmark::State &state)
{
    QTextDocument document;
    document.setPlainText(largeText(Characters) + QStringLiteral(" гипноз"));
    const TextSearch search(QStringLiteral("гипноз"), SearchOptions{false, true, false, false});
    for (auto _ : state)
        benchmark::DoNotOptimize(search.find(QTextCursor(&document)));
    state.SetBytesProcessed(state.iterations() * Characters * 2);
}
BENCHMARK(BM_FindNext)->Unit(benchmark::kMillisecond);

// Replacing a word that stands in every sentence (about 6,700 times).
void BM_ReplaceAll(benchmark::State &state)
{
    const QString text = largeText(Characters);
    const TextSearch search(QStringLiteral("голос"), SearchOptions{false, true, false, true});
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTextDocument document;
        document.setPlainText(text);
        state.ResumeTiming();
        replaced = search.replaceAll(document, QStringLiteral("тихий голос"));
    }
    state.SetBytesProcessed(state.iterations() * Characters * 2);
    state.counters["replaced"] = replaced;
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SettingsStore::setLibraryName(QStringLiteral("no-such-settings-store"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
