// Acting on the modal windows a test opens, as they come to the front.
//
// Each step names the window it waits for (its class or a class it derives
// from, such as "sonprobe::TfmReport" or "QPrintPreviewDialog", or its object
// name, such as "fmReport") and what to do with it. A window comes to the front when it opens or
// when the one above it closes; the next step takes it when the name matches. A window a step met
// before that comes back to the front while steps remain is let be (the word
// dialog between its stress dialog and its report); any other window nobody
// expected is recorded (a message box with its text) and closed, so that no
// test waits for a click that never comes.
//
// Steps run from the driver's timer, and a timer does not fire again while its
// own handler runs: a step that opens or closes a modal window does so from
// the event loop (clickLater), so the driver sees the next window.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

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

class ModalDriver : public QObject
{
public:
    using Action = std::function<void(QWidget *)>;
    struct Step
    {
        QString window; // the window's class (or a base class) or object name
        Action act;
    };

    explicit ModalDriver(QList<Step> steps = {}, int intervalMs = 5) : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
        m_timer.start(intervalMs);
        ++running();
    }
    ~ModalDriver() override { --running(); }

    // Whether a driver acts on the windows now (the test programs' guard
    // against unexpected message boxes leaves them to it then).
    static bool anyRunning() { return running() > 0; }

    // Appends a step.
    void expect(const QString &window, Action act) { m_steps.append({window, std::move(act)}); }
    // Whether every step has run.
    bool finished() const { return m_steps.isEmpty(); }

    QStringList seen;       // the windows the steps acted on, as the steps named them
    QStringList unexpected; // "class (object name)" of each window nobody expected, a
                            // message box's text after it

private:
    static bool matches(const QWidget *w, const QString &name)
    {
        return w->inherits(name.toLatin1().constData()) || name == w->objectName();
    }

    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == m_current)
            return;
        m_current = modal;
        if (!modal)
            return;
        if (!m_steps.isEmpty() && matches(modal, m_steps.first().window)) {
            const Step step = m_steps.takeFirst();
            seen.append(step.window);
            m_met.append(step.window);
            if (step.act)
                step.act(modal);
            return;
        }
        if (!m_steps.isEmpty())
            for (const QString &met : std::as_const(m_met))
                if (matches(modal, met))
                    return;
        QString entry = QStringLiteral("%1 (%2)").arg(
            QLatin1String(modal->metaObject()->className()), modal->objectName());
        if (const auto *box = qobject_cast<const QMessageBox *>(modal))
            entry += QStringLiteral(": ") + box->text();
        unexpected.append(entry);
        QTimer::singleShot(0, modal, [modal] { modal->close(); });
    }

    static int &running()
    {
        static int count = 0;
        return count;
    }

    QList<Step> m_steps;
    QStringList m_met;
    QTimer m_timer;
    QPointer<QWidget> m_current;
};
