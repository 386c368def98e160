/*
 * Lays out a clone of a document for a printer and paints it one page-high slice at a time,
 * leaving the original's layout alone.
 */
#include "pageprint.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

namespace pageprint {

std::unique_ptr<QTextDocument> layOut(const QTextDocument &document, QPrinter &printer,
                                      const std::function<void(QTextDocument &)> &prepare)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    if (prepare)
        prepare(*copy);
    // Text must be measured with the printer's metrics, because the page size below is in its
    // device pixels.
    copy->documentLayout()->setPaintDevice(&printer);
    copy->setDocumentMargin(0);
    copy->setPageSize(printer.pageRect(QPrinter::DevicePixel).size());
    return copy;
}

void paintPage(QPainter &painter, QTextDocument &laidOut, int page)
{
    const QSizeF size = laidOut.pageSize();
    const QRectF area(0, page * size.height(), size.width(), size.height());
    painter.save();
    // With pages 1000 high, page 2 spans 2000 to 3000; moving up by 2000 brings it to the origin.
    painter.translate(0, -area.top());
    painter.setClipRect(area);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = area;
    context.palette.setColor(QPalette::Text, Qt::black);
    laidOut.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace pageprint
