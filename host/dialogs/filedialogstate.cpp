/*
 * Holds the filter texts of the open and save dialogs and turns such texts into Qt's name filters.
 * The pairs keep their order in the conversion, so a 1-based filter index means the same pair
 * before and after it.
 */
#include "dialogs/filedialogstate.h"

namespace dialogfilters {
const char OpenFilter[] = "Файлы Microsoft Word (*.doc)|*.doc|Текстовые файлы (*.txt)|*.txt|"
                          "Файлы RTF (*.rtf)|*.rtf|Все файлы (*.*)|*.*|"
                          "Документы Word 2007 (*.docx)|*.docx|"
                          "Документы OpenDocument (*.odt)|*.odt";
// The order differs from OpenFilter: index 2 is RTF here but plain text there, so an index is
// valid only with its own filter.
const char SaveFilter[] = "Файлы Microsoft Word (*.doc)|*.doc|Файлы RTF (*.rtf)|*.rtf|"
                          "Текстовые файлы (*.txt)|*.txt|Все файлы|*.*|"
                          "Документы Word 2007 (*.docx)|*.docx|"
                          "Документы OpenDocument (*.odt)|*.odt";
} // namespace dialogfilters

FileDialogState::FileDialogState(const QString &objectName, const QString &filter,
                                 const QString &defaultExt, QObject *parent)
    : QObject(parent), m_filter(filter), m_defaultExt(defaultExt)
{
    setObjectName(objectName);
}

QStringList FileDialogState::nameFilters() const
{
    return toNameFilters(m_filter);
}

QStringList FileDialogState::toNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Takes the parts in pairs; a last description without a mask is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QStringList masks = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &mask : masks)
            if (mask == QLatin1String("*.*"))
                mask = QStringLiteral("*");
        const QString joined = masks.join(QLatin1Char(' '));
        // Qt reads the masks from the brackets at the end of the description.
        const int open = description.lastIndexOf(QLatin1Char('('));
        // Cuts the old brackets so that the masks do not appear twice: "Все файлы (*.*)" with
        // "*.*" becomes "Все файлы (*)".
        if (open >= 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        result << QStringLiteral("%1 (%2)").arg(description, joined);
    }
    return result;
}
