// TfmTavMain: the program's main window, a frame for many document windows,
// with the menus, the two tool bars, the status bar and the three action
// lists. It restores and stores its placement through the settings store.
#pragma once

#include "document/documentstate.h"
#include "frame/mainactions.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSize>

#include <functional>

class FileCommands;
class FileDialogState;
class PlugInHost;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QTextCharFormat;
class QToolBar;
class TColorBox;
class TUpDown;
class TfmTavEditor;

// The format controls of the standard tool bar.
struct FormatControls
{
    QComboBox *FontName = nullptr;
    QLineEdit *FontSize = nullptr;
    TUpDown *UpDown2 = nullptr;
    TColorBox *ColorBox = nullptr;
};

class TfmTavMain : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int StatusPanelCount = 3;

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
    QMenu *CalculatingMenu() const { return m_calculatingMenu; }
    QToolBar *TnvToolBar() const { return m_tnvToolBar; }
    // The plug-ins' pictures (16 by 16), in item order.
    QList<QIcon> &TnvToolBarImg() { return m_tnvToolBarImg; }
    // The analysis plug-ins, loaded as the window is created.
    PlugInHost *plugIns() const { return m_plugIns; }

    // The open document windows, oldest first, and the active one (or none).
    QList<TfmTavEditor *> documentWindows() const { return m_documents; }
    TfmTavEditor *ActiveDocumentWindow() const;

    // Number of untitled documents made since the window was created.
    int UntitledCount() const { return m_untitledCount; }
    // Counts an untitled number as used (a recovered "Документ3"), so New
    // goes on after it.
    void TakeUntitledNumber(int number) { m_untitledCount = qMax(m_untitledCount, number); }

    // False for a command whose handler is not built yet; it stays disabled.
    bool commandBuilt(const QAction *command) const;

    // True when loading the settings failed: the program ends after start-up.
    bool terminateRequested() const { return m_terminateRequested; }

    // The application-wide hint display: every non-empty hint of a command,
    // button or menu entry under the mouse is handed to it. None at first;
    // the first document window brings ShowHint.
    void setHintHandler(std::function<void(const QString &)> handler);
    // Writes a non-empty hint into the first status panel.
    void ShowHint(const QString &hint);

    // Restores a minimized document window and makes it the active one.
    void bringToFront(TfmTavEditor *window);

    // Creates and shows a document window, not yet named.
    TfmTavEditor *CreateDocumentWindow();

    // Commands of the frame.
    TfmTavEditor *FileNew();
    void FileClose();
    void FilePrint();
    void FileExitCmdExecute();
    void TileItemClick();
    void CascadeItemClick();
    void HelpItemClick();
    void AboutItemClick();
    void MainSettingsItemClick();
    void PageSetupItemClick();

    // Edit and Format commands on the active document (editcommands.cpp).
    void EditUndo();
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
    bool LoadSettings();
    void FormDestroy();
    bool LoadRecentFiles();
    bool StoreRecentFiles();
    void LoadPlugIns();
    void UnloadPlugIns();

    void connectCommands();
    void connectEditCommands();
    void watchDocumentWindow(TfmTavEditor *window);
    void documentWindowClosing(TfmTavEditor *window);
    // Shows the parts of `state` it names in the format controls, the Format
    // commands and the status panels, without the controls' handlers
    // noticing. Only the active document's state is shown.
    void showDocumentState(const DocumentState &state);
    // Shows the whole state of the active document.
    void showActiveDocument();
    bool eventFilter(QObject *watched, QEvent *event) override;
    TfmTavEditor *formatWindow() const;
    void applyStyle(const QTextCharFormat &format);
    void disableEditing();
    void followFocusedEditor(const DocumentState &state);
    bool isFormatControl(const QObject *object) const;
    void formatControlFocusChanged(QWidget *old, QWidget *now);
    void returnFocusToText();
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
    QList<QIcon> m_tnvToolBarImg;
    QList<TfmTavEditor *> m_documents;
    QList<QPointer<TfmTavEditor>> m_history; // the last used first
    QList<const QAction *> m_unbuilt;
    // One visit to the size box: the window its sizes went to and its undo
    // steps after the last one, so that the visit leaves one undo step.
    QPointer<TfmTavEditor> m_sizeWindow;
    int m_sizeSteps = -1;
    std::function<void(const QString &)> m_hintHandler;
    QSize m_screenSize;
    int m_untitledCount = 0;
    int m_documentsMade = 0;
    bool m_canPaste = false;
    bool m_pasteKnown = false;
    bool m_terminateRequested = false;
    bool m_destroyed = false;
};
