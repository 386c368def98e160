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
    if (!button) {
        qWarning("clickLater: no such button");
        return;
    }
    QTimer::singleShot(0, button, [button] { button->click(); });
}

// Runs its steps on the modal windows as they come up. Each step names the
// class of the window it acts on; the next step gets the next window of its
// class to become the active modal one. A window that comes back on top for a
// moment (the word dialog between its stress dialog and its report) is let
// be; a window of a class not met before, with no step waiting for it, is
// recorded as unexpected and closed.
class ModalScript : public QObject
{
public:
    struct Step
    {
        const char *className;
        std::function<void(QWidget *)> act;
    };
    explicit ModalScript(QList<Step> steps) : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
        m_timer.start(5);
    }
    QStringList seen; // class names of the windows the steps acted on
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
        const QString name = QString::fromLatin1(modal->metaObject()->className());
        if (!m_steps.isEmpty() && name == QLatin1String(m_steps.first().className)) {
            seen.append(name);
            m_met.append(name);
            m_steps.takeFirst().act(modal);
            return;
        }
        if (m_met.contains(name) && !m_steps.isEmpty())
            return;
        unexpected.append(name);
        QTimer::singleShot(0, modal, [modal] { modal->close(); });
    }

    QList<Step> m_steps;
    QStringList m_met;
    QTimer m_timer;
    QPointer<QWidget> m_current;
};
