// What a read document looks like beyond its text: its pages at A4 (page,
// section and column breaks, tables that start a page), the numbers its lists
// show, and the grids of its tables.
#include "docshape.h"
#include "rtfcodec.h"

#include <QRegularExpression>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// `name` becomes part of the test's name through `CaseName`, so it must stay unique once spaces
// and punctuation have turned into "_".
struct PageCase
{
    const char *name;
    const char *rtf;
    const char *expected; // UTF-8, paragraphs separated by "\n"
    int pages;            // at A4
};

class ReaderPages : public testing::TestWithParam<PageCase>
{
};

TEST_P(ReaderPages, BreaksPagesWhereTheDocumentDoes)
{
    const PageCase &c = GetParam();
    QTextDocument doc;
    shape::readRtf(c.rtf, &doc);
    EXPECT_EQ(shape::paragraphs(doc).join(QLatin1Char('\n')).toStdString(),
              std::string(c.expected));
    // The page size must be set before counting, as the page count follows from it. A4 is 210 by
    // 297 mm: 210 / 25.4 * 96 is about 794, and 297 / 25.4 * 96 about 1123.
    doc.setPageSize(QSizeF(794, 1123)); // A4 at 96 dots an inch
    // The description is printed on failure because it shows which paragraph or table carries the
    // "pagebreak" mark.
    EXPECT_EQ(doc.pageCount(), c.pages) << shape::describe(doc).toStdString();
}

// The texts are far shorter than a page, so a count of 2 can come just from a break. Cases that
// stay on one page guard against the opposite error, a break where the RTF asks for none. With
// \ansicpg1251, \'c0 and \'c1 are the Cyrillic letters А and Б.
const PageCase pageCases[] = {
    {"page break before a table",
     R"({\rtf1\ansi A\par\trowd\cellx3000\pard\intbl\pagebb B\cell\row\pard C\par})", "A\nB\nC", 2},
    {"page before a table",
     R"({\rtf1\ansi A\page\trowd\cellx3000\pard\intbl B\cell\row\pard C\par})", "A\nB\nC", 2},
    {"page break on a later row starts a table there",
     R"({\rtf1 \trowd\cellx3000\pard\intbl A\cell\row\trowd\cellx3000\pard\intbl\pagebb B\cell\row\pard C\par})",
     "\nA\n\nB\nC", 2}, // Qt puts an empty paragraph before each table
    {"section starts a page", R"({\rtf1\ansi\ansicpg1251 \'c0\sect\sectd\pard \'c1\par})", "А\nБ",
     2},
    {"section after par starts a page",
     R"({\rtf1\ansi\ansicpg1251 \'c0\par\sect\sectd\pard \'c1\par})", "А\nБ", 2},
    {"continuous section stays on the page",
     R"({\rtf1\ansi\ansicpg1251 \'c0\par\sect\sectd\sbknone\pard \'c1\par})", "А\nБ", 1},
    {"section of a new column stays on the page", R"({\rtf1 a\sect\sectd\sbkcol\pard b\par})",
     "a\nb", 1},
    {"column break stays on the page", R"({\rtf1\ansi one\column two\par})", "one\ntwo", 1},
    {"section break at the end adds nothing", R"({\rtf1 a\par\sect})", "a", 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReaderPages, testing::ValuesIn(pageCases), shape::CaseName());

// The numbers the list items show, in order ("-" for a paragraph that is not
// a numbered item).
QStringList listNumbers(const QTextDocument &doc)
{
    // Depends on the form `listText` writes. The capture is greedy up to a space, so "number 1)) "
    // gives "1)", with the item's own bracket kept and the closing one of "list(...)" left out.
    // Bullets have no "number" part and give "-".
    static const QRegularExpression number(QStringLiteral("number ([^ ]*)\\) "));
    QStringList numbers;
    for (const QString &line : shape::describe(doc).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = number.match(line);
        numbers << (m.hasMatch() ? m.captured(1) : QStringLiteral("-"));
    }
    return numbers;
}

// A fragment to put right after "{\rtf1". \ls1 points to a list with two levels, digits with a
// full stop and letters with a bracket; \ls2 points to a one-level list whose override starts it
// at 3. In \leveltext the first byte is the length and the second stands for the level's number,
// so \'02\'00. is "number, full stop".
const char listTable[] =
    R"({\*\listtable{\list{\listlevel\levelnfc0{\leveltext\'02\'00.;}}{\listlevel\levelnfc4{\leveltext\'02\'01);}}\listid1}
{\list{\listlevel\levelnfc0{\leveltext\'02\'00.;}}\listid2}}
{\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1}
{\listoverride\listid2\listoverridecount1{\lfolevel\listoverridestartat\levelstartat3}\ls2}}
)";

// x and y take 1) and 2); B on the upper level makes z start at 1) again. The plain paragraph
// "between" restarts nothing, so w goes on with 2).
TEST(ReaderLists, SubLevelsRestartAfterAnItemAboveThem)
{
    QTextDocument doc;
    shape::readRtf(QByteArray("{\\rtf1") + listTable +
                       R"(\pard\ls1\ilvl0 A\par\pard\ls1\ilvl1 x\par\pard\ls1\ilvl1 y\par
\pard\ls1\ilvl0 B\par\pard\ls1\ilvl1 z\par\pard between\par\pard\ls1\ilvl1 w\par})",
                   &doc);
    // Letters show as their numbers: a) is 1), b) is 2).
    EXPECT_EQ(listNumbers(doc), QStringList({"1.", "1)", "2)", "2.", "1)", "-", "2)"}));
}

TEST(ReaderLists, OverrideSetsTheStartingNumber)
{
    QTextDocument doc;
    shape::readRtf(QByteArray("{\\rtf1") + listTable + R"(\pard\ls2 three\par\pard\ls2 four\par})",
                   &doc);
    EXPECT_EQ(listNumbers(doc), QStringList({"3.", "4."}));
}

TEST(ReaderLists, LongNumberedListsNumberOnAndKeepTheirNumbersWritten)
{
    // The same check for both ways RTF marks lists: the list table through \ls2, and the older \pn
    // group that each paragraph repeats. There \pnstart5 stands in every item, yet the numbers
    // must go on 5, 6, 7 and not stay at 5.
    for (const QByteArray &item :
         {QByteArray("\\pard\\ls2 item\\par\n"),
          QByteArray(
              "{\\*\\pn\\pnlvlbody\\pndec\\pnstart5{\\pntxta .}}\\li360\\fi-360 item\\par\n")}) {
        QByteArray rtf = QByteArray("{\\rtf1") + listTable;
        for (int i = 0; i < 2500; ++i)
            rtf += item;
        rtf += "}";
        QTextDocument doc;
        shape::readRtf(rtf, &doc);
        const QStringList numbers = listNumbers(doc);
        // Expected numbers run from 3 to 2502 for \ls2 and from 5 to 2504 for \pn.
        const int first = item.contains("ls2") ? 3 : 5;
        // Must hold before the loop below indexes the list. It also shows that the last \par adds
        // no empty paragraph.
        ASSERT_EQ(numbers.size(), 2500);
        // A fatal check stops at the first wrong number; one early shift would otherwise report
        // thousands of failures.
        for (int i = 0; i < 2500; ++i)
            ASSERT_EQ(numbers[i], QString::number(first + i) + QLatin1Char('.')) << i;
        // The second pass compares with the numbers already read, so the start value has to
        // survive writing too.
        QTextDocument again;
        shape::readRtf(rtf::write(doc), &again);
        EXPECT_EQ(listNumbers(again), numbers);
    }
}

// `table` is looked for anywhere in the description, so a short text such as "table 2x4" fixes the
// grid and leaves the widths open.
struct GridCase
{
    const char *name;
    const char *rows;  // RTF rows between "{\rtf1 " and "\pard end\par}"
    const char *table; // the start of the table's description
};

class ReaderGrids : public testing::TestWithParam<GridCase>
{
};

TEST_P(ReaderGrids, PlacesCellsOnTheGrid)
{
    const GridCase &c = GetParam();
    QTextDocument doc;
    shape::readRtf(QByteArray("{\\rtf1 ") + c.rows + "\\pard end\\par}", &doc);
    const QString d = shape::describe(doc);
    EXPECT_TRUE(d.contains(QLatin1String(c.table))) << d.toStdString();
    // The last paragraph must be "end" by itself, which shows that the table was closed before it,
    // even when the final row has no \row.
    EXPECT_TRUE(shape::paragraphs(doc).endsWith(QStringLiteral("end")));
}

// Edges are in twips, 1440 to the inch: \cellx3000 is 3000 / 1440 * 96 = 200 pixels. Edges 3000
// and 6000 in one row with 4500 and 6000 in the other give three columns of 200, 100 and 100. An
// offset of 10 twips between rows merges, but 3000 and 3020 within one row are two real cells and
// must remain so.
const GridCase gridCases[] = {
    {"last row without row keeps its edges",
     R"(\trowd\cellx3000\cellx6000\pard\intbl A\cell B\cell\row\trowd\cellx3000\cellx6000\intbl C\cell D\cell)",
     "table 2x2 border 0 header 0 align 0 widths 200 200"},
    {"edges a few twips apart are one",
     R"(\trowd\cellx3000\cellx6000\pard\intbl A\cell B\cell\row\trowd\cellx3010\cellx5990\intbl C\cell D\cell\row)",
     "table 2x2 "},
    {"close edges of one row stay apart",
     R"(\trowd\cellx3000\cellx3020\cellx6000\pard\intbl A\cell B\cell C\cell\row\trowd\cellx3010\cellx6000\intbl D\cell E\cell\row)",
     "table 2x4"},
    {"edges far apart make columns",
     R"(\trowd\cellx3000\cellx6000\pard\intbl A\cell B\cell\row\trowd\cellx4500\cellx6000\intbl C\cell D\cell\row)",
     "table 2x3 border 0 header 0 align 0 widths 200 100 100"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReaderGrids, testing::ValuesIn(gridCases), shape::CaseName());

TEST(ReaderGrids, WideRowAmongNarrowRowsKeepsEveryCellInOrder)
{
    QByteArray rtf = "{\\rtf1 \\trowd";
    // The last edge is 256 * 30 = 7680, the same as the single edge of the narrow rows below, so
    // one narrow cell covers the whole width of the grid.
    for (int i = 1; i <= 256; ++i)
        rtf += "\\cellx" + QByteArray::number(i * 30);
    rtf += "\\pard\\intbl ";
    for (int i = 0; i < 256; ++i)
        rtf += "w\\cell ";
    rtf += "\\row ";
    for (int i = 0; i < 300; ++i)
        rtf += "\\trowd\\cellx7680\\pard\\intbl n" + QByteArray::number(i) + "\\cell\\row ";
    rtf += "\\pard end\\par}";
    QTextDocument doc;
    shape::readRtf(rtf, &doc);
    QStringList expected;
    for (int i = 0; i < 256; ++i)
        expected << QStringLiteral("w");
    for (int i = 0; i < 300; ++i)
        expected << QStringLiteral("n%1").arg(i);
    expected << QStringLiteral("end");
    QStringList text = shape::paragraphs(doc);
    // No cell is empty here, so removing empty strings can't hide a lost cell.
    text.removeAll(QString()); // the empty paragraph Qt puts before a table
    EXPECT_EQ(text, expected);
}

} // namespace
