// The kept office of one module: soffice and the helper attached to it, in
// the module's private folder, with the watchdog that ends them when the
// program is gone. Starting returns at once (the office starts in the
// background); waiting for it watches both processes, so an office or a
// helper that ends before it is ready is noticed at once, with the reason.
// Not thread-safe: the bridge lets one call in at a time.
#pragma once

#include "officebridge.h"
#include "officefolder.h"
#include "officeprocess.h"

#include <memory>

namespace office {

// The programs to run: the office and the Python that runs the helper.
struct Programs
{
    QString office;
    bool officeFromSetting = false; // found through the setting "OfficePath"
    QString python;
};

// The bridge's clock: milliseconds, monotonic (injectable for tests).
qint64 now();

class Suite
{
public:
    enum class Phase
    {
        Stopped,
        Starting,
        Ready
    };

    ~Suite() { stop(true); }

    // Starts the office and its helper at the given niceness and returns at
    // once. Unavailable, with the reason in *cause, when they cannot be run.
    Status launch(const Programs &programs, int niceness, int startLimitMs, QString *cause);
    // Waits until the office is ready: Unavailable, with the reason, when
    // either process ended first; TimedOut past the limit (counted from the
    // launch); Cancelled by the waiter. Anything but Ok stops both.
    Status awaitReady(const Waiter &waiter, QString *cause);
    // One request to the ready helper and its answer line.
    Status request(const QByteArray &line, QString *reply, const Waiter &waiter, int limitMs,
                   QString *error);
    // Where it stands, looked at without waiting.
    Phase phase();
    // The office's process id while it runs, else 0.
    qint64 pid();
    // Ends both processes; politely (asking the office to quit) at the end
    // of the run, which also removes the private folder.
    void stop(bool politely);
    // The private folder, made on first use; empty (with *error) when it
    // cannot be made.
    QString folder(QString *error = nullptr);

private:
    enum class Step
    {
        Pending,
        Done,
        Failed
    };
    Step lookAtStart(QString *cause);
    Status wait(const std::function<Step(QString *)> &look, const Waiter &waiter, qint64 since,
                int limitMs, Status failure, QString *text);
    void startWatchdog(const QString &dir);
    QString officeAdvice() const;
    QString officeEnded() const;

    std::unique_ptr<PrivateFolder> m_folder;
    std::unique_ptr<ChildProcess> m_watchdog;
    std::unique_ptr<ChildProcess> m_office;
    std::unique_ptr<ChildProcess> m_helper;
    Programs m_programs;
    Phase m_phase = Phase::Stopped;
    QString m_failure; // why the start failed, kept until it is reported
    qint64 m_launchedAt = 0;
    int m_startLimitMs = 60000;
};

} // namespace office
