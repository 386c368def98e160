// The thesaurus of the program's language: Debian's mythes-ru or mythes-uk
// (th_ru_RU_v2.idx/.dat, th_uk_UA_v2.idx/.dat, UTF-8) read with libmythes.
// A word is looked up as written, then in lower case, then through its
// Hunspell stems (the spelling dictionaries of the program), so that an
// inflected form ("нежной") finds the entry of its dictionary form.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

class MyThes;

namespace wordpick {

enum class ThesaurusLanguage
{
    Russian,
    Ukrainian
};

// The language the process runs in: Ukrainian when its command line says UKR
// (as the sound tables decide it), else Russian.
ThesaurusLanguage processLanguage();

// The dictionary forms of a word in the language's spelling dictionary
// ("нежной" gives "нежный"); empty without a dictionary.
QStringList dictionaryStems(ThesaurusLanguage language, const QString &word);

// The Debian package that brings the thesaurus of a language.
QString thesaurusPackage(ThesaurusLanguage language);

// The folders searched: those of TARNAVEL_THESPATH when it is set (a
// colon-separated list; tests point it at their own folders), else
// /usr/local/share/mythes and /usr/share/mythes.
QStringList thesaurusFolders();

struct Meaning
{
    QString heading;      // "(синоним)", "(сходный термин)"; often empty
    QStringList synonyms; // qualifiers in parentheses dropped
};

struct ThesaurusEntry
{
    enum class Found
    {
        Nothing,
        AsWritten,
        LowerCase,
        Stem
    };
    Found how = Found::Nothing;
    QStringList headwords; // the entries found (several stems may have one)
    QList<Meaning> meanings;
};

class Thesaurus
{
public:
    using Stemmer = std::function<QStringList(const QString &word)>;

    ~Thesaurus();
    Thesaurus(const Thesaurus &) = delete;
    Thesaurus &operator=(const Thesaurus &) = delete;

    // Opens the language's thesaurus from the first of `folders` that holds
    // both files; null when none does. `stemmer` gives a word's stems (null:
    // no stem step).
    static std::unique_ptr<Thesaurus> open(ThesaurusLanguage language, const QStringList &folders,
                                           Stemmer stemmer);

    // The thesaurus of the language for the run, with the stems of the
    // program's spelling dictionary (loaded on first need); null without one
    // (looked for again at the next call).
    static Thesaurus *shared(ThesaurusLanguage language);

    // The entry of a word as a text holds it (its lookUpForm), with any of
    // its apostrophes (', ’, ʼ) as the thesaurus writes them.
    ThesaurusEntry lookUp(const QString &word);
    ThesaurusLanguage language() const { return m_language; }

private:
    Thesaurus() = default;
    QList<Meaning> meaningsOf(const QString &word);

    std::unique_ptr<MyThes> m_thes;
    ThesaurusLanguage m_language = ThesaurusLanguage::Russian;
    Stemmer m_stemmer;
    std::mutex m_mutex;
};

// A synonym as the thesaurus writes it, cleaned: "(хвойний) бір" gives "бір".
QString cleanSynonym(const QString &raw);

// A word as a text holds it, as the thesaurus and the dictionary write it:
// without blanks around it, stress marks (U+0301), soft hyphens and
// zero-width characters.
QString lookUpForm(const QString &word);

} // namespace wordpick
