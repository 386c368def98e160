/*
 * Turns a document into comparable text by walking its blocks in order. `describe` writes a table
 * line when the walk enters a table, then builds one line per paragraph from its cell position,
 * list, paragraph format, a "| " mark and its runs. The helpers behind it return an empty string
 * for values that equal the default, so an unset property and one set to its default read the
 * same. `charText` serves both real runs and the format of an empty paragraph. The remaining
 * functions load fixtures, read RTF with an assertion and form test names.
 */
#include "docshape.h"

#include "rtfcodec.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <QUrl>
#include <cctype>

#include <gtest/gtest.h>

namespace shape {

namespace {

// A missing property and an explicit NoBrush both give an empty string, so callers need one check
// for "no colour". The name is "#rrggbb", without alpha.
QString colorText(const QTextFormat &f, int property)
{
    if (!f.hasProperty(property))
        return QString();
    const QBrush brush = f.brushProperty(property);
    return brush.style() == Qt::NoBrush ? QString() : brush.color().name();
}

// The resource name stays out of the text, so two documents that store the same pixels under
// different names compare equal.
QString imageText(const QTextDocument &doc, const QTextImageFormat &f)
{
    const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
    // The resource may be held as a pixmap or as an image, so both are brought to QImage before
    // hashing.
    QImage image =
        v.typeId() == QMetaType::QPixmap ? v.value<QPixmap>().toImage() : v.value<QImage>();
    // The hash runs over raw bytes, so the pixels must first share one layout; otherwise the same
    // picture in two formats would hash differently.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const size_t hash = qHashBits(image.constBits(), size_t(image.sizeInBytes()));
    // A display size that is not set falls back to the pixel size: a 16x8 picture without a width
    // or height gives "image 16x8 shown 16x8".
    return QStringLiteral("image %1x%2 shown %3x%4 #%5")
        .arg(image.width())
        .arg(image.height())
        .arg(f.width() > 0 ? f.width() : image.width())
        .arg(f.height() > 0 ? f.height() : image.height())
        .arg(hash % 100000);
}

QString charText(const QTextDocument &doc, const QTextCharFormat &f)
{
    if (f.isImageFormat())
        return imageText(doc, f.toImageFormat());
    // Family and size fall back to the document's default font, so a run that inherits them and a
    // run that names the same values look alike. Later families in the list are not shown.
    const QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
    QString family = families.isEmpty() ? doc.defaultFont().family() : families.first();
    const qreal size = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize()
                                                                 : doc.defaultFont().pointSizeF();
    QStringList parts{family, QString::number(size)};
    // Weights above Medium count as bold, so DemiBold and Bold give the same word.
    if (f.fontWeight() > QFont::Medium)
        parts << QStringLiteral("bold");
    if (f.fontItalic())
        parts << QStringLiteral("italic");
    // The underline style wins when it is set; a format with just the boolean flag counts as 1,
    // the value of a single underline.
    const int underline = f.hasProperty(QTextFormat::TextUnderlineStyle) ? int(f.underlineStyle())
                          : f.fontUnderline()                            ? 1
                                                                         : 0;
    if (underline)
        parts << QStringLiteral("underline%1").arg(underline);
    if (f.fontStrikeOut())
        parts << QStringLiteral("strike");
    if (const QString c = colorText(f, QTextFormat::ForegroundBrush); !c.isEmpty())
        parts << QStringLiteral("color") + c;
    if (const QString c = colorText(f, QTextFormat::BackgroundBrush); !c.isEmpty())
        parts << QStringLiteral("background") + c;
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        parts << QStringLiteral("super");
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        parts << QStringLiteral("sub");
    if (f.fontCapitalization() != QFont::MixedCase)
        parts << QStringLiteral("caps%1").arg(int(f.fontCapitalization()));
    if (f.isAnchor() && !f.anchorHref().isEmpty())
        parts << QStringLiteral("link ") + f.anchorHref();
    return parts.join(QLatin1Char(' '));
}

QString listText(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    if (!list)
        return QString();
    const QTextListFormat f = list->format();
    // The list's first number is kept in a user property of its format, and counts as 1 when
    // absent. `itemNumber` is zero-based, so the second item of a list that starts at 3 shows 1 +
    // 3 = 4.
    const int start = f.hasProperty(QTextFormat::UserProperty + 0x5254)
                          ? f.intProperty(QTextFormat::UserProperty + 0x5254)
                          : 1;
    QString text = QStringLiteral("list(style %1 indent %2").arg(f.style()).arg(f.indent());
    // Qt's list styles are negative, and those from ListDecimal down are the numbered ones
    // (digits, letters, roman). Bullets lie above it and get no number.
    if (f.style() <= QTextListFormat::ListDecimal) {
        text += QStringLiteral(" number %1%2%3")
                    .arg(f.numberPrefix())
                    .arg(list->itemNumber(block) + start)
                    .arg(f.hasProperty(QTextFormat::ListNumberSuffix) ? f.numberSuffix()
                                                                      : QStringLiteral("."));
    }
    return text + QStringLiteral(") ");
}

QString blockText(const QTextBlock &block)
{
    const QTextBlockFormat f = block.blockFormat();
    QString text;
    // AlignAbsolute is part of the horizontal mask; dropping it makes right alignment give
    // "align2" with or without that bit.
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    if (a != Qt::AlignLeft)
        text += QStringLiteral("align%1 ").arg(int(a));
    const auto number = [&](const char *name, qreal v) {
        if (v != 0)
            text += QStringLiteral("%1 %2 ").arg(QLatin1String(name)).arg(v);
    };
    number("left", f.leftMargin());
    number("right", f.rightMargin());
    number("indent", f.textIndent());
    number("top", f.topMargin());
    number("bottom", f.bottomMargin());
    if (f.lineHeightType() != QTextBlockFormat::SingleHeight &&
        !(f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() == 100))
        text += QStringLiteral("line %1/%2 ").arg(f.lineHeightType()).arg(f.lineHeight());
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        text += QStringLiteral("pagebreak ");
    return text;
}

QString runsText(const QTextDocument &doc, const QTextBlock &block)
{
    QString text;
    QString previous;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QString look = charText(doc, fragment.charFormat());
        // Qt may split text into fragments whose formats differ in properties not described here.
        // The look is written just when it changes, so such splits don't show.
        if (look != previous)
            text += QStringLiteral("{") + look + QStringLiteral("}");
        previous = look;
        text += fragment.text();
    }
    // A block's length counts its separator, so 1 means an empty paragraph.
    if (block.length() == 1) {
        // The format an empty paragraph gives what is typed into it; a link
        // is never carried on.
        QTextCharFormat mark = block.charFormat();
        mark.clearProperty(QTextFormat::IsAnchor);
        mark.clearProperty(QTextFormat::AnchorHref);
        text += QStringLiteral("{mark ") + charText(doc, mark) + QStringLiteral("}");
    }
    return text;
}

QString tableText(const QTextTable *table)
{
    const QTextTableFormat f = table->format();
    QString text = QStringLiteral("table %1x%2 border %3 header %4 align %5 widths")
                       .arg(table->rows())
                       .arg(table->columns())
                       .arg(f.border() > 0)
                       .arg(f.headerRowCount())
                       .arg(int(f.alignment() & Qt::AlignHorizontal_Mask));
    // The raw value goes in without its type: a fixed 50 and 50 percent read the same.
    for (const QTextLength &l : f.columnWidthConstraints())
        text += QStringLiteral(" %1").arg(l.rawValue());
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        text += QStringLiteral(" pagebreak");
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            // `cellAt` returns the same cell for every grid position a merged cell covers.
            // Comparing with its own row and column writes its span and background once: a 1x2
            // cell at (0,0) is skipped at (0,1).
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() == r && cell.column() == c &&
                (cell.rowSpan() > 1 || cell.columnSpan() > 1))
                text += QStringLiteral(" span(%1,%2)=%3x%4")
                            .arg(r)
                            .arg(c)
                            .arg(cell.rowSpan())
                            .arg(cell.columnSpan());
            const QString bg = colorText(cell.format(), QTextFormat::BackgroundBrush);
            if (cell.row() == r && cell.column() == c && !bg.isEmpty())
                text += QStringLiteral(" bg(%1,%2)=%3").arg(r).arg(c).arg(bg);
        }
    return text;
}

} // namespace

QString describe(const QTextDocument &document)
{
    QStringList lines;
    const QTextTable *lastTable = nullptr;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString where;
        // The innermost table counts, so after a nested table the outer table's line is written
        // again.
        if (const QTextTable *table = QTextCursor(block).currentTable()) {
            if (table != lastTable)
                lines << tableText(table);
            lastTable = table;
            const QTextTableCell cell = table->cellAt(block.position());
            where = QStringLiteral("[%1,%2] ").arg(cell.row()).arg(cell.column());
        } else {
            lastTable = nullptr;
        }
        lines << where + listText(block) + blockText(block) + QStringLiteral("| ") +
                     runsText(document, block);
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList paragraphs(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

// Returns void because ASSERT_TRUE needs it. A failure leaves this helper but not the calling
// test, which goes on with the document as it is.
void readRtf(const QByteArray &rtf, QTextDocument *document)
{
    QString error;
    ASSERT_TRUE(rtf::read(rtf, document, &error)) << error.toStdString();
}

std::string caseName(const char *name)
{
    std::string text;
    // The cast keeps `isalnum` defined for bytes above 127, which may be negative as char. Names
    // that differ just in punctuation become equal, and GoogleTest wants them unique.
    for (const char *p = name; *p; ++p)
        text += std::isalnum(uint8_t(*p)) ? *p : '_';
    return text;
}

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(RTF_FIXTURES "/") + name);
    // The failure is non-fatal because the function returns a value; the unopened file then reads
    // as an empty array.
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "no fixture " << name.toStdString();
    return file.readAll();
}

} // namespace shape
