// The host's tests: a stand-in main window for the plug-in host, the scenario
// folders CMake prepares, and the fixtures' records of their calls.
#pragma once

#include "libraries.h"
#include "plugins/pluginhost.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QTest>
#include <QToolBar>

#include <dlfcn.h>

#include <memory>

inline QString scenario(const char *name)
{
    return QStringLiteral(SCENARIOS "/") + QLatin1String(name);
}

// Declares the warnings the host logs while it loads a scenario folder: the
// files it passes over and why.
inline void expectLoadWarnings(const QString &folder)
{
    if (folder == scenario("mixed"))
        QTest::ignoreMessage(QtWarningMsg, "skipped c_notlib.so: not an ELF file");
    else if (folder == scenario("partial"))
        QTest::ignoreMessage(QtWarningMsg, "b_badcount.so: item count -1");
}

// What a fixture library recorded ("<export> <item> <name> <window>" lines).
inline QString fixtureLog(void *library)
{
    using Log = const char *(*)();
    const auto log = reinterpret_cast<Log>(dlsym(library, "FixtureLog"));
    return log ? QString::fromUtf8(log()) : QStringLiteral("(no log)");
}

inline QString call(const char *exportName, int item, const QString &name, const void *window)
{
    return QStringLiteral("%1 %2 %3 %4\n")
        .arg(QLatin1String(exportName))
        .arg(item)
        .arg(name)
        .arg(quintptr(window));
}

// The parts of a main window the host fills, and a document to run items on.
struct HostWindow
{
    HostWindow()
    {
        window.setObjectName(QStringLiteral("TfmTavMain"));
        list = new QActionGroup(&window);
        list->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
        menu = window.menuBar()->addMenu(QStringLiteral("Расчет"));
        toolBar = window.addToolBar(QStringLiteral("Расчет"));
        document.setObjectName(QStringLiteral("Document"));
        host = std::make_unique<PlugInHost>(
            PlugInHostUi{&window, list, menu, toolBar, &images}, [this] {
                return documentOpen ? ActiveDocument{&document, documentName} : ActiveDocument{};
            });
    }
    ~HostWindow() { host.reset(); }

    QStringList menuCaptions() const
    {
        QStringList captions;
        for (QAction *action : menu->actions())
            captions << action->text();
        return captions;
    }

    // The captions of the tool bar's buttons, left to right.
    QStringList buttonCaptions() const
    {
        QStringList captions;
        for (QAction *place : toolBar->actions())
            if (QWidget *button = toolBar->widgetForAction(place))
                captions << button->toolTip();
        return captions;
    }

    QMainWindow window;
    QActionGroup *list = nullptr;
    QMenu *menu = nullptr;
    QToolBar *toolBar = nullptr;
    QList<QIcon> images;
    QWidget document;
    QString documentName = QStringLiteral("Документ1");
    bool documentOpen = true;
    std::unique_ptr<PlugInHost> host;
};

// The preview fixture, held loaded by the test so what it recorded outlives
// the host's load-call-free cycle.
class PreviewFixture
{
public:
    PreviewFixture() : m_handle(dlopen(PREVIEW_FIXTURE ".so", RTLD_NOW | RTLD_LOCAL))
    {
        pluginkit::setBareName(QStringLiteral("pagepeek"), QStringLiteral(PREVIEW_FIXTURE));
        clear();
    }
    ~PreviewFixture()
    {
        pluginkit::setBareName(QStringLiteral("pagepeek"), QStringLiteral("pagepeek"));
        if (m_handle)
            dlclose(m_handle);
    }
    bool loaded() const { return m_handle; }
    int calls() const { return fn<int (*)()>("FixturePreviewCalls")(); }
    QString path() const
    {
        return QString::fromUtf8(fn<const char *(*)()>("FixturePreviewPath")());
    }
    QByteArray content() const
    {
        size_t size = 0;
        const char *data = fn<const char *(*)(size_t *)>("FixturePreviewContent")(&size);
        return QByteArray(data, qsizetype(size));
    }
    // The permission bits of the page's folder while it was shown.
    int folderMode() const { return fn<int (*)()>("FixturePreviewFolderMode")(); }
    void clear() const { fn<void (*)()>("FixturePreviewClear")(); }

private:
    template <typename F> F fn(const char *name) const
    {
        return reinterpret_cast<F>(dlsym(m_handle, name));
    }
    void *m_handle;
};
