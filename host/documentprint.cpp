/*
 * Prints a document or counts its pages from a copy laid out for the printer, so the original
 * keeps its own layout. Both entry points build that copy through layOut, and print paints its
 * pages in turn. Printing gives -1 when the painter cannot begin or end, or a new page fails.
 */
#include "documentprint.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <memory>

namespace documentprint {
namespace {

// A copy of the document laid out in the printer's units on its page; lines
// that would cross the end of a page move to the next.
std::unique_ptr<QTextDocument> layOut(const QTextDocument &document, QPrinter &printer)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(&printer);
    // pageRect already leaves out the printer's margins, so the copy adds none.
    copy->setDocumentMargin(0);
    copy->setPageSize(printer.pageRect(QPrinter::DevicePixel).size());
    return copy;
}

void paintPage(QPainter &painter, QTextDocument &document, int page)
{
    const QSizeF size = document.pageSize();
    const QRectF area(0, page * size.height(), size.width(), size.height());
    painter.save();
    // Page index 2 at height 1000 covers 2000 to 3000; the shift brings 2000 to the paper's top,
    // and the clip, set afterwards, is in document coordinates.
    painter.translate(0, -area.top());
    painter.setClipRect(area);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = area;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace

int pageCount(const QTextDocument &document, QPrinter &printer)
{
    return layOut(document, printer)->pageCount();
}

int print(const QTextDocument &document, QPrinter &printer)
{
    std::unique_ptr<QTextDocument> laidOut = layOut(document, printer);
    const int pages = qMax(1, laidOut->pageCount());
    QPainter painter;
    if (!painter.begin(&printer))
        return -1;
    for (int page = 0; page < pages; ++page) {
        // begin has already opened the first page.
        if (page > 0 && !printer.newPage()) {
            painter.end();
            return -1;
        }
        paintPage(painter, *laidOut, page);
    }
    return painter.end() ? pages : -1;
}

} // namespace documentprint
