/*
 * Lays out and paints a chart in its own units, then scales it onto the painter's target. The
 * value axis is computed once in the constructor; render() derives a Layout from it, the style and
 * the text sizes, and hands that Layout to the paint methods, which place values through
 * fraction(). Painting goes from back to front, so the order of calls in render() decides what
 * covers what. Measuring and painting share paddings and formulas, so a change on one side needs
 * its match on the other.
 */
#include "chartrenderer.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace chart {
namespace {

constexpr qreal Margin = 6;
constexpr qreal Swatch = 9;
const QColor AxisColor(80, 80, 80);
const QColor GridColor(190, 190, 190);
const QColor MarkBack(255, 255, 225);

// The step between value labels for a range: 1, 2 or 5 times a power of ten,
// giving about five labels.
double niceStep(double range)
{
    // Written as a negated comparison so that NaN takes this exit too, along with zero and
    // negative ranges that log10 could not handle.
    if (!(range > 0))
        return 1;
    // For a range of 12, raw is 2.4 and magnitude 1, so n is 2.4 and the step becomes 5. For 40,
    // raw and n are 8 and the step becomes 10.
    const double raw = range / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double n = raw / magnitude;
    return (n <= 1 ? 1 : n <= 2 ? 2 : n <= 5 ? 5 : 10) * magnitude;
}

} // namespace

ChartRenderer::ChartRenderer(const Data &data, const Style &style) : m_data(data), m_style(style)
{
    // Data and style are held by reference and must outlive the renderer. The axis is a snapshot:
    // values changed after this point would be drawn against the old range.
    m_axis = valueAxis();
}

ChartRenderer::Axis ChartRenderer::valueAxis() const
{
    double low = m_data.origin, high = m_data.origin;
    for (const Point &p : m_data.points) {
        low = std::min(low, p.value);
        high = std::max(high, p.value);
    }
    Axis axis;
    // With no spread the step comes from the size of the origin, taken as at least 1: an origin of
    // 0 without points gives a step of 0.2.
    axis.step = niceStep(high - low > 0 ? high - low : std::max(std::abs(high), 1.0));
    // Only an end that a value pushes off the origin is rounded outwards to a multiple of the
    // step: origin 0 with values from -3 to 12 gives step 5 and an axis from -5 to 15. The 1e-9
    // keeps rounding noise from adding a step at the top.
    axis.minimum = low < m_data.origin ? std::floor(low / axis.step) * axis.step : m_data.origin;
    axis.maximum = high > m_data.origin ? std::ceil(high / axis.step - 1e-9) * axis.step
                                        : m_data.origin;
    // When no value departs from the origin both ends coincide; one step of length keeps
    // fraction() from dividing by zero.
    if (axis.maximum <= axis.minimum)
        axis.maximum = axis.minimum + axis.step;
    return axis;
}

double ChartRenderer::fraction(double value) const
{
    // Not clamped: values off the axis give results below 0 or above 1, which paintThresholds()
    // relies on to skip them.
    return (value - m_axis.minimum) / (m_axis.maximum - m_axis.minimum);
}

QString ChartRenderer::text(double value) const
{
    if (m_style.format)
        return m_style.format(value);
    // Twelve significant digits hide the binary noise of repeated additions: 0.30000000000000004
    // is written as 0.3, with the locale's decimal sign.
    return QLocale().toString(value, 'g', 12);
}

QFont ChartRenderer::font(qreal scale, bool bold) const
{
    QFont f = m_style.font;
    // A font set in pixels reports no positive point size, so its pixel size is used; otherwise 9
    // points become 12 pixels. Setting the result in pixels keeps text independent of the device's
    // resolution, and 6 is the floor for small scales.
    const qreal pixels = f.pointSizeF() > 0 ? f.pointSizeF() * 96.0 / 72.0 : f.pixelSize();
    f.setPixelSize(std::max(6, int(std::lround(pixels * scale))));
    f.setBold(bold || f.bold());
    return f;
}

qreal ChartRenderer::categoryLabelWidth() const
{
    const QFontMetricsF fm(font());
    qreal width = 0;
    for (const Point &p : m_data.points)
        width = std::max(width, fm.horizontalAdvance(p.label));
    return width;
}

qreal ChartRenderer::markWidth() const
{
    if (!m_style.marks)
        return 0;
    const QFontMetricsF fm(font());
    qreal width = 0;
    // The 6 is the padding paintMark() gives its label box; the two must agree. The text is
    // measured at full scale, so shrunken marks need no more than this.
    for (const Point &p : m_data.points)
        width = std::max(width, fm.horizontalAdvance(text(p.value)) + 6);
    return width + m_style.arrowLength;
}

ChartRenderer::Layout ChartRenderer::layout(const QSizeF &size) const
{
    Layout l;
    const QFontMetricsF fm(font());
    QRectF area(Margin, Margin, size.width() - 2 * Margin, size.height() - 2 * Margin);
    if (!m_data.title.isEmpty()) {
        l.title = QRectF(area.left(), area.top(), area.width(), fm.height() + 4);
        area.setTop(l.title.bottom() + 2);
    }
    if (!m_data.legend.isEmpty()) {
        qreal width = 0;
        for (const QString &row : m_data.legend)
            width = std::max(width, fm.horizontalAdvance(row));
        width += Swatch + 14;
        // Rows that would not fit are squeezed: 20 rows in a height of 200 get 10 units each even
        // if the font is 16 high. The 8 added below is padding, which paintLegend() takes off
        // again to recover this row height.
        const qreal rowHeight = std::min(fm.height(), area.height() / m_data.legend.size());
        const qreal height = rowHeight * m_data.legend.size() + 8;
        l.legend = QRectF(area.right() - width, area.center().y() - height / 2, width, height);
        area.setRight(l.legend.left() - Margin);
    }
    // Five percent of the remaining height, within 4 to 12 units: 100 gives 5, 300 gives 12. The y
    // part is negative because y grows downwards, so the back wall sits up and to the right.
    const qreal depth = m_style.depth ? std::clamp(area.height() * 0.05, 4.0, 12.0) : 0.0;
    l.depth = QPointF(depth, -depth);
    if (m_style.view == View::Bars) {
        area.adjust(categoryLabelWidth() + 6, depth, -depth - markWidth(), -(fm.height() + 6));
    } else {
        qreal widest = 0;
        for (double v = m_axis.minimum; v <= m_axis.maximum + m_axis.step / 2; v += m_axis.step)
            widest = std::max(widest, fm.horizontalAdvance(text(v)));
        // Labels slant at 45 degrees, so one 100 wide and 16 high needs about 71 + 16 = 87 units,
        // capped at 40 percent of the height. labelRoom turns the granted height back into text
        // length: a cap of 60 leaves (60 - 16) / 0.71, about 62.
        const qreal labels = std::min(categoryLabelWidth() * 0.71 + fm.height(), area.height() * 0.4);
        area.adjust(widest + 6, depth + fm.height() / 2, -depth - fm.height(), -labels - 4);
        l.labelRoom = std::max(0.0, (labels - fm.height()) / 0.71);
    }
    l.plot = area;
    return l;
}

void ChartRenderer::render(QPainter &p, const QRectF &target, const QSizeF &size) const
{
    // An empty size would divide by zero in the scaling below; leaving before save() keeps save
    // and restore paired.
    if (size.isEmpty())
        return;
    p.save();
    p.translate(target.topLeft());
    p.scale(target.width() / size.width(), target.height() / size.height());
    if (m_style.background.isValid())
        p.fillRect(QRectF(QPointF(0, 0), size), m_style.background);
    const Layout l = layout(size);
    const bool horizontal = m_style.view == View::Bars;
    paintTitle(p, l);
    paintLegend(p, l);
    // A small chart can leave a tiny or even negative plot area; title and legend are still
    // painted then.
    if (l.plot.width() > 4 && l.plot.height() > 4) {
        paintWalls(p, l);
        paintValueGrid(p, l, horizontal);
        paintThresholds(p, l, horizontal);
        paintCategoryLabels(p, l, horizontal);
        if (horizontal)
            paintBars(p, l);
        else
            paintLine(p, l);
    }
    p.restore();
}

void ChartRenderer::paintTitle(QPainter &p, const Layout &l) const
{
    if (l.title.isEmpty())
        return;
    p.setFont(font());
    p.setPen(m_style.titleColor);
    p.drawText(l.title, Qt::AlignCenter, m_data.title);
}

void ChartRenderer::paintLegend(QPainter &p, const Layout &l) const
{
    if (l.legend.isEmpty())
        return;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(AxisColor);
    p.setBrush(Qt::white);
    p.drawRect(l.legend);
    const qreal rowHeight = (l.legend.height() - 8) / m_data.legend.size();
    const QFontMetricsF fm(font());
    p.setFont(rowHeight < fm.height() ? font(rowHeight / fm.height()) : font());
    for (int i = 0; i < m_data.legend.size(); ++i) {
        const qreal top = l.legend.top() + 4 + i * rowHeight;
        const qreal swatch = std::min(Swatch, rowHeight - 2);
        p.setPen(Qt::black);
        p.setBrush(m_style.seriesColor);
        p.drawRect(QRectF(l.legend.left() + 5, top + (rowHeight - swatch) / 2, swatch, swatch));
        p.drawText(QRectF(l.legend.left() + Swatch + 9, top, l.legend.width() - Swatch - 10, rowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, m_data.legend[i]);
    }
}

void ChartRenderer::paintWalls(QPainter &p, const Layout &l) const
{
    const QRectF &r = l.plot;
    const QPointF d = l.depth;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(AxisColor, 1));
    if (d.isNull()) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(r.translated(d));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawPolygon(QPolygonF({r.topLeft(), r.topLeft() + d, r.bottomLeft() + d, r.bottomLeft()}));
    p.drawPolygon(QPolygonF({r.bottomLeft(), r.bottomLeft() + d, r.bottomRight() + d, r.bottomRight()}));
}

void ChartRenderer::paintValueGrid(QPainter &p, const Layout &l, bool horizontal) const
{
    const QRectF &r = l.plot;
    const QRectF back = r.translated(l.depth);
    const QFontMetricsF fm(font());
    p.setFont(font());
    // The axis may start between multiples of the step, so its start is listed by itself: from 1
    // to 15 with step 5 the ticks are 1, 5, 10 and 15. The 1e-6 tolerances keep the end in and a
    // start that is itself a multiple from appearing twice.
    const double first = std::ceil(m_axis.minimum / m_axis.step - 1e-9) * m_axis.step;
    QList<double> ticks{m_axis.minimum};
    for (double v = first; v <= m_axis.maximum + m_axis.step * 1e-6; v += m_axis.step)
        if (v > m_axis.minimum + m_axis.step * 1e-6)
            ticks.append(v);
    // A label that would touch the one before it is left out (the axis'
    // start stays).
    qreal lastEdge = -1e9;
    for (double v : ticks) {
        const double f = fraction(v);
        p.setRenderHint(QPainter::Antialiasing, false);
        // The axis itself marks the first value; grid lines mark the others.
        const bool grid = v > m_axis.minimum;
        if (horizontal) {
            const qreal x = r.left() + f * r.width();
            p.setPen(QPen(GridColor, 1, Qt::DotLine));
            if (grid)
                p.drawLine(QPointF(x + l.depth.x(), back.top()), QPointF(x + l.depth.x(), back.bottom()));
            p.setPen(AxisColor);
            p.drawLine(QPointF(x, r.bottom()), QPointF(x, r.bottom() + 3));
            const QString t = text(v);
            const qreal w = fm.horizontalAdvance(t);
            if (x - w / 2 < lastEdge + 4)
                continue;
            lastEdge = x + w / 2;
            p.drawText(QRectF(x - w / 2 - 2, r.bottom() + 4, w + 4, fm.height()), Qt::AlignCenter, t);
        } else {
            const qreal y = r.bottom() - f * r.height();
            p.setPen(QPen(GridColor, 1, Qt::DotLine));
            if (grid)
                p.drawLine(QPointF(back.left(), y + l.depth.y()), QPointF(back.right(), y + l.depth.y()));
            p.setPen(AxisColor);
            p.drawLine(QPointF(r.left() - 3, y), QPointF(r.left(), y));
            // Going up, y falls, so edges are negated to grow as on the horizontal axis. With
            // height 16, a label at y 200 sets lastEdge to -192; one at 190 gives -198 and is left
            // out, one at 180 gives -188 and is drawn.
            if (-(y + fm.height() / 2) < lastEdge)
                continue;
            lastEdge = -(y - fm.height() / 2);
            p.drawText(QRectF(0, y - fm.height() / 2, r.left() - 5, fm.height()),
                       Qt::AlignRight | Qt::AlignVCenter, text(v));
        }
    }
}

void ChartRenderer::paintThresholds(QPainter &p, const Layout &l, bool horizontal) const
{
    const QRectF &r = l.plot;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(AxisColor, 1, Qt::DashLine));
    for (double t : m_data.thresholds) {
        const double f = fraction(t);
        if (f < 0 || f > 1)
            continue;
        if (horizontal) {
            const qreal x = r.left() + f * r.width();
            p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        } else {
            const qreal y = r.bottom() - f * r.height();
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        }
    }
}

void ChartRenderer::paintCategoryLabels(QPainter &p, const Layout &l, bool horizontal) const
{
    const int n = int(m_data.points.size());
    if (n == 0)
        return;
    const QRectF &r = l.plot;
    const QFontMetricsF fm(font());
    p.setPen(Qt::black);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (horizontal) {
        // Each category gets an equal slot, counted from the bottom: four points in a height of
        // 200 have their centres 25, 75, 125 and 175 above the axis. paintBars() uses the same
        // formula, which keeps labels level with their bars.
        const qreal slot = r.height() / n;
        p.setFont(slot < fm.height() ? font(slot / fm.height()) : font());
        for (int i = 0; i < n; ++i) {
            const qreal y = r.bottom() - (i + 0.5) * slot;
            p.drawText(QRectF(0, y - slot / 2, r.left() - 5, slot), Qt::AlignRight | Qt::AlignVCenter,
                       m_data.points[i].label);
        }
        return;
    }
    const qreal slot = r.width() / n;
    p.setFont(slot < fm.height() ? font(slot / fm.height()) : font());
    for (int i = 0; i < n; ++i) {
        const qreal x = r.left() + (i + 0.5) * slot;
        p.save();
        p.translate(x, r.bottom() + 4);
        // The text's right end sits at the rotated origin, so each label rises from the lower left
        // to its point. The save and restore around it keep shifts and rotations from adding up
        // over the labels.
        p.rotate(-45);
        const QString label =
            QFontMetricsF(p.font()).elidedText(m_data.points[i].label, Qt::ElideRight, l.labelRoom);
        const qreal w = QFontMetricsF(p.font()).horizontalAdvance(label);
        p.drawText(QRectF(-w, -fm.height() / 2, w, fm.height()), Qt::AlignRight | Qt::AlignVCenter, label);
        p.restore();
    }
}

void ChartRenderer::paintBars(QPainter &p, const Layout &l) const
{
    const int n = int(m_data.points.size());
    if (n == 0)
        return;
    const QRectF &r = l.plot;
    const QPointF d = l.depth;
    const qreal slot = r.height() / n;
    const qreal thickness = std::max(1.0, slot * 0.7);
    const qreal x0 = r.left() + fraction(m_data.origin) * r.width();
    // Marks of crowded bars shrink with them, as their labels do.
    const qreal lineHeight = QFontMetricsF(font()).height() + 1;
    // A slot of 12 with a line height of 16 scales the marks to 0.75; below 0.6 they shrink no
    // further.
    const qreal markScale = slot < lineHeight ? std::max(0.6, slot / lineHeight) : 1.0;
    for (int i = 0; i < n; ++i) {
        const double value = m_data.points[i].value;
        const QColor face = m_data.points[i].color.isValid() ? m_data.points[i].color : m_style.seriesColor;
        const qreal x1 = r.left() + fraction(value) * r.width();
        const qreal top = r.bottom() - (i + 0.5) * slot - thickness / 2;
        const QRectF bar(QPointF(std::min(x0, x1), top), QPointF(std::max(x0, x1), top + thickness));
        p.setPen(QPen(face.darker(160), 1));
        if (!d.isNull()) {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setBrush(face.lighter(140));
            p.drawPolygon(QPolygonF({bar.topLeft(), bar.topLeft() + d, bar.topRight() + d, bar.topRight()}));
            p.setBrush(face.darker(130));
            p.drawPolygon(
                QPolygonF({bar.topRight(), bar.topRight() + d, bar.bottomRight() + d, bar.bottomRight()}));
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(face);
        p.drawRect(bar);
        if (m_style.marks) {
            // Bars to the right start their mark past the side face. paintMark() picks the arrow's
            // direction with the same comparison, so the two must stay alike.
            const qreal endX = value >= m_data.origin ? bar.right() + d.x() : bar.left();
            paintMark(p, QPointF(endX, top + thickness / 2 + d.y() / 2), value, markScale);
        }
    }
}

// A value mark: an arrow from the bar's end to a small label with the value.
void ChartRenderer::paintMark(QPainter &p, const QPointF &from, double value, qreal scale) const
{
    const bool right = value >= m_data.origin;
    const qreal dir = right ? 1 : -1;
    const QPointF to = from + QPointF(dir * m_style.arrowLength, 0);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(AxisColor, 1));
    p.drawLine(from + QPointF(dir * 2, 0), to);
    p.setBrush(AxisColor);
    p.drawPolygon(QPolygonF({from + QPointF(dir * 1, 0), from + QPointF(dir * 5, -2.5),
                             from + QPointF(dir * 5, 2.5)}));
    const QFont markFont = font(scale);
    const QFontMetricsF fm(markFont);
    const QString t = text(value);
    const qreal w = fm.horizontalAdvance(t) + 6;
    const qreal h = fm.height() + 1;
    const QRectF box(right ? to.x() : to.x() - w, to.y() - h / 2, w, h);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(AxisColor);
    p.setBrush(MarkBack);
    p.drawRect(box);
    p.setFont(markFont);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, t);
}

void ChartRenderer::paintLine(QPainter &p, const Layout &l) const
{
    const int n = int(m_data.points.size());
    if (n == 0)
        return;
    const QRectF &r = l.plot;
    const QPointF d = l.depth;
    const qreal slot = r.width() / n;
    QPolygonF line;
    for (int i = 0; i < n; ++i)
        line << QPointF(r.left() + (i + 0.5) * slot,
                        r.bottom() - fraction(m_data.points[i].value) * r.height());
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor c = m_style.seriesColor;
    // Depth turns each segment into a ribbon between the front line and its shifted copy; it goes
    // first so that the line stays on top.
    if (!d.isNull()) {
        p.setPen(QPen(c.darker(160), 1));
        p.setBrush(c.lighter(140));
        for (int i = 0; i + 1 < n; ++i)
            p.drawPolygon(QPolygonF({line[i], line[i] + d, line[i + 1] + d, line[i + 1]}));
        if (n == 1)
            p.drawLine(line[0], line[0] + d);
    }
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(line);
    // A polyline of one point draws nothing, so a single value is shown as a dot.
    if (n == 1)
        p.drawEllipse(line[0], 2, 2);
}

} // namespace chart
