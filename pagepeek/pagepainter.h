// Painting a page onto a printer (or the preview standing in for one): the
// document laid out inside the printer's margins, page after page.
#pragma once

class QPrinter;
class QTextDocument;

namespace pagepeek {

// Prints every page of `document` laid out on the printer's page; pictures
// wider than the text are scaled to its width. `copies`: in as many copies
// as the printer was asked for (for paper; the preview shows one). Returns
// the number of pages, or -1 when the printer did not take the job.
int paint(const QTextDocument &document, QPrinter &printer, bool copies = true);

} // namespace pagepeek
