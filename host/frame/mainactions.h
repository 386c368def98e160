// The main window's commands: every action of the three action lists, with
// its category, caption, hint, shortcut and picture. Menus, tool buttons and
// the editors' pop-up menus share them.
#pragma once

#include <QList>

class QAction;
class QActionGroup;
class QWidget;

struct MainActions
{
    // The action lists. Their actions never exclude one another.
    QActionGroup *actlistFile = nullptr;
    QActionGroup *actlistEdit = nullptr;
    QActionGroup *actlistPlugIns = nullptr;

    QAction *FileNewCmd = nullptr;
    QAction *FileOpenCmd = nullptr;
    QAction *FileCloseCmd = nullptr;
    QAction *FileSaveCmd = nullptr;
    QAction *FileSaveAsCmd = nullptr;
    QAction *FilePrintCmd = nullptr;
    QAction *FilePrintAllReportCmd = nullptr;
    QAction *FileExitCmd = nullptr;

    QAction *EditUndoCmd = nullptr;
    QAction *EditRedoCmd = nullptr;
    QAction *EditCutCmd = nullptr;
    QAction *EditCopyCmd = nullptr;
    QAction *EditPasteCmd = nullptr;
    QAction *EditFontCmd = nullptr;
    QAction *EditSelectAllCmd = nullptr;
    QAction *EditFindCmd = nullptr;
    QAction *EditFindNextCmd = nullptr;
    QAction *EditReplaceCmd = nullptr;

    QAction *FormatBoldCmd = nullptr;
    QAction *FormatItalicCmd = nullptr;
    QAction *FormatUnderLineCmd = nullptr;
    QAction *FormatAlignLeft = nullptr;
    QAction *FormatAlignCenter = nullptr;
    QAction *FormatAlignRight = nullptr;
    QAction *FormatBullets = nullptr;

    // Creates every action as a child of `owner` and adds it to `owner`, so its
    // shortcut works wherever the focus is in that window.
    void create(QWidget *owner);

    // Every action of the table, in table order.
    QList<QAction *> all() const;
};
