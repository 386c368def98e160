#include "app/instancelink.h"

#include "filenames.h"
#include "privatefiles.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>

#include <QtEndian>

#include <utility>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Greeting = "TARNAVEL-OPEN 3\n";
const QByteArray OldGreeting = "TARNAVEL-OPEN 2\n"; // a start that cannot wait
// A request larger than this is not ours.
constexpr qint64 MaxRequest = 1 << 20;
// Milliseconds a connection may last before the listener aborts it, counted from its acceptance
// and not from the last byte received.
constexpr int RequestTimeoutMs = 5000;

// Takes the user id from the kernel rather than from anything the peer sends. A failed query
// counts as another user, so an invalid descriptor is refused too.
bool samePeerUser(qintptr descriptor)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == geteuid();
}

// Four bytes, highest first: a size of 5 becomes 00 00 00 05. Size 0 is the end mark, so an empty
// name cannot travel as an entry.
QByteArray lengthOf(qint64 size)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(quint32(size), bytes.data());
    return bytes;
}

// The names of a whole request; false while it is incomplete, and *broken
// when it is not a request of ours. *canWait tells a request that knows
// "WAIT" from an older one.
bool parseRequest(const QByteArray &bytes, QStringList *files, bool *broken, bool *canWait)
{
    *broken = false;
    *canWait = bytes.startsWith(Greeting);
    if (!*canWait && !bytes.startsWith(OldGreeting)) {
        *broken = bytes.size() >= Greeting.size() ||
                  (!Greeting.startsWith(bytes) && !OldGreeting.startsWith(bytes));
        return false;
    }
    files->clear();
    qsizetype at = Greeting.size();
    for (;;) {
        if (bytes.size() - at < 4)
            return false;
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        at += 4;
        if (length == 0)
            return true;
        if (length > MaxRequest) {
            *broken = true;
            return false;
        }
        if (bytes.size() - at < qsizetype(length))
            return false;
        *files << filenames::fromNative(bytes.mid(at, length));
        at += length;
    }
}

} // namespace

QString TInstanceLink::nameFor(const QStringList &words)
{
    // The last of UKR and RU wins, and Russian is the default. The suffixes have a fixed order, so
    // the order of the mode words does not matter: "test ADMIN ukr" and "UKR admin TEST" both give
    // "tarnavel-uk-admin-test". Other words, such as file names, are ignored.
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

QString TInstanceLink::socketFolder()
{
    // An unset variable gives an empty string, which is not an absolute path, so the state folder
    // is used.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && privatefiles::isPrivateFolder(runtime) &&
        (QFileInfo(runtime).permissions() & QFile::WriteOwner))
        return QDir::cleanPath(runtime);
    const QString state = privatefiles::stateFolder();
    privatefiles::ensureFolder(state);
    return state;
}

QString TInstanceLink::socketPath(const QString &name)
{
    return socketFolder() + QLatin1Char('/') + name + QLatin1String(".sock");
}

bool TInstanceLink::handOver(const QString &name, const QStringList &files, int timeoutMs,
                             int heldTimeoutMs)
{
    // One bound for the whole exchange: a listener that trickles its answer
    // a byte at a time cannot hold the start any longer than one that is
    // silent.
    const QDeadlineTimer deadline(timeoutMs);
    const QString path = socketPath(name);
    if (!privatefiles::isPrivateFolder(QFileInfo(path).path()))
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    if (!samePeerUser(socket.socketDescriptor())) {
        qWarning("The program at %s belongs to another user; files are not handed to it",
                 qUtf8Printable(path));
        return false;
    }
    QByteArray request = Greeting;
    for (const QString &file : files) {
        const QByteArray bytes = filenames::toNative(file);
        request += lengthOf(bytes.size()) + bytes;
    }
    request += lengthOf(0);
    socket.write(request);
    while (socket.bytesToWrite() > 0)
        if (deadline.hasExpired() || !socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    QByteArray answer;
    QDeadlineTimer answerBy = deadline;
    bool held = false; // one "WAIT" only, so the wait stays bounded
    for (;;) {
        if (!held && answer.startsWith("WAIT\n")) {
            // Taken but not opened yet: wait for the other program's main
            // window, and open the files here if that program ends first.
            held = true;
            answer.remove(0, 5);
            answerBy = QDeadlineTimer(heldTimeoutMs);
        }
        if (answer.contains('\n'))
            return answer == "OK\n";
        if (answer.size() > 16 || answerBy.hasExpired() ||
            !socket.waitForReadyRead(int(answerBy.remainingTime())))
            return false;
        answer += socket.readAll();
    }
}

TInstanceLink::TInstanceLink(const QString &name, QObject *parent) : QObject(parent), m_name(name)
{}

TInstanceLink::~TInstanceLink()
{
    // Set only after a successful listen, so an object that failed to listen does not remove a
    // socket file held by another program.
    if (m_server)
        m_server->close(); // removes the socket file
}

bool TInstanceLink::listen()
{
    if (m_server)
        return true;
    const QString path = socketPath(m_name);
    // Never in a folder others can reach.
    if (!privatefiles::isPrivateFolder(QFileInfo(path).path())) {
        qWarning("No private folder for %s: later starts open their files themselves",
                 qUtf8Printable(path));
        return false;
    }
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
        auto *timeout = new QTimer(socket);
        timeout->setObjectName(QStringLiteral("requestTimeout"));
        timeout->setSingleShot(true);
        connect(timeout, &QTimer::timeout, socket, &QLocalSocket::abort);
        timeout->start(RequestTimeoutMs);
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
    // Wait for the whole request: it ends with a name of length 0.
    QStringList files;
    bool broken = false;
    bool canWait = false;
    if (!parseRequest(socket->peek(MaxRequest), &files, &broken, &canWait)) {
        if (broken)
            socket->abort();
        return;
    }
    socket->readAll();
    if (m_holding && canWait) {
        // The request's time limit ends: the answer now waits for the
        // holding's end, the other end bounds its own wait.
        delete socket->findChild<QTimer *>(QStringLiteral("requestTimeout"));
        socket->write("WAIT\n");
        socket->flush();
        m_held << socket;
    } else {
        answer(socket);
    }
    emit filesReceived(files);
}

void TInstanceLink::answer(QLocalSocket *socket)
{
    socket->write("OK\n");
    socket->flush();
    socket->disconnectFromServer();
}

void TInstanceLink::setHolding(bool holding)
{
    m_holding = holding;
    if (holding)
        return;
    for (const QPointer<QLocalSocket> &socket : std::exchange(m_held, {}))
        if (socket && socket->state() == QLocalSocket::ConnectedState)
            answer(socket);
}
