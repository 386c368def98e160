#include "frame/filecommands.h"

#include "dialogs/dialogseam.h"
#include "dialogs/filedialogstate.h"
#include "document/editorwindow.h"
#include "documentio.h"
#include "frame/mainwindow.h"
#include "frame/recentfiles.h"
#include "officeprogress.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

FileCommands::FileCommands(TfmTavMain *main) : QObject(main), m_main(main)
{
    setObjectName(QStringLiteral("FileCommands"));
    m_recent = new RecentFiles(main->findChild<QMenu *>(QStringLiteral("FileMenu")), this);
    const MainActions &a = main->actions();
    connect(a.FileOpenCmd, &QAction::triggered, this, [this] { FileOpen(); });
    connect(a.FileSaveCmd, &QAction::triggered, this, &FileCommands::FileSave);
    connect(a.FileSaveAsCmd, &QAction::triggered, this, &FileCommands::FileSaveAs);
    connect(m_recent, &RecentFiles::entryTriggered, this, &FileCommands::FileOpen);
    office::installProgressDialog();
}

TfmTavEditor *FileCommands::FileOpen(QAction *entry)
{
    QString path;
    if (entry) {
        path = RecentFiles::pathOf(entry);
    } else {
        if (!dialogs::openFile(m_main, *m_main->OpenDialog()))
            return nullptr;
        path = m_main->OpenDialog()->fileName();
    }
    return openFile(path);
}

TfmTavEditor *FileCommands::openFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return nullptr;
    TfmTavEditor *window = m_main->CreateDocumentWindow();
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
    m_main->OpenDialog()->setInitialDir(QFileInfo(path).path());
    m_recent->add(path);
    return window;
}

void FileCommands::FileSave()
{
    TfmTavEditor *window = m_main->ActiveDocumentWindow();
    if (!window)
        return;
    if (QFileInfo::exists(window->DocumentName()))
        window->SaveDocument();
    else
        window->SaveDocumentAs();
}

void FileCommands::FileSaveAs()
{
    if (TfmTavEditor *window = m_main->ActiveDocumentWindow())
        window->SaveDocumentAs();
}
