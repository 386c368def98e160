#include "pagepainter.h"

#include "htmlpage.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <memory>

namespace pagepeek {
namespace {

// Lengths in a text document are in pixels of a 96 dpi screen; the layout
// scales them to the printer.
const qreal documentDpi = 96.0;

std::unique_ptr<QTextDocument> layOut(const QTextDocument &document, QPrinter &printer)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    fitPictures(*copy, printer.pageRect(QPrinter::Inch).width() * documentDpi);
    copy->documentLayout()->setPaintDevice(&printer);
    copy->setDocumentMargin(0);
    copy->setPageSize(printer.pageRect(QPrinter::DevicePixel).size());
    return copy;
}

void paintPage(QPainter &painter, QTextDocument &document, int page)
{
    const QSizeF size = document.pageSize();
    const QRectF area(0, page * size.height(), size.width(), size.height());
    painter.save();
    painter.translate(0, -area.top());
    painter.setClipRect(area);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = area;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace

int paint(const QTextDocument &document, QPrinter &printer)
{
    std::unique_ptr<QTextDocument> laidOut = layOut(document, printer);
    const int pages = qMax(1, laidOut->pageCount());
    // A range chosen in the print dialog counts from 1.
    int first = 0, last = pages - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = qMin(printer.fromPage(), pages) - 1;
        last = qBound(first, printer.toPage() - 1, pages - 1);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return -1;
    for (int page = first; page <= last; ++page) {
        if (page > first && !printer.newPage()) {
            painter.end();
            return -1;
        }
        paintPage(painter, *laidOut, page);
    }
    return painter.end() ? last - first + 1 : -1;
}

} // namespace pagepeek
