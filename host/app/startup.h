// The program's start-up sequence: the splash window, the main window built
// while the splash is on screen, and the splash kept up until at least
// 7,500 ms after it appeared, also when the program was started with files to
// open. The wait takes no input: a click or a key does not end it.
#pragma once

#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

class QCoreApplication;
class QWidget;

namespace startup {

constexpr qint64 SplashMinimumMs = 7500;

// Where the sequence takes the time from and how it waits. The real clock is
// monotonic; tests give one they advance themselves.
struct Clock
{
    std::function<qint64()> nowMs;
    // Keeps the splash painted for up to `ms` milliseconds, processing no input.
    std::function<void(QWidget *splash, qint64 ms)> waitMs;

    static Clock system();
};

// Shows the splash (annotated from `parameters`), creates the main window with
// `createMain` while the splash is on screen, keeps the splash up until the
// deadline, destroys it and returns the main window, not yet shown.
std::unique_ptr<QWidget> run(const std::function<std::unique_ptr<QWidget>()> &createMain,
                             const QStringList &parameters, const Clock &clock = Clock::system());

// Names the program for the desktop: its name, its desktop file and its
// icon. No display name is set: the platform would append it to the title of
// every dialog and plug-in window ("Подтвердить — Тарнавел"), whose titles
// are their designed captions alone; the main window names the program in
// its own title.
void setIdentity();

// Gives the program its style (app/scrollbarstyle.h) for every window,
// plug-ins' included.
void installStyle();

// Loads Qt's own Russian translations, so standard buttons and dialogs speak
// Russian. False when they are not installed.
bool installTranslations(QCoreApplication &app);

} // namespace startup
