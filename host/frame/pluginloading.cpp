// The analysis plug-ins of the program's folder (never the current folder):
// loaded as the main window is created, their items placed in "Расчет" and on
// the plug-in tool bar, run on the active document, and freed at exit.
#include "document/editorwindow.h"
#include "document/overlayservice.h"
#include "frame/mainwindow.h"
#include "libload.h"
#include "plugins/pluginhost.h"

void TfmTavMain::LoadPlugIns()
{
    const PlugInHostUi ui{this, m_actions.actlistPlugIns, m_calculatingMenu, m_tnvToolBar,
                          &m_tnvToolBarImg, overlayservice::table()};
    m_plugIns = new PlugInHost(
        ui,
        [this] {
            ActiveDocument document;
            if (TfmTavEditor *window = ActiveDocumentWindow()) {
                document.window = window;
                document.name = window->DocumentName();
            }
            return document;
        },
        this);
    m_plugIns->LoadPlugIns(QString::fromStdString(libload::programFolder()));
    m_plugIns->actlistPlugInsUpdate(!m_documents.isEmpty());
}

// The libraries go first, then the full-report dialog that named their items.
void TfmTavMain::UnloadPlugIns()
{
    if (!m_plugIns)
        return;
    m_plugIns->UnloadPlugIns();
    m_plugIns->releaseFullReport();
}
