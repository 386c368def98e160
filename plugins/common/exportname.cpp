/*
 * Works out export formats and picture names from file names. pictureBeside relies on
 * replaceExtension to derive the picture's path, and pictureReference turns such a path into the
 * text a page uses for it.
 */
#include "exportname.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace pluginkit {

int formatOfName(const QString &fileName, const QList<QStringList> &formats)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix.isEmpty())
        return -1;
    // The first matching entry wins when two formats share an extension.
    for (int i = 0; i < formats.size(); ++i)
        if (formats[i].contains(suffix))
            return i;
    return -1;
}

QString replaceExtension(const QString &fileName, const QString &extension)
{
    // In "a.b/page" the last dot precedes the slash, so the extension is appended. With neither
    // present both are -1, and the name is likewise extended.
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot that opens the file's name marks a hidden file, not an extension.
    if (dot > slash + 1)
        return fileName.left(dot) + extension;
    return fileName + extension;
}

QString pictureBeside(const QString &pagePath, const QString &extension)
{
    const QString picture = replaceExtension(pagePath, extension);
    // "r.bmp" with ".bmp" comes back unchanged, so the picture becomes "r.bmp.bmp" and does not
    // overwrite the page.
    if (QFileInfo(picture).absoluteFilePath() == QFileInfo(pagePath).absoluteFilePath())
        return picture + extension;
    return picture;
}

QString pictureReference(const QString &pagePath, const QString &picturePath)
{
    const QFileInfo page(pagePath), picture(picturePath);
    if (page.absoluteDir() == picture.absoluteDir())
        return QString::fromLatin1(QUrl::toPercentEncoding(picture.fileName()));
    return QDir::toNativeSeparators(picture.absoluteFilePath());
}

} // namespace pluginkit
