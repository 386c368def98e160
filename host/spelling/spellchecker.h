// Spell checking of single words against the Russian and the Ukrainian
// Hunspell dictionaries. `Dictionary` is one Hunspell dictionary, spoken to in
// its own encoding (the SET line of its .aff file); `SpellChecker` sends each
// word to the dictionary its letters call for, remembers answers, and knows
// the words the user skipped or added. No widgets; one thread at a time.
#pragma once

#include "spelling/spellword.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <memory>
#include <vector>

class Hunspell;

namespace spelling {

// The folders searched for dictionaries: those of the environment variable
// TARNAVEL_DICPATH when it is set (a colon-separated list; tests point it at
// their own folders), else those of DICPATH, then the system's folders.
QStringList dictionaryFolders();

// The .aff file of a language's dictionary in `folders` ("ru_RU.aff" or
// "ru.aff", "uk_UA.aff" or "uk.aff" with its .dic beside it), or empty.
QString findDictionary(Language language, const QStringList &folders);

class Dictionary
{
public:
    ~Dictionary();
    Dictionary(const Dictionary &) = delete;
    Dictionary &operator=(const Dictionary &) = delete;

    // Opens the dictionary of an .aff file and the .dic file beside it.
    // Null when a file is missing or its encoding is unknown; `error` says why.
    static std::unique_ptr<Dictionary> open(const QString &affPath, QString *error = nullptr);

    // False only for a word the dictionary rejects; a word its encoding cannot
    // hold is no word of this dictionary and passes.
    bool spell(const QString &word);
    QStringList suggest(const QString &word);
    // The dictionary forms the word is an inflection of ("нежной" gives
    // "нежный"); empty for a word the dictionary does not know.
    QStringList stems(const QString &word);
    // Accepts the word for the life of this object.
    void add(const QString &word);

    QString encodingName() const { return m_encodingName; }

private:
    Dictionary() = default;
    bool encode(const QString &word, std::string &bytes);
    QString decode(const std::string &bytes);
    QStringList decodeAll(const std::vector<std::string> &words);

    std::unique_ptr<Hunspell> m_engine;
    QString m_encodingName;
    bool m_utf8 = true;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
};

class SpellChecker
{
public:
    // `language` is the program's language: words of letters both alphabets
    // have go to its dictionary.
    explicit SpellChecker(Language language);
    ~SpellChecker();

    Language language() const { return m_language; }
    void setLanguage(Language language);

    // Takes the dictionary of a language (null removes it).
    void setDictionary(Language language, std::unique_ptr<Dictionary> dictionary);
    bool hasDictionary(Language language) const;
    bool hasAnyDictionary() const;

    // The misspelt parts of one word as `nextWord` finds it, as spans of
    // `word` (the whole word, or single parts of a hyphenated word). Empty
    // when the word is right or not checked.
    QList<Span> misspelt(QStringView word);
    bool isMisspelt(QStringView word) { return !misspelt(word).isEmpty(); }

    // At most `most` replacements for a misspelt word, best first.
    QStringList suggestions(QStringView word, int most = 5);

    // Accepts the word from now on: "skip all" and the personal words.
    void ignore(QStringView word);
    void accept(QStringView word);

private:
    Dictionary *dictionaryFor(QStringView word);
    bool isRight(QStringView word);
    bool lookUp(const QString &form, Dictionary *dictionary);

    Language m_language;
    std::unique_ptr<Dictionary> m_russian;
    std::unique_ptr<Dictionary> m_ukrainian;
    QSet<QString> m_ignored;
    QSet<QString> m_accepted; // given to dictionaries that come later
    QHash<QString, bool> m_answers;
};

} // namespace spelling
