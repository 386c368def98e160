// Writing the files the report windows save, the same way in every plug-in:
// whole or not at all (QSaveFile), a question before an existing file is
// replaced, and one message when writing fails.
#pragma once

#include <QString>
#include <QStringList>

class QByteArray;
class QImage;
class QWidget;

namespace pluginkit {

// Writes the bytes, replacing the file only once they are all written; false
// with the reason in *error (when given).
bool saveBytes(const QString &fileName, const QByteArray &bytes, QString *error = nullptr);
// The image in `format` ("PNG", "BMP"), written the same way.
bool saveImage(const QString &fileName, const QImage &image, const char *format,
               QString *error = nullptr);

// True when the file does not exist yet or the user answers "Такой файл
// существует. Заменить?" with Yes.
bool mayReplace(QWidget *parent, const QString &fileName);
// The same for a save that writes several files (a page and the picture
// beside it): one question when any of them exists, naming those that do
// under its text. Empty names are passed over.
bool mayReplace(QWidget *parent, const QStringList &fileNames);

// "Не удалось записать файл "<full path>":\n<reason>" in an error box, and the
// reason in the log.
void showWriteError(QWidget *parent, const QString &fileName, const QString &error);

} // namespace pluginkit
