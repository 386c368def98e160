// TfmTavMain: the program's main window, a frame for many document windows,
// with the menus, the two tool bars, the status bar and the three action
// lists. It restores and stores its placement through the settings store. It
// only wires the files around it: the file, edit and plug-in commands and the
// document state it shows reach it through DocumentList, never through this
// header.
#pragma once

#include "app/settingswarning.h"
#include "frame/documentlist.h"
#include "frame/formatcontrols.h"
#include "frame/mainactions.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>

class DocumentStateView;
class EditCommands;
class FileCommands;
class FileDialogState;
class FindCommands;
class PlugInHost;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class TfmTavEditor;
class WordCountPanel;

class TfmTavMain : public QMainWindow, public DocumentList
{
    Q_OBJECT

public:
    // The caret or hint, the modified mark, a spare one, the word count.
    static constexpr int StatusPanelCount = 4;
    // How long a notice of a document window stays in the status bar.
    static constexpr int NoticeMs = 10000;

    // `screenSize` stands for the primary screen's size when the placement is
    // not remembered; an empty size means the real screen.
    explicit TfmTavMain(const QSize &screenSize = QSize(), QWidget *parent = nullptr);
    ~TfmTavMain() override;

    const MainActions &actions() const { return m_actions; }
    const FormatControls &formatControls() const { return m_format; }
    QLabel *statusPanel(int index) const;
    QMdiArea *mdiArea() const { return m_mdiArea; }
    FileDialogState *OpenDialog() const { return m_openDialog; }
    FileDialogState *SaveDialog() const { return m_saveDialog; }
    // Open, Save, Save As and the recent-file list (filecommands.h).
    FileCommands *fileCommands() const { return m_files; }
    // Find, Find Next and Replace (findcommands.h).
    FindCommands *findCommands() const { return m_find; }
    // The Edit and Format commands and the format controls (editcommands.h).
    EditCommands *editCommands() const { return m_edit.get(); }
    QMenu *CalculatingMenu() const { return m_calculatingMenu; }
    QToolBar *TnvToolBar() const { return m_tnvToolBar; }
    // The plug-ins' pictures (16 by 16), in item order.
    QList<QIcon> &TnvToolBarImg() { return m_tnvToolBarImg; }
    // The analysis plug-ins, loaded as the window is created.
    PlugInHost *plugIns() const { return m_plugIns; }

    // The documents as the commands see them (documentlist.h).
    QWidget *frameWidget() override { return this; }
    QList<TfmTavEditor *> documentWindows() const override { return m_documents; }
    TfmTavEditor *ActiveDocumentWindow() const override;
    TfmTavEditor *CreateDocumentWindow() override;
    TfmTavEditor *FileNew() override;
    void bringToFront(TfmTavEditor *window) override;

    // Number of untitled documents made since the window was created.
    int UntitledCount() const { return m_untitledCount; }
    // Counts an untitled number as used (a recovered "Документ3"), so New
    // goes on after it.
    void TakeUntitledNumber(int number) override { m_untitledCount = qMax(m_untitledCount, number); }

    // The application-wide hint display: every non-empty hint of a command,
    // button or menu entry under the mouse is handed to it. None at first;
    // the first document window brings ShowHint.
    void setHintHandler(std::function<void(const QString &)> handler);
    // Writes a non-empty hint into the first status panel.
    void ShowHint(const QString &hint);

    // Commands of the frame.
    void FileClose();
    void FilePrint();
    void FileExitCmdExecute();
    void TileItemClick();
    void CascadeItemClick();
    void HelpItemClick();
    void AboutItemClick();
    void MainSettingsItemClick();
    void PageSetupItemClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Layout (mainlayout.cpp).
    void createMenus();
    void createToolBars();
    void createStatusBar();
    void rebuildWindowMenu();

    // Start and exit (mainsettings.cpp).
    void FormCreate();
    void FillFontNames();
    void LoadSettings();
    QList<QRect> screenAreas() const;
    void FormDestroy();
    bool LoadRecentFiles();
    bool StoreRecentFiles();

    // The analysis plug-ins (pluginloading.cpp).
    void LoadPlugIns();
    void UnloadPlugIns();

    void connectCommands();
    void watchDocumentWindow(TfmTavEditor *window);
    void documentWindowClosing(TfmTavEditor *window);
    void subWindowActivated();
    void actlistFileUpdate();
    void openSettingsDialog(bool marginsPage);
    QRect nextDocumentGeometry() const;
    QRect cascadePlace(int index) const;
    void showProgramNameOnce();

    MainActions m_actions;
    FormatControls m_format;
    QMdiArea *m_mdiArea = nullptr;
    QToolBar *m_standardToolBar = nullptr;
    QToolBar *m_tnvToolBar = nullptr;
    QMenu *m_windowMenu = nullptr;
    QMenu *m_calculatingMenu = nullptr;
    QAction *m_tileItem = nullptr;
    QAction *m_cascadeItem = nullptr;
    QLabel *m_panels[StatusPanelCount] = {};
    FileDialogState *m_openDialog = nullptr;
    FileDialogState *m_saveDialog = nullptr;
    PlugInHost *m_plugIns = nullptr;
    FileCommands *m_files = nullptr;
    // The state view lives until the frame's last member goes: windows going
    // with the frame may still publish their state.
    std::unique_ptr<DocumentStateView> m_stateView;
    std::unique_ptr<EditCommands> m_edit;
    WordCountPanel *m_wordCount = nullptr;
    FindCommands *m_find = nullptr;
    QList<QIcon> m_tnvToolBarImg;
    QList<TfmTavEditor *> m_documents;
    QList<QPointer<TfmTavEditor>> m_history; // the last used first
    std::function<void(const QString &)> m_hintHandler;
    QSize m_screenSize;
    int m_untitledCount = 0;
    int m_documentsMade = 0;
    TSettingsWarning m_settingsWarning; // settings that cannot be written, said once
    bool m_destroyed = false;
};
