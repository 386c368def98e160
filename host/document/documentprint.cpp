/*
 * Lays a document out once for the given printer, then paints the resulting pages in order within
 * a single painter session.
 */
#include "document/documentprint.h"

#include "pageprint.h"

#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <memory>

namespace documentprint {

using pageprint::layOut;
using pageprint::paintPage;

int pageCount(const QTextDocument &document, QPrinter &printer)
{
    return layOut(document, printer)->pageCount();
}

int print(const QTextDocument &document, QPrinter &printer)
{
    std::unique_ptr<QTextDocument> laidOut = layOut(document, printer);
    // A layout that reports 0 pages still prints one, and 1 is returned.
    const int pages = qMax(1, laidOut->pageCount());
    QPainter painter;
    if (!painter.begin(&printer))
        return -1;
    for (int page = 0; page < pages; ++page) {
        // Beginning the painter has already opened the first page, so only later ones need
        // newPage().
        if (page > 0 && !printer.newPage()) {
            painter.end();
            return -1;
        }
        paintPage(painter, *laidOut, page);
    }
    return painter.end() ? pages : -1;
}

} // namespace documentprint
