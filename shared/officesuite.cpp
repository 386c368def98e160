/*
 * Runs a LibreOffice process of its own together with a Python helper attached to it through a
 * named pipe, and hands requests to that helper one line at a time. A launch returns while the
 * office is still coming up; the caller then awaits readiness and sends requests, both of which
 * poll in the same loop, wait(). The phase ties the calls together: it becomes Ready when the
 * helper prints "ready", and stop() puts it back to Stopped. A wait that does not end in Ok stops
 * both processes, so the next use needs a new launch.
 */
#include "officesuite.h"

#include "officehelper_script.h"
#include "privatefiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QUrl>

#include <unistd.h>

namespace office {
namespace {

Clock theClock;

// Reads the first line (the office's process group), then waits for the end
// of its input, which comes when the program ends, however it ends; then
// kills that group ("kill -9 -GROUP", the one spelling every /bin/sh
// takes). Its argument, the private folder, only names it in a
// process list.
const char WatchScript[] = "read group || exit 0\n"
                           "while read line; do :; done\n"
                           "kill -9 \"-$group\" 2>/dev/null\n";

QString quoted(const QString &path)
{
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(path));
}

} // namespace

qint64 now()
{
    if (theClock)
        return theClock();
    // Starts at the first call, so readings count from about 0 and only their differences mean
    // anything.
    static QElapsedTimer monotonic = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return monotonic.elapsed();
}

// Hands back the clock it replaces so that the caller can restore it; an empty one returns now()
// to the built-in timer. Swap clocks only while no start is under way, since m_launchedAt is later
// compared with new readings.
Clock setClock(Clock clock)
{
    Clock previous = std::move(theClock);
    theClock = std::move(clock);
    return previous;
}

// Makes the folder once and keeps it through stop(false), so an office launched again gets the
// same profile. After a failure m_folder is empty again, and the next call makes a new attempt.
QString Suite::folder(QString *error)
{
    if (!m_folder) {
        // The first folder of this module's run: what ended runs left goes.
        static const bool cleaned = removeStaleFolders(QDir::tempPath()) >= 0;
        Q_UNUSED(cleaned);
        QString reason;
        m_folder = std::make_unique<PrivateFolder>(&reason);
        if (!m_folder->isValid()) {
            qWarning("Office bridge: no private folder: %s", qUtf8Printable(reason));
            m_folder.reset();
            if (error)
                *error = QStringLiteral("Не удалось создать временную папку: %1").arg(reason);
            return QString();
        }
    }
    return m_folder->path();
}

// The watchdog of the office about to start; without a shell the office
// still runs, only a killed program may then leave it behind.
void Suite::startWatchdog(const QString &dir)
{
    m_watchdog = std::make_unique<ChildProcess>();
    SpawnOptions watch;
    watch.pipeInput = true;
    watch.quiet = true;
    watch.parentDeathSignal = false; // it must outlive the program to clean up
    QString reason;
    if (!m_watchdog->start(QStringLiteral("/bin/sh"),
                           {QStringLiteral("-c"), QLatin1String(WatchScript),
                            QStringLiteral("tarnavel-office-watch"), dir},
                           watch, &reason)) {
        qWarning("Office bridge: no watchdog: %s", qUtf8Printable(reason));
        m_watchdog.reset();
    }
}

// What to do about an office that will not run, by where it was found.
QString Suite::officeAdvice() const
{
    return m_programs.officeFromSetting
               ? QStringLiteral("укажите в настройке OfficePath программу soffice или удалите "
                                "эту настройку.")
               : QStringLiteral("проверьте установку пакета libreoffice-writer-nogui.");
}

// `cause` must not be null, as the failures here write through it unchecked. Before the watchdog
// starts, a failure has nothing to undo; after that, stop(false) takes down whatever already runs.
Status Suite::launch(const Programs &programs, int niceness, int startLimitMs, QString *cause)
{
    stop(false);
    // Kept before anything can fail, because officeAdvice() and the later messages read it.
    m_programs = programs;
    m_startLimitMs = startLimitMs;
    const QString dir = folder(cause);
    if (dir.isEmpty())
        return Status::Unavailable;
    const QString script = dir + QStringLiteral("/officehelper.py");
    QString reason;
    if (!privatefiles::write(script, QByteArray(officehelper::script), &reason)) {
        *cause = QStringLiteral("Не удалось записать помощника LibreOffice: %1").arg(reason);
        return Status::Unavailable;
    }
    // The process id and 64 random bits, as 16 zero-padded hex digits (255 gives
    // 00000000000000ff), keep the names of two programs or two launches apart.
    const QString pipe = QStringLiteral("tarnavel-%1-%2")
                             .arg(::getpid())
                             .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    // A profile of its own keeps this office separate from one the user has open; LibreOffice
    // takes the location as a file URL, not as a path.
    const QString profile = QUrl::fromLocalFile(dir + QStringLiteral("/profile")).toString();
    startWatchdog(dir);

    SpawnOptions child;
    child.niceness = niceness;
    child.quiet = true;
    m_office = std::make_unique<ChildProcess>();
    if (!m_office->start(programs.office,
                         {QStringLiteral("--headless"), QStringLiteral("--invisible"),
                          QStringLiteral("--nologo"), QStringLiteral("--norestore"),
                          QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
                          QStringLiteral("-env:UserInstallation=") + profile,
                          QStringLiteral("--accept=pipe,name=%1;urp;").arg(pipe)},
                         child, &reason)) {
        *cause = QStringLiteral("Не удалось запустить LibreOffice %1 (%2): ")
                     .arg(quoted(programs.office), reason) +
                 officeAdvice();
        stop(false);
        return Status::Unavailable;
    }
    // The watchdog uses this process id as a group id, so the office has to lead its own process
    // group. If the office never started, the script's first read meets the end of input and it
    // exits without killing.
    if (m_watchdog)
        m_watchdog->writeLine(QByteArray::number(m_office->pid()));

    child.quiet = false; // the helper's complaints go to the program's error output
    child.pipeInput = child.pipeOutput = true;
    m_helper = std::make_unique<ChildProcess>();
    // The helper takes its limit in seconds: 60000 ms is passed as 60, 1500 ms as 1.5.
    if (!m_helper->start(programs.python, {script, pipe, QString::number(startLimitMs / 1000.0)},
                         child, &reason)) {
        *cause = QStringLiteral("Не удалось запустить Python %1 для LibreOffice (%2): "
                                "установите пакеты python3 и python3-uno.")
                     .arg(quoted(programs.python), reason);
        stop(false);
        return Status::Unavailable;
    }
    m_phase = Phase::Starting;
    m_launchedAt = now();
    return Status::Ok;
}

QString Suite::officeEnded() const
{
    // Both values go into one arg() call, so a "%2" inside the path is not taken for a
    // placeholder.
    return QStringLiteral("LibreOffice %1 завершился сразу после запуска (%2): ")
               .arg(quoted(m_programs.office), m_office->howEnded()) +
           officeAdvice();
}

// One look at a starting office: the helper's first line, then both
// processes.
Suite::Step Suite::lookAtStart(QString *cause)
{
    // The helper's line can be read only once, so a failure first seen by phase(), which discards
    // the text, is repeated from here to the next awaitReady().
    if (!m_failure.isEmpty()) {
        *cause = m_failure;
        return Step::Failed;
    }
    QByteArray line;
    // Read before the processes are checked: a helper that reports its reason and then ends is
    // still quoted, rather than reported merely as ended.
    if (m_helper->readLine(&line)) {
        if (line == "ready") {
            m_phase = Phase::Ready;
            return Step::Done;
        }
        // value() gives an empty array for a field that is not there, so a line without a tab is
        // handled too.
        const QList<QByteArray> fields = line.split('\t');
        if (fields.value(0) == "nouno")
            *cause = QStringLiteral("У Python %1 нет модуля uno для связи с LibreOffice: "
                                    "установите пакет python3-uno.")
                         .arg(quoted(m_programs.python));
        else
            *cause = QStringLiteral("Помощник не смог подключиться к LibreOffice: %1")
                         .arg(QString::fromUtf8(fields.value(1)));
    } else if (!m_office->running()) {
        *cause = officeEnded();
    } else if (!m_helper->running()) {
        *cause = QStringLiteral("Помощник LibreOffice (Python %1) завершился при запуске (%2): "
                                "проверьте установку пакета python3-uno.")
                     .arg(quoted(m_programs.python), m_helper->howEnded());
    } else {
        return Step::Pending;
    }
    m_failure = *cause;
    qWarning("Office bridge: %s", qUtf8Printable(*cause));
    return Step::Failed;
}

// Looks until `look` is done or failed, feeding the waiter at least every
// 50 ms, within the limit counted from `since`.
Status Suite::wait(const std::function<Step(QString *)> &look, const Waiter &waiter, qint64 since,
                   int limitMs, Status failure, QString *text)
{
    const qint64 began = now();
    Status status = Status::Ok;
    for (;;) {
        const Step step = look(text);
        if (step == Step::Done)
            break;
        if (step == Step::Failed) {
            status = failure;
            break;
        }
        // Checked after the look, so an answer already there wins over the limit. The limit runs
        // from `since`, the waiter's time from `began`: with a 60 s limit and an office launched
        // 20 s ago, 40 s remain while the waiter counts from 0.
        if (now() - since > limitMs) {
            *text = QStringLiteral("LibreOffice не ответил за %1 с; его работа прервана.")
                        .arg(limitMs / 1000);
            status = Status::TimedOut;
            break;
        }
        // The waiter must not stop this suite itself, for m_helper is used again right after it
        // returns.
        if (waiter && !waiter(now() - began)) {
            *text = QStringLiteral("Операция отменена.");
            status = Status::Cancelled;
            break;
        }
        // Output from the helper ends the pause early; the end of the office alone is noticed at
        // the next look.
        m_helper->waitForOutput(50);
    }
    // Every way out of the loop passes here, so the waiter can put away what it shows; its result
    // no longer matters.
    if (waiter)
        waiter(-1);
    // After a timeout or a cancel the helper may still answer, and answers carry nothing that ties
    // them to a request: kept running, it could have a late line read as the next request's reply.
    if (status != Status::Ok)
        stop(false);
    return status;
}

Status Suite::awaitReady(const Waiter &waiter, QString *cause)
{
    if (m_phase == Phase::Ready)
        return Status::Ok;
    if (m_phase == Phase::Stopped) {
        *cause = QStringLiteral("LibreOffice не запущен.");
        return Status::Failed;
    }
    const auto look = [this](QString *text) { return lookAtStart(text); };
    // Counts from the launch, so time spent starting in the background uses up the limit as well.
    return wait(look, waiter, m_launchedAt, m_startLimitMs, Status::Unavailable, cause);
}

Status Suite::request(const QByteArray &line, QString *reply, const Waiter &waiter, int limitMs,
                      QString *error)
{
    const QString died = QStringLiteral("Процесс LibreOffice неожиданно завершился.");
    // The phase is tested first because m_helper is null while Stopped. A request sent during
    // Starting also fails and ends the start, so awaitReady() has to come before it.
    if (m_phase != Phase::Ready || !m_helper->writeLine(line)) {
        *error = died;
        stop(false);
        return Status::Failed;
    }
    const auto look = [&](QString *text) {
        QByteArray answer;
        // An answer already received counts even if a process has ended since.
        if (m_helper->readLine(&answer)) {
            *reply = QString::fromUtf8(answer).trimmed();
            return Step::Done;
        }
        if (m_office->running() && m_helper->running())
            return Step::Pending;
        *text = died;
        return Step::Failed;
    };
    return wait(look, waiter, now(), limitMs, Status::Failed, error);
}

Suite::Phase Suite::phase()
{
    // Looking may move the phase on to Ready. A failed start still shows as Starting until
    // awaitReady() reports the reason and stops.
    if (m_phase == Phase::Starting) {
        QString ignored;
        lookAtStart(&ignored);
    } else if (m_phase == Phase::Ready && !(m_office->running() && m_helper->running())) {
        stop(false); // died while idle: the next call starts a new one
    }
    return m_phase;
}

qint64 Suite::pid()
{
    return m_office && m_office->running() ? m_office->pid() : 0;
}

void Suite::stop(bool politely)
{
    // Ready guarantees that both pointers are set. The waits allow up to about 5 s in all; an
    // office still starting is not asked but dropped at once.
    if (politely && m_phase == Phase::Ready && m_helper->running() &&
        m_helper->writeLine("quit")) {
        m_helper->waitForEnd(2000);
        m_office->waitForEnd(3000);
    }
    // The watchdog goes first, so that it never kills a group that is gone.
    m_watchdog.reset();
    m_helper.reset();
    m_office.reset();
    m_phase = Phase::Stopped;
    m_failure.clear();
    // Comes last, since the profile and the helper script lie in this folder while the processes
    // run.
    if (politely)
        m_folder.reset();
}

} // namespace office
