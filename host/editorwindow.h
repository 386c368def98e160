// TfmTavEditor: a document window inside the main window. It holds one
// rich-text editor named "Editor", shows the document's name in its caption,
// reports the caret position and the modified mark in the main window's status
// bar, brings the main window's format controls in line with the selection,
// asks before closing a changed document, and writes a hidden safety copy of
// its text every minute when it changed since the last one.
#pragma once

#include <QMdiSubWindow>
#include <QString>
#include <QTextCharFormat>

class QMenu;
class QTimer;
class TRichEdit;
class TfmTavMain;

class TfmTavEditor : public QMdiSubWindow
{
    Q_OBJECT

public:
    static constexpr int TextLimit = 16777216;
    static constexpr int AutoSaveIntervalMs = 60000;

    explicit TfmTavEditor(TfmTavMain *mainWindow);
    ~TfmTavEditor() override;

    TRichEdit *Editor() const { return m_editor; }
    QMenu *EditorPopup() const { return m_popup; }
    QTimer *tmrAutoSave() const { return m_autoSaveTimer; }
    TfmTavMain *mainWindow() const { return m_main; }

    // True only while SelectionChange writes into the main window's format
    // controls; their handlers then leave the text alone.
    bool SyncingToolbar() const { return m_syncingToolbar; }

    // The full path of the document's file, the untitled name ("Документ1"),
    // or empty.
    QString DocumentName() const { return m_documentName; }
    // Sets the name and the caption "<file name> - Тарнавел".
    void AssignDocumentName(const QString &name);

    // The character format the format commands change: the selection's when
    // text is selected, else the format of what is typed next.
    QTextCharFormat FormatTarget() const;
    void MergeFormatTarget(const QTextCharFormat &format);

    void ApplyTextMargins();
    void ShowCaretPosition();
    void ShowModifiedMark(bool modified);
    void SyncAlignButtons();
    void SelectionChange();
    void FilePrint();

    // The hint display of the whole program: a non-empty hint goes to the
    // first status panel of `mainWindow`.
    static void ShowHint(TfmTavMain *mainWindow, const QString &hint);

    // The safety copy's name for the current document name.
    QString AutoSaveName() const;
    void tmrAutoSaveTimer();

    // Asks whether a changed document may close; true when it may.
    bool FormCloseQuery();
    // Closes a window whose close query was already answered.
    void closeWithoutQuery();

    // Saves under the document's name. True when the document was saved.
    bool SaveDocument();
    bool SaveDocumentAs();

    // "Строка: %3d Поз: %3d" for a character position of the editor.
    QString caretPositionText(int position) const;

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
    void createPopup();
    QTextCharFormat selectionFormat() const;

    TfmTavMain *m_main;
    TRichEdit *m_editor = nullptr;
    QMenu *m_popup = nullptr;
    QTimer *m_autoSaveTimer = nullptr;
    QString m_documentName;
    QString m_lastCopy;          // where the last safety copy went
    QString m_lastAutoSaveError; // reported once until it changes
    bool m_copyDue = true;       // changed since the last safety copy
    bool m_syncingToolbar = false;
    bool m_shown = false;
    bool m_closeAgreed = false;
};
