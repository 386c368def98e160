// The main window's file commands: Open (from the open dialog or a recent
// entry), Save and Save As of the active document, and the recent-file list.
// The main window creates one and wires nothing else; New and Close stay with
// the window's document handling. The commands reach the documents through
// DocumentList.
#pragma once

#include <QObject>

struct MainActions;
class DocumentList;
class FileDialogState;
class QAction;
class QMenu;
class RecentFiles;
class TfmTavEditor;

class FileCommands : public QObject
{
    Q_OBJECT

public:
    // Connects the Open, Save and Save As commands and places the recent-file
    // list in `fileMenu`; Open asks with `openDialog`.
    FileCommands(const MainActions &actions, QMenu *fileMenu, FileDialogState *openDialog,
                 DocumentList &documents);

    RecentFiles *recent() const { return m_recent; }

    // Opens a file into a new document window: the open dialog's choice, or
    // the file of a recent entry. Returns the new window, or null when the
    // file was not opened (no window either when nothing was chosen or the
    // file is missing).
    TfmTavEditor *FileOpen(QAction *entry = nullptr);
    // Opens a file by its path: the one way every open goes, from the open
    // dialog, a recent entry, the command line, a later start or a drop. A
    // file open already brings its window to the front. Null when it is not
    // a file or could not be read.
    TfmTavEditor *openFile(const QString &path);
    void FileSave();
    void FileSaveAs();

private:
    // The open window that shows the file, if any.
    TfmTavEditor *openWindowOf(const QString &path) const;

    DocumentList &m_documents;
    FileDialogState *m_openDialog;
    RecentFiles *m_recent;
};
