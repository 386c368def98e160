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

// How a page at `pagePath` names its picture: the picture's file name,
// percent-encoded as UTF-8, when it lies in the page's folder (so browsers
// and office suites find it whatever its letters, also once the two are
// moved together); its full path with native separators otherwise.
QString pictureReference(const QString &pagePath, const QString &picturePath);

} // namespace pluginkit
