/*
 * Finds the synonyms of a word in libmythes data files by trying looser and looser forms of it. A
 * look-up cleans the word, tries each apostrophe spelling as written and in lower case, and stops
 * at the first hit; only when all of these fail does it ask the stemmer and gather the entries of
 * every stem that has one. The shared thesaurus of a language opens on demand and gets its stems
 * from the spelling dictionary. Separate locks guard the opening, the look-ups and the dictionary;
 * a look-up holds its own while the stemmer takes the dictionary's.
 */
#include "thesaurus.h"

#include "language.h"
#include "spelling/spellchecker.h"
#include "wordinput.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <mythes.hxx>

#include <map>

namespace wordpick {

namespace {

QString fileStem(ThesaurusLanguage language)
{
    return language == ThesaurusLanguage::Russian ? QStringLiteral("th_ru_RU_v2")
                                                  : QStringLiteral("th_uk_UA_v2");
}

spelling::Language spellingLanguage(ThesaurusLanguage language)
{
    return language == ThesaurusLanguage::Russian ? spelling::Language::Russian
                                                  : spelling::Language::Ukrainian;
}

// The spelling dictionary of a language, opened on first use and shared by
// the stems of the look-up and the check of inflected synonyms. A Hunspell
// dictionary answers one thread at a time.
struct LanguageDictionary
{
    std::mutex mutex;
    // Set before the search, so a dictionary that is missing or fails to open is not searched for
    // again on later calls.
    bool tried = false;
    std::unique_ptr<spelling::Dictionary> dictionary;
};

// Runs `use` under the dictionary's lock and returns its result. The pointer is null when no
// dictionary was opened, so `use` must check it, and it must not be kept after the call, when the
// lock is gone.
template<typename Use>
auto withDictionary(ThesaurusLanguage language, Use use)
{
    static LanguageDictionary dictionaries[2];
    LanguageDictionary &d = dictionaries[language == ThesaurusLanguage::Russian ? 0 : 1];
    std::lock_guard<std::mutex> lock(d.mutex);
    if (!d.tried) {
        d.tried = true;
        const QString aff =
            spelling::findDictionary(spellingLanguage(language), spelling::dictionaryFolders());
        if (!aff.isEmpty())
            d.dictionary = spelling::Dictionary::open(aff);
    }
    return use(d.dictionary.get());
}

// The word as written, then with each of its apostrophes (', ’, ʼ) as ’, then
// as '.
QStringList apostropheForms(const QString &word)
{
    // For м'ята the list is м'ята, м’ята: the second pass rebuilds the word as written and is
    // dropped as a duplicate.
    QStringList forms{word};
    for (const QChar apostrophe : {QChar(0x2019), QChar(u'\'')}) {
        QString form = word;
        for (QChar &c : form)
            if (c == u'\'' || c.unicode() == 0x2019 || c.unicode() == 0x02BC)
                c = apostrophe;
        if (!forms.contains(form))
            forms << form;
    }
    return forms;
}

} // namespace

ThesaurusLanguage processLanguage()
{
    return language::selectsUkrainian(language::processArguments()) ? ThesaurusLanguage::Ukrainian
                                                                      : ThesaurusLanguage::Russian;
}

QStringList dictionaryStems(ThesaurusLanguage language, const QString &word)
{
    return withDictionary(language, [&](spelling::Dictionary *dictionary) {
        return dictionary ? dictionary->stems(word) : QStringList();
    });
}

QString thesaurusPackage(ThesaurusLanguage language)
{
    return language == ThesaurusLanguage::Russian ? QStringLiteral("mythes-ru")
                                                  : QStringLiteral("mythes-uk");
}

QStringList thesaurusFolders()
{
    // Set but empty, the variable gives no folders at all; the standard ones are not added.
    if (qEnvironmentVariableIsSet("TARNAVEL_THESPATH"))
        return qEnvironmentVariable("TARNAVEL_THESPATH").split(u':', Qt::SkipEmptyParts);
    return {QStringLiteral("/usr/local/share/mythes"), QStringLiteral("/usr/share/mythes")};
}

QString cleanSynonym(const QString &raw)
{
    static const QRegularExpression qualifier(QStringLiteral("\\([^)]*\\)"));
    QString text = raw;
    // Removing a qualifier inside a phrase leaves two blanks, which simplified() makes one; a
    // synonym that was only a qualifier becomes empty.
    text.remove(qualifier);
    return text.simplified();
}

// Defined here, where MyThes is a complete type, as the unique_ptr that owns it needs that to
// delete it.
Thesaurus::~Thesaurus() = default;

std::unique_ptr<Thesaurus> Thesaurus::open(ThesaurusLanguage language, const QStringList &folders,
                                           Stemmer stemmer)
{
    // Folder order decides: a folder with a file missing or an unusable encoding is passed over
    // for the next.
    for (const QString &folder : folders) {
        const QString stem = folder + u'/' + fileStem(language);
        const QString idx = stem + QLatin1String(".idx");
        const QString dat = stem + QLatin1String(".dat");
        if (!QFileInfo(idx).isFile() || !QFileInfo(dat).isFile())
            continue;
        std::unique_ptr<Thesaurus> thesaurus(new Thesaurus);
        thesaurus->m_thes = std::make_unique<MyThes>(QFile::encodeName(idx).constData(),
                                                     QFile::encodeName(dat).constData());
        // libmythes leaves the encoding unset when it could not read the
        // files; the Russian data file starts with a byte-order mark.
        const char *encoding = thesaurus->m_thes->get_th_encoding();
        if (!encoding || !QByteArray(encoding).trimmed().endsWith("UTF-8"))
            continue;
        thesaurus->m_language = language;
        // Moved only on the path that returns, so a folder passed over earlier leaves the stemmer
        // intact.
        thesaurus->m_stemmer = std::move(stemmer);
        return thesaurus;
    }
    return nullptr;
}

Thesaurus *Thesaurus::shared(ThesaurusLanguage language)
{
    // A thesaurus not found is looked for again next time: it may have been
    // installed meanwhile.
    static std::mutex mutex;
    static std::map<ThesaurusLanguage, std::unique_ptr<Thesaurus>> opened;
    std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<Thesaurus> &thesaurus = opened[language];
    if (!thesaurus)
        thesaurus = open(language, thesaurusFolders(),
                          [language](const QString &word) { return dictionaryStems(language, word); });
    // The map keeps ownership and an opened thesaurus is not replaced, so callers may hold the
    // pointer for the run but must not delete it.
    return thesaurus.get();
}

QList<Meaning> Thesaurus::meaningsOf(const QString &word)
{
    QList<Meaning> out;
    const QByteArray bytes = word.toUtf8();
    // A word of MAX_WD_LEN bytes or more counts as not found. The length is in UTF-8 bytes, so a
    // Cyrillic letter takes two.
    if (bytes.isEmpty() || bytes.size() >= MAX_WD_LEN)
        return out;
    mentry *entries = nullptr;
    const int count = m_thes->Lookup(bytes.constData(), int(bytes.size()), &entries);
    for (int i = 0; i < count; ++i) {
        Meaning meaning;
        meaning.heading = QString::fromUtf8(entries[i].defn ? entries[i].defn : "").trimmed();
        for (int k = 0; k < entries[i].count; ++k) {
            const QString synonym = cleanSynonym(QString::fromUtf8(entries[i].psyns[k]));
            if (!synonym.isEmpty())
                meaning.synonyms << synonym;
        }
        // Added even when no synonym is left after cleaning, so the headword still counts as
        // found.
        out << meaning;
    }
    // The meanings hold copies by now, so the entries can go back to the library that allocated
    // them.
    if (count > 0)
        m_thes->CleanUpAfterLookup(&entries, count);
    return out;
}

QString lookUpForm(const QString &word)
{
    QString form = word.trimmed();
    form.removeIf(
        [](QChar c) { return c.unicode() == 0x0301 || sonprobe::isInvisibleInWord(c.unicode()); });
    return form;
}

ThesaurusEntry Thesaurus::lookUp(const QString &word)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ThesaurusEntry entry;
    const QString written = lookUpForm(word);
    if (written.isEmpty())
        return entry;
    // Appends rather than replaces, so that several stems can add up in one entry; a miss leaves
    // the entry untouched.
    const auto found = [&](const QString &form, ThesaurusEntry::Found how) {
        const QList<Meaning> meanings = meaningsOf(form);
        if (meanings.isEmpty())
            return false;
        entry.how = how;
        entry.headwords << form;
        entry.meanings << meanings;
        return true;
    };
    // The thesaurus writes an apostrophe mostly as ’, now and then as '.
    for (const QString &form : apostropheForms(written)) {
        if (found(form, ThesaurusEntry::Found::AsWritten))
            return entry;
        const QString lower = form.toLower();
        if (lower != form && found(lower, ThesaurusEntry::Found::LowerCase))
            return entry;
    }
    const QString lower = written.toLower();
    // Stems are of single words of a length a dictionary knows.
    if (!m_stemmer || written.contains(u' ') || written.size() > 100)
        return entry;
    QStringList stems = m_stemmer(written);
    if (lower != written)
        stems << m_stemmer(lower);
    stems.removeDuplicates();
    for (const QString &stem : std::as_const(stems)) {
        // These two forms were already tried above and gave nothing.
        if (stem != written && stem != lower)
            found(stem, ThesaurusEntry::Found::Stem);
    }
    return entry;
}

} // namespace wordpick
