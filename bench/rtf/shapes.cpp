/*
 * Builds each document by appending RTF strings in loops, with sizes set by the arguments. Each
 * function returns a complete document with its outer group closed, and a count of zero leaves out
 * the repeated part.
 */
#include "shapes.h"

#include <QRandomGenerator>

namespace shapes {

namespace {

// \ls1 leads through the override to list 1. In the level text, \'02 is the length, \'00 stands
// for the number and the full stop follows; \'01 gives the number's position.
const char listTable[] =
    "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1"
    "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}\n"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n";

QByteArray number(int n)
{
    return QByteArray::number(n);
}

} // namespace

QByteArray wordNumberedList(int items)
{
    QByteArray rtf = QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n") + listTable;
    for (int i = 1; i <= items; ++i)
        rtf += "\\pard\\ls1 Item " + number(i) + "\\par\n";
    return rtf + "}";
}

QByteArray pnNumberedList(int items)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n";
    for (int i = 1; i <= items; ++i)
        rtf +=
            "{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}\\fi-360\\li720 Item " + number(i) + "\\par\n";
    return rtf + "}";
}

QByteArray wideRowTables(int tables, int narrowRows)
{
    QByteArray rtf = "{\\rtf1\\ansi\n";
    for (int t = 0; t < tables; ++t) {
        rtf += "\\trowd";
        // Edges run from 36 to 256 * 36 = 9216, the single edge of the narrow rows below, so their
        // one cell spans all 256 columns.
        for (int c = 1; c <= 256; ++c)
            rtf += "\\cellx" + number(c * 36);
        rtf += "\n\\pard\\intbl ";
        for (int c = 0; c < 256; ++c)
            rtf += "w\\cell ";
        rtf += "\\row\n";
        for (int r = 0; r < narrowRows; ++r)
            rtf += "\\trowd\\cellx9216\\pard\\intbl row " + number(r) + "\\cell\\row\n";
        // Text outside the table keeps the next table's rows from joining this one.
        rtf += "\\pard between\\par\n";
    }
    return rtf + "}";
}

QByteArray driftingEdgesTable(int rows, int drift)
{
    QRandomGenerator random(7);
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\n";
    for (int r = 0; r < rows; ++r) {
        rtf += "\\trowd\\trgaph108\\trleft0";
        // With drift 10 the first edge falls between 1890 and 1910. Edges stay in ascending order
        // while drift is below 950.
        for (int c = 1; c <= 5; ++c)
            rtf += "\\clbrdrt\\brdrs\\cellx" +
                   number(c * 1900 + int(random.bounded(2 * drift + 1)) - drift);
        rtf += "\n\\pard\\intbl ";
        for (int c = 0; c < 5; ++c)
            rtf += number(r) + "\\cell ";
        rtf += "\\row\n";
    }
    return rtf + "\\pard\\par}";
}

QByteArray manyFonts(int fonts)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl";
    for (int f = 0; f < fonts; ++f)
        rtf += "{\\f" + number(f) + "\\fcharset204 F" + number(f) + ";}";
    rtf += "}\n";
    // Each font is used once, on the word "слово" in Windows-1251 bytes; the group confines the
    // font to it.
    for (int f = 0; f < fonts; ++f)
        rtf += "{\\f" + number(f) + " \\'f1\\'eb\\'ee\\'e2\\'ee}\n";
    return rtf + "\\par}";
}

} // namespace shapes
