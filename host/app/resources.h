// The program's pictures: the tool-bar image list, the icons and the splash
// background, drawn as SVG and compiled into the host library.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <initializer_list>

namespace resources {

// Registers the host library's resources; safe to call more than once.
void init();

// An SVG of the resources rendered at the given size (device-independent
// pixels), sharp on high-density screens too. A null pixmap when missing.
QPixmap svgPixmap(const QString &path, const QSize &size, qreal devicePixelRatio = 1.0);

// An icon drawn from an SVG at the given sizes, so it shows without an icon
// theme or the SVG icon-engine plug-in.
QIcon svgIcon(const QString &path, std::initializer_list<int> sides = {16, 24, 32});

QIcon programIcon();  // the program's own icon
QIcon documentIcon(); // a document window's icon

} // namespace resources
