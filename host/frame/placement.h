// The main window's placement: the default when none is remembered, and the
// window state as the settings store keeps it.
#pragma once

#include <QRect>
#include <QSize>
#include <Qt>

namespace placement {

// Three quarters of the screen, a sixth of it from the top-left corner; every
// division drops its remainder first (1024 x 768 gives 768 x 576 at 170, 128).
QRect defaultPlacement(const QSize &screen);

// "WinStat": 0 normal, 1 minimized, 2 maximized.
int stateCode(Qt::WindowStates state);
Qt::WindowStates stateFromCode(int code);

} // namespace placement
