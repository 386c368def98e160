// The state of one of the main window's file dialogs (OpenDialog, SaveDialog):
// filter, default extension, starting folder, last file name and filter
// choice. It lives as long as the main window, so the dialog remembers its
// folder and filter from one use to the next.
#pragma once

#include "officebridge.h"

#include <QObject>
#include <QString>
#include <QStringList>

class FileDialogState : public QObject
{
    Q_OBJECT

public:
    // `filter` is written "Description|mask|Description|mask|..."; the
    // default extension is with its dot (".doc") or empty.
    FileDialogState(const QString &objectName, const QString &filter, const QString &defaultExt,
                    QObject *parent = nullptr);

    QString filter() const { return m_filter; }
    QString defaultExt() const { return m_defaultExt; }

    // The filters in the form Qt's file dialog takes ("Description (*.doc)").
    QStringList nameFilters() const;

    // 1-based index of the last filter chosen (initially 1).
    int filterIndex() const { return m_filterIndex; }
    void setFilterIndex(int index) { m_filterIndex = index; }

    QString initialDir() const { return m_initialDir; }
    void setInitialDir(const QString &dir) { m_initialDir = dir; }

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }

    // Converts "Description|mask|..." into Qt's name filters. A mask "*.*"
    // becomes "*", so files without an extension are listed too.
    static QStringList toNameFilters(const QString &filter);

private:
    QString m_filter;
    QString m_defaultExt;
    int m_filterIndex = 1;
    QString m_initialDir;
    QString m_fileName;
};

namespace dialogfilters {
// The open dialog's filters: 1 Word, 2 text, 3 RTF, 4 all files, 5 Word
// 2007, 6 OpenDocument, 7 every document the program reads, the one chosen
// the first time in a run.
extern const char OpenFilter[];
constexpr int OpenAllDocuments = 7;
// The save dialog's filters: 1 Word, 2 RTF, 3 text, 4 all files, 5 Word 2007,
// 6 OpenDocument.
extern const char SaveFilter[];
constexpr int SaveRtf = 2;
constexpr int SaveText = 3;

// The two dialogs with their filters, default extension and first filter.
FileDialogState *makeOpenDialog(QObject *parent);
FileDialogState *makeSaveDialog(QObject *parent);

// The format a save dialog filter stands for; Unknown for all files.
office::Format formatOfSaveFilter(int index);

// The file a Save As writes, from the name the user gave and the filter
// chosen. A filter of one format forces its extension: whatever extension
// the name had is replaced ("y.txt" under the RTF filter is y.rtf, written
// as RTF). Under "all files" the name stays as given, with ".doc" added when
// it has no extension; it is written as rich text, except that a Word 2007,
// Word or OpenDocument extension (any letter case) goes through the office
// in that format.
struct SaveTarget
{
    QString name;
    office::Format format;
};
SaveTarget saveTarget(const QString &given, int filterIndex);

// `path` with its extension (from the last dot of the file name on, a
// leading dot aside) replaced by `extension` (without its dot).
QString withExtension(const QString &path, const QString &extension);

// The extension (without its dot) a filter adds to names given without one:
// the first mask's ("*.rtf" gives "rtf"); empty for "*" and "*.*".
QString filterExtension(const QString &nameFilter);
} // namespace dialogfilters
