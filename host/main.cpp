// tarnavel: the program's entry. A start with files while the program runs
// (or shows its splash) hands them over and ends; otherwise it shows the
// splash, builds the main window while the splash is up, then runs the main
// window, opening the files of its command line, of later starts and dropped
// onto it.
#include "app/externalfiles.h"
#include "app/helpguide.h"
#include "app/instancelink.h"
#include "app/savefoldercheck.h"
#include "app/startup.h"
#include "filenames.h"
#include "frame/filecommands.h"
#include "frame/mainwindow.h"
#include "officebridge.h"
#include "recovery/recovery.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    startup::setIdentity();
    startup::installStyle();
    startup::installTranslations(app);

    // From argv itself (which QApplication left without its own options), so
    // that a file name that is not UTF-8 keeps its bytes.
    const QStringList arguments = commandline::arguments(argc, argv);
    const QStringList files = commandline::files(arguments, filenames::currentFolder());
    const QString instanceName = TInstanceLink::nameFor(commandline::words(arguments));
    if (!files.isEmpty() && TInstanceLink::handOver(instanceName, files))
        return EXIT_SUCCESS;
    office::warmUpFor(files); // starting while the main window is made

    // Listening from the start: a file opened while the splash is up (a second
    // double click in the file manager) joins this program instead of
    // starting another one. What comes before the main window waits for it,
    // and so does the answer: should this program die in its splash, the
    // later start opens its files itself.
    auto *link = new TInstanceLink(instanceName, &app);
    link->listen();
    link->setHolding(true);
    QStringList handedEarly;
    const QMetaObject::Connection early =
        QObject::connect(link, &TInstanceLink::filesReceived, &app,
                         [&handedEarly](const QStringList &paths) { handedEarly << paths; });

    std::unique_ptr<QWidget> window =
        startup::run([] { return std::make_unique<TfmTavMain>(); }, arguments);
    auto *mainWindow = static_cast<TfmTavMain *>(window.get());
    mainWindow->show();
    // Past the splash, with the main window made: the later starts waiting
    // are answered now, before any question at start (the default folder, a
    // recovery) can keep them waiting.
    link->setHolding(false);
    new THelpKey(mainWindow); // F1 in every window, modal dialogs and plug-ins' windows included
    savefoldercheck::check(mainWindow); // before anything writes there
    recovery::install(*mainWindow);

    auto *external = new TExternalFiles(mainWindow, [mainWindow](const QString &path) {
        mainWindow->fileCommands()->openFile(path);
    });
    QObject::disconnect(early);
    QObject::connect(link, &TInstanceLink::filesReceived, mainWindow,
                     [mainWindow, external](const QStringList &paths) {
                         mainWindow->setWindowState(
                             (mainWindow->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
                         mainWindow->raise();
                         mainWindow->activateWindow();
                         external->openFiles(paths);
                     });
    QTimer::singleShot(0, mainWindow,
                       [external, opening = files + handedEarly] { external->openFiles(opening); });
    return app.exec();
}
