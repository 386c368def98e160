#include "frame/filecommands.h"

#include "dialogs/dialogseam.h"
#include "dialogs/filedialogstate.h"
#include "document/editorwindow.h"
#include "documentio.h"
#include "filenames.h"
#include "frame/documentlist.h"
#include "frame/mainactions.h"
#include "frame/recentfiles.h"
#include "officeprogress.h"
#include "prompts.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

FileCommands::FileCommands(const MainActions &actions, QMenu *fileMenu, FileDialogState *openDialog,
                           DocumentList &documents)
    : QObject(documents.frameWidget()), m_documents(documents), m_openDialog(openDialog)
{
    setObjectName(QStringLiteral("FileCommands"));
    m_recent = new RecentFiles(fileMenu, this);
    const MainActions &a = actions;
    connect(a.FileOpenCmd, &QAction::triggered, this, [this] { FileOpen(); });
    connect(a.FileSaveCmd, &QAction::triggered, this, &FileCommands::FileSave);
    connect(a.FileSaveAsCmd, &QAction::triggered, this, &FileCommands::FileSaveAs);
    connect(m_recent, &RecentFiles::entryTriggered, this, &FileCommands::FileOpen);
    office::installProgressDialog();
    office::serveProgram(); // the one office of the run, the plug-ins' too
}

TfmTavEditor *FileCommands::FileOpen(QAction *entry)
{
    QString path;
    if (entry) {
        path = RecentFiles::pathOf(entry);
    } else {
        if (!dialogs::openFile(m_documents.frameWidget(), *m_openDialog))
            return nullptr;
        path = m_openDialog->fileName();
    }
    return openFile(path);
}

TfmTavEditor *FileCommands::openFile(const QString &path)
{
    if (filenames::kindOf(path) != filenames::Kind::File)
        return nullptr;
    // A file open already comes to the front instead of opening twice, so
    // that no window saves over what another one holds.
    TfmTavEditor *window = openWindowOf(path);
    if (window) {
        m_documents.bringToFront(window);
    } else {
        // A picture, an archive, a PDF: refused before a window is made for it.
        if (docio::isForeignFile(path)) {
            prompts::error(m_documents.frameWidget(), docio::foreignFileText(path));
            return nullptr;
        }
        window = m_documents.CreateDocumentWindow();
        // Without an office the new window stays empty, and the file still
        // counts as opened.
        if (window->ReadDocumentFile(path) == TfmTavEditor::ReadResult::Failed)
            return nullptr;
    }
    m_openDialog->setInitialDir(QFileInfo(path).path());
    m_recent->add(path);
    return window;
}

TfmTavEditor *FileCommands::openWindowOf(const QString &path) const
{
    for (TfmTavEditor *window : m_documents.documentWindows())
        if (window->ShowsFile(path))
            return window;
    return nullptr;
}

void FileCommands::FileSave()
{
    TfmTavEditor *window = m_documents.ActiveDocumentWindow();
    if (!window)
        return;
    if (filenames::kindOf(window->DocumentName()) != filenames::Kind::Missing)
        window->SaveDocument();
    else
        window->SaveDocumentAs();
}

void FileCommands::FileSaveAs()
{
    if (TfmTavEditor *window = m_documents.ActiveDocumentWindow())
        window->SaveDocumentAs();
}
