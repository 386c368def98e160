// TfmTavEditor: a document window inside the main window. It holds one
// rich-text editor named "Editor", shows the document's name in its caption,
// asks before closing a changed document, and writes a hidden safety copy of
// its text every minute when it changed since the last one. It knows nothing
// of the main window: it publishes the selection's formatting, the caret
// position and the modified mark as a DocumentState (stateChanged), and the
// main window shows what the active document publishes.
#pragma once

#include "document/documentstate.h"
#include "documentio.h"

#include <QMdiSubWindow>
#include <QString>
#include <QTextCharFormat>

#include <functional>

class QMenu;
class QTextDocument;
class QTimer;
class FileDialogState;
class TDiskFile;
class TRichEdit;
struct MainActions;

class TfmTavEditor : public QMdiSubWindow
{
    Q_OBJECT

public:
    static constexpr int TextLimit = 16777216;
    static constexpr int AutoSaveIntervalMs = 60000;

    // `commands` are the main window's Edit commands the pop-up menu mirrors.
    explicit TfmTavEditor(const MainActions &commands, QWidget *parent = nullptr);
    ~TfmTavEditor() override;

    TRichEdit *Editor() const { return m_editor; }
    QMenu *EditorPopup() const { return m_popup; }
    QTimer *tmrAutoSave() const { return m_autoSaveTimer; }

    // True only while the window publishes its state (stateChanged).
    bool SyncingToolbar() const { return m_syncingToolbar; }

    // The document's state as it is now; `changed` is set to `parts`.
    DocumentState state(DocumentState::Parts parts = DocumentState::All) const;

    // The full path of the document's file, the untitled name ("Документ1"),
    // or empty.
    QString DocumentName() const { return m_documentName; }

    // The main window's save dialog, whose filter and folder Save and Save As
    // follow and keep for the whole run. Set once, right after creation.
    void setSaveDialog(FileDialogState *dialog) { m_saveDialog = dialog; }
    // Tells whether another document window shows a file (by any path), so
    // that Save As never writes over a document open elsewhere. Set once,
    // right after creation; without it no file counts as open elsewhere.
    using OpenElsewhere = std::function<bool(const QString &path)>;
    void setOpenElsewhere(OpenElsewhere openElsewhere) { m_openElsewhere = std::move(openElsewhere); }
    // Sets the name and the caption "<file name> - Тарнавел".
    void AssignDocumentName(const QString &name);

    // The character format the format commands change: the selection's when
    // text is selected, else the format of what is typed next.
    QTextCharFormat FormatTarget() const;
    // With `joinPrevious`, a change of the selection joins the last undo step
    // instead of making one of its own.
    void MergeFormatTarget(const QTextCharFormat &format, bool joinPrevious = false);

    void ApplyTextMargins();
    // Each of these publishes a part of the state: the caret, the modified
    // mark (as given), the alignment, and the selection's formatting with
    // the alignment and the caret.
    void ShowCaretPosition();
    void ShowModifiedMark(bool modified);
    void SyncAlignButtons();
    void SelectionChange();
    void FilePrint();

    // The safety copy's path: the user's private copies folder, a name of
    // this program and window.
    QString AutoSaveName() const;
    void tmrAutoSaveTimer();
    // Deletes the safety copy and its journal entry, as closing the window
    // does, and writes no more.
    void DropSafetyCopy();

    // Whether closing would lose text: the document changed since it was
    // read or saved, or its file has gone since (another program removed or
    // renamed it), so the window holds the only copy.
    bool HoldsUnsavedText() const;
    // Asks whether a document holding unsaved text may close; true when it
    // may.
    bool FormCloseQuery();
    // Closes a window whose close query was already answered.
    void closeWithoutQuery();

    // What the document's file is (its format, and for plain text its
    // encoding and line ends): found when it was read, and what Save writes
    // it as again. Unknown for a document never read nor saved.
    docio::FileForm fileForm() const { return m_fileForm; }
    void setFileForm(const docio::FileForm &form) { m_fileForm = form; }

    // Saves under the document's name, in the format of its file. True when
    // the document was saved; a failure is reported and the document stays
    // modified. A document with formatting whose file is plain text asks
    // once whether to save it as text.
    bool SaveDocument();
    // Saves under a name chosen in the save dialog, in the format of the
    // filter chosen (see dialogfilters::saveTarget).
    bool SaveDocumentAs();
    // Reads a file into the editor and takes its name; a failure is reported
    // and the editor stays as it was (editorfiles.cpp).
    bool LoadDocumentFile(const QString &path);
    bool ReadThroughWord(const QString &path);
    // Reads a file by its content: Word and OpenDocument files through the
    // office (NoOffice when none can be used: nothing is read then), the
    // rest with LoadDocumentFile.
    enum class ReadResult
    {
        Read,
        Failed,
        NoOffice
    };
    ReadResult ReadDocumentFile(const QString &path);
    // Writes the text through the office bridge; false when nothing was
    // written (no office, an error, or the user cancelled).
    bool WriteThroughWord(const QString &path, docio::Format format);

    // The file on disk, followed from the moment the window reads, saves or
    // names it (diskfile.h).
    TDiskFile *DiskFile() const { return m_diskFile; }
    // Whether the window shows the file `path` names (by any path to it).
    bool ShowsFile(const QString &path) const;
    // Runs when the window becomes the active one (and when the file changes
    // while it is): tells the user once that another program changed or
    // removed the file since it was read or saved. A changed file is read
    // again (Да) or kept as typed and marked changed (Нет); for a removed one
    // the text stays, marked changed (editordisk.cpp).
    void CheckDiskFile();
    // Reads the document's file again; false when it could not be read (the
    // text then stays as it was, marked changed).
    bool ReloadDocumentFile();

    // "Строка: %3d Поз: %3d" for a character position of the editor.
    QString caretPositionText(int position) const;

signals:
    // The parts of the document's state in `state.changed` have changed.
    void stateChanged(const DocumentState &state);
    // The window is closing; it goes right after.
    void closing(TfmTavEditor *window);
    // Something the user should know of what was done (a file saved in
    // another encoding than it had), for the status bar.
    void notice(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormResize();
    void RichEditChange();
    void FormClose();
    void createPopup(const MainActions &commands);
    QTextCharFormat selectionFormat() const;
    void publish(DocumentState state);
    // Publishes the state once the change under way is done (an undo moves
    // the caret only after it changed the text).
    void publishAfterChange();
    // Line and position (both 0-based) of a character position.
    QPoint caretOf(int position) const;
    // Writes the document as `form` and takes the form written; reports a
    // failure.
    bool writeDocument(const QString &path, const docio::FileForm &form);
    // Asks, once per document, whether formatting may go in a plain-text
    // save; QMessageBox::Yes, No (save as RTF instead) or Cancel.
    int agreeToPlainText();
    // Save As; with `asRtf`, the dialog offers that name as RTF, with the RTF
    // filter chosen, for a document that is not to lose its formatting.
    bool saveAs(const QString &asRtf);
    // Reads a file into a document of its own, shown once it is whole.
    bool readDocument(const QString &path, QString *error);
    void watchDocument(QTextDocument *document);
    // Shows the caret's place once the layout reached it.
    void caretLaidOut();
    // Deletes the safety copy, if any, and its journal entry.
    void forgetSafetyCopy();
    // The disk check once the event under way is done (editordisk.cpp).
    void watchDiskFile();
    void queueDiskCheck();
    bool isCurrentDocument() const;
    // Before Save writes over the file: asks when another program changed it
    // since it was read or saved. True when the save may go on.
    bool MayOverwriteFile();

    TRichEdit *m_editor = nullptr;
    QMenu *m_popup = nullptr;
    QTimer *m_autoSaveTimer = nullptr;
    QString m_documentName;
    FileDialogState *m_saveDialog = nullptr;
    OpenElsewhere m_openElsewhere;
    docio::FileForm m_fileForm;
    bool m_plainTextAgreed = false; // formatting may go in plain-text saves
    TDiskFile *m_diskFile = nullptr;
    bool m_diskCheckQueued = false;
    bool m_checkingDisk = false; // a question about the file is open
    int m_copyNumber = 0;        // names the safety copy within this program
    QString m_lastCopy;          // where the last safety copy went
    QString m_lastAutoSaveError; // reported once until it changes
    bool m_copyDue = true;       // changed since the last safety copy
    bool m_syncingToolbar = false;
    bool m_shown = false;
    bool m_publishPending = false;
    bool m_closeAgreed = false;
    mutable bool m_caretPending = false; // the caret's line waits for the layout
};
