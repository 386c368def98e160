// The writing plug-in's targets, offscreen, with the norms from phonostat.so
// and the installed thesaurus:
// - the synonyms window from the key to its first painting (the word at the
//   caret, the lookup through the stems, the ranking, the window painted),
//   the first time in the run (thesaurus and spelling dictionary loaded) and
//   afterwards;
// - ranking the open window's list on another pole;
// - marking a 1,000,000-character document for a pole through the program's
//   overlays, slice by slice: the idle time in all and the longest slice,
//   with the word profiles cached afresh and as the run keeps them; a
//   keystroke without and with the marks;
// - tarnavel-cli polewords on a 100 MB text, Windows-1251 and UTF-8.
#include "../prose.h"
#include "../textprobe/benchtext.h"

#include "document/overlayservice.h"
#include "document/textoverlays.h"

#include "spelling/spellhighlighter.h"
#include "spelling/spellservice.h"

#include "documentword.h"
#include "polepanel.h"
#include "synonymswindow.h"
#include "thesaurus.h"

#include "normfreqlink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// A document window as the program hands it over: a widget with a child
// editor named "Editor", carrying the program's overlays.
struct Document
{
    explicit Document(const QString &text)
    {
        editor = new QTextEdit(&window);
        editor->setObjectName(QStringLiteral("Editor"));
        (new QVBoxLayout(&window))->addWidget(editor);
        editor->setPlainText(text);
        overlays = new TextOverlays(editor);
        window.resize(800, 600);
        window.show();
    }
    QWidget window;
    QTextEdit *editor;
    TextOverlays *overlays;
};

const QString Paragraph = QStringLiteral(
    "Устройтесь поудобнее и позвольте себе отдохнуть. С каждым вдохом тело становится мягче, "
    "представьте тихий лес, нежный свет и шелест листвы.");

void openSynonyms(Document &document, int caret)
{
    QTextCursor cursor(document.editor->document());
    cursor.setPosition(caret);
    document.editor->setTextCursor(cursor);
    const wordpick::DocumentWord word = wordpick::wordAtCaret(document.editor);
    wordpick::Thesaurus *thesaurus = wordpick::Thesaurus::shared(wordpick::processLanguage());
    wordpick::SynonymsWindow window(document.editor, word, thesaurus->lookUp(word.text));
    window.show();
    benchmark::DoNotOptimize(window.grab()); // painted
}

// "нежный" inflected, so the first lookup loads the spelling dictionary too.
void BM_SynonymsWindowFirst(benchmark::State &state)
{
    Document document(QStringLiteral("Тихий голос нежной волной."));
    for (auto _ : state)
        openSynonyms(document, 14);
}
BENCHMARK(BM_SynonymsWindowFirst)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SynonymsWindow(benchmark::State &state)
{
    Document document(Paragraph);
    const int caret = int(Paragraph.indexOf(QStringLiteral("нежный"))) + 2;
    for (auto _ : state)
        openSynonyms(document, caret);
}
BENCHMARK(BM_SynonymsWindow)->Unit(benchmark::kMillisecond);

void BM_RerankOnAnotherPole(benchmark::State &state)
{
    Document document(Paragraph);
    QTextCursor cursor(document.editor->document());
    cursor.setPosition(int(Paragraph.indexOf(QStringLiteral("нежный"))) + 2);
    document.editor->setTextCursor(cursor);
    const wordpick::DocumentWord word = wordpick::wordAtCaret(document.editor);
    wordpick::SynonymsWindow window(
        document.editor, word, wordpick::Thesaurus::shared(wordpick::processLanguage())->lookUp(word.text));
    window.show();
    int pole = 0;
    for (auto _ : state) {
        window.showPole(pole);
        pole = (pole + 7) % wordpick::PoleCount;
        benchmark::DoNotOptimize(window.list()->topLevelItemCount());
    }
    state.counters["candidates"] = double(window.synonyms().candidates().size());
}
BENCHMARK(BM_RerankOnAnotherPole)->Unit(benchmark::kMillisecond);

// Marks the whole document slice by slice, as the idle timer would.
void markAll(benchmark::State &state, bool freshCache)
{
    Document document(QString::fromStdU16String(utf16Of(makeText(1'000'000))));
    wordpick::ValueCache kept;
    double longest = 0, slices = 0, marks = 0;
    int layer = 0; // each panel adds the next layer
    for (auto _ : state) {
        ++layer;
        wordpick::ValueCache fresh;
        wordpick::PolePanel panel(&document.window, overlayservice::table(), freshCache ? fresh : kept);
        QElapsedTimer slice;
        bool more = true;
        double count = 0, worst = 0;
        while (more) {
            slice.start();
            more = document.overlays->markSlice();
            worst = std::max(worst, slice.nsecsElapsed() / 1e6);
            ++count;
        }
        longest = std::max(longest, worst);
        slices = count;
        if (!panel.isComplete())
            return state.SkipWithError("not all marked");
        state.PauseTiming();
        marks = 0;
        document.overlays->forEachMark(layer, [&](int, QStringView, int) { ++marks; });
        state.ResumeTiming();
    }
    state.counters["slices"] = slices;
    state.counters["marks"] = marks;
    state.counters["longest_slice_ms"] = longest;
}

void BM_MarkMillionCharacters(benchmark::State &state)
{
    markAll(state, true);
}
BENCHMARK(BM_MarkMillionCharacters)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MarkMillionCharactersCached(benchmark::State &state)
{
    markAll(state, false);
}
BENCHMARK(BM_MarkMillionCharactersCached)->Unit(benchmark::kMillisecond)->Iterations(3);

// One keystroke (a letter typed and taken back, so two edits) in a
// 1,000,000-character document and what follows it at once (the paragraphs
// in view checked or marked again): alone, with the marks, with the spell
// check, with both. The text is of real words: painting hundreds of
// underlines in view would cost the editor more than anything measured here.
void keystrokes(benchmark::State &state, bool marks, bool spelling)
{
    // Real words, so that the spell check underlines few.
    std::string prose;
    for (const std::string &line : bench::proseLines(1'000'000, 7))
        prose += line + '\n';
    Document document(QString::fromStdU16String(utf16Of(prose)));
    if (spelling) {
        auto *highlighter = new SpellHighlighter(document.editor);
        TextOverlays *overlays = document.overlays;
        highlighter->setUnderlineSink(
            [overlays](const QList<QTextEdit::ExtraSelection> &underlines) { overlays->setUnderlines(underlines); });
        QElapsedTimer waited;
        waited.start();
        while (!(highlighter->isActive() && !highlighter->service()->isLoading()) && waited.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!highlighter->isActive())
            return state.SkipWithError("no spelling dictionaries");
        highlighter->checkVisible();
    }
    wordpick::ValueCache cache;
    std::unique_ptr<wordpick::PolePanel> panel;
    if (marks) {
        panel = std::make_unique<wordpick::PolePanel>(&document.window, overlayservice::table(), cache);
        while (document.overlays->markSlice()) {
        }
    }
    QTextCursor cursor(document.editor->document());
    cursor.setPosition(500);
    for (auto _ : state) {
        cursor.insertText(QStringLiteral("л"));
        QApplication::processEvents();
        cursor.deletePreviousChar();
        QApplication::processEvents();
    }
}

void BM_Keystroke(benchmark::State &state)
{
    keystrokes(state, false, false);
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeWithMarks(benchmark::State &state)
{
    keystrokes(state, true, false);
}
BENCHMARK(BM_KeystrokeWithMarks)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeWithSpelling(benchmark::State &state)
{
    keystrokes(state, false, true);
}
BENCHMARK(BM_KeystrokeWithSpelling)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeWithSpellingAndMarks(benchmark::State &state)
{
    keystrokes(state, true, true);
}
BENCHMARK(BM_KeystrokeWithSpellingAndMarks)->Unit(benchmark::kMicrosecond);

// tarnavel-cli polewords on a 100 MB text in a file.
void poleWords(benchmark::State &state, bool utf8)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(utf8 ? QStringLiteral("text-utf8.txt") : QStringLiteral("text-1251.txt"));
    if (!QFile::exists(path)) {
        std::string text = makeText(100'000'000);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return state.SkipWithError("cannot write the text");
        if (utf8) {
            file.write(QString::fromStdU16String(utf16Of(text)).toUtf8());
        } else {
            file.write(text.data(), qint64(text.size()));
        }
    }
    const qint64 bytes = QFile(path).size();
    for (auto _ : state) {
        QProcess cli;
        cli.start(QStringLiteral(TARNAVEL_CLI), {QStringLiteral("polewords"), path, QStringLiteral("--pole"),
                                                 QStringLiteral("Нежный")});
        if (!cli.waitForFinished(600000) || cli.exitCode() != 0)
            return state.SkipWithError("tarnavel-cli polewords failed");
        benchmark::DoNotOptimize(cli.readAllStandardOutput().size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void BM_PoleWords100MB1251(benchmark::State &state)
{
    poleWords(state, false);
}
BENCHMARK(BM_PoleWords100MB1251)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PoleWords100MBUtf8(benchmark::State &state)
{
    poleWords(state, true);
}
BENCHMARK(BM_PoleWords100MBUtf8)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const sonprobe::NormFreqLink norms;
    if (!norms.ok())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
