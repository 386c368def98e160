#include "chartlayout.h"

#include <QFontMetricsF>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

namespace chart {
namespace {

constexpr qreal Margin = 6;
constexpr qreal Swatch = 9;
constexpr qreal MaxDepth = 12;
// The free room kept between the marks of every other bar, for the arrow of
// the bar between them.
constexpr qreal ArrowRoom = 3;
// cos 45°: the share of a slanted label's room that lies across the labels.
constexpr qreal Slant = 0.71;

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

// The height one line of text covers with ink, from the top of its capitals
// to the foot of its descenders, with a pixel to the next line.
qreal inkHeight(const QFontMetricsF &fm)
{
    const qreal cap = fm.capHeight() > 0 ? fm.capHeight() : fm.ascent() * 0.75;
    return cap + fm.descent() + 1;
}

QFont withPixels(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

// `full` at the largest size, from its own down to the legible minimum, at
// which `fits` holds; at the minimum where none does.
template <typename Fits> QFont fittedFont(const QFont &full, Fits fits)
{
    const int minimum = std::min(full.pixelSize(), ChartLayout::MinimumTextPixels);
    for (int pixels = full.pixelSize(); pixels > minimum; --pixels) {
        const QFont font = withPixels(full, pixels);
        if (fits(QFontMetricsF(font)))
            return font;
    }
    return withPixels(full, minimum);
}

// Every how many labels one is drawn so that lines of `font` `room` apart
// keep their ink apart.
int stepFor(const QFont &font, qreal room)
{
    if (!(room > 0))
        return 1;
    return std::max(1, int(std::ceil(inkHeight(QFontMetricsF(font)) / room - 1e-9)));
}

qreal widestLabel(const Data &data, const QFont &font)
{
    const QFontMetricsF fm(font);
    qreal width = 0;
    for (const Point &p : data.points)
        width = std::max(width, fm.horizontalAdvance(p.label));
    return width;
}

bool crosses(const QLineF &line, const QRectF &r)
{
    if (r.contains(line.p1()) || r.contains(line.p2()))
        return true;
    const QLineF edges[] = {{r.topLeft(), r.topRight()},
                            {r.topRight(), r.bottomRight()},
                            {r.bottomRight(), r.bottomLeft()},
                            {r.bottomLeft(), r.topLeft()}};
    return std::any_of(std::begin(edges), std::end(edges), [&line](const QLineF &edge) {
        return line.intersects(edge, nullptr) == QLineF::BoundedIntersection;
    });
}

} // namespace

ChartLayout::ChartLayout(const Data &data, const Style &style, const QSizeF &size)
    : axis(axisFor(data)), size(size), m_format(style.format)
{
    font = textFont(style);
    legendFont = categoryFont = markFont = font;
    QRectF area(Margin, Margin, size.width() - 2 * Margin, size.height() - 2 * Margin);
    placeTitle(data, area);
    placeLegend(data, area);
    const qreal d = style.depth ? std::clamp(area.height() * 0.05, 4.0, MaxDepth) : 0.0;
    depth = QPointF(d, -d);
    const bool horizontal = style.view == View::Bars;
    if (horizontal)
        placeBarPlot(data, style, area);
    else
        placeLinePlot(data, area);
    const double first = std::ceil(axis.minimum / axis.step - 1e-9) * axis.step;
    ticks = {axis.minimum};
    for (double v = first; v <= axis.maximum + axis.step * 1e-6; v += axis.step)
        if (v > axis.minimum + axis.step * 1e-6)
            ticks.append(v);
    placeAxisLabels(horizontal);
    if (horizontal) {
        placeBars(data);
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

QFont ChartLayout::textFont(const Style &style)
{
    const QFont &f = style.font;
    const qreal pixels = f.pointSizeF() > 0 ? f.pointSizeF() * 96.0 / 72.0 : f.pixelSize();
    return withPixels(f, std::max(MinimumTextPixels, int(std::lround(pixels))));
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

// The title, centred over the chart; the box holds its text.
void ChartLayout::placeTitle(const Data &data, QRectF &area)
{
    if (data.title.isEmpty())
        return;
    const QFontMetricsF fm(font);
    const qreal width = std::min(area.width(), fm.horizontalAdvance(data.title) + 8);
    title = QRectF(area.center().x() - width / 2, area.top(), width, fm.height() + 4);
    area.setTop(title.bottom() + 2);
}

// The legend at the right, in the middle of the height. Its rows keep the
// text size while they fit; rows that crowd go up beside the title where the
// title leaves that room, and shrink only as far as they then need; rows
// that do not fit even at the smallest text go on in further columns.
void ChartLayout::placeLegend(const Data &data, QRectF &area)
{
    if (data.legend.isEmpty())
        return;
    const int rows = int(data.legend.size());
    const QFontMetricsF full(font);
    const auto widthWith = [&data](const QFont &f) {
        const QFontMetricsF fm(f);
        qreal width = 0;
        for (const QString &row : data.legend)
            width = std::max(width, fm.horizontalAdvance(row));
        return width + Swatch + 14;
    };
    QRectF room = area;
    if ((area.height() - 8) / rows < full.height() && !title.isEmpty() &&
        title.right() + Margin < area.right() - widthWith(font))
        room.setTop(Margin);
    const qreal inner = std::max(1.0, room.height() - 8);
    const qreal smallest = inkHeight(QFontMetricsF(withPixels(font, MinimumTextPixels)));
    const int fitting = std::clamp(int(inner / smallest), 1, rows);
    const int columns = (rows + fitting - 1) / fitting;
    legendRows = (rows + columns - 1) / columns;
    legendRowHeight = std::min(inner / legendRows, full.height());
    if (legendRowHeight < full.height())
        legendFont = fittedFont(
            font, [this](const QFontMetricsF &fm) { return inkHeight(fm) <= legendRowHeight; });
    legendColumnWidth = widthWith(legendFont);
    const qreal width = legendColumnWidth * columns;
    const qreal height = legendRowHeight * legendRows + 8;
    legend = QRectF(area.right() - width, room.center().y() - height / 2, width, height);
    area.setRight(legend.left() - Margin);
}

// The bar view: category labels at the left, the value axis below, room for
// the value marks at the right. Labels and marks shrink only as far as the
// points' slots need.
void ChartLayout::placeBarPlot(const Data &data, const Style &style, QRectF area)
{
    const QFontMetricsF fm(font);
    const qreal d = depth.x();
    area.adjust(0, d, -d, -(fm.height() + 6));
    const int n = int(data.points.size());
    if (n > 0) {
        slot = area.height() / n;
        categoryFont =
            fittedFont(font, [this](const QFontMetricsF &m) { return inkHeight(m) <= slot; });
        labelStep = stepFor(categoryFont, slot);
        // Marks taller than a slot take turns: the marks of every other bar
        // must leave room for the arrow of the bar between them.
        markFont = fittedFont(
            font, [this](const QFontMetricsF &m) { return markHeight(m) + ArrowRoom <= 2 * slot; });
    }
    qreal marks = 0;
    if (style.marks) {
        const QFontMetricsF mm(markFont);
        for (const Point &p : data.points)
            marks = std::max(marks, mm.horizontalAdvance(text(p.value)) + 6);
        // Room for the second column where the marks take turns.
        if (markHeight(mm) > slot)
            marks = 2 * marks + 1;
        marks += style.arrowLength;
    }
    area.adjust(widestLabel(data, categoryFont) + 6, 0, -marks, 0);
    plot = area;
}

// The line view: value labels at the left, category labels slanted below;
// the first of them, reaching down to the left, stays inside the chart.
void ChartLayout::placeLinePlot(const Data &data, QRectF area)
{
    const QFontMetricsF fm(font);
    const qreal d = depth.x();
    qreal widest = 0;
    for (double v = axis.minimum; v <= axis.maximum + axis.step / 2; v += axis.step)
        widest = std::max(widest, fm.horizontalAdvance(text(v)));
    area.adjust(0, d + fm.height() / 2, -d - fm.height(), 0);
    const int n = int(data.points.size());
    const auto fitLabels = [&](qreal left) {
        slot = n > 0 ? (area.right() - left) / n : 0;
        const qreal across = slot * Slant;
        categoryFont =
            n > 0 ? fittedFont(font,
                               [across](const QFontMetricsF &m) { return inkHeight(m) <= across; })
                  : font;
        labelStep = stepFor(categoryFont, across);
    };
    qreal left = area.left() + widest + 6;
    fitLabels(left);
    const QFontMetricsF cm(categoryFont);
    const qreal labels =
        std::min(widestLabel(data, categoryFont) * Slant + cm.height(), area.height() * 0.4);
    labelRoom = std::max(0.0, (labels - cm.height()) / Slant);
    if (n > 0) {
        const qreal first = std::min(cm.horizontalAdvance(data.points[0].label), labelRoom);
        const qreal reach = (first + cm.height() / 2) * Slant - slot / 2;
        if (area.left() + reach > left) {
            left = area.left() + reach;
            fitLabels(left);
        }
    }
    area.setLeft(left);
    area.setBottom(area.bottom() - labels - 4);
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

void ChartLayout::placeBars(const Data &data)
{
    const int n = int(data.points.size());
    const qreal thickness = std::max(1.0, slot * 0.7);
    const qreal x0 = plot.left() + fraction(data.origin) * plot.width();
    const QFontMetricsF labelMetrics(categoryFont);
    for (int i = 0; i < n; ++i) {
        const qreal centre = plot.bottom() - (i + 0.5) * slot;
        const qreal x1 = plot.left() + fraction(data.points[i].value) * plot.width();
        const QRectF bar(QPointF(std::min(x0, x1), centre - thickness / 2),
                         QPointF(std::max(x0, x1), centre + thickness / 2));
        bars.append(bar);
        barExtents.append(bar.adjusted(0, depth.y(), depth.x(), 0));
        if ((n - 1 - i) % labelStep != 0) {
            categoryLabels.append(TextBox());
            continue;
        }
        const qreal w =
            std::min(labelMetrics.horizontalAdvance(data.points[i].label), plot.left() - 5);
        categoryLabels.append(
            {QRectF(plot.left() - 5 - w, centre - slot / 2, w, slot), data.points[i].label});
    }
}

// A mark goes beside its bar's end, to the right (to the left of a bar below
// the origin), level with the bar, its arrow straight from the bar's end. First every mark
// that finds its place free takes it, from the top bar down; then the others
// move on past what they would cover: a bar, a label, a mark or its arrow.
// A mark whose arrow would cross another mark, or that runs out of room, is
// left out.
void ChartLayout::placeMarks(const Data &data, const Style &style)
{
    const QFontMetricsF fm(markFont);
    QList<QRectF> taken = barExtents;
    for (const TextBox &t : std::as_const(categoryLabels))
        if (!t.box.isNull())
            taken.append(t.box);
    for (const TextBox &t : std::as_const(axisLabels))
        taken.append(t.box);
    if (!title.isEmpty())
        taken.append(title);
    if (!legend.isEmpty())
        taken.append(legend);
    const qreal leftLimit = Margin / 2;
    const qreal rightLimit = legend.isEmpty() ? size.width() - Margin / 2 : legend.left() - 1;
    QList<ValueMark> placed;

    // Where a mark at `box` with `arrow` must move to clear what it meets (its
    // new near edge), nothing when it is clear, or NaN when moving on cannot
    // help because its arrow crosses a mark.
    const auto obstacle = [&](const QRectF &box, const QLineF &arrow,
                              bool right) -> std::optional<qreal> {
        for (const ValueMark &m : std::as_const(placed))
            if (crosses(arrow, m.box))
                return qQNaN();
        for (const QRectF &r : std::as_const(taken))
            if (r.intersects(box))
                return right ? r.right() + 1 : r.left() - 1;
        for (const ValueMark &m : std::as_const(placed))
            if (m.box.intersects(box))
                return right ? m.box.right() + 1 : m.box.left() - 1;
        for (const ValueMark &m : std::as_const(placed))
            if (crosses(m.arrow, box))
                return right ? std::max(m.arrow.x1(), m.arrow.x2()) + 1
                             : std::min(m.arrow.x1(), m.arrow.x2()) - 1;
        return std::nullopt;
    };

    QList<bool> done(bars.size(), false);
    for (const bool moving : {false, true}) {
        for (int i = int(bars.size()) - 1; i >= 0; --i) {
            if (done[i])
                continue;
            const double value = data.points[i].value;
            const bool right = value >= data.origin;
            const QRectF &bar = bars[i];
            const QString t = text(value);
            const QPointF from(right ? bar.right() : bar.left(), bar.center().y());
            QRectF place(QPointF(0, from.y() - markHeight(fm) / 2),
                         QSizeF(fm.horizontalAdvance(t) + 6, markHeight(fm)));
            if (right)
                place.moveLeft(bar.right() + depth.x() + style.arrowLength);
            else
                place.moveRight(bar.left() - style.arrowLength);
            for (int tries = 0; tries <= taken.size() + placed.size(); ++tries) {
                if (place.left() < leftLimit || place.right() > rightLimit)
                    break;
                const QLineF arrow(from, QPointF(right ? place.left() : place.right(), from.y()));
                const std::optional<qreal> edge = obstacle(place, arrow, right);
                if (!edge) {
                    placed.append({i, place, arrow, t});
                    done[i] = true;
                    break;
                }
                if (!moving || std::isnan(*edge))
                    break;
                if (right)
                    place.moveLeft(*edge);
                else
                    place.moveRight(*edge);
            }
        }
    }
    std::sort(placed.begin(), placed.end(),
              [](const ValueMark &a, const ValueMark &b) { return a.point < b.point; });
    marks = placed;
}

} // namespace chart
