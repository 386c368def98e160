// DocumentList: the frame's document windows as the commands see them. The
// file and edit commands, the document state shown in the frame and the
// recovery of safety copies reach the open documents through it, never
// through the main window itself, which implements it.
#pragma once

#include <QList>

class QWidget;
class TfmTavEditor;

class DocumentList
{
public:
    // The frame as a widget: the parent of dialogs and messages about the
    // documents, and the owner of what lives as long as the frame.
    virtual QWidget *frameWidget() = 0;

    // The open document windows, oldest first.
    virtual QList<TfmTavEditor *> documentWindows() const = 0;
    // The active document window: the current one, else the newest; null
    // when none was ever open.
    virtual TfmTavEditor *ActiveDocumentWindow() const = 0;

    // Creates and shows a document window, not yet named.
    virtual TfmTavEditor *CreateDocumentWindow() = 0;
    // Creates and shows a new untitled document ("Документ1", ...).
    virtual TfmTavEditor *FileNew() = 0;
    // Makes later untitled documents count on from `number`, so that a
    // restored "Документ<number>" keeps its name.
    virtual void TakeUntitledNumber(int number) = 0;
    // Restores a minimized document window and makes it the active one.
    virtual void bringToFront(TfmTavEditor *window) = 0;

protected:
    ~DocumentList() = default;
};
