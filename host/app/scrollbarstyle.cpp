/*
 * Draws a scroll bar in two passes of the base style: first its parts without the thumb, then the
 * thumb alone with a darkened button colour. The base style still decides the shapes, and other
 * controls pass through unchanged.
 */
#include "app/scrollbarstyle.h"

#include <QStyleFactory>
#include <QStyleOptionSlider>

TScrollBarStyle::TScrollBarStyle(const QString &base)
    : QProxyStyle(base.isEmpty() ? nullptr : QStyleFactory::create(base))
{
}

QColor TScrollBarStyle::thumbColour(const QPalette &palette)
{
    // QColor::darker(140) divides the brightness by 1.4: a button grey of 210 gives a thumb of
    // 150.
    return palette.color(QPalette::Button).darker(140);
}

void TScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                         QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The thumb is drawn in the button colour; the groove and the arrows
    // keep theirs.
    QStyleOptionSlider groove(*bar);
    groove.subControls = bar->subControls & ~SC_ScrollBarSlider;
    QProxyStyle::drawComplexControl(control, &groove, painter, widget);
    if (!(bar->subControls & SC_ScrollBarSlider))
        return;
    // Copied from the caller's option again, so the darker palette reaches the thumb alone.
    QStyleOptionSlider thumb(*bar);
    thumb.subControls = SC_ScrollBarSlider;
    thumb.palette.setColor(QPalette::Button, thumbColour(bar->palette));
    QProxyStyle::drawComplexControl(control, &thumb, painter, widget);
}
