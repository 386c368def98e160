// Paints a chart onto any paint device: a widget at any device pixel ratio, an
// image, a printer page or an SVG generator. The chart is laid out in its own
// units (pixels at 96 dots per inch, see chartlayout.h) and scaled onto the
// target rectangle, so a picture of it looks alike whatever the device's
// resolution.
#pragma once

#include "chartlayout.h"

class QPainter;

namespace chart {

class ChartRenderer
{
public:
    ChartRenderer(const Data &data, const Style &style);

    // Paints the chart laid out on `size` units into `target` of the painter.
    void render(QPainter &painter, const QRectF &target, const QSizeF &size) const;

    using Axis = chart::Axis;
    Axis valueAxis() const { return ChartLayout::axisFor(m_data); }

    using Layout = ChartLayout;
    // The layout of a chart of `size` units, for tests and callers that place
    // things over the chart.
    Layout layout(const QSizeF &size) const { return ChartLayout(m_data, m_style, size); }

private:
    void paintTitle(QPainter &p, const Layout &l) const;
    void paintLegend(QPainter &p, const Layout &l) const;
    void paintWalls(QPainter &p, const Layout &l) const;
    void paintValueGrid(QPainter &p, const Layout &l, bool horizontal) const;
    void paintThresholds(QPainter &p, const Layout &l, bool horizontal) const;
    void paintBars(QPainter &p, const Layout &l) const;
    void paintMarks(QPainter &p, const Layout &l) const;
    void paintLine(QPainter &p, const Layout &l) const;
    void paintCategoryLabels(QPainter &p, const Layout &l, bool horizontal) const;

    const Data &m_data;
    const Style &m_style;
};

} // namespace chart
