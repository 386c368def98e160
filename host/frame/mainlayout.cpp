// The main window's menus, tool bars and status bar.
#include "dialogs/colorbox.h"
#include "dialogs/updown.h"
#include "document/editorwindow.h"
#include "frame/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// The action belongs to `owner`, not to a menu, so clearing a menu that shows it does not delete
// it. rebuildWindowMenu relies on this.
QAction *menuItem(QWidget *owner, const char *name, const QString &caption)
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    return action;
}

QMenu *topMenu(QMenuBar *bar, const char *name, const QString &caption)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

void addButton(QToolBar *bar, QAction *action, const char *name)
{
    bar->addAction(action);
    // The tool bar makes the button itself while adding the action, so it can be looked up and
    // named only afterwards.
    bar->widgetForAction(action)->setObjectName(QLatin1String(name));
}

} // namespace

void TfmTavMain::createMenus()
{
    const MainActions &a = m_actions;
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    QMenu *file = topMenu(bar, "FileMenu", QStringLiteral("&Файл"));
    // Save has no entry here: it is reached by its tool button.
    file->addActions({a.FileNewCmd, a.FileOpenCmd, a.FileCloseCmd, a.FileSaveAsCmd});
    file->addSeparator();
    QAction *pageSetup = menuItem(this, "PageSetupItem", QStringLiteral("Параметры страницы"));
    QAction *settings = menuItem(this, "MainSettingsItem", QStringLiteral("Настройки"));
    file->addActions({pageSetup, settings});
    file->addSeparator();
    // The recent files go in between these two (from position 9).
    file->addActions({a.FilePrintCmd, a.FilePrintAllReportCmd});
    file->addSeparator();
    file->addAction(a.FileExitCmd);
    connect(pageSetup, &QAction::triggered, this, &TfmTavMain::PageSetupItemClick);
    connect(settings, &QAction::triggered, this, &TfmTavMain::MainSettingsItemClick);

    QMenu *edit = topMenu(bar, "EditMenu", QStringLiteral("&Правка"));
    edit->addAction(a.EditUndoCmd);
    edit->addSeparator();
    edit->addActions({a.EditCutCmd, a.EditCopyCmd, a.EditPasteCmd, a.EditSelectAllCmd});
    edit->addSeparator();
    edit->addAction(a.EditFontCmd);
    // Redo and the search come after the usual entries, so those keep their
    // places.
    edit->addSeparator();
    edit->addActions({a.EditRedoCmd, a.EditFindCmd, a.EditFindNextCmd, a.EditReplaceCmd});

    // The plug-ins add their items here.
    m_calculatingMenu = topMenu(bar, "CalculatingMenu", QStringLiteral("Расчет"));

    m_windowMenu = topMenu(bar, "WindowMenu", QStringLiteral("Окно"));
    m_tileItem = menuItem(this, "TileItem", QStringLiteral("Расположить плиткой"));
    m_cascadeItem = menuItem(this, "CascadeItem", QStringLiteral("Упорядочить все"));
    connect(m_tileItem, &QAction::triggered, this, &TfmTavMain::TileItemClick);
    connect(m_cascadeItem, &QAction::triggered, this, &TfmTavMain::CascadeItemClick);
    connect(m_windowMenu, &QMenu::aboutToShow, this, &TfmTavMain::rebuildWindowMenu);
    rebuildWindowMenu();

    QMenu *help = topMenu(bar, "HelpMenu", QStringLiteral("?"));
    QAction *helpItem = menuItem(this, "HelpItem", QStringLiteral("Помощь"));
    helpItem->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(helpItem);
    QAction *about = menuItem(this, "AboutItem", QStringLiteral("О программе"));
    help->addAction(helpItem);
    help->addSeparator();
    help->addAction(about);
    connect(helpItem, &QAction::triggered, this, &TfmTavMain::HelpItemClick);
    connect(about, &QAction::triggered, this, &TfmTavMain::AboutItemClick);
}

void TfmTavMain::rebuildWindowMenu()
{
    // Deletes the window entries, which the menu owns, but only removes the tile and cascade
    // items, which belong to the main window and are put back next.
    m_windowMenu->clear();
    m_windowMenu->addAction(m_tileItem);
    m_windowMenu->addAction(m_cascadeItem);
    if (m_documents.isEmpty())
        return;
    m_windowMenu->addSeparator();
    // Falls back to the last document in the list when the area has no current sub-window, so an
    // entry can be ticked even then.
    const TfmTavEditor *active = ActiveDocumentWindow();
    int number = 0;
    for (TfmTavEditor *window : std::as_const(m_documents)) {
        ++number;
        // The first nine windows get their digit as access key: window 3 becomes "&3" and its
        // title. Window 10 gets none, since "&10" would claim the key 1 a second time.
        const QString caption =
            number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(window->windowTitle())
                        : QStringLiteral("%1 %2").arg(number).arg(window->windowTitle());
        QAction *entry = m_windowMenu->addAction(caption);
        entry->setCheckable(true);
        entry->setChecked(window == active);
        // An entry stays in the menu until the next rebuild and may outlive its window. The
        // guarded pointer then turns null and the click does nothing.
        QPointer<TfmTavEditor> target(window);
        connect(entry, &QAction::triggered, this, [this, target] {
            if (target)
                bringToFront(target);
        });
    }
}

// Fills m_format, whose pointers are null until now. The constructor therefore calls this before
// it makes DocumentStateView and EditCommands and before FillFontNames uses the face box.
void TfmTavMain::createToolBars()
{
    const MainActions &a = m_actions;
    m_standardToolBar = addToolBar(QStringLiteral("Стандартная"));
    QToolBar *bar = m_standardToolBar;
    bar->setObjectName(QStringLiteral("StandardToolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    // Without this a right click would reach the main window's own pop-up menu, where the bar can
    // be hidden.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    addButton(bar, a.FileNewCmd, "NewButton");
    addButton(bar, a.FileOpenCmd, "OpenButton");
    addButton(bar, a.FileSaveCmd, "SaveButton");
    addButton(bar, a.FilePrintCmd, "PrintButton");
    addButton(bar, a.FilePrintAllReportCmd, "PrintAllReportButton");
    bar->addSeparator();
    addButton(bar, a.EditCutCmd, "CutButton");
    addButton(bar, a.EditCopyCmd, "CopyButton");
    addButton(bar, a.EditPasteCmd, "PasteButton");
    addButton(bar, a.EditUndoCmd, "UndoButton");
    bar->addSeparator();

    m_format.FontName = new QComboBox(bar);
    m_format.FontName->setObjectName(QStringLiteral("FontName"));
    m_format.FontName->setEditable(true);
    // A face typed by hand is not added to the list, which keeps to the installed families
    // FillFontNames puts in.
    m_format.FontName->setInsertPolicy(QComboBox::NoInsert);
    m_format.FontName->setFixedWidth(125);
    m_format.FontName->setToolTip(QStringLiteral("Шрифт"));
    bar->addWidget(m_format.FontName);
    bar->addSeparator();

    m_format.FontSize = new QLineEdit(QStringLiteral("0"), bar);
    m_format.FontSize->setObjectName(QStringLiteral("FontSize"));
    m_format.FontSize->setFixedWidth(26);
    m_format.FontSize->setToolTip(QStringLiteral("Размер шрифта"));
    m_format.UpDown2 = new TUpDown(bar);
    m_format.UpDown2->setObjectName(QStringLiteral("UpDown2"));
    m_format.UpDown2->setRange(0, 100);
    m_format.UpDown2->setWrap(false);
    // The size field must exist by now; its starting text "0" is the lower end of the range set
    // above.
    m_format.UpDown2->setAssociate(m_format.FontSize);
    m_format.UpDown2->setFixedHeight(m_format.FontSize->sizeHint().height());
    bar->addWidget(m_format.FontSize);
    bar->addWidget(m_format.UpDown2);
    bar->addSeparator();

    addButton(bar, a.FormatBoldCmd, "BoldButton");
    addButton(bar, a.FormatItalicCmd, "ItalicButton");
    addButton(bar, a.FormatUnderLineCmd, "UnderLineButton");
    bar->addSeparator();
    addButton(bar, a.FormatAlignLeft, "LeftAlign");
    addButton(bar, a.FormatAlignCenter, "CenterAlign");
    addButton(bar, a.FormatAlignRight, "RightAlign");
    bar->addSeparator();
    addButton(bar, a.FormatBullets, "BulletsButton");
    bar->addSeparator();
    // These tags sit on the buttons and are separate from those of the actions: Bold, Italic and
    // Underline have 1, 2 and 3 here, but 0 on their actions. Centre and right repeat the 2 and 1
    // of their actions. The left button gets no tag, and a missing property reads as 0 when taken
    // as an integer.
    bar->widgetForAction(a.FormatBoldCmd)->setProperty("tag", 1);
    bar->widgetForAction(a.FormatItalicCmd)->setProperty("tag", 2);
    bar->widgetForAction(a.FormatUnderLineCmd)->setProperty("tag", 3);
    bar->widgetForAction(a.FormatAlignCenter)->setProperty("tag", 2);
    bar->widgetForAction(a.FormatAlignRight)->setProperty("tag", 1);

    m_format.ColorBox = new TColorBox(bar);
    m_format.ColorBox->setObjectName(QStringLiteral("ColorBox"));
    m_format.ColorBox->setFixedWidth(40);
    m_format.ColorBox->setToolTip(QStringLiteral("Цвет текста"));
    bar->addWidget(m_format.ColorBox);

    // Puts the second bar on a row of its own. It starts without buttons, and its fixed height
    // keeps the row the same whatever is added.
    addToolBarBreak();
    m_tnvToolBar = addToolBar(QStringLiteral("Расчет"));
    m_tnvToolBar->setObjectName(QStringLiteral("TnvToolBar"));
    m_tnvToolBar->setMovable(false);
    m_tnvToolBar->setFloatable(false);
    m_tnvToolBar->setIconSize(QSize(16, 16));
    m_tnvToolBar->setFixedHeight(29);
    m_tnvToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
}

void TfmTavMain::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    const int widths[StatusPanelCount] = {180, 80, 50, 130};
    for (int i = 0; i < StatusPanelCount; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setIndent(2);
        if (i == 1)
            panel->setAlignment(Qt::AlignCenter);
        // The last panel reaches to the size grip, as status bars do.
        if (i + 1 < StatusPanelCount)
            panel->setFixedWidth(widths[i]);
        else
            panel->setMinimumWidth(widths[i]);
        bar->addWidget(panel, i + 1 < StatusPanelCount ? 0 : 1);
        m_panels[i] = panel;
    }
}
