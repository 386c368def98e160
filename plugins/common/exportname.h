// The names of the files the report windows export: which format a name
// asks for, and how a page names the picture that lies beside it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace pluginkit {

// The index (from 0) of the entry of `formats` whose extensions (lower case,
// without the dot) hold the name's extension; -1 when none does or the name
// has none. An export writes what its file's name says where it knows the
// extension, and the chosen filter's format otherwise.
int formatOfName(const QString &fileName, const QList<QStringList> &formats);

// The name with its extension replaced by `extension` (".bmp"), or with it
// appended when it has none ("a/b.htm" gives "a/b.bmp").
QString replaceExtension(const QString &fileName, const QString &extension);

// Where a page saved as `pagePath` puts its picture: beside it under its name
// with `extension` (".bmp") in place of its own, or added to the whole name
// when the page itself was given that extension (a report saved as NAME.bmp
// keeps its picture apart).
QString pictureBeside(const QString &pagePath, const QString &extension);

// How a page at `pagePath` names its picture: the picture's file name,
// percent-encoded as UTF-8, when it lies in the page's folder (so browsers
// and office suites find it whatever its letters, also once the two are
// moved together); its full path with native separators otherwise.
QString pictureReference(const QString &pagePath, const QString &picturePath);

} // namespace pluginkit
