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

// Paints page `page` (from 0) of a laid-out copy, text in black; pictures
// drawn larger or smaller than they are keep smooth edges.
void paintPage(QPainter &painter, QTextDocument &laidOut, int page);

// Prints pages `first` to `last` (from 0) of a laid-out copy in one job, as
// many copies as the printer was asked for where it cannot make them itself
// (a PDF file, a printer without a print server), collated when asked (the
// whole document, then again) or not (each page so many times), the last
// page first when the printer's page order says so. Returns the
// number of pages printed, or -1 when the printer did not take the job.
int printPages(QTextDocument &laidOut, QPrinter &printer, int first, int last);

} // namespace pageprint
