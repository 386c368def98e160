// The document window: caption, status panels, the format controls, the close
// query, the safety copy and the text limit.
#include "dialogs/colorbox.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/mainwindow.h"
#include "qtestmain.h"
#include "recovery/autosave.h"
#include "recovery/autosavejournal.h"
#include "settingsstore.h"
#include "testhelpers.h"
#include "teststore.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

// Drives the real main window and its document windows and checks what a user would notice:
// captions, status panels, toolbar state, message boxes and the files left on disk. Tests run
// between init(), which builds a fresh main window and scratch folder, and cleanup(), which closes
// the window and releases both. Edits go in through the editor widget or its document, and results
// are read back from the main window's panels and actions, the recorded messages or the autosave
// journal. The autosave tests call the timer's handler directly, so none of them waits for the
// timer to fire.
class DocumentWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_guard = guardAgainstMessageBoxes(); }
    void init();
    void cleanup();
    void newWindow();
    void captionFromName_data();
    void captionFromName();
    void caretPosition();
    void caretPositionCountsWrappedLines();
    void modifiedMark();
    void selectionWritesFormatControls();
    void popupMirrorsCommands();
    void popupHintsReachTheFirstPanel();
    void closeQuery_data();
    void closeQuery();
    void closeQueryOfUntitledKeepsText();
    void autoSaveName_data();
    void autoSaveName();
    void autoSaveWritesAndDeletes();
    void autoSaveFailuresAreQuiet();
    void autoSaveFollowsRename();
    void sharedCopyName();
    void textLimit();

private:
    // Built before the main window and released after it, so it is in place for the window's whole
    // life.
    std::unique_ptr<NoStore> m_noStore;
    std::unique_ptr<TfmTavMain> m_main;
    // Scratch folder of one test; resetting it deletes the folder with whatever the test saved
    // there.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Set once for the whole run and left alone by init() and cleanup(). A test that expects a
    // message box puts its own MessageRecorder on the stack.
    std::unique_ptr<MessageRecorder> m_guard;
};

// Qt Test calls this before each data row as well as each plain test, so every row starts with no
// document open. The tests that expect the name Документ1 depend on that.
void DocumentWindowTest::init()
{
    m_noStore = std::make_unique<NoStore>();
    m_main = std::make_unique<TfmTavMain>(QSize(1024, 768));
    m_main->show();
    // The focus and mouse checks need a window that is really on screen. If it is not exposed in
    // time, init() fails and the test body is not run.
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    m_dir = std::make_unique<QTemporaryDir>();
}

void DocumentWindowTest::cleanup()
{
    // Whatever a test left changed is dropped without asking.
    MessageRecorder answers(QMessageBox::No);
    // Closing comes before destroying, so that the normal exit path runs and the safety copies of
    // windows still open are removed.
    m_main->close();
    m_main.reset();
    m_noStore.reset();
    m_dir.reset();
}

void DocumentWindowTest::newWindow()
{
    TfmTavEditor *window = m_main->FileNew();
    QCOMPARE(window->windowTitle(), QStringLiteral("Документ1 - Тарнавел"));
    // Both numbers are padded to three places, hence the run of spaces before each 1.
    QCOMPARE(m_main->statusPanel(0)->text(), QStringLiteral("Строка:   1 Поз:   1"));
    QCOMPARE(m_main->statusPanel(1)->text(), QString());
    auto *editor = window->findChild<QTextEdit *>("Editor");
    QCOMPARE(editor, window->Editor());
    QCOMPARE(window->widget(), editor); // fills the window
    // Focus arrives through the event loop, so it is polled for rather than read once.
    QTRY_VERIFY(editor->hasFocus());
    QCOMPARE(editor->document()->defaultFont().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(editor->document()->defaultFont().pointSize(), 10);
    QCOMPARE(window->Editor()->maxLength(), 16777216);
    // In milliseconds: one copy a minute. The timer already runs in a new window, before any edit.
    QCOMPARE(window->tmrAutoSave()->interval(), 60000);
    QVERIFY(window->tmrAutoSave()->isActive());
    QCOMPARE(editor->viewport()->geometry().left() - editor->contentsRect().left(), 6);
    // The right margin is what remains between the viewport and the scroll bar. With a contents
    // edge at 799 and a bar 16 wide, the viewport must end at 777, since 799 - 16 - 777 = 6.
    QCOMPARE(editor->contentsRect().right() - editor->verticalScrollBar()->width() -
                 editor->viewport()->geometry().right(),
             6);
    // Setting up the new document must leave no undo step, or the user's first Undo would take
    // back the set-up instead of an edit.
    QVERIFY(!editor->document()->isUndoAvailable());
    QVERIFY(!window->SyncingToolbar());
}

void DocumentWindowTest::captionFromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("path") << "/home/writer/texts/report.rtf"
                          << "report.rtf - Тарнавел";
    QTest::newRow("untitled") << "Документ3"
                              << "Документ3 - Тарнавел";
    // An empty name still gets the separator, so this caption differs from the bare program title
    // of a window that was never given a name.
    QTest::newRow("empty") << ""
                           << " - Тарнавел";
}

void DocumentWindowTest::captionFromName()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // Unlike FileNew(), this leaves the window without a document name, so the caption before
    // AssignDocumentName() can be checked too.
    TfmTavEditor *window = m_main->CreateDocumentWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Тарнавел"));
    window->AssignDocumentName(name);
    // The caption is cut to the file name, but the name itself keeps its full path.
    QCOMPARE(window->DocumentName(), name);
    QCOMPARE(window->windowTitle(), caption);
}

void DocumentWindowTest::caretPosition()
{
    TfmTavEditor *window = m_main->FileNew();
    window->Editor()->setPlainText("первая строка\nвторая строка\nтретья");
    QTextCursor cursor = window->Editor()->textCursor();
    cursor.setPosition(window->Editor()->document()->findBlockByNumber(1).position() + 2);
    window->Editor()->setTextCursor(cursor);
    QCOMPARE(m_main->statusPanel(0)->text(), QStringLiteral("Строка:   2 Поз:   3"));
    // The last line has six letters, so a caret behind them stands at position 7.
    cursor.movePosition(QTextCursor::End);
    window->Editor()->setTextCursor(cursor);
    QCOMPARE(m_main->statusPanel(0)->text(), QStringLiteral("Строка:   3 Поз:   7"));
}

void DocumentWindowTest::caretPositionCountsWrappedLines()
{
    TfmTavEditor *window = m_main->FileNew();
    window->resize(300, 300);
    const QString word = QStringLiteral("слово ");
    // Six characters a hundred times make a 600-character paragraph, far too long for one line of
    // a window 300 pixels wide.
    window->Editor()->setPlainText(word.repeated(100) + "\nконец");
    QTextCursor cursor = window->Editor()->textCursor();
    cursor.movePosition(QTextCursor::End);
    window->Editor()->setTextCursor(cursor);
    const QTextBlock first = window->Editor()->document()->firstBlock();
    const int wrapped = first.layout()->lineCount();
    // Without wrapping, a count of paragraphs and a count of display lines would both give 2, and
    // the test would prove nothing.
    QVERIFY(wrapped > 3);
    // The caret's line is the one after all display lines of the first paragraph: if that wraps
    // into 20, the panel shows 21. The position is 6 because the last word has five letters.
    QCOMPARE(m_main->statusPanel(0)->text(),
             QString::asprintf("Строка: %3d Поз:   6", wrapped + 1));
}

void DocumentWindowTest::modifiedMark()
{
    TfmTavEditor *window = m_main->FileNew();
    QTest::keyClick(window->Editor(), Qt::Key_A);
    QCOMPARE(m_main->statusPanel(1)->text(), QStringLiteral("Изменен"));
    window->Editor()->document()->setModified(false);
    QCOMPARE(m_main->statusPanel(1)->text(), QString());
    // The document was declared unmodified after the typing, so undoing that typing moves it away
    // from the clean state and the mark returns.
    window->Editor()->undo();
    QCOMPARE(m_main->statusPanel(1)->text(), QStringLiteral("Изменен"));
}

void DocumentWindowTest::selectionWritesFormatControls()
{
    TfmTavEditor *window = m_main->FileNew();
    QTextEdit *editor = window->Editor();
    editor->setPlainText("обычный жирный\nпо центру");
    QTextCursor cursor(editor->document());
    // The first word and the space take positions 0 to 7, so 8 to 14 selects exactly the second
    // word.
    cursor.setPosition(8);
    cursor.setPosition(14, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setFontItalic(true);
    format.setFontPointSize(14);
    format.setFontFamilies({testmain::SansFamily});
    format.setForeground(QColor(0xFF, 0, 0));
    // This cursor is separate from the editor's own, so the formatting does not move the caret;
    // that happens only with setTextCursor() below.
    cursor.mergeCharFormat(format);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCursor second(editor->document()->findBlockByNumber(1));
    second.mergeBlockFormat(centred);

    // The window publishes its state; the main window shows it without the
    // controls' handlers noticing.
    const FormatControls &controls = m_main->formatControls();
    // The spies are attached before the caret moves. The window must publish at least one state,
    // while the size and font boxes must emit nothing, or showing a format would look like the
    // user choosing one.
    QSignalSpy published(window, &TfmTavEditor::stateChanged);
    QSignalSpy sizeTyped(controls.FontSize, &QLineEdit::textChanged);
    QSignalSpy faceChosen(controls.FontName, &QComboBox::currentIndexChanged);
    editor->setTextCursor(cursor);
    const MainActions &a = m_main->actions();
    QVERIFY(a.FormatBoldCmd->isChecked());
    QVERIFY(a.FormatItalicCmd->isChecked());
    QVERIFY(!a.FormatUnderLineCmd->isChecked());
    QCOMPARE(controls.FontSize->text(), QStringLiteral("14"));
    QCOMPARE(controls.FontName->currentText(), testmain::SansFamily);
    QCOMPARE(controls.ColorBox->selected(), QColor(0xFF, 0, 0));
    QVERIFY(a.FormatAlignLeft->isChecked());
    QVERIFY(!published.isEmpty());
    // Several states may be published for one move; the last one describes where things settled.
    const auto last = published.constLast().constFirst().value<DocumentState>();
    QVERIFY(last.changed & DocumentState::Format);
    QVERIFY(last.font.bold() && last.font.italic());
    QCOMPARE(last.pointSize(), 14);
    // The cursor's moving end is at 14, yet the position shown is 9: a selection is reported by
    // its start, 8, counted from 1.
    QCOMPARE(last.caretText(), QStringLiteral("Строка:   1 Поз:   9"));
    QCOMPARE(sizeTyped.count(), 0);
    QCOMPARE(faceChosen.count(), 0);
    QVERIFY(!window->SyncingToolbar());

    // One character into the centred paragraph, with no selection. Its text was given no format of
    // its own, so the controls must fall back to the document's defaults.
    cursor.setPosition(second.position() + 1);
    editor->setTextCursor(cursor);
    QVERIFY(!a.FormatBoldCmd->isChecked());
    QCOMPARE(controls.FontSize->text(), QStringLiteral("10"));
    QCOMPARE(controls.FontName->currentText(), QStringLiteral("Times New Roman"));
    QCOMPARE(controls.ColorBox->selected(), QColor(Qt::black));
    QVERIFY(a.FormatAlignCenter->isChecked());
    QVERIFY(!a.FormatAlignLeft->isChecked() && !a.FormatAlignRight->isChecked());

    // Justified text leaves the alignment buttons as they were, while the
    // focus is elsewhere; in the text no alignment button is down there.
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    QTextCursor(editor->document()->firstBlock()).mergeBlockFormat(justified);
    controls.FontName->setFocus();
    QTRY_VERIFY(controls.FontName->hasFocus());
    // This is inside the justified paragraph. Centre is still down from the second paragraph,
    // which shows that the move left the buttons alone.
    cursor.setPosition(1);
    editor->setTextCursor(cursor);
    QVERIFY(a.FormatAlignCenter->isChecked());
    editor->setFocus();
    QTRY_VERIFY(!a.FormatAlignCenter->isChecked());
    QVERIFY(!a.FormatAlignLeft->isChecked() && !a.FormatAlignRight->isChecked());
    QCOMPARE(editor->toPlainText(), QStringLiteral("обычный жирный\nпо центру")); // unchanged
}

void DocumentWindowTest::popupMirrorsCommands()
{
    TfmTavEditor *window = m_main->FileNew();
    QMenu *popup = window->findChild<QMenu *>("EditorPopup");
    QVERIFY(popup);
    const QList<QAction *> entries = popup->actions();
    QStringList names;
    for (QAction *entry : entries)
        names << entry->objectName();
    // Separators would appear here as actions too, so the comparison fixes the whole menu and its
    // order. The indexes used below, 1 for Cut and 5 for Select All, rest on it.
    QCOMPARE(names, QStringList({"pupUndoMenu", "pupCutMenu", "pupCopyMenu", "pupPasteMenu",
                                 "pupFontMenu", "pupSelectAllMenu"}));
    const MainActions &a = m_main->actions();
    QCOMPARE(entries[1]->text(), a.EditCutCmd->text());
    QCOMPARE(entries[1]->shortcut(), a.EditCutCmd->shortcut());
    // Only the main window's command is switched; the menu entry has to follow by itself.
    a.EditCutCmd->setEnabled(false);
    QVERIFY(!entries[1]->isEnabled());
    a.EditCutCmd->setEnabled(true);

    window->Editor()->setPlainText("всё");
    entries[5]->trigger();
    QCOMPARE(window->Editor()->textCursor().selectedText(), QStringLiteral("всё"));
}

// The hint of the entry under the mouse reaches the first status panel, as
// the main menu's do, from the pop-up menu and from the one over a misspelt word.
void DocumentWindowTest::popupHintsReachTheFirstPanel()
{
    m_main->show();
    TfmTavEditor *window = m_main->FileNew();
    QMenu *popup = window->findChild<QMenu *>("EditorPopup");
    // Emptied first, so that the text found later can only come from the hint.
    m_main->statusPanel(0)->setText(QString());
    popup->popup(window->mapToGlobal(QPoint(20, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QAction *copy = popup->findChild<QAction *>("pupCopyMenu");
    QVERIFY(!copy->statusTip().isEmpty());
    // Enabled by hand, so that the check does not depend on which commands an empty document
    // allows.
    copy->setEnabled(true);
    popup->setActiveAction(copy);
    QCOMPARE(m_main->statusPanel(0)->text(), copy->statusTip());
    QAction *all = popup->findChild<QAction *>("pupSelectAllMenu");
    m_main->actions().EditSelectAllCmd->setEnabled(true);
    // The first hint came from setting the active entry in code; this one comes from a real mouse
    // move, whose events need time to arrive, hence the polling.
    QTest::mouseMove(popup, popup->actionGeometry(all).center());
    QTRY_COMPARE(m_main->statusPanel(0)->text(), all->statusTip());
    popup->hide();
}

void DocumentWindowTest::closeQuery_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    // The answer is Cancel on purpose: if the question came up after all, the window would stay
    // open and the row would fail.
    QTest::newRow("unchanged") << false << int(QMessageBox::Cancel) << true << false << true
                               << false;
    QTest::newRow("Cancel") << true << int(QMessageBox::Cancel) << true << true << false << false;
    QTest::newRow("No") << true << int(QMessageBox::No) << true << true << true << false;
    QTest::newRow("Yes") << true << int(QMessageBox::Yes) << true << true << true << true;
    QTest::newRow("Yes, save fails")
        << true << int(QMessageBox::Yes) << false << true << false << false;
}

void DocumentWindowTest::closeQuery()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, folderExists);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    TfmTavEditor *window = m_main->FileNew();
    // The folder "missing" is never created, so a save to that path cannot succeed.
    const QString name = m_dir->filePath(folderExists ? "a.rtf" : "missing/a.rtf");
    window->AssignDocumentName(name);
    if (modified)
        window->Editor()->insertPlainText("новый текст");

    MessageRecorder messages;
    messages.answer(QMessageBox::StandardButton(answer));
    // Becomes null when the window is destroyed, which the plain pointer cannot tell.
    QPointer<TfmTavEditor> guard(window);
    // A save into a missing folder logs why it failed.
    if (answer == QMessageBox::Yes && !folderExists)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Writing " + QRegularExpression::escape(name) +
                                                              " failed: "));
    QCOMPARE(window->close(), closed);
    // A save that fails says why after the question.
    const bool failed = answer == QMessageBox::Yes && !closed;
    // Two boxes for a failed save (question, then error), one for a plain Cancel, No or Yes, none
    // for an unchanged document.
    QCOMPARE(messages.messages.size(), (asked ? 1 : 0) + (failed ? 1 : 0));
    if (failed)
        QCOMPARE(messages.messages[1].caption, QStringLiteral("Ошибка"));
    if (asked) {
        const prompts::Message &m = messages.messages[0];
        QCOMPARE(m.caption, QStringLiteral("Подтвердить"));
        QCOMPARE(m.text, QStringLiteral("Сохранить изменения в файле %1?").arg(name));
        QCOMPARE(m.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(m.icon, QMessageBox::NoIcon);
    }
    QCOMPARE(QFile::exists(name), saved);
    if (saved) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("{\\rtf"));
    }
    if (closed) {
        // A closed window is destroyed later, from the event loop. After that its pointer is only
        // compared with the list, not followed.
        QTRY_VERIFY(guard.isNull());
        QVERIFY(!m_main->documentWindows().contains(window));
    } else {
        QVERIFY(!guard.isNull());
        QVERIFY(window->Editor()->document()->isModified()); // the text is kept
    }
}

void DocumentWindowTest::closeQueryOfUntitledKeepsText()
{
    // Yes for an untitled document asks for a name; cancelling that keeps
    // the window open with its text.
    TfmTavEditor *window = m_main->FileNew();
    window->Editor()->insertPlainText("несохраненный текст");
    MessageRecorder messages;
    messages.answer(QMessageBox::Yes);
    int saveDialogs = 0;
    dialogs::Handlers cancelSave;
    // The counter is 1 or more after the increment, so the result is always false, which stands
    // for a cancelled dialog, and the calls are counted on the way.
    cancelSave.saveFile = [&saveDialogs](QWidget *, FileDialogState &) { return ++saveDialogs < 0; };
    DialogHandlers handlers(cancelSave);
    QVERIFY(!window->close());
    QCOMPARE(saveDialogs, 1);
    // Only the question is recorded: a cancelled dialog, unlike a failed save, brings no error
    // box.
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].text, QStringLiteral("Сохранить изменения в файле Документ1?"));
    QCOMPARE(window->Editor()->toPlainText(), QStringLiteral("несохраненный текст"));
}

// Whatever the document's name or folder, its copy goes into the user's
// private copies folder under a name of this program and window.
void DocumentWindowTest::autoSaveName_data()
{
    QTest::addColumn<QString>("document");
    QTest::newRow("file") << "/texts/a.rtf";
    QTest::newRow("untitled") << "Документ3";
    QTest::newRow("no name") << "";
    QTest::newRow("folder missing") << "/no/such/folder/a.rtf";
    QTest::newRow("read-only folder") << "readonly/a.rtf";
}

void DocumentWindowTest::autoSaveName()
{
    QFETCH(QString, document);
    // The prefix is a marker in the test data; the folder is made here and the name turned into a
    // full path inside the scratch folder.
    if (document.startsWith("readonly/")) {
        QVERIFY(QDir(m_dir->path()).mkdir("readonly"));
        // Read and enter, but not write: the folder can be listed, but its permissions allow no
        // new file in it.
        QVERIFY(QFile::setPermissions(m_dir->filePath("readonly"), QFile::ReadOwner | QFile::ExeOwner));
        document = m_dir->filePath(document);
    }
    TfmTavEditor *window = m_main->FileNew();
    window->AssignDocumentName(document);
    window->Editor()->insertPlainText("Страховая копия");
    window->tmrAutoSaveTimer();
    const QString copy = window->AutoSaveName();
    const QString copies = AutoSaveJournal::instance().copiesFolder();
    QCOMPARE(QFileInfo(copy).path(), copies);
    QVERIFY(autosavejournal::isCopyName(QFileInfo(copy).fileName(),
                                        AutoSaveJournal::instance().instanceName()));
    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("{\\rtf"));
    // The mask 0x0077 covers the group and other bits. Owner read and write, 0x6600, gives 0 and
    // passes; a file readable by all, 0x6644, would give 0x0044 and fail.
    QCOMPARE(file.permissions() & 0x0077, QFile::Permissions());
    QCOMPARE(AutoSaveJournal::instance().entries().value(0).documentName, document);
    // Hidden files are listed too, so a copy put beside the document under a dotted name would
    // also be found.
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    if (document.contains("readonly"))
        QVERIFY(QFile::setPermissions(m_dir->filePath("readonly"), QFile::Permissions(0x7700)));
}

void DocumentWindowTest::autoSaveWritesAndDeletes()
{
    TfmTavEditor *untitled = m_main->FileNew();
    untitled->Editor()->insertPlainText("Страховая копия");
    // The name is known before anything is written, and the same name must hold for the first copy
    // and its replacement.
    const QString copy = untitled->AutoSaveName();
    untitled->tmrAutoSaveTimer();
    QVERIFY(QFile::exists(copy));
    untitled->tmrAutoSaveTimer(); // replaces the copy
    QVERIFY(QFile::exists(copy));

    // Stays in force to the end of the test, so it also answers the question about the second
    // window when the main window closes.
    MessageRecorder messages(QMessageBox::No);
    QVERIFY(untitled->close());
    QVERIFY(!QFile::exists(copy));

    // The copies of windows still open go when the program exits normally.
    TfmTavEditor *other = m_main->FileNew();
    other->Editor()->insertPlainText("ещё");
    other->tmrAutoSaveTimer();
    const QString otherCopy = other->AutoSaveName();
    QVERIFY(QFile::exists(otherCopy));
    QVERIFY(m_main->close());
    QVERIFY(!QFile::exists(otherCopy));
    QVERIFY(AutoSaveJournal::instance().entries().isEmpty());
}

void DocumentWindowTest::autoSaveFailuresAreQuiet()
{
    // A failure to write a copy is logged once per reason (the user is told
    // once per run: tests/host/recovery).
    TfmTavEditor *window = m_main->FileNew();
    window->Editor()->insertPlainText("текст");
    // An ordinary file is put where the autosave folder belongs, so nothing can be created beneath
    // that path. Its parent is made first, because the blocking file needs a folder to stand in.
    const QString state = AutoSaveJournal::defaultFolder();
    QDir(state).removeRecursively();
    QVERIFY(QDir().mkpath(QFileInfo(state).path()));
    QFile blocker(state);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The user is warned once per run, so a warning spent by an earlier test would leave nothing
    // to count here.
    autosave::rearmWarning();
    MessageRecorder messages;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Safety copy .* not written"));
    window->tmrAutoSaveTimer();
    window->tmrAutoSaveTimer(); // the same failure is not logged again
    // Two failed attempts, one message box.
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(!QFile::exists(window->AutoSaveName()));
    // With the blocking file gone, later tests can have their autosave folder again.
    QVERIFY(QFile::remove(state));
}

void DocumentWindowTest::autoSaveFollowsRename()
{
    TfmTavEditor *window = m_main->FileNew();
    window->AssignDocumentName(m_dir->filePath("old.rtf"));
    window->Editor()->insertPlainText("текст");
    window->tmrAutoSaveTimer();
    const QString copy = window->AutoSaveName();
    QVERIFY(QFile::exists(copy));
    window->AssignDocumentName(m_dir->filePath("new.rtf"));
    // The copy keeps its file name when the document is renamed, so no copy is orphaned under an
    // old name; only the name in the journal changes.
    QCOMPARE(window->AutoSaveName(), copy);
    QCOMPARE(AutoSaveJournal::instance().entries().value(0).documentName, m_dir->filePath("new.rtf"));
}

void DocumentWindowTest::sharedCopyName()
{
    // Two windows on one file have a copy each; closing one leaves the
    // other's.
    const QString name = m_dir->filePath("same.rtf");
    TfmTavEditor *one = m_main->FileNew();
    TfmTavEditor *two = m_main->FileNew();
    for (TfmTavEditor *window : {one, two}) {
        window->AssignDocumentName(name);
        window->Editor()->insertPlainText("текст");
        window->tmrAutoSaveTimer();
    }
    // The copy's name must depend on the window and not just on the document, or the two windows
    // would overwrite each other's text.
    QVERIFY(one->AutoSaveName() != two->AutoSaveName());
    MessageRecorder messages(QMessageBox::No);
    QVERIFY(one->close());
    QVERIFY(QFile::exists(two->AutoSaveName()));
}

void DocumentWindowTest::textLimit()
{
    TfmTavEditor *window = m_main->FileNew();
    TRichEdit *editor = window->Editor();
    editor->setMaxLength(10);
    editor->setPlainText("12345678");
    editor->moveCursor(QTextCursor::End);
    // Eight characters are in and the limit is 10, so two of the four typed letters fit and the
    // rest are dropped.
    QTest::keyClicks(editor, "abcd");
    QCOMPARE(editor->toPlainText(), QStringLiteral("12345678ab"));

    // A paste gets in as far as there is room; a selection makes room.
    QApplication::clipboard()->setText("вставка длиннее предела");
    // Three characters leave room for seven, exactly the first word of the clipboard text.
    editor->setPlainText("123");
    editor->moveCursor(QTextCursor::End);
    editor->paste();
    QCOMPARE(editor->toPlainText(), QStringLiteral("123вставка"));
    // The selected text is about to be replaced, so its ten characters count as free and ten
    // characters of the clipboard fit.
    editor->selectAll();
    editor->paste();
    QCOMPARE(editor->toPlainText(), QStringLiteral("вставка дл"));
}

// The class uses Q_OBJECT inside a .cpp, so the moc output has to be included after it; without
// that the program would not link.
TARNAVEL_TEST_MAIN(DocumentWindowTest)
#include "tst_documentwindow.moc"
