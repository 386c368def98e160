#include "frame/mainwindow.h"

#include "app/helpguide.h"
#include "app/resources.h"
#include "app/splash.h"
#include "dialogs/colorbox.h"
#include "dialogs/filedialogstate.h"
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/documentstateview.h"
#include "frame/editcommands.h"
#include "frame/filecommands.h"
#include "frame/findcommands.h"
#include "frame/wordcountpanel.h"
#include "plugins/pluginhost.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTextEdit>

#include <algorithm>

TfmTavMain::TfmTavMain(const QSize &screenSize, QWidget *parent)
    : QMainWindow(parent), m_screenSize(screenSize)
{
    resources::init();
    setObjectName(QStringLiteral("TfmTavMain"));
    setProperty("helpSection", QStringLiteral("main-window"));
    setWindowTitle(QStringLiteral("Тарнавел"));
    setWindowIcon(resources::programIcon());

    m_actions.create(this);
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("ClientArea"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    m_openDialog = dialogfilters::makeOpenDialog(this);
    m_saveDialog = dialogfilters::makeSaveDialog(this);

    createMenus();
    createToolBars();
    createStatusBar();
    m_stateView =
        std::make_unique<DocumentStateView>(m_actions, m_format, m_panels[0], m_panels[1], *this);
    connectCommands();
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TfmTavMain::subWindowActivated);
    actlistFileUpdate();
    m_edit->actlistEditUpdate();

    FormCreate();
}

TfmTavMain::~TfmTavMain()
{
    if (!m_destroyed)
        FormDestroy();
    // Windows still open go with the frame, without their closing step; they
    // must not report back into a frame that is going, nor must the focus
    // moving as they go.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(qApp, nullptr, m_edit.get(), nullptr);
    disconnect(QGuiApplication::clipboard(), nullptr, m_edit.get(), nullptr);
    disconnect(m_mdiArea, nullptr, this, nullptr);
    m_documents.clear();
    delete m_mdiArea;
}

QLabel *TfmTavMain::statusPanel(int index) const
{
    return index >= 0 && index < StatusPanelCount ? m_panels[index] : nullptr;
}

TfmTavEditor *TfmTavMain::ActiveDocumentWindow() const
{
    // The current sub-window stays current while the frame itself is inactive.
    if (auto *window = qobject_cast<TfmTavEditor *>(m_mdiArea->currentSubWindow()))
        return window;
    return m_documents.isEmpty() ? nullptr : m_documents.constLast();
}

void TfmTavMain::setHintHandler(std::function<void(const QString &)> handler)
{
    m_hintHandler = std::move(handler);
}

void TfmTavMain::ShowHint(const QString &hint)
{
    if (!hint.isEmpty())
        m_panels[0]->setText(hint);
}

void TfmTavMain::connectCommands()
{
    const MainActions &a = m_actions;
    connect(a.FileNewCmd, &QAction::triggered, this, [this] { FileNew(); });
    connect(a.FileCloseCmd, &QAction::triggered, this, &TfmTavMain::FileClose);
    connect(a.FilePrintCmd, &QAction::triggered, this, &TfmTavMain::FilePrint);
    connect(a.FileExitCmd, &QAction::triggered, this, &TfmTavMain::FileExitCmdExecute);
    m_files = new FileCommands(m_actions, findChild<QMenu *>(QStringLiteral("FileMenu")),
                               m_openDialog, *this);
    connect(a.FilePrintAllReportCmd, &QAction::triggered, this, [this] {
        if (m_plugIns)
            m_plugIns->PrintAllReport();
    });
    m_edit = std::make_unique<EditCommands>(m_actions, m_format, *this, *m_stateView);
    m_wordCount = new WordCountPanel(m_panels[3], this);
    m_find = new FindCommands(m_actions, *this, m_panels[0]);
}

// The state the window publishes is shown while it is the active one; its
// editor's changes move the states of the Edit and Format commands.
void TfmTavMain::watchDocumentWindow(TfmTavEditor *window)
{
    connect(window, &TfmTavEditor::stateChanged, this, [this, window](const DocumentState &state) {
        if (window != ActiveDocumentWindow())
            return;
        m_stateView->showDocumentState(state);
        m_edit->actlistEditUpdate();
    });
    connect(window, &TfmTavEditor::closing, this, &TfmTavMain::documentWindowClosing);
    connect(window, &TfmTavEditor::notice, this,
            [this](const QString &text) { statusBar()->showMessage(text, NoticeMs); });
    m_edit->watch(window);
}

TfmTavEditor *TfmTavMain::CreateDocumentWindow()
{
    auto *window = new TfmTavEditor(m_actions);
    window->setSaveDialog(m_saveDialog);
    window->setOpenElsewhere([this, window](const QString &path) {
        for (const TfmTavEditor *other : std::as_const(m_documents))
            if (other != window && other->ShowsFile(path))
                return true;
        return false;
    });
    if (!m_hintHandler)
        setHintHandler([this](const QString &hint) { ShowHint(hint); });
    watchDocumentWindow(window);
    m_mdiArea->addSubWindow(window);
    window->setGeometry(nextDocumentGeometry());
    ++m_documentsMade;
    m_documents << window;
    window->show();
    actlistFileUpdate();
    m_edit->actlistEditUpdate();
    return window;
}

TfmTavEditor *TfmTavMain::FileNew()
{
    ++m_untitledCount;
    TfmTavEditor *window = CreateDocumentWindow();
    window->AssignDocumentName(QStringLiteral("Документ%1").arg(m_untitledCount));
    return window;
}

// New windows cascade from the top-left corner of the frame's client area,
// each one title bar further down and right, three quarters of its size.
QRect TfmTavMain::nextDocumentGeometry() const
{
    return cascadePlace(m_documentsMade);
}

// The place of the window `index` in a cascade: three quarters of the client
// area, one title bar further down and right than the one before, starting
// over at the top-left corner when the area is full.
QRect TfmTavMain::cascadePlace(int index) const
{
    const QSize area = m_mdiArea->viewport()->size();
    const QSize size(qMax(320, area.width() * 3 / 4), qMax(200, area.height() * 3 / 4));
    const int step = qMax(18, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 4);
    const int room = qMin(area.width() - size.width(), area.height() - size.height());
    const int places = qMax(1, room / step + 1);
    const int offset = (index % places) * step;
    return QRect(QPoint(offset, offset), size);
}

void TfmTavMain::bringToFront(TfmTavEditor *window)
{
    if (window->isMinimized())
        window->showNormal();
    m_mdiArea->setActiveSubWindow(window);
}

void TfmTavMain::FileClose()
{
    if (TfmTavEditor *window = ActiveDocumentWindow())
        window->close();
}

void TfmTavMain::FilePrint()
{
    if (TfmTavEditor *window = ActiveDocumentWindow())
        window->FilePrint();
}

void TfmTavMain::FileExitCmdExecute()
{
    close();
}

void TfmTavMain::closeEvent(QCloseEvent *event)
{
    // Every document is asked first; only when all agree does any close, so
    // a refusal leaves every window as it was.
    const QList<TfmTavEditor *> windows = m_documents;
    for (TfmTavEditor *window : windows) {
        // The user sees the document the question is about.
        if (window->HoldsUnsavedText())
            bringToFront(window);
        if (!window->FormCloseQuery()) {
            event->ignore();
            return;
        }
    }
    for (TfmTavEditor *window : windows)
        window->closeWithoutQuery();
    QMainWindow::closeEvent(event);
}

bool TfmTavMain::event(QEvent *event)
{
    // Hints go to the first status panel through the hint display instead of
    // covering the panels.
    if (event->type() == QEvent::WindowTitleChange)
        showProgramNameOnce();
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        if (!tip.isEmpty() && m_hintHandler)
            m_hintHandler(tip);
        return true;
    }
    return QMainWindow::event(event);
}

// A maximized document window makes the title "Тарнавел - [<its caption>]";
// its caption already names the program, so the title is the caption alone.
void TfmTavMain::showProgramNameOnce()
{
    const QString title = windowTitle();
    const QString prefix = QStringLiteral("Тарнавел - [");
    if (title.startsWith(prefix) && title.endsWith(QLatin1Char(']')))
        setWindowTitle(title.mid(prefix.size(), title.size() - prefix.size() - 1));
}

void TfmTavMain::subWindowActivated()
{
    if (auto *window = qobject_cast<TfmTavEditor *>(m_mdiArea->currentSubWindow())) {
        m_history.removeAll(window);
        m_history.prepend(window);
    }
    m_stateView->showActiveDocument();
    if (!m_documents.isEmpty())
        m_wordCount->follow(ActiveDocumentWindow());
    actlistFileUpdate();
    m_edit->actlistEditUpdate();
}

void TfmTavMain::documentWindowClosing(TfmTavEditor *window)
{
    m_documents.removeAll(window);
    m_history.removeAll(window);
    m_history.removeIf([](const QPointer<TfmTavEditor> &entry) { return entry.isNull(); });
    // The window used before the closing one comes back, once the area has
    // done with the closing one.
    if (!m_history.isEmpty()) {
        QMetaObject::invokeMethod(
            this,
            [this, next = m_history.constFirst()] {
                if (next && m_documents.contains(next.data()))
                    bringToFront(next);
            },
            Qt::QueuedConnection);
    }
    if (m_documents.isEmpty()) {
        m_stateView->clearPanels();
        m_wordCount->follow(nullptr);
    }
    actlistFileUpdate();
    m_edit->actlistEditUpdate();
}

void TfmTavMain::actlistFileUpdate()
{
    const bool any = !m_documents.isEmpty();
    const MainActions &a = m_actions;
    for (QAction *action :
         {a.FileCloseCmd, a.FilePrintAllReportCmd, a.FileSaveCmd, a.FileSaveAsCmd, a.FilePrintCmd})
        action->setEnabled(any);
    if (m_plugIns)
        m_plugIns->actlistPlugInsUpdate(any);
}

void TfmTavMain::TileItemClick()
{
    // One above another, each as wide as the client area; minimized windows
    // stay where they are.
    QList<QMdiSubWindow *> windows;
    const QList<QMdiSubWindow *> stacking = m_mdiArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stacking.crbegin(); it != stacking.crend(); ++it)
        if ((*it)->isVisible() && !(*it)->isMinimized())
            windows << *it;
    if (windows.isEmpty())
        return;
    const QSize area = m_mdiArea->viewport()->size();
    const int count = int(windows.size());
    const int height = area.height() / count;
    for (int i = 0; i < count; ++i) {
        windows[i]->showNormal();
        const int h = i + 1 == count ? area.height() - i * height : height;
        windows[i]->setGeometry(0, i * height, area.width(), h);
    }
    m_stateView->showActiveDocument();
}

// The windows keep a useful size: each is placed as a new window would be,
// in stacking order, the active one on top; minimized windows stay.
void TfmTavMain::CascadeItemClick()
{
    QMdiSubWindow *active = m_mdiArea->activeSubWindow();
    int index = 0;
    for (QMdiSubWindow *window : m_mdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (!window->isVisible() || window->isMinimized())
            continue;
        window->showNormal();
        window->setGeometry(cascadePlace(index++));
        window->raise();
    }
    if (active && !active->isMinimized())
        m_mdiArea->setActiveSubWindow(active);
    m_stateView->showActiveDocument();
}

// The guide at the section of what the user works in, as F1 there opens it.
void TfmTavMain::HelpItemClick()
{
    helpguide::openForFocus(this);
}

void TfmTavMain::AboutItemClick()
{
    TfmSplash about;
    about.PrepareAboutBox();
    about.exec();
}

void TfmTavMain::MainSettingsItemClick()
{
    openSettingsDialog(false);
}

void TfmTavMain::PageSetupItemClick()
{
    openSettingsDialog(true);
}
