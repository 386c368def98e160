#include "savefiles.h"

#include "privatefiles.h"
#include "prompts.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QtDebug>

namespace pluginkit {

bool saveBytes(const QString &fileName, const QByteArray &bytes, QString *error)
{
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
        privatefiles::commitWhole(file))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool saveImage(const QString &fileName, const QImage &image, const char *format, QString *error)
{
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && image.save(&file, format) &&
        privatefiles::commitWhole(file))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool mayReplace(QWidget *parent, const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return true;
    return prompts::question(parent, QStringLiteral("Подтвердить"),
                             QStringLiteral("Такой файл существует. Заменить?"),
                             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void showWriteError(QWidget *parent, const QString &fileName, const QString &error)
{
    qWarning("cannot write %s: %s", qPrintable(fileName), qPrintable(error));
    prompts::error(
        parent, QStringLiteral("Не удалось записать файл \"%1\":\n%2")
                    .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()), error));
}

} // namespace pluginkit
