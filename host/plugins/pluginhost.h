// PlugInHost: the analysis plug-ins of the program's folder. At start it loads
// every *.so there that offers the plug-in exports, turns each item into an
// action with a menu entry in "Расчет", a button on the plug-in tool bar and a
// picture, offers flagged items to the full report, runs an item on the active
// document and frees the libraries at exit.
#pragma once

#include "plugins/pluginitems.h"
#include "plugin_api.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QActionGroup;
class QIcon;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;
class TfmFullReport;

// The main window's parts the plug-in items go into.
struct PlugInHostUi
{
    QWidget *window = nullptr; // owner of the shortcuts, parent of messages
    QActionGroup *actlistPlugIns = nullptr;
    QMenu *calculatingMenu = nullptr; // "Расчет"
    QToolBar *toolBar = nullptr;      // TnvToolBar
    QList<QIcon> *images = nullptr;   // TnvToolBarImg
    // Handed to each plug-in that exports SetOverlayService; may be null.
    const TOverlayService *overlays = nullptr;
};

class PlugInHost : public QObject, public PlugInItems
{
    Q_OBJECT

public:
    // How far a file of the folder got while loading.
    enum class Stage
    {
        Found,           // not a library, or it failed to load
        Loaded,          // a library without both required exports
        ExportsResolved, // a plug-in whose items could not all be registered
        ItemsRegistered, // a plug-in with all its items
    };
    struct ScanEntry
    {
        QString file;
        Stage stage = Stage::Found;
        QString reason; // why it went no further (dlerror() text and the like)
    };

    using ItemPlace = ::ItemPlace;

    using DocumentSource = std::function<ActiveDocument()>;

    PlugInHost(const PlugInHostUi &ui, DocumentSource activeDocument, QObject *parent = nullptr);
    ~PlugInHost() override;

    // Loads the plug-ins of `folder` (the program's folder), files in name
    // order. A failure while registering items shows "Ошибка загрузки модулей"
    // and ends the loading: what was registered stays, but no button is placed.
    void LoadPlugIns(const QString &folder);
    // Frees the libraries in load order, then removes every item.
    void UnloadPlugIns();
    // Releases the full-report dialog (after UnloadPlugIns, at exit).
    void releaseFullReport();

    // Enables the items while a document is open, disables them otherwise.
    void actlistPlugInsUpdate(bool documentOpen);
    // Runs the item of `sender` (a plug-in action) on the active document.
    void PlugInsAction(QAction *sender);
    // Shows the full-report dialog; does nothing when no item was offered.
    void PrintAllReport();

    // The library of global item `tag` and its number there, from the table
    // made while the items were registered.
    ItemPlace locate(int tag) const override;
    ActiveDocument activeDocument() const override { return m_activeDocument(); }

    const QList<void *> &PlugInLibraries() const { return m_libraries; }
    const QList<QAction *> &PlugInActions() const { return m_actions; }
    const QList<QAction *> &PlugInMenuItems() const { return m_menuItems; }
    const QList<QToolButton *> &PlugInButtons() const { return m_buttons; }
    int PlugInItemCount() const { return m_itemCount; }
    TfmFullReport *fullReport() const { return m_fullReport; }
    const QList<ScanEntry> &scanLog() const { return m_scanLog; }

private:
    void *openPlugIn(const QString &path, ScanEntry &entry);
    bool registerLibrary(void *library, ScanEntry &entry);
    void registerItem(void *library, int n, const QString &file);
    QAction *createAction(const QString &caption, int shortcutCode);
    QKeySequence freeShortcut(const QKeySequence &keys) const;
    void offerToFullReport(const char *caption);
    void placeButtons();

    PlugInHostUi m_ui;
    DocumentSource m_activeDocument;
    QList<void *> m_libraries;
    QList<QAction *> m_actions;
    QList<QAction *> m_menuItems;
    QList<QToolButton *> m_buttons;
    QList<QAction *> m_buttonPlaces; // the tool bar's entries of placed buttons
    QList<ItemPlace> m_places;       // by global item number less one
    QList<ScanEntry> m_scanLog;
    int m_itemCount = 0;
    TfmFullReport *m_fullReport = nullptr;
};
