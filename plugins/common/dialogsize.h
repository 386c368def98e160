// The plug-ins' windows keep the sizes they were designed with, and grow where
// the system's fonts need more room.
#pragma once

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace pluginkit {

// Fixes the window's size: the designed one, or what its layout needs where
// that is more. Call once the layout is built.
inline void fixDesignedSize(QWidget *window, const QSize &designed)
{
    window->layout()->activate();
    window->setFixedSize(window->sizeHint().expandedTo(designed));
}

// A button of the designed size, wider or higher only where its text and
// picture need it (the style's own minimum width for text buttons aside).
inline void fitButton(QAbstractButton *button, const QSize &designed)
{
    const QFontMetrics fm(button->font());
    int width = fm.horizontalAdvance(button->text()) + 16;
    if (!button->icon().isNull())
        width += button->iconSize().width() + 4;
    button->setFixedSize(std::max(designed.width(), width), std::max(designed.height(), fm.height() + 8));
}

} // namespace pluginkit
