#include "app/instancelink.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray Greeting = "TARNAVEL-OPEN 1";
// A request larger than this is not ours.
constexpr qint64 MaxRequest = 1 << 20;
constexpr int RequestTimeoutMs = 5000;

bool samePeerUser(qintptr descriptor)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == getuid();
}

} // namespace

QString TInstanceLink::nameFor(const QStringList &words)
{
    bool ukrainian = false, admin = false, test = false;
    for (const QString &w : words) {
        const QString upper = w.toUpper();
        if (upper == QLatin1String("UKR"))
            ukrainian = true;
        else if (upper == QLatin1String("RU"))
            ukrainian = false;
        else if (upper == QLatin1String("ADMIN"))
            admin = true;
        else if (upper == QLatin1String("TEST"))
            test = true;
    }
    QString name = ukrainian ? QStringLiteral("tarnavel-uk") : QStringLiteral("tarnavel-ru");
    if (admin)
        name += QLatin1String("-admin");
    if (test)
        name += QLatin1String("-test");
    return name;
}

QString TInstanceLink::socketPath(const QString &name)
{
    // The runtime folder is the user's own (0700); Qt makes a private one
    // under /tmp when the session names none.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + name + QLatin1String(".sock");
}

bool TInstanceLink::handOver(const QString &name, const QStringList &files, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath(name));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray request = Greeting + '\n';
    for (const QString &file : files) {
        QString path = file;
        path.remove(QLatin1Char('\n'));
        request += path.toUtf8() + '\n';
    }
    request += '\n';
    socket.write(request);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine().trimmed() == "OK";
}

TInstanceLink::TInstanceLink(const QString &name, QObject *parent) : QObject(parent), m_name(name)
{}

TInstanceLink::~TInstanceLink()
{
    if (m_server)
        m_server->close(); // removes the socket file
}

bool TInstanceLink::listen()
{
    if (m_server)
        return true;
    const QString path = socketPath(m_name);
    // Ask first: listening would silently take the name from a running program.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(500))
        return false;
    // Nobody answers at the file: a program that crashed left it behind.
    QLocalServer::removeServer(path);
    auto server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        qWarning("Cannot listen at %s: %s", qUtf8Printable(path),
                 qUtf8Printable(server->errorString()));
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &TInstanceLink::acceptConnection);
    return true;
}

void TInstanceLink::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!samePeerUser(socket->socketDescriptor())) {
            qWarning("A program of another user knocked at %s", qUtf8Printable(socketPath(m_name)));
            socket->abort();
            continue;
        }
        QTimer::singleShot(RequestTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        readRequest(socket);
    }
}

void TInstanceLink::readRequest(QLocalSocket *socket)
{
    if (socket->bytesAvailable() > MaxRequest) {
        socket->abort();
        return;
    }
    // Wait for the whole request: it ends with an empty line.
    const QByteArray peeked = socket->peek(MaxRequest);
    if (!peeked.endsWith("\n\n"))
        return;
    const QList<QByteArray> lines = socket->readAll().split('\n');
    if (lines.isEmpty() || lines.first() != Greeting) {
        socket->abort();
        return;
    }
    QStringList files;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            files << QString::fromUtf8(lines[i]);
    socket->write("OK\n");
    socket->flush();
    socket->disconnectFromServer();
    emit filesReceived(files);
}
