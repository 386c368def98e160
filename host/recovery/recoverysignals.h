// SIGTERM and SIGHUP (a desktop logout, a terminal closing) as a Qt signal:
// the handler only writes the signal's number into a socket pair (the
// self-pipe), and a socket notifier turns it into `received` on the event
// loop, where anything may be done.
#pragma once

#include <QObject>

class QSocketNotifier;

class ShutdownSignals : public QObject
{
    Q_OBJECT

public:
    // One at a time per process; a second one watches nothing.
    explicit ShutdownSignals(QObject *parent = nullptr);
    ~ShutdownSignals() override;

    bool watching() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};
