// Spell checking a Russian document of 1,000,000 characters: the whole check
// in idle-time slices (their sum and the longest one), the extra cost of a
// keystroke in the checked document, a keystroke and a page of scrolling in
// a text that is one paragraph of that size, and the memory of both
// dictionaries.
#include "document/textoverlays.h"
#include "spelling/spellchecker.h"
#include "spelling/spellhighlighter.h"
#include "spelling/spellservice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <ctime>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr int kCharacters = 1000000;

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// Word forms of the Russian dictionary as they stand in its word list.
QStringList dictionaryWords()
{
    QStringList words;
    QFile file(spelling::findDictionary(spelling::Language::Russian, spelling::dictionaryFolders())
                   .replace(QLatin1String(".aff"), QLatin1String(".dic")));
    if (!file.open(QIODevice::ReadOnly))
        return words;
    file.readLine(); // the count
    while (!file.atEnd()) {
        const QString word = QString::fromUtf8(file.readLine()).section(u'/', 0, 0).trimmed();
        if (word.size() > 1 && word.at(0).isLower())
            words << word;
    }
    return words;
}

// A text such as a book holds: common words often, rare words seldom (a
// Zipf distribution), sentences and paragraphs, one word in a hundred
// misspelt.
QString russianBook()
{
    const QStringList words = dictionaryWords();
    QString text;
    if (words.isEmpty())
        return text;
    std::mt19937 random(20261214);
    std::vector<double> weights(words.size());
    for (size_t i = 0; i < weights.size(); ++i)
        weights[i] = 1.0 / double(i + 1);
    std::shuffle(weights.begin(), weights.end(), random);
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    std::uniform_int_distribution<int> percent(0, 99);
    text.reserve(kCharacters + 100);
    int inSentence = 0;
    int inParagraph = 0;
    while (text.size() < kCharacters) {
        QString word = words.at(pick(random));
        if (percent(random) == 0 && word.size() > 3)
            std::swap(word[1], word[2]); // a typo
        if (inSentence == 0)
            word[0] = word[0].toUpper();
        text += word;
        if (++inSentence == 12) {
            text += QStringLiteral(". ");
            inSentence = 0;
            if (++inParagraph == 6) {
                text.back() = u'\n';
                inParagraph = 0;
            }
        } else {
            text += percent(random) < 10 ? QStringLiteral(", ") : QStringLiteral(" ");
        }
    }
    return text;
}

qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

const QString &book()
{
    static const QString text = russianBook();
    return text;
}

// Stops the benchmark with an error when there is nothing to time: no book
// without the Russian word list, no check without the dictionaries.
bool inputMissing(benchmark::State &state, bool checked)
{
    if (book().isEmpty() || (checked && !SpellService::dictionariesInstalled())) {
        state.SkipWithError(
            "the Hunspell dictionaries (hunspell-ru, hunspell-uk) are not installed");
        return true;
    }
    return false;
}

void waitForDictionaries(SpellService &service)
{
    QEventLoop loop;
    QObject::connect(&service, &SpellService::loadingFinished, &loop, &QEventLoop::quit);
    service.loadDictionaries();
    if (service.isLoading())
        loop.exec();
}

// Both dictionaries, as one process holds them.
void BM_DictionaryMemory(benchmark::State &state)
{
    for (auto _ : state) {
        const long before = residentKilobytes();
        spelling::SpellChecker checker(spelling::Language::Russian);
        const QStringList folders = spelling::dictionaryFolders();
        for (const auto language : {spelling::Language::Russian, spelling::Language::Ukrainian})
            checker.setDictionary(
                language, spelling::Dictionary::open(spelling::findDictionary(language, folders)));
        state.counters["MB"] = double(residentKilobytes() - before) / 1024.0;
        if (!checker.hasDictionary(spelling::Language::Russian) ||
            !checker.hasDictionary(spelling::Language::Ukrainian))
            state.SkipWithError("the dictionaries are not installed");
    }
}
BENCHMARK(BM_DictionaryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole document, slice by slice as idle time runs them, from a checker
// that has seen no word yet.
void BM_CheckWholeDocument(benchmark::State &state)
{
    if (inputMissing(state, true))
        return;
    for (auto _ : state) {
        SpellService service(spelling::Language::Russian, QStringLiteral("/nonexistent/words"));
        waitForDictionaries(service);
        QTextEdit editor;
        editor.resize(800, 600);
        editor.setPlainText(book());
        SpellHighlighter spelling(&editor, &service);
        // Wall time is what the user sees; processor time leaves out the
        // moments other processes of a busy machine had the processor.
        QElapsedTimer slice;
        qint64 total = 0;
        qint64 longest = 0;
        qint64 longestCpu = 0;
        int slices = 0;
        int over = 0;
        for (bool more = true; more; ++slices) {
            slice.start();
            const qint64 cpu = threadCpuNs();
            more = spelling.checkSlice();
            const qint64 ns = slice.nsecsElapsed();
            longestCpu = std::max(longestCpu, threadCpuNs() - cpu);
            total += ns;
            longest = std::max(longest, ns);
            over += ns > 10000000 ? 1 : 0;
        }
        state.SetIterationTime(double(total) / 1e9);
        state.counters["slices"] = slices;
        state.counters["slices_over_10ms"] = over;
        state.counters["longest_slice_ms"] = double(longest) / 1e6;
        state.counters["longest_slice_cpu_ms"] = double(longestCpu) / 1e6;
        state.counters["misspelt"] = double(spelling.misspeltSpans().size());
        state.SetBytesProcessed(int64_t(book().size()) * 2);
    }
}
BENCHMARK(BM_CheckWholeDocument)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// One typed letter in the middle of the checked document, with what the
// check does for it (the edit's bookkeeping and the check of the text in
// view), against the same edit without spell checking.
void keystroke(benchmark::State &state, bool checked)
{
    if (inputMissing(state, checked))
        return;
    SpellService service(spelling::Language::Russian, QStringLiteral("/nonexistent/words"));
    service.setEnabled(checked);
    if (checked)
        waitForDictionaries(service);
    QTextEdit editor;
    editor.resize(800, 600);
    editor.setPlainText(book());
    SpellHighlighter spelling(&editor, &service);
    while (spelling.checkSlice()) {
    }
    QTextCursor caret(editor.document());
    caret.setPosition(kCharacters / 2);
    editor.setTextCursor(caret);
    editor.ensureCursorVisible();
    spelling.checkVisible();
    int typed = 0;
    for (auto _ : state) {
        const bool erase = ++typed % 2 == 0; // type and take back, so the text stays
        QTextCursor cursor = editor.textCursor();
        if (erase)
            cursor.deletePreviousChar();
        else
            cursor.insertText(QStringLiteral("ы"));
        editor.setTextCursor(cursor);
        spelling.checkVisible();
    }
    service.setEnabled(true);
}

void BM_KeystrokeChecked(benchmark::State &state)
{
    keystroke(state, true);
}
BENCHMARK(BM_KeystrokeChecked)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeUnchecked(benchmark::State &state)
{
    keystroke(state, false);
}
BENCHMARK(BM_KeystrokeUnchecked)->Unit(benchmark::kMicrosecond);

// The book as one paragraph of 1,000,000 characters in an editor as the
// document window has it: the underlines shown with the overlays, the whole
// text checked.
struct OneParagraph
{
    SpellService service{spelling::Language::Russian, QStringLiteral("/nonexistent/words")};
    QTextEdit editor;
    TextOverlays *overlays = nullptr;
    SpellHighlighter *spelling = nullptr;

    explicit OneParagraph(bool checked)
    {
        service.setEnabled(checked);
        if (checked)
            waitForDictionaries(service);
        editor.resize(800, 600);
        editor.setPlainText(QString(book()).replace(u'\n', u' '));
        editor.show(); // laid out and scrollable, as on screen
        QElapsedTimer waited;
        waited.start();
        while (editor.verticalScrollBar()->maximum() == 0 && waited.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        overlays = new TextOverlays(&editor);
        spelling = new SpellHighlighter(&editor, &service);
        spelling->setUnderlineSink([this](const QList<QTextEdit::ExtraSelection> &underlines) {
            overlays->setUnderlines(underlines);
        });
        while (spelling->checkSlice()) {
        }
    }
    ~OneParagraph() { service.setEnabled(true); }
};

// One typed letter in the middle of the one paragraph and the check of the
// text in view that follows it, with the check (argument 1) and without it
// (0): the editor alone lays out the whole paragraph again.
void BM_KeystrokeOneParagraph(benchmark::State &state)
{
    const bool checked = state.range(0) != 0;
    if (inputMissing(state, checked))
        return;
    OneParagraph text(checked);
    QTextCursor caret(text.editor.document());
    caret.setPosition(kCharacters / 2);
    text.editor.setTextCursor(caret);
    text.editor.ensureCursorVisible();
    text.spelling->checkVisible();
    int typed = 0;
    for (auto _ : state) {
        const bool erase = ++typed % 2 == 0; // type and take back, so the text stays
        QTextCursor cursor = text.editor.textCursor();
        if (erase)
            cursor.deletePreviousChar();
        else
            cursor.insertText(QStringLiteral("ы"));
        text.editor.setTextCursor(cursor);
        text.spelling->checkVisible();
    }
    state.counters["underlines_shown"] = double(text.editor.extraSelections().size());
}
BENCHMARK(BM_KeystrokeOneParagraph)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A page down (and back up) in the middle of the one paragraph, with the
// underlines of what came into view (argument 1) or without the check (0).
void BM_ScrollOneParagraph(benchmark::State &state)
{
    const bool checked = state.range(0) != 0;
    if (inputMissing(state, checked))
        return;
    OneParagraph text(checked);
    QScrollBar *bar = text.editor.verticalScrollBar();
    const int middle = bar->maximum() / 2;
    int step = 0;
    for (auto _ : state) {
        bar->setValue(middle + (++step % 2) * bar->pageStep());
        text.spelling->checkVisible();
    }
    bar->setValue(middle);
    text.spelling->checkVisible();
    QApplication::processEvents(); // the overlays' own showing of what is in view
    state.counters["underlines_shown"] = double(text.editor.extraSelections().size());
}
BENCHMARK(BM_ScrollOneParagraph)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
