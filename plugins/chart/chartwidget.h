// The chart as a widget, with its pictures: a bitmap of any size and an SVG
// document painted by the same code as the screen.
#pragma once

#include "chartdata.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>

namespace chart {

class ChartWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ChartWidget(QWidget *parent = nullptr);

    const Data &data() const { return m_data; }
    void setData(const Data &data);

    const Style &style() const { return m_style; }
    void setView(View view);
    void setDepth(bool depth);
    // Value marks at the bar ends (on by default).
    void setMarks(bool marks);
    // The background of the chart on the screen (the window's colour by
    // default); pictures take their own.
    void setBackground(const QColor &color);
    void setSeriesColor(const QColor &color);
    void setTitleColor(const QColor &color);
    void setFormat(std::function<QString(double)> format);

    // The chart as a 24-bit picture of the widget's size on `background`.
    QImage toImage(const QColor &background = Qt::white) const;
    // The chart as an SVG document of the widget's size; an invalid
    // background leaves it transparent.
    QByteArray toSvg(const QColor &background = Qt::white) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Style styleWith(const QColor &background) const;

    Data m_data;
    Style m_style;
};

// The same pictures without a widget. The picture is laid out on `size` and
// has `scale` times its pixels (text, marks and legend keep their proportions),
// so that it stays sharp where it is shown larger or on paper.
QImage renderImage(const Data &data, const Style &style, const QSize &size, qreal scale = 1.0);
QByteArray renderSvg(const Data &data, const Style &style, const QSize &size);

} // namespace chart
