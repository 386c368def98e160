// The chart component: its value axis, bars on both sides of the origin in
// the series colour or their own, and the same picture on devices of any
// resolution.
#include "chartrenderer.h"
#include "chartwidget.h"
#include "qtestmain.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

using namespace chart;

namespace {

Data dataOf(double origin, const QList<double> &values)
{
    Data data;
    data.origin = origin;
    for (int i = 0; i < values.size(); ++i)
        data.points.append({QStringLiteral("P%1").arg(i), values[i]});
    return data;
}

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
};

void ChartTest::valueAxis_data()
{
    QTest::addColumn<double>("origin");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("minimum");
    QTest::newRow("threshold axis") << 3.4 << QList<double>{3.42, 4.22} << 3.4;
    QTest::newRow("one value at the origin") << 3.4 << QList<double>{3.4} << 3.4;
    QTest::newRow("z values both sides") << 0.0 << QList<double>{-2.5, 1.2} << -3.0;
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
    style.depth = false;
    style.marks = false;
    const QImage image = renderImage(data, style, QSize(400, 200));
    const ChartRenderer::Layout l = ChartRenderer(data, style).layout(QSizeF(400, 200));
    const int originX = int(l.plot.left() + l.plot.width() / 2); // the axis runs from -2 to 2
    const QRgb red = qRgb(255, 0, 0);
    // The lower bar (point 0, -2) lies left of the origin, the upper one right.
    const QImage lower = image.copy(0, int(l.plot.center().y()), 400, int(l.plot.height() / 2));
    const QImage upper = image.copy(0, int(l.plot.top()), 400, int(l.plot.height() / 2));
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
    QCOMPARE(countColour(lowerColoured, red), 0);
    QVERIFY(countColour(upperColoured, red, originX + 2) > 500);
}

void ChartTest::pictureScalesWithTheDevice()
{
    const Data data = dataOf(3.4, {3.5, 3.9, 4.2});
    const Style style;
    const QImage single = renderImage(data, style, QSize(553, 268));
    QImage twice(1106, 536, QImage::Format_RGB32);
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
    ChartRenderer(data, style).render(painter, QRectF(0, 0, page.width(), page.width() * 268 / 553),
                                      QSizeF(553, 268));
    QVERIFY(painter.end());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("chart.pdf"))).size() > 1000);
}

TARNAVEL_TEST_MAIN(ChartTest)
#include "tst_chart.moc"
