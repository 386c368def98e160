/*
 * Works out a default window rectangle from the screen size and converts window states to and from
 * stored numbers.
 */
#include "frame/placement.h"

namespace placement {

QRect defaultPlacement(const QSize &screen)
{
    const int w = screen.width(), h = screen.height();
    return QRect(w / 6, h / 6, (w / 4) * 3, (h / 4) * 3);
}

int stateCode(Qt::WindowStates state)
{
    // Tested first, so a window both minimized and maximized gives 1.
    if (state & Qt::WindowMinimized)
        return 1;
    if (state & Qt::WindowMaximized)
        return 2;
    return 0;
}

Qt::WindowStates stateFromCode(int code)
{
    switch (code) {
    case 1:
        return Qt::WindowMinimized;
    case 2:
        return Qt::WindowMaximized;
    default:
        return Qt::WindowNoState;
    }
}

} // namespace placement
