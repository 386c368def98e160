// The writing plug-in's windows in the real program: its two items in
// "Расчет" with their keys; the synonyms window on the word at the caret
// (replacing keeps case and format in one undo step, a moved stress re-ranks,
// a word without an entry still shows its own profile, no thesaurus says which
// packages to install); the pole panel's marks on a small document (both
// groups with their counts, following an edit, beside the spell underlines,
// never saved or copied, gone with the panel); and the command-line tool
// giving what the windows show for the same input.
#include "document/editorwindow.h"
#include "document/overlayservice.h"
#include "document/richedit.h"
#include "frame/mainwindow.h"
#include "qtestmain.h"
#include "spelling/spellhighlighter.h"
#include "spelling/spellservice.h"

#include "documentword.h"
#include "polechooser.h"
#include "polepanel.h"
#include "synonymswindow.h"
#include "wordpickitems.h"

#include "normfreqlink.h"
#include "settingskeys.h"
#include "settingsstore.h"

#include "testhelpers.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include "modaldriver.h"

#include <memory>

using namespace wordpick;

namespace {

// Runs the plug-in inside a real main window, which init() makes and cleanup() takes down around
// each test. One test goes through the menu's key and a modal window; others build SynonymsWindow
// directly on the word that wordAtCaret finds, or get the panel from runPoleMarks. What the
// windows show is compared with the objects behind them and, through runCli, with the printed
// lines of the command-line tool. The pole set in initTestCase is shared by the whole run, so a
// test that changes the remembered choice has to put it back.
constexpr int kLoadTimeoutMs = 120000;
// Later checks rest on this wording: "лилия" stands twice, at 0 and 13, and "гром" twice, so each
// heads its group; "ошибкка" is misspelt to bring out a spell underline.
const QString Relaxation = QStringLiteral(
    "Лилия, милая лилия. Грохот, гром и рык! Гром.\nТы спокойно дышишь, мила и легка, и ошибкка уходит.");

// Compares the whole caption and gives null when the item is not in the menu, so a caller can tell
// a missing plug-in from a wrong key.
QAction *item(TfmTavMain &main, const QString &caption)
{
    for (QAction *a : main.CalculatingMenu()->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

// Without an end it sets a bare caret. With one, the start is the anchor and the caret stands at
// the end, as after selecting forwards.
void placeCaret(QTextEdit *editor, int from, int to = -1)
{
    QTextCursor cursor(editor->document());
    cursor.setPosition(from);
    if (to >= 0)
        cursor.setPosition(to, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

// Rows follow the current ranking; after a new stress or pole the row has to be asked for again.
// -1 means the text is not listed.
int rowOf(const SynonymsWindow &window, const QString &text)
{
    const QList<Candidate> &c = window.synonyms().candidates();
    for (int i = 0; i < c.size(); ++i)
        if (c[i].text == text)
            return i;
    return -1;
}

// Returns the text under each mark of exactly this colour, alpha included. A format without a
// background still reports a colour, so the brush style is tested first; that keeps plain spell
// underlines out.
QStringList marked(QTextEdit *editor, uint32_t argb)
{
    QStringList words;
    for (const QTextEdit::ExtraSelection &s : editor->extraSelections())
        if (s.format.background().style() != Qt::NoBrush &&
            s.format.background().color() == QColor::fromRgba(argb))
            words << s.cursor.selectedText();
    return words;
}

// tarnavel-cli's output and status.
struct CliRun
{
    int status = -1;
    QStringList lines;
};
// Blocks until the tool ends, for at most a minute. The environment can be replaced so that a test
// points the tool at another thesaurus folder without changing its own process.
CliRun runCli(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TARNAVEL_CLI), args);
    process.waitForFinished(60000);
    CliRun run;
    // After a crash the exit code has no meaning, so the status becomes -1, which no test expects.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // The line break at the end of the output would add an empty last line; empty parts are
    // dropped so that the lists compare equal.
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

} // namespace

class WindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_norms.ok(), m_norms.error().c_str());
        // Sets the starting pole, on which the panel test and the first check of the chooser rely.
        SettingsStore::setRunValue(QString::fromLatin1(settingskeys::WordPickPole), QStringLiteral("Нежный"));
    }
    void init()
    {
        m_main = std::make_unique<TfmTavMain>(QSize(1024, 768));
        m_main->show();
    }
    void cleanup()
    {
        // Tests leave changed documents behind. The recorder has to exist before close(), so that
        // a question about saving is answered with No instead of waiting for a person.
        MessageRecorder answers(QMessageBox::No);
        m_main->close();
        m_main.reset();
    }

    // Runs first, before the thesaurus of the run is found.
    void noThesaurus()
    {
        QTemporaryDir empty;
        // Names an empty folder for this process while the window is asked for; encodeName gives
        // the path in the file system's own encoding.
        qputenv("TARNAVEL_THESPATH", QFile::encodeName(empty.path()));
        TfmTavEditor *window = m_main->FileNew();
        window->Editor()->setPlainText(QStringLiteral("лес"));
        MessageRecorder messages;
        runSynonyms(window);
        // Unset before the first check: a failing QCOMPARE leaves the function at once, and the
        // variable would stay set for the tests after it.
        qunsetenv("TARNAVEL_THESPATH");
        // One message has to name both packages, whatever the language of the word.
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(messages.messages[0].text.contains(QStringLiteral("mythes-ru")));
        QVERIFY(messages.messages[0].text.contains(QStringLiteral("mythes-uk")));

        // The tool is a process of its own, so it gets the empty folder through its own
        // environment. Status 1 stands for no thesaurus.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TARNAVEL_THESPATH"), empty.path());
        QCOMPARE(runCli({"synonyms", "лес", "--pole", "Нежный"}, env).status, 1);
    }

    void itemsAndKeys()
    {
        QAction *synonyms = item(*m_main, QStringLiteral("Подбор слова по звучанию"));
        QAction *marks = item(*m_main, QStringLiteral("Подсветка по признаку"));
        QVERIFY2(synonyms && marks, "wordpick.so is offered in Расчет");
        // Ctrl+F4 closes a document window, so the next free key.
        QCOMPARE(synonyms->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F5));
        QCOMPARE(marks->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5));

        // No other command of the program, nor of a document window, takes
        // either key.
        TfmTavEditor *window = m_main->FileNew();
        // Proof that the search below reaches the actions of the document window opened just
        // above. Without it, a search that missed them would find no clash and pass.
        bool closeKeySeen = false;
        for (QAction *a : m_main->findChildren<QAction *>())
            if (a != synonyms && a != marks)
                for (const QKeySequence &key : a->shortcuts()) {
                    closeKeySeen = closeKeySeen || key == QKeySequence(Qt::CTRL | Qt::Key_F4);
                    QVERIFY2(key != synonyms->shortcut() && key != marks->shortcut(),
                             qPrintable(a->objectName() + a->text()));
                }
        QVERIFY(closeKeySeen);

        // The key in the document opens the window; the document stays open.
        m_main->activateWindow();
        // Qt delivers a shortcut to the active window, so the key press further down would go
        // nowhere before this.
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        window->Editor()->setPlainText(QStringLiteral("Тихий лес"));
        // "лес" takes up 6 to 9, so 7 is inside it.
        placeCaret(window->Editor(), 7);
        QString title;
        // Set up before the key is pressed, because a modal window keeps control until it is
        // closed. The driver finds it by object name, reads its title and closes it.
        ModalDriver modals({{QStringLiteral("fmSynonyms"), [&](QWidget *w) {
                                 title = w->findChild<QLabel *>(QStringLiteral("lbWord"))->text();
                                 w->close();
                             }}},
                           20);
        window->Editor()->setFocus();
        QTest::keyClick(window->Editor(), Qt::Key_F5, Qt::ControlModifier);
        QTRY_VERIFY(modals.finished());
        // A window the test did not name, such as a message, would be listed here.
        QVERIFY2(modals.unexpected.isEmpty(), qPrintable(modals.unexpected.join(", ")));
        QCOMPARE(title, QStringLiteral("Слово: <b>лес</b>"));
        // The document must still be among the main window's children: the neighbouring key closes
        // it.
        QVERIFY(m_main->findChildren<TfmTavEditor *>().contains(window));
    }

    void replaceKeepsCaseAndFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("synonym");
        QTest::addColumn<QString>("expected");
        QTest::newRow("caret inside") << "Тихий лес." << 7 << -1 << "бор" << "Тихий бор.";
        QTest::newRow("caret after") << "Тихий лес." << 9 << -1 << "бор" << "Тихий бор.";
        QTest::newRow("capitalised") << "Лес шумит" << 0 << -1 << "бор" << "Бор шумит";
        // A selection this time, 6 to 9; the original is all capitals, so the synonym is too.
        QTest::newRow("capitals") << "ТИХИЙ ЛЕС" << 6 << 9 << "бор" << "ТИХИЙ БОР";
        // The selection from 5 to 10 takes a blank on either side. The replacement covers just the
        // word, so both blanks stay.
        QTest::newRow("selection with a blank") << "Тихий лес шумит" << 5 << 10 << "бор" << "Тихий бор шумит";
        // Two steps in one: "ласковый" first takes the ending of "Нежной", then its capital,
        // giving "Ласковой".
        QTest::newRow("in the word's form") << "Нежной рукой" << 2 << -1 << "ласковый" << "Ласковой рукой";
        QTest::newRow("no such form: as listed") << "Тихих домах" << 7 << -1 << "дворец" << "Тихих дворец";
    }
    void replaceKeepsCaseAndFormat()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, synonym);
        QFETCH(QString, expected);
        TfmTavEditor *window = m_main->FileNew();
        QTextEdit *editor = window->Editor();
        editor->setPlainText(text);
        editor->document()->clearUndoRedoStacks();
        // The word in bold red.
        const DocumentWord word = [&] {
            // The word is read from the editor's caret, so the caret is placed first; the
            // positions found then serve for the formatting below.
            placeCaret(editor, from, to);
            return wordAtCaret(editor);
        }();
        QVERIFY(word.isValid());
        // A cursor of its own, so the editor's caret or selection stays as the row set it.
        QTextCursor format(editor->document());
        format.setPosition(word.start);
        format.setPosition(word.end, QTextCursor::KeepAnchor);
        QTextCharFormat boldRed;
        boldRed.setFontWeight(QFont::Bold);
        boldRed.setForeground(Qt::red);
        format.mergeCharFormat(boldRed);
        // Formatting is an undo step as well. With the stack cleared, the replacement is the first
        // step on it, and the last check can count steps.
        editor->document()->clearUndoRedoStacks();
        const QString before = editor->toPlainText();

        SynonymsWindow synonyms(editor, word, Thesaurus::shared(ThesaurusLanguage::Russian)->lookUp(word.text));
        QVERIFY(synonyms.replaceWith(rowOf(synonyms, synonym)));
        QCOMPARE(editor->toPlainText(), expected);
        QTextCursor replaced(editor->document());
        // charFormat() describes the character before the cursor, so this reads the second letter
        // of the new word.
        replaced.setPosition(word.start + 2);
        QCOMPARE(replaced.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(replaced.charFormat().foreground().color(), QColor(Qt::red));
        // Length of the word put in: the expected text less what stood around the old word. For
        // "Нежной рукой" that is 14 - (12 - 6) = 8, the letters of "Ласковой".
        const int landed = int(expected.size() - (before.size() - word.text.size()));
        // The new word is left selected.
        QCOMPARE(editor->textCursor().selectedText(), expected.mid(word.start, landed));
        // One undo step.
        editor->undo();
        QCOMPARE(editor->toPlainText(), before);
        // Nothing more to undo: removing the old word, inserting the new one and formatting it
        // were a single step.
        QVERIFY(!editor->document()->isUndoAvailable());
    }

    // The word a window works on: the selection without what surrounds it,
    // else the word at the caret; nothing for a long selection or one over a
    // paragraph end.
    void wordAtTheCaret_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("word");
        QTest::newRow("inside") << "Тихий лес." << 7 << -1 << "лес";
        // The word takes up 6 to 9, and the caret counts as on it at both edges, here and in the
        // next row.
        QTest::newRow("at its start") << "Тихий лес." << 6 << -1 << "лес";
        QTest::newRow("after it") << "Тихий лес." << 9 << -1 << "лес";
        // The mark stays in the text that is returned; removing it is left to the lookup.
        QTest::newRow("stress mark") << "Тихий ле\u0301с." << 7 << -1 << "ле\u0301с";
        // An apostrophe between letters is part of a (Ukrainian) word, as an
        // optional break is; quotes around a word are not.
        QTest::newRow("apostrophe inside") << "Ця сім’я." << 4 << -1 << "сім’я";
        // Position 8 is behind the last letter, so the search goes back across the apostrophe and
        // must not stop at it.
        QTest::newRow("after the apostrophe") << "Ця сім'я." << 8 << -1 << "сім'я";
        QTest::newRow("soft hyphen inside") << "Тихий ле\u00ADсок" << 7 << -1 << "ле\u00ADсок";
        QTest::newRow("in single quotes") << "'лес'" << 2 << -1 << "лес";
        // The caret has a blank on both sides and touches neither word.
        QTest::newRow("between blanks") << "Тихий  лес" << 6 << -1 << "";
        QTest::newRow("selection in quotes") << "«лес»" << 0 << 5 << "лес";
        // Blanks inside a selection are kept, so a phrase can be looked up as a whole.
        QTest::newRow("phrase selected") << "тем более так" << 0 << 9 << "тем более";
        // The line break becomes a paragraph end, and a replacement there would join two
        // paragraphs.
        QTest::newRow("over a paragraph end") << "лес\nбор" << 0 << 7 << "";
        QTest::newRow("too long") << QString(80, u'а') << 0 << 80 << "";
    }
    void wordAtTheCaret()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, word);
        // A plain QTextEdit will do, as finding the word needs neither a document window nor the
        // main window.
        QTextEdit editor;
        editor.setPlainText(text);
        placeCaret(&editor, from, to);
        const DocumentWord found = wordAtCaret(&editor);
        QCOMPARE(found.text, word);
        // An invalid word and an empty text have to go together, since callers test isValid().
        QCOMPARE(found.isValid(), !word.isEmpty());
    }

    void movedStressReranks()
    {
        TfmTavEditor *window = m_main->FileNew();
        window->Editor()->setPlainText(QStringLiteral("старинный замок"));
        // Position 10 is the start of "замок", after nine letters and a blank.
        placeCaret(window->Editor(), 10);
        const DocumentWord word = wordAtCaret(window->Editor());
        SynonymsWindow synonyms(window->Editor(), word,
                                Thesaurus::shared(ThesaurusLanguage::Russian)->lookUp(word.text));
        const int pole = synonyms.synonyms().pole();
        QTreeWidget *list = synonyms.list();
        const int row = rowOf(synonyms, QStringLiteral("замок"));
        QVERIFY(row >= 0);
        // The stressed vowel is shown as a capital: position 2 gives "зАмок", position 4 "замОк".
        QCOMPARE(list->topLevelItem(row)->text(SynonymsWindow::StressColumn), QStringLiteral("зАмок"));
        QVERIFY(synonyms.setStress(row, 4));
        // The new stress may have moved the word, so its row is looked up again before anything is
        // read from it.
        const int moved = rowOf(synonyms, QStringLiteral("замок"));
        const Candidate &c = synonyms.synonyms().candidates()[moved];
        QCOMPARE(list->topLevelItem(moved)->text(SynonymsWindow::StressColumn), QStringLiteral("замОк"));
        // The window writes a decimal comma and centsText a point; the comma is changed in the
        // copy.
        QCOMPARE(list->topLevelItem(moved)->text(SynonymsWindow::ValueColumn).replace(u',', u'.'),
                 centsText(profile(c.word, 4).onPole(pole)));
        QCOMPARE(list->currentItem(), list->topLevelItem(moved)); // the choice stays on it
        for (int i = 1; i < synonyms.synonyms().candidates().size(); ++i) {
            const Candidate &a = synonyms.synonyms().candidates()[i - 1];
            const Candidate &b = synonyms.synonyms().candidates()[i];
            // Candidates without an analysis come last and are not ordered by value, so a pair is
            // compared only while its second one is analysed.
            QVERIFY(!b.analysed() || a.values.onPole(pole) >= b.values.onPole(pole));
        }
    }

    void noEntry()
    {
        TfmTavEditor *window = m_main->FileNew();
        window->Editor()->setPlainText(QStringLiteral("Хрымза"));
        placeCaret(window->Editor(), 2);
        const DocumentWord word = wordAtCaret(window->Editor());
        SynonymsWindow synonyms(window->Editor(), word,
                                Thesaurus::shared(ThesaurusLanguage::Russian)->lookUp(word.text));
        // Without this the visibility checks would say nothing: in Qt a child of a hidden window
        // is never visible.
        synonyms.show();
        QVERIFY(synonyms.findChild<QLabel *>(QStringLiteral("lbNone"))->isVisible());
        QCOMPARE(synonyms.findChild<QLabel *>(QStringLiteral("lbNone"))->text(),
                 QStringLiteral("Синонимы не найдены"));
        QVERIFY(!synonyms.list()->isVisible());
        QVERIFY(synonyms.findChild<QLabel *>(QStringLiteral("lbLeading"))
                    ->text()
                    .startsWith(QStringLiteral("Ведущие признаки: ")));
        // The tool's statuses differ by cause: 3 for a word without synonyms, 2 for a pole that
        // does not exist, and 0 where the list is printed.
        QCOMPARE(runCli({"synonyms", "Хрымза", "--pole", "Нежный"}).status, 3);
        QCOMPARE(runCli({"synonyms", "Хрымза", "--pole", "Нежный"}).lines, QStringList{"no synonyms"});
        QCOMPARE(runCli({"synonyms", "лес", "--pole", "Нежнейший"}).status, 2);
    }

    // The window's list and `tarnavel-cli synonyms` on the same words and poles.
    void synonymsAsTheCommandLine_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("pole");
        QTest::newRow("лес, Нежный") << "лес" << "Нежный";
        // Capitalised and inflected, so window and tool must agree on the lookup's later steps
        // too, not just on a direct hit.
        QTest::newRow("Нежной, Сильный") << "Нежной" << "Сильный";
        QTest::newRow("время, Медленный") << "время" << "Медленный";
    }
    void synonymsAsTheCommandLine()
    {
        QFETCH(QString, word);
        QFETCH(QString, pole);
        TfmTavEditor *window = m_main->FileNew();
        window->Editor()->setPlainText(word);
        placeCaret(window->Editor(), 1);
        const DocumentWord at = wordAtCaret(window->Editor());
        SynonymsWindow synonyms(window->Editor(), at, Thesaurus::shared(ThesaurusLanguage::Russian)->lookUp(at.text));
        // Replaces the remembered pole the window starts with by the one of the row, which the
        // tool gets as an argument.
        synonyms.showPole(poleByName(pole));
        QStringList shown;
        QTreeWidget *list = synonyms.list();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const Candidate &c = synonyms.synonyms().candidates()[i];
            QString value = list->topLevelItem(i)->text(SynonymsWindow::ValueColumn);
            // Builds the tool's line: text, value, stress position, and a last field with a star
            // for the word itself. A candidate without an analysis leaves the stress empty but
            // keeps its tab.
            shown << QStringLiteral("%1\t%2\t%3%4")
                         .arg(c.text, value.replace(u',', u'.'), c.analysed() ? QString::number(c.stress) : QString(),
                              c.self ? QStringLiteral("\t*") : QString());
        }
        const CliRun run = runCli({"synonyms", word, "--pole", pole});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.lines, shown);
    }

    // The panel on a small relaxation text: both groups with their counts,
    // as `tarnavel-cli polewords` gives them, the marks beside the spell
    // underlines, an edit followed, nothing saved or copied, gone with the
    // panel.
    void poleMarks()
    {
        TfmTavEditor *window = m_main->FileNew();
        QTextEdit *editor = window->Editor();
        editor->setPlainText(Relaxation);
        // Handed over before the panel is opened, because the marks reach the editor through this
        // service.
        setOverlayService(overlayservice::table());
        PolePanel *panel = runPoleMarks(window);
        QVERIFY(panel);
        QCOMPARE(runPoleMarks(window), panel); // one panel per document
        QTRY_VERIFY(panel->isComplete());
        // The count can be complete before the lists have been refreshed, so the test waits for
        // the signal before it reads them.
        QSignalSpy updated(panel, &PolePanel::listsUpdated);
        QVERIFY(updated.wait());

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("relax.txt"));
        {
            // The file has a block of its own: it is closed and written out at its end, before the
            // tool reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(Relaxation.toUtf8());
        }
        const CliRun run = runCli({"polewords", path, "--pole", "Нежный"});
        QCOMPARE(run.status, 0);
        QStringList shown;
        // The tool prints the words for the pole first and then those against it, so the groups
        // are joined in that order.
        for (const PoleWord &w : panel->groups().forPole)
            shown << QStringLiteral("for\t%1\t%2\t%3").arg(w.word, centsText(w.cents)).arg(w.occurrences);
        for (const PoleWord &w : panel->groups().against)
            shown << QStringLiteral("against\t%1\t%2\t%3").arg(w.word, centsText(w.cents)).arg(w.occurrences);
        QCOMPARE(shown, run.lines);
        QCOMPARE(panel->forList()->count(), panel->groups().forPole.size());
        QVERIFY(panel->forList()->item(0)->text().startsWith(QStringLiteral("лилия — 2")));
        QVERIFY(panel->againstList()->item(0)->text().startsWith(QStringLiteral("гром — 2")));
        // Marks show the words as the document has them, with capitals, while the lists give
        // "лилия". They may appear a moment after the lists, hence the repeated try.
        QTRY_VERIFY(marked(editor, PolePanel::ForColour).contains(QStringLiteral("Лилия")));
        QVERIFY(marked(editor, PolePanel::AgainstColour).contains(QStringLiteral("Грохот")));

        // Beside the spell underlines.
        SpellHighlighter *spelling = editor->findChild<SpellHighlighter *>();
        // Loading a dictionary can take far longer than the usual few seconds of a repeated try,
        // so this one has its own limit.
        QTRY_VERIFY_WITH_TIMEOUT(spelling->isActive() && !spelling->service()->isLoading(), kLoadTimeoutMs);
        const auto underlined = [editor] {
            const QList<QTextEdit::ExtraSelection> all = editor->extraSelections();
            return std::any_of(all.cbegin(), all.cend(), [](const QTextEdit::ExtraSelection &s) {
                return s.format.underlineStyle() == QTextCharFormat::WaveUnderline;
            });
        };
        QTRY_VERIFY(underlined());
        // An editor has one list of extra selections, and setting it replaces the whole. Marks and
        // underlines therefore have to be put together, or the later one would wipe out the other.
        QVERIFY(!marked(editor, PolePanel::ForColour).isEmpty());

        // Clicking a word selects its next occurrence, from the top again at the end.
        placeCaret(editor, 0);
        // The caret stands at 0 and the first hit starts there, so a match at the caret itself
        // counts.
        QVERIFY(panel->selectNext(QStringLiteral("лилия")));
        QCOMPARE(editor->textCursor().selectionStart(), 0);
        QVERIFY(panel->selectNext(QStringLiteral("лилия")));
        QCOMPARE(editor->textCursor().selectionStart(), 13);
        QVERIFY(panel->selectNext(QStringLiteral("лилия")));
        // After the one at 13 there is no further "лилия", so the search begins again at the top.
        QCOMPARE(editor->textCursor().selectionStart(), 0);

        // An edit is followed.
        QTextCursor cursor(editor->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral(" Лилия."));
        // value(0) gives an empty PoleWord while the group has no words, so a try during the
        // recount reads nothing out of range.
        QTRY_COMPARE(panel->groups().forPole.value(0).occurrences, 3);

        // Another pole: the groups change sides.
        panel->setPole(poleByName(QStringLiteral("Грубый")));
        // "Грубый" is the opposite pole, so the words that were for the pole are now against it;
        // "лилия", now three times in the text, leads them.
        QTRY_COMPARE(panel->groups().against.value(0).word, QStringLiteral("лилия"));
        QCOMPARE(SettingsStore::GetStringValue(QString::fromLatin1(settingskeys::WordPickPole)),
                 QStringLiteral("Нежный")); // only a choice in the chooser is remembered

        // Never part of the document: a saved and re-opened file, the clipboard.
        const QString saved = folder.filePath(QStringLiteral("relax.rtf"));
        // RTF can hold a background colour, so marks that had got into the document's own formats
        // would come back with the file.
        window->AssignDocumentName(saved);
        QVERIFY(window->SaveDocument());
        TfmTavEditor *reopened = m_main->CreateDocumentWindow();
        QVERIFY(reopened->LoadDocumentFile(saved));
        for (QTextBlock b = reopened->Editor()->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                QVERIFY(!it.fragment().charFormat().hasProperty(QTextFormat::BackgroundBrush));
        editor->selectAll();
        editor->copy();
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied);
        // Looks through each format on the clipboard: "background" is how HTML would carry a mark,
        // "\highlight" and "\cb" how RTF would.
        for (const QString &format : copied->formats())
            QVERIFY2(!copied->data(format).contains("background") && !copied->data(format).contains("\\highlight") &&
                         !copied->data(format).contains("\\cb"),
                     qPrintable(format));

        // Closing the panel takes the marks away; the underlines stay.
        panel->close();
        // Both colours are waited for together, as the marks may go a moment after the panel.
        QTRY_VERIFY(marked(editor, PolePanel::ForColour).isEmpty() &&
                    marked(editor, PolePanel::AgainstColour).isEmpty());
        // What is left in the list has neither colour of the marks.
        QVERIFY(!editor->extraSelections().isEmpty());
    }

    void poleChoiceRemembered()
    {
        PoleChooser chooser;
        QCOMPARE(chooser.pole(), poleByName(QStringLiteral("Нежный")));
        QCOMPARE(chooser.count(), 75); // 25 headings and 50 poles
        const int strong = chooser.findText(QStringLiteral("Сильный"));
        // Above 0 also means that there is a row before it, which the next check reads.
        QVERIFY(strong > 0);
        QVERIFY(!(chooser.model()->flags(chooser.model()->index(strong - 1, 0)) & Qt::ItemIsSelectable) ||
                chooser.itemText(strong - 1) == QStringLiteral("Простой") ||
                chooser.itemText(strong - 1).startsWith(QStringLiteral("8.")));
        chooser.setCurrentIndex(strong);
        // Setting the index from code does not emit activated(), which QComboBox keeps for a
        // person's choice. The test emits it, since the choice is remembered on that signal.
        emit chooser.activated(strong);
        QCOMPARE(SettingsStore::GetStringValue(QString::fromLatin1(settingskeys::WordPickPole)),
                 QStringLiteral("Сильный"));
        // A new chooser must read the choice back from the settings.
        QCOMPARE(PoleChooser().pole(), poleByName(QStringLiteral("Сильный")));
        // Puts back the pole from initTestCase, so the settings are as the other tests expect
        // them.
        PoleChooser::rememberPole(poleByName(QStringLiteral("Нежный")));
    }

private:
    sonprobe::NormFreqLink m_norms;
    // A pointer, because the window is made anew for each test; it is empty between cleanup() and
    // the next init().
    std::unique_ptr<TfmTavMain> m_main;
};

TARNAVEL_TEST_MAIN(WindowsTest)
#include "tst_windows.moc"
