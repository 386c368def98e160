/*
 * Turns a document into plain text and tells whether that would lose formatting. The two questions
 * are answered separately: the text comes from one pass over the raw characters, while the
 * formatting check looks for child frames first, then walks blocks and their fragments, stopping
 * at the first that is not plain. Both only read the document and share no state.
 */
#include "documenttext.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

namespace docio {
namespace {

// Every property tested here must be at its default, so a list item or a paragraph with any margin
// is not plain.
bool isPlainParagraph(const QTextBlock &block)
{
    if (block.textList())
        return false;
    const QTextBlockFormat f = block.blockFormat();
    // The mask drops vertical flags and AlignAbsolute, so AlignLeft | AlignAbsolute still compares
    // equal to AlignLeft.
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    const bool leftAligned = !f.hasProperty(QTextFormat::BlockAlignment) ||
                             align == Qt::AlignLeft || align == Qt::AlignLeading;
    return leftAligned && f.leftMargin() == 0 && f.rightMargin() == 0 && f.topMargin() == 0 &&
           f.bottomMargin() == 0 && f.indent() == 0 && f.textIndent() == 0 &&
           f.lineHeightType() == QTextBlockFormat::SingleHeight &&
           f.pageBreakPolicy() == QTextFormat::PageBreak_Auto &&
           f.background().style() == Qt::NoBrush &&
           f.marker() == QTextBlockFormat::MarkerType::NoMarker;
}

// A run in the document's own face and size, in black on nothing: what a
// plain-text file shows.
bool isPlainRun(const QTextCharFormat &f, const QFont &base)
{
    if (f.isImageFormat() || f.isAnchor())
        return false;
    // Only the first family counts, not the fallbacks after it; the single-family property is
    // consulted only when this list is empty.
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.constFirst().isEmpty() &&
        families.constFirst() != base.family())
        return false;
    const QString family = f.property(QTextFormat::FontFamily).toString();
    if (families.isEmpty() && !family.isEmpty() && family != base.family())
        return false;
    // The tolerance absorbs rounding: against a 12 pt base, 12.005 passes and 12.5 does not.
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0 &&
        qAbs(f.fontPointSize() - base.pointSizeF()) > 0.01)
        return false;
    if (f.hasProperty(QTextFormat::FontWeight) && f.fontWeight() != QFont::Normal)
        return false;
    if (f.fontItalic() || f.fontUnderline() || f.fontStrikeOut() || f.fontOverline() ||
        f.underlineStyle() != QTextCharFormat::NoUnderline)
        return false;
    if (f.verticalAlignment() != QTextCharFormat::AlignNormal ||
        f.fontCapitalization() != QFont::MixedCase)
        return false;
    const QBrush foreground = f.foreground();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && foreground.style() != Qt::NoBrush &&
        foreground.color() != QColor(Qt::black))
        return false;
    return !f.hasProperty(QTextFormat::BackgroundBrush) || f.background().style() == Qt::NoBrush;
}

} // namespace

QString plainTextOf(const QTextDocument &document)
{
    // As QTextDocument::toPlainText, but no-break spaces stay what they are.
    QString text = document.toRawText();
    // Compacts in place: each character read writes at most one, so out never passes i and no
    // unread character is overwritten. With "a", a picture, "b", out ends at 2 and the text is cut
    // to "ab".
    qsizetype out = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case 0xFDD0: // a frame (a table, a cell) begins
        case 0xFDD1: // and ends
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            text[out++] = QLatin1Char('\n');
            break;
        case QChar::ObjectReplacementCharacter: // a picture
            break;
        default:
            text[out++] = QChar(c);
            break;
        }
    }
    text.truncate(out);
    return text;
}

bool hasFormatting(const QTextDocument &document)
{
    if (!document.rootFrame()->childFrames().isEmpty()) // tables
        return true;
    const QFont base = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!isPlainParagraph(block))
            return true;
        // An empty paragraph has no fragments, so its character format is not looked at.
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid() && !isPlainRun(it.fragment().charFormat(), base))
                return true;
    }
    return false;
}

} // namespace docio
