/*
 * Turns a rise in the settings store's count of refused writes into a single message per object.
 * begin() notes the count before a step of writes, check() compares it afterwards, and the message
 * is put together from the moment, the store's last error and its file.
 */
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
    // The count is compared, not reset, so begin() must run before the writes of a step; without
    // it, failures are counted from 0. Once a message was shown, later failures give false as
    // well.
    if (m_warned || SettingsStore::writeFailures() == m_before)
        return false;
    m_warned = true;
    const int errorNumber = SettingsStore::lastWriteError();
    qWarning(
        "The settings store refused a write (%s): the program goes on with what it read",
        qUtf8Printable(errorNumber ? privatefiles::errorText(errorNumber) : QStringLiteral("?")));
    prompts::error(parent, text(moment), QStringLiteral("Ошибка"),
                   details(moment, errorNumber, SettingsStore::storeFile()));
    return true;
}

QString TSettingsWarning::text(Moment moment)
{
    return moment == Moment::Start ? QStringLiteral("Ошибки в системном реестре. Возможно программа "
                                                    "\"Тарнавел\" не установлена")
                                   : QStringLiteral("Ошибки при работе с реестром. Возможно программа "
                                                    "\"Тарнавел\" не установлена");
}

QString TSettingsWarning::details(Moment moment, int errorNumber, const QString &file)
{
    // Without a reason, the designed message says all that is known.
    if (errorNumber == 0)
        return QString();
    // The leading space belongs to this part, so without a path the sentence closes up before the
    // bracketed reason.
    const QString where = file.isEmpty()
                              ? QString()
                              : QStringLiteral(" в файл %1").arg(QDir::toNativeSeparators(file));
    const QString what = QStringLiteral("Не удаётся записать настройки%1 (%2).")
                             .arg(where, privatefiles::errorText(errorNumber));
    return moment == Moment::Start
               ? what + QStringLiteral(" Программа продолжит работу с прочитанными настройками, "
                                       "но их изменения не сохранятся.")
               : what + QStringLiteral(" Размеры окна и список последних файлов не сохранены.");
}
