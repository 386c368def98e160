// The RTF codec of Tarnavel's documents: RTF bytes to and from QTextDocument.
// QtGui only (no widgets).
//
// What a document keeps: font face and size, bold, italic, underline (its
// styles), strike-out, colour, highlight, super- and subscript, capitals;
// paragraph alignment, indents, spacing, line spacing, page breaks; bulleted
// and numbered paragraphs (QTextList); tables (QTextTable, with merged cells,
// column widths, borders on or off, cell shading); PNG and JPEG pictures (as
// image resources of the document); hyperlinks (anchors). Footnotes and
// endnotes follow the body as paragraphs of their own. Everything else keeps
// its text; hidden and deleted text, headers, footers, comments and field
// instructions are not part of the text.
//
// Conventions shared with the editor:
// - Lengths: one document pixel is 1/96 inch, that is 15 twips.
// - A list's first number, which Qt 6.4 has no property for, is the integer
//   property QTextFormat::UserProperty + 0x5254 of its QTextListFormat
//   (rtf::ListStartProperty in listformats.h); absent means 1.
// - Pictures read from RTF are resources named "rtfimage:N".
// - A character format read with a font also holds the font's name in the
//   string property QTextFormat::UserProperty + 0x5255 (rtf::FontKeyProperty
//   in formats.h), only so that Qt hashes the formats of different fonts
//   apart; it means nothing else.
#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace rtf {

// Whether the bytes hold rich text (they start with "{\rtf", after blanks and
// a UTF-8 byte-order mark).
bool isRtf(const QByteArray &bytes);

// Replaces the document's content with the RTF. Returns false with a message
// in *error when the bytes are not RTF; damaged RTF still gives a document
// (unbalanced braces, cut files, unknown control words). The undo stack is
// left empty and undo/redo enabled as it was.
bool read(const QByteArray &bytes, QTextDocument *document, QString *error = nullptr);

// The document as RTF that Word, LibreOffice and WordPad read: Windows-1251
// declared, every character outside ASCII as \uN with a Windows-1251 fallback,
// bullets and numbers in RichEdit's \pn form, pictures as PNG.
QByteArray write(const QTextDocument &document);

} // namespace rtf
