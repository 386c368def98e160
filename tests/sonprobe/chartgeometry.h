// Checks on a laid-out chart that its texts stay apart and legible: no value
// mark on another, on a bar, a label, the title or the legend, no arrow
// through another mark, no label's ink on its neighbour's, nothing outside
// the chart and no text below the legible minimum.
#pragma once

#include "chartlayout.h"

#include <QFontMetricsF>
#include <QtTest>

// The rows of ink a line of `font` covers when it is drawn centred in `box`:
// from the top of its capitals to the foot of its descenders.
inline QPair<qreal, qreal> inkRows(const QFont &font, const QRectF &box)
{
    const QFontMetricsF fm(font);
    const qreal top = box.center().y() - fm.height() / 2;
    return {top + fm.ascent() - fm.capHeight(), top + fm.ascent() + fm.descent()};
}

// Whether a line passes through a rectangle, tried at every half pixel.
inline bool lineCrosses(const QLineF &line, const QRectF &r)
{
    const int steps = std::max(1, int(std::ceil(line.length() * 2)));
    for (int i = 0; i <= steps; ++i)
        if (r.contains(line.pointAt(qreal(i) / steps)))
            return true;
    return false;
}

inline void checkChartTextApart(const chart::ChartLayout &l)
{
    const QRectF chart(QPointF(0, 0), l.size);
    const auto where = [](const char *what, int i, int j = -1) {
        return QStringLiteral("%1 %2 %3")
            .arg(QLatin1String(what))
            .arg(i)
            .arg(j >= 0 ? QString::number(j) : QString());
    };
    for (int i = 0; i < l.marks.size(); ++i) {
        const chart::ValueMark &mark = l.marks[i];
        for (int j = 0; j < l.marks.size(); ++j) {
            if (j == i)
                continue;
            QVERIFY2(!mark.box.intersects(l.marks[j].box), qPrintable(where("marks", i, j)));
            QVERIFY2(!lineCrosses(l.marks[j].arrow, mark.box),
                     qPrintable(where("mark, arrow of mark", i, j)));
        }
        for (int b = 0; b < l.barExtents.size(); ++b)
            QVERIFY2(!mark.box.intersects(l.barExtents[b]), qPrintable(where("mark, bar", i, b)));
        for (const chart::TextBox &label : l.categoryLabels)
            QVERIFY2(!mark.box.intersects(label.box), qPrintable(where("mark on a label", i)));
        for (const chart::TextBox &label : l.axisLabels)
            QVERIFY2(!mark.box.intersects(label.box),
                     qPrintable(where("mark on an axis label", i)));
        QVERIFY2(!mark.box.intersects(l.legend), qPrintable(where("mark on the legend", i)));
        QVERIFY2(!mark.box.intersects(l.title), qPrintable(where("mark on the title", i)));
        QVERIFY2(chart.contains(mark.box), qPrintable(where("mark outside", i)));
    }
    // Neighbouring category labels keep their ink apart, the lower one first.
    for (int i = 0; i + 1 < l.categoryLabels.size(); ++i) {
        const chart::TextBox &lower = l.categoryLabels[i], &upper = l.categoryLabels[i + 1];
        if (lower.text.isEmpty() || upper.text.isEmpty())
            continue;
        QVERIFY2(inkRows(l.categoryFont, upper.box).second <=
                     inkRows(l.categoryFont, lower.box).first + 1e-6,
                 qPrintable(where("labels", i, i + 1)));
    }
    if (!l.legend.isEmpty()) {
        QVERIFY(chart.contains(l.legend));
        QVERIFY(!l.legend.intersects(l.title));
        const QFontMetricsF fm(l.legendFont);
        QVERIFY2(fm.capHeight() + fm.descent() <= l.legendRowHeight,
                 qPrintable(QString::number(l.legendRowHeight)));
    }
    for (const QFont *font : {&l.categoryFont, &l.legendFont, &l.markFont})
        QVERIFY2(font->pixelSize() >= chart::ChartLayout::MinimumTextPixels,
                 qPrintable(font->toString()));
}
