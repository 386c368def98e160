/*
 * Translates list definitions into Qt list formats, and a Qt list style back into a number format
 * code or the text of a number. Both overloads of listFormat use the same mapping of styles and
 * the same rule for start numbers. Bullets return early, so prefix, suffix and start are set for
 * numbered lists alone.
 */
#include "listformats.h"

namespace rtf {

namespace {

QTextListFormat::Style numberedStyle(int nfc)
{
    switch (nfc) {
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    default:
        return QTextListFormat::ListDecimal;
    }
}

void setStart(QTextListFormat &f, int start)
{
    // A start of 1 is not stored, so code that reads the property must take its absence as 1.
    if (start != 1)
        f.setProperty(ListStartProperty, start);
}

QString alphabetic(int n, char first)
{
    QString s;
    // These digits have no zero, hence the n - 1: 26 gives "z", 27 gives "aa" and 28 "ab". Zero or
    // less gives an empty string.
    for (; n > 0; n = (n - 1) / 26)
        s.prepend(QChar(first + (n - 1) % 26));
    return s;
}

QString roman(int n, bool upper)
{
    if (n <= 0 || n >= 4000)
        return QString::number(n);
    // The values must stay in descending order, as each is taken as often as it fits: 1994 gives
    // m, cm, xc, iv.
    static const struct
    {
        int value;
        const char *text;
    } digits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                  {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                  {5, "v"},    {4, "iv"},   {1, "i"}};
    QString s;
    for (const auto &d : digits)
        for (; n >= d.value; n -= d.value)
            s += QLatin1String(d.text);
    return upper ? s.toUpper() : s;
}

} // namespace

QString listNumberText(int n, QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
        return alphabetic(n, 'a');
    case QTextListFormat::ListUpperAlpha:
        return alphabetic(n, 'A');
    case QTextListFormat::ListLowerRoman:
        return roman(n, false);
    case QTextListFormat::ListUpperRoman:
        return roman(n, true);
    default:
        return QString::number(n);
    }
}

QTextListFormat::Style bulletStyle(QChar bullet)
{
    switch (bullet.unicode()) {
    case u'o':
    case 0x25E6:
    case 0x25CB:
    case 0xF06F:
    case 0x26AA:
        return QTextListFormat::ListCircle;
    case 0xF0A7:
    case 0xF0A8:
    case 0xF06E:
    case 0x25AA:
    case 0x25A0:
    case 0x25FE:
    case 0x00A7:
        return QTextListFormat::ListSquare;
    default:
        return QTextListFormat::ListDisc;
    }
}

QTextListFormat listFormat(const ListLevelDef &level, int ilvl)
{
    QTextListFormat f;
    if (level.nfc == 255)
        return f;
    f.setIndent(ilvl + 1);
    // \leveltext: its length, then the text, where \'00..\'08 stand for the
    // numbers of the levels.
    QStringView text(level.text);
    if (!text.isEmpty()) {
        // The first character is a count, not text. mid() clamps a count that is larger than what
        // follows.
        const int length = text.at(0).unicode();
        text = text.mid(1, length);
    }
    if (level.nfc == 23) {
        f.setStyle(text.isEmpty() ? QTextListFormat::ListDisc : bulletStyle(text.at(0)));
        return f;
    }
    f.setStyle(numberedStyle(level.nfc));
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).unicode() < 10) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Only the text outside the placeholders is kept: "(", level 0, ".", level 1, ")" gives the
    // prefix "(" and the suffix ")", and the inner dot is lost.
    if (first >= 0) {
        f.setNumberPrefix(text.left(first).toString());
        f.setNumberSuffix(text.mid(last + 1).toString());
    } else {
        f.setNumberSuffix(QStringLiteral("."));
    }
    setStart(f, level.start);
    return f;
}

QTextListFormat listFormat(const PnDef &pn, int indent)
{
    QTextListFormat f;
    f.setIndent(indent);
    if (pn.kind == PnDef::Bullet) {
        const QString marks = pn.before + pn.after;
        f.setStyle(marks.isEmpty() ? QTextListFormat::ListDisc : bulletStyle(marks.at(0)));
        return f;
    }
    f.setStyle(numberedStyle(pn.style));
    f.setNumberPrefix(pn.before);
    f.setNumberSuffix(pn.after);
    setStart(f, pn.start);
    return f;
}

// The reverse of numberedStyle for 0 to 4. Other styles, the bullets among them, give 23, which
// listFormat reads as a bullet.
int numberFormatOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal:
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    default:
        return 23;
    }
}

} // namespace rtf
