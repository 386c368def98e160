/*
 * Owns the checker and lets one background thread open the dictionaries. The thread does not touch
 * the checker itself but hands its results over in queued calls, which run in the service's own
 * thread. Turning the switch, an arriving dictionary and a skipped or added word end in bump(),
 * which raises the generation and emits changed(). Nothing is loaded until loadDictionaries() is
 * called, directly or by turning the switch on.
 */
#include "spelling/spellservice.h"

#include "language.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "spelling/personalwords.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcSpelling, "tarnavel.spelling")

namespace {

const QString kSwitchKey = QString::fromLatin1(settingskeys::SpellCheck);

spelling::Language otherLanguage(spelling::Language language)
{
    return language == spelling::Language::Russian ? spelling::Language::Ukrainian
                                                   : spelling::Language::Russian;
}

} // namespace

SpellService::SpellService(spelling::Language language, const QString &wordsPath, QObject *parent)
    : QObject(parent), m_checker(language),
      m_wordsPath(wordsPath.isEmpty() ? PersonalWords::defaultPath() : wordsPath)
{
    m_enabled =
        !SettingsStore::CheckValueExists(kSwitchKey) || SettingsStore::GetBoolValue(kSwitchKey);
}

SpellService::~SpellService()
{
    // A dictionary still loading is waited for; what it would hand over is
    // dropped with the queued call.
    if (m_loader.joinable())
        m_loader.join();
}

SpellService *SpellService::instance()
{
    static QPointer<SpellService> service;
    // The application deletes the service as its child; the QPointer turns null with it, and a
    // later call makes a new one.
    if (!service)
        service = new SpellService(programLanguage(), QString(), QCoreApplication::instance());
    return service;
}

spelling::Language SpellService::programLanguage()
{
    return language::selectsUkrainian(language::processArguments()) ? spelling::Language::Ukrainian
                                                                    : spelling::Language::Russian;
}

bool SpellService::dictionariesInstalled()
{
    const QStringList folders = spelling::dictionaryFolders();
    return !spelling::findDictionary(spelling::Language::Russian, folders).isEmpty() ||
           !spelling::findDictionary(spelling::Language::Ukrainian, folders).isEmpty();
}

QString SpellService::missingDictionariesHint()
{
    return QStringLiteral("Словари для проверки орфографии не найдены. "
                          "Их устанавливают пакеты hunspell-ru и hunspell-uk.");
}

bool SpellService::setEnabled(bool enabled)
{
    const bool stored = SettingsStore::SetBoolValue(kSwitchKey, enabled);
    // Setting the switch to the value it has leaves earlier answers valid, so no signal goes out.
    if (enabled != m_enabled) {
        m_enabled = enabled;
        if (enabled)
            loadDictionaries();
        bump();
    }
    return stored;
}

void SpellService::loadDictionaries()
{
    // The flag stays set for good: assigning to m_loader while it holds a joinable thread would
    // end the program.
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    // No bump() is needed for these words, as SpellHighlighter checks nothing until a dictionary
    // is adopted, and that raises the generation.
    for (const QString &word : PersonalWords(m_wordsPath).read())
        m_checker.accept(word);

    const QStringList folders = spelling::dictionaryFolders();
    const spelling::Language first = m_checker.language();
    m_loading = true;
    m_loader = std::thread([this, folders, first] {
        for (const spelling::Language language : {first, otherLanguage(first)}) {
            const QString aff = spelling::findDictionary(language, folders);
            if (aff.isEmpty())
                continue;
            QString error;
            // The shared box makes the lambda copyable although a dictionary can only be moved. If
            // the call is dropped, the last copy frees it.
            auto box = std::make_shared<std::unique_ptr<spelling::Dictionary>>(
                spelling::Dictionary::open(aff, &error));
            if (!*box)
                qCWarning(lcSpelling, "Dictionary not loaded: %s", qUtf8Printable(error));
            else
                QMetaObject::invokeMethod(
                    this, [this, language, box] { adopt(language, std::move(*box)); },
                    Qt::QueuedConnection);
        }
        // Queued behind the adopt() calls for the same object, so loadingFinished() comes after
        // the last dictionary, or alone when none was found.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_loading = false;
                emit loadingFinished();
            },
            Qt::QueuedConnection);
    });
}

void SpellService::adopt(spelling::Language language,
                         std::unique_ptr<spelling::Dictionary> dictionary)
{
    m_checker.setDictionary(language, std::move(dictionary));
    bump();
}

void SpellService::bump()
{
    // Raised before the signal, so that slots compare against the new number.
    ++m_generation;
    emit changed();
}

void SpellService::ignoreAll(const QString &word)
{
    m_checker.ignore(word);
    bump();
}

bool SpellService::addToDictionary(const QString &word, QString *error)
{
    const bool written = PersonalWords(m_wordsPath).add(spelling::normalised(word), error);
    m_checker.accept(word);
    bump();
    return written;
}
