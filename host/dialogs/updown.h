// TUpDown: up and down arrows joined to a one-line text box, stepping the
// number in it within a range (the font-size arrows of the standard tool bar).
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class TUpDown : public QWidget
{
    Q_OBJECT

public:
    explicit TUpDown(QWidget *parent = nullptr);

    // The text box the arrows step; its Up and Down keys step too.
    void setAssociate(QLineEdit *edit);
    QLineEdit *associate() const { return m_associate; }

    void setRange(int minimum, int maximum);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }

    // Past either end the position stays there when wrap is off (the default).
    void setWrap(bool wrap) { m_wrap = wrap; }
    bool wrap() const { return m_wrap; }

    int position() const { return m_position; }
    void setPosition(int position);

    // One step up (+1) or down (-1) from the number in the text box, written
    // back into it.
    void step(int direction);

    QSize sizeHint() const override;

signals:
    void positionChanged(int position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_associate = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    bool m_wrap = false;
};
