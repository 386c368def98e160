#include "dialogs/desktoplaunch.h"

#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The descriptor on which the shell reports the opener's status.
constexpr int StatusFd = 3;

// The shell runs the opener ($1) on the address ($2) with the status
// descriptor closed, so neither the opener nor the program it starts holds
// it, and then writes the opener's exit status there.
constexpr char Script[] = "\"$1\" \"$2\" 3>&- </dev/null; echo $? >&3";

} // namespace

TDesktopLaunch *TDesktopLaunch::start(const QUrl &url, QObject *parent)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return nullptr;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return nullptr;
    // Moved above the status descriptor, so that the spawn's dup2 always
    // makes a fresh descriptor without close-on-exec.
    const int writeEnd = ::fcntl(fds[1], F_DUPFD_CLOEXEC, StatusFd + 1);
    ::close(fds[1]);
    if (writeEnd < 0) {
        ::close(fds[0]);
        return nullptr;
    }
    QByteArray script(Script);
    QByteArray shell("sh"), dashC("-c"), program = QFile::encodeName(opener);
    QByteArray address = url.toEncoded();
    char *argv[] = {shell.data(),   dashC.data(),   script.data(), shell.data(),
                    program.data(), address.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, StatusFd);
    pid_t pid = -1;
    const int failure = ::posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(writeEnd);
    if (failure != 0) {
        qWarning("The desktop's opener could not be started: %s",
                 qUtf8Printable(qt_error_string(failure)));
        ::close(fds[0]);
        return nullptr;
    }
    return new TDesktopLaunch(pid, fds[0], parent);
}

TDesktopLaunch::TDesktopLaunch(int pid, int statusFd, QObject *parent)
    : QObject(parent), m_pid(pid), m_statusFd(statusFd)
{
    ::fcntl(m_statusFd, F_SETFL, ::fcntl(m_statusFd, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(qintptr(m_statusFd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TDesktopLaunch::readStatus);
}

TDesktopLaunch::~TDesktopLaunch()
{
    // Gone before the opener ended: the shell is left to end on its own.
    closeStatus();
}

void TDesktopLaunch::closeStatus()
{
    if (m_statusFd < 0)
        return;
    m_notifier->setEnabled(false);
    ::close(m_statusFd);
    m_statusFd = -1;
}

void TDesktopLaunch::readStatus()
{
    char buffer[16];
    for (;;) {
        const ssize_t got = ::read(m_statusFd, buffer, sizeof buffer);
        if (got > 0) {
            if (m_status.size() < 16)
                m_status.append(buffer, got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return; // more to come
        break;      // the end: the shell has ended
    }
    closeStatus();
    // The shell closed its end by ending, so this wait is over at once.
    while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    emit finished(m_status.trimmed() == "0");
    deleteLater();
}
