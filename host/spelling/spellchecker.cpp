/*
 * Answers whether a word is right and what could replace it, by way of up to two Hunspell
 * dictionaries. A word's letters choose the dictionary, its normalised form is looked up among the
 * ignored words and the remembered answers, and only then is the engine asked. Dictionary converts
 * each word to the engine's encoding and the results back. Remembered answers hold only as long as
 * the dictionaries behind them stay the same, so whatever changes a dictionary clears them.
 */
#include "spelling/spellchecker.h"

#include <QFile>
#include <QFileInfo>

#include <hunspell/hunspell.hxx>

namespace spelling {

namespace {

// Answers remembered per dictionary before the memory is given back.
constexpr int kMostAnswers = 200000;
// Longer runs of letters are no words a dictionary could know.
constexpr int kLongestChecked = 100;
// Longer words get no suggestions: the search grows with the length.
constexpr int kLongestSuggested = 60;

// Hunspell's names of encodings as the converters know them.
QByteArray converterName(const std::string &set)
{
    const QByteArray name = QByteArray::fromStdString(set).trimmed();
    if (name.compare("microsoft-cp1251", Qt::CaseInsensitive) == 0)
        return "windows-1251";
    // Only the prefix differs: "ISO8859-5" loses its first 8 characters and becomes "ISO-8859-5".
    if (name.startsWith("ISO8859-"))
        return "ISO-8859-" + name.mid(8);
    return name;
}

// In order of preference: the name with a country is tried before the short one.
QStringList dictionaryNames(Language language)
{
    return language == Language::Russian ? QStringList{"ru_RU", "ru"} : QStringList{"uk_UA", "uk"};
}

} // namespace

QStringList dictionaryFolders()
{
    QStringList folders;
    // The variable counts as set even when it is empty: the list is then empty and the system's
    // folders are not searched.
    if (qEnvironmentVariableIsSet("TARNAVEL_DICPATH"))
        return qEnvironmentVariable("TARNAVEL_DICPATH").split(u':', Qt::SkipEmptyParts);
    folders = qEnvironmentVariable("DICPATH").split(u':', Qt::SkipEmptyParts);
    folders << QStringLiteral("/usr/local/share/hunspell") << QStringLiteral("/usr/share/hunspell");
    return folders;
}

// The folder counts before the name: "ru" in the first folder wins over "ru_RU" in the second. A
// stem with only one of its two files is passed over.
QString findDictionary(Language language, const QStringList &folders)
{
    for (const QString &folder : folders) {
        for (const QString &name : dictionaryNames(language)) {
            const QString stem = folder + u'/' + name;
            if (QFileInfo(stem + QLatin1String(".aff")).isFile() &&
                QFileInfo(stem + QLatin1String(".dic")).isFile())
                return stem + QLatin1String(".aff");
        }
    }
    return QString();
}

// Defined here because the header only declares Hunspell, and unique_ptr needs the complete type
// to delete it.
Dictionary::~Dictionary() = default;

std::unique_ptr<Dictionary> Dictionary::open(const QString &affPath, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::unique_ptr<Dictionary>();
    };
    QString dicPath = affPath;
    // Swaps the last four characters, so affPath must end in ".aff", as the paths from
    // findDictionary do.
    dicPath.replace(dicPath.size() - 4, 4, QLatin1String(".dic"));
    // Both files are opened first just to get a reason for a failure, as Hunspell's constructor
    // hands none back.
    for (const QString &path : {affPath, dicPath}) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
    }

    // The constructor is private, so make_unique cannot call it.
    std::unique_ptr<Dictionary> dictionary(new Dictionary);
    dictionary->m_engine = std::make_unique<Hunspell>(QFile::encodeName(affPath).constData(),
                                                      QFile::encodeName(dicPath).constData());
    const QByteArray encoding = converterName(dictionary->m_engine->get_dict_encoding());
    dictionary->m_encodingName = QString::fromLatin1(encoding);
    dictionary->m_utf8 = encoding.compare("UTF-8", Qt::CaseInsensitive) == 0;
    if (!dictionary->m_utf8) {
        dictionary->m_encoder = QStringEncoder(encoding.constData());
        dictionary->m_decoder = QStringDecoder(encoding.constData());
        if (!dictionary->m_encoder.isValid() || !dictionary->m_decoder.isValid())
            return fail(QStringLiteral("%1: unknown encoding %2")
                            .arg(affPath, QString::fromLatin1(encoding)));
    }
    return dictionary;
}

bool Dictionary::encode(const QString &word, std::string &bytes)
{
    if (m_utf8) {
        bytes = word.toStdString();
        return true;
    }
    // The converters keep their state between calls; without a reset, an error in one word would
    // carry over to the next.
    m_encoder.resetState();
    const QByteArray encoded = m_encoder.encode(word);
    // Some converters put a substitute in for what the encoding lacks.
    m_decoder.resetState();
    // The word must survive the way there and back. A letter replaced by "?" comes back as "?",
    // differs from the word, and the word is refused instead of being looked up in a changed form.
    if (m_encoder.hasError() || QString(m_decoder.decode(encoded)) != word)
        return false;
    bytes.assign(encoded.constData(), size_t(encoded.size()));
    return true;
}

QString Dictionary::decode(const std::string &bytes)
{
    if (m_utf8)
        return QString::fromStdString(bytes);
    m_decoder.resetState();
    return m_decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

bool Dictionary::spell(const QString &word)
{
    std::string bytes;
    return !encode(word, bytes) || m_engine->spell(bytes);
}

QStringList Dictionary::suggest(const QString &word)
{
    std::string bytes;
    return encode(word, bytes) ? decodeAll(m_engine->suggest(bytes)) : QStringList();
}

QStringList Dictionary::stems(const QString &word)
{
    std::string bytes;
    return encode(word, bytes) ? decodeAll(m_engine->stem(bytes)) : QStringList();
}

QStringList Dictionary::decodeAll(const std::vector<std::string> &words)
{
    QStringList out;
    for (const std::string &w : words)
        out << decode(w);
    return out;
}

// A word the encoding cannot hold is left out without notice; spell() lets such a word pass
// anyway.
void Dictionary::add(const QString &word)
{
    std::string bytes;
    if (encode(word, bytes))
        m_engine->add(bytes);
}

SpellChecker::SpellChecker(Language language) : m_language(language) {}

SpellChecker::~SpellChecker() = default;

void SpellChecker::setLanguage(Language language)
{
    m_language = language;
    m_answers.clear();
}

void SpellChecker::setDictionary(Language language, std::unique_ptr<Dictionary> dictionary)
{
    // Words accepted earlier are unknown to the new dictionary, so they are added again. Ignored
    // words need no such step, since isRight() looks at them before the dictionary.
    if (dictionary) {
        for (const QString &word : std::as_const(m_accepted))
            dictionary->add(word);
    }
    (language == Language::Russian ? m_russian : m_ukrainian) = std::move(dictionary);
    // The keys name the language but not the dictionary object, so answers of the replaced one
    // would otherwise live on.
    m_answers.clear();
}

bool SpellChecker::hasDictionary(Language language) const
{
    return language == Language::Russian ? bool(m_russian) : bool(m_ukrainian);
}

bool SpellChecker::hasAnyDictionary() const
{
    return m_russian || m_ukrainian;
}

// Null means that the word is not checked: its class is Unchecked, or the dictionary it belongs to
// is not there.
Dictionary *SpellChecker::dictionaryFor(QStringView word)
{
    switch (classify(word)) {
    case Alphabet::Unchecked:
        return nullptr;
    case Alphabet::Russian:
        return m_russian.get();
    case Alphabet::Ukrainian:
        return m_ukrainian.get();
    case Alphabet::Common:
        break;
    }
    return m_language == Language::Russian ? m_russian.get() : m_ukrainian.get();
}

bool SpellChecker::lookUp(const QString &form, Dictionary *dictionary)
{
    // The first letter keeps the answers of the two dictionaries apart for the same form. Any
    // dictionary but the Russian one counts as Ukrainian, so the caller must pass one of the two,
    // and not null.
    const QString key = (dictionary == m_russian.get() ? u'r' : u'u') + form;
    const auto known = m_answers.constFind(key);
    if (known != m_answers.constEnd())
        return *known;
    if (m_answers.size() >= kMostAnswers)
        m_answers.clear();
    const bool right = dictionary->spell(form);
    m_answers.insert(key, right);
    return right;
}

bool SpellChecker::isRight(QStringView word)
{
    Dictionary *dictionary = dictionaryFor(word);
    if (!dictionary)
        return true;
    const QString form = normalised(word);
    // Ignored words are looked up outside the remembered answers, so ignore() need not clear them.
    return m_ignored.contains(form) || lookUp(form, dictionary);
}

QList<Span> SpellChecker::misspelt(QStringView word)
{
    if (word.size() > kLongestChecked || isRight(word))
        return {};
    // The whole word has failed by now. With "красно-синйи" split into {0, 6} and {7, 5}, a
    // dictionary that knows "красно" but not "синйи" leaves the one span {7, 5}. Each part finds
    // its own dictionary through isRight(); when all parts pass, the result is empty.
    const QList<Span> parts = hyphenParts(word);
    if (parts.size() < 2)
        return {Span{0, int(word.size())}};
    // A compound the dictionary does not list is right when its parts are.
    QList<Span> wrong;
    for (const Span &part : parts) {
        if (!isRight(word.mid(part.start, part.length)))
            wrong.append(part);
    }
    return wrong;
}

QStringList SpellChecker::suggestions(QStringView word, int most)
{
    Dictionary *dictionary = dictionaryFor(word);
    const QString form = normalised(word);
    QStringList out;
    if (!dictionary || form.size() > kLongestSuggested)
        return out;
    for (const QString &suggestion : dictionary->suggest(form)) {
        // The limit counts the suggestions kept, so empty and repeated ones do not use it up.
        if (out.size() >= most)
            break;
        if (!suggestion.isEmpty() && !out.contains(suggestion))
            out << suggestion;
    }
    return out;
}

void SpellChecker::ignore(QStringView word)
{
    m_ignored.insert(normalised(word));
}

void SpellChecker::accept(QStringView word)
{
    const QString form = normalised(word);
    if (form.isEmpty() || m_accepted.contains(form))
        return;
    m_accepted.insert(form);
    // Both dictionaries get the word, whichever its letters point to, because words of common
    // letters change dictionary with the program's language.
    for (Dictionary *dictionary : {m_russian.get(), m_ukrainian.get()}) {
        if (dictionary)
            dictionary->add(form);
    }
    // The word may be remembered as wrong from an earlier look-up.
    m_answers.clear();
}

} // namespace spelling
