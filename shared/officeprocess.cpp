/*
 * Starts child processes, exchanges lines with them over pipes and ends them together with their
 * process groups. ChildProcess::start prepares everything in an Exec, has the Spawner's thread do
 * the fork, and learns through a report pipe whether runChild got as far as its exec. From then on
 * the caller writes lines to the child's input, while the child's output collects in m_buffer,
 * from which readLine takes one line at a time. running only peeks at an ended child; kill, which
 * the destructor also calls, reaps it and so gives up its process id.
 */
#include "officeprocess.h"

#include <QFile>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace office {
namespace {

// The one thread that forks the bridge's children. It lives until the
// program ends (it is never joined: at exit it simply stops with the rest),
// so a parent-death signal fires only when the program is gone.
class Spawner
{
public:
    static Spawner &instance()
    {
        // Never destroyed: the thread waits on it until the very end.
        static Spawner *spawner = new Spawner;
        return *spawner;
    }

    // The task is held by pointer only, which is enough because the caller waits here until loop
    // has run it and set m_task back to null. m_callers admits one caller at a time, so a second
    // one cannot overwrite a pending task.
    void run(const std::function<void()> &task)
    {
        if (std::this_thread::get_id() == m_thread.get_id()) {
            task();
            return;
        }
        std::lock_guard<std::mutex> one(m_callers);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_task = &task;
        m_wake.notify_all();
        m_wake.wait(lock, [this] { return m_task == nullptr; });
    }

private:
    Spawner() : m_thread([this] { loop(); }) { m_thread.detach(); }

    void loop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_task != nullptr; });
            (*m_task)();
            m_task = nullptr;
            m_wake.notify_all();
        }
    }

    std::mutex m_callers;
    std::mutex m_mutex;
    // Signals both a new task and its completion; each side rechecks m_task after waking.
    std::condition_variable m_wake;
    const std::function<void()> *m_task = nullptr;
    // Declared last, so that the mutexes and the condition variable exist before the constructor
    // starts the thread that uses them.
    std::thread m_thread;
};

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Everything the child needs, made before the fork: after it only
// async-signal-safe calls are allowed.
struct Exec
{
    std::vector<std::string> strings;
    std::vector<char *> argv;
    SpawnOptions options;
    pid_t parent = 0;
    int niceness = 0; // the child's, absolute
    int input = -1;  // the child's standard input
    int output = -1; // the child's standard output
    int null = -1;
    int report = -1; // where an exec failure's errno goes
};

[[noreturn]] void runChild(const Exec &e)
{
    ::setpgid(0, 0);
    if (e.options.parentDeathSignal) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The program may have ended between the fork and the call above.
        if (::getppid() != e.parent)
            ::_exit(127);
    }
    if (e.options.niceness > 0)
        ::setpriority(PRIO_PROCESS, 0, e.niceness);
    // The signal mask and ignored signals survive an exec, so without these resets the child would
    // start with whatever the forking thread had blocked or ignored SIGPIPE.
    sigset_t none;
    sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &standard, nullptr);
    ::dup2(e.input >= 0 ? e.input : e.null, 0);
    // A pipe for the output wins over quiet, which then silences only the error stream.
    if (e.output >= 0)
        ::dup2(e.output, 1);
    else if (e.options.quiet)
        ::dup2(e.null, 1);
    if (e.options.quiet)
        ::dup2(e.null, 2);
    ::dup2(e.report, 3);
    ::fcntl(3, F_SETFD, FD_CLOEXEC);
    // The standard streams and the report descriptor now sit at 0 to 3, so everything from 4 up
    // can go. The loop stands in when close_range fails, as on a kernel without it, and covers
    // numbers up to 65535.
    if (::syscall(SYS_close_range, 4u, ~0u, 0u) != 0)
        for (int fd = 4; fd < 65536; ++fd)
            ::close(fd);
    ::execv(e.argv[0], e.argv.data());
    const int failure = errno;
    (void)!::write(3, &failure, sizeof failure);
    ::_exit(127);
}

// Writes all of `bytes`; a reader that has gone is an error, not a SIGPIPE.
bool writeAll(int fd, const QByteArray &bytes)
{
    // Blocking SIGPIPE in this thread turns a broken pipe into EPIPE. The signal is then still
    // pending and has to be taken off before the old mask returns, or it would be delivered at
    // that moment.
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    qsizetype done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            if (errno == EPIPE) {
                const timespec now = {0, 0};
                ::sigtimedwait(&pipeSignal, nullptr, &now);
            }
            break;
        }
        done += n;
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ok;
}

} // namespace

ChildProcess::~ChildProcess()
{
    kill();
}

bool ChildProcess::start(const QString &program, const QStringList &arguments,
                         const SpawnOptions &options, QString *error)
{
    Exec e;
    e.strings.push_back(QFile::encodeName(program).toStdString());
    for (const QString &argument : arguments)
        e.strings.push_back(argument.toStdString());
    // Pointers are taken only once strings is complete, since a further push_back could move the
    // strings and leave argv dangling.
    for (std::string &s : e.strings)
        e.argv.push_back(s.data());
    e.argv.push_back(nullptr);
    e.options = options;
    e.parent = ::getpid();
    errno = 0;
    // The sum is capped at 19, the lowest priority: a program at 12 asking for 10 more gives 19,
    // not 22.
    e.niceness = qMin(19, ::getpriority(PRIO_PROCESS, 0) + options.niceness);

    int in[2] = {-1, -1}, out[2] = {-1, -1}, report[2] = {-1, -1};
    bool made = ::pipe2(report, O_CLOEXEC) == 0;
    made = made && (!options.pipeInput || ::pipe2(in, O_CLOEXEC) == 0);
    made = made && (!options.pipeOutput || ::pipe2(out, O_CLOEXEC) == 0);
    e.null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (!made || e.null < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        for (int *fd : {&in[0], &in[1], &out[0], &out[1], &report[0], &report[1], &e.null})
            closeFd(*fd);
        return false;
    }
    e.input = in[0];
    e.output = out[1];
    e.report = report[1];

    pid_t pid = -1;
    int forkError = 0;
    Spawner::instance().run([&] {
        pid = ::fork();
        if (pid == 0)
            runChild(e);
        // errno belongs to a thread, so it is copied on the forking one for the caller to read.
        forkError = errno;
    });
    // While this process still held report[1], the read below would never see the pipe end after a
    // successful exec.
    for (int *fd : {&in[0], &out[1], &report[1], &e.null})
        closeFd(*fd);
    if (pid < 0) {
        *error = QString::fromLocal8Bit(std::strerror(forkError));
        for (int *fd : {&in[1], &out[0], &report[0]})
            closeFd(*fd);
        return false;
    }
    ::setpgid(pid, pid); // as the child does, whichever runs first

    // The report pipe closes at the exec; an errno arrives when it failed.
    int failure = 0;
    ssize_t n;
    do
        n = ::read(report[0], &failure, sizeof failure);
    while (n < 0 && errno == EINTR);
    closeFd(report[0]);
    m_pid = pid;
    m_input = in[1];
    m_output = out[0];
    if (m_output >= 0)
        ::fcntl(m_output, F_SETFL, ::fcntl(m_output, F_GETFL) | O_NONBLOCK);
    // A full int means the exec failed, for example 2 (ENOENT) for a program that does not exist.
    // m_pid and the pipe ends are already stored, so kill can reap the child and close them.
    if (n == sizeof failure) {
        *error = QString::fromLocal8Bit(std::strerror(failure));
        kill();
        return false;
    }
    return true;
}

bool ChildProcess::running()
{
    if (m_pid <= 0 || m_ended)
        return false;
    // Looked at, not reaped: while the ended child is not reaped its id
    // cannot be reused, so killing its group later hits nobody else.
    siginfo_t info = {};
    if (::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return false;
    // With WNOHANG, waitid also succeeds when nothing has ended, and si_pid then keeps its zero.
    if (info.si_pid != m_pid)
        return true;
    m_ended = true;
    // Exit codes are stored as they are and signals negated: exit code 1 gives 1, SIGKILL gives
    // -9, which howEnded turns back into "сигнал 9".
    m_status = info.si_code == CLD_EXITED ? info.si_status : -info.si_status;
    return false;
}

QString ChildProcess::howEnded() const
{
    return m_status >= 0 ? QStringLiteral("код %1").arg(m_status)
                         : QStringLiteral("сигнал %1").arg(-m_status);
}

bool ChildProcess::writeLine(const QByteArray &line)
{
    return m_input >= 0 && writeAll(m_input, line + '\n');
}

void ChildProcess::closeInput()
{
    closeFd(m_input);
}

// The descriptor is non-blocking, so the loop drains what is there and stops; only a read of 0
// bytes marks the end of the output.
void ChildProcess::readAvailable()
{
    if (m_output < 0 || m_outputEnded)
        return;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(m_output, chunk, sizeof chunk);
        if (n > 0) {
            append(QByteArrayView(chunk, n));
            continue;
        }
        if (n == 0)
            m_outputEnded = true;
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
}

void ChildProcess::append(QByteArrayView bytes)
{
    if (m_droppingRest) {
        const qsizetype end = bytes.indexOf('\n');
        if (end < 0)
            return;
        m_droppingRest = false;
        bytes = bytes.sliced(end + 1);
    }
    m_buffer.append(bytes);
    // Only the unfinished last line is measured. With 65536 bytes pending, a further 4096 without
    // a line end make 69632: the tail is cut back to 65536, closed with a line end so that
    // readLine can deliver it, and the rest is skipped up to the next line end.
    const qsizetype lineStart = m_buffer.lastIndexOf('\n') + 1;
    if (m_buffer.size() - lineStart > MaxLineBytes) {
        m_buffer.truncate(lineStart + MaxLineBytes);
        m_buffer.append('\n');
        m_droppingRest = true;
    }
}

bool ChildProcess::readLine(QByteArray *line)
{
    readAvailable();
    const qsizetype end = m_buffer.indexOf('\n');
    if (end < 0)
        return false;
    *line = m_buffer.left(end);
    m_buffer.remove(0, end + 1);
    return true;
}

bool ChildProcess::waitForOutput(int ms)
{
    if (m_buffer.contains('\n') || m_outputEnded || m_output < 0)
        return true;
    pollfd p = {m_output, POLLIN, 0};
    if (::poll(&p, 1, ms) > 0)
        readAvailable();
    // Part of a line wakes the poll but still gives false, possibly before `ms` has passed.
    return m_buffer.contains('\n') || m_outputEnded;
}

bool ChildProcess::waitForEnd(int ms)
{
    // Checks about every 10 ms; a limit of 25 gives up after three sleeps, and 0 looks just once.
    for (int waited = 0; running(); waited += 10) {
        if (waited >= ms)
            return false;
        ::usleep(10000);
    }
    return true;
}

void ChildProcess::kill()
{
    // An ended child stays unreaped until the waitpid below, so its id still names our group here.
    // Setting m_pid to -1 afterwards makes a second kill harmless.
    if (m_pid > 0) {
        ::kill(-m_pid, SIGKILL);
        ::kill(m_pid, SIGKILL);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_ended = true;
    }
    m_pid = -1;
    closeFd(m_input);
    closeFd(m_output);
}

} // namespace office
