// SpellService: spell checking for the whole program. It holds the one
// `SpellChecker` every document window shares (the dictionaries take tens of
// megabytes), loads the dictionaries in the background so that no window
// waits for them, keeps the switch "SpellCheck" of the settings store, and
// tells the windows when an earlier answer may no longer hold: the switch was
// turned, a dictionary arrived, the user skipped or added a word.
#pragma once

#include "spelling/spellchecker.h"

#include <QObject>
#include <QString>

#include <thread>

class SpellService : public QObject
{
    Q_OBJECT

public:
    // The language follows the program's command line ("UKR": Ukrainian);
    // the personal words live in `wordsPath`.
    explicit SpellService(spelling::Language language = programLanguage(),
                          const QString &wordsPath = QString(), QObject *parent = nullptr);
    ~SpellService() override;

    // The program's service, a child of the application object.
    static SpellService *instance();

    static spelling::Language programLanguage();
    // Whether a Russian or a Ukrainian dictionary is installed.
    static bool dictionariesInstalled();
    // What to install when none is.
    static QString missingDictionariesHint();

    // The switch, read from the settings store when the service is made (on
    // when the store has no value).
    bool isEnabled() const { return m_enabled; }
    // Stores and applies the switch at once. False when the store could not
    // write it; the switch holds for this run all the same.
    bool setEnabled(bool enabled);

    // Starts loading the dictionaries once, in the background. They come one
    // by one, the program's language first; `changed` follows each.
    void loadDictionaries();
    bool isLoading() const { return m_loading; }

    spelling::SpellChecker &checker() { return m_checker; }
    // Grows whenever an earlier answer of the checker may no longer hold.
    int generation() const { return m_generation; }

    // "Пропустить все": the word passes for the rest of this run.
    void ignoreAll(const QString &word);
    // "Добавить в словарь": the word passes from now on and is written to the
    // personal list. False with the reason in `error` when the list could
    // not be written; the word passes for this run all the same.
    bool addToDictionary(const QString &word, QString *error = nullptr);

signals:
    void changed();
    void loadingFinished();

private:
    void adopt(spelling::Language language, std::unique_ptr<spelling::Dictionary> dictionary);
    void bump();

    spelling::SpellChecker m_checker;
    QString m_wordsPath;
    std::thread m_loader;
    int m_generation = 0;
    bool m_enabled = true;
    bool m_loadStarted = false;
    bool m_loading = false;
};
