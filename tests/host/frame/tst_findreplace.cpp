// Find and Replace through the real main window: Ctrl+F, Ctrl+H and F3, the
// dialog's options and buttons, what is selected and replaced in the active
// document, one undo step for Replace All, and the outcome in the status bar.
#include "dialogs/findreplacedialog.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/findcommands.h"
#include "frame/mainwindow.h"
#include "qtestmain.h"
#include "testhelpers.h"
#include "teststore.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class FindReplaceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_guard = guardAgainstMessageBoxes(); }
    void init();
    void cleanup();
    void findNext_data();
    void findNext();
    void replaceAll_data();
    void replaceAll();
    void replaceOneByOne();
    void nothingToSearchWithoutDocument();

private:
    TfmTavEditor *document(const QString &text);
    TfmFindReplace *openDialog(TRichEdit *editor, Qt::Key key, const QString &pattern,
                               const QString &options);
    template <typename T> T *control(const char *name)
    {
        return m_main->findChild<TfmFindReplace *>()->findChild<T *>(QLatin1String(name));
    }

    std::unique_ptr<NoStore> m_noStore;
    std::unique_ptr<TfmTavMain> m_main;
    std::unique_ptr<MessageRecorder> m_guard;
};

void FindReplaceTest::init()
{
    m_noStore = std::make_unique<NoStore>();
    m_main = std::make_unique<TfmTavMain>(QSize(1024, 768));
    m_main->show();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
}

void FindReplaceTest::cleanup()
{
    MessageRecorder answers(QMessageBox::No);
    m_main->close();
    m_main.reset();
    m_noStore.reset();
}

TfmTavEditor *FindReplaceTest::document(const QString &text)
{
    TfmTavEditor *window = m_main->FileNew();
    window->Editor()->setPlainText(text);
    window->Editor()->document()->clearUndoRedoStacks();
    window->Editor()->setFocus();
    return window;
}

// Opens the dialog with `key` from the text and sets it up as the user
// would: c match case, w whole word, b upward, n no wrap-around.
TfmFindReplace *FindReplaceTest::openDialog(TRichEdit *editor, Qt::Key key, const QString &pattern,
                                            const QString &options)
{
    QTest::keyClick(editor, key, Qt::ControlModifier);
    auto *dialog = m_main->findChild<TfmFindReplace *>();
    if (!dialog || !dialog->isVisible())
        return nullptr;
    control<QLineEdit>("edFindText")->setText(pattern);
    control<QCheckBox>("cbMatchCase")->setChecked(options.contains('c'));
    control<QCheckBox>("cbWholeWord")->setChecked(options.contains('w'));
    control<QCheckBox>("cbWrapAround")->setChecked(!options.contains('n'));
    (options.contains('b') ? control<QRadioButton>("rbUp") : control<QRadioButton>("rbDown"))
        ->setChecked(true);
    return dialog;
}

void FindReplaceTest::findNext_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QList<int>>("found"); // the match selected after each search, -1: none
    QTest::addColumn<QString>("outcome");  // after the last search
    const QString dream = QStringLiteral("Сон. сон. СОН.");
    QTest::newRow("any case") << dream << "сон" << "" << 0 << QList<int>{0, 5, 10, 0}
                              << "Поиск продолжен с начала документа.";
    QTest::newRow("match case") << dream << "сон" << "c" << 0 << QList<int>{5, 5}
                                << "Поиск продолжен с начала документа.";
    QTest::newRow("whole word") << "сон сонный сон" << "сон" << "w" << 1 << QList<int>{11, 0}
                                << "Поиск продолжен с начала документа.";
    QTest::newRow("no wrap-around") << "сон сонный сон" << "сон" << "wn" << 1
                                    << QList<int>{11, -1} << "Текст «сон» не найден.";
    QTest::newRow("upward") << dream << "сон" << "b" << 14 << QList<int>{10, 5, 0, 10}
                            << "Поиск продолжен с конца документа.";
    QTest::newRow("not there") << dream << "явь" << "" << 3 << QList<int>{-1}
                               << "Текст «явь» не найден.";
}

// The first search from the dialog's button, the second with F3 in the
// dialog, the others with F3 from the text once the dialog is closed.
void FindReplaceTest::findNext()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, options);
    QFETCH(int, caret);
    QFETCH(QList<int>, found);
    QFETCH(QString, outcome);
    TfmTavEditor *window = document(text);
    TRichEdit *editor = window->Editor();
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(caret);
    editor->setTextCursor(cursor);
    TfmFindReplace *dialog = openDialog(editor, Qt::Key_F, pattern, options);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Найти"));
    QVERIFY(!control<QPushButton>("btReplaceAll")->isVisible());
    for (int i = 0; i < found.size(); ++i) {
        if (i == 0) {
            QTest::mouseClick(control<QPushButton>("btFindNext"), Qt::LeftButton);
        } else if (i == 1) {
            QTest::keyClick(dialog, Qt::Key_F3); // F3 in the dialog as in the text
            dialog->close();
            editor->setFocus();
        } else {
            QTest::keyClick(editor, Qt::Key_F3);
        }
        // Nothing found leaves the selection as it was.
        const int start = found[i] >= 0 ? found[i] : (i > 0 ? found[i - 1] : caret);
        const int end = found[i] >= 0 || i > 0 ? start + int(pattern.size()) : caret;
        QCOMPARE(editor->textCursor().selectionStart(), start);
        QCOMPARE(editor->textCursor().selectionEnd(), end);
    }
    QCOMPARE(control<QLabel>("lbResult")->text(), outcome);
    QTRY_COMPARE(m_main->statusPanel(0)->text(), outcome);
}

void FindReplaceTest::replaceAll_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("any case") << "" << "покой, покой, покойный покой." << "Заменено: 4.";
    QTest::newRow("match case") << "c" << "Сон, покой, покойный СОН." << "Заменено: 2.";
    QTest::newRow("whole word") << "w" << "покой, покой, сонный покой." << "Заменено: 3.";
    QTest::newRow("match case, whole word") << "cw" << "Сон, покой, сонный СОН."
                                            << "Заменено: 1.";
}

// Replace All changes the whole document whatever the direction or the
// caret, as one undo step, and the status bar says how often.
void FindReplaceTest::replaceAll()
{
    QFETCH(QString, options);
    QFETCH(QString, result);
    QFETCH(QString, outcome);
    const QString text = QStringLiteral("Сон, сон, сонный СОН.");
    TfmTavEditor *window = document(text);
    TRichEdit *editor = window->Editor();
    editor->moveCursor(QTextCursor::End);
    TfmFindReplace *dialog = openDialog(editor, Qt::Key_H, QStringLiteral("сон"), options + 'n');
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Заменить"));
    control<QLineEdit>("edReplaceText")->setText(QStringLiteral("покой"));
    QTest::mouseClick(control<QPushButton>("btReplaceAll"), Qt::LeftButton);
    QCOMPARE(editor->toPlainText(), result);
    QCOMPARE(control<QLabel>("lbResult")->text(), outcome);
    QTRY_COMPARE(m_main->statusPanel(0)->text(), outcome);
    QCOMPARE(m_main->statusPanel(1)->text(), QStringLiteral("Изменен"));
    m_main->actions().EditUndoCmd->trigger();
    QCOMPARE(editor->toPlainText(), text);
    QVERIFY(!editor->document()->isUndoAvailable());
}

// Replace first finds, then replaces what it found and finds the next, one
// undo step each.
void FindReplaceTest::replaceOneByOne()
{
    TfmTavEditor *window = document(QStringLiteral("кот и кот"));
    TRichEdit *editor = window->Editor();
    TfmFindReplace *dialog = openDialog(editor, Qt::Key_H, QStringLiteral("кот"), QString());
    QVERIFY(dialog);
    control<QLineEdit>("edReplaceText")->setText(QStringLiteral("пёс"));
    auto *replace = control<QPushButton>("btReplace");
    QTest::mouseClick(replace, Qt::LeftButton);
    QCOMPARE(editor->toPlainText(), QStringLiteral("кот и кот"));
    QCOMPARE(editor->textCursor().selectionStart(), 0);
    QTest::mouseClick(replace, Qt::LeftButton);
    QCOMPARE(editor->toPlainText(), QStringLiteral("пёс и кот"));
    QCOMPARE(editor->textCursor().selectionStart(), 6);
    QTest::mouseClick(replace, Qt::LeftButton);
    QCOMPARE(editor->toPlainText(), QStringLiteral("пёс и пёс"));
    QCOMPARE(control<QLabel>("lbResult")->text(), QStringLiteral("Заменено: 1. Больше «кот» не найдено."));
    editor->undo();
    QCOMPARE(editor->toPlainText(), QStringLiteral("пёс и кот"));
}

// The selection is what is searched for; without a document the dialog's
// buttons are off, and with one again they are on.
void FindReplaceTest::nothingToSearchWithoutDocument()
{
    TfmTavEditor *window = document(QStringLiteral("тихий голос"));
    QTextCursor cursor = window->Editor()->textCursor();
    cursor.setPosition(6);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    window->Editor()->setTextCursor(cursor);
    m_main->actions().EditFindCmd->trigger();
    QCOMPARE(control<QLineEdit>("edFindText")->text(), QStringLiteral("голос"));
    auto *findNext = control<QPushButton>("btFindNext");
    QVERIFY(findNext->isEnabled());
    window->close();
    QTRY_VERIFY(m_main->documentWindows().isEmpty());
    QVERIFY(!findNext->isEnabled());
    QVERIFY(!m_main->actions().EditFindNextCmd->isEnabled());
    document(QString());
    QVERIFY(findNext->isEnabled());
}

TARNAVEL_TEST_MAIN(FindReplaceTest)
#include "tst_findreplace.moc"
