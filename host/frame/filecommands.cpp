#include "frame/filecommands.h"

#include "dialogs/dialogseam.h"
#include "dialogs/filedialogstate.h"
#include "document/editorwindow.h"
#include "documentio.h"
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
    if (!QFileInfo(path).isFile())
        return nullptr;
    // A picture, an archive, a PDF: refused before a window is made for it.
    if (docio::isForeignFile(path)) {
        prompts::error(m_documents.frameWidget(), docio::foreignFileText(path));
        return nullptr;
    }
    TfmTavEditor *window = m_documents.CreateDocumentWindow();
    // Word and OpenDocument files are told by their content, so REPORT.DOC
    // or a Word file without extension go to the office too.
    if (docio::needsOffice(docio::formatOfFile(path))) {
        if (ConnectWord()) {
            const bool read = window->ReadThroughWord(path);
            ReleaseWord();
            if (!read)
                return nullptr;
        }
    } else if (!window->LoadDocumentFile(path)) {
        return nullptr;
    }
    m_openDialog->setInitialDir(QFileInfo(path).path());
    m_recent->add(path);
    return window;
}

void FileCommands::FileSave()
{
    TfmTavEditor *window = m_documents.ActiveDocumentWindow();
    if (!window)
        return;
    if (QFileInfo::exists(window->DocumentName()))
        window->SaveDocument();
    else
        window->SaveDocumentAs();
}

void FileCommands::FileSaveAs()
{
    if (TfmTavEditor *window = m_documents.ActiveDocumentWindow())
        window->SaveDocumentAs();
}
