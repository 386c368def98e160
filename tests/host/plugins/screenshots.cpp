// Not a test: shows the main window with the plug-ins of its folder and the
// full-report dialog, and saves both as pictures for a person to look at.
// Usage: plugins_screenshots OUTPUT-FOLDER (run it under a display or Xvfb).
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/mainwindow.h"
#include "plugins/fullreport.h"
#include "plugins/pluginhost.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    TfmTavMain main;
    main.show();
    (void)QTest::qWaitForWindowExposed(&main);
    TfmTavEditor *window = main.FileNew();
    window->Editor()->setPlainText(QStringLiteral("Вы слышите мой голос."));
    QTest::qWait(300);
    main.grab().save(folder + QStringLiteral("/mainwindow.png"));

    main.CalculatingMenu()->popup(main.mapToGlobal(QPoint(120, 40)));
    QTest::qWait(300);
    QScreen *screen = QGuiApplication::primaryScreen();
    screen->grabWindow(0).save(folder + QStringLiteral("/menu.png"));
    main.CalculatingMenu()->close();

    if (TfmFullReport *dialog = main.plugIns()->fullReport()) {
        dialog->show();
        (void)QTest::qWaitForWindowExposed(dialog);
        QTest::qWait(300);
        dialog->grab().save(folder + QStringLiteral("/fullreport.png"));
        for (int i = 0; i < 14; ++i)
            dialog->AddReportItem(QStringLiteral("Дополнительный пункт %1").arg(i + 1), 100 + i);
        QTest::qWait(300);
        dialog->grab().save(folder + QStringLiteral("/fullreport-many.png"));
        dialog->hide();
    }
    window->Editor()->document()->setModified(false);
    return 0;
}
