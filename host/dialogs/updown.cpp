/*
 * Turns clicks on two arrow buttons and the Up and Down keys of an associated text box into steps
 * of one bounded number. Both routes meet in step(), which starts from what the box holds, applies
 * the direction and wraps or stops at the ends. The result goes through setPosition(), which
 * bounds it and announces a real change, and is then written back to the box.
 */
#include "dialogs/updown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TUpDown::TUpDown(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        button->setFixedWidth(15);
        layout->addWidget(button);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

QSize TUpDown::sizeHint() const
{
    return QSize(15, 22);
}

void TUpDown::setAssociate(QLineEdit *edit)
{
    // The filter comes off the old box first, or its arrow keys would go on stepping the number.
    if (m_associate)
        m_associate->removeEventFilter(this);
    m_associate = edit;
    if (m_associate)
        m_associate->installEventFilter(this);
}

void TUpDown::setRange(int minimum, int maximum)
{
    m_min = minimum;
    // qBound needs a minimum no greater than the maximum, so setRange(8, 3) becomes the range 8 to
    // 8.
    m_max = qMax(minimum, maximum);
    setPosition(m_position);
}

void TUpDown::setPosition(int position)
{
    const int bounded = qBound(m_min, position, m_max);
    if (bounded == m_position)
        return;
    m_position = bounded;
    emit positionChanged(m_position);
}

void TUpDown::step(int direction)
{
    // The number typed into the text box is where the step starts.
    if (m_associate) {
        bool ok = false;
        const int typed = m_associate->text().trimmed().toInt(&ok);
        if (ok)
            m_position = qBound(m_min, typed, m_max);
    }
    int next = m_position + direction;
    if (next > m_max)
        next = m_wrap ? m_min : m_max;
    else if (next < m_min)
        next = m_wrap ? m_max : m_min;
    setPosition(next);
    // Written even when the number stood still: in 0 to 100, a typed 200 stepped up becomes 100.
    if (m_associate)
        m_associate->setText(QString::number(m_position));
}

bool TUpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_associate && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
