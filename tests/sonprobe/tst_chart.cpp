// The chart component: its value axis, bars on both sides of the origin in
// the series colour or their own, and the same picture on devices of any
// resolution.
#include "chartlayout.h"
#include "chartrenderer.h"
#include "chartgeometry.h"
#include "chartwidget.h"
#include "qtestmain.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

using namespace chart;

namespace {

// Checks the chart code in two ways: by the numbers of the axis it calculates and by counting
// pixels of one exact colour in the pictures it renders. Each test builds its points through
// dataOf, which labels them P0, P1 and so on in the order given, and hands them with a Style to
// ChartRenderer, renderImage or renderSvg. The pixel tests then measure the result with
// countColour. The tests share no state, so their order does not matter.
Data dataOf(double origin, const QList<double> &values)
{
    Data data;
    data.origin = origin;
    for (int i = 0; i < values.size(); ++i)
        data.points.append({QStringLiteral("P%1").arg(i), values[i]});
    return data;
}

// Counts exact matches only, so blended edge pixels are left out. Columns run from fromX up to but
// not including toX; a negative toX means the image's full width.
int countColour(const QImage &image, QRgb colour, int fromX = 0, int toX = -1)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < (toX < 0 ? image.width() : toX); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

} // namespace

class ChartTest : public QObject
{
    Q_OBJECT

private slots:
    void valueAxis_data();
    void valueAxis();
    void barsGrowBothWaysFromTheOrigin();
    void pictureScalesWithTheDevice();
    void paintsOnVectorDevices();
    void crowdedChartKeepsItsTextApart_data();
    void crowdedChartKeepsItsTextApart();
    void axisStartKeepsItsLabelApart_data();
    void axisStartKeepsItsLabelApart();
    void pictureKeepsTheLayoutAtAnyScale();
    void slantedLabelsStayInside();
};

void ChartTest::valueAxis_data()
{
    QTest::addColumn<double>("origin");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("minimum");
    QTest::newRow("threshold axis") << 3.4 << QList<double>{3.42, 4.22} << 3.4;
    // A single value equal to the origin spans nothing, yet the axis must still end above its
    // minimum.
    QTest::newRow("one value at the origin") << 3.4 << QList<double>{3.4} << 3.4;
    QTest::newRow("z values both sides") << 0.0 << QList<double>{-2.5, 1.2} << -3.0;
    // With every value negative the axis must still reach up to the origin, 0.
    QTest::newRow("all below the origin") << 0.0 << QList<double>{-1.0, -3.0} << -3.0;
    QTest::newRow("no points") << 3.4 << QList<double>{} << 3.4;
}

void ChartTest::valueAxis()
{
    QFETCH(double, origin);
    QFETCH(QList<double>, values);
    QFETCH(double, minimum);
    const Data data = dataOf(origin, values);
    const Style style;
    const ChartRenderer::Axis axis = ChartRenderer(data, style).valueAxis();
    QCOMPARE(axis.minimum, minimum);
    QVERIFY(axis.maximum > axis.minimum);
    QVERIFY(axis.maximum >= origin);
    for (double v : values)
        QVERIFY(v >= axis.minimum && v <= axis.maximum);
    // About five labels, not hundreds.
    QVERIFY((axis.maximum - axis.minimum) / axis.step <= 10);
}

void ChartTest::barsGrowBothWaysFromTheOrigin()
{
    Data data = dataOf(0.0, {-2.0, 2.0});
    data.thresholds = {-1.96, 1.96};
    Style style;
    // Without depth and marks the red counted below comes from flat bars, so none of it may cross
    // the origin.
    style.depth = false;
    style.marks = false;
    const QImage image = renderImage(data, style, QSize(400, 200));
    const ChartRenderer::Layout l = ChartRenderer(data, style).layout(QSizeF(400, 200));
    const int originX = int(l.plot.left() + l.plot.width() / 2); // the axis runs from -2 to 2
    const QRgb red = qRgb(255, 0, 0);
    // The lower bar (point 0, -2) lies left of the origin, the upper one right.
    const QImage lower = image.copy(0, int(l.plot.center().y()), 400, int(l.plot.height() / 2));
    const QImage upper = image.copy(0, int(l.plot.top()), 400, int(l.plot.height() / 2));
    // The ranges stop before originX - 1 and start at originX + 2, so the three columns around the
    // origin are ignored and rounding there cannot fail the test.
    QVERIFY(countColour(lower, red, 0, originX - 1) > 500);
    QCOMPARE(countColour(lower, red, originX + 2), 0);
    QVERIFY(countColour(upper, red, originX + 2) > 500);
    QCOMPARE(countColour(upper, red, 0, originX - 1), 0);

    // A bar with a colour of its own is drawn in it; the others keep the
    // series colour.
    const QRgb blue = qRgb(0, 0, 255);
    data.points[0].color = QColor(blue);
    const QImage coloured = renderImage(data, style, QSize(400, 200));
    const QImage lowerColoured = coloured.copy(0, int(l.plot.center().y()), 400, int(l.plot.height() / 2));
    const QImage upperColoured = coloured.copy(0, int(l.plot.top()), 400, int(l.plot.height() / 2));
    QVERIFY(countColour(lowerColoured, blue, 0, originX - 1) > 500);
    // Counted over the whole width: once point 0 has its own colour, its half may hold no red at
    // all.
    QCOMPARE(countColour(lowerColoured, red), 0);
    QVERIFY(countColour(upperColoured, red, originX + 2) > 500);
}

void ChartTest::pictureScalesWithTheDevice()
{
    const Data data = dataOf(3.4, {3.5, 3.9, 4.2});
    const Style style;
    const QImage single = renderImage(data, style, QSize(553, 268));
    QImage twice(1106, 536, QImage::Format_RGB32);
    // With ratio 2 the painter works in 553x268 logical units on 1106x536 pixels, so the same call
    // must fill four times as many red pixels, give or take ten percent.
    twice.setDevicePixelRatio(2);
    twice.fill(Qt::white);
    QPainter painter(&twice);
    ChartRenderer(data, style).render(painter, QRectF(0, 0, 553, 268), QSizeF(553, 268));
    painter.end();
    const double ratio = double(countColour(twice, qRgb(255, 0, 0))) / countColour(single, qRgb(255, 0, 0));
    QVERIFY2(ratio > 3.6 && ratio < 4.4, qPrintable(QString::number(ratio)));
}

void ChartTest::paintsOnVectorDevices()
{
    Data data = dataOf(3.4, {3.5, 4.2});
    data.title = QStringLiteral("ДОМ");
    data.legend = {QStringLiteral("4.2 Большой"), QStringLiteral("3.5 Яркий")};
    const Style style;
    const QByteArray svg = renderSvg(data, style, QSize(553, 268));
    QVERIFY(svg.contains("viewBox=\"0 0 553 268\""));
    QVERIFY(QString::fromUtf8(svg).contains(QStringLiteral("Большой")));

    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("chart.pdf")));
    QPainter painter(&pdf);
    const QRectF page = painter.viewport();
    // The height follows from the page width at 268:553, so the chart is enlarged without
    // distortion.
    ChartRenderer(data, style).render(painter, QRectF(0, 0, page.width(), page.width() * 268 / 553),
                                      QSizeF(553, 268));
    // Ending the painter completes the PDF, so it has to come before the file size is read.
    QVERIFY(painter.end());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("chart.pdf"))).size() > 1000);
}

// Close values, as a word's significant poles are: every mark sits near the
// next bar's end. Titled and with a legend, as the word report's chart is.
Data crowded(int n, double from, double step)
{
    Data data = dataOf(3.4, {});
    data.title = QStringLiteral("СЛОВО");
    for (int i = 0; i < n; ++i) {
        data.points.append({QStringLiteral("Полюс%1").arg(i), from + i * step});
        data.legend.prepend(QStringLiteral("%1 Полюс%2").arg(from + i * step).arg(i));
    }
    return data;
}

Style reportStyle(bool depth)
{
    Style style;
    style.depth = depth;
    style.font = QFont(QStringLiteral("Times New Roman"));
    style.font.setPixelSize(11);
    return style;
}

void ChartTest::crowdedChartKeepsItsTextApart_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("depth");
    QTest::addColumn<bool>("everyMark"); // every bar keeps its value mark
    QTest::addColumn<bool>("fullText");  // labels and legend keep the text size
    QTest::newRow("25, 3-D") << 25 << 0.04 << true << true << false;
    QTest::newRow("25, flat") << 25 << 0.04 << false << true << false;
    QTest::newRow("25 equal, 3-D") << 25 << 0.0 << true << true << false;
    QTest::newRow("21, steep") << 21 << 0.3 << true << true << false;
    QTest::newRow("3, 3-D") << 3 << 0.4 << true << true << true;
    // More than the chart has room for at the smallest text: labels are
    // thinned and marks left out rather than drawn over one another.
    QTest::newRow("45, flat") << 45 << 0.02 << false << false << false;
}

// At the word report's size, 553 x 268.
void ChartTest::crowdedChartKeepsItsTextApart()
{
    QFETCH(int, points);
    QFETCH(double, step);
    QFETCH(bool, depth);
    QFETCH(bool, everyMark);
    QFETCH(bool, fullText);
    const Data data = crowded(points, 3.5, step);
    const ChartLayout l(data, reportStyle(depth), QSizeF(553, 268));
    QCOMPARE(l.bars.size(), points);
    checkChartTextApart(l);
    if (QTest::currentTestFailed())
        return;
    if (everyMark)
        QCOMPARE(l.marks.size(), points);
    // The strongest bar keeps its mark in any case.
    QVERIFY(!l.marks.isEmpty());
    QCOMPARE(l.marks.last().point, points - 1);
    if (fullText) {
        QCOMPARE(l.categoryFont.pixelSize(), 11);
        QCOMPARE(l.legendFont.pixelSize(), 11);
        QCOMPARE(l.markFont.pixelSize(), 11);
        return;
    }
    // Smaller, as far as the slots need and no further than the minimum;
    // every bar named while that fits.
    QVERIFY(l.categoryFont.pixelSize() < 11);
    QFont next = l.categoryFont;
    next.setPixelSize(l.categoryFont.pixelSize() + 1);
    const QFontMetricsF nextMetrics(next);
    if (l.labelStep == 1)
        QVERIFY2(nextMetrics.capHeight() + nextMetrics.descent() > l.slot - 1,
                 qPrintable(QStringLiteral("%1 px in a slot of %2").arg(l.categoryFont.pixelSize()).arg(l.slot)));
    else
        QCOMPARE(l.categoryFont.pixelSize(), ChartLayout::MinimumTextPixels);
    QCOMPARE(l.labelStep == 1, points <= 25);
}

void ChartTest::axisStartKeepsItsLabelApart_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::newRow("start next to a tick") << QList<double>{3.42, 4.6, 5.9};
    QTest::newRow("start on a tick") << QList<double>{3.5, 4.0};
    QTest::newRow("many ticks") << QList<double>{3.41, 3.45};
}

void ChartTest::axisStartKeepsItsLabelApart()
{
    QFETCH(QList<double>, values);
    const Data data = dataOf(3.4, values);
    const Style style;
    const ChartLayout l(data, style, QSizeF(553, 268));
    QVERIFY(!l.axisLabels.isEmpty());
    QCOMPARE(l.axisLabels[0].text, l.text(3.4));
    const qreal gap = QFontMetricsF(l.font).horizontalAdvance(QLatin1Char('0'));
    for (int i = 1; i < l.axisLabels.size(); ++i)
        QVERIFY2(l.axisLabels[i].box.left() >= l.axisLabels[i - 1].box.right() + gap - 1e-9,
                 qPrintable(l.axisLabels[i - 1].text + QLatin1Char(' ') + l.axisLabels[i].text));
}

// A picture with more pixels than its layout shows the same chart, only
// sharper: the legend's rows are as high, in proportion, as on the screen.
void ChartTest::pictureKeepsTheLayoutAtAnyScale()
{
    const Data data = crowded(5, 3.6, 0.2);
    Style style;
    style.background = Qt::white;
    const QImage single = renderImage(data, style, QSize(553, 268));
    const QImage twice = renderImage(data, style, QSize(553, 268), 2.0);
    QCOMPARE(twice.size(), QSize(1106, 536));
    const double ratio = double(countColour(twice, qRgb(255, 0, 0))) / countColour(single, qRgb(255, 0, 0));
    QVERIFY2(ratio > 3.6 && ratio < 4.4, qPrintable(QString::number(ratio)));
}

// The line view slants its category labels down to the left: the first,
// long one still lies inside the chart, and the chart's margin stays blank.
void ChartTest::slantedLabelsStayInside()
{
    Data data = crowded(25, 3.5, 0.04);
    data.points[0].label = QStringLiteral("Величественный");
    Style style = reportStyle(true);
    style.view = View::Line;
    style.background = Qt::white;
    const QImage image = renderImage(data, style, QSize(553, 268));
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 3; ++x)
            ink += qGray(image.pixel(x, y)) < 200;
    QCOMPARE(ink, 0);
    const ChartLayout l(data, style, QSizeF(553, 268));
    QVERIFY(l.categoryFont.pixelSize() >= ChartLayout::MinimumTextPixels);
    QCOMPARE(l.labelStep, 1);
}

TARNAVEL_TEST_MAIN(ChartTest)
#include "tst_chart.moc"
