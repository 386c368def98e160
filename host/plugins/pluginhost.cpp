/*
 * Loads the libraries of a folder and turns their items into actions, menu entries, tool buttons
 * and, where asked for, boxes of the full report. Items are numbered across all libraries: while
 * one is being registered m_itemCount is its index in the parallel lists, and its "tag" is that
 * index plus one. A triggered action goes to PlugInsAction, which finds library and local number
 * by the tag and calls MainProc. Unloading closes the libraries first and then takes the items out
 * of the window, so no plug-in code may be called in between.
 */
#include "plugins/pluginhost.h"

#include "plugins/elfcheck.h"

#include "plugin_api.h"
#include "plugins/fullreport.h"
#include "plugins/pluginicon.h"
#include "plugins/shortcut.h"
#include "prompts.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include <dlfcn.h>

#include <new>

Q_LOGGING_CATEGORY(lcPlugIns, "tarnavel.plugins", QtInfoMsg)

namespace {

// More items than this from one library is taken for a broken count rather
// than an offer: registering them would stall the start.
constexpr int MaxItemsPerLibrary = 1000;

template <typename Fn> Fn resolve(void *library, const char *name)
{
    // On Linux a null handle means RTLD_DEFAULT and would find the name anywhere in the program;
    // here it gives a null function, which PlugInsAction relies on for an unknown tag.
    return library ? reinterpret_cast<Fn>(dlsym(library, name)) : nullptr;
}

QString dlReason()
{
    // dlerror() clears the error as it returns it, so it is called once and the result kept.
    const char *why = dlerror();
    return why ? QString::fromLocal8Bit(why) : QString();
}

// The caption as menus show it: up to its first "{".
QString shownCaption(const char *caption)
{
    QString text = QString::fromUtf8(caption ? caption : "");
    // "Beam {12}" becomes "Beam ", with its trailing space; a caption that starts with "{" becomes
    // empty.
    const qsizetype brace = text.indexOf(QLatin1Char('{'));
    if (brace >= 0)
        text.truncate(brace);
    return text;
}

TItemsInfo itemsInfo(TGetItemsInfo getItemsInfo, int n)
{
    // Zeroed first, so a field the plug-in leaves alone reads as no caption, no shortcut or no
    // offer.
    TItemsInfo info{};
    getItemsInfo(n, &info);
    return info;
}

} // namespace

PlugInHost::PlugInHost(const PlugInHostUi &ui, DocumentSource activeDocument, QObject *parent)
    : QObject(parent), m_ui(ui), m_activeDocument(std::move(activeDocument))
{}

PlugInHost::~PlugInHost()
{
    // Harmless if both were called before: the lists are empty and the pointer is null by then.
    UnloadPlugIns();
    releaseFullReport();
}

void PlugInHost::LoadPlugIns(const QString &folder)
{
    m_itemCount = 0;
    m_places.clear();
    // Hidden files count; pipes and devices do not (opening a pipe would wait
    // for a writer forever).
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("*.so")}, QDir::Files | QDir::Hidden, QDir::Name);
    qCDebug(lcPlugIns, "looking for plug-ins in %s",
            qUtf8Printable(QDir::toNativeSeparators(folder)));
    for (const QString &file : files) {
        ScanEntry entry{file, Stage::Found, QString()};
        void *library = openPlugIn(QDir(folder).filePath(file), entry);
        // Stays true for a file that is no plug-in, so the scan goes on; only a plug-in that fails
        // to register its items ends it.
        bool registered = true;
        if (library) {
            // Remembered before registering, so that a library failing half way stays loaded for
            // the items it already has and is closed by UnloadPlugIns.
            m_libraries << library;
            registered = registerLibrary(library, entry);
        }
        // Logged before the check below, so the file that ends the loading is listed too.
        m_scanLog << entry;
        if (!registered) {
            prompts::error(m_ui.window, QStringLiteral("Ошибка загрузки модулей"));
            return;
        }
    }
    placeButtons();
}

// Found → loaded → exports resolved. Anything short of a plug-in is freed.
void *PlugInHost::openPlugIn(const QString &path, ScanEntry &entry)
{
    qCDebug(lcPlugIns, "found %s", qUtf8Printable(entry.file));
    if (!elfcheck::fits(path, &entry.reason)) {
        qCWarning(lcPlugIns, "skipped %s: %s", qUtf8Printable(entry.file),
                  qUtf8Printable(entry.reason));
        return nullptr;
    }
    // Drops an error left by an earlier call.
    dlerror();
    // RTLD_NOW makes unresolved functions fail here rather than in the middle of a later call.
    // RTLD_LOCAL keeps the exports, which have the same names in each plug-in, from being used to
    // resolve symbols of other libraries.
    void *library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        entry.reason = dlReason();
        qCInfo(lcPlugIns, "skipped %s: %s", qUtf8Printable(entry.file),
               qUtf8Printable(entry.reason));
        return nullptr;
    }
    entry.stage = Stage::Loaded;
    const bool info = resolve<TGetPlugInInfo>(library, "GetPlugInInfo") != nullptr;
    const bool items = resolve<TGetItemsInfo>(library, "GetItemsInfo") != nullptr;
    if (!info || !items) {
        entry.reason = QStringLiteral("no %1").arg(!info ? QStringLiteral("GetPlugInInfo")
                                                         : QStringLiteral("GetItemsInfo"));
        qCDebug(lcPlugIns, "%s is no plug-in: %s", qUtf8Printable(entry.file),
                qUtf8Printable(entry.reason));
        // The caller gets null and does not record the handle, so it must be closed here.
        dlclose(library);
        return nullptr;
    }
    entry.stage = Stage::ExportsResolved;
    // Passed on before the plug-in is first asked for its items.
    if (const auto setOverlays = resolve<TSetOverlayService>(library, "SetOverlayService");
        setOverlays && m_ui.overlays)
        setOverlays(m_ui.overlays);
    return library;
}

bool PlugInHost::registerLibrary(void *library, ScanEntry &entry)
{
    const auto getPlugInInfo = resolve<TGetPlugInInfo>(library, "GetPlugInInfo");
    try {
        // The count is asked again before each item, as plug-ins expect.
        for (int n = 1;; ++n) {
            const int count = getPlugInInfo();
            if (count < 0 || count > MaxItemsPerLibrary) {
                entry.reason = QStringLiteral("item count %1").arg(count);
                qCWarning(lcPlugIns, "%s: %s", qUtf8Printable(entry.file),
                          qUtf8Printable(entry.reason));
                return false;
            }
            if (n > count)
                break;
            registerItem(library, n, entry.file);
        }
    } catch (const std::bad_alloc &) {
        entry.reason = QStringLiteral("out of memory");
        return false;
    } catch (const std::exception &error) {
        // A plug-in that throws fails to load like any other.
        entry.reason = QStringLiteral("exception: %1").arg(QString::fromLocal8Bit(error.what()));
        qCWarning(lcPlugIns, "%s: %s", qUtf8Printable(entry.file), qUtf8Printable(entry.reason));
        return false;
    } catch (...) {
        entry.reason = QStringLiteral("exception");
        qCWarning(lcPlugIns, "%s: %s", qUtf8Printable(entry.file), qUtf8Printable(entry.reason));
        return false;
    }
    // The returns above leave the stage at ExportsResolved.
    entry.stage = Stage::ItemsRegistered;
    qCDebug(lcPlugIns, "%s: items registered, %d in all", qUtf8Printable(entry.file), m_itemCount);
    return true;
}

void PlugInHost::registerItem(void *library, int n, const QString &file)
{
    // Asked once: the caption, shortcut and offer are read from one answer.
    const TItemsInfo info = itemsInfo(resolve<TGetItemsInfo>(library, "GetItemsInfo"), n);
    // Appended before createAction, which reads the picture back by the item's index.
    m_ui.images->append(pluginicon::forItem(library, n));
    const QString caption = shownCaption(info.Caption);
    QAction *action = createAction(caption, info.ShortCut);
    m_places << ItemPlace{library, n, file};

    // The menu shows the action itself, so m_menuItems and m_actions hold the same pointers and
    // only one of the lists may delete them.
    m_ui.calculatingMenu->addAction(action);
    m_menuItems << action;
    // Has no parent until placeButtons puts it on the tool bar; if loading ends early,
    // UnloadPlugIns deletes it through m_buttons.
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("PlugInButton%1").arg(m_itemCount + 1));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    m_buttons << button;

    // Just the value 1 counts as an offer. The report gets the raw caption, including what follows
    // "{".
    if (info.InFullReport == 1)
        offerToFullReport(info.Caption);
    // Raised last, because the steps above use it as this item's index.
    ++m_itemCount;
}

QAction *PlugInHost::createAction(const QString &caption, int shortcutCode)
{
    const int k = m_itemCount;
    auto *action = new QAction(this);
    action->setObjectName(QStringLiteral("PlugInAction%1").arg(k + 1));
    // A "&" of the caption is text, not a mnemonic.
    action->setText(QString(caption).replace(QLatin1Char('&'), QLatin1String("&&")));
    action->setToolTip(caption);
    action->setStatusTip(caption);
    action->setProperty("caption", caption);
    // Starts at 1, so that 0, which a missing property also yields, can mean no item.
    action->setProperty("tag", k + 1);
    action->setProperty("imageIndex", k);
    action->setIcon(m_ui.images->at(k));
    // The low byte is the key and the high bits are modifiers: 0x4041 gives Ctrl+A. An unknown key
    // gives an empty sequence, hence no shortcut.
    if (shortcutCode != 0)
        action->setShortcut(freeShortcut(shortcut::fromVirtualKey(shortcutCode & 0xFFFF)));
    connect(action, &QAction::triggered, this, [this, action] { PlugInsAction(action); });
    m_actions << action;
    m_ui.actlistPlugIns->addAction(action);
    // Makes the shortcut work in the window and lets freeShortcut see it for later items. Added
    // only after the shortcut is chosen, or the action could find its own key taken.
    m_ui.window->addAction(action);
    return action;
}

// A key taken by a command of the window or an earlier item would make both
// inert (Qt runs neither of two commands with one key): the first keeps it.
QKeySequence PlugInHost::freeShortcut(const QKeySequence &keys) const
{
    if (keys.isEmpty())
        return keys;
    const QList<QAction *> taken = m_ui.window->actions();
    for (QAction *other : taken)
        if (other->shortcuts().contains(keys)) {
            qCWarning(lcPlugIns, "%s is taken by \"%s\": item %d gets no shortcut",
                      qUtf8Printable(keys.toString()), qUtf8Printable(other->text()),
                      m_itemCount + 1);
            return QKeySequence();
        }
    return keys;
}

void PlugInHost::offerToFullReport(const char *caption)
{
    // Created with the first offer, so a null pointer means that no item was offered. It has no
    // parent; releaseFullReport deletes it.
    if (!m_fullReport)
        m_fullReport = new TfmFullReport(this);
    m_fullReport->AddReportItem(QString::fromUtf8(caption ? caption : ""), m_itemCount + 1);
}

// Each button goes in front of those already there, last item first, so they
// stand in item order.
void PlugInHost::placeButtons()
{
    // With X on the bar and items A, B, C the steps give C X, then B C X, then A B C X. On an
    // empty bar value(0) is null and the button is appended; prepend keeps m_buttonPlaces in item
    // order.
    for (qsizetype k = m_buttons.size() - 1; k >= 0; --k) {
        const QList<QAction *> present = m_ui.toolBar->actions();
        QAction *place = m_ui.toolBar->insertWidget(present.value(0), m_buttons[k]);
        m_buttonPlaces.prepend(place);
    }
}

void PlugInHost::UnloadPlugIns()
{
    // From here until m_places is cleared locate() would return closed handles.
    for (void *library : std::as_const(m_libraries))
        dlclose(library);
    m_libraries.clear();
    for (int k = 0; k < m_itemCount; ++k) {
        m_ui.calculatingMenu->removeAction(m_menuItems[k]);
        // Deleting the tool bar's entry deletes the button with it and clears this guarded
        // pointer, so the second delete does nothing. A button that was never placed has no entry
        // and is freed by that second delete.
        QPointer<QToolButton> button = m_buttons[k];
        if (k < m_buttonPlaces.size())
            delete m_buttonPlaces[k]; // the tool bar's entry, with its button
        delete button;
        delete m_actions[k];
    }
    m_menuItems.clear();
    m_buttons.clear();
    m_buttonPlaces.clear();
    m_actions.clear();
    m_places.clear();
    m_itemCount = 0;
}

void PlugInHost::releaseFullReport()
{
    delete m_fullReport;
    m_fullReport = nullptr;
}

void PlugInHost::actlistPlugInsUpdate(bool documentOpen)
{
    for (QAction *action : std::as_const(m_actions))
        action->setEnabled(documentOpen);
}

PlugInHost::ItemPlace PlugInHost::locate(int tag) const
{
    // With three items the tags 1 to 3 read places 0 to 2; 0 or 4 gives an empty place.
    return tag >= 1 && tag <= m_places.size() ? m_places.at(tag - 1) : ItemPlace{};
}

void PlugInHost::PlugInsAction(QAction *sender)
{
    const int tag = sender ? sender->property("tag").toInt() : 0;
    if (tag == 0)
        return;
    const ActiveDocument document = m_activeDocument();
    if (!document.window)
        return;
    const ItemPlace place = locate(tag);
    // Looked up at each run and not required at load, so an item without MainProc still has its
    // menu entry and reports the error when chosen.
    const auto mainProc = resolve<TMainProc>(place.library, "MainProc");
    if (!mainProc) {
        const QString caption = sender->property("caption").toString();
        qCWarning(lcPlugIns, "item %d (%s) has no MainProc", tag, qUtf8Printable(caption));
        prompts::error(m_ui.window, QStringLiteral("Ошибка исполнения функции ") + caption);
        return;
    }
    // Held in a variable so that the pointer stays valid throughout the call.
    const QByteArray name = document.name.toUtf8();
    mainProc(document.window, name.constData(), place.item);
}

void PlugInHost::PrintAllReport()
{
    if (m_fullReport)
        m_fullReport->exec();
}
