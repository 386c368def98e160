// Plain-text documents as bytes: how a file's text is encoded and how its
// lines end, found when it is read and kept for writing it back, so that a
// file saved again is the same kind of file every other program read before.
//
// Reading: a UTF-8 byte-order mark means UTF-8 with the mark; a UTF-16 one
// (either byte order) UTF-16 with the mark; valid UTF-8 holding non-ASCII
// bytes is UTF-8; anything else, pure ASCII among it, is Windows-1251. The
// first line end found (LF, CR LF or a lone CR) is the file's; a file of one
// line has the line ends its encoding is written with anew: CR LF for
// Windows-1251, LF for the others.
#pragma once

#include <QByteArray>
#include <QString>

namespace textfile {

enum class Encoding
{
    Utf8,
    Utf8Bom,
    Windows1251,
    Utf16LE, // with its byte-order mark
    Utf16BE, // with its byte-order mark
};

enum class LineEnd
{
    Lf,
    CrLf,
    Cr,
};

// A text file's encoding and line ends. The default is what a new document
// is saved as: Windows-1251 with CR LF line ends (UTF-8 with a byte-order
// mark when a character does not fit, see encode()).
struct Form
{
    Encoding encoding = Encoding::Windows1251;
    LineEnd lineEnd = LineEnd::CrLf;

    bool operator==(const Form &o) const { return encoding == o.encoding && lineEnd == o.lineEnd; }
    bool operator!=(const Form &o) const { return !(*this == o); }
};

// Whether the bytes start with a UTF-16 byte-order mark (and are then text,
// whatever NUL bytes they hold).
bool isUtf16(const QByteArray &bytes);

// The form of the bytes, by the rules above. With `head`, the bytes are only
// the start of a longer file: a character cut at their end does not count,
// and a pure-ASCII head, which cannot tell, is taken for UTF-8 (written back
// so, a UTF-8 file further on stays whole).
Form formOf(const QByteArray &bytes, bool head = false);

// The text of the bytes, lines ended by '\n' whatever the file used. The form
// found goes to *form.
QString decode(const QByteArray &bytes, Form *form = nullptr);

// The text (lines ended by '\n') as bytes of `form`. A text Windows-1251
// cannot hold is written as UTF-8 with a byte-order mark, with the same line
// ends, so that nothing is lost; *written says which form the bytes have.
QByteArray encode(const QString &text, const Form &form, Form *written = nullptr);

// The encoding's name as users know it: "UTF-8", "Windows-1251", ...
QString encodingName(Encoding encoding);

// The form's stored name ("utf-8-bom/crlf") and back; an unknown name gives
// false and leaves *form alone.
QString toName(const Form &form);
bool fromName(const QString &name, Form *form);

} // namespace textfile
