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

// The font the word is painted in: Times New Roman, 28 pt, bold.
QFont stressFont();

class StressView : public QWidget
{
    Q_OBJECT

public:
    explicit StressView(QWidget *parent = nullptr);

    void setWord(const QString &word, int stressPos);
    QScrollBar *scrollBar() const { return m_scroll; }
    StressGeometry geometryNow() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeScrollBar();

    QString m_word;
    int m_stressPos = 0;
    QScrollBar *m_scroll;
};

} // namespace sonprobe
