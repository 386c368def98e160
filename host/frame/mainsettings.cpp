// The main window's start and exit: what it reads from the settings store
// when it is created and writes back when it is destroyed.
#include "dialogs/filedialogstate.h"
#include "dialogs/settingsdialog.h"
#include "frame/filecommands.h"
#include "frame/mainwindow.h"
#include "frame/placement.h"
#include "frame/recentfiles.h"
#include "libload.h"
#include "settingskeys.h"
#include "settingsstore.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace {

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
    // Settings that cannot be written are no reason to stop: the run goes on
    // with what could be read, and the safety copies are still offered.
    m_settingsWarning.begin();
    LoadSettings();
    m_settingsWarning.check(nullptr, TSettingsWarning::Moment::Start);
}

void TfmTavMain::FillFontNames()
{
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    m_format.FontName->addItems(families);
    m_format.FontName->setCurrentIndex(-1);
    // The box is narrow; its list is as wide as the longest name.
    const QFontMetrics metrics(m_format.FontName->view()->font());
    int widest = 0;
    for (const QString &family : std::as_const(families))
        widest = qMax(widest, metrics.horizontalAdvance(family));
    const int frame = 2 * m_format.FontName->view()->frameWidth() +
                      m_format.FontName->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    m_format.FontName->view()->setMinimumWidth(qMax(m_format.FontName->width(), widest + frame));
}

// Every step is taken even when the store refuses a write: what can be read
// is used all the same.
void TfmTavMain::LoadSettings()
{
    using namespace SettingsStore;
    for (const char *key : settingskeys::Margins)
        if (!CheckValueExists(QLatin1String(key)))
            SetFloatValue(QLatin1String(key), 2.0);
    SetStringValue(settingskeys::CSSPath, QString::fromStdString(libload::programFolder()) +
                                              QStringLiteral("phonostat.css"));

    const QSize screen = m_screenSize.isEmpty() && QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->size()
                             : m_screenSize;
    if (GetBoolValue(settingskeys::SaveFormPosition)) {
        const int width = GetIntValue(settingskeys::FormWidth);
        const int height = GetIntValue(settingskeys::FormHeight);
        // A placement never stored (the switch was just turned on) would give
        // a window without size; one from other screens, or edited by hand,
        // is fitted to the screens there are.
        const QRect place = width <= 0 || height <= 0
                                ? placement::defaultPlacement(screen)
                                : placement::fitToScreens(GetIntValue(settingskeys::FormLeft),
                                                          GetIntValue(settingskeys::FormTop), width,
                                                          height, screenAreas());
        resize(place.size());
        move(place.topLeft());
        setWindowState(placement::stateFromCode(GetIntValue(settingskeys::WindowState)));
        m_openDialog->setInitialDir(GetStringValue(settingskeys::LastOpenDir));
        m_saveDialog->setInitialDir(GetStringValue(settingskeys::LastSavedDir));
    } else {
        const QRect place = placement::defaultPlacement(screen);
        resize(place.size());
        move(place.topLeft());
    }
    if (GetBoolValue(settingskeys::SaveRecentFiles))
        LoadRecentFiles();
}

// The areas of the screens a window may take (without the desktop's panels);
// the one screen a test gives otherwise.
QList<QRect> TfmTavMain::screenAreas() const
{
    if (!m_screenSize.isEmpty())
        return {QRect(QPoint(0, 0), m_screenSize)};
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

void TfmTavMain::FormDestroy()
{
    using namespace SettingsStore;
    m_destroyed = true;
    m_settingsWarning.begin();
    bool stored = true;
    if (GetBoolValue(settingskeys::SaveFormPosition)) {
        // A maximized window keeps the normal placement stored before.
        if (!(windowState() & Qt::WindowMaximized))
            stored = SetIntValue(settingskeys::FormWidth, width()) &&
                     SetIntValue(settingskeys::FormHeight, height()) &&
                     SetIntValue(settingskeys::FormTop, y()) &&
                     SetIntValue(settingskeys::FormLeft, x());
        stored = stored &&
                 SetStringValue(settingskeys::LastSavedDir, folderPart(m_saveDialog->fileName())) &&
                 SetIntValue(settingskeys::WindowState, placement::stateCode(windowState()));
    }
    if (stored && GetBoolValue(settingskeys::SaveRecentFiles))
        StoreRecentFiles();
    // Said once per run: not again when the start said so already.
    m_settingsWarning.check(nullptr, TSettingsWarning::Moment::Exit);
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

// A new dialog for each opening, without an owner, on the asked page.
void TfmTavMain::openSettingsDialog(bool marginsPage)
{
    TfmTavSettings dialog;
    dialog.setActivePage(marginsPage ? TfmTavSettings::Page::Margins
                                     : TfmTavSettings::Page::Common);
    dialog.exec();
}
