/*
 * Maps library names to the names they are loaded under, through one table shared by the whole
 * process.
 */
#include "libraries.h"

#include "prompts.h"

#include <QHash>
#include <QtDebug>

namespace pluginkit {
namespace {
QHash<QString, QString> &replacements()
{
    static QHash<QString, QString> names;
    return names;
}
} // namespace

QString bareName(const QString &library)
{
    return replacements().value(library, library);
}

void setBareName(const QString &library, const QString &replacement)
{
    // An empty or identical replacement removes the entry, so bareName() falls back to the name
    // itself.
    if (replacement.isEmpty() || replacement == library)
        replacements().remove(library);
    else
        replacements().insert(library, replacement);
}

QString fileName(const QString &library)
{
    return library + QStringLiteral(".so");
}

void showLoadError(QWidget *parent, const QString &library, const QString &reason)
{
    // The reason is passed as an argument, so percent signs in it are not read as format
    // directives.
    qWarning("%s", qPrintable(reason));
    prompts::error(parent, QStringLiteral("Ошибка загрузки библиотеки \"%1\"").arg(fileName(library)));
}

} // namespace pluginkit
