// Hand-written files in the style of two real producers: RichEdit (WordPad),
// and a recent Word that declares \ansicpg1252 while its fonts carry
// \fcharset204.
#include "docshape.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

// The newline at the end of a text file makes `split` return a last empty entry, which would count
// as an extra paragraph. Empty lines inside the text stay and must match empty paragraphs.
QStringList expectedLines(const QString &name)
{
    QStringList lines = QString::fromUtf8(shape::fixture(name)).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The first match in document order wins, so the search text must not occur in an earlier
// paragraph. With no match the test is marked failed and an invalid block comes back.
QTextBlock blockWith(const QTextDocument &doc, const QString &text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().contains(text))
            return b;
    ADD_FAILURE() << "no paragraph with " << text.toStdString();
    return QTextBlock();
}

// The text must lie within one fragment of the first paragraph that contains it: a phrase that
// crosses a change of format is not found. An invalid block has no fragments, so a missing
// paragraph reports a second failure here.
QTextCharFormat formatOf(const QTextDocument &doc, const QString &text)
{
    const QTextBlock b = blockWith(doc, text);
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().text().contains(text))
            return it.fragment().charFormat();
    ADD_FAILURE() << "no run with " << text.toStdString();
    return QTextCharFormat();
}

TEST(Fixtures, RichEdit)
{
    QTextDocument doc;
    shape::readRtf(shape::fixture(QStringLiteral("richedit.rtf")), &doc);
    // The full text is compared first, so a paragraph that is lost or split shows here and not
    // just as a failed lookup below.
    EXPECT_EQ(shape::paragraphs(doc), expectedLines(QStringLiteral("richedit.txt")));

    const QTextCharFormat first = formatOf(doc, QStringLiteral("Привет"));
    // Compares the whole family list, so an added fallback family would fail too.
    EXPECT_EQ(first.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial CYR")});
    EXPECT_EQ(first.fontPointSize(), 10);
    EXPECT_TRUE(formatOf(doc, QStringLiteral("мир")).fontWeight() == QFont::Bold);
    const QTextCharFormat centre = formatOf(doc, QStringLiteral("Центр"));
    EXPECT_TRUE(centre.fontItalic());
    EXPECT_EQ(centre.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(blockWith(doc, QStringLiteral("Центр")).blockFormat().alignment(), Qt::AlignHCenter);

    const QTextList *bullets = blockWith(doc, QStringLiteral("Первый")).textList();
    // The pointer is used on the next lines, so a missing list must end the test here.
    ASSERT_TRUE(bullets);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(bullets->count(), 2);
    // A run without a colour of its own must have no foreground brush at all; an explicit black
    // would fail.
    EXPECT_EQ(formatOf(doc, QStringLiteral("пункт")).foreground().style(), Qt::NoBrush);
    const QTextBlock second = blockWith(doc, QStringLiteral("Второй"));
    // Comparing pointers shows that both items belong to one list object. Two separate lists of
    // the same style would look alike but each would number from its own start.
    EXPECT_EQ(second.textList(), bullets);

    const QTextList *numbers = blockWith(doc, QStringLiteral("Один")).textList();
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
    // `itemText` joins the item's number and its suffix, so "2." checks the position in the list
    // and the full stop together.
    EXPECT_EQ(numbers->itemText(blockWith(doc, QStringLiteral("Два"))), QStringLiteral("2."));

    const QTextBlock last = blockWith(doc, QStringLiteral("№5"));
    EXPECT_EQ(last.blockFormat().alignment(), Qt::AlignRight);
    EXPECT_EQ(formatOf(doc, QStringLiteral("№5")).fontPointSize(), 12);
    EXPECT_TRUE(formatOf(doc, QStringLiteral("ёлка")).fontUnderline());
    EXPECT_EQ(blockWith(doc, QStringLiteral("Какая")).blockFormat().alignment(), Qt::AlignJustify);
}

TEST(Fixtures, RecentWord)
{
    QTextDocument doc;
    shape::readRtf(shape::fixture(QStringLiteral("word.rtf")), &doc);
    EXPECT_EQ(shape::paragraphs(doc), expectedLines(QStringLiteral("word.txt")));

    const QTextCharFormat title = formatOf(doc, QStringLiteral("Заголовок"));
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_EQ(title.fontPointSize(), 16);
    EXPECT_EQ(title.fontFamilies().toStringList(), QStringList{QStringLiteral("Times New Roman")});
    EXPECT_EQ(blockWith(doc, QStringLiteral("Заголовок")).blockFormat().alignment(),
              Qt::AlignHCenter);
    EXPECT_EQ(blockWith(doc, QStringLiteral("Обычный")).blockFormat().alignment(),
              Qt::AlignJustify);
    EXPECT_TRUE(formatOf(doc, QStringLiteral("курсив")).fontItalic());
    EXPECT_EQ(formatOf(doc, QStringLiteral("красный")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatOf(doc, QStringLiteral("сноска")).fontPointSize(), 11);
    // The search text is a single digit, so the fixture must have no "1" in an earlier paragraph,
    // or in an earlier run of the same one.
    EXPECT_EQ(formatOf(doc, QStringLiteral("1")).verticalAlignment(),
              QTextCharFormat::AlignSuperScript);

    const QTextList *bullets = blockWith(doc, QStringLiteral("Первый")).textList();
    ASSERT_TRUE(bullets);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(blockWith(doc, QStringLiteral("Второй")).textList(), bullets);
    // The item's bold text must not cost it its place in the list, which the line above checks.
    EXPECT_EQ(formatOf(doc, QStringLiteral("Второй")).fontWeight(), QFont::Bold);
    const QTextList *numbers = blockWith(doc, QStringLiteral("Один")).textList();
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(numbers->itemText(blockWith(doc, QStringLiteral("Два"))), QStringLiteral("2."));

    // Being an anchor, its target and its look are separate properties in Qt. The underline and
    // colour have to be set on the run too, since the anchor flag alone does not bring them.
    const QTextCharFormat link = formatOf(doc, QStringLiteral("сайт"));
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), QStringLiteral("http://example.ru/"));
    EXPECT_TRUE(link.fontUnderline());
    EXPECT_EQ(link.foreground().color(), QColor(5, 99, 193));

    // A cursor placed in the cell's paragraph leads to the table around it; it gives null if the
    // text was read as an ordinary paragraph.
    const QTextTable *table =
        QTextCursor(blockWith(doc, QStringLiteral("Ячейка один"))).currentTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 1);
    EXPECT_EQ(table->columns(), 2);
    // Reads the text through the grid position, which shows that it landed in the second column
    // and not just somewhere later in the document.
    EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().text(),
              QStringLiteral("Ячейка два"));
    // Checks that there is a border, not how wide it is.
    EXPECT_GT(table->format().border(), 0);
    EXPECT_EQ(blockWith(doc, QStringLiteral("Конец")).blockFormat().alignment(), Qt::AlignRight);
}

} // namespace
