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
    for (int i = 0; i < formats.size(); ++i)
        if (formats[i].contains(suffix))
            return i;
    return -1;
}

QString pictureReference(const QString &pagePath, const QString &picturePath)
{
    const QFileInfo page(pagePath), picture(picturePath);
    if (page.absoluteDir() == picture.absoluteDir())
        return QString::fromLatin1(QUrl::toPercentEncoding(picture.fileName()));
    return QDir::toNativeSeparators(picture.absoluteFilePath());
}

} // namespace pluginkit
