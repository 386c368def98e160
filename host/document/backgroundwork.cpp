#include "document/backgroundwork.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>

#include <atomic>
#include <thread>

namespace backgroundwork {

namespace {

// Holds back the window closes the event loop would deliver: the input
// events are already excluded from it, but a close from the window manager
// is not an input event.
class CloseGate : public QObject
{
public:
    CloseGate() { qApp->installEventFilter(this); }
    ~CloseGate() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

void run(const std::function<void()> &work)
{
    QEventLoop loop;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    if (!done) {
        const CloseGate gate;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        QApplication::restoreOverrideCursor();
    }
    worker.join();
}

} // namespace backgroundwork
