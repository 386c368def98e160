/*
 * Tests the stored default folder and, when it cannot be used, switches this run to a substitute
 * and tells the user. The decision comes from cfgvault::runSaveFolder, which is given
 * folderWritable as its test; check turns the result into a run value, a log entry and a message
 * box. Paths pass through QFile's encodeName and decodeName on the way to and from std::string.
 */
#include "app/savefoldercheck.h"

#include "prompts.h"
#include "savefolder.h"
#include "settingskeys.h"
#include "settingsstore.h"

#include <QDir>
#include <QFile>

namespace savefoldercheck {
namespace {

QString shown(const QString &folder)
{
    return QDir::toNativeSeparators(folder);
}

// Expects a real problem: whatever is not Missing is worded as not writable. The sentence about
// the substitute folder appears only when there is one.
QString problemText(const QString &stored, const cfgvault::RunFolder &run)
{
    using Problem = cfgvault::RunFolder::Problem;
    QString text =
        run.problem == Problem::Missing
            ? QStringLiteral("Каталог по умолчанию %1 не существует.").arg(shown(stored))
            : QStringLiteral("Каталог по умолчанию %1 недоступен для записи.").arg(shown(stored));
    if (!run.instead.empty())
        text +=
            QStringLiteral("\nДо конца работы программа будет сохранять свои файлы в каталог %1.")
                .arg(shown(QFile::decodeName(run.instead.c_str())));
    text += QStringLiteral(
        "\nВыбрать другой каталог можно в окне \"Настройки\" на странице \"Общие\".");
    return text;
}

} // namespace

QString notWritableText(const QString &folder)
{
    return QStringLiteral("Каталог %1 недоступен для записи.").arg(shown(folder));
}

QString check(QWidget *parent)
{
    const QString stored = SettingsStore::storedStringValue(settingskeys::DefSavePath);
    const cfgvault::RunFolder run =
        cfgvault::runSaveFolder(QFile::encodeName(stored).toStdString(), cfgvault::folderWritable);
    if (run.problem == cfgvault::RunFolder::Problem::None)
        return {};
    // Without a substitute the run value is left alone, and the user only gets the message.
    if (!run.instead.empty())
        SettingsStore::setRunValue(settingskeys::DefSavePath,
                                   QFile::decodeName(run.instead.c_str()));
    const QString text = problemText(stored, run);
    // Line breaks become spaces to keep the log entry on one line, and "%s" keeps percent signs in
    // a path from being read as format codes.
    qWarning("%s", qUtf8Printable(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    prompts::Message message;
    message.parent = parent;
    message.icon = QMessageBox::Warning;
    message.caption = QStringLiteral("Настройки");
    message.text = text;
    prompts::show(message);
    return text;
}

} // namespace savefoldercheck
