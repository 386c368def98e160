// Where everything of a chart goes, worked out once in the chart's own units
// (pixels at 96 dots per inch) and without any paint device: the title, the
// legend, the plot, the value axis with its labels, the bars with their
// category labels and the value marks. ChartRenderer paints what this
// computes, scaled onto any device, so the screen, the pictures and paper
// show the same proportions; tests check the geometry here directly.
#pragma once

#include "chartdata.h"

#include <QFont>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>

namespace chart {

// The value axis: its first and last value and the step between labels.
struct Axis
{
    double minimum = 0, maximum = 1, step = 1;
};

struct TextBox
{
    QRectF box;
    QString text;
};

// A value mark: a small label with the bar's value and the arrow that links
// it to the bar's end.
struct ValueMark
{
    int point = -1;
    QRectF box;
    QLineF arrow;
    QString text;
};

class ChartLayout
{
public:
    ChartLayout(const Data &data, const Style &style, const QSizeF &size);

    // The smallest text the chart draws, in pixels of its own units: labels,
    // legend rows and marks shrink where the points crowd, down to this size
    // and no further. Where even that does not fit, category labels are
    // thinned and value marks left out.
    static constexpr int MinimumTextPixels = 7;

    // The value axis the data gives (it does not depend on the size).
    static Axis axisFor(const Data &data);
    // The chart's font at its size in layout units.
    static QFont textFont(const Style &style);

    // Where a value lies along the value axis, from 0 (axis start) to 1.
    double fraction(double value) const;
    QString text(double value) const;

    Axis axis;
    QSizeF size;
    QRectF title, legend, plot;
    QPointF depth;       // offset of the back wall from the front
    qreal slot = 0;      // the room of one point along the category axis
    qreal labelRoom = 0; // length of a slanted category label (line view)
    int labelStep = 1;   // every labelStep-th category label is drawn,
                         // counted from the last (strongest) point
    qreal legendRowHeight = 0;
    int legendRows = 0; // rows in each column of the legend
    qreal legendColumnWidth = 0;
    QFont font;                    // the text font: title and value axis
    QFont legendFont;              // smaller than `font` only where the rows crowd
    QFont categoryFont;            // likewise for the category labels
    QFont markFont;                // likewise for the value marks
    QList<double> ticks;           // every tick of the value axis, the axis' start first
    QList<TextBox> axisLabels;     // the ticks that carry a label (none overlaps another)
    QList<TextBox> categoryLabels; // bar view: point i's label left of the plot
                                   // (empty where the labels are thinned)
    QList<QRectF> bars;            // bar view: point i's front face
    QList<QRectF> barExtents;      // the same with its 3-D faces
    QList<ValueMark> marks;        // the marks drawn, by point; a mark with
                                   // no free room is left out

private:
    void placeTitle(const Data &data, QRectF &area);
    void placeLegend(const Data &data, QRectF &area);
    void placeBarPlot(const Data &data, const Style &style, QRectF area);
    void placeLinePlot(const Data &data, QRectF area);
    void placeAxisLabels(bool horizontal);
    void placeBars(const Data &data);
    void placeMarks(const Data &data, const Style &style);

    std::function<QString(double)> m_format;
};

} // namespace chart
