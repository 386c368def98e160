// The Edit and Format commands of the main window and its format controls:
// they act on the editor of the active document window. Their enabled and
// checked states follow the events that change them. The main window creates
// one and wires nothing else; the commands reach the documents through
// DocumentList and show their state through DocumentStateView.
#pragma once

#include "frame/formatcontrols.h"

#include <QObject>
#include <QPointer>

struct MainActions;
class DocumentList;
class DocumentStateView;
class QAction;
class QTextCharFormat;
class TfmTavEditor;

class EditCommands : public QObject
{
    Q_OBJECT

public:
    // Connects the Edit and Format commands and the format controls.
    EditCommands(const MainActions &actions, const FormatControls &controls,
                 DocumentList &documents, DocumentStateView &view, QObject *parent = nullptr);

    void EditUndo();
    void EditRedo();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void EditSelectAll();
    void SelectFont();
    void BoldButtonClick();
    void ItalicButtonClick();
    void UnderLineButtonClick();
    void AlignButtonClick(QAction *command);
    void BulletsButtonClick();
    void ColorBoxChange();
    void FontSizeChange();
    void FontNameChange(const QString &face);

    // Brings the Edit and Format commands and the format controls in line
    // with the active document, its selection, the clipboard and the focus.
    void actlistEditUpdate();
    // The editor changes of `window` that move the commands' states.
    void watch(TfmTavEditor *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TfmTavEditor *formatWindow() const;
    void applyStyle(const QTextCharFormat &format);
    void disableEditing();
    bool isFormatControl(const QObject *object) const;
    void formatControlFocusChanged(QWidget *old, QWidget *now);
    void returnFocusToText();

    const MainActions &m_actions;
    const FormatControls &m_format;
    DocumentList &m_documents;
    DocumentStateView &m_view;
    // One visit to the size box: the window its sizes went to and its undo
    // steps after the last one, so that the visit leaves one undo step.
    QPointer<TfmTavEditor> m_sizeWindow;
    int m_sizeSteps = -1;
    bool m_canPaste = false;
    bool m_pasteKnown = false;
};
