/*
 * Turns a picture exported by a plug-in library into an icon with a 16 and a 32 pixel version.
 * forItem finds and measures the exported record, and fromData decodes it as SVG or as a raster
 * image. A null icon from fromData means it could not be decoded; forItem replaces it, like a
 * missing or badly sized record, with the drawn placeholder, so an item always gets a picture and
 * the caller's image list keeps its numbering.
 */
#include "plugins/pluginicon.h"

#include "plugin_api.h"

#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <dlfcn.h>

Q_DECLARE_LOGGING_CATEGORY(lcPlugIns)

namespace pluginicon {

namespace {

// Pictures larger than this are no toolbar icons; the size field is not
// trusted to describe readable memory beyond it.
constexpr quint32 MaxIconBytes = 1u << 20;

constexpr int sizes[] = {16, 32};

// Keeps the proportions and centres the result on a transparent square: a 64 x 32 image at side 16
// becomes 16 x 8, drawn 4 pixels from the top.
QPixmap fitted(const QImage &image, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    const QImage scaled = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&pixmap);
    painter.drawImage((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled);
    return pixmap;
}

QPixmap rendered(QSvgRenderer &renderer, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QSizeF size = renderer.defaultSize();
    // A drawing without a usable size of its own is taken as square; an empty size could not be
    // scaled in proportion.
    if (size.isEmpty())
        size = QSizeF(side, side);
    size.scale(side, side, Qt::KeepAspectRatio);
    QPainter painter(&pixmap);
    renderer.render(&painter,
                    QRectF(QPointF((side - size.width()) / 2, (side - size.height()) / 2), size));
    return pixmap;
}

bool looksLikeSvg(const QByteArray &data)
{
    // Only the first 512 bytes are searched, so an SVG whose opening tag comes later, with no XML
    // declaration, is tried as a raster image.
    const QByteArray head = data.left(512);
    return head.contains("<svg") || head.contains("<?xml");
}

} // namespace

QIcon fromData(const QByteArray &data)
{
    QIcon icon;
    // Tested first, and final: data that looks like SVG but does not parse gives a null icon
    // without being tried as a raster image.
    if (looksLikeSvg(data)) {
        QSvgRenderer renderer(data);
        if (!renderer.isValid())
            return icon;
        for (int side : sizes)
            icon.addPixmap(rendered(renderer, side));
        return icon;
    }
    const QImage image = QImage::fromData(data);
    if (image.isNull())
        return icon;
    for (int side : sizes)
        icon.addPixmap(fitted(image, side));
    return icon;
}

QIcon forItem(void *library, int n)
{
    // Item 3 of a library has its picture under the symbol ItemIcn3; n is the number within the
    // library, not the global one.
    const QByteArray name = "ItemIcn" + QByteArray::number(n);
    const auto *exported = static_cast<const TItemIcon *>(dlsym(library, name.constData()));
    if (!exported) {
        qCDebug(lcPlugIns, "no %s: placeholder picture", name.constData());
        return placeholder();
    }
    // Checked before Data is read. The limit of 1048576 bytes also keeps the cast to int below in
    // range.
    if (!exported->Data || exported->Size == 0 || exported->Size > MaxIconBytes) {
        qCWarning(lcPlugIns, "%s: %u bytes, no picture", name.constData(), exported->Size);
        return placeholder();
    }
    // fromRawData does not copy: the bytes stay in the library's memory and are read only during
    // this call. The icon holds pixmaps of its own, so it can outlive the library.
    const QIcon icon = fromData(QByteArray::fromRawData(
        reinterpret_cast<const char *>(exported->Data), int(exported->Size)));
    if (icon.isNull()) {
        qCWarning(lcPlugIns, "%s is neither PNG nor SVG", name.constData());
        return placeholder();
    }
    return icon;
}

QIcon placeholder()
{
    QIcon icon;
    for (int side : sizes) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The shapes are given on a 16-unit grid: at side 32 the factor is 2, and the inset of 1.5
        // becomes 3 pixels.
        painter.scale(side / 16.0, side / 16.0);
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        painter.setBrush(QColor(0xE4, 0xE4, 0xE4));
        painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
        painter.setBrush(QColor(0x9A, 0x9A, 0x9A));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(6, 6, 4, 4));
        // Painting is ended before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace pluginicon
