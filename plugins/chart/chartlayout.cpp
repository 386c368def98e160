#include "chartlayout.h"

#include <QFontMetricsF>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace chart {
namespace {

constexpr qreal Margin = 6;
constexpr qreal Swatch = 9;
constexpr qreal MaxDepth = 12;
// Up to this many bars keep their labels at the full text size.
constexpr int FullTextPoints = 25;

// The step between value labels for a range: 1, 2 or 5 times a power of ten,
// giving about five labels.
double niceStep(double range)
{
    if (!(range > 0))
        return 1;
    const double raw = range / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double n = raw / magnitude;
    return (n <= 1 ? 1 : n <= 2 ? 2 : n <= 5 ? 5 : 10) * magnitude;
}

qreal markHeight(const QFontMetricsF &fm)
{
    return fm.height() + 1;
}

// The height of one bar's slot at which neither its label nor its mark
// crowds the next bar's.
qreal fullSlot(const QFontMetricsF &fm, bool marks)
{
    return std::max(fm.height() + 1, marks ? markHeight(fm) + 2 : 0.0);
}

qreal categoryLabelWidth(const Data &data, const QFontMetricsF &fm)
{
    qreal width = 0;
    for (const Point &p : data.points)
        width = std::max(width, fm.horizontalAdvance(p.label));
    return width;
}

} // namespace

ChartLayout::ChartLayout(const Data &data, const Style &style, const QSizeF &size)
    : axis(axisFor(data)), size(size), m_format(style.format)
{
    font = textFont(style);
    legendFont = categoryFont = font;
    placeAreas(data, style);
    const bool horizontal = style.view == View::Bars;
    const double first = std::ceil(axis.minimum / axis.step - 1e-9) * axis.step;
    ticks = {axis.minimum};
    for (double v = first; v <= axis.maximum + axis.step * 1e-6; v += axis.step)
        if (v > axis.minimum + axis.step * 1e-6)
            ticks.append(v);
    placeAxisLabels(horizontal);
    if (horizontal) {
        placeBars(data, style);
        if (style.marks)
            placeMarks(data, style);
    }
}

Axis ChartLayout::axisFor(const Data &data)
{
    double low = data.origin, high = data.origin;
    for (const Point &p : data.points) {
        low = std::min(low, p.value);
        high = std::max(high, p.value);
    }
    Axis a;
    a.step = niceStep(high - low > 0 ? high - low : std::max(std::abs(high), 1.0));
    a.minimum = low < data.origin ? std::floor(low / a.step) * a.step : data.origin;
    a.maximum = high > data.origin ? std::ceil(high / a.step - 1e-9) * a.step : data.origin;
    if (a.maximum <= a.minimum)
        a.maximum = a.minimum + a.step;
    return a;
}

QFont ChartLayout::textFont(const Style &style, qreal scale)
{
    QFont f = style.font;
    const qreal pixels = f.pointSizeF() > 0 ? f.pointSizeF() * 96.0 / 72.0 : f.pixelSize();
    f.setPixelSize(std::max(6, int(std::lround(pixels * scale))));
    return f;
}

qreal ChartLayout::fullTextHeight(const Data &data, const Style &style)
{
    const int n = std::min(int(data.points.size()), FullTextPoints);
    if (n == 0)
        return 0;
    const QFontMetricsF fm(textFont(style));
    const qreal title = data.title.isEmpty() ? 0 : fm.height() + 6;
    const qreal plot = n * fullSlot(fm, style.marks) + MaxDepth + fm.height() + 6;
    const qreal legendRows = std::min(int(data.legend.size()), FullTextPoints);
    const qreal legend = legendRows > 0 ? legendRows * fm.height() + 8 : 0;
    return 2 * Margin + title + std::max(plot, legend);
}

double ChartLayout::fraction(double value) const
{
    return (value - axis.minimum) / (axis.maximum - axis.minimum);
}

QString ChartLayout::text(double value) const
{
    if (m_format)
        return m_format(value);
    return QLocale().toString(value, 'g', 12);
}

void ChartLayout::placeAreas(const Data &data, const Style &style)
{
    const QFontMetricsF fm(font);
    QRectF area(Margin, Margin, size.width() - 2 * Margin, size.height() - 2 * Margin);
    if (!data.title.isEmpty()) {
        title = QRectF(area.left(), area.top(), area.width(), fm.height() + 4);
        area.setTop(title.bottom() + 2);
    }
    if (!data.legend.isEmpty()) {
        qreal width = 0;
        for (const QString &row : data.legend)
            width = std::max(width, fm.horizontalAdvance(row));
        width += Swatch + 14;
        legendRowHeight = std::min(fm.height(), area.height() / data.legend.size());
        if (legendRowHeight < fm.height())
            legendFont = textFont(style, legendRowHeight / fm.height());
        const qreal height = legendRowHeight * data.legend.size() + 8;
        legend = QRectF(area.right() - width, area.center().y() - height / 2, width, height);
        area.setRight(legend.left() - Margin);
    }
    const qreal d = style.depth ? std::clamp(area.height() * 0.05, 4.0, MaxDepth) : 0.0;
    depth = QPointF(d, -d);
    if (style.view == View::Bars) {
        qreal marks = 0;
        if (style.marks) {
            for (const Point &p : data.points)
                marks = std::max(marks, fm.horizontalAdvance(text(p.value)) + 6);
            marks += style.arrowLength;
        }
        area.adjust(categoryLabelWidth(data, fm) + 6, d, -d - marks, -(fm.height() + 6));
    } else {
        qreal widest = 0;
        for (double v = axis.minimum; v <= axis.maximum + axis.step / 2; v += axis.step)
            widest = std::max(widest, fm.horizontalAdvance(text(v)));
        const qreal labels = std::min(categoryLabelWidth(data, fm) * 0.71 + fm.height(), area.height() * 0.4);
        area.adjust(widest + 6, d + fm.height() / 2, -d - fm.height(), -labels - 4);
        labelRoom = std::max(0.0, (labels - fm.height()) / 0.71);
    }
    plot = area;
}

// Every label keeps at least a digit's width from the one before, so that
// two values never read as one ("3,4 3,5"); the axis' start always keeps its
// label and the tick after it gives way.
void ChartLayout::placeAxisLabels(bool horizontal)
{
    const QFontMetricsF fm(font);
    const qreal gap = fm.horizontalAdvance(QLatin1Char('0'));
    qreal lastEdge = -1e9;
    for (double v : ticks) {
        const QString t = text(v);
        const double f = fraction(v);
        QRectF box;
        if (horizontal) {
            const qreal x = plot.left() + f * plot.width();
            const qreal w = fm.horizontalAdvance(t);
            box = QRectF(x - w / 2, plot.bottom() + 4, w, fm.height());
            if (box.left() < lastEdge + gap)
                continue;
            lastEdge = box.right();
        } else {
            const qreal y = plot.bottom() - f * plot.height();
            box = QRectF(0, y - fm.height() / 2, plot.left() - 5, fm.height());
            if (-box.bottom() < lastEdge)
                continue;
            lastEdge = -box.top();
        }
        axisLabels.append({box, t});
    }
}

void ChartLayout::placeBars(const Data &data, const Style &style)
{
    const int n = int(data.points.size());
    if (n == 0)
        return;
    const QFontMetricsF fm(font);
    const qreal slot = plot.height() / n;
    if (slot < fm.height())
        categoryFont = textFont(style, slot / fm.height());
    const qreal thickness = std::max(1.0, slot * 0.7);
    const qreal x0 = plot.left() + fraction(data.origin) * plot.width();
    for (int i = 0; i < n; ++i) {
        const qreal centre = plot.bottom() - (i + 0.5) * slot;
        const qreal x1 = plot.left() + fraction(data.points[i].value) * plot.width();
        const QRectF bar(QPointF(std::min(x0, x1), centre - thickness / 2),
                         QPointF(std::max(x0, x1), centre + thickness / 2));
        bars.append(bar);
        barExtents.append(bar.adjusted(0, depth.y(), depth.x(), 0));
        const QFontMetricsF labelMetrics(categoryFont);
        const qreal w = std::min(labelMetrics.horizontalAdvance(data.points[i].label), plot.left() - 5);
        categoryLabels.append(
            {QRectF(plot.left() - 5 - w, centre - slot / 2, w, slot), data.points[i].label});
    }
}

// The marks are placed one by one. A mark goes to the right of its bar's end
// (to the left of a bar below the origin); where it would cover another
// bar, a label or a mark placed before, it moves on past that; a mark that
// runs out of room is left out.
void ChartLayout::placeMarks(const Data &data, const Style &style)
{
    const QFontMetricsF fm(font);
    QList<QRectF> taken = barExtents;
    for (const TextBox &t : std::as_const(categoryLabels))
        taken.append(t.box);
    for (const TextBox &t : std::as_const(axisLabels))
        taken.append(t.box);
    if (!title.isEmpty())
        taken.append(title);
    if (!legend.isEmpty())
        taken.append(legend);
    const qreal leftLimit = Margin / 2;
    const qreal rightLimit = legend.isEmpty() ? size.width() - Margin / 2 : legend.left() - 1;

    for (int i = 0; i < bars.size(); ++i) {
        const double value = data.points[i].value;
        const bool right = value >= data.origin;
        const QRectF &bar = bars[i];
        const QString t = text(value);
        const QSizeF box(fm.horizontalAdvance(t) + 6, markHeight(fm));
        const QPointF from = right ? QPointF(bar.right() + depth.x() / 2, bar.center().y() + depth.y() / 2)
                                   : QPointF(bar.left(), bar.center().y());
        QRectF place(QPointF(0, bar.center().y() - box.height() / 2), box);
        if (right)
            place.moveLeft(bar.right() + depth.x() + style.arrowLength);
        else
            place.moveRight(bar.left() - style.arrowLength);
        bool free = false;
        for (int tries = 0; tries <= taken.size(); ++tries) {
            if (place.left() < leftLimit || place.right() > rightLimit)
                break;
            const auto hit = std::find_if(taken.cbegin(), taken.cend(),
                                          [&place](const QRectF &r) { return r.intersects(place); });
            if (hit == taken.cend()) {
                free = true;
                break;
            }
            if (right)
                place.moveLeft(hit->right() + 1);
            else
                place.moveRight(hit->left() - 1);
        }
        if (!free)
            continue;
        const QPointF to(right ? place.left() : place.right(), place.center().y());
        marks.append({i, place, QLineF(from, to), t});
        taken.append(place);
    }
}

} // namespace chart
