/*
 * Keeps a chart's data and style and paints them through a ChartRenderer made anew for each
 * painting, so screen, bitmap and SVG share one drawing path. The setters change the stored state
 * and request a repaint, which Qt delivers later through paintEvent. Pictures use a copy of the
 * style with its own background, so an export leaves the screen as it is.
 */
#include "chartwidget.h"

#include "chartrenderer.h"

#include <QBuffer>
#include <QEvent>
#include <QPainter>
#include <QSvgGenerator>

namespace chart {

ChartWidget::ChartWidget(QWidget *parent) : QWidget(parent)
{
    m_style.background = palette().color(QPalette::Window);
    m_style.font = font();
}

void ChartWidget::setData(const Data &data)
{
    m_data = data;
    update();
}

void ChartWidget::setView(View view)
{
    m_style.view = view;
    update();
}

void ChartWidget::setDepth(bool depth)
{
    m_style.depth = depth;
    update();
}

void ChartWidget::setMarks(bool marks)
{
    m_style.marks = marks;
    update();
}

void ChartWidget::setBackground(const QColor &color)
{
    m_style.background = color;
    update();
}

void ChartWidget::setSeriesColor(const QColor &color)
{
    m_style.seriesColor = color;
    update();
}

void ChartWidget::setTitleColor(const QColor &color)
{
    m_style.titleColor = color;
    update();
}

void ChartWidget::setFormat(std::function<QString(double)> format)
{
    m_style.format = std::move(format);
    update();
}

void ChartWidget::changeEvent(QEvent *event)
{
    // The style holds its own copy of the font, so a change must be copied in before the next
    // painting.
    if (event->type() == QEvent::FontChange)
        m_style.font = font();
    QWidget::changeEvent(event);
}

void ChartWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Target and layout size are equal here, so one chart unit is one logical pixel.
    ChartRenderer(m_data, m_style).render(painter, rect(), size());
}

Style ChartWidget::styleWith(const QColor &background) const
{
    Style style = m_style;
    style.background = background;
    return style;
}

QImage ChartWidget::toImage(const QColor &background) const
{
    return renderImage(m_data, styleWith(background), size());
}

QByteArray ChartWidget::toSvg(const QColor &background) const
{
    return renderSvg(m_data, styleWith(background), size());
}

QImage renderImage(const Data &data, const Style &style, const QSize &size, qreal scale)
{
    // 400 by 300 at scale 2 gives 800 by 600 pixels, still laid out on 400 by 300. Rounding
    // happens before the target is built, so the chart fills the image to its edges.
    const QSize pixels = (QSizeF(size) * scale).toSize();
    QImage image(pixels, QImage::Format_RGB888);
    // A new QImage has undefined pixels, and this format has no alpha, so an invalid background
    // becomes white.
    image.fill(style.background.isValid() ? style.background : QColor(Qt::white));
    QPainter painter(&image);
    ChartRenderer(data, style).render(painter, QRectF(QPointF(0, 0), pixels), size);
    return image;
}

QByteArray renderSvg(const Data &data, const Style &style, const QSize &size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(96);
    generator.setTitle(data.title);
    QPainter painter(&generator);
    ChartRenderer(data, style).render(painter, QRectF(QPointF(0, 0), size), size);
    // The generator completes the document when painting ends, which must happen before the bytes
    // are returned, not in the painter's destructor.
    painter.end();
    return bytes;
}

} // namespace chart
