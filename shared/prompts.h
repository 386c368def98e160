// The one seam through which windows ask the user a question or tell them
// something in a message box. Production code shows a real QMessageBox; tests
// install a handler that answers instead.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace prompts {

struct Message
{
    QWidget *parent = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    QString details; // a further line under the text, shown smaller (the box's informative text)
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

using Handler = std::function<QMessageBox::StandardButton(const Message &)>;

// Shows the message box (or hands it to the installed handler) and returns the
// button that closed it.
QMessageBox::StandardButton show(const Message &message);

// Shorthands for the system's usual boxes.
void error(QWidget *parent, const QString &text, const QString &caption = QStringLiteral("Ошибка"),
           const QString &details = QString());
QMessageBox::StandardButton question(QWidget *parent, const QString &caption, const QString &text,
                                     QMessageBox::StandardButtons buttons);

// Installs a handler for every later message (an empty one restores the real
// boxes). Returns the previous handler.
Handler setHandler(Handler handler);

} // namespace prompts
