// Saving a document window's text under its name.
#include "editorwindow.h"
#include "richedit.h"
#include "rtfcodec.h"

#include <QSaveFile>

bool TfmTavEditor::SaveDocument()
{
    if (!m_documentName.contains(QLatin1Char('/')))
        return SaveDocumentAs();
    if (m_documentName.endsWith(QLatin1String(".doc")))
        return false; // Word documents are written by the office bridge.
    QSaveFile file(m_documentName);
    const QByteArray bytes = rtf::write(*m_editor->document());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning("Saving %s failed: %s", qUtf8Printable(m_documentName),
                 qUtf8Printable(file.errorString()));
        return false;
    }
    m_editor->document()->setModified(false);
    ShowModifiedMark(false);
    return true;
}

// The save dialog comes with the file commands; until then an untitled
// document is not saved and stays open.
bool TfmTavEditor::SaveDocumentAs()
{
    return false;
}
