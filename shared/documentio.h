// Reading and writing documents in every format the program knows, for the
// editor's Open and Save commands and the command-line tool alike: RTF by our
// own codec, plain text in the encoding and with the line ends it was read
// with (textfile.h), and Word 97-2003, Word 2007 and OpenDocument documents
// through the office bridge. What is none of these is refused.
#pragma once

#include "documenttext.h"
#include "officebridge.h"
#include "textfile.h"

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace docio {

using office::Format;

// The largest document read: a larger file is refused before it is read.
constexpr qint64 MaxDocumentBytes = qint64(1) << 30;

// What a document's file is, found when it is read and kept for saving it
// back: its format and, for plain text, its encoding and line ends. Unknown
// until the document was read from a file or saved to one.
struct FileForm
{
    Format format = Format::Unknown;
    textfile::Form text; // plain text only

    bool operator==(const FileForm &o) const
    {
        return format == o.format && (format != Format::Text || text == o.text);
    }
};

// The form as stored with a safety copy ("rtf", "doc", "txt:utf-8/lf", ...;
// empty for Unknown) and back; a name it does not know gives Unknown.
QString formName(const FileForm &form);
FileForm formFromName(const QString &name);

// The format a file's bytes hold: RTF ("{\rtf"), a Word 97-2003 document
// (the compound-file signature), a Word 2007 or OpenDocument text (a ZIP
// package with their parts), else plain text.
Format formatOfContent(const QByteArray &bytes);
// The same for a file, from its head (and the table of contents at the end
// of a package), never the whole file; Unknown when it cannot be read.
Format formatOfFile(const QString &path);

// The format an extension names, letter case aside (.rtf, .txt, .doc, .docx,
// .odt); Unknown for any other.
Format formatOfName(const QString &path);

// The extension a format's files have, without its dot ("rtf", "txt", "doc",
// "docx", "odt"; "txt" for any other).
QString extensionOf(Format format);

// True for the formats that go through the office bridge.
bool needsOffice(Format format);

// The form of a file as Open would find it: by its content first (its head
// only), then, for a missing or empty file, by its extension; RTF for a name
// that says nothing either.
FileForm formOfFile(const QString &path);

// Whether the bytes (a file's head will do) are something other than a
// document the program reads: a PDF, a picture, an archive, a program, any
// file with NUL bytes in its first kilobytes (UTF-16 text with its
// byte-order mark aside).
bool isForeignContent(const QByteArray &head);
// The same for a file, from its first kilobytes; false when it cannot be read
// (reading it then says why).
bool isForeignFile(const QString &path);
// "Файл … не является документом, который программа умеет открыть."
QString foreignFileText(const QString &path);

// Replaces the document's content with the file's, read by its content.
// Office formats go through the office bridge; foreign files are refused.
// The file's form goes to *form. On failure *error says why and the
// document is left as it was.
bool load(const QString &path, QTextDocument *document, QString *error, FileForm *form = nullptr);
// The same for a file's bytes already read (standard input, a mapped file).
bool loadBytes(QByteArray bytes, QTextDocument *document, QString *error, FileForm *form = nullptr);

// Writes the document to `path` in `form` atomically (see safesave.h): on
// failure the old file stays whole and *error says why. Plain text is written
// in the form's encoding and line ends; a text Windows-1251 cannot hold goes
// as UTF-8 with a byte-order mark, and *written tells the form written.
bool save(const QTextDocument &document, const QString &path, const FileForm &form, QString *error,
          FileForm *written = nullptr);
// The same for a document that has no file yet: plain text as a new
// document's (Windows-1251 with CR LF line ends, or UTF-8 with a byte-order
// mark when a character does not fit).
bool save(const QTextDocument &document, const QString &path, Format format, QString *error);

// Converts the file `source` (read by its content) into `format` at `target`
// through the office bridge, replacing `target` atomically.
bool convertFile(const QString &source, const QString &target, Format format, QString *error);

// Writes the bytes atomically (safesave::write).
bool writeFile(const QString &path, const QByteArray &bytes, QString *error);

} // namespace docio
