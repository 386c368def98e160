#include "pageprint.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>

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
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(0, -area.top());
    painter.setClipRect(area);
    // The layout draws every line that touches the area it is given, and the
    // line that opens the next page starts exactly at this page's end: a
    // device pixel less on either side keeps it (and the previous page's
    // last line) out of this page. Clipped away it stayed invisible, yet the
    // file held it, so a search or a copy of the PDF found it twice.
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = area.adjusted(0, 1, 0, -1);
    context.palette.setColor(QPalette::Text, Qt::black);
    laidOut.documentLayout()->draw(&painter, context);
    painter.restore();
}

int printPages(QTextDocument &laidOut, QPrinter &printer, int first, int last)
{
    // A print server makes the copies itself from the one job.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    QPainter painter;
    if (!painter.begin(&printer))
        return -1;
    int printed = 0;
    const auto emitPage = [&](int page) {
        if (printed > 0 && !printer.newPage())
            return false;
        paintPage(painter, laidOut, page);
        ++printed;
        return true;
    };
    // "Обратный порядок" of the print dialog: the last page comes first.
    const bool reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    const auto pageAt = [&](int index) { return reverse ? last - index : first + index; };
    const int outer = collate ? copies : last - first + 1;
    const int inner = collate ? last - first + 1 : copies;
    for (int i = 0; i < outer; ++i) {
        for (int j = 0; j < inner; ++j) {
            if (!emitPage(pageAt(collate ? j : i))) {
                painter.end();
                return -1;
            }
        }
    }
    return painter.end() ? printed : -1;
}

} // namespace pageprint
