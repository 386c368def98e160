/*
 * Runs the start-up around a splash window: run() shows it, creates the main window meanwhile,
 * waits out the rest of the minimum time and hands the main window to the caller. The minimum time
 * is measured and waited through a Clock; only the short wait for the splash's first painting uses
 * its own timer. The remaining functions set the application-wide identity, style and
 * translations.
 */
#include "app/startup.h"

#include "app/resources.h"
#include "app/scrollbarstyle.h"
#include "app/splash.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

namespace startup {
namespace {

// Lets the window system map and expose the splash, so it is painted before
// the main window's creation keeps the thread busy. Input waits.
void paintAtOnce(QWidget *splash)
{
    QElapsedTimer waited;
    waited.start();
    splash->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The wait ends after about 250 ms even if the window is never reported as exposed, so the
    // start cannot hang here.
    while (splash->windowHandle() && !splash->windowHandle()->isExposed() &&
           waited.elapsed() < 250) {
        QThread::msleep(5);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    splash->repaint();
}

} // namespace

Clock Clock::system()
{
    Clock clock;
    // Shared, because copies of the clock copy the function too, and all of them must read the
    // same timer.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    clock.nowMs = [timer] { return timer->elapsed(); };
    clock.waitMs = [](QWidget *splash, qint64 ms) {
        splash->repaint();
        QEventLoop loop;
        QTimer::singleShot(int(ms), &loop, &QEventLoop::quit);
        // No click or key is processed while the splash waits.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    };
    return clock;
}

std::unique_ptr<QWidget> run(const std::function<std::unique_ptr<QWidget>()> &createMain,
                             const QStringList &parameters, const Clock &clock)
{
    auto splash = std::make_unique<TfmSplash>(parameters);
    splash->show();
    const qint64 deadline = clock.nowMs() + SplashMinimumMs;
    paintAtOnce(splash.get());

    std::unique_ptr<QWidget> mainWindow = createMain();

    splash->repaint();
    // If createMain took 3,000 ms, about 4,500 remain; if it took 8,000, the loop is skipped. The
    // time is read again after each wait, so one that ends early is followed by another.
    for (qint64 now = clock.nowMs(); now < deadline; now = clock.nowMs())
        clock.waitMs(splash.get(), deadline - now);
    splash->hide();
    splash.reset();
    return mainWindow;
}

void setIdentity()
{
    QApplication::setApplicationName(QStringLiteral("tarnavel"));
    QApplication::setDesktopFileName(QStringLiteral("example.tarnavel.Tarnavel"));
    QApplication::setWindowIcon(resources::programIcon());
}

void installStyle()
{
    // QApplication takes ownership of the style.
    QApplication::setStyle(new TScrollBarStyle);
}

bool installTranslations(QCoreApplication &app)
{
    // installTranslator() does not take ownership; the application as parent keeps the translator
    // alive and deletes it.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return true;
}

} // namespace startup
