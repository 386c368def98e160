// One program per user and language: a second start hands the files on its
// command line to the program already running with the same language and mode
// words, and ends. The programs meet at a local socket in the user's runtime
// folder (mode 0700), which only the same user can reach; the running program
// also checks the peer's user id.
//
// What goes over the socket: "TARNAVEL-OPEN 1", then one absolute file path a
// line (UTF-8), then an empty line; the running program answers "OK".
#pragma once

#include <QObject>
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

    // Hands the files to a program listening under the name. True when it took
    // them; false when none listens or it did not answer in time.
    static bool handOver(const QString &name, const QStringList &files, int timeoutMs = 3000);

    explicit TInstanceLink(const QString &name, QObject *parent = nullptr);
    ~TInstanceLink() override;

    // Starts listening, taking over a socket file a crashed program left.
    // False when another program listens already or the socket cannot be made.
    bool listen();

signals:
    // Files a later start handed over, in the order given.
    void filesReceived(const QStringList &files);

private:
    void acceptConnection();
    void readRequest(QLocalSocket *socket);

    QString m_name;
    QLocalServer *m_server = nullptr;
};
