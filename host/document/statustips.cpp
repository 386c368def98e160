/*
 * A filter installed on a menu re-sends each StatusTip event to the target widget and consumes it;
 * once the target is deleted, such events take their normal course.
 */
#include "document/statustips.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>

TStatusTipRelay::TStatusTipRelay(QMenu *menu, QWidget *target) : QObject(menu), m_target(target) {}

void TStatusTipRelay::install(QMenu *menu, QWidget *target)
{
    menu->installEventFilter(new TStatusTipRelay(menu, target));
}

bool TStatusTipRelay::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::StatusTip || !m_target)
        return QObject::eventFilter(watched, event);
    QCoreApplication::sendEvent(m_target, event);
    return true;
}
