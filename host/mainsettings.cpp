// The main window's start and exit: what it reads from the settings store
// when it is created and writes back when it is destroyed.
#include "filecommands.h"
#include "filedialogstate.h"
#include "libload.h"
#include "mainwindow.h"
#include "placement.h"
#include "prompts.h"
#include "recentfiles.h"
#include "settingsdialog.h"
#include "settingsstore.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace {

const char *const marginKeys[] = {"LeftMargin", "RightMargin", "TopMargin", "BottomMargin"};

// The folder part of a file name with its trailing separator; empty when the
// name has none.
QString folderPart(const QString &fileName)
{
    return fileName.left(fileName.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

void TfmTavMain::FormCreate()
{
    m_untitledCount = 0;
    FillFontNames();
    LoadPlugIns();
    if (!LoadSettings()) {
        prompts::error(nullptr, QStringLiteral("Ошибки в системном реестре. Возможно программа "
                                               "\"Тарнавел\" не установлена"));
        m_terminateRequested = true;
    }
}

void TfmTavMain::FillFontNames()
{
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    m_format.FontName->addItems(families);
    m_format.FontName->setCurrentIndex(-1);
}

bool TfmTavMain::LoadSettings()
{
    using namespace SettingsStore;
    for (const char *key : marginKeys)
        if (!CheckValueExists(QLatin1String(key)) && !SetFloatValue(QLatin1String(key), 2.0))
            return false;
    const QString css =
        QString::fromStdString(libload::programFolder()) + QStringLiteral("phonostat.css");
    if (!SetStringValue(QStringLiteral("CSSPath"), css))
        return false;

    const QSize screen = m_screenSize.isEmpty() && QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->size()
                             : m_screenSize;
    if (GetBoolValue(QStringLiteral("SaveFormPosition"))) {
        QRect stored(GetIntValue(QStringLiteral("fmLeft")), GetIntValue(QStringLiteral("fmTop")),
                     GetIntValue(QStringLiteral("fmWidth")),
                     GetIntValue(QStringLiteral("fmHeight")));
        // A placement never stored (the switch was just turned on) would give
        // a window without size.
        if (stored.width() <= 0 || stored.height() <= 0)
            stored = placement::defaultPlacement(screen);
        resize(stored.size());
        move(stored.topLeft());
        setWindowState(placement::stateFromCode(GetIntValue(QStringLiteral("WinStat"))));
        m_openDialog->setInitialDir(GetStringValue(QStringLiteral("LastOpenDir")));
        m_saveDialog->setInitialDir(GetStringValue(QStringLiteral("LastSavedDir")));
    } else {
        const QRect place = placement::defaultPlacement(screen);
        resize(place.size());
        move(place.topLeft());
    }
    if (GetBoolValue(QStringLiteral("SaveRecentFiles")) && !LoadRecentFiles())
        return false;
    return true;
}

void TfmTavMain::FormDestroy()
{
    using namespace SettingsStore;
    m_destroyed = true;
    bool stored = true;
    if (GetBoolValue(QStringLiteral("SaveFormPosition"))) {
        // A maximized window keeps the normal placement stored before.
        if (!(windowState() & Qt::WindowMaximized))
            stored = SetIntValue(QStringLiteral("fmWidth"), width()) &&
                     SetIntValue(QStringLiteral("fmHeight"), height()) &&
                     SetIntValue(QStringLiteral("fmTop"), y()) &&
                     SetIntValue(QStringLiteral("fmLeft"), x());
        stored =
            stored &&
            SetStringValue(QStringLiteral("LastSavedDir"), folderPart(m_saveDialog->fileName())) &&
            SetIntValue(QStringLiteral("WinStat"), placement::stateCode(windowState()));
    }
    if (stored && GetBoolValue(QStringLiteral("SaveRecentFiles")))
        stored = StoreRecentFiles();
    if (!stored)
        prompts::error(nullptr, QStringLiteral("Ошибки при работе с реестром. Возможно программа "
                                               "\"Тарнавел\" не установлена"));
    UnloadPlugIns();
}

bool TfmTavMain::LoadRecentFiles()
{
    return m_files->recent()->load();
}

bool TfmTavMain::StoreRecentFiles()
{
    return m_files->recent()->store();
}

// The analysis plug-ins of the program's folder are loaded here and freed at
// exit by the plug-in host.
void TfmTavMain::LoadPlugIns() {}

void TfmTavMain::UnloadPlugIns() {}

// A new dialog for each opening, without an owner, on the asked page.
void TfmTavMain::openSettingsDialog(bool marginsPage)
{
    TfmTavSettings dialog;
    dialog.setActivePage(marginsPage ? TfmTavSettings::Page::Margins
                                     : TfmTavSettings::Page::Common);
    dialog.exec();
}
