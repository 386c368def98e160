/*
 * Turns the SVG pictures compiled into the library into pixmaps and icons. Both svgPixmap and
 * svgIcon register the resources first, so callers need no init of their own, and both draw
 * through render. An unreadable picture yields a null pixmap or an empty icon.
 */
#include "app/resources.h"

#include <QPainter>
#include <QSvgRenderer>

// Q_INIT_RESOURCE must stand outside any namespace.
static void initHostResources()
{
    Q_INIT_RESOURCE(host);
}

namespace resources {

void init()
{
    // The static's initializer runs once, on the first call; later calls cost only a check.
    static const bool done = (initHostResources(), true);
    Q_UNUSED(done);
}

namespace {

QPixmap render(QSvgRenderer &renderer, const QSize &size, qreal devicePixelRatio)
{
    // The pixmap is made in real pixels: 536 by 377 at ratio 2 gives 1072 by 754. The ratio is set
    // only after drawing, so the painter's coordinates stay unscaled, and the inner block ends the
    // painter before that change.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace

QPixmap svgPixmap(const QString &path, const QSize &size, qreal devicePixelRatio)
{
    init();
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    return render(renderer, size, devicePixelRatio);
}

QIcon svgIcon(const QString &path, std::initializer_list<int> sides)
{
    init();
    QSvgRenderer renderer(path);
    QIcon icon;
    if (!renderer.isValid())
        return icon;
    for (int side : sides)
        icon.addPixmap(render(renderer, QSize(side, side), 1.0));
    return icon;
}

QIcon programIcon()
{
    // Built on first use and then kept, as pixmaps need a running QGuiApplication and could not be
    // made during static initialization.
    static const QIcon icon =
        svgIcon(QStringLiteral(":/tarnavel/images/tarnavel.svg"), {16, 24, 32, 48, 64, 128});
    return icon;
}

QIcon documentIcon()
{
    static const QIcon icon = svgIcon(QStringLiteral(":/tarnavel/images/document.svg"));
    return icon;
}

} // namespace resources
