// Spell checking in the document windows: the underlines, the pop-up entries,
// the switch, and what never reaches saved files or the clipboard.
#include "document/editorwindow.h"
#include "frame/mainwindow.h"
#include "document/richedit.h"
#include "dialogs/settingsdialog.h"
#include "prerequisites.h"
#include "qtestmain.h"
#include "settingsstore.h"
#include "spelling/spellhighlighter.h"
#include "spelling/spellservice.h"
#include "spelltesting.h"
#include "testhelpers.h"
#include "teststore.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <memory>

namespace {

// Opens real document windows over the installed dictionaries and checks what the editor
// underlines, offers in its pop-up, saves and copies. init() gives each test a fresh main window;
// document() opens a window with a text, and waitChecked() holds the test until that window's
// highlighter has gone through it. The underlines are read back from the editor's extra
// selections, while the document's own formats are searched to show that nothing leaked into them.
// The windows share one SpellService, so its switch and the words skipped or added outlast a
// single test.
constexpr int kLoadTimeoutMs = 120000; // dictionaries load slowly under sanitizers

// The highlighter is looked up as a child object of the editor. Without one the result is null,
// which waitChecked() tests before using it.
SpellHighlighter *spellingOf(TfmTavEditor *window)
{
    return window->Editor()->findChild<SpellHighlighter *>();
}

QStringList underlined(QTextEdit *editor)
{
    QStringList words;
    for (const QTextEdit::ExtraSelection &selection : editor->extraSelections()) {
        // Extra selections can hold other marks as well, so only those with a wavy line count as
        // spelling underlines.
        if (selection.format.underlineStyle() == QTextCharFormat::WaveUnderline)
            words << selection.cursor.selectedText();
    }
    return words;
}

// The viewport point over the character at a document position.
QPoint pointAt(QTextEdit *editor, int position)
{
    // A separate cursor leaves the editor's caret alone; moving the caret could change which word
    // counts as being typed.
    QTextCursor cursor(editor->document());
    cursor.setPosition(position);
    // cursorRect() gives the thin caret in front of the character, in the viewport coordinates
    // that customContextMenuRequested carries. Two pixels to the right the point lies on the
    // character itself.
    return editor->cursorRect(cursor).center() + QPoint(2, 0);
}

// Makes a menu comparable as one list, order included, with "-" standing for a separator.
QStringList names(const QList<QAction *> &actions)
{
    QStringList out;
    for (QAction *action : actions)
        out << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return out;
}

using Stretch = QPair<int, int>; // from, to in document positions

// What the editor underlines, as stretches of the document.
QList<Stretch> underlineStretches(QTextEdit *editor)
{
    QList<Stretch> out;
    for (const QTextEdit::ExtraSelection &selection : editor->extraSelections()) {
        if (selection.format.underlineStyle() == QTextCharFormat::WaveUnderline)
            out << Stretch{selection.cursor.selectionStart(), selection.cursor.selectionEnd()};
    }
    // Sorted here and in spansInView(), so the comparison does not depend on the order in which
    // the editor holds its selections.
    std::sort(out.begin(), out.end());
    return out;
}

// The misspelt spans that reach into the characters from the view's top left
// corner to its bottom right one.
QList<Stretch> spansInView(QTextEdit *editor, const QList<spelling::Span> &spans)
{
    const QRect area = editor->viewport()->rect();
    // Corners of the viewport become document positions, so the result follows scrolling, resizing
    // and a change of font.
    const int first = editor->cursorForPosition(area.topLeft()).position();
    const int last = editor->cursorForPosition(area.bottomRight()).position();
    QList<Stretch> out;
    for (const spelling::Span &span : spans) {
        // Both ends are inclusive, so a word that only touches the edge still counts. With the
        // view starting at position 60, a span from 54 to 60 is taken, as its end equals `first`.
        if (span.start <= last && span.end() >= first)
            out << Stretch{span.start, span.end()};
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Walks every fragment of every paragraph and looks at the formats stored in the document itself.
// Extra selections are not part of these, so a hit means that an underline was written into the
// text.
bool anyWavyFormat(const QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // A leftover underline colour counts too, even where the wavy style itself is gone.
            if (format.underlineStyle() == QTextCharFormat::WaveUnderline ||
                format.hasProperty(QTextFormat::TextUnderlineColor))
                return true;
        }
    }
    return false;
}

} // namespace

// Keeps what the tests share: the store and the data folder last for the whole run, the main
// window for one test. Members are destroyed from the last to the first, so a main window still
// there would go before the store and the folder it works with.
class EditingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void underlinesMisspeltWordsOnly();
    void wordBeingTypedWaits();
    void popupOverMisspeltWord();
    void suggestionIsOneUndoStep();
    void overlayNeverLeavesTheEditor();
    void switchOffRemovesEveryUnderline();
    void underlinesFollowEdits_data();
    void underlinesFollowEdits();
    void longTextIsCheckedToTheEnd();
    void longParagraphUnderlinesWhatIsInView_data();
    void longParagraphUnderlinesWhatIsInView();
    void skipAndAddReachEveryWindow_data();
    void skipAndAddReachEveryWindow();

private:
    // A new document window holding `text`, checked through.
    TfmTavEditor *document(const QString &text);
    void waitChecked(TfmTavEditor *window);

    std::unique_ptr<MessageRecorder> m_guard;
    // The personal word list is written under this folder; skipAndAddReachEveryWindow() opens it
    // there.
    std::unique_ptr<OwnDataHome> m_dataHome;
    std::unique_ptr<FakeStore> m_store;
    std::unique_ptr<TfmTavMain> m_main;
};

void EditingTest::initTestCase()
{
    // Comes first, because the words expected in the tests are judged by the installed
    // dictionaries.
    QREQUIRE_PREREQUISITE(systemDictionariesInstalled(), SystemDictionaries);
    m_guard = guardAgainstMessageBoxes();
    m_dataHome = std::make_unique<OwnDataHome>();
    m_store = std::make_unique<FakeStore>();
    QVERIFY(m_store->loaded());
}

void EditingTest::init()
{
    // The store is reset and the service switched on before the main window is made, so the window
    // starts from the same state in each test.
    m_store->reset();
    // The service outlives the windows, and overlayNeverLeavesTheEditor() ends with it switched
    // off. Without this line the test after it would wait for underlines that never come.
    SpellService::instance()->setEnabled(true);
    m_main = std::make_unique<TfmTavMain>(QSize(1024, 768));
    m_main->show();
    // The tests rely on cursor rectangles, on what is in view and on visible menus, so the window
    // has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

void EditingTest::cleanup()
{
    // In place before close(), so that a question about the edited documents is answered with No
    // instead of stopping the run.
    MessageRecorder answers(QMessageBox::No);
    m_main->close();
    m_main.reset();
}

void EditingTest::waitChecked(TfmTavEditor *window)
{
    SpellHighlighter *spelling = spellingOf(window);
    QVERIFY(spelling);
    // Loading is waited for by itself, because it alone needs the long limit. The check of the
    // text that follows gets the usual one of QTRY_VERIFY.
    QTRY_VERIFY_WITH_TIMEOUT(spelling->isActive() && !spelling->service()->isLoading(),
                             kLoadTimeoutMs);
    QTRY_VERIFY(spelling->isComplete());
    QTest::qWait(0); // the underlines of the last slice
}

TfmTavEditor *EditingTest::document(const QString &text)
{
    TfmTavEditor *window = m_main->FileNew();
    // textCursor() returns a copy, but the copy edits the same document. The text arrives in one
    // insertion, without key presses.
    window->Editor()->textCursor().insertText(text);
    waitChecked(window);
    return window;
}

void EditingTest::underlinesMisspeltWordsOnly()
{
    TfmTavEditor *window =
        document(QStringLiteral("Это малако и моло\u0301ко, а ПРИВЕТТ и слово5 — нет.\n"
                                "Їжакк тоже, кто-то и кто-тто."));
    QTextEdit *editor = window->Editor();
    // What is missing matters as much as what is listed: the stress mark inside "молоко", the word
    // in capitals and the word with a digit raise no underline. Of "кто-тто" only the wrong part
    // is marked, not the whole compound.
    QTRY_COMPARE(underlined(editor), (QStringList{"малако", "Їжакк", "тто"}));
    const QTextEdit::ExtraSelection first = editor->extraSelections().first();
    QCOMPARE(first.format.underlineColor(), QColor(Qt::red));
    QVERIFY(!anyWavyFormat(*editor->document()));
}

void EditingTest::wordBeingTypedWaits()
{
    TfmTavEditor *window = document(QStringLiteral("Мы пили "));
    QTextEdit *editor = window->Editor();
    // The typed word has to continue the text already there, and the caret must end up right
    // behind its last letter.
    editor->moveCursor(QTextCursor::End);
    typeText(editor, QStringLiteral("малако"));
    waitChecked(window);
    // The check is complete at this point, so an empty list means that the word is held back, not
    // that it has yet to be reached.
    QCOMPARE(underlined(editor), QStringList());
    // The space ends the word, and its underline may now appear.
    typeText(editor, QStringLiteral(" "));
    QTRY_COMPARE(underlined(editor), QStringList{"малако"});

    // Moving away from a word typed last shows its underline too.
    typeText(editor, QStringLiteral("и малоко"));
    waitChecked(window);
    QCOMPARE(underlined(editor), QStringList{"малако"});
    editor->moveCursor(QTextCursor::Start);
    QTRY_COMPARE(underlined(editor), (QStringList{"малако", "малоко"}));
}

void EditingTest::popupOverMisspeltWord()
{
    TfmTavEditor *window = document(QStringLiteral("Мы пили малоко."));
    QTextEdit *editor = window->Editor();
    QTRY_COMPARE(underlined(editor), QStringList{"малоко"});

    // Emitting the signal takes the place of a right click. The word runs from 8 to 14, so
    // position 10 is its third letter.
    emit editor->customContextMenuRequested(pointAt(editor, 10));
    auto *menu = editor->findChild<QMenu *>(QStringLiteral("SpellPopup"));
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    const QList<QAction *> actions = menu->actions();
    QStringList suggestions;
    for (QAction *action : actions) {
        if (action->objectName() == QLatin1String("pupSuggestion"))
            suggestions << action->text();
    }
    QVERIFY2(suggestions.contains(QStringLiteral("молоко")), qPrintable(suggestions.join(u',')));
    QVERIFY(suggestions.size() <= 5);
    // The expected menu is built from the number of suggestions found, since that number depends
    // on the dictionary; the order of the groups is fixed.
    QStringList expected(suggestions.size(), QStringLiteral("pupSuggestion"));
    expected << "-"
             << "pupIgnoreAll"
             << "pupAddToDictionary"
             << "-" << names(window->EditorPopup()->actions());
    QCOMPARE(names(actions), expected);
    // With three suggestions the first separator is at index 3, these two entries at 4 and 5, the
    // second separator at 6, and the window's own actions start at 7.
    QCOMPARE(actions.at(suggestions.size() + 1)->text(), QStringLiteral("Пропустить все"));
    QCOMPARE(actions.at(suggestions.size() + 2)->text(), QStringLiteral("Добавить в словарь"));
    // This compares pointers: the pop-up shows the very actions of the window's menu, not copies
    // of them.
    QCOMPARE(actions.mid(suggestions.size() + 4), window->EditorPopup()->actions());
    QCOMPARE(window->EditorPopup()->actions().size(), 6);
    menu->hide();
    // The pop-up is not kept for the next time. It may take a turn of the event loop to go, hence
    // the wait.
    QTRY_VERIFY(!editor->findChild<QMenu *>(QStringLiteral("SpellPopup")));

    // Over a right word the designed menu comes as before.
    emit editor->customContextMenuRequested(pointAt(editor, 4));
    // Position 4 lies inside "пили", which is spelt right, so no spelling pop-up may be made.
    QVERIFY(!editor->findChild<QMenu *>(QStringLiteral("SpellPopup")));
    QTRY_VERIFY(window->EditorPopup()->isVisible());
    window->EditorPopup()->hide();
}

void EditingTest::suggestionIsOneUndoStep()
{
    TfmTavEditor *window = document(QStringLiteral("Мы пили малоко."));
    QTextEdit *editor = window->Editor();
    QTextCursor word(editor->document());
    word.setPosition(8);
    // Positions 8 to 14 take in the misspelt word without the full stop.
    word.setPosition(14, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    word.mergeCharFormat(bold);
    // Forgets the insertion and the bold type. The replacement is then the only step on the stack,
    // which the check of isUndoAvailable() at the end depends on.
    editor->document()->clearUndoRedoStacks();
    waitChecked(window);
    QCOMPARE(underlined(editor), QStringList{"малоко"});

    emit editor->customContextMenuRequested(pointAt(editor, 9));
    auto *menu = editor->findChild<QMenu *>(QStringLiteral("SpellPopup"));
    QVERIFY(menu);
    QAction *choice = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == QStringLiteral("молоко"))
            choice = action;
    }
    QVERIFY(choice);
    choice->trigger();
    menu->hide();
    QCOMPARE(editor->toPlainText(), QStringLiteral("Мы пили молоко."));
    QTextCursor replaced(editor->document());
    // charFormat() describes the character before the position, so 10 asks about the second letter
    // of the new word: the replacement must take over the bold type.
    replaced.setPosition(10);
    QCOMPARE(replaced.charFormat().fontWeight(), int(QFont::Bold));
    QTRY_COMPARE(underlined(editor), QStringList());

    // One undo brings the word back, and nothing is left to undo.
    editor->undo();
    QCOMPARE(editor->toPlainText(), QStringLiteral("Мы пили малоко."));
    QVERIFY(!editor->document()->isUndoAvailable());
    QTRY_COMPARE(underlined(editor), QStringList{"малоко"});
}

void EditingTest::overlayNeverLeavesTheEditor()
{
    QTemporaryDir dir;
    TfmTavEditor *window =
        document(QStringLiteral("Мы пили малако и ели пирожокк.\nВторой абзатс."));
    QTextEdit *editor = window->Editor();
    // The three are "малако", "пирожокк" and "абзатс", spread over both paragraphs.
    QTRY_COMPARE(underlined(editor).size(), 3);

    // What leaves the editor with the underlines shown and with them off.
    const auto output = [&](const QString &name) {
        window->AssignDocumentName(dir.filePath(name));
        if (!window->SaveDocument())
            return QByteArray("not saved");
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray("not read");
        // The whole text goes to the clipboard, and its HTML and plain text are joined to the
        // bytes of the file. One comparison then covers all three.
        editor->selectAll();
        editor->copy();
        const QMimeData *copied = QApplication::clipboard()->mimeData();
        return file.readAll() + copied->html().toUtf8() + copied->text().toUtf8();
    };
    const QByteArray shown = output(QStringLiteral("shown.rtf"));
    // "ulwave" is the RTF control word for a wavy underline.
    QVERIFY(!shown.contains("ulwave"));
    QVERIFY(!shown.contains("wave"));
    QVERIFY(!anyWavyFormat(*editor->document()));
    SpellService::instance()->setEnabled(false);
    // Compared without waiting: switching off has to clear the underlines before setEnabled()
    // returns.
    QCOMPARE(underlined(editor), QStringList());
    QCOMPARE(output(QStringLiteral("off.rtf")), shown);
}

void EditingTest::switchOffRemovesEveryUnderline()
{
    TfmTavEditor *first = document(QStringLiteral("Мы пили малако."));
    TfmTavEditor *second = document(QStringLiteral("Мы ели пирожокк."));
    QTRY_COMPARE(underlined(first->Editor()), QStringList{"малако"});
    QTRY_COMPARE(underlined(second->Editor()), QStringList{"пирожокк"});

    // Turns the switch through the settings dialog. Each call has to change the state, because the
    // box is first expected to show the opposite of `on`; this also proves that the dialog reads
    // the current setting.
    const auto setSwitch = [](bool on) {
        TfmTavSettings dialog;
        auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("cbSpellCheck"));
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Проверять орфографию"));
        QVERIFY(box->isEnabled());
        QCOMPARE(box->isChecked(), !on);
        box->setChecked(on);
        dialog.findChild<QPushButton *>(QStringLiteral("btOk"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    };
    setSwitch(false);
    // Accepting the dialog is enough to clear both windows, with no wait and no edit in between.
    QCOMPARE(underlined(first->Editor()), QStringList());
    QCOMPARE(underlined(second->Editor()), QStringList());
    // Asks whether the value was really written, not just whether reading it gives false.
    QVERIFY(SettingsStore::CheckValueExists(QStringLiteral("SpellCheck")));
    QVERIFY(!SettingsStore::GetBoolValue(QStringLiteral("SpellCheck")));
    // Windows opened and text typed meanwhile stay without underlines.
    TfmTavEditor *third = m_main->FileNew();
    third->Editor()->textCursor().insertText(QStringLiteral("Ещё малако. "));
    QVERIFY(!spellingOf(third)->isActive());
    // Gives a late underline the chance to appear; without it the empty list would show little.
    QCoreApplication::processEvents();
    QCOMPARE(underlined(third->Editor()), QStringList());

    setSwitch(true);
    QVERIFY(SettingsStore::GetBoolValue(QStringLiteral("SpellCheck")));
    // No text is edited here: switching on must by itself bring the check back to the open
    // windows, the one opened meanwhile included.
    QTRY_COMPARE(underlined(first->Editor()), QStringList{"малако"});
    QTRY_COMPARE(underlined(third->Editor()), QStringList{"малако"});
}

// However the text is edited, the underlines end up where a check of the
// edited text from scratch puts them.
void EditingTest::underlinesFollowEdits_data()
{
    // Each row replaces the characters from `position` to `position + removed` with `inserted`;
    // with `undo` set the edit is then taken back.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<bool>("undo");
    // The text: "Мы пили малако.\nОни ели пирожокк и кто-тто.\nТретий абзатс."
    QTest::newRow("letter into a wrong word") << 10 << 0 << "л" << false;
    QTest::newRow("wrong word made right") << 9 << 1 << "о" << false;
    QTest::newRow("typo into a right word") << 3 << 0 << "ф" << false;
    QTest::newRow("split a paragraph") << 5 << 0 << "\n" << false;
    // Cuts "малако" into "мал" and "ако", which end up in different paragraphs.
    QTest::newRow("split inside a wrong word") << 11 << 0 << "\n" << false;
    QTest::newRow("join paragraphs") << 15 << 1 << "" << false;
    // Removes positions 12 to 31, across the paragraph end at 15, and leaves "Мы пили мала и
    // кто-тто." as the first paragraph.
    QTest::newRow("delete across paragraphs") << 12 << 20 << "" << false;
    QTest::newRow("paste paragraphs") << 8 << 0 << "вставка.\nещё малоко\nконец " << false;
    QTest::newRow("undo a deletion") << 12 << 20 << "" << true;
    QTest::newRow("space joins words") << 7 << 1 << "" << false;
    // Makes "ыели" of "ели" and moves what follows by one, so the span of "пирожокк" has to go
    // from 24 to 25.
    QTest::newRow("letter before wrong words") << 20 << 0 << "ы" << false;
    QTest::newRow("words cut out before wrong words") << 19 << 6 << "" << false;
    // Position 38 is the hyphen of "кто-тто", whose second part now stands as a word by itself.
    QTest::newRow("hyphen made a space") << 38 << 1 << " " << false;
}

void EditingTest::underlinesFollowEdits()
{
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(bool, undo);
    TfmTavEditor *window =
        document(QStringLiteral("Мы пили малако.\nОни ели пирожокк и кто-тто.\nТретий абзатс."));
    QTextEdit *editor = window->Editor();
    SpellHighlighter *spelling = spellingOf(window);
    // The four are "малако", "пирожокк", "тто" and "абзатс". This is checked first, so that the
    // edit starts from a finished check.
    QCOMPARE(spelling->misspeltSpans().size(), 4);

    QTextCursor edit(editor->document());
    edit.setPosition(position);
    // With `removed` at 0 nothing is selected and the text is just inserted. Otherwise
    // insertText() deletes the selection first, even for an empty `inserted`, and a single undo
    // reverts both.
    edit.setPosition(position + removed, QTextCursor::KeepAnchor);
    edit.insertText(inserted);
    if (undo)
        editor->undo();
    editor->moveCursor(QTextCursor::End); // no word is being typed
    waitChecked(window);

    QTextEdit fresh;
    fresh.setPlainText(editor->toPlainText());
    // Declared after its editor, so it is destroyed before it.
    SpellHighlighter check(&fresh);
    QTRY_VERIFY(check.isComplete());
    // Spans are compared, not underlines, so words out of view count as well and the two editors
    // may differ in size.
    QCOMPARE(spelling->misspeltSpans(), check.misspeltSpans());
}

void EditingTest::longTextIsCheckedToTheEnd()
{
    QString text;
    // One sentence has 51 characters, which makes a first paragraph of 20400, followed by 2000
    // short ones: long in both ways.
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("Мы пили молоко и ели пирожки, а потом пошли домой. ");
    text += QStringLiteral("\n");
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("Это обычный абзац текста.\n");
    text += QStringLiteral("В конце малако.");
    TfmTavEditor *window = m_main->FileNew();
    QTextEdit *editor = window->Editor();
    editor->textCursor().insertText(text);
    SpellHighlighter *spelling = spellingOf(window);
    waitChecked(window);
    QCOMPARE(spelling->misspeltSpans().size(), 1);
    // "малако." takes the last seven characters. A line end is one position in the document, so an
    // index into the string is also a document position.
    QCOMPARE(spelling->misspeltSpans().first().start, text.size() - 7);
    // Only the text in view carries underlines.
    QCOMPARE(underlined(editor), QStringList());
    editor->moveCursor(QTextCursor::End);
    editor->ensureCursorVisible();
    QTRY_COMPARE(underlined(editor), QStringList{"малако"});
}

// A paragraph far longer than the view, in a plain editor and in a document
// window (where the underlines show with the plug-ins' marks): exactly the
// misspelt words in view are underlined, wherever the view goes and however
// the text is laid out anew.
void EditingTest::longParagraphUnderlinesWhatIsInView_data()
{
    QTest::addColumn<bool>("documentWindow");
    QTest::newRow("plain editor") << false;
    QTest::newRow("document window") << true;
}

void EditingTest::longParagraphUnderlinesWhatIsInView()
{
    QFETCH(bool, documentWindow);
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("Мы пили молоко, малако и ели пирожки. ");
    QTextEdit plain;
    QTextEdit *editor = &plain;
    SpellHighlighter *highlighter = nullptr;
    // Declared after `plain`, so this highlighter goes before the editor it works on.
    std::unique_ptr<SpellHighlighter> own;
    if (documentWindow) {
        TfmTavEditor *window = document(text);
        editor = window->Editor();
        highlighter = spellingOf(window);
    } else {
        // A small view, so that most of the paragraph lies outside it.
        plain.resize(400, 300);
        plain.setPlainText(text);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        // Made when the text is already in the editor, so it must check what it finds there and
        // not wait for an edit.
        own = std::make_unique<SpellHighlighter>(&plain);
        highlighter = own.get();
        QTRY_VERIFY_WITH_TIMEOUT(highlighter->isActive() && !highlighter->service()->isLoading(),
                                 kLoadTimeoutMs);
        QTRY_VERIFY(highlighter->isComplete());
    }
    const QList<spelling::Span> spans = highlighter->misspeltSpans();
    // One wrong word in each sentence of 38 characters: the first is at 16 to 22, the next at 54
    // to 60, and so on.
    QCOMPARE(spans.size(), 400);
    QScrollBar *bar = editor->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);

    QTRY_COMPARE(underlineStretches(editor), spansInView(editor, spans));
    QVERIFY(!underlineStretches(editor).isEmpty());
    // Together with the line before, this keeps the comparison honest: two empty lists would
    // match, and so might two full ones if the whole paragraph counted as being in view.
    QVERIFY(underlineStretches(editor).size() < 100);
    // Ends at 0 after the bottom, so the view also moves back up to words that had lost their
    // underlines.
    for (const int value : {bar->maximum() / 2, bar->maximum(), 0}) {
        bar->setValue(value);
        QTRY_COMPARE(underlineStretches(editor), spansInView(editor, spans));
    }
    // A larger font brings other words into view at the same scroll value.
    bar->setValue(bar->maximum() / 3);
    QTRY_COMPARE(underlineStretches(editor), spansInView(editor, spans));
    editor->zoomIn(6);
    QTRY_COMPARE(underlineStretches(editor), spansInView(editor, spans));
}

void EditingTest::skipAndAddReachEveryWindow_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("word");
    // `listed` tells whether the word ends up in the personal word list on disk: an added word
    // does, a skipped one does not.
    QTest::addColumn<bool>("listed");
    QTest::newRow("skip all") << "pupIgnoreAll"
                              << "творогг" << false;
    QTest::newRow("add to the dictionary") << "pupAddToDictionary"
                                           << "кефирр" << true;
}

// The words skipped or added here pass for the rest of the run: no other test
// uses them, so the order of the tests does not matter.
void EditingTest::skipAndAddReachEveryWindow()
{
    QFETCH(QString, entry);
    QFETCH(QString, word);
    QFETCH(bool, listed);
    // "малако" stays wrong in both rows, which shows that one word was let go and not that
    // checking stopped.
    const QString text = QStringLiteral("Это ") + word + QStringLiteral(" и малако.");
    TfmTavEditor *first = document(text);
    TfmTavEditor *second = document(text);
    QTRY_COMPARE(underlined(second->Editor()), (QStringList{word, "малако"}));

    QTextEdit *editor = first->Editor();
    // "Это " takes positions 0 to 3, so 5 is the second letter of the word in question.
    emit editor->customContextMenuRequested(pointAt(editor, 5));
    auto *menu = editor->findChild<QMenu *>(QStringLiteral("SpellPopup"));
    QVERIFY(menu);
    menu->findChild<QAction *>(entry)->trigger();
    menu->hide();
    QTRY_COMPARE(underlined(first->Editor()), QStringList{"малако"});
    // Nothing was done in the second window; the change has to reach it through the service.
    QTRY_COMPARE(underlined(second->Editor()), QStringList{"малако"});

    QFile list(m_dataHome->path() + QStringLiteral("/tarnavel/personal-dictionary.txt"));
    const bool opened = list.open(QIODevice::ReadOnly);
    // A file that cannot be opened counts as not listing the word, which is right for a skipped
    // one.
    QCOMPARE(opened && list.readAll().split('\n').contains(word.toUtf8()), listed);
}

TARNAVEL_TEST_MAIN(EditingTest)
#include "tst_editing.moc"
