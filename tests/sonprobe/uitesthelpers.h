// Helpers of the word plug-in's window tests: a document window as the program
// hands it over, a recorder of message boxes, and a script that acts on the
// modal windows as they come up, one step each.
#pragma once

#include "prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

// A QWidget with a child QTextEdit named "Editor", holding `text` with
// [from, to) selected.
class FakeDocument : public QWidget
{
public:
    FakeDocument(const QString &text, int from, int to)
    {
        auto *editor = new QTextEdit(this);
        editor->setObjectName(QStringLiteral("Editor"));
        editor->setPlainText(text);
        QTextCursor cursor(editor->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        (new QVBoxLayout(this))->addWidget(editor);
    }
};

// Answers every message box with `answer` and keeps what they said.
class MessageRecorder
{
public:
    explicit MessageRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        m_previous = prompts::setHandler([this, answer](const prompts::Message &m) {
            messages.append(m);
            return answer;
        });
    }
    ~MessageRecorder() { prompts::setHandler(m_previous); }
    QList<prompts::Message> messages;

private:
    prompts::Handler m_previous;
};

// Clicks a button once control is back in the event loop, so that a modal
// window it opens or closes does not block the step that clicked it.
inline void clickLater(QAbstractButton *button)
{
    QTimer::singleShot(0, button, &QAbstractButton::click);
}

// Runs its steps on the modal windows in the order they become active: each
// time the active modal window changes, the next step gets it. A window that
// comes up with no step left is recorded and closed.
class ModalScript : public QObject
{
public:
    using Step = std::function<void(QWidget *)>;
    explicit ModalScript(QList<Step> steps) : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
        m_timer.start(5);
    }
    QStringList seen;     // class names of the modal windows, in order
    QStringList unexpected;

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == m_current)
            return;
        m_current = modal;
        if (!modal)
            return;
        seen.append(QString::fromLatin1(modal->metaObject()->className()));
        if (m_steps.isEmpty()) {
            unexpected.append(seen.last());
            QTimer::singleShot(0, modal, [modal] { modal->close(); });
            return;
        }
        m_steps.takeFirst()(modal);
    }

    QList<Step> m_steps;
    QTimer m_timer;
    QPointer<QWidget> m_current;
};
