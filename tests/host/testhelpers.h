// Answering the program's questions in tests: every message box and dialog is
// recorded and answered by the test.
#pragma once

#include "dialogs/dialogseam.h"
#include "prompts.h"
#include "qtestmain.h"

#include <QList>

#include <deque>
#include <memory>

// Records every message box and answers with the queued buttons (then with
// `fallback`). Restores the real boxes when it goes.
class MessageRecorder
{
public:
    explicit MessageRecorder(QMessageBox::StandardButton fallback = QMessageBox::Ok,
                             bool unexpected = false)
        : m_fallback(fallback)
    {
        m_previous = prompts::setHandler([this, unexpected](const prompts::Message &message) {
            if (unexpected)
                testmain::failUnexpectedBox(message.caption, message.text);
            messages << message;
            if (m_answers.empty())
                return m_fallback;
            const QMessageBox::StandardButton answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
    }
    ~MessageRecorder() { prompts::setHandler(m_previous); }
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    void answer(QMessageBox::StandardButton button) { m_answers.push_back(button); }

    QList<prompts::Message> messages;

private:
    std::deque<QMessageBox::StandardButton> m_answers;
    QMessageBox::StandardButton m_fallback;
    prompts::Handler m_previous;
};

// Installed for a whole test: a message box nobody expected fails the test,
// naming its text, and is answered with Cancel instead of waiting for a click
// that never comes.
inline std::unique_ptr<MessageRecorder> guardAgainstMessageBoxes()
{
    return std::make_unique<MessageRecorder>(QMessageBox::Cancel, true);
}

// Installs dialog handlers for a scope.
class DialogHandlers
{
public:
    explicit DialogHandlers(dialogs::Handlers handlers)
        : m_previous(dialogs::setHandlers(std::move(handlers)))
    {}
    ~DialogHandlers() { dialogs::setHandlers(m_previous); }
    DialogHandlers(const DialogHandlers &) = delete;
    DialogHandlers &operator=(const DialogHandlers &) = delete;

private:
    dialogs::Handlers m_previous;
};
