/*
 * Writes the report with a single cursor moving from top to bottom, so the order of the calls is
 * the order on the page. The RTF variant fills a temporary document through the same builder and
 * serialises it.
 */
#include "wordreport.h"

#include "reportprofile.h"
#include "rtfcodec.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

namespace sonprobe {
namespace {

QTextCharFormat sized(qreal points, const QColor &colour = Qt::black)
{
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Times New Roman")});
    format.setFontPointSize(points);
    format.setForeground(colour);
    return format;
}

// A new block takes over the current block's format, which carries the centring down the page. The
// first one only ends the paragraph being written, so a count of 2 leaves one empty line before
// the next text.
void addParagraphs(QTextCursor &cursor, int count)
{
    for (int i = 0; i < count; ++i)
        cursor.insertBlock();
}

void addTable(QTextCursor &cursor, const ReportProfile &profile)
{
    QTextTableFormat table;
    table.setBorder(1);
    table.setBorderBrush(Qt::black);
    table.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    table.setCellSpacing(0);
    table.setCellPadding(2);
    // Centres the table as a whole; the text inside is centred cell by cell below.
    table.setAlignment(Qt::AlignHCenter);
    table.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    table.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 50),
                                     QTextLength(QTextLength::PercentageLength, 50)});
    QTextTable *t = cursor.insertTable(int(profile.entries.size()), 2, table);
    for (int row = 0; row < profile.entries.size(); ++row) {
        const ReportEntry &e = profile.entries[row];
        const QTextCharFormat format = sized(10, e.significant ? QColor(Qt::red) : QColor(Qt::black));
        const QString texts[2] = {e.pole, formatValue(e.value)};
        for (int column = 0; column < 2; ++column) {
            QTextCursor cell = t->cellAt(row, column).firstCursorPosition();
            QTextBlockFormat centred;
            centred.setAlignment(Qt::AlignHCenter);
            cell.setBlockFormat(centred);
            cell.insertText(texts[column], format);
        }
    }
}

} // namespace

void buildWordReport(QTextDocument &document, const ReportProfile &profile, const QImage &picture,
                     const QSize &size)
{
    document.clear();
    QTextCursor cursor(&document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    // insertText formats only the characters it inserts. The block's own character format governs
    // a paragraph without text, so both are given the same size.
    cursor.setBlockCharFormat(sized(20));
    cursor.insertText(QStringLiteral("Фоносемантика слова (полный анализ):"), sized(20));
    addParagraphs(cursor, 2);
    cursor.setBlockCharFormat(sized(16));
    cursor.insertText(profile.word, sized(16));
    addParagraphs(cursor, 2);
    if (!picture.isNull()) {
        const QUrl name(QStringLiteral("chart.png"));
        // The image format refers to the picture by name only, so the resource must be registered
        // under the same name. Width and height scale it on the page, whatever its own pixel size.
        document.addResource(QTextDocument::ImageResource, name, picture);
        QTextImageFormat image;
        image.setName(name.toString());
        image.setWidth(size.width());
        image.setHeight(size.height());
        cursor.insertImage(image);
    }
    // This gap is added with or without a picture.
    addParagraphs(cursor, 3);
    cursor.setBlockCharFormat(sized(10));
    addTable(cursor, profile);
}

QByteArray wordReportRtf(const ReportProfile &profile, const QImage &picture, const QSize &size)
{
    QTextDocument document;
    buildWordReport(document, profile, picture, size);
    return rtf::write(document);
}

} // namespace sonprobe
