// One program per user and language: a second start hands the files on its
// command line to the program already running with the same language and mode
// words, and ends. The programs meet at a local socket in a folder only the
// user can reach: the runtime folder when it is the user's own with mode 0700,
// else the program's private state folder, never a shared one. Each end checks
// the other's user id (SO_PEERCRED).
//
// What goes over the socket: "TARNAVEL-OPEN 3\n", then for each file the
// bytes of its absolute path as the file system holds them (UTF-8 as a rule)
// after their length (4 bytes, big-endian), then a length of 0; the running
// program answers "OK\n". Any name survives the trip, line breaks and bytes
// that are not UTF-8 included. A starting program waits at most 2 seconds for
// the whole exchange and otherwise opens its files itself.
//
// A program still in its splash has taken the files but not opened them: it
// answers "WAIT\n" first and "OK\n" once its main window takes them. The
// starting program waits for that a while longer (HeldTimeoutMs) and opens
// its files itself when the other program ends before, so that no file is
// lost to a program that died in its splash. A request of version 2 (which
// knows no waiting) is answered "OK\n" at once.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

class TInstanceLink : public QObject
{
    Q_OBJECT

public:
    // The socket's name for the language and mode words of a command line:
    // programs with the same inventory and modes share it.
    static QString nameFor(const QStringList &words);
    // The socket's path in the runtime folder.
    static QString socketPath(const QString &name);

    // The folder for the sockets: the runtime folder if it is the user's own
    // with mode 0700, else the private state folder (made private here).
    static QString socketFolder();

    // Hands the files to a program of the same user listening under the
    // name. True when it took them; false when none listens, the listener
    // is someone else's, or the exchange took longer than `timeoutMs`.
    static bool handOver(const QString &name, const QStringList &files, int timeoutMs = 2000,
                         int heldTimeoutMs = HeldTimeoutMs);
    // How long a starting program waits after "WAIT": the rest of a splash and
    // a slow main window's making.
    static constexpr int HeldTimeoutMs = 20000;

    explicit TInstanceLink(const QString &name, QObject *parent = nullptr);
    ~TInstanceLink() override;

    // Starts listening, taking over a socket file a crashed program left.
    // False when another program listens already or the socket cannot be made.
    bool listen();
    // While holding (the splash), files handed over are received but
    // answered "OK" only when holding ends: then every held request is.
    void setHolding(bool holding);

signals:
    // Files a later start handed over, in the order given.
    void filesReceived(const QStringList &files);

private:
    void acceptConnection();
    void readRequest(QLocalSocket *socket);
    static void answer(QLocalSocket *socket);

    QString m_name;
    QLocalServer *m_server = nullptr;
    bool m_holding = false;
    QList<QPointer<QLocalSocket>> m_held; // answered "WAIT", waiting for "OK"
};
