/*
 * Draws a word in large type with a slanted stroke over the stressed letter. One function works
 * out the positions from font, word, stress, width and scroll value, and painting uses its result
 * without caching it, so a change needs just a repaint.
 */
#include "stressview.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace sonprobe {
namespace {
constexpr qreal TopFits = 20;     // the text's top when the word fits
constexpr qreal TopScrolls = 15;  // and when it scrolls, leaving room for the bar
constexpr qreal StrokeWidth = 7, StrokeRise = 5;

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
qreal roundEven(qreal x)
{
    return std::nearbyint(x);
}
} // namespace

QFont stressFont()
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(28);
    font.setBold(true);
    return font;
}

StressGeometry stressGeometry(const QFont &font, const QString &word, int stressPos, int boxWidth, int scroll)
{
    const QFontMetricsF fm(font);
    StressGeometry g;
    g.textWidth = fm.horizontalAdvance(word);
    g.scrolls = g.textWidth > boxWidth;
    // The scroll value is a percentage of the overhang: text 400 wide in a box of 250 starts at 0,
    // -75 and -150 for values 0, 50 and 100, the last bringing its right end to the box's edge.
    const qreal left = g.scrolls ? roundEven(scroll * (boxWidth - g.textWidth) / 100.0)
                                 : roundEven((boxWidth - g.textWidth) / 2);
    const qreal top = g.scrolls ? TopScrolls : TopFits;
    g.textTopLeft = QPointF(left, top);
    if (stressPos >= 1 && stressPos <= word.size()) {
        // The letter's middle lies between the widths of the text before it and through it: 40 and
        // 60 with left at 10 give 60, so the stroke runs from 56.5 to 63.5.
        const qreal before = fm.horizontalAdvance(word.left(stressPos - 1));
        const qreal through = fm.horizontalAdvance(word.left(stressPos));
        const qreal centre = left + (before + through) / 2;
        g.mark = QLineF(centre - StrokeWidth / 2, top, centre + StrokeWidth / 2, top - StrokeRise);
    }
    return g;
}

StressView::StressView(QWidget *parent) : QWidget(parent), m_scroll(new QScrollBar(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("PaintBox1"));
    m_scroll->setObjectName(QStringLiteral("ScrollBar1"));
    m_scroll->setRange(0, 100);
    m_scroll->setPageStep(0);
    m_scroll->hide();
    connect(m_scroll, &QScrollBar::valueChanged, this, [this] { repaint(); });
}

void StressView::setWord(const QString &word, int stressPos)
{
    m_word = word;
    m_stressPos = stressPos;
    repaint();
}

StressGeometry StressView::geometryNow() const
{
    return stressGeometry(stressFont(), m_word, m_stressPos, width(), m_scroll->value());
}

void StressView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeScrollBar();
}

void StressView::placeScrollBar()
{
    const int height = m_scroll->sizeHint().height();
    // The bar is in no layout, so each resize has to put it back along the bottom edge.
    m_scroll->setGeometry(0, this->height() - height, width(), height);
}

void StressView::paintEvent(QPaintEvent *)
{
    const StressGeometry g = geometryNow();
    if (g.scrolls && m_scroll->isHidden())
        m_scroll->show();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(stressFont());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF fm(stressFont());
    // drawText takes the baseline, so the ascent is added to the top.
    painter.drawText(g.textTopLeft + QPointF(0, fm.ascent()), m_word);
    // The mark stays null when the stress position is outside the word, 0 included.
    if (!g.mark.isNull()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(g.mark);
    }
}

} // namespace sonprobe
