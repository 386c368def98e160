// Printing a text document page by page: a copy laid out on the printer's
// page (lines that would cross a page's end move to the next) and one page of
// it painted. Shared by the program's own printing and the print preview.
#pragma once

#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QTextDocument;

namespace pageprint {

// A copy of the document laid out in the printer's units on its page, inside
// the printer's margins. `prepare` may change the copy first.
std::unique_ptr<QTextDocument> layOut(const QTextDocument &document, QPrinter &printer,
                                      const std::function<void(QTextDocument &)> &prepare = {});

// Paints page `page` (from 0) of a laid-out copy, text in black.
void paintPage(QPainter &painter, QTextDocument &laidOut, int page);

} // namespace pageprint
