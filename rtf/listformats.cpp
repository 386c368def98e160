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
    if (start != 1)
        f.setProperty(ListStartProperty, start);
}

} // namespace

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
