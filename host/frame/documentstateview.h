// DocumentStateView: the active document's state as the frame shows it. The
// document window publishes what changed as a DocumentState; this shows it in
// the format controls, the checks of the Format commands and the status
// panels (the caret's place and the modified mark "Изменен"), without the
// controls' handlers noticing. Only the active document's state is shown.
#pragma once

#include "frame/formatcontrols.h"

struct DocumentState;
struct MainActions;
class DocumentList;
class QLabel;

class DocumentStateView
{
public:
    DocumentStateView(const MainActions &actions, const FormatControls &controls,
                      QLabel *caretPanel, QLabel *modifiedPanel, const DocumentList &documents);

    // Shows the parts of `state` it names.
    void showDocumentState(const DocumentState &state);
    // Shows the whole state of the active document, if any.
    void showActiveDocument();
    // While the text has the focus, the Format commands are on and show the
    // selection's formatting; elsewhere they keep what they showed last.
    void followFocusedEditor(const DocumentState &state);
    // No document: the format controls off and empty.
    void showNoDocument();
    // The last document closed: the caret's place and the mark go too.
    void clearPanels();

private:
    const MainActions &m_actions;
    const FormatControls &m_controls;
    QLabel *m_caretPanel;
    QLabel *m_modifiedPanel;
    const DocumentList &m_documents;
};
