// The number of words in the status bar: what counts as a word, and the panel
// following the active document, its selection and its changes.
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "document/wordcount.h"
#include "frame/mainwindow.h"
#include "frame/wordcountpanel.h"
#include "qtestmain.h"
#include "testhelpers.h"
#include "teststore.h"

#include <QLabel>
#include <QMdiArea>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

class WordCountTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_guard = guardAgainstMessageBoxes(); }
    void counts_data();
    void counts();
    void panelFollowsTheActiveDocument();

private:
    std::unique_ptr<MessageRecorder> m_guard;
};

void WordCountTest::counts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("words");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("blanks and punctuation only") << "  — , ... !\n\t" << 0;
    QTest::newRow("sentence") << "Вы слышите мой голос." << 4;
    QTest::newRow("hyphen and apostrophe join") << "кое-что и п'ять, rock'n'roll" << 4;
    QTest::newRow("dash between words splits") << "тишина — покой" << 2;
    QTest::newRow("stress mark inside a word") << "до\u0301м и ДО\u0301М" << 3;
    QTest::newRow("numbers count") << "В 1993 году 2 раза" << 5;
    QTest::newRow("paragraph and line breaks") << "один\u2029два\u2028три\nчетыре" << 4;
}

void WordCountTest::counts()
{
    QFETCH(QString, text);
    QFETCH(int, words);
    QCOMPARE(wordcount::inText(text), words);
    QTextDocument document;
    document.setPlainText(QString(text).replace(QChar(0x2029), QLatin1Char('\n')));
    QCOMPARE(wordcount::inDocument(document), words);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    QCOMPARE(wordcount::inSelection(all), words);
}

// The panel counts the active document once its text rests, the selection
// when there is one, another document when it becomes active, and nothing
// once the last one is closed.
void WordCountTest::panelFollowsTheActiveDocument()
{
    NoStore noStore;
    TfmTavMain main(QSize(1024, 768));
    main.show();
    QLabel *panel = main.statusPanel(3);
    QVERIFY(panel);
    QCOMPARE(panel->objectName(), QStringLiteral("StatusPanel3"));
    QVERIFY(panel->text().isEmpty());

    TfmTavEditor *first = main.FileNew();
    QCOMPARE(panel->text(), QStringLiteral("Слов: 0"));
    first->Editor()->setPlainText(QStringLiteral("раз два три четыре"));
    QTRY_COMPARE(panel->text(), QStringLiteral("Слов: 4"));
    QTextCursor cursor = first->Editor()->textCursor();
    cursor.setPosition(4);
    cursor.setPosition(12, QTextCursor::KeepAnchor); // "два три"
    first->Editor()->setTextCursor(cursor);
    QTRY_COMPARE(panel->text(), QStringLiteral("Слов: 2 из 4"));
    cursor.clearSelection();
    first->Editor()->setTextCursor(cursor);
    QTRY_COMPARE(panel->text(), QStringLiteral("Слов: 4"));

    TfmTavEditor *second = main.FileNew();
    QCOMPARE(panel->text(), QStringLiteral("Слов: 0"));
    second->Editor()->insertPlainText(QStringLiteral("один"));
    QTRY_COMPARE(panel->text(), QStringLiteral("Слов: 1"));
    main.mdiArea()->setActiveSubWindow(first);
    QCOMPARE(panel->text(), QStringLiteral("Слов: 4"));

    // A big number in the user's way of writing numbers.
    QCOMPARE(WordCountPanel::text(1234567, -1), QStringLiteral("Слов: ") + QLocale().toString(1234567));

    MessageRecorder no(QMessageBox::No);
    first->close();
    second->close();
    QTRY_VERIFY(main.documentWindows().isEmpty());
    QVERIFY(panel->text().isEmpty());
}

TARNAVEL_TEST_MAIN(WordCountTest)
#include "tst_wordcount.moc"
