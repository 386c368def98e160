#include "app/settingswarning.h"

#include "privatefiles.h"
#include "prompts.h"
#include "settingsstore.h"

#include <QDir>

void TSettingsWarning::begin()
{
    m_before = SettingsStore::writeFailures();
}

bool TSettingsWarning::check(QWidget *parent, Moment moment)
{
    if (m_warned || SettingsStore::writeFailures() == m_before)
        return false;
    m_warned = true;
    const int errorNumber = SettingsStore::lastWriteError();
    qWarning(
        "The settings store refused a write (%s): the program goes on with what it read",
        qUtf8Printable(errorNumber ? privatefiles::errorText(errorNumber) : QStringLiteral("?")));
    prompts::error(parent, text(moment, errorNumber, SettingsStore::storeFile()));
    return true;
}

QString TSettingsWarning::text(Moment moment, int errorNumber, const QString &file)
{
    const bool atStart = moment == Moment::Start;
    // Without a reason, "not installed" is the likeliest one, as designed.
    if (errorNumber == 0)
        return atStart ? QStringLiteral("Ошибки в системном реестре. Возможно программа "
                                        "\"Тарнавел\" не установлена")
                       : QStringLiteral("Ошибки при работе с реестром. Возможно программа "
                                        "\"Тарнавел\" не установлена");
    const QString where = file.isEmpty()
                              ? QString()
                              : QStringLiteral(" в файл %1").arg(QDir::toNativeSeparators(file));
    const QString what = QStringLiteral("не удаётся записать настройки%1 (%2).")
                             .arg(where, privatefiles::errorText(errorNumber));
    return atStart ? QStringLiteral("Ошибки в системном реестре: %1\nПрограмма продолжит работу "
                                    "с прочитанными настройками, но их изменения не сохранятся.")
                         .arg(what)
                   : QStringLiteral("Ошибки при работе с реестром: %1\nРазмеры окна и список "
                                    "последних файлов не сохранены.")
                         .arg(what);
}
