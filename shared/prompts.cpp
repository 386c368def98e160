/*
 * Turns a Message into a modal message box, or passes it to a handler if one is set. error() and
 * question() just fill a Message and go through show(), so a handler receives theirs too. The
 * handler is one shared value for the whole process, with no locking.
 */
#include "prompts.h"

#include <QApplication>

namespace prompts {
namespace {
Handler &current()
{
    // Made on first use and empty at first, so real boxes are the default.
    static Handler h;
    return h;
}
} // namespace

QMessageBox::StandardButton show(const Message &m)
{
    if (current())
        return current()(m);
    QMessageBox box(m.icon, m.caption, m.text, m.buttons, m.parent);
    // With NoButton the choice is left to Qt.
    if (m.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(m.defaultButton);
    if (!m.details.isEmpty())
        box.setInformativeText(m.details);
    return QMessageBox::StandardButton(box.exec());
}

void error(QWidget *parent, const QString &text, const QString &caption, const QString &details)
{
    Message m;
    m.parent = parent;
    m.icon = QMessageBox::Critical;
    m.caption = caption;
    m.text = text;
    m.details = details;
    show(m);
}

QMessageBox::StandardButton question(QWidget *parent, const QString &caption, const QString &text,
                                     QMessageBox::StandardButtons buttons)
{
    Message m;
    m.parent = parent;
    m.icon = QMessageBox::Question;
    m.caption = caption;
    m.text = text;
    m.buttons = buttons;
    return show(m);
}

Handler setHandler(Handler handler)
{
    Handler previous = std::move(current());
    // Assigned at once, since a moved-from std::function has no specified content.
    current() = std::move(handler);
    return previous;
}

} // namespace prompts
