// A document as a plain-text file holds it, and what such a file would lose
// of it. Used by the plain-text save and by the question the editor asks
// before formatting is saved away.
#pragma once

#include <QString>

class QTextDocument;

namespace docio {

// The document's text as a plain-text file holds it: its paragraphs (table
// cells among them) and line breaks as '\n', no-break spaces kept, pictures
// left out.
QString plainTextOf(const QTextDocument &document);

// Whether the document holds anything a plain-text file cannot keep: any
// character format but the document's own face and size in black (bold, a
// colour, another face or size, ...), paragraph formats (alignment, indents,
// spacing), lists, tables, pictures or links.
bool hasFormatting(const QTextDocument &document);

} // namespace docio
