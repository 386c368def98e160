/*
 * Forwards typed reads and writes to exports of a library that withExport loads anew for each
 * call, with keys and texts passed as UTF-8. Strings have a second layer: a run value kept as a
 * property of the application object, which GetStringValue prefers to the stored text and
 * SetStringValue removes. The library name is shared by all calls in this copy of the code. Each
 * caller gives withExport the answer to use when the library or export is absent.
 */
#include "settingsstore.h"

#include "libload.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QVariant>

#include <cstdlib>
#include <optional>

namespace SettingsStore {
namespace {

QString &name()
{
    static QString n = QStringLiteral("cfgvault");
    return n;
}

// Loads the library, resolves one export, calls it, frees the library.
template <typename Fn, typename Result, typename Call>
Result withExport(const char *exportName, Result missing, Call call)
{
    // The library is released on return, after call has run, so a result must not point into it.
    // Result is deduced from `missing`: 0.0 makes it double, while a plain 0 would make it int and
    // cut 1.5 to 1.
    libload::Library library(name().toStdString());
    auto fn = library.resolve<Fn>(exportName);
    if (!fn)
        return missing;
    return call(fn);
}

// Run values live on the application object, which the program and every
// plug-in share (each of them has its own copy of this code).
QByteArray runProperty(const QString &key)
{
    return "tarnavel.settings.run." + key.toUtf8();
}

std::optional<QString> runValue(const QString &key)
{
    if (!qApp)
        return std::nullopt;
    const QVariant value = qApp->property(runProperty(key).constData());
    // An unset property gives an invalid QVariant, but an empty string is a valid one, so an empty
    // run value still hides the stored text.
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// Sets `value` from the store; leaves it unchanged when the store is missing.
void readStored(const QString &key, QString &value)
{
    const QByteArray k = key.toUtf8();
    withExport<int32_t (*)(const char *, char **)>("GetStringValue", 0, [&](auto fn) {
        char *text = nullptr;
        const int32_t held = fn(k.constData(), &text);
        // Copied before the buffer is freed, as ownership of it passes to this side. Null gives an
        // empty string, and free accepts null.
        value = text ? QString::fromUtf8(text) : QString();
        std::free(text);
        return held;
    });
}

void clearRunValue(const QString &key)
{
    // Setting an invalid QVariant removes a dynamic property, so runValue finds nothing
    // afterwards.
    if (qApp)
        qApp->setProperty(runProperty(key).constData(), QVariant());
}

} // namespace

void setRunValue(const QString &key, const QString &value)
{
    if (qApp)
        qApp->setProperty(runProperty(key).constData(), value);
}

QString storedStringValue(const QString &key)
{
    QString value;
    readStored(key, value);
    return value;
}

QString libraryName()
{
    return name();
}
void setLibraryName(const QString &bareName)
{
    // Takes effect at the next call, since no library stays loaded between calls.
    name() = bareName;
}

bool CheckValueExists(const QString &key)
{
    const QByteArray k = key.toUtf8();
    return withExport<int32_t (*)(const char *)>("CheckValueExists", false,
                                                 [&](auto fn) { return fn(k.constData()) != 0; });
}

double GetFloatValue(const QString &key)
{
    const QByteArray k = key.toUtf8();
    return withExport<double (*)(const char *)>("GetFloatValue", 0.0,
                                                [&](auto fn) { return fn(k.constData()); });
}

bool GetBoolValue(const QString &key)
{
    const QByteArray k = key.toUtf8();
    return withExport<uint8_t (*)(const char *)>("GetBoolValue", false,
                                                 [&](auto fn) { return fn(k.constData()) != 0; });
}

int GetIntValue(const QString &key)
{
    const QByteArray k = key.toUtf8();
    return withExport<int32_t (*)(const char *)>("GetIntValue", 0,
                                                 [&](auto fn) { return int(fn(k.constData())); });
}

void GetStringValue(const QString &key, QString &value)
{
    // Run values are consulted here alone; the bool, int and float getters and CheckValueExists go
    // straight to the store.
    if (const std::optional<QString> run = runValue(key))
        value = *run;
    else
        readStored(key, value);
}

QString GetStringValue(const QString &key)
{
    QString value;
    GetStringValue(key, value);
    return value;
}

bool SetFloatValue(const QString &key, double v)
{
    const QByteArray k = key.toUtf8();
    return withExport<int32_t (*)(const char *, double)>(
        "SetFloatValue", true, [&](auto fn) { return fn(k.constData(), v) != 0; });
}

bool SetStringValue(const QString &key, const QString &v)
{
    // Done even if the write then fails: a run value left in place would hide the new text from
    // GetStringValue.
    clearRunValue(key);
    const QByteArray k = key.toUtf8(), text = v.toUtf8();
    return withExport<int32_t (*)(const char *, const char *)>(
        "SetStringValue", true, [&](auto fn) { return fn(k.constData(), text.constData()) != 0; });
}

bool SetBoolValue(const QString &key, bool v)
{
    const QByteArray k = key.toUtf8();
    return withExport<int32_t (*)(const char *, uint8_t)>(
        "SetBoolValue", true, [&](auto fn) { return fn(k.constData(), v ? 1 : 0) != 0; });
}

bool SetIntValue(const QString &key, int v)
{
    const QByteArray k = key.toUtf8();
    // The true is for an absent store; false can come only from the export returning 0.
    return withExport<int32_t (*)(const char *, int32_t)>(
        "SetIntValue", true, [&](auto fn) { return fn(k.constData(), v) != 0; });
}

} // namespace SettingsStore
