// tarnavel: the program's entry. Shows the splash, builds the main window
// while the splash is up, then runs the main window.
#include "mainwindow.h"
#include "recovery.h"
#include "resources.h"
#include "startup.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarnavel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Тарнавел"));
    QApplication::setWindowIcon(resources::programIcon());
    startup::installTranslations(app);

    std::unique_ptr<QWidget> window = startup::run([] { return std::make_unique<TfmTavMain>(); },
                                                   QCoreApplication::arguments().mid(1));
    auto *mainWindow = static_cast<TfmTavMain *>(window.get());
    if (mainWindow->terminateRequested())
        return EXIT_FAILURE;
    mainWindow->show();
    recovery::install(*mainWindow);
    return app.exec();
}
