// File names as the file system holds them. A Linux name is any bytes but
// '/' and NUL; Qt's own conversion (QFile::encodeName, QCoreApplication's
// arguments, QUrl::toLocalFile) reads them as UTF-8 and turns every byte that
// is not well-formed UTF-8 into U+FFFD, so such a file could neither be found
// nor written back under its name.
//
// Here a name's bytes become a QString that holds UTF-8 text as itself and
// each byte of a malformed sequence as one of the lone surrogates
// U+DC80..U+DCFF, which no UTF-8 text decodes to; toNative() turns them back
// into those bytes. For every byte string b, toNative(fromNative(b)) == b.
// Qt's own file classes cannot take such a QString (they would write '?' in
// place of each byte): the few places that open, test or write a document by
// name go by toNative() and the functions below.
#pragma once

#include <QByteArray>
#include <QString>

class QFile;
class QUrl;

namespace filenames {

QString fromNative(const QByteArray &bytes);
QByteArray toNative(const QString &name);

// True when the name holds bytes that are not UTF-8, i.e. Qt cannot name it.
bool hasForeignBytes(const QString &name);

// The name for people to read: U+FFFD for each byte that is not UTF-8, and
// a control character (a line end, a tab) as its picture (␊, ␉).
QString display(const QString &name);

// The path of a file:// address with its percent-encoded bytes kept as they
// are; empty for any other address.
QString fromUrl(const QUrl &url);
QUrl toUrl(const QString &name);

// The current folder, its bytes kept.
QString currentFolder();

enum class Kind
{
    Missing,
    File,
    Folder,
    Other, // a FIFO, a device, a socket
};
// What the name holds, a link followed as opening it would.
Kind kindOf(const QString &name);

// Opens `file` for reading by the name's own bytes; false with the file
// closed when it cannot be opened.
bool openForReading(QFile &file, const QString &name);

} // namespace filenames
