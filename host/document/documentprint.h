// Printing a document: the whole text laid out inside the printer's page
// margins (the caller sets them, pagemargins.h), as many pages as it needs, in
// one job.
#pragma once

class QPrinter;
class QTextDocument;

namespace documentprint {

// The number of pages the document takes on the printer's page.
int pageCount(const QTextDocument &document, QPrinter &printer);

// Prints every page, in as many copies as the printer was asked for (collated
// when asked); the job's title is the printer's document name. Returns the
// number of pages printed, or -1 when the printer did not take the job.
int print(const QTextDocument &document, QPrinter &printer);

} // namespace documentprint
