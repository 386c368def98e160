/*
 * Turns filter strings written as "description|mask|..." into the form Qt's file dialog takes, and
 * turns the name and filter the user chose back into a file name and format to write. The 1-based
 * position of a filter ties the two filter strings, the index constants and formatOfSaveFilter
 * together, so moving a filter means changing them all. A save starts in saveTarget, which asks
 * for the filter's format and either forces that format's extension or judges by the name itself.
 * The state object only keeps the choices between uses.
 */
#include "dialogs/filedialogstate.h"

#include "documentio.h"

#include <QFileInfo>

namespace dialogfilters {
const char OpenFilter[] = "Файлы Microsoft Word (*.doc)|*.doc|Текстовые файлы (*.txt)|*.txt|"
                          "Файлы RTF (*.rtf)|*.rtf|Все файлы (*.*)|*.*|"
                          "Документы Word 2007 (*.docx)|*.docx|"
                          "Документы OpenDocument (*.odt)|*.odt|"
                          "Все документы (*.rtf *.txt *.doc *.docx *.odt)|"
                          "*.rtf;*.txt;*.doc;*.docx;*.odt";
// The order differs from the open filter's: RTF is 2 and text 3 here, the other way round there,
// so an index of one dialog must not be used with the other.
const char SaveFilter[] = "Файлы Microsoft Word (*.doc)|*.doc|Файлы RTF (*.rtf)|*.rtf|"
                          "Текстовые файлы (*.txt)|*.txt|Все файлы|*.*|"
                          "Документы Word 2007 (*.docx)|*.docx|"
                          "Документы OpenDocument (*.odt)|*.odt";

FileDialogState *makeOpenDialog(QObject *parent)
{
    auto *dialog = new FileDialogState(QStringLiteral("OpenDialog"), QString::fromUtf8(OpenFilter),
                                       QString(), parent);
    // A new state starts at filter 1, which here would list Word files alone.
    dialog->setFilterIndex(OpenAllDocuments);
    return dialog;
}

FileDialogState *makeSaveDialog(QObject *parent)
{
    return new FileDialogState(QStringLiteral("SaveDialog"), QString::fromUtf8(SaveFilter),
                               QStringLiteral(".doc"), parent);
}

office::Format formatOfSaveFilter(int index)
{
    switch (index) {
    case 1:
        return office::Format::Word;
    case SaveRtf:
        return office::Format::Rtf;
    case SaveText:
        return office::Format::Text;
    case 5:
        return office::Format::Docx;
    case 6:
        return office::Format::Odt;
    // Filter 4 and any index out of range land here, and saveTarget then goes by the name.
    default:
        return office::Format::Unknown;
    }
}

SaveTarget saveTarget(const QString &given, int filterIndex)
{
    const office::Format filter = formatOfSaveFilter(filterIndex);
    if (filter != office::Format::Unknown)
        return {withExtension(given, docio::extensionOf(filter)), filter};
    // Only the last part of the path is searched for a dot, so "/a.b/letter" still gets ".doc". A
    // dot at position 0 does not count either: ".notes" becomes ".notes.doc".
    const QString fileName = QFileInfo(given).fileName();
    const QString name =
        fileName.lastIndexOf(QLatin1Char('.')) > 0 ? given : given + QStringLiteral(".doc");
    const office::Format named = docio::formatOfName(name);
    return {name, docio::needsOffice(named) ? named : office::Format::Rtf};
}

QString withExtension(const QString &path, const QString &extension)
{
    // Without a slash lastIndexOf gives -1, so the name starts at 0.
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // In "/a.b/x" the dot (2) lies before the name (5), so the extension is appended to the whole
    // path; "a.tar.gz" loses only "gz".
    const QString stem = dot > nameStart ? path.left(dot) : path;
    return stem + QLatin1Char('.') + extension;
}

QString filterExtension(const QString &nameFilter)
{
    const int open = nameFilter.lastIndexOf(QLatin1Char('('));
    // "Word (*.doc)" gives "*.doc": the text after the last bracket, less the closing one. A
    // filter without brackets is taken as bare masks.
    const QString masks = open < 0 ? nameFilter : nameFilter.mid(open + 1).chopped(1);
    const QString first = masks.section(QLatin1Char(' '), 0, 0);
    if (!first.startsWith(QLatin1String("*.")) || first == QLatin1String("*.*"))
        return QString();
    return first.mid(2);
}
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
    // Parts are read in pairs; a last description without a mask is dropped, and an empty filter
    // gives an empty list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QStringList masks = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &mask : masks)
            if (mask == QLatin1String("*.*"))
                mask = QStringLiteral("*");
        const QString joined = masks.join(QLatin1Char(' '));
        // Qt reads the masks from the brackets at the end of the description.
        const int open = description.lastIndexOf(QLatin1Char('('));
        // The masks written in the description are cut off before the real ones are added, or they
        // would appear twice. "Все файлы (*.*)" thus ends as "Все файлы (*)".
        if (open >= 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        result << QStringLiteral("%1 (%2)").arg(description, joined);
    }
    return result;
}
