// Not a test: shows the settings dialog on each of its pages and saves them as
// pictures for a person to look at.
// Usage: settings_screenshots OUTPUT-FOLDER (run it under a display or Xvfb).
#include "dialogs/settingsdialog.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const struct
    {
        TfmTavSettings::Page page;
        const char *file;
    } pages[] = {{TfmTavSettings::Page::Common, "/settings-common.png"},
                 {TfmTavSettings::Page::Margins, "/settings-margins.png"}};
    for (const auto &shown : pages) {
        TfmTavSettings dialog;
        dialog.setActivePage(shown.page);
        dialog.show();
        (void)QTest::qWaitForWindowExposed(&dialog);
        QTest::qWait(500); // the folder tree fills in the background
        dialog.grab().save(folder + QLatin1String(shown.file));
    }
    return 0;
}
