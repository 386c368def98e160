// The state of one of the main window's file dialogs (OpenDialog, SaveDialog):
// filter, default extension, starting folder, last file name and filter
// choice. It lives as long as the main window, so the dialog remembers its
// folder and filter from one use to the next.
#pragma once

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
extern const char OpenFilter[];
extern const char SaveFilter[];
} // namespace dialogfilters
