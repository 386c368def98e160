// The main window's placement: the default when none is remembered, a
// remembered one made to fit the screens there are now, and the window state
// as the settings store keeps it.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <Qt>

namespace placement {

// Three quarters of the screen, a sixth of it from the top-left corner; every
// division drops its remainder first (1024 x 768 gives 768 x 576 at 170, 128).
QRect defaultPlacement(const QSize &screen);

// The smallest window a remembered placement gives (less on a smaller screen).
constexpr int MinimumWidth = 320;
constexpr int MinimumHeight = 240;

// A remembered placement (left, top, width, height as stored, any 32-bit
// values) fitted to `screens`, the areas windows may use: the screen that
// holds most of the window, or the nearest one when it lies off every
// screen; no larger than that screen, no smaller than the minimum, and
// wholly on it, so the title bar and the menus can be reached. A settings
// file holding 2147483647 gives the whole screen, not a window of 4 GB.
QRect fitToScreens(int left, int top, int width, int height, const QList<QRect> &screens);

// "WinStat": 0 normal, 1 minimized, 2 maximized.
int stateCode(Qt::WindowStates state);
Qt::WindowStates stateFromCode(int code);

} // namespace placement
