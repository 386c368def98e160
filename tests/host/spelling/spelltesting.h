// What the spell-checking tests share: the system's dictionaries and a
// personal word list of the test's own.
#pragma once

#include "scopedenv.h"
#include "spelling/spellchecker.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

// Whether both the Russian and the Ukrainian dictionary are installed.
inline bool systemDictionariesInstalled()
{
    const QStringList folders = spelling::dictionaryFolders();
    return !spelling::findDictionary(spelling::Language::Russian, folders).isEmpty() &&
           !spelling::findDictionary(spelling::Language::Ukrainian, folders).isEmpty();
}

// What the tests name when they are not.
inline const char *const SystemDictionaries =
    "the Russian and Ukrainian dictionaries (hunspell-ru, hunspell-uk; scripts/deps.sh installs them)";

// Gives the checker the system's Russian and Ukrainian dictionaries; false
// when one of them is not installed.
inline bool openSystemDictionaries(spelling::SpellChecker &checker)
{
    const QStringList folders = spelling::dictionaryFolders();
    for (const spelling::Language language :
         {spelling::Language::Russian, spelling::Language::Ukrainian}) {
        const QString aff = spelling::findDictionary(language, folders);
        if (aff.isEmpty())
            return false;
        checker.setDictionary(language, spelling::Dictionary::open(aff));
        if (!checker.hasDictionary(language))
            return false;
    }
    return true;
}

// Points $XDG_DATA_HOME, where the personal word list lives, at a temporary
// folder for the life of the object.
class OwnDataHome
{
public:
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    ScopedEnv m_dataHome{"XDG_DATA_HOME", m_dir.path()};
};

// Types the text into the widget key by key, as a keyboard of any layout
// would (QTest's key clicks know Latin-1 only).
inline void typeText(QObject *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c == u' ' ? int(Qt::Key_Space) : 0, Qt::NoModifier,
                        QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, c == u' ' ? int(Qt::Key_Space) : 0, Qt::NoModifier,
                          QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}
