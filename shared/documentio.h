// Reading and writing documents in every format the program knows, for the
// editor's Open and Save commands and the command-line tool alike: RTF by our
// own codec, plain text in Windows-1251 or UTF-8, and Word 97-2003, Word 2007
// and OpenDocument documents through the office bridge.
#pragma once

#include "officebridge.h"

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace docio {

using office::Format;

// The largest document read: a larger file is refused before it is read.
constexpr qint64 MaxDocumentBytes = qint64(1) << 30;

// The format a file's bytes hold: RTF ("{\rtf"), a Word 97-2003 document
// (the compound-file signature), a Word 2007 or OpenDocument text (a ZIP
// package with their parts), else plain text.
Format formatOfContent(const QByteArray &bytes);
Format formatOfFile(const QString &path);

// The format an extension names, letter case aside (.rtf, .txt, .doc, .docx,
// .odt); Unknown for any other.
Format formatOfName(const QString &path);

// True for the formats that go through the office bridge.
bool needsOffice(Format format);

// Plain text as it is written: Windows-1251 with CR LF line ends, or UTF-8
// with a byte-order mark when the text holds a character Windows-1251 lacks.
QByteArray plainTextBytes(const QString &text);
// The text of plain-text bytes (UTF-8 when marked or valid, else
// Windows-1251).
QString plainText(const QByteArray &bytes);

// Replaces the document's content with the file's, read by its content.
// Office formats go through the office bridge. On failure *error says why
// and the document is left as it was.
bool load(const QString &path, QTextDocument *document, QString *error,
          Format *format = nullptr);
// The same for a file's bytes already read (standard input, a mapped file).
bool loadBytes(QByteArray bytes, QTextDocument *document, QString *error, Format *format = nullptr);

// Writes the document to `path` in `format` (Rtf, Text or an office format)
// atomically: on failure the old file stays whole and *error says why.
bool save(const QTextDocument &document, const QString &path, Format format, QString *error);

// Converts the file `source` (read by its content) into `format` at `target`
// through the office bridge, replacing `target` atomically.
bool convertFile(const QString &source, const QString &target, Format format, QString *error);

// Writes the bytes atomically (QSaveFile).
bool writeFile(const QString &path, const QByteArray &bytes, QString *error);

} // namespace docio
