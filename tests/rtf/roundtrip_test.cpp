// The writer and the reader together: for generated documents that use every
// kept feature, write then read gives back the same text and formats.
#include "docshape.h"
#include "rtfcodec.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>

namespace {

// List format property that carries a numbered list's start value. Where it is not set,
// intProperty() reads it as 0.
constexpr int ListStartProperty = QTextFormat::UserProperty + 0x5254;

// Builds one random document from a seed. fill() appends paragraphs and tables through a single
// cursor, and the helpers draw their choices from the shared m_random, so an added or removed draw
// changes everything generated after it. m_lists remembers the lists that the next paragraph may
// still join. m_doc has to be set before image() runs, which fill() sees to.
class Generator
{
public:
    explicit Generator(quint32 seed) : m_random(seed) {}

    void fill(QTextDocument *doc)
    {
        m_doc = doc;
        QTextCursor cursor(doc);
        // True while the cursor stands in an empty block that already exists: the one a new
        // document starts with, or the one after a table. paragraph() then formats that block
        // instead of inserting another, which would leave a stray empty paragraph.
        bool fresh = true;
        const int parts = 1 + pick(25);
        for (int i = 0; i < parts; ++i) {
            if (chance(8)) {
                addTable(cursor);
                fresh = true;
                // A table ends the run of list paragraphs, so a list after it starts anew even
                // with the same numbering.
                m_lists.clear();
                continue;
            }
            paragraph(cursor, fresh);
            fresh = false;
        }
    }

private:
    // Gives 0 to n - 1, so n must be at least 1. chance(n) is therefore true about once in n
    // calls.
    int pick(int n) { return int(m_random.bounded(n)); }
    bool chance(int oneIn) { return pick(oneIn) == 0; }
    template <typename T, size_t N> const T &any(const T (&items)[N]) { return items[pick(N)]; }

    QColor color() { return QColor(pick(256), pick(256), pick(256)); }

    QString text()
    {
        // Pieces picked for how they can go wrong: RTF's own syntax characters, spaces and "-1" or
        // "123", which right after a control word could be taken for its delimiter or parameter,
        // special spaces, hyphens and line breaks, letters outside Windows-1251, and an emoji that
        // takes two UTF-16 units.
        static const char16_t *const pieces[] = {u"Слово",  u"ещё",    u"Ёлка",   u"їжак ґанок є",
                                                 u"text",   u"A",      u"123",    u" ",
                                                 u"  ",     u", ",     u"\\",     u"{",
                                                 u"}",      u";",      u"\"",     u"'",
                                                 u"\t",     u"\u2028", u"\u00a0", u"\u00ad",
                                                 u"\u2011", u"\u2014", u"\u2013", u"«",
                                                 u"»",      u"\u201c", u"\u201d", u"€",
                                                 u"№",      u"α",      u"中文",   u"\U0001F600",
                                                 u"é",      u"ß",      u"~",      u"-1",
                                                 u"\u00b7"};
        QString s;
        const int n = 1 + pick(6);
        for (int i = 0; i < n; ++i)
            s += QString::fromUtf16(any(pieces));
        return s;
    }

    QTextCharFormat charFormat()
    {
        // Symbol and Wingdings are also the writer's fonts for bullets.
        static const char *const families[] = {"Times New Roman", "Arial",       "Liberation Serif",
                                               "DejaVu Sans",     "Courier New", "Symbol",
                                               "Wingdings"};
        // RTF counts font sizes in half points, so 10.5 is still a whole number there, 21.
        static const double sizes[] = {8, 10, 10.5, 12, 14, 24, 72};
        static const QTextCharFormat::UnderlineStyle underlines[] = {
            QTextCharFormat::SingleUnderline, QTextCharFormat::DashUnderline,
            QTextCharFormat::DotLine,         QTextCharFormat::DashDotLine,
            QTextCharFormat::DashDotDotLine,  QTextCharFormat::WaveUnderline};
        // Properties that lose their draw stay unset rather than getting a default, so the round
        // trip also covers formats that lack them.
        QTextCharFormat f;
        if (!chance(4))
            f.setFontFamilies({QString::fromLatin1(any(families))});
        // Replaces the family chosen above. The Cyrillic letters and braces check that font names
        // are escaped in the font table.
        if (chance(8))
            f.setFontFamilies({QStringLiteral("Шрифт {особый}")});
        if (!chance(4))
            f.setFontPointSize(any(sizes));
        if (chance(3))
            f.setFontWeight(QFont::Bold);
        if (chance(3))
            f.setFontItalic(true);
        if (chance(4))
            f.setUnderlineStyle(any(underlines));
        if (chance(6))
            f.setFontStrikeOut(true);
        if (chance(3))
            f.setForeground(color());
        if (chance(5))
            f.setBackground(color());
        if (chance(8))
            f.setVerticalAlignment(chance(2) ? QTextCharFormat::AlignSuperScript
                                             : QTextCharFormat::AlignSubScript);
        if (chance(10))
            f.setFontCapitalization(chance(2) ? QFont::AllUppercase : QFont::SmallCaps);
        if (chance(10)) {
            f.setAnchor(true);
            // Quotes, backslashes, braces and Cyrillic all need care here, because the target sits
            // inside a quoted string within an RTF group.
            static const char *const targets[] = {"https://example.org/a?b=1&c=\"d\"",
                                                  "http://пример.рф/путь#место",
                                                  "file:///C:\\Тексты\\{a}.rtf"};
            f.setAnchorHref(QString::fromUtf8(any(targets)));
        }
        return f;
    }

    // With `listed` set, the left margin and first-line indent are left alone. Table cells pass
    // true as well, although their paragraphs join no list.
    QTextBlockFormat blockFormat(bool listed)
    {
        static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                               Qt::AlignJustify};
        QTextBlockFormat f;
        f.setAlignment(any(aligns));
        if (!listed && chance(3)) {
            f.setLeftMargin(pick(100));
            // From -20 to 20; a negative value makes a hanging first line.
            f.setTextIndent(pick(41) - 20);
        }
        if (chance(4))
            f.setRightMargin(pick(60));
        if (chance(4))
            f.setTopMargin(pick(30));
        if (chance(4))
            f.setBottomMargin(pick(30));
        if (chance(5)) {
            static const int percent[] = {115, 150, 200};
            // A percentage of the normal line height, unlike the fixed and minimum heights below,
            // which are lengths from 10 to 39.
            f.setLineHeight(any(percent), QTextBlockFormat::ProportionalHeight);
        } else if (chance(10)) {
            f.setLineHeight(10 + pick(30), chance(2) ? QTextBlockFormat::FixedHeight
                                                     : QTextBlockFormat::MinimumHeight);
        }
        if (chance(12))
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        return f;
    }

    QTextListFormat listFormat()
    {
        static const QTextListFormat::Style styles[] = {
            QTextListFormat::ListDisc,       QTextListFormat::ListCircle,
            QTextListFormat::ListSquare,     QTextListFormat::ListDecimal,
            QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperAlpha,
            QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman};
        // The empty prefix is listed twice, so half of the numbered lists have none.
        static const char *const prefixes[] = {"", "", "(", "№"};
        static const char *const suffixes[] = {".", ")", "", ".)"};
        QTextListFormat f;
        f.setStyle(any(styles));
        f.setIndent(1 + pick(3));
        // Qt's list styles are negative and count downwards: disc is -1, decimal -4, upper Roman
        // -8. "At most decimal" therefore selects the numbered styles, and bullets get no prefix,
        // suffix or start.
        if (f.style() <= QTextListFormat::ListDecimal) {
            f.setNumberPrefix(QString::fromUtf8(any(prefixes)));
            f.setNumberSuffix(QString::fromUtf8(any(suffixes)));
            if (chance(3))
                f.setProperty(ListStartProperty, pick(20));
        }
        return f;
    }

    void image(QTextCursor &cursor)
    {
        QImage img(1 + pick(12), 1 + pick(12), QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, color().rgb());
        // The counter makes each name unique within the document; a repeated name would replace
        // the earlier picture's resource.
        const QString name = QStringLiteral("generated:%1").arg(++m_images);
        m_doc->addResource(QTextDocument::ImageResource, QUrl(name), img);
        QTextImageFormat f;
        f.setName(name);
        // Half of the images carry no explicit size, so both kinds of image format are written.
        if (chance(2)) {
            f.setWidth(5 + pick(200));
            f.setHeight(5 + pick(200));
        }
        cursor.insertImage(f);
    }

    void runs(QTextCursor &cursor)
    {
        // Zero runs are possible and leave an empty paragraph, which has to survive the round trip
        // too.
        const int n = pick(6);
        for (int i = 0; i < n; ++i) {
            if (chance(15))
                image(cursor);
            else
                cursor.insertText(text(), charFormat());
        }
    }

    void paragraph(QTextCursor &cursor, bool fresh)
    {
        const bool listed = chance(3);
        const QTextBlockFormat bf = blockFormat(listed);
        QTextCharFormat mark = charFormat();
        // charFormat() may have returned a link; the paragraph mark keeps the other properties but
        // not that one.
        mark.setAnchor(false);
        mark.clearProperty(QTextFormat::AnchorHref);
        if (fresh) {
            cursor.setBlockFormat(bf);
            cursor.setBlockCharFormat(mark);
        } else {
            cursor.insertBlock(bf, mark);
        }
        if (listed) {
            // RTF's paragraph numbering joins neighbouring paragraphs of the
            // same numbering into one list, and only those.
            const QTextListFormat lf = listFormat();
            // A reference into the map: a new key starts as null, and the list created below is
            // stored through it. Entries last until a plain paragraph or a table, so with
            // numberings A, B, A the third paragraph joins the first list.
            QTextList *&list = m_lists[key(lf)];
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(lf);
        } else {
            // A plain paragraph breaks the run, so later items of the same numbering form a new
            // list.
            m_lists.clear();
        }
        runs(cursor);
    }

    static QString key(const QTextListFormat &f)
    {
        // A decimal list at indent 1 with "(" and ")" and no start gives "-4|1|(|)|0".
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(f.style())
            .arg(f.indent())
            .arg(f.numberPrefix(), f.numberSuffix())
            .arg(f.intProperty(ListStartProperty));
    }

    void addTable(QTextCursor &cursor)
    {
        const int rows = 1 + pick(4);
        const int columns = 1 + pick(4);
        QTextTableFormat f;
        f.setBorder(pick(2));
        f.setCellPadding(pick(8));
        f.setHeaderRowCount(chance(4) ? 1 : 0);
        QList<QTextLength> widths;
        // One fixed width for each column, from 20 to 219.
        for (int c = 0; c < columns; ++c)
            widths << QTextLength(QTextLength::FixedLength, 20 + pick(200));
        f.setColumnWidthConstraints(widths);
        if (chance(4))
            f.setAlignment(chance(2) ? Qt::AlignHCenter : Qt::AlignRight);
        if (chance(6))
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextTable *table = cursor.insertTable(rows, columns, f);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                QTextCursor in = cell.firstCursorPosition();
                // With 0 the cell keeps just the empty block it was created with. The first
                // paragraph reuses that block and the second inserts one.
                const int paragraphs = pick(3);
                for (int p = 0; p < paragraphs; ++p) {
                    // A page break belongs to the table, not to its cells.
                    QTextBlockFormat bf = blockFormat(true);
                    bf.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
                    if (p > 0)
                        in.insertBlock(bf);
                    else
                        in.setBlockFormat(bf);
                    runs(in);
                }
                if (chance(5)) {
                    // Starts from the cell's current format, so that setting the background drops
                    // nothing else.
                    QTextTableCellFormat cf = cell.format().toTableCellFormat();
                    cf.setBackground(color());
                    cell.setFormat(cf);
                }
            }
        }
        // Merging waits until the cells are filled, because afterwards cellAt() returns the same
        // cell for every position the merge covers.
        if (chance(2) && rows > 1 && columns > 1) {
            // RTF keeps a column only where some row has a cell edge: a merge
            // across every row would leave a boundary no row shows.
            const int r = pick(rows - 1), c = pick(columns - 1);
            const int rowSpan = 1 + pick(rows - r);
            // With 3 rows and r = 0, rowSpan may be 3, and the merge then stays one column wide.
            // With r = 1 it is at most 2, so row 0 still shows the edges.
            const int columnSpan = rowSpan == rows ? 1 : 1 + pick(columns - c);
            table->mergeCells(r, c, rowSpan, columnSpan);
        }
        // The last position is inside the last cell; one block further is the empty block after
        // the table, which fill() then treats as fresh.
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
    }

    QRandomGenerator m_random;
    QTextDocument *m_doc = nullptr;
    // Not owned: the lists belong to the document being filled.
    std::map<QString, QTextList *> m_lists;
    int m_images = 0;
};

TEST(RoundTrip, GeneratedDocumentsKeepTextAndFormats)
{
    // The seed in a failure message is enough to rebuild the failing document. Each seed gets its
    // own Generator, so no list pointers carry over to the next document.
    for (quint32 seed = 1; seed <= 300; ++seed) {
        QTextDocument original;
        Generator(seed).fill(&original);
        const QByteArray rtf = rtf::write(original);
        QTextDocument copy;
        shape::readRtf(rtf, &copy);
        ASSERT_EQ(shape::describe(copy).toStdString(), shape::describe(original).toStdString())
            << "seed " << seed << "\n"
            << rtf.toStdString();
        // Writing what was read gives the same file again.
        ASSERT_EQ(rtf::write(copy).toStdString(), rtf.toStdString()) << "seed " << seed;
    }
}

TEST(RoundTrip, WritesTheHeaderOtherProgramsExpect)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setForeground(Qt::red);
    cursor.insertText(QStringLiteral("Тест"), f);
    const QByteArray rtf = rtf::write(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251\\deff0")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset204 ")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("Arial;}")) << rtf.toStdString();
    // The first entry is empty and stands for the default colour, so red has index 1.
    EXPECT_TRUE(rtf.contains("{\\colortbl;\\red255\\green0\\blue0;}")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\uc1")) << rtf.toStdString();
    // Every character outside ASCII as \uN with its Windows-1251 byte.
    EXPECT_TRUE(rtf.contains("\\u1058\\'d2\\u1077\\'e5\\u1089\\'f1\\u1090\\'f2"))
        << rtf.toStdString();
    // The cast matters where char is signed: 0xd2 would be -46 there and pass the comparison.
    for (const char c : rtf)
        ASSERT_TRUE(uchar(c) < 0x80) << rtf.toStdString();
}

} // namespace

namespace {

// Found by fuzzing: rows wider than a page, and link targets with control
// characters, came back different.
TEST(RoundTrip, OddFilesKeepTheirShapeThroughWriting)
{
    // In the first file the edges at 40000, 40001 and 40002 are a twip apart, far less than a
    // pixel, yet must stay separate columns: "c" spans the two that "f" and "g" fill. The second
    // file puts the control character 0x02 at the start of a link target.
    const char *const files[] = {
        "{\\rtf1 \\trowd\\cellx1000\\cellx40000\\cellx40002\\intbl a\\cell b\\cell c\\cell\\row"
        "\\trowd\\cellx1000\\cellx40000\\cellx40001\\cellx40002\\intbl d\\cell e\\cell f\\cell g"
        "\\cell\\row\\pard x\\par}",
        "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"\\'02http://x/\"}{\\fldrslt link}}\\par}",
    };
    for (const char *file : files) {
        QTextDocument first;
        // The first reading is the reference, not the source text; writing it out and reading it
        // again must change nothing in its description.
        shape::readRtf(file, &first);
        QTextDocument second;
        shape::readRtf(rtf::write(first), &second);
        EXPECT_EQ(shape::describe(second).toStdString(), shape::describe(first).toStdString())
            << file;
    }
}

} // namespace
