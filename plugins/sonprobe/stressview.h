// PaintBox1 of the stress dialog: the word in 28 pt bold with an accent stroke
// over the stressed letter, scrolled by its scroll bar when it is wider than
// the box.
#pragma once

#include <QLineF>
#include <QPointF>
#include <QWidget>

class QScrollBar;

namespace sonprobe {

// Where the word and its stroke are drawn in a box `boxWidth` pixels wide.
struct StressGeometry
{
    qreal textWidth = 0;
    QPointF textTopLeft;
    QLineF mark;        // from its lower left end up to the right
    bool scrolls = false;
};

// The stroke rises 5 pixels over 7, centred over the stressed letter's real
// middle as the font's metrics give it. `stressPos` counts characters from 1;
// `scroll` (0 to 100) places a word that does not fit.
StressGeometry stressGeometry(const QFont &font, const QString &word, int stressPos, int boxWidth, int scroll);

// The scroll position (0 to 100) nearest to `scroll` at which the stressed
// letter lies wholly inside the box, a little off its edges; `scroll` itself
// when the word fits or the letter is in view already.
int scrollToShow(const QFont &font, const QString &word, int stressPos, int boxWidth, int scroll);

// How far one click on a scroll arrow moves: about one letter.
int letterStep(const QFont &font, const QString &word, int boxWidth);

// The font the word is painted in: Times New Roman, 28 pt, bold.
QFont stressFont();

class StressView : public QWidget
{
    Q_OBJECT

public:
    explicit StressView(QWidget *parent = nullptr);

    // Shows the word with the stress at `stressPos`, scrolled so that the
    // stressed letter is in view.
    void setWord(const QString &word, int stressPos);
    QScrollBar *scrollBar() const { return m_scroll; }
    StressGeometry geometryNow() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeScrollBar();
    void followStress();

    QString m_word;
    int m_stressPos = 0;
    QScrollBar *m_scroll;
};

} // namespace sonprobe
