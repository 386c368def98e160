// The office bridge's child processes: the office, its Python helper and the
// watchdog that ends the office when the program is gone.
//
// Each child leads a process group of its own, so that ending it ends what it
// started (soffice runs its real program as a child). The office and the
// helper get a parent-death signal: they are killed when the program ends,
// however it ends. That signal belongs to the thread that forked, so every
// child is forked by one thread that lives as long as the program, whichever
// thread asks (the command-line tool reads files on short-lived workers).
// The signal reaches only the direct child, never what it forks itself, so
// the office's real program is covered by a watchdog: a shell reading a pipe
// that only this program can write; when the program is gone the pipe ends
// and the watchdog kills the office's group.
//
// Nothing else of the program's is inherited: every descriptor but the
// child's standard ones is closed before the exec.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace office {

struct SpawnOptions
{
    int niceness = 0;            // added to the program's own
    bool pipeInput = false;      // standard input from this program
    bool pipeOutput = false;     // standard output to this program
    bool quiet = false;          // standard output and error to /dev/null
    bool parentDeathSignal = true;
};

class ChildProcess
{
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;
    // Kills the child's group and reaps it.
    ~ChildProcess();

    // Starts `program` (an absolute path) with `arguments`. False when it
    // could not be started, with the reason in *error.
    bool start(const QString &program, const QStringList &arguments, const SpawnOptions &options,
               QString *error);

    pid_t pid() const { return m_pid; }
    // Whether it still runs; an ended child is reaped here.
    bool running();
    // How it ended, in words: "код 1", "сигнал 9".
    QString howEnded() const;

    bool writeLine(const QByteArray &line);
    // Closes its standard input (a reader then sees the end).
    void closeInput();
    // One complete line the child wrote, without its line end; false when
    // none is there yet. A line longer than MaxLineBytes is cut there and
    // the rest of it dropped, so a child never makes us hold unbounded text.
    bool readLine(QByteArray *line);
    static constexpr qsizetype MaxLineBytes = 64 * 1024;
    // Waits up to `ms` for output (or the output's end); true when there is
    // something to read.
    bool waitForOutput(int ms);
    // Waits up to `ms` for the child to end.
    bool waitForEnd(int ms);
    // Kills its whole process group and reaps it.
    void kill();

private:
    void readAvailable();
    void append(QByteArrayView bytes);

    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    int m_status = 0;
    bool m_ended = false;
    bool m_outputEnded = false;
    bool m_droppingRest = false; // inside an overlong line, after its cut
    QByteArray m_buffer;
};

} // namespace office
