// Helpers of the word plug-in's window tests: a document window as the program
// hands it over, a recorder of message boxes, and the shared driver of the
// modal windows as they come up, one step each.
#pragma once

#include "modaldriver.h"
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
