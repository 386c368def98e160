// Hints of a pop-up menu's entries for the main window's first status panel.
// A pop-up menu is a window of its own, so the hint its entry sends on hover
// stops there; this hands it on to the window the menu belongs to, from where
// it reaches the main window as the main menu's and tool bar's hints do.
#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QWidget;

class TStatusTipRelay : public QObject
{
    Q_OBJECT

public:
    // Relays the hints of `menu` (which owns the relay) to `target`.
    static void install(QMenu *menu, QWidget *target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TStatusTipRelay(QMenu *menu, QWidget *target);

    QPointer<QWidget> m_target;
};
