// The RTF codec of Tarnavel's documents: RTF bytes to and from QTextDocument.
// QtGui only (no widgets).
#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace rtf {

// Whether the bytes hold rich text (they start with "{\rtf", after blanks).
bool isRtf(const QByteArray &bytes);

// Replaces the document's content with the RTF. Returns false with a message
// in *error when the bytes are not RTF; damaged RTF still gives a document.
bool read(const QByteArray &bytes, QTextDocument *document, QString *error = nullptr);

// The document as RTF.
QByteArray write(const QTextDocument &document);

} // namespace rtf
