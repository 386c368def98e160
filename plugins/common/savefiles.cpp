/*
 * Saves bytes and images through QSaveFile, asks before existing files are replaced, and reports
 * failed writes. The save functions neither ask nor show anything: a caller asks with mayReplace
 * first and passes the error text on to showWriteError.
 */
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
    // The order matters: the commit is reached only when the file opened and took every byte, so a
    // short write counts as failure. Without a commit, QSaveFile discards its temporary file and
    // leaves the old one untouched.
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
    return mayReplace(parent, QStringList{fileName});
}

bool mayReplace(QWidget *parent, const QStringList &fileNames)
{
    QStringList existing;
    for (const QString &name : fileNames)
        if (!name.isEmpty() && QFileInfo::exists(name))
            existing << QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath());
    // With nothing to replace, an empty list included, the save goes ahead without a question.
    if (existing.isEmpty())
        return true;
    prompts::Message question;
    question.parent = parent;
    question.icon = QMessageBox::Question;
    question.caption = QStringLiteral("Подтвердить");
    question.text = QStringLiteral("Такой файл существует. Заменить?");
    question.details = existing.join(QLatin1Char('\n'));
    question.buttons = QMessageBox::Yes | QMessageBox::No;
    // Any answer other than Yes refuses the whole set of files, not just those that exist.
    return prompts::show(question) == QMessageBox::Yes;
}

void showWriteError(QWidget *parent, const QString &fileName, const QString &error)
{
    qWarning("cannot write %s: %s", qPrintable(fileName), qPrintable(error));
    prompts::error(
        parent, QStringLiteral("Не удалось записать файл \"%1\":\n%2")
                    .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()), error));
}

} // namespace pluginkit
