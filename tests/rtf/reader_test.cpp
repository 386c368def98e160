// The reader, case by case: text and encodings, the kept formats, the
// structures (lists, tables, fields, notes, pictures).
#include "docshape.h"
#include "rtfcodec.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

// Each call reads into a new document, so no case can depend on what an earlier one left behind.
// Formats are dropped; describe() is the counterpart that keeps them.
QStringList read(const QByteArray &rtf)
{
    QTextDocument doc;
    shape::readRtf(rtf, &doc);
    return shape::paragraphs(doc);
}

// Gives the document as text, one line per paragraph in the tests below, so that formats can be
// checked by comparing strings.
QString describe(const QByteArray &rtf)
{
    QTextDocument doc;
    shape::readRtf(rtf, &doc);
    return shape::describe(doc);
}

// The strings are literals and are not copied, so a row must not point to a temporary.
struct TextCase
{
    const char *name;
    // Turned into a QByteArray by its terminating zero, so a case can hold bytes such as \x01 but
    // not a zero byte.
    const char *rtf;
    const char *expected; // UTF-8, paragraphs separated by "\n"
};

class ReaderText : public testing::TestWithParam<TextCase>
{
};

TEST_P(ReaderText, ReadsTheText)
{
    const TextCase &c = GetParam();
    // A line break within a paragraph appears as U+2028, so joining with "\n" cannot confuse it
    // with a paragraph end. The std::string form makes a failure print as readable text.
    EXPECT_EQ(read(c.rtf).join(QLatin1Char('\n')).toStdString(), std::string(c.expected));
}

const TextCase textCases[] = {
    {"plain", R"({\rtf1 Hello, world\par})", "Hello, world"},
    {"last paragraph without par", R"({\rtf1 one\par two})", "one\ntwo"},
    {"empty paragraphs kept", R"({\rtf1 a\par\par b\par})", "a\n\nb"},
    {"line ends are not text", "{\\rtf1 a\r\nb\nc\\par}", "abc"},
    {"backslash before a line end is par", "{\\rtf1 a\\\nb\\par}", "a\nb"},
    {"delimiter space eaten", R"({\rtf1\b bold\b0  x\par})", "bold x"},
    {"escaped characters", R"({\rtf1 \\ \{ \}\par})", "\\ { }"},
    {"special characters",
     R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\~\-\_\par})",
     "\u2014\u2013\u2022\u2018\u2019\u201c\u201d\u00a0\u00ad\u2011"},
    {"tab and line", R"({\rtf1 a\tab b\line c\par})", "a\tb\u2028c"},
    {"unicode with fallback", R"({\rtf1\uc1 \u1055?\u1088?\u1080?\par})", "При"},
    {"negative unicode", R"({\rtf1 \u-3913?\u-4064?\par})", "\uf0b7\uf020"},
    {"surrogate pair", R"({\rtf1 \u-10179?\u-8704?\par})", "😀"},
    {"lone surrogate replaced", R"({\rtf1 a\u-10179?b\par})", "a\ufffdb"},
    {"uc2 skips two bytes", R"({\rtf1\uc2 \u1055\'cf\'f0x\par})", "Пx"},
    {"uc0 skips nothing", R"({\rtf1\uc0 \u1055 \u1088 x\par})", "Прx"},
    {"fallback control word skipped", R"({\rtf1 \u1055\'cfa\u1056\emdash b\par})", "ПaРb"},
    {"uc is scoped per group", R"({\rtf1 {\uc2 \u1055 ab}\u1056 cd\par})", "ПРd"},
    {"skip stops at group end", R"({\rtf1\uc3 {\u1055 a}b\par})", "Пb"},
    {"ansicpg1251 without font charset", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\par})", "При"},
    {"ansi default is 1252", R"({\rtf1\ansi \'e9\'e0\'80\par})", "éà€"},
    {"fcharset204 beats ansicpg1252",
     R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\froman\fcharset204 Times;}}\f0 \'cf\'f0\'e8\par})",
     "При"},
    {"fcharset0 is 1252",
     R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset204 Arial;}}\f0 \'e9\f1 \'e9\par})",
     "éй"},
    {"fcharset238 is 1250", R"({\rtf1{\fonttbl{\f0\fcharset238 Arial;}}\f0 \'b9\'9c\par})", "ąś"},
    {"fcharset161 is 1253", R"({\rtf1{\fonttbl{\f0\fcharset161 Arial;}}\f0 \'e1\'e2\par})", "αβ"},
    {"cpg beats fcharset", R"({\rtf1{\fonttbl{\f0\fcharset0\cpg1251 Arial;}}\f0 \'e9\par})", "й"},
    {"shift-jis bytes decode in pairs",
     R"({\rtf1{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0 \'82\'a0\'93\'fa\'96\'7b\par})", "あ日本"},
    {"gbk", R"({\rtf1{\fonttbl{\f0\fcharset134 SimSun;}}\f0 \'d6\'d0\'ce\'c4\par})", "中文"},
    {"symbol font", R"({\rtf1{\fonttbl{\f0\fcharset2 Symbol;}}\f0 \'61\'62\'b7\par})", "αβ•"},
    {"symbol font through unicode", R"({\rtf1{\fonttbl{\f0\fcharset2 Symbol;}}\f0 \u-3999 ?\par})",
     "α"},
    {"other symbol fonts keep private characters",
     R"({\rtf1{\fonttbl{\f0\fcharset2 Wingdings;}}\f0 \'a7\par})", "\uf0a7"},
    {"font table without groups",
     R"({\rtf1\ansi{\fonttbl\f0\fcharset0 Arial;\f1\fcharset204 Arial Cyr;}\f1 \'c0\par})", "А"},
    {"font name in unicode",
     R"({\rtf1{\fonttbl{\f0\fcharset204{\upr{Times}{\*\ud{\u1058?ms;}}}}}\f0 x\par})", "x"},
    {"hidden text dropped", R"({\rtf1 a{\v hidden}b{\deleted gone}c\par})", "abc"},
    {"unknown starred destination skipped", R"({\rtf1 a{\*\unknown b{c}}d\par})", "ad"},
    {"unknown plain group keeps its text", R"({\rtf1 a{\unknownword b}c\par})", "abc"},
    {"non-text destinations skipped",
     R"({\rtf1{\info{\title T}{\author A}}{\header H\par}{\stylesheet{\s0 Normal;}}x\par})", "x"},
    {"listtext and pntext not copied", R"({\rtf1{\listtext 1.\tab}{\pntext\'b7\tab}item\par})",
     "item"},
    {"field keeps its result", R"({\rtf1 a{\field{\*\fldinst PAGE}{\fldrslt 7}}b\par})", "a7b"},
    {"field without result", R"({\rtf1 a{\field{\*\fldinst PAGE}}b\par})", "ab"},
    {"field instruction without star", R"({\rtf1 {\field{\fldinst DATE}{\fldrslt today}}\par})",
     "today"},
    {"binary data skipped", "{\\rtf1 a{\\*\\blob\\bin3 {}}}b\\par}", "ab"},
    {"binary data of a picture", "{\\rtf1 a{\\pict\\wmetafile8\\bin3 }}x}b\\par}", "ab"},
    {"object result kept",
     R"({\rtf1 {\object\objemb{\*\objclass Excel}{\*\objdata 0102}{\result res}}\par})", "res"},
    {"shape result kept", R"({\rtf1 {\shp{\*\shpinst{\sp{\sn x}{\sv y}}}{\shprslt text}}\par})",
     "text"},
    {"non-shape picture skipped", R"({\rtf1 a{\nonshppict{\pict\wmetafile8 0102}}b\par})", "ab"},
    {"extra closing braces ignored", R"({\rtf1 a}}} b\par})", "a\n b"},
    {"missing closing braces", R"({\rtf1 {\b a\par {\i b)", "a\nb"},
    {"sect ends a paragraph", R"({\rtf1 a\sect b\par})", "a\nb"},
    {"control characters dropped",
     "{\\rtf1 a\x01\x02"
     "b\\'07c\\par}",
     "abc"},
    {"paragraph separator becomes a line break", R"({\rtf1 a\u8233?b\par})", "a\u2028b"},
    {"frame marks dropped", R"({\rtf1 a\u-560?b\u-559?\par})", "ab"},
    {"footnote follows the body",
     R"({\rtf1 Text{\super\chftn}{\footnote\pard\plain{\super\chftn} Note.} more\par End\par})",
     "Text1 more\nEnd\n1 Note."},
    {"chdate and other fields of time are not text", R"({\rtf1 a\chdate\chpgn b\par})", "ab"},
    {"text box where the shape stands",
     R"({\rtf1\ansi\ansicpg1251 Before\par{\shp{\*\shpinst{\sp{\sn shapeType}{\sv 202}}{\shptxt \'d2\'e5\'ea\'f1\'f2\par}}}After\par})",
     "Before\nТекст\nAfter"},
    {"text box read once, not again from its copy",
     R"({\rtf1 a\par{\shp{\*\shpinst{\shptxt Box\par}}{\shprslt{\*\do\dobxcolumn{\dptxbx{\dptxbxtext Box\par}}}}}b\par})",
     "a\nBox\nb"},
    {"drawing object's text box after a shape's",
     R"({\rtf1 {\shp{\*\shpinst{\shptxt s\par}}}a\par{\shprslt{\*\do\dobxcolumn\dpx0{\dptxbx{\dptxbxtext Inside\par}}}}b\par})",
     "s\na\nInside\nb"},
    {"text box inside a paragraph is a paragraph of its own",
     R"({\rtf1 Before{\shp{\*\shpinst{\sp{\sn fFilled}{\sv 0}}{\shptxt Box}}}After\par})",
     "Before\nBox\nAfter"},
    {"column break ends the paragraph", R"({\rtf1\ansi one\column two\par})", "one\ntwo"},
    {"section break after par adds no paragraph",
     R"({\rtf1\ansi\ansicpg1251 \'c0\par\sect\sectd\sbknone\pard \'c1\par})", "А\nБ"},
    {"endnotes counted on their own after the footnotes",
     R"({\rtf1 A{\super\chftn}{\footnote\pard{\super\chftn} one} B{\super\chftn}{\footnote\ftnalt\pard{\super\chftn} end} C{\super\chftn}{\footnote\pard{\super\chftn} two}\par})",
     "A1 Bi C2\n1 one\n2 two\ni end"},
    {"mac code page", R"({\rtf1\mac \'8e\'8f\par})", "éè"},
    {"pc code page 437", R"({\rtf1\pc \'82\'8a\'d0\par})", "éè╨"},
    {"pca code page 850", R"({\rtf1\pca \'82\'8a\'d0\par})", "éèð"},
    {"text after a stray brace keeps the code page",
     R"({\rtf1\ansi\ansicpg1251 \'e0}\'e1\'e2\par})", "а\nбв"},
    {"line break inside a hex escape", "{\\rtf1\\ansi\\ansicpg1251 \\'c\r\nf\\'f0\\par}", "Пр"},
    {"starred destination outside its place skipped",
     R"({\rtf1 {\*\fldinst HYPERLINK "http://x"}text\par})", "text"},
    {"deleted paragraph mark joins", R"({\rtf1 one{\deleted\par}two\par})", "onetwo"},
    {"last row without row keeps its cells",
     R"({\rtf1 \trowd\cellx3000\cellx6000\pard\intbl A\cell B\cell\row\trowd\cellx3000\cellx6000\intbl C\cell D\cell\pard After\par})",
     "\nA\nB\nC\nD\nAfter"},
};

// Every row becomes a test of its own, so one failing case does not hide the others.
INSTANTIATE_TEST_SUITE_P(Cases, ReaderText, testing::ValuesIn(textCases), shape::CaseName());

// Only the start of the data is looked at in these cases: white space or a UTF-8 byte order mark
// may come before the signature.
TEST(Reader, RecognisesRtf)
{
    EXPECT_TRUE(rtf::isRtf("{\\rtf1 x}"));
    EXPECT_TRUE(rtf::isRtf("  \r\n{\\rtf1 x}"));
    EXPECT_TRUE(rtf::isRtf("\xEF\xBB\xBF{\\rtf1 x}"));
    EXPECT_FALSE(rtf::isRtf("plain text"));
    // Cut off within the signature: the check must refuse it without needing the rest.
    EXPECT_FALSE(rtf::isRtf("{\\rt"));
    EXPECT_FALSE(rtf::isRtf(""));
}

// The document starts with text of its own, so a reader that cleared it before checking the input
// would fail here.
TEST(Reader, RefusesWhatIsNotRtfAndLeavesTheDocument)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("kept"));
    QString error;
    EXPECT_FALSE(rtf::read("Just text", &doc, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("kept"));
}

TEST(Reader, ReplacesTheContentWithoutUndoSteps)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old text"));
    // The byte order mark must not become text, and the closing \par must not leave an empty
    // paragraph behind "new".
    shape::readRtf("\xEF\xBB\xBF{\\rtf1 new\\par}", &doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("new"));
    // Checked together with the next line, because a document with undo switched off would also
    // report that no undo is available.
    EXPECT_TRUE(doc.isUndoRedoEnabled());
    EXPECT_FALSE(doc.isUndoAvailable());
}

TEST(Reader, CharacterFormats)
{
    // Each group restores the format outside it, so most runs start again from Times New Roman 14.
    // Sizes are in half-points: \fs28 is 14 and \fs21 is 10.5. The colour table opens with an
    // empty entry 0, the automatic colour, so \cf1 is red and \highlight2 is blue. \plain goes
    // back to the \deff0 font at RTF's default of 12 points, hence "Arial 12".
    const QString d =
        describe(R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}{\f1\fcharset204 Times New Roman;}}
{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}
\f1\fs28 plain {\b bold}{\i italic}{\ul under}{\uld dots}{\ulwave wave}{\strike out}
{\cf1 red}{\cf0 auto}{\highlight2 marked}{\super up}{\sub down}{\caps caps}{\scaps small}
{\plain reset}{\fs21 half}\par})");
    // The numbers after "underline" and "caps" are Qt's enum values: 1, 3 and 6 for single, dotted
    // and wavy underlines, 1 for all capitals and 3 for small capitals.
    const QStringList expected = {
        "{Times New Roman 14}plain ",
        "{Times New Roman 14 bold}bold",
        "{Times New Roman 14 italic}italic",
        "{Times New Roman 14 underline1}under",
        "{Times New Roman 14 underline3}dots",
        "{Times New Roman 14 underline6}wave",
        "{Times New Roman 14 strike}out",
        "{Times New Roman 14 color#ff0000}red",
        "{Times New Roman 14}auto",
        "{Times New Roman 14 background#0000ff}marked",
        "{Times New Roman 14 super}up",
        "{Times New Roman 14 sub}down",
        "{Times New Roman 14 caps1}caps",
        "{Times New Roman 14 caps3}small",
        "{Arial 12}reset",
        "{Times New Roman 10.5}half",
    };
    // Each run is looked for anywhere in the description, so neither the order of runs nor extra
    // ones are checked here.
    for (const QString &e : expected)
        EXPECT_TRUE(d.contains(e)) << e.toStdString() << "\nin\n" << d.toStdString();
}

// A paragraph's format is the one in force at its \par.
struct ParagraphCase
{
    const char *name;
    const char *rtf; // the document's body
    // A pattern for each paragraph's description, "\n" between them.
    const char *expected;
};

class ReaderParagraph : public testing::TestWithParam<ParagraphCase>
{
};

TEST_P(ReaderParagraph, FormatsAreThoseInForceAtPar)
{
    const ParagraphCase &c = GetParam();
    // The space ends \rtf1, so a body that begins with a letter or digit is not taken for part of
    // the control word.
    const QString d = describe(QByteArray("{\\rtf1 ") + c.rtf + "}");
    const QStringList lines = d.split(QLatin1Char('\n'));
    const QStringList expected = QString::fromUtf8(c.expected).split(QLatin1Char('\n'));
    // An assertion that stops the test, because the loop below uses one index for both lists.
    ASSERT_EQ(lines.size(), expected.size()) << d.toStdString();
    // A pattern may match anywhere in its line, so each brings its own anchors: "a$" checks only
    // how the line ends, while "^align4 \|" fixes everything before the text.
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(QRegularExpression(expected[i]).match(lines[i]).hasMatch())
            << lines[i].toStdString() << " does not match " << expected[i].toStdString();
}

// Lengths are in twips, 15 to a pixel at 96 dpi: \li1440 gives 96, \ri720 gives 48, \fi-360 gives
// -24, \sb240 gives 16 and \sa120 gives 8. With \slmult1 the spacing is in 240ths of a line, so
// 360 means 150 per cent, shown as type 1; a negative \sl is an exact height, 300 / 15 = 20, type
// 2. Alignments are Qt's flags: 2 right, 4 centre, 8 justified. The last case joins the others to
// show that no format leaks into a neighbour.
const ParagraphCase paragraphCases[] = {
    {"centred after its text", R"({\pard left\qc\par})", R"(^align4 \|)"},
    {"right in a group of its own", R"({\pard\qr right\par})", R"(^align2 \|)"},
    {"justified with indents and spacing", R"(\pard\qj\li1440\ri720\fi-360\sb240\sa120 just\par)",
     R"(^align8 left 96 right 48 indent -24 top 16 bottom 8 \|)"},
    {"line spacing as a multiple", R"(\pard\sl360\slmult1 wide\par)", R"(^line 1/150 \|)"},
    {"exact line spacing", R"(\pard\sl-300\slmult0 exact\par)", R"(^line 2/20 \|)"},
    {"page break starts a paragraph", R"(\pard a\page b\par)", "a$\n^pagebreak \\|"},
    {"earlier paragraphs keep their formats",
     R"({\pard left\qc\par}{\pard\qr right\par}\pard\qj\li1440\ri720\fi-360\sb240\sa120 just\par)"
     R"(\pard\sl360\slmult1 wide\par\pard\sl-300\slmult0 exact\par\pard a\page b\par)",
     "^align4 \\|\n^align2 \\|\n^align8 left 96 right 48 indent -24 top 16 bottom 8 \\|\n"
     "^line 1/150 \\|\n^line 2/20 \\|\na$\n^pagebreak \\|"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReaderParagraph, testing::ValuesIn(paragraphCases),
                         shape::CaseName());

// Numbering kept in the paragraph itself, without a list table. The \pn group sets it up, and it
// stays in force until \pard, so "two" and "four" continue their lists with only a \pntext group.
TEST(Reader, RichEditNumbering)
{
    QTextDocument doc;
    shape::readRtf(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}
{\pntext\f1\'b7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'b7}}\fi-360\li360 one\par
{\pntext\f1\'b7\tab}two\par
\pard plain\par
{\pntext 1.\tab}{\*\pn\pnlvlbody\pnindent0\pnstart3\pnlcrm{\pntxtb (}{\pntxta )}}\fi-360\li1440 three\par
{\pntext 2.\tab}four\par
\pard{\*\pn\pnlvlcont}cont\par})",
                   &doc);
    const QStringList lines = shape::describe(doc).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 6);
    // Style -1 is QTextListFormat::ListDisc. The left indents of 360 and 1440 twips come out as
    // list levels 1 and 2.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("list(style -1 indent 1) |")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("list(style -1 indent 1) |")));
    // The second item must join the list of the first, not start another with the same look.
    EXPECT_EQ(doc.begin().textList(), doc.begin().next().textList());
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("|")));
    // Style -7 is lower-case Roman. The start value 3 and the texts before and after it make
    // "(3)", with the number written in digits in this description.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("list(style -7 indent 2 number (3)) |")))
        << lines[3].toStdString();
    // The \pntext of this paragraph says "2.", yet the number is 4: it is counted on from
    // \pnstart3 and the fallback text is ignored.
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("list(style -7 indent 2 number (4)) |")))
        << lines[4].toStdString();
    // \pnlvlcont marks a paragraph without a bullet or number, so it belongs to no list.
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("|"))) << lines[5].toStdString();
}

// A paragraph reaches its numbering in steps: \ls names an override, the override names a \listid,
// and \ilvl picks the level within that list. The \listtext groups are fallback text and must not
// be read as content.
TEST(Reader, WordLists)
{
    const QString d = describe(R"({\rtf1{\fonttbl{\f0 Arial;}{\f3\fcharset2 Symbol;}}
{\*\listtable
{\list\listtemplateid1{\listlevel\levelnfc23\levelstartat1{\leveltext\'01\u-3913 ?;}{\levelnumbers;}\f3\fi-360\li720}
{\listlevel\levelnfc23{\leveltext\'01o;}{\levelnumbers;}\fi-360\li1440}\listid10}
{\list\listtemplateid2{\listlevel\levelnfc0\levelstartat3{\leveltext\'03(\'00);}{\levelnumbers\'02;}\fi-360\li720}\listid20}
{\list\listtemplateid3{\listlevel\levelnfc4{\leveltext\'02\'00.;}{\levelnumbers\'01;}}\listid30}}
{\*\listoverridetable{\listoverride\listid10\listoverridecount0\ls1}{\listoverride\listid20\listoverridecount0\ls2}
{\listoverride\listid30\listoverridecount0\ls3}}
{\listtext\f3\'b7\tab}\ls1\ilvl0 disc\par
{\listtext o\tab}\pard\ls1\ilvl1 circle\par
\pard\ls2 first\par
\pard other\par
\pard\ls2 second\par
\pard\ls3 alpha\par
\pard\ls9 unknown\par})");
    const QStringList lines = d.split(QLatin1Char('\n'));
    // One line for each \par; a \listtext taken for text would show up in the lines themselves.
    ASSERT_EQ(lines.size(), 7) << d.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("list(style -1 indent 1) |")))
        << d.toStdString();
    // Both levels are bullets by \levelnfc23, and the character in \leveltext tells them apart:
    // "o" gives a circle, style -2, where 0xF0B7 gave a disc.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("list(style -2 indent 2) |")));
    // The first byte of \leveltext is its length, 3, and \'00 marks where the number of level 0
    // goes. With \levelstartat3, "(", number and ")" become "(3)".
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("list(style -4 indent 1 number (3)) |")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("|")));
    // Word's numbering goes on across other paragraphs.
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("list(style -4 indent 1 number (4)) |")));
    // \levelnfc4 is lower-case letters, style -5. The description still writes the number as a
    // digit.
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("list(style -5 indent 1 number 1.) |")));
    // No override has the number 9, so the paragraph falls back to a disc and its text is kept.
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("list(style -1 indent 1) |")));
}

// The rows do not share their cell edges. The first two have edges at 1500, 3000 and 4500, the
// last two only at 3000 and 4500, so the grid takes all the edges together and a cell that crosses
// one of them spans two columns.
TEST(Reader, Tables)
{
    QTextDocument doc;
    shape::readRtf(R"({\rtf1{\colortbl;\red0\green255\blue0;}before\par
\trowd\trgaph108\clbrdrt\brdrs\cellx1500\clcbpat1\cellx3000\cellx4500
\intbl a\cell b1\par b2\cell c\cell\row
\trowd\clmgf\cellx1500\clmrg\cellx3000\cellx4500
\intbl wide\cell\cell d\cell\row
\trowd\cellx3000\clvmgf\cellx4500
\pard\intbl spans\cell tall\cell\row
\trowd\cellx3000\clvmrg\cellx4500
\pard\intbl e\cell\cell\row
\pard after\par})",
                   &doc);
    const QString d = shape::describe(doc);
    // Each column is 1500 twips wide, and 1500 / 15 gives 100 pixels.
    EXPECT_TRUE(
        d.contains(QStringLiteral("table 4x3 border 1 header 0 align 0 widths 100 100 100")))
        << d.toStdString();
    // Read as span(row,column)=rows x columns, counted from zero. Here \clmgf and \clmrg merge the
    // first two cells.
    EXPECT_TRUE(d.contains(QStringLiteral("span(1,0)=1x2"))) << d.toStdString();
    // No merge words in this row: its first cell ends at 3000, past the edge at 1500, and so
    // covers two columns.
    EXPECT_TRUE(d.contains(QStringLiteral("span(2,0)=1x2"))) << d.toStdString();
    // \clvmgf opens a vertical merge and \clvmrg in the row below continues it.
    EXPECT_TRUE(d.contains(QStringLiteral("span(2,2)=2x1"))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("bg(0,1)=#00ff00"))) << d.toStdString();
    // Cells swallowed by a merge leave no empty paragraphs, and a \par inside a cell divides it,
    // as with "b1" and "b2".
    EXPECT_EQ(shape::paragraphs(doc), QStringList({"before", "a", "b1", "b2", "c", "wide", "d",
                                                   "spans", "tall", "e", "after"}));
}

TEST(Reader, TableRowDefinedInAGroupOfItsOwn)
{
    // AbiWord closes the group of the row definition before the cells.
    QTextDocument doc;
    // The cells must still find the edges at 2000 and 4000 after the group that set them has
    // closed, although closing a group restores other formatting.
    shape::readRtf(R"({\rtf1 {\trowd\cellx2000\cellx4000
}\pard\intbl x\cell y\cell\row\pard z\par})",
                   &doc);
    EXPECT_TRUE(shape::describe(doc).contains(QStringLiteral("table 1x2")));
    // The empty first entry is the block that comes before a table at the very start of a
    // document.
    EXPECT_EQ(shape::paragraphs(doc), QStringList({"", "x", "y", "z"}));
}

// The cells at \itap2 become paragraphs of the outer cell. The \nonesttables group is for readers
// that do not know nested tables; if its \par were read, an empty paragraph would stand between
// "inner2" and "end".
TEST(Reader, NestedTablesKeepTheirText)
{
    QTextDocument doc;
    shape::readRtf(R"({\rtf1 \trowd\cellx4000\pard\intbl outer\par
\itap2 inner1\nestcell inner2\nestcell{\*\nesttableprops\trowd\cellx1000\cellx2000\nestrow}{\nonesttables\par}
\itap1 end\cell\row\pard x\par})",
                   &doc);
    EXPECT_EQ(shape::paragraphs(doc), QStringList({"", "outer", "inner1", "inner2", "end", "x"}));
}

// The instruction sits in a nested group, and RTF writes its \l switch with an escaped backslash.
// The quoted address may contain a space, and the \l argument is added after "#".
TEST(Reader, Hyperlinks)
{
    const QString d = describe(
        R"({\rtf1 see {\field{\*\fldinst {HYPERLINK "https://example.org/a b" \\l "part"}}{\fldrslt {\ul\cf1 here}}} now\par})");
    EXPECT_TRUE(d.contains(QStringLiteral("underline1 link https://example.org/a b#part}here")))
        << d.toStdString();
    // The text after the field must be in a run of its own, so the link does not run on into "
    // now".
    EXPECT_TRUE(d.contains(QStringLiteral("} now"))) << d.toStdString();
}

// Three pictures, of which one may appear: the PNG. The \nonshppict group is a second copy for
// older readers, and the JPEG holds only its start and end markers, so there is nothing to decode.
TEST(Reader, Pictures)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QByteArray rtf = "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip\\picw3\\pich2\\picwgoal900"
                           "\\pichgoal600\n" +
                           png.toHex() +
                           "}}{\\nonshppict{\\pict\\wmetafile8 00}}b"
                           "{\\pict\\jpegblip ffd8ffd9}c\\par}";
    // The picture is 3 by 2 pixels, but the goal size decides how it is shown: 900 and 600 twips,
    // divided by 15, give 60 by 40.
    const QString d = describe(rtf);
    EXPECT_TRUE(d.contains(QStringLiteral("{image 3x2 shown 60x40"))) << d.toStdString();
    // U+FFFC is the character that holds an image's place in a QTextDocument. It appears once, and
    // the text around the two dropped pictures joins up as "bc".
    EXPECT_EQ(read(rtf).join(QLatin1Char('|')), QStringLiteral("a\uFFFCbc"));
}

} // namespace

namespace {

// Checks size rather than syntax: two lists, with 3000 and 1000 items, where every paragraph names
// its list again after \pard.
TEST(Reader, LongListsKeepEveryItem)
{
    // Override 1 leads to a bulleted list and override 2 to a decimal one whose text is the number
    // and a full stop.
    const QByteArray table =
        "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}"
        "\\listid1}{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}"
        "\\listid2}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}"
        "{\\listoverride\\listid2\\ls2}}";
    QByteArray rtf = "{\\rtf1" + table;
    for (int i = 0; i < 3000; ++i)
        rtf += "\\pard\\ls1 bullet\\par";
    for (int i = 0; i < 1000; ++i)
        rtf += "\\pard\\ls2 number\\par";
    rtf += "}";
    QTextDocument doc;
    shape::readRtf(rtf, &doc);
    int bullets = 0;
    QTextBlock last;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // Stops at the first paragraph without a list, since the next line uses the pointer.
        ASSERT_TRUE(b.textList()) << b.blockNumber();
        if (b.textList()->format().style() == QTextListFormat::ListDisc)
            ++bullets;
        // The loop ends on an invalid block, so the last valid one is kept for the check of its
        // number.
        last = b;
    }
    // An exact count shows both that no bullet was lost and that no numbered item became one.
    EXPECT_EQ(bullets, 3000);
    // Numbers count on through the whole list.
    EXPECT_EQ(last.textList()->itemText(last), QStringLiteral("1000."));
}

} // namespace
