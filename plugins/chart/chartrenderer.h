// Paints a chart onto any paint device: a widget at any device pixel ratio, an
// image, a printer page or an SVG generator. The chart is laid out in its own
// units (pixels at 96 dots per inch) and scaled onto the target rectangle, so
// a picture of it looks alike whatever the device's resolution.
#pragma once

#include "chartdata.h"

#include <QFontMetricsF>
#include <QRectF>

class QPainter;
class QPaintDevice;

namespace chart {

class ChartRenderer
{
public:
    ChartRenderer(const Data &data, const Style &style);

    // Paints the chart laid out on `size` units into `target` of the painter.
    void render(QPainter &painter, const QRectF &target, const QSizeF &size) const;

    // The value axis: its first and last value and the step between labels.
    struct Axis
    {
        double minimum = 0, maximum = 1, step = 1;
    };
    Axis valueAxis() const;

    // The areas of the layout for a chart of `size` units, for tests and
    // callers that place things over the chart.
    struct Layout
    {
        QRectF title, legend, plot;
        QPointF depth;       // offset of the back wall from the front
        qreal labelRoom = 0; // length of a slanted category label (line view)
    };
    Layout layout(const QSizeF &size) const;

private:
    QString text(double value) const;
    QFont font(qreal scale = 1.0, bool bold = false) const;
    qreal categoryLabelWidth() const;
    qreal markWidth() const;

    void paintTitle(QPainter &p, const Layout &l) const;
    void paintLegend(QPainter &p, const Layout &l) const;
    void paintWalls(QPainter &p, const Layout &l) const;
    void paintValueGrid(QPainter &p, const Layout &l, bool horizontal) const;
    void paintThresholds(QPainter &p, const Layout &l, bool horizontal) const;
    void paintBars(QPainter &p, const Layout &l) const;
    void paintMark(QPainter &p, const QPointF &from, double value, qreal scale) const;
    void paintLine(QPainter &p, const Layout &l) const;
    void paintCategoryLabels(QPainter &p, const Layout &l, bool horizontal) const;

    // Where a value lies along the value axis, from 0 (axis start) to 1.
    double fraction(double value) const;

    const Data &m_data;
    const Style &m_style;
    Axis m_axis;
};

} // namespace chart
