/*
 * Paints a bar or line chart through a QPainter from geometry worked out beforehand; only the
 * slanted labels of the line view are still cut and turned here. Control enters at render, which
 * maps layout units onto the target rectangle and then runs the painting steps from back to front,
 * so what comes later covers what came before. The steps share the painter's pen, brush, font and
 * antialiasing hint and do not put them back, so a step has to set what it relies on. Bars and
 * data points are matched by index.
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

// Has to agree with the swatch size in the layout, which makes a legend column as wide as its
// widest row plus 9 + 14. For a 50 wide row the column is 73, and the text box runs from 18 to 72.
constexpr qreal Swatch = 9;
const QColor AxisColor(80, 80, 80);
const QColor GridColor(190, 190, 190);
const QColor MarkBack(255, 255, 225);

} // namespace

ChartRenderer::ChartRenderer(const Data &data, const Style &style) : m_data(data), m_style(style) {}

void ChartRenderer::render(QPainter &p, const QRectF &target, const QSizeF &size) const
{
    if (size.isEmpty())
        return;
    p.save();
    p.translate(target.topLeft());
    // From here on everything is in layout units. A 400 x 300 chart on a 1200 x 900 target is
    // scaled by 3, pen widths and text included; unequal ratios stretch the picture.
    p.scale(target.width() / size.width(), target.height() / size.height());
    if (m_style.background.isValid())
        p.fillRect(QRectF(QPointF(0, 0), size), m_style.background);
    const Layout l = layout(size);
    const bool horizontal = m_style.view == View::Bars;
    paintTitle(p, l);
    paintLegend(p, l);
    // Labels and legend can use up a small chart. The title and legend are still painted then, and
    // the painter is restored in either case.
    if (l.plot.width() > 4 && l.plot.height() > 4) {
        paintWalls(p, l);
        paintValueGrid(p, l, horizontal);
        paintThresholds(p, l, horizontal);
        paintCategoryLabels(p, l, horizontal);
        if (horizontal) {
            paintBars(p, l);
            // After every bar, so that none covers a mark.
            paintMarks(p, l);
        } else {
            paintLine(p, l);
        }
    }
    p.restore();
}

void ChartRenderer::paintTitle(QPainter &p, const Layout &l) const
{
    if (l.title.isEmpty())
        return;
    p.setFont(l.font);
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
    const qreal rowHeight = l.legendRowHeight;
    p.setFont(l.legendFont);
    for (int i = 0; i < m_data.legend.size(); ++i) {
        // Rows fill one column before the next: with 4 rows to a column, row 5 goes to column 1,
        // place 1. A legend with a box has at least one row per column, so the divisor is not 0.
        const qreal left = l.legend.left() + (i / l.legendRows) * l.legendColumnWidth;
        const qreal top = l.legend.top() + 4 + (i % l.legendRows) * rowHeight;
        // Crowded rows get a smaller swatch, so that neighbours stay apart: a row 8 high gives 6,
        // with one unit free above and below.
        const qreal swatch = std::min(Swatch, rowHeight - 2);
        p.setPen(Qt::black);
        p.setBrush(m_style.seriesColor);
        p.drawRect(QRectF(left + 5, top + (rowHeight - swatch) / 2, swatch, swatch));
        p.drawText(QRectF(left + Swatch + 9, top, l.legendColumnWidth - Swatch - 10, rowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, m_data.legend[i]);
    }
}

void ChartRenderer::paintWalls(QPainter &p, const Layout &l) const
{
    const QRectF &r = l.plot;
    const QPointF d = l.depth;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(AxisColor, 1));
    // A flat chart has a depth of (0, -0.0); isNull ignores the sign, so it is recognised here.
    if (d.isNull()) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(r.translated(d));
    p.setRenderHint(QPainter::Antialiasing, true);
    // The left wall and the floor join the front edges of the plot to the back wall. Their slanted
    // edges need antialiasing, while the upright rectangle stays sharper without it.
    p.drawPolygon(QPolygonF({r.topLeft(), r.topLeft() + d, r.bottomLeft() + d, r.bottomLeft()}));
    p.drawPolygon(QPolygonF({r.bottomLeft(), r.bottomLeft() + d, r.bottomRight() + d, r.bottomRight()}));
}

void ChartRenderer::paintValueGrid(QPainter &p, const Layout &l, bool horizontal) const
{
    const QRectF &r = l.plot;
    const QRectF back = r.translated(l.depth);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (double v : l.ticks) {
        const double f = l.fraction(v);
        // The axis itself marks the first value; grid lines mark the others.
        const bool grid = v > l.axis.minimum;
        // The tick sits on the front edge but its grid line lies on the back wall, shifted by the
        // depth. With the plot from 50 to 250 and a depth of 10, a value halfway has its tick at
        // 150 and its line at 160.
        if (horizontal) {
            const qreal x = r.left() + f * r.width();
            p.setPen(QPen(GridColor, 1, Qt::DotLine));
            if (grid)
                p.drawLine(QPointF(x + l.depth.x(), back.top()), QPointF(x + l.depth.x(), back.bottom()));
            p.setPen(AxisColor);
            p.drawLine(QPointF(x, r.bottom()), QPointF(x, r.bottom() + 3));
        } else {
            const qreal y = r.bottom() - f * r.height();
            p.setPen(QPen(GridColor, 1, Qt::DotLine));
            if (grid)
                p.drawLine(QPointF(back.left(), y + l.depth.y()), QPointF(back.right(), y + l.depth.y()));
            p.setPen(AxisColor);
            p.drawLine(QPointF(r.left() - 3, y), QPointF(r.left(), y));
        }
    }
    p.setFont(l.font);
    p.setPen(AxisColor);
    // In the bar view the box is exactly the measured text width, so the extra units leave slack
    // for rounding. In the line view they move the text's right edge to the outer end of the tick.
    for (const TextBox &label : l.axisLabels)
        p.drawText(label.box.adjusted(-2, 0, 2, 0),
                   horizontal ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter), label.text);
}

void ChartRenderer::paintThresholds(QPainter &p, const Layout &l, bool horizontal) const
{
    const QRectF &r = l.plot;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(AxisColor, 1, Qt::DashLine));
    for (double t : m_data.thresholds) {
        const double f = l.fraction(t);
        // The axis range follows the points and the origin, not the thresholds, so a threshold can
        // fall outside it: 5 on an axis from 0 to 4 gives 1.25 and is skipped.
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
    p.setPen(Qt::black);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (horizontal) {
        p.setFont(l.categoryFont);
        // Thinned labels are empty boxes kept in the list to hold their index, and they draw
        // nothing.
        for (const TextBox &label : l.categoryLabels)
            p.drawText(label.box, Qt::AlignRight | Qt::AlignVCenter, label.text);
        return;
    }
    p.setFont(l.categoryFont);
    const QFontMetricsF fm(l.categoryFont);
    for (int i = 0; i < n; ++i) {
        // Counting back from the last point means it keeps its label: 8 points with a step of 3
        // label indices 7, 4 and 1.
        if ((n - 1 - i) % l.labelStep != 0)
            continue;
        const qreal x = r.left() + (i + 0.5) * l.slot;
        p.save();
        // The origin moves to just below the point's slot centre before turning, and the text is
        // laid from -w to 0, so each label ends under its point and reaches down to the left.
        // Without the save and restore the turns would add up.
        p.translate(x, r.bottom() + 4);
        p.rotate(-45);
        const QString label = fm.elidedText(m_data.points[i].label, Qt::ElideRight, l.labelRoom);
        const qreal w = fm.horizontalAdvance(label);
        p.drawText(QRectF(-w, -fm.height() / 2, w, fm.height()), Qt::AlignRight | Qt::AlignVCenter, label);
        p.restore();
    }
}

void ChartRenderer::paintBars(QPainter &p, const Layout &l) const
{
    const QPointF d = l.depth;
    // Goes from the lowest bar upwards, because a top face can reach behind the next bar. With a
    // slot of 20 the gap is 6, so a depth of 12 overlaps by 6, which the next front face then
    // covers.
    for (int i = 0; i < l.bars.size(); ++i) {
        const QRectF &bar = l.bars[i];
        const QColor face = m_data.points[i].color.isValid() ? m_data.points[i].color : m_style.seriesColor;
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
    }
}

// A value mark: an arrow from the bar's end to a small label with the value.
void ChartRenderer::paintMarks(QPainter &p, const Layout &l) const
{
    p.setFont(l.markFont);
    for (const ValueMark &mark : l.marks) {
        const QLineF &arrow = mark.arrow;
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(AxisColor, 1));
        p.drawLine(arrow);
        // The head at the bar's end, pointing at the bar.
        const QLineF unit = arrow.length() > 0 ? arrow.unitVector() : QLineF(0, 0, 1, 0);
        // The arrow starts at the bar, so along points away from it. For a bar ending at (100, 50)
        // with its mark to the right, the tip is (101, 50) and the base corners are (105, 52.5)
        // and (105, 47.5). An arrow of no length has no direction and is treated as pointing
        // right.
        const QPointF along(unit.dx(), unit.dy()), across(-unit.dy(), unit.dx());
        const QPointF tip = arrow.p1() + along * 1;
        p.setBrush(AxisColor);
        p.drawPolygon(QPolygonF({tip, tip + along * 4 + across * 2.5, tip + along * 4 - across * 2.5}));
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(AxisColor);
        p.setBrush(MarkBack);
        p.drawRect(mark.box);
        p.setPen(Qt::black);
        p.drawText(mark.box, Qt::AlignCenter, mark.text);
    }
}

void ChartRenderer::paintLine(QPainter &p, const Layout &l) const
{
    const int n = int(m_data.points.size());
    if (n == 0)
        return;
    const QRectF &r = l.plot;
    const QPointF d = l.depth;
    // Equals the layout's slot for this view, which places the category labels; if the two
    // differed, labels would drift away from their points.
    const qreal slot = r.width() / n;
    QPolygonF line;
    for (int i = 0; i < n; ++i)
        line << QPointF(r.left() + (i + 0.5) * slot,
                        r.bottom() - l.fraction(m_data.points[i].value) * r.height());
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor c = m_style.seriesColor;
    if (!d.isNull()) {
        p.setPen(QPen(c.darker(160), 1));
        p.setBrush(c.lighter(140));
        // Each segment becomes a ribbon reaching back by the depth. The line itself is drawn after
        // all of them, so no ribbon hides it.
        for (int i = 0; i + 1 < n; ++i)
            p.drawPolygon(QPolygonF({line[i], line[i] + d, line[i + 1] + d, line[i + 1]}));
        // A single point has no segment, so it gets one depth edge here and a small dot below in
        // place of the line.
        if (n == 1)
            p.drawLine(line[0], line[0] + d);
    }
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(line);
    if (n == 1)
        p.drawEllipse(line[0], 2, 2);
}

} // namespace chart
