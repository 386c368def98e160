#include "pagepainter.h"

#include "htmlpage.h"
#include "pageprint.h"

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
    return pageprint::layOut(document, printer, [&printer](QTextDocument &copy) {
        fitPictures(copy, printer.pageRect(QPrinter::Inch).width() * documentDpi);
    });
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
        pageprint::paintPage(painter, *laidOut, page);
    }
    return painter.end() ? last - first + 1 : -1;
}

} // namespace pagepeek
