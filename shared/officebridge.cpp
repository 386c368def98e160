/*
 * Converts documents by sending one-line, tab-separated requests to a Python helper that drives a
 * headless office through a named pipe. convert() goes through convertOnce(), which starts the
 * pair of processes unless both run, sends the request and reads one reply line. A wait that fails
 * ends both processes, so the next conversion starts a new pair. The suite, the waiter, the time
 * limits and the last status are module-wide and unlocked, so calls must stay on one thread.
 */
#include "officebridge.h"

#include "settingskeys.h"

#include "documentio.h"
#include "officehelper_script.h"
#include "prompts.h"
#include "settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

#include <signal.h>
#include <unistd.h>

namespace office {
namespace {

// The names are LibreOffice's own export filters and travel to the helper unchanged. Null, for
// Unknown and Text, makes convertOnce() fail before it starts a process.
const char *filterName(Format format)
{
    switch (format) {
    case Format::Rtf:
        return "Rich Text Format";
    case Format::Word:
        return "MS Word 97";
    case Format::Docx:
        return "MS Word 2007 XML";
    case Format::Odt:
        return "writer8";
    default:
        return nullptr;
    }
}

// Every child of the bridge leads a process group of its own, so that ending
// it ends what it started (soffice runs its real program as a child).
void ownProcessGroup(QProcess &process)
{
    // Runs in the child between fork and exec, so the group exists before the program can start
    // children. The group's id equals the child's pid, which endGroup() relies on.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

void endGroup(QProcess *process)
{
    if (!process)
        return;
    const qint64 pid = process->processId();
    // A negative pid addresses the whole group. The pid is 0 when nothing runs, and kill(0) would
    // hit the program's own group, hence the test.
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    process->kill();
    process->waitForFinished(3000);
}

// What outlives an office process: the waiter and the time limits.
Waiter theWaiter;
int theStartMs = 60000;
int theCallMs = 120000;

// The kept office: soffice and the helper attached to it.
class Suite
{
public:
    ~Suite() { stop(true); }

    // Whether both processes still run (a death not yet noticed is picked up
    // here).
    bool running()
    {
        if (!m_office || !m_helper)
            return false;
        m_office->waitForFinished(0);
        m_helper->waitForFinished(0);
        return m_office->state() == QProcess::Running && m_helper->state() == QProcess::Running;
    }
    qint64 pid() { return running() ? m_office->processId() : 0; }

    Status start(const QString &program, QString *error);
    Status request(const QByteArray &line, QString *reply, int limitMs, QString *error);
    void stop(bool politely);
    QString folder();

private:
    Status waitForLine(QString *line, int limitMs, QString *error);

    // Holds the helper script and the office profile. It survives stop(false), so a restart uses
    // the same folder.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QProcess> m_office;
    std::unique_ptr<QProcess> m_helper;
};

// Creates the folder on the first call and returns the same path afterwards. After a failure the
// pointer is reset, so the result is empty and the next call tries again.
QString Suite::folder()
{
    if (!m_folder) {
        m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                   QStringLiteral("/tarnavel-office-XXXXXX"));
        if (!m_folder->isValid()) {
            qWarning("Office bridge: no temporary folder: %s",
                     qUtf8Printable(m_folder->errorString()));
            m_folder.reset();
            return QString();
        }
    }
    return m_folder->path();
}

Status Suite::start(const QString &program, QString *error)
{
    // running() is false as soon as one of the two processes has died, so the other may still be
    // alive and has to be ended first.
    stop(false);
    const QString dir = folder();
    // The system's Python is the one the office's UNO bindings are built for.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (dir.isEmpty() || python.isEmpty()) {
        *error = QStringLiteral("Нет временной папки или интерпретатора python3.");
        return Status::Unavailable;
    }
    const QString script = dir + QStringLiteral("/officehelper.py");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(officehelper::script) < 0) {
        *error = file.errorString();
        return Status::Unavailable;
    }
    file.close();
    // The program and its plug-ins share one pid, so the random part, padded to eight hex digits,
    // keeps their pipes apart, as in tarnavel-4321-00ab12cd.
    const QString pipe = QStringLiteral("tarnavel-%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    // The UserInstallation option takes a file URL, not a plain path.
    const QString profile = QUrl::fromLocalFile(dir + QStringLiteral("/profile")).toString();

    m_office = std::make_unique<QProcess>();
    ownProcessGroup(*m_office);
    m_office->setStandardOutputFile(QProcess::nullDevice());
    m_office->setStandardErrorFile(QProcess::nullDevice());
    m_office->start(program, {QStringLiteral("--headless"), QStringLiteral("--invisible"),
                              QStringLiteral("--nologo"), QStringLiteral("--norestore"),
                              QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
                              QStringLiteral("-env:UserInstallation=") + profile,
                              QStringLiteral("--accept=pipe,name=%1;urp;").arg(pipe)});
    if (!m_office->waitForStarted(10000)) {
        *error = m_office->errorString();
        stop(false);
        return Status::Unavailable;
    }
    m_helper = std::make_unique<QProcess>();
    ownProcessGroup(*m_helper);
    // Standard output carries the replies, so only the error channel is passed on to the program's
    // own.
    m_helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The helper gets the start limit in seconds: 60000 ms becomes "60".
    m_helper->start(python, {script, pipe, QString::number(theStartMs / 1000.0)});
    QString line;
    // The helper's first line reports the outcome of the start. When the wait itself fails,
    // waitForLine() has already ended both processes.
    const Status status = waitForLine(&line, theStartMs, error);
    if (status != Status::Ok)
        return status;
    // Any other line carries its reason after the first tab: "error\tno connection" would give "no
    // connection".
    if (line != QLatin1String("ready")) {
        *error = line.section(QLatin1Char('\t'), 1);
        stop(false);
        return Status::Unavailable;
    }
    return Status::Ok;
}

// Waits for one line of the helper, feeding the waiter, within the limit.
Status Suite::waitForLine(QString *line, int limitMs, QString *error)
{
    QElapsedTimer clock;
    clock.start();
    Status status = Status::Ok;
    // The buffer is looked at before the process state, so a complete line is accepted even if the
    // helper has ended since writing it.
    while (!m_helper->canReadLine()) {
        if (m_helper->state() == QProcess::NotRunning && !m_helper->waitForReadyRead(0)) {
            *error = QStringLiteral("Процесс LibreOffice неожиданно завершился.");
            status = Status::Failed;
            break;
        }
        if (clock.elapsed() > limitMs) {
            *error = QStringLiteral("LibreOffice не ответил за %1 с; его работа прервана.")
                         .arg(limitMs / 1000);
            status = Status::TimedOut;
            break;
        }
        if (theWaiter && !theWaiter(clock.elapsed())) {
            *error = QStringLiteral("Операция отменена.");
            status = Status::Cancelled;
            break;
        }
        // Returns early when output arrives, so a quick reply is not held up; otherwise the limit
        // and the waiter are looked at again after 50 ms.
        m_helper->waitForReadyRead(50);
    }
    // Sent on success as well as on failure, and before stop(), whose waits can take seconds, so a
    // progress dialog is gone by then.
    if (theWaiter)
        theWaiter(-1);
    // After a timeout or a cancel the helper may still be busy with the old request. Its late
    // reply would be taken for the answer to the next one, so the pair is ended.
    if (status != Status::Ok) {
        stop(false);
        return status;
    }
    *line = QString::fromUtf8(m_helper->readLine()).trimmed();
    return Status::Ok;
}

// Requests and replies carry no number: one line out is matched by the next line in, so a request
// must be answered or the pair ended before another is sent.
Status Suite::request(const QByteArray &line, QString *reply, int limitMs, QString *error)
{
    m_helper->write(line + '\n');
    m_helper->waitForBytesWritten(1000);
    return waitForLine(reply, limitMs, error);
}

// A polite stop asks the helper to quit and gives it 3 s and the office 5 s. Whatever remains is
// then killed, as it is at once in the other case.
void Suite::stop(bool politely)
{
    if (politely && running()) {
        m_helper->write("quit\n");
        m_helper->waitForBytesWritten(1000);
        m_helper->waitForFinished(3000);
        m_office->waitForFinished(5000);
    }
    endGroup(m_helper.get());
    endGroup(m_office.get());
    m_helper.reset();
    m_office.reset();
    // start() calls stop(false) and then uses the folder, and callers may hold paths from
    // privateFolder(), so only the final stop removes it.
    if (politely)
        m_folder.reset();
}

Suite *theSuite = nullptr;
Status theLastStatus = Status::Ok;

Suite &suite()
{
    if (!theSuite) {
        theSuite = new Suite;
        // The office ends with the program: at the application's end when
        // there is one, else when the module is unloaded.
        static bool routineAdded = false;
        // The flag keeps the routine from being added again when a suite is created after a
        // shutdown().
        if (QCoreApplication::instance() && !routineAdded) {
            qAddPostRoutine(shutdown);
            routineAdded = true;
        }
        // May run after the post routine has done the work; theSuite is null by then, and the
        // second shutdown() deletes nothing.
        static struct AtExit
        {
            ~AtExit() { shutdown(); }
        } atExit;
    }
    return *theSuite;
}

} // namespace

QString findOffice()
{
    QString program;
    // A setting that is present decides alone: if it names no executable file the result is empty,
    // and PATH is not searched.
    if (SettingsStore::CheckValueExists(settingskeys::OfficePath)) {
        program = SettingsStore::GetStringValue(settingskeys::OfficePath);
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

Waiter setWaiter(Waiter waiter)
{
    Waiter previous = std::move(theWaiter);
    theWaiter = std::move(waiter);
    // Handing back the old waiter lets a caller install its own for one operation and restore the
    // other afterwards.
    return previous;
}

void setTimeLimits(int startMs, int callMs)
{
    // The start limit takes effect at the next start of the office, the call limit at the next
    // conversion.
    theStartMs = startMs;
    theCallMs = callMs;
}

namespace {
Status convertOnce(const QString &source, const QString &target, Format format, QString *error)
{
    // The code below and the Suite write to *error without a test, so a null pointer is replaced
    // here.
    QString ignored;
    if (!error)
        error = &ignored;
    const char *filter = filterName(format);
    if (!filter) {
        *error = QStringLiteral("LibreOffice не пишет этот формат.");
        return Status::Failed;
    }
    Suite &s = suite();
    if (!s.running()) {
        const QString program = findOffice();
        if (program.isEmpty()) {
            *error = QStringLiteral("Использование Microsoft Word невозможно");
            return Status::Unavailable;
        }
        const Status started = s.start(program, error);
        if (started != Status::Ok) {
            qWarning("Office bridge: starting %s failed: %s", qUtf8Printable(program),
                     qUtf8Printable(*error));
            return started;
        }
    }
    QString reply;
    // For example "convert", "/tmp/a.rtf", "/tmp/a.doc" and "MS Word 97", joined by tabs.
    const QByteArray line = "convert\t" + source.toUtf8() + '\t' + target.toUtf8() + '\t' + filter;
    const Status status = s.request(line, &reply, theCallMs, error);
    if (status != Status::Ok)
        return status;
    if (reply != QLatin1String("ok")) {
        qWarning("Office bridge: %s", qUtf8Printable(reply));
        // An error reply can mean a bad document or an office that died while the helper lived on
        // to report it. In the second case the survivor is ended too; in the first the pair is
        // kept for the next call.
        if (!s.running()) {
            s.stop(false);
            *error = QStringLiteral("Процесс LibreOffice неожиданно завершился.");
            return Status::Failed;
        }
        *error = QStringLiteral("LibreOffice не смог преобразовать документ: %1")
                     .arg(reply.section(QLatin1Char('\t'), 1));
        return Status::Failed;
    }
    return Status::Ok;
}
} // namespace

Status convert(const QString &source, const QString &target, Format format, QString *error)
{
    // Kept so that callers of functions returning only a bool, such as convertRtfToWord(), can
    // still tell a cancel from a failure through lastStatus().
    theLastStatus = convertOnce(source, target, format, error);
    return theLastStatus;
}

Status lastStatus()
{
    return theLastStatus;
}

QString privateFolder()
{
    // Creates the suite object if needed, but starts no process.
    return suite().folder();
}

qint64 officeProcessId()
{
    return theSuite ? theSuite->pid() : 0;
}

void shutdown()
{
    // The destructor stops politely, so this can take several seconds.
    delete theSuite;
    theSuite = nullptr;
}

} // namespace office

// The office process is the bridge's own; the reference only says that a
// usable office was found.
struct WordApplication
{
};
namespace {
WordApplication theApplication;
}
WordApplication *WordApp = nullptr;
bool WordWasRunning = false;

// Only looks for the program and starts nothing, so an office that is present but will not start
// is reported by the first conversion.
bool ConnectWord()
{
    if (office::findOffice().isEmpty()) {
        prompts::error(nullptr, QStringLiteral("Использование Microsoft Word невозможно"));
        return false;
    }
    WordWasRunning = office::officeProcessId() != 0;
    WordApp = &theApplication;
    return true;
}

void ReleaseWord()
{
    // Each operation removes its own temporary files and closes its
    // documents as it ends; the office process stays for the next one.
}

bool convertRtfToWord(const QString &rtfPath, const QString &docPath, QString *error)
{
    return docio::convertFile(rtfPath, docPath, office::Format::Word, error);
}
