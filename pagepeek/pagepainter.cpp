#include "pagepainter.h"

#include "htmlpage.h"
#include "pageprint.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPaintEngine>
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
    // The preview records its pages through a picture engine and shows them
    // on the screen; a printer or a PDF file gets every pixel.
    const QPaintEngine *engine = printer.paintEngine();
    const bool screen = engine && engine->type() == QPaintEngine::Picture;
    return pageprint::layOut(document, printer, [&printer, screen](QTextDocument &copy) {
        drawSvgPictures(copy);
        fitPictures(copy, printer.pageRect(QPrinter::Inch).width() * documentDpi);
        if (screen)
            screenPictures(copy, qApp->devicePixelRatio());
    });
}

} // namespace

int paint(const QTextDocument &document, QPrinter &printer, bool copies)
{
    std::unique_ptr<QTextDocument> laidOut = layOut(document, printer);
    // The print dialog offers no page range: every page, in every copy.
    const int pages = qMax(1, laidOut->pageCount());
    if (copies)
        return pageprint::printPages(*laidOut, printer, 0, pages - 1);
    const int copyCount = printer.copyCount();
    printer.setCopyCount(1);
    const int printed = pageprint::printPages(*laidOut, printer, 0, pages - 1);
    printer.setCopyCount(copyCount);
    return printed;
}

} // namespace pagepeek
