// Finding and replacing in a document, without any window: where each
// search lands with each option, and what Replace and Replace All leave.
#include "document/textsearch.h"
#include "qtestmain.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Two paragraphs; "до́м" carries a stress mark.
//                   0    5    10   15     18        28   31
const QString Text = QStringLiteral("Дом, дом и ДОМИК.\nДомовой до\u0301м дома.");

// Puts the anchor at `from` and the caret at `to`. When both are equal nothing is selected and the
// cursor is a plain caret, which is how the tests give a starting point without a match.
QTextCursor selection(QTextDocument *document, int from, int to)
{
    QTextCursor cursor(document);
    cursor.setPosition(from);
    // KeepAnchor leaves the anchor at `from`; a plain move would carry it along and lose the
    // selection.
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in `_data` supplies the rows for the
// slot it is named after. Each test builds its own document, so none depends on the order they run
// in.
class TextSearchTest : public QObject
{
    Q_OBJECT

private slots:
    void find_data();
    void find();
    void replaceOne();
    void replaceAll_data();
    void replaceAll();
    void replaceAllKeepsFormatInOneUndoStep();
    void replaceAllRefusesToPassTheLimit();
};

// Positions count UTF-16 units of Text. The paragraph break takes position 17, so the second
// paragraph starts at 18, and 36 is the end of the document.
void TextSearchTest::find_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("options"); // c: match case, w: whole word, b: backward, n: no wrap
    QTest::addColumn<int>("from");        // the selection, or the caret when `to` is equal
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("found"); // the match's start, -1: none
    QTest::addColumn<bool>("wrapped");
    QTest::newRow("any case, from the start") << "дом" << "" << 0 << 0 << 0 << false;
    // The search goes on from the end of the selection, so selecting 0 to 3 leads to 5 and not to
    // the same word again.
    QTest::newRow("passes over the match selected") << "дом" << "" << 0 << 3 << 5 << false;
    QTest::newRow("match case") << "дом" << "c" << 0 << 0 << 5 << false;
    QTest::newRow("match case, capitals") << "ДОМ" << "c" << 0 << 0 << 11 << false;
    // From 6 the "дом" at 5 is already behind the caret, and the later candidates at 11, 18 and 31
    // are parts of longer words, so only wrapping reaches 0.
    QTest::newRow("whole word wraps to the start") << "дом" << "w" << 6 << 6 << 0 << true;
    QTest::newRow("whole word, no wrap") << "дом" << "wn" << 6 << 6 << -1 << false;
    // The "до" at 26 is followed by the combining mark at 28, which counts as part of the word; no
    // other "до" in the text stands alone either.
    QTest::newRow("a stress mark belongs to its word") << "до" << "w" << 0 << 0 << -1 << false;
    QTest::newRow("in the second paragraph") << "дома" << "" << 0 << 0 << 31 << false;
    QTest::newRow("backward from the end") << "дом" << "b" << 36 << 36 << 31 << false;
    // Going back from the match at 31, the word at 26 is no hit because its stress mark sits
    // between "о" and "м", so the next one is at 18.
    QTest::newRow("backward passes over the match") << "дом" << "b" << 31 << 34 << 18 << false;
    QTest::newRow("backward wraps to the end") << "дом" << "b" << 0 << 0 << 31 << true;
    QTest::newRow("backward, no wrap") << "дом" << "bn" << 0 << 0 << -1 << false;
    QTest::newRow("backward whole word") << "дом" << "bw" << 36 << 36 << 5 << false;
    QTest::newRow("not in the text") << "кот" << "" << 0 << 0 << -1 << false;
    // An empty pattern gives a null match, not an empty match at the caret.
    QTest::newRow("nothing asked") << "" << "" << 0 << 0 << -1 << false;
}

void TextSearchTest::find()
{
    QFETCH(QString, pattern);
    QFETCH(QString, options);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, found);
    QFETCH(bool, wrapped);
    QTextDocument document;
    document.setPlainText(Text);
    SearchOptions o;
    o.matchCase = options.contains('c');
    o.wholeWord = options.contains('w');
    o.backward = options.contains('b');
    o.wrapAround = !options.contains('n');
    const TextSearch search(pattern, o);
    const TextSearch::Found result = search.find(selection(&document, from, to));
    QCOMPARE(result.match.isNull() ? -1 : result.match.selectionStart(), found);
    QCOMPARE(result.wrapped, wrapped);
    if (found >= 0) {
        QCOMPARE(result.match.selectionEnd() - found, int(pattern.size()));
        // A cursor returned by find() must also satisfy isMatch() under the same options.
        QVERIFY(search.isMatch(result.match));
    }
}

// Replace changes the selection only when it is a match, then selects the
// next one; otherwise it only finds.
void TextSearchTest::replaceOne()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("кот и кот, котёл"));
    const TextSearch search(QStringLiteral("кот"), SearchOptions{false, true, false, true});
    // Starts as true so that the check below proves replace() itself writes false when it replaces
    // nothing.
    bool replaced = true;
    // A bare caret at 2, inside the first word, is no match, so the text stays and the search
    // moves on to the word at 6.
    TextSearch::Found next = search.replace(selection(&document, 2, 2), "пёс", &replaced);
    QVERIFY(!replaced);
    QCOMPARE(next.match.selectionStart(), 6);
    QCOMPARE(document.toPlainText(), QStringLiteral("кот и кот, котёл"));

    next = search.replace(next.match, QStringLiteral("пёс"), &replaced);
    QVERIFY(replaced);
    QCOMPARE(document.toPlainText(), QStringLiteral("кот и пёс, котёл"));
    QCOMPARE(next.match.selectionStart(), 0); // "котёл" is no whole word: wrapped
    QVERIFY(next.wrapped);
    next = search.replace(next.match, QStringLiteral("пёс"), &replaced);
    QVERIFY(replaced);
    QCOMPARE(document.toPlainText(), QStringLiteral("пёс и пёс, котёл"));
    // Both whole words are replaced by now, so even a wrapping search comes back null.
    QVERIFY(next.match.isNull());
    // Each replacement is an undo step of its own.
    document.undo();
    QCOMPARE(document.toPlainText(), QStringLiteral("кот и пёс, котёл"));
    document.undo();
    QCOMPARE(document.toPlainText(), QStringLiteral("кот и кот, котёл"));
    // setPlainText() leaves no undo history, so two undos use up everything: the first call, which
    // only searched, added no step.
    QVERIFY(!document.isUndoAvailable());
}

void TextSearchTest::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("result");
    QTest::newRow("any case") << "Сон, сон, СОН" << "сон" << false << false << "покой" << 3
                              << "покой, покой, покой";
    QTest::newRow("match case") << "Сон, сон, СОН" << "сон" << true << false << "покой" << 1
                                << "Сон, покой, СОН";
    QTest::newRow("whole words only") << "сон сонный сон" << "сон" << false << true << "дрёма"
                                      << 2 << "дрёма сонный дрёма";
    QTest::newRow("across paragraphs") << "а б\nб а\nб" << "б" << false << false << "в" << 3
                                       << "а в\nв а\nв";
    // Inserted text is not searched again: each "а" becomes "аа" once, giving a count of 2.
    // Rescanning it would never finish.
    QTest::newRow("replacement holds the pattern") << "а-а" << "а" << false << false << "аа"
                                                   << 2 << "аа-аа";
    QTest::newRow("removing") << "очень-очень тихо" << "очень-" << false << false << "" << 1
                              << "очень тихо";
    QTest::newRow("nothing found") << "тишина" << "шум" << false << false << "звук" << 0
                                   << "тишина";
}

void TextSearchTest::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(QString, replacement);
    QFETCH(int, count);
    QFETCH(QString, result);
    QTextDocument document;
    document.setPlainText(text);
    const TextSearch search(pattern, SearchOptions{matchCase, wholeWord, false, true});
    QCOMPARE(search.replaceAll(document, replacement), count);
    QCOMPARE(document.toPlainText(), result);
    // One undo step takes everything back.
    QCOMPARE(document.isUndoAvailable(), count > 0);
    // With a count of 0 there is nothing to undo, and the text must simply stay as it was.
    document.undo();
    QCOMPARE(document.toPlainText(), text);
    QVERIFY(!document.isUndoAvailable());
}

// Every replacement takes the format of what it replaces, and one undo
// brings the whole text back.
void TextSearchTest::replaceAllKeepsFormatInOneUndoStep()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("дом "));
    cursor.insertText(QStringLiteral("дом"), bold);
    // The explicit empty format is needed because text inserted without one would take on the bold
    // before it.
    cursor.insertText(QStringLiteral(" дом"), QTextCharFormat());
    // Drops the steps made by the insertions above, so the undo below can only concern
    // replaceAll().
    document.clearUndoRedoStacks();
    const TextSearch search(QStringLiteral("дом"), SearchOptions{});
    QCOMPARE(search.replaceAll(document, QStringLiteral("кров")), 3);
    QCOMPARE(document.toPlainText(), QStringLiteral("кров кров кров"));
    QTextCursor at(&document);
    // charFormat() reports the character before the cursor. The second "кров" starts at 5, so
    // position 6 reads its first letter, while 5 would read the plain space.
    at.setPosition(6);
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
    at.setPosition(2);
    QVERIFY(at.charFormat().fontWeight() != QFont::Bold);
    document.undo();
    QCOMPARE(document.toPlainText(), QStringLiteral("дом дом дом"));
    QVERIFY(!document.isUndoAvailable());
}

void TextSearchTest::replaceAllRefusesToPassTheLimit()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("а а а")); // 5 characters
    const TextSearch search(QStringLiteral("а"), SearchOptions{});
    // Each of the three replacements adds 2 characters, so 5 + 3 * 2 = 11. The call must refuse as
    // a whole, leaving neither a partial change nor an undo step.
    QCOMPARE(search.replaceAll(document, QStringLiteral("ааа"), 10), -1); // 11 would be too long
    QCOMPARE(document.toPlainText(), QStringLiteral("а а а"));
    QVERIFY(!document.isUndoAvailable());
    // The limit is inclusive: a result of exactly 11 characters is accepted.
    QCOMPARE(search.replaceAll(document, QStringLiteral("ааа"), 11), 3);
}

// The class with Q_OBJECT is defined in this .cpp, so its generated moc code has to be included
// here, after the definition.
TARNAVEL_TEST_MAIN(TextSearchTest)
#include "tst_textsearch.moc"
