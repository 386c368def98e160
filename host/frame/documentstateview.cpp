/*
 * Carries a document's state into the frame's format controls, command checks and status panels. A
 * published state names its changed parts in a bit mask, and showDocumentState writes those parts
 * alone; showActiveDocument feeds it the active window's state, for instance when the user leaves
 * a format box. followFocusedEditor also enables the Format commands, which the mask-driven path
 * never does. Writing here must not reach the controls' handlers, or showing a format would apply
 * it to the text.
 */
#include "frame/documentstateview.h"

#include "dialogs/colorbox.h"
#include "dialogs/updown.h"
#include "document/documentstate.h"
#include "document/editorwindow.h"
#include "document/textformat.h"
#include "frame/documentlist.h"
#include "frame/mainactions.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <utility>

// Actions, controls and the document list are held by reference and the panels by plain pointer,
// so all of them must outlive the view.
DocumentStateView::DocumentStateView(const MainActions &actions, const FormatControls &controls,
                                     QLabel *caretPanel, QLabel *modifiedPanel,
                                     const DocumentList &documents)
    : m_actions(actions), m_controls(controls), m_caretPanel(caretPanel),
      m_modifiedPanel(modifiedPanel), m_documents(documents)
{}

void DocumentStateView::showActiveDocument()
{
    // The list is asked first because ActiveDocumentWindow promises null just for the case that no
    // window was ever open, not for all windows being closed.
    if (m_documents.documentWindows().isEmpty())
        return;
    if (TfmTavEditor *window = m_documents.ActiveDocumentWindow())
        showDocumentState(window->state());
}

void DocumentStateView::showDocumentState(const DocumentState &state)
{
    // The blockers hold until the method returns. Without them, setting the face or size would
    // emit currentIndexChanged or textChanged, which EditCommands answers by formatting the
    // selection. The actions need no blocker: EditCommands listens to triggered, which setChecked
    // does not emit.
    const QSignalBlocker faceBlocker(m_controls.FontName);
    const QSignalBlocker sizeBlocker(m_controls.FontSize);
    const QSignalBlocker colorBlocker(m_controls.ColorBox);
    const MainActions &a = m_actions;
    if (state.changed & DocumentState::Format) {
        a.FormatBoldCmd->setChecked(state.font.bold());
        a.FormatItalicCmd->setChecked(state.font.italic());
        a.FormatUnderLineCmd->setChecked(state.font.underline());
        a.FormatBullets->setChecked(state.bulleted);
        // A box the user is typing into keeps what is typed until the
        // visit ends.
        if (!m_controls.FontSize->hasFocus())
            m_controls.FontSize->setText(QString::number(state.pointSize()));
        if (!m_controls.FontName->hasFocus()) {
            // The list opens at the face shown.
            m_controls.FontName->setCurrentIndex(
                m_controls.FontName->findText(state.font.family(), Qt::MatchFixedString));
            // Must follow setCurrentIndex, which overwrites the edit text. A face missing from the
            // list gives index -1 and an empty box, and this line still shows its name.
            m_controls.FontName->setEditText(state.font.family());
            if (QLineEdit *edit = m_controls.FontName->lineEdit())
                edit->setCursorPosition(0); // show the name's beginning
        }
        m_controls.ColorBox->setSelected(state.color);
    }
    // Another alignment (justified) leaves the buttons as they are.
    if (state.changed & DocumentState::Alignment && state.alignment >= 0) {
        a.FormatAlignLeft->setChecked(state.alignment == textformat::AlignLeftTag);
        a.FormatAlignCenter->setChecked(state.alignment == textformat::AlignCenterTag);
        a.FormatAlignRight->setChecked(state.alignment == textformat::AlignRightTag);
    }
    if (state.changed & DocumentState::Caret)
        m_caretPanel->setText(state.caretText());
    if (state.changed & DocumentState::Modified)
        m_modifiedPanel->setText(state.modified ? QStringLiteral("Изменен") : QString());
}

void DocumentStateView::followFocusedEditor(const DocumentState &state)
{
    const MainActions &a = m_actions;
    // Unlike showDocumentState, this ignores the change mask, so the caller has to fill in both
    // format and alignment. An alignment of -1 gives false for all three alignment commands.
    const std::pair<QAction *, bool> states[] = {
        {a.FormatBoldCmd, state.font.bold()},
        {a.FormatItalicCmd, state.font.italic()},
        {a.FormatUnderLineCmd, state.font.underline()},
        {a.FormatAlignLeft, state.alignment == textformat::AlignLeftTag},
        {a.FormatAlignCenter, state.alignment == textformat::AlignCenterTag},
        {a.FormatAlignRight, state.alignment == textformat::AlignRightTag},
        {a.FormatBullets, state.bulleted},
    };
    for (const auto &[command, on] : states) {
        command->setEnabled(true);
        command->setChecked(on);
    }
}

// Signals are blocked here too, since emptying the boxes counts as a change of their text. The
// Format commands are left to the caller: EditCommands::disableEditing turns them off before
// coming here.
void DocumentStateView::showNoDocument()
{
    const QSignalBlocker faceBlocker(m_controls.FontName);
    const QSignalBlocker sizeBlocker(m_controls.FontSize);
    const QSignalBlocker colorBlocker(m_controls.ColorBox);
    m_controls.FontName->setEnabled(false);
    m_controls.FontName->setCurrentIndex(-1);
    m_controls.FontName->setEditText(QString());
    m_controls.FontSize->setEnabled(false);
    m_controls.FontSize->clear();
    m_controls.UpDown2->setEnabled(false);
    m_controls.ColorBox->setEnabled(false);
    m_controls.ColorBox->setSelected(Qt::black);
}

// Kept apart from showNoDocument, which leaves both status panels as they are.
void DocumentStateView::clearPanels()
{
    m_caretPanel->clear();
    m_modifiedPanel->clear();
}
