#include "document/documentprint.h"

#include "pageprint.h"

#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <memory>

namespace documentprint {

using pageprint::layOut;

int pageCount(const QTextDocument &document, QPrinter &printer)
{
    return layOut(document, printer)->pageCount();
}

int print(const QTextDocument &document, QPrinter &printer)
{
    std::unique_ptr<QTextDocument> laidOut = layOut(document, printer);
    return pageprint::printPages(*laidOut, printer, 0, qMax(1, laidOut->pageCount()) - 1);
}

} // namespace documentprint
