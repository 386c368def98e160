// Printing a document: the whole text laid out inside the printer's page
// margins (the caller sets them, pagemargins.h), as many pages as it needs, in
// one job.
#pragma once

#include <QString>

class QPrinter;
class QTextDocument;

namespace documentprint {

// The document's name without its folder ("report.rtf", "Документ1"): the
// title of a PDF file printed from it.
QString title(const QString &documentName);

// The PDF file printing to a file proposes: beside the document, its name
// with ".pdf"; for an untitled document, or one in a folder the user cannot
// write into, in `defaultFolder` (the documents folder when that is empty).
QString pdfFileName(const QString &documentName, const QString &defaultFolder);

// Readies the printer for the print dialog: the PDF file it proposes, the
// printer chosen as before (the system's default printer).
void prepare(QPrinter &printer, const QString &documentName, const QString &defaultFolder);

// Once the dialog was confirmed: the job's title, the document's name as
// stored for a printer, without its folder for a PDF file.
void nameJob(QPrinter &printer, const QString &documentName);

// The number of pages the document takes on the printer's page.
int pageCount(const QTextDocument &document, QPrinter &printer);

// Prints every page, in as many copies as the printer was asked for (collated
// when asked); the job's title is the printer's document name. Returns the
// number of pages printed, or -1 when the printer did not take the job.
int print(const QTextDocument &document, QPrinter &printer);

} // namespace documentprint
