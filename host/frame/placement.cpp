#include "frame/placement.h"

#include <algorithm>
#include <cmath>

namespace placement {
namespace {

// A rectangle in 64 bits: stored values may be anything a 32-bit integer
// holds, and their sums must not overflow.
struct Span
{
    qint64 left, top, right, bottom; // right and bottom just past the rectangle
};

Span spanOf(const QRect &r)
{
    return {r.x(), r.y(), qint64(r.x()) + r.width(), qint64(r.y()) + r.height()};
}

qint64 overlap(qint64 a0, qint64 a1, qint64 b0, qint64 b1)
{
    return qMax<qint64>(0, qMin(a1, b1) - qMax(a0, b0));
}

// How far apart two rectangles are (0 when they touch or overlap).
double distance(const Span &a, const Span &b)
{
    const double dx = double(std::max({qint64(0), b.left - a.right, a.left - b.right}));
    const double dy = double(std::max({qint64(0), b.top - a.bottom, a.top - b.bottom}));
    return std::hypot(dx, dy);
}

// The screen that holds most of the window, else the nearest to it.
QRect screenFor(const Span &window, const QList<QRect> &screens)
{
    QRect best = screens.first();
    double bestArea = -1, bestDistance = 0;
    for (const QRect &screen : screens) {
        const Span s = spanOf(screen);
        const double area = double(overlap(window.left, window.right, s.left, s.right)) *
                            double(overlap(window.top, window.bottom, s.top, s.bottom));
        const double apart = distance(window, s);
        if (area > bestArea || (area == 0 && bestArea == 0 && apart < bestDistance)) {
            best = screen;
            bestArea = area;
            bestDistance = apart;
        }
    }
    return best;
}

} // namespace

QRect defaultPlacement(const QSize &screen)
{
    const int w = screen.width(), h = screen.height();
    return QRect(w / 6, h / 6, (w / 4) * 3, (h / 4) * 3);
}

QRect fitToScreens(int left, int top, int width, int height, const QList<QRect> &screens)
{
    if (screens.isEmpty()) // nothing known of the screens
        return defaultPlacement(QSize(1024, 768));
    const Span window{left, top, qint64(left) + qMax(width, 1), qint64(top) + qMax(height, 1)};
    const QRect screen = screenFor(window, screens);
    const int w = qBound(qMin(MinimumWidth, screen.width()), width, screen.width());
    const int h = qBound(qMin(MinimumHeight, screen.height()), height, screen.height());
    const int x =
        int(std::clamp(qint64(left), qint64(screen.x()), qint64(screen.x()) + screen.width() - w));
    const int y =
        int(std::clamp(qint64(top), qint64(screen.y()), qint64(screen.y()) + screen.height() - h));
    return QRect(x, y, w, h);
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
