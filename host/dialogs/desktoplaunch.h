// TDesktopLaunch: an address handed to the desktop's opener (xdg-open)
// without waiting for it, and told afterwards whether the opener found a
// program to show it. xdg-open ends with a non-zero status when nothing takes
// the address (no browser for a page, say), which QDesktopServices never
// reports. Some openers stay until the program they started ends, so the
// answer may come much later or not at all within the run.
//
// The opener is no child that ends with this program: what it starts (the
// browser) is the user's and stays. Only the small shell between them, which
// passes the opener's status back, is this program's; it is reaped once it
// has told.
#pragma once

#include <QObject>

class QSocketNotifier;
class QUrl;

class TDesktopLaunch : public QObject
{
    Q_OBJECT

public:
    // Starts xdg-open for `url`; null when there is no xdg-open on the path
    // or it cannot be started.
    static TDesktopLaunch *start(const QUrl &url, QObject *parent);
    ~TDesktopLaunch() override;

signals:
    // The opener ended: `shown` when it took the address (status 0). The
    // launch deletes itself afterwards.
    void finished(bool shown);

private:
    TDesktopLaunch(int pid, int statusFd, QObject *parent);
    void readStatus();
    void closeStatus();

    int m_pid = -1;
    int m_statusFd = -1;
    QByteArray m_status;
    QSocketNotifier *m_notifier = nullptr;
};
