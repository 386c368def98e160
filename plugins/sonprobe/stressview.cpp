/*
 * Draws a word with an accent stroke over one letter and scrolls it when it is too wide. The free
 * functions measure from a font, a word and a box width; StressView feeds them its own state and
 * paints the result. Setting a word or resizing first brings the stressed letter into view, while
 * moving the scroll bar just repaints.
 */
#include "stressview.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <utility>

namespace sonprobe {
namespace {
constexpr qreal TopFits = 20;     // the text's top when the word fits
constexpr qreal TopScrolls = 15;  // and when it scrolls, leaving room for the bar
constexpr qreal StrokeWidth = 7, StrokeRise = 5;

qreal roundEven(qreal x)
{
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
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
    // When the word scrolls, the bracket is negative. With a box of 200 and a text of 300, scroll
    // 0 puts the left edge at 0, 50 at -50 and 100 at -100, where the end of the word meets the
    // right edge of the box. A word that fits is centred.
    const qreal left = g.scrolls ? roundEven(scroll * (boxWidth - g.textWidth) / 100.0)
                                 : roundEven((boxWidth - g.textWidth) / 2);
    const qreal top = g.scrolls ? TopScrolls : TopFits;
    g.textTopLeft = QPointF(left, top);
    // For a position outside the word the mark stays a null line, and paintEvent draws no stroke
    // for it.
    if (stressPos >= 1 && stressPos <= word.size()) {
        const qreal before = fm.horizontalAdvance(word.left(stressPos - 1));
        const qreal through = fm.horizontalAdvance(word.left(stressPos));
        const qreal centre = left + (before + through) / 2;
        g.mark = QLineF(centre - StrokeWidth / 2, top, centre + StrokeWidth / 2, top - StrokeRise);
    }
    return g;
}

namespace {

// The stressed letter's left and right edge in the word.
std::pair<qreal, qreal> letterEdges(const QFontMetricsF &fm, const QString &word, int stressPos)
{
    return {fm.horizontalAdvance(word.left(stressPos - 1)), fm.horizontalAdvance(word.left(stressPos))};
}

} // namespace

int scrollToShow(const QFont &font, const QString &word, int stressPos, int boxWidth, int scroll)
{
    const QFontMetricsF fm(font);
    const qreal textWidth = fm.horizontalAdvance(word);
    if (textWidth <= boxWidth || stressPos < 1 || stressPos > word.size())
        return scroll;
    const auto [before, through] = letterEdges(fm, word, stressPos);
    // Uses the same offset formula as stressGeometry; the two must stay alike, or the letter would
    // be judged at another place than it is painted. The search below runs outward from `scroll`,
    // trying the lower value first at equal distance.
    const auto inView = [&](int value, qreal margin) {
        const qreal left = roundEven(value * (boxWidth - textWidth) / 100.0);
        return left + before >= margin && left + through <= boxWidth - margin;
    };
    // The nearest position either way that shows it a little off the edges;
    // the first and the last letter may touch them.
    for (const qreal margin : {std::min<qreal>(fm.averageCharWidth() / 2, boxWidth / 4.0), 0.0})
        for (int distance = 0; distance <= 100; ++distance)
            for (int value : {scroll - distance, scroll + distance})
                if (value >= 0 && value <= 100 && inView(value, margin))
                    return value;
    // Reached when no position shows the whole letter, as when it is wider than the box.
    return scroll;
}

int letterStep(const QFont &font, const QString &word, int boxWidth)
{
    const QFontMetricsF fm(font);
    const qreal hidden = fm.horizontalAdvance(word) - boxWidth;
    if (hidden <= 0 || word.isEmpty())
        return 1;
    // With ten letters of 30 pixels and a box of 200, 100 pixels are hidden, so one letter is 30
    // of the 100 scroll units. The lower bound of 1 keeps the arrows working for very long words.
    const qreal letter = fm.horizontalAdvance(word) / word.size();
    return std::max(1, int(std::lround(100.0 * letter / hidden)));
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
    followStress();
    repaint();
}

void StressView::followStress()
{
    m_scroll->setSingleStep(letterStep(stressFont(), m_word, width()));
    const QSignalBlocker quiet(m_scroll); // repainted once by the caller
    m_scroll->setValue(scrollToShow(stressFont(), m_word, m_stressPos, width(), m_scroll->value()));
}

StressGeometry StressView::geometryNow() const
{
    return stressGeometry(stressFont(), m_word, m_stressPos, width(), m_scroll->value());
}

void StressView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeScrollBar();
    followStress();
}

void StressView::placeScrollBar()
{
    const int height = m_scroll->sizeHint().height();
    m_scroll->setGeometry(0, this->height() - height, width(), height);
}

void StressView::paintEvent(QPaintEvent *)
{
    const StressGeometry g = geometryNow();
    // The bar starts hidden and appears at the first painting that finds the word too wide.
    if (g.scrolls && m_scroll->isHidden())
        m_scroll->show();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(stressFont());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF fm(stressFont());
    // drawText places the baseline while the geometry gives the top, so the ascent is added.
    painter.drawText(g.textTopLeft + QPointF(0, fm.ascent()), m_word);
    if (!g.mark.isNull()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(g.mark);
    }
}

} // namespace sonprobe
