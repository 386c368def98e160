// The data and the look of a chart drawn by ChartRenderer: labelled values
// along a category axis, a value axis that starts at an origin, optional
// reference lines. Bars grow from the origin towards their value, so values
// below the origin (z values below 0, say) give bars that point the other way.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace chart {

struct Point
{
    QString label;
    double value = 0.0;
    // The bar's own colour (bars only); invalid: the series colour.
    QColor color = QColor();
};

enum class View
{
    Bars, // horizontal bars: categories top to bottom, values left to right
    Line  // a line: categories left to right, values bottom to top
};

struct Data
{
    QString title;
    // Point 0 is drawn first: the lowest bar, the leftmost point of the line.
    QList<Point> points;
    // The legend's rows, top to bottom; none hides the legend.
    QStringList legend;
    // Bars start here. The value axis starts here too, unless a value lies
    // below it; its end follows the largest value.
    double origin = 0.0;
    // Values at which a dashed line crosses the plot (significance levels).
    QList<double> thresholds;
};

struct Style
{
    View view = View::Bars;
    bool depth = true;       // 3-D look
    bool marks = true;       // value marks with arrows at the bar ends
    int arrowLength = 20;    // pixels from the bar end to its mark
    QColor background = Qt::white;  // an invalid colour paints no background
    QColor seriesColor = Qt::red;
    QColor titleColor = Qt::blue;
    // The text font. Its point size is taken at 96 dots per inch, so the chart
    // looks the same on the screen, in a picture and on paper.
    QFont font;
    // How values are written in the marks and on the axis; the default is
    // the shortest form in the user's locale.
    std::function<QString(double)> format;
};

} // namespace chart
