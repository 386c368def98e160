// Damaged and hostile input: every case gives a document, none crashes, hangs
// or grows memory without bound.
#include "docshape.h"
#include "rtfcodec.h"

#include <QRandomGenerator>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

QString readText(const QByteArray &rtf)
{
    QTextDocument doc;
    EXPECT_TRUE(rtf::read(rtf, &doc));
    return doc.toPlainText();
}

// Fragments of RTF that exercise the reader's paths, for random documents.
const char *const vocabulary[] = {
    "{",
    "}",
    "{",
    "}",
    "\\par ",
    "\\pard",
    "\\plain",
    "\\b ",
    "\\i0",
    "\\ul",
    "\\cf2 ",
    "\\fs-5",
    "\\u-3913 ?",
    "\\u1055?",
    "\\u-10179?",
    "\\'e9",
    "\\'82",
    "\\'",
    "\\uc5 ",
    "\\uc0 ",
    "\\bin5 ",
    "\\bin99999 ",
    "\\*",
    "\\*\\unknown ",
    "\\pict\\pngblip ",
    "89504e47",
    "\\jpegblip",
    "\\trowd",
    "\\cellx1000",
    "\\cellx-5",
    "\\clmgf",
    "\\clmrg",
    "\\clvmgf",
    "\\clvmrg",
    "\\cell ",
    "\\row ",
    "\\nestcell",
    "\\intbl",
    "\\itap2",
    "\\field",
    "\\*\\fldinst HYPERLINK \"x\"",
    "\\fldrslt ",
    "\\fonttbl",
    "\\f1 ",
    "\\f2",
    "\\fcharset128 ",
    "\\fcharset2 ",
    "\\fcharset204",
    "Symbol;",
    "\\colortbl",
    "\\red255",
    ";",
    "\\listtable",
    "\\list",
    "\\listlevel",
    "\\levelnfc23",
    "\\leveltext\\'01\\'00.;",
    "\\listid1",
    "\\listoverridetable",
    "\\listoverride",
    "\\ls1",
    "\\ilvl3",
    "\\pn",
    "\\pnlvlblt",
    "\\pnlvlbody",
    "\\pntxtb .",
    "\\pnstart0",
    "\\footnote",
    "\\chftn",
    "\\tab",
    "\\line",
    "\\page",
    "\\sect",
    "\\upr",
    "\\*\\ud",
    "\\v",
    "\\sl-300",
    "\\qc",
    "\\li720",
    "\\fi-360",
    "text ",
    "Текст",
    "\\\\",
    "\\{",
    "\\}",
    "\\~",
    "\\-",
    "\r\n",
    "\\object",
    "\\result",
    "\\shp",
    "\\*\\shpinst",
    "\\shprslt",
    "\\*\\shppict",
    "\\nonshppict",
    "\\shptxt ",
    "\\*\\do",
    "\\dptxbxtext ",
    "\\ftnalt",
    "\\column",
    "\\sbknone",
    "\\pagebb",
    "\\deleted",
    "\\lfolevel",
    "\\listoverridestartat",
    "\\levelstartat3",
    "\\mac",
    "\\pc",
};

QByteArray randomRtf(QRandomGenerator &random)
{
    QByteArray rtf = "{\\rtf1\\ansi";
    const int count = random.bounded(1, 400);
    for (int i = 0; i < count; ++i) {
        if (random.bounded(10) == 0) {
            rtf += char(random.bounded(256));
        } else {
            rtf += vocabulary[random.bounded(int(std::size(vocabulary)))];
        }
    }
    return rtf;
}

TEST(Robustness, RandomDocuments)
{
    QRandomGenerator random(20261214);
    for (int i = 0; i < 3000; ++i) {
        const QByteArray rtf = randomRtf(random);
        QTextDocument doc;
        ASSERT_TRUE(rtf::read(rtf, &doc)) << rtf.toStdString();
        // What was read is written and read again without loss of text.
        QTextDocument again;
        ASSERT_TRUE(rtf::read(rtf::write(doc), &again));
        ASSERT_EQ(again.toPlainText(), doc.toPlainText()) << rtf.toStdString();
    }
}

TEST(Robustness, RandomBytes)
{
    QRandomGenerator random(7);
    for (int i = 0; i < 2000; ++i) {
        QByteArray rtf = "{\\rtf1 ";
        const int n = random.bounded(1, 2000);
        for (int k = 0; k < n; ++k)
            rtf += char(random.bounded(256));
        QTextDocument doc;
        ASSERT_TRUE(rtf::read(rtf, &doc));
    }
}

// Whether `part`, the paragraphs read from a cut file, is what the whole
// file's paragraphs give up to the cut: the body's first paragraphs whole, the
// one at the cut begun, then the notes met before the cut, which follow the
// body, the last of them perhaps begun only. Says what differs.
// Whether `part` is how `whole` begins. A cut inside a character's escape
// ("\\'9") reads what is left of it as a character of its own, which may then
// end the text.
bool begins(const QString &whole, const QString &part)
{
    return whole.startsWith(part) || (!part.isEmpty() && whole.startsWith(part.chopped(1)));
}

::testing::AssertionResult cutShort(const QStringList &body, const QStringList &notes,
                                    const QStringList &part)
{
    qsizetype i = 0;
    while (i < part.size() && i < body.size() && part[i] == body[i])
        ++i;
    const bool noteStarts =
        !notes.isEmpty() && i < part.size() && part[i].size() > 1 && begins(notes.first(), part[i]);
    if (i < part.size() && i < body.size() && begins(body[i], part[i]) && !noteStarts)
        ++i; // the paragraph at the cut
    for (qsizetype j = 0; i < part.size(); ++i, ++j) {
        if (j >= notes.size() || !begins(notes[j], part[i]) ||
            (i + 1 < part.size() && part[i] != notes[j]))
            return ::testing::AssertionFailure()
                   << "paragraph " << i + 1 << " \"" << part[i].toStdString()
                   << "\" is neither the body's nor a note's";
    }
    return ::testing::AssertionSuccess();
}

TEST(Robustness, TruncatedFiles)
{
    for (const char *name : {"richedit.rtf", "word.rtf"}) {
        const QByteArray whole = shape::fixture(QString::fromLatin1(name));
        ASSERT_FALSE(whole.isEmpty());
        const QStringList full = readText(whole).split(QLatin1Char('\n'));
        // The notes: the paragraphs from the first one a note's number opens.
        qsizetype notesAt = full.size();
        for (qsizetype i = 1; i < full.size(); ++i)
            if (full[i].startsWith(QStringLiteral("1 "))) {
                notesAt = i;
                break;
            }
        const QStringList body = full.mid(0, notesAt);
        const QStringList notes = full.mid(notesAt);
        EXPECT_EQ(notes.isEmpty(), QLatin1String(name) == QLatin1String("richedit.rtf"));
        for (qsizetype n = 5; n < whole.size(); n += 7) {
            // A cut file gives the paragraphs before the cut.
            const QStringList part = readText(whole.left(n)).split(QLatin1Char('\n'));
            EXPECT_TRUE(cutShort(body, notes, part)) << name << " cut at " << n;
        }
        EXPECT_TRUE(cutShort(body, notes, full)) << name << " whole";
    }
}

TEST(Robustness, HundredThousandNestedGroups)
{
    const QByteArray open(100000, '{');
    const QByteArray close(100000, '}');
    EXPECT_EQ(readText("{\\rtf1 start " + open + "deep" + close + " end}"),
              QStringLiteral("start  end"));
    // Never closed.
    EXPECT_EQ(readText("{\\rtf1 start " + open + "deep"), QStringLiteral("start "));
    // Inside a skipped destination.
    EXPECT_EQ(readText("{\\rtf1 a{\\*\\x " + open + close + "}b}"), QStringLiteral("ab"));
}

TEST(Robustness, BinaryLongerThanTheFile)
{
    EXPECT_EQ(readText("{\\rtf1 a\\bin999999 xyz}"), QStringLiteral("a"));
    EXPECT_EQ(readText("{\\rtf1 a{\\pict\\pngblip\\bin2147483647 \x89PNG}"), QStringLiteral("a"));
}

TEST(Robustness, HugeUnicodeSkip)
{
    EXPECT_EQ(readText("{\\rtf1 {\\uc2147483647 \\u1055 everything here is fallback}after}"),
              QStringLiteral("Пafter"));
    EXPECT_EQ(readText("{\\rtf1 \\uc99999999999 \\u1055 abc"), QStringLiteral("П"));
}

TEST(Robustness, HugeParameters)
{
    const char *const cases[] = {
        "{\\rtf1 \\fs2147483648 a\\par}",
        "{\\rtf1 \\fs-2147483649 a\\par}",
        "{\\rtf1 \\li99999999999\\ri-99999999999\\fi2147483647 a\\par}",
        "{\\rtf1 \\sb2147483647\\sa2147483647\\sl-2147483648 a\\par}",
        "{\\rtf1 \\u2147483648 ?a\\u-2147483648 ?\\par}",
        "{\\rtf1 \\f2147483647 a\\cf2147483647 b\\highlight-7 c\\par}",
        "{\\rtf1 \\trowd\\cellx2147483647\\cellx-2147483648\\trgaph2147483647 \\intbl "
        "a\\cell\\row}",
        "{\\rtf1 {\\pict\\pngblip\\picwgoal2147483647\\pichgoal2147483647\\picscalex2147483647 "
        "00}a}",
        "{\\rtf1 \\ls2147483647\\ilvl2147483647 a\\par}",
        "{\\rtf1 {\\*\\pn\\pnlvlbody\\pnstart2147483647}\\li2147483647 a\\par}",
        "{\\rtf1 \\ansicpg2147483647 \\'e9a\\par}",
        "{\\rtf1 {\\fonttbl{\\f0\\fcharset2147483647\\cpg99999 X;}}\\f0 \\'e9a\\par}",
    };
    for (const char *rtf : cases) {
        QTextDocument doc;
        ASSERT_TRUE(rtf::read(rtf, &doc)) << rtf;
        EXPECT_TRUE(doc.toPlainText().contains(QLatin1Char('a'))) << rtf;
        // A document this odd is still laid out without trouble.
        doc.setTextWidth(500);
        EXPECT_GT(doc.size().height(), 0) << rtf;
    }
}

TEST(Robustness, TableWithThousandsOfCells)
{
    QByteArray rtf = "{\\rtf1 \\trowd";
    for (int i = 1; i <= 5000; ++i)
        rtf += "\\cellx" + QByteArray::number(i * 10);
    rtf += "\\intbl ";
    for (int i = 0; i < 5000; ++i)
        rtf += "c\\cell ";
    rtf += "\\row\\pard end\\par}";
    QTextDocument doc;
    shape::readRtf(rtf, &doc);
    const QString text = doc.toPlainText();
    EXPECT_EQ(text.count(QLatin1Char('c')), 5000);
    EXPECT_TRUE(text.endsWith(QStringLiteral("end")));
}

TEST(Robustness, ManyDistinctNumberings)
{
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 20000; ++i)
        rtf += "{\\*\\pn\\pnlvlbody\\pnstart" + QByteArray::number(i) + "}item\\par ";
    rtf += "}";
    QTextDocument doc;
    shape::readRtf(rtf, &doc);
    EXPECT_EQ(doc.blockCount(), 20000);
}

} // namespace

namespace {

// Found by fuzzing: a cell merged into a cell whose only paragraph is an
// empty list item emptied the list, which Qt then deleted under the reader.
TEST(Robustness, MergedCellsWithListItems)
{
    for (const char *rtf : {"{\\rtf1 \\pn}\\clmgf\\cellx\\clmrg\\cellx\\cell\"\\row",
                            "{\\rtf1 {\\*\\pn\\pnlvlblt}\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000"
                            "\\intbl\\cell a\\cell\\row\\intbl\\cell b\\cell\\row\\pard c\\par}"}) {
        QTextDocument doc;
        ASSERT_TRUE(rtf::read(rtf, &doc)) << rtf;
        EXPECT_TRUE(doc.toPlainText().contains(QLatin1Char('"')) ||
                    doc.toPlainText().contains(QLatin1Char('b')))
            << rtf;
    }
}

} // namespace
