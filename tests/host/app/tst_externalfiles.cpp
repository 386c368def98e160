// Files from outside the Open dialog: the command line's words and files, the
// hand-over from a later start over the local socket, dropped files, and the
// messages for a file that does not exist, a folder and a FIFO. Names keep
// their bytes on every way, so a file whose name is not UTF-8 opens.
#include "app/externalfiles.h"
#include "app/instancelink.h"
#include "documentio.h"
#include "filenames.h"
#include "libload.h"
#include "nativenames.h"
#include "prerequisites.h"
#include "privatefiles.h"
#include "prompts.h"
#include "qtestmain.h"
#include "scopedenv.h"

#include <QFile>
#include <QLocalSocket>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <QDir>
#include <QTextDocument>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <thread>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

class TestExternalFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;
    QTemporaryDir m_files;
    QStringList m_messages;
    std::unique_ptr<ScopedEnv> m_runtimeEnv;
    prompts::Handler m_previousPrompts;

    QString file(const QString &name)
    {
        const QString path = m_files.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("text");
        return path;
    }

    // Waits at most `timeoutMs` for a started program to end; one that does
    // not is killed. True when it ended with status 0.
    static bool endedWithSuccess(pid_t child, int timeoutMs)
    {
        int status = -1;
        const bool ended =
            QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, timeoutMs);
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // Asks at the socket with a request for one file, as a later start does;
    // the first line of the answer, or nothing when none came within a second.
    static QByteArray askFor(QLocalSocket &socket, const QString &path)
    {
        socket.abort();
        socket.connectToServer(path);
        if (!socket.waitForConnected(200))
            return {};
        socket.write(QByteArray("TARNAVEL-OPEN 3\n") + QByteArray("\0\0\0\2", 4) + "/x" +
                     QByteArray(4, '\0'));
        socket.waitForBytesWritten(200);
        QByteArray answer;
        while (!answer.contains('\n') && socket.waitForReadyRead(1000))
            answer += socket.readAll();
        return answer;
    }

private slots:
    void initTestCase()
    {
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_runtimeEnv = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", m_runtime.path());
        m_previousPrompts = prompts::setHandler([this](const prompts::Message &m) {
            m_messages << m.text;
            return QMessageBox::Ok;
        });
    }
    void cleanupTestCase()
    {
        prompts::setHandler(m_previousPrompts);
        m_runtimeEnv.reset();
    }
    void init() { m_messages.clear(); }

    void splitsWordsFromFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("none") << QStringList() << QStringList() << QStringList();
        QTest::newRow("words in any case") << QStringList{"ukr", "Admin", "TEST", "ru"}
                                           << QStringList{"ukr", "Admin", "TEST", "ru"} << QStringList();
        QTest::newRow("relative and absolute")
            << QStringList{"UKR", "a.rtf", "/x/Мой текст.txt", "../b.doc"} << QStringList{"UKR"}
            << QStringList{"/home/anna/a.rtf", "/x/Мой текст.txt", "/home/b.doc"};
        QTest::newRow("file address") << QStringList{"file:///x/%D0%B0%20b.rtf"} << QStringList()
                                      << QStringList{"/x/а b.rtf"};
        QTest::newRow("a word inside a name is a file") << QStringList{"UKR.rtf", "ukr2"} << QStringList()
                                                        << QStringList{"/home/anna/UKR.rtf", "/home/anna/ukr2"};
    }
    void splitsWordsFromFiles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, words);
        QFETCH(QStringList, files);
        QCOMPARE(commandline::words(arguments), words);
        QCOMPARE(commandline::files(arguments, "/home/anna"), files);
    }

    void socketNameFollowsLanguageAndModes()
    {
        QCOMPARE(TInstanceLink::nameFor({}), TInstanceLink::nameFor({"ru"}));
        QCOMPARE(TInstanceLink::nameFor({"UKR"}), TInstanceLink::nameFor({"ukr", "UKR"}));
        QCOMPARE(TInstanceLink::nameFor({"UKR", "RU"}), TInstanceLink::nameFor({}));
        QVERIFY(TInstanceLink::nameFor({"UKR"}) != TInstanceLink::nameFor({}));
        QVERIFY(TInstanceLink::nameFor({"ADMIN"}) != TInstanceLink::nameFor({}));
        QVERIFY(TInstanceLink::socketPath("x").startsWith(m_runtime.path()));
    }

    void laterStartHandsOverItsFiles()
    {
        const QString name = TInstanceLink::nameFor({"UKR"});
        QVERIFY(!TInstanceLink::handOver(name, {"/a"}, 200)); // nobody listens yet

        TInstanceLink running(name);
        QVERIFY(running.listen());
        TInstanceLink second(name);
        QVERIFY(!second.listen()); // one program per name

        QSignalSpy received(&running, &TInstanceLink::filesReceived);
        const QStringList files{"/texts/Мой текст.rtf", "/texts/b.txt"};
        auto client = std::async(std::launch::async, [&] { return TInstanceLink::handOver(name, files); });
        QVERIFY(received.wait(5000));
        QVERIFY(client.get());
        QCOMPARE(received.first().first().toStringList(), files);

        // Another language starts a program of its own.
        QVERIFY(!TInstanceLink::handOver(TInstanceLink::nameFor({}), files, 200));
    }

    // Any name arrives as it was given: line breaks, spaces, Cyrillic, long.
    void namesSurviveTheHandOver_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::newRow("a line break in a name") << QStringList{"/texts/a\n/etc/passwd", "/texts/b.rtf"};
        QTest::newRow("an empty line's worth") << QStringList{"/texts/a\n\nb.rtf"};
        QTest::newRow("Cyrillic and spaces") << QStringList{"/Мои тексты/сеанс №1 .rtf"};
        QTest::newRow("a long name") << QStringList{"/" + QString(3000, QChar(0x0436))};
        QTest::newRow("many files") << QStringList{"/1", "/2", "/3", "/4", "/5", "/6", "/7"};
        QTest::newRow("bytes that are not UTF-8")
            << QStringList{filenames::fromNative("/texts/na\xEFme\xFF.rtf"),
                           filenames::fromNative("/\xCF\xF0\xE8\xE2\xE5\xF2/\xC0\xAF.txt")};
    }
    void namesSurviveTheHandOver()
    {
        QFETCH(QStringList, files);
        const QString name = QStringLiteral("names");
        TInstanceLink running(name);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &TInstanceLink::filesReceived);
        auto client = std::async(std::launch::async, [&] { return TInstanceLink::handOver(name, files); });
        QVERIFY(received.wait(5000));
        QVERIFY(client.get());
        QCOMPARE(received.first().first().toStringList(), files);
    }

    // The socket lives only in a folder of the user's own with mode 0700:
    // the runtime folder when it is one, else the private state folder.
    void socketFolderIsPrivate_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("used");
        QTest::newRow("a private runtime folder") << "private" << true;
        QTest::newRow("no runtime folder") << "unset" << false;
        QTest::newRow("a runtime folder open to others") << "open" << false;
        QTest::newRow("a runtime folder of another user") << "other user" << false;
        QTest::newRow("a link to a private folder") << "link" << false;
        QTest::newRow("a relative path") << "relative" << false;
    }
    void socketFolderIsPrivate()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, used);
        QTemporaryDir dir;
        const QString folder = dir.filePath("run");
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QString value = folder;
        if (runtime == "open") {
            QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7755)));
        } else if (runtime == "other user") {
            QREQUIRE_PREREQUISITE(::geteuid() == 0, "root, to give a folder to another user");
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        } else if (runtime == "link") {
            value = dir.filePath("link");
            QVERIFY(QFile::link(folder, value));
        } else if (runtime == "relative") {
            value = "run";
        }
        QString chosen;
        {
            const ScopedEnv given = runtime == "unset" ? ScopedEnv("XDG_RUNTIME_DIR")
                                                       : ScopedEnv("XDG_RUNTIME_DIR", value);
            chosen = TInstanceLink::socketFolder();
        }
        QCOMPARE(chosen == folder, used);
        QVERIFY(privatefiles::isPrivateFolder(chosen));
        if (!used)
            QCOMPARE(chosen, privatefiles::stateFolder());
    }

    // A listener that is not the user's program, or one that never finishes
    // answering, does not get the start to give up its files or wait.
    void badListenersAreLeft_data()
    {
        QTest::addColumn<QString>("listener");
        QTest::newRow("silent") << "silent";
        QTest::newRow("trickling its answer") << "trickle";
        QTest::newRow("answering something else") << "wrong";
        QTest::newRow("another user's") << "other user";
    }
    void badListenersAreLeft()
    {
        QFETCH(QString, listener);
        const QString name = "bad-" + listener;
        const QByteArray path = QFile::encodeName(TInstanceLink::socketPath(name));
        QFile::remove(QFile::decodeName(path));
        const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        QCOMPARE(::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        QByteArray heard;
        pid_t child = -1;
        std::thread serving;
        if (listener == "other user") {
            QREQUIRE_PREREQUISITE(::geteuid() == 0, "root, to listen as another user");
            // The listener's credentials are taken when it starts to listen;
            // it says when it does, so that the start always meets it.
            int listening[2];
            QCOMPARE(::pipe(listening), 0);
            child = ::fork();
            if (child == 0) {
                ::close(listening[0]);
                if (::setgid(65534) != 0 || ::setuid(65534) != 0 || ::listen(server, 1) != 0 ||
                    ::write(listening[1], "L", 1) != 1)
                    ::_exit(1);
                const int peer = ::accept(server, nullptr, nullptr);
                char buffer[256];
                while (::read(peer, buffer, sizeof buffer) > 0)
                    ::_exit(3); // it heard a name
                ::_exit(0);
            }
            ::close(listening[1]);
            char said = 0;
            const bool heardListening = ::read(listening[0], &said, 1) == 1;
            ::close(listening[0]);
            if (!heardListening)
                ::kill(child, SIGKILL);
            QVERIFY(heardListening);
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^The program at .* belongs to another user; "
                                                    "files are not handed to it$"));
        } else {
            QCOMPARE(::listen(server, 1), 0);
            serving = std::thread([&] {
                const int peer = ::accept(server, nullptr, nullptr);
                char buffer[256];
                const ssize_t got = ::read(peer, buffer, sizeof buffer);
                if (got > 0)
                    heard = QByteArray(buffer, int(got));
                for (int i = 0; listener != "silent" && i < 40; ++i) {
                    if (::send(peer, listener == "wrong" ? "NO\n" : "O", listener == "wrong" ? 3 : 1,
                               MSG_NOSIGNAL) < 0)
                        break;
                    ::usleep(50000);
                }
                ::usleep(listener == "silent" ? 1500000 : 0);
                ::close(peer);
            });
        }
        QVERIFY(!TInstanceLink::handOver(name, {"/secret/plan.rtf"}, 1000));
        if (child > 0) {
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            QVERIFY(!WIFEXITED(status) || WEXITSTATUS(status) != 3);
        } else {
            serving.join();
        }
        ::close(server);
        QFile::remove(QFile::decodeName(path));
    }

    // While the first program shows its splash it takes the files but
    // answers only once its main window has them: should it end before, the
    // later start learns so and opens its files itself.
    void filesHeldDuringTheSplash_data()
    {
        QTest::addColumn<bool>("dies");
        QTest::newRow("the main window takes them") << false;
        QTest::newRow("the program dies in its splash") << true;
    }

    void filesHeldDuringTheSplash()
    {
        QFETCH(bool, dies);
        const QString name = QStringLiteral("splash");
        auto running = std::make_unique<TInstanceLink>(name);
        QVERIFY(running->listen());
        running->setHolding(true);
        QSignalSpy received(running.get(), &TInstanceLink::filesReceived);
        const QStringList files{"/texts/a.rtf"};
        auto client =
            std::async(std::launch::async, [&] { return TInstanceLink::handOver(name, files, 2000); });
        QVERIFY(received.wait(5000));
        QCOMPARE(received.first().first().toStringList(), files);
        // Taken, not answered: the later start still waits.
        QCOMPARE(client.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
        if (dies)
            running.reset();
        else
            running->setHolding(false);
        QCOMPARE(client.get(), !dies);
        if (dies)
            return;
        // No longer holding: answered at once.
        auto later = std::async(std::launch::async,
                                [&] { return TInstanceLink::handOver(name, files, 2000, 0); });
        QVERIFY(received.wait(5000));
        QVERIFY(later.get());
    }

    // A start that knows no waiting is answered at once, splash or not.
    void olderStartIsAnsweredAtOnce()
    {
        TInstanceLink running(QStringLiteral("older"));
        QVERIFY(running.listen());
        running.setHolding(true);
        QSignalSpy received(&running, &TInstanceLink::filesReceived);
        QLocalSocket socket;
        socket.connectToServer(TInstanceLink::socketPath("older"));
        QVERIFY(socket.waitForConnected(1000));
        const QByteArray name = "/texts/b.txt";
        QByteArray request = "TARNAVEL-OPEN 2\n";
        request += QByteArray("\0\0\0", 3) + char(name.size()) + name + QByteArray(4, '\0');
        socket.write(request);
        socket.flush();
        QByteArray answer;
        QTRY_COMPARE(answer += socket.readAll(), QByteArray("OK\n"));
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toStringList(), QStringList{QString::fromUtf8(name)});
    }

    void socketLeftByACrashIsTakenOver()
    {
        const QString name = QStringLiteral("crashed");
        const QByteArray path = TInstanceLink::socketPath(name).toUtf8();
        // A bound socket whose program is gone: the file stays, nobody answers.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFile::exists(QString::fromUtf8(path)));

        TInstanceLink link(name);
        QVERIFY(link.listen());
    }

    void brokenRequestIsRefused()
    {
        TInstanceLink running(QStringLiteral("strict"));
        QVERIFY(running.listen());
        QSignalSpy received(&running, &TInstanceLink::filesReceived);
        QLocalSocket socket;
        socket.connectToServer(TInstanceLink::socketPath("strict"));
        QVERIFY(socket.waitForConnected(1000));
        socket.write("GET / HTTP/1.0\r\n\r\n");
        socket.flush();
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(received.count(), 0);
    }

    // A name's bytes, whatever they are, come back from the program's
    // strings as they were; only UTF-8 text reads as itself.
    void namesKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("foreign");
        QTest::newRow("ASCII") << QByteArray("/texts/a b.rtf") << false;
        QTest::newRow("Cyrillic in UTF-8") << QByteArray("/тексты/сеанс.rtf") << false;
        QTest::newRow("beyond the basic plane") << QByteArray("/\xF0\x9F\x93\x9D.txt") << false;
        QTest::newRow("Windows-1251") << QByteArray("/\xCF\xF0\xE8\xE2\xE5\xF2.txt") << true;
        QTest::newRow("Latin-1") << QByteArray("/caf\xE9.rtf") << true;
        QTest::newRow("a line end and a tab, shown as pictures") << QByteArray("/a\nb\tc.rtf") << false;
        QTest::newRow("a line end beside foreign bytes") << QByteArray("/\xCF\n\xF0.txt") << true;
        QTest::newRow("a lone 0xFF") << QByteArray("/a\xFF") << true;
        QTest::newRow("cut off after its lead byte") << QByteArray("/\xD0") << true;
        QTest::newRow("an overlong slash") << QByteArray("/\xC0\xAF") << true;
        QTest::newRow("an encoded surrogate") << QByteArray("/\xED\xB3\xBF") << true;
        QTest::newRow("past U+10FFFF") << QByteArray("/\xF4\x90\x80\x80") << true;
        QTest::newRow("UTF-8 beside foreign bytes") << QByteArray("/ж\xFFж\xF0\x9F\x93\x9D\xFE") << true;
    }
    void namesKeepTheirBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, foreign);
        const QString name = filenames::fromNative(bytes);
        QCOMPARE(filenames::toNative(name), bytes);
        QCOMPARE(filenames::hasForeignBytes(name), foreign);
        if (!foreign)
            QCOMPARE(name, QString::fromUtf8(bytes));
        // What people read holds no stray surrogates, and Qt's own view of
        // the name is the same.
        const QString shown = filenames::display(name);
        QString expected = QString::fromUtf8(bytes);
        for (QChar &c : expected)
            if (c.unicode() < 0x20)
                c = QChar(0x2400 + c.unicode());
        QCOMPARE(shown, expected);
        QCOMPARE(filenames::toNative(shown), shown.toUtf8());
        QCOMPARE(filenames::fromUrl(filenames::toUrl(name)), name);
    }

    // A file whose name is not UTF-8 reaches the open with its bytes from
    // the command line (relative or as a file:// address), from a later
    // start and from a drop, and its text is read.
    void foreignNamesReachTheOpen_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("command line, absolute") << "absolute";
        QTest::newRow("command line, relative") << "relative";
        QTest::newRow("command line, file address") << "address";
        QTest::newRow("later start") << "hand-over";
        QTest::newRow("drop") << "drop";
    }
    void foreignNamesReachTheOpen()
    {
        QFETCH(QString, way);
        QTemporaryDir dir;
        const auto clean = qScopeGuard([&] { nativenames::removeTree(dir.path()); });
        const QString folder = dir.path() + filenames::fromNative("/\xCF\xE0\xEF\xEA\xE0");
        QVERIFY(nativenames::makeFolder(folder));
        const QByteArray leaf = "\xD2\xE5\xEA\xF1\xF2 1.txt"; // "Текст 1.txt" in Windows-1251
        const QString path = folder + '/' + filenames::fromNative(leaf);
        QVERIFY(nativenames::write(path, "\xCF\xF0\xE8\xE2\xE5\xF2"));

        QWidget window;
        QStringList opened, texts;
        TExternalFiles external(&window, [&](const QString &p) {
            opened << p;
            QTextDocument document;
            QString error;
            texts << (docio::load(p, &document, &error) ? document.toPlainText() : error);
        });
        QStringList paths;
        if (way == "absolute" || way == "relative" || way == "address") {
            const QByteArray argument = way == "relative" ? leaf
                                        : way == "address"
                                            ? filenames::toUrl(path).toEncoded()
                                            : filenames::toNative(path);
            const char *argv[] = {"tarnavel", "UKR", argument.constData()};
            const QStringList arguments = commandline::arguments(3, argv);
            QCOMPARE(commandline::words(arguments), QStringList{"UKR"});
            paths = commandline::files(arguments, folder);
            external.openFiles(paths);
        } else if (way == "hand-over") {
            TInstanceLink running(QStringLiteral("foreign"));
            QVERIFY(running.listen());
            QSignalSpy received(&running, &TInstanceLink::filesReceived);
            auto client = std::async(std::launch::async,
                                     [&] { return TInstanceLink::handOver("foreign", {path}); });
            QVERIFY(received.wait(5000));
            QVERIFY(client.get());
            paths = received.first().first().toStringList();
            external.openFiles(paths);
        } else {
            QMimeData files;
            files.setData("text/uri-list", filenames::toUrl(path).toEncoded() + "\r\n");
            auto *text = new QWidget(&window); // as a document's text would be
            QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(text, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(text, &drop);
        }
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(opened, QStringList{path});
        QCOMPARE(filenames::toNative(opened.first()), filenames::toNative(path));
        QCOMPARE(texts, QStringList{QStringLiteral("Привет")});
    }

    // The real program, started with a name that is not UTF-8 while another
    // runs, hands that very name over (from its raw argv and its current
    // folder) and ends without a window.
    void programHandsOverForeignNames()
    {
        const QString program = QString::fromStdString(libload::programFolder()) + "tarnavel";
        QVERIFY(QFileInfo(program).isExecutable());
        QTemporaryDir dir;
        const auto clean = qScopeGuard([&] { nativenames::removeTree(dir.path()); });
        const QString folder = dir.path() + filenames::fromNative("/\xEF\xE0\xEF\xEA\xE0");
        QVERIFY(nativenames::makeFolder(folder));
        const QByteArray leaf = "\xF2\xE5\xEA\xF1\xF2\n2.rtf";
        const QString path = folder + '/' + filenames::fromNative(leaf);

        TInstanceLink running(TInstanceLink::nameFor({}));
        QVERIFY(running.listen());
        QSignalSpy received(&running, &TInstanceLink::filesReceived);
        // Everything the child needs is made before the fork: it only
        // changes folder and starts the program.
        const QByteArray folderBytes = filenames::toNative(folder);
        const QByteArray programBytes = QFile::encodeName(program);
        char *const argv[] = {const_cast<char *>(programBytes.constData()),
                              const_cast<char *>(leaf.constData()), nullptr};
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(folderBytes.constData()) == 0)
                ::execv(programBytes.constData(), argv);
            ::_exit(127);
        }
        QVERIFY(child > 0);
        auto reap = qScopeGuard([child] {
            if (::waitpid(child, nullptr, WNOHANG) == 0) {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
            }
        });
        QVERIFY(received.wait(20000));
        reap.dismiss();
        QVERIFY(endedWithSuccess(child, 20000));
        const QStringList names = received.first().first().toStringList();
        QCOMPARE(names, QStringList{path});
        QCOMPARE(filenames::toNative(names.first()), filenames::toNative(path));
    }

    // A file opened while the first start still shows its splash (a second
    // double click in the file manager) is taken by that program, which asks
    // the later start to wait for its main window; should it die meanwhile,
    // the later start learns so from the closed socket.
    void laterStartDuringTheSplashHandsOver()
    {
        const QString program = QString::fromStdString(libload::programFolder()) + "tarnavel";
        QVERIFY(QFileInfo(program).isExecutable());
        const QString socket = TInstanceLink::socketPath(TInstanceLink::nameFor({}));
        QVERIFY(!QFileInfo::exists(socket));
        const QByteArray programBytes = QFile::encodeName(program);
        char *const argv[] = {const_cast<char *>(programBytes.constData()), nullptr};
        const pid_t first = ::fork();
        if (first == 0) {
            ::execv(programBytes.constData(), argv);
            ::_exit(127);
        }
        QVERIFY(first > 0);
        auto endFirst = qScopeGuard([first] {
            ::kill(first, SIGKILL);
            ::waitpid(first, nullptr, 0);
        });
        // Well before its splash's 7.5 s are over.
        QLocalSocket later;
        QTRY_COMPARE_WITH_TIMEOUT(askFor(later, socket), QByteArray("WAIT\n"), 5000);
        endFirst.dismiss();
        ::kill(first, SIGKILL);
        ::waitpid(first, nullptr, 0);
        QVERIFY(later.state() == QLocalSocket::UnconnectedState || later.waitForDisconnected(2000));
    }

    // The program that took a later start's file dies in its splash: the
    // later start, told so by the closed socket, goes on as a program of its
    // own with its file (and listens in its own splash).
    void laterStartOpensItselfWhenTheFirstDies()
    {
        const QString program = QString::fromStdString(libload::programFolder()) + "tarnavel";
        QVERIFY(QFileInfo(program).isExecutable());
        const QString name = TInstanceLink::nameFor({});
        auto first = std::make_unique<TInstanceLink>(name);
        QVERIFY(first->listen());
        first->setHolding(true); // in its splash
        QSignalSpy received(first.get(), &TInstanceLink::filesReceived);
        QTemporaryDir dir;
        const QString file = dir.filePath("третий.txt");
        const QByteArray programBytes = QFile::encodeName(program);
        const QByteArray fileBytes = QFile::encodeName(file);
        char *const argv[] = {const_cast<char *>(programBytes.constData()),
                              const_cast<char *>(fileBytes.constData()), nullptr};
        const pid_t second = ::fork();
        if (second == 0) {
            ::execv(programBytes.constData(), argv);
            ::_exit(127);
        }
        QVERIFY(second > 0);
        const auto endSecond = qScopeGuard([second] {
            ::kill(second, SIGKILL);
            ::waitpid(second, nullptr, 0);
        });
        QVERIFY(received.wait(10000));
        QCOMPARE(received.first().first().toStringList(), QStringList{file});
        first.reset(); // dies before opening the file

        // The later start is the program now, in its own splash: it takes a
        // file and asks to wait.
        QLocalSocket another;
        QTRY_COMPARE_WITH_TIMEOUT(askFor(another, TInstanceLink::socketPath(name)),
                                  QByteArray("WAIT\n"), 10000);
        QCOMPARE(::waitpid(second, nullptr, WNOHANG), 0); // still running
    }

    // What is not a file to open is said to be what it is, by its name as
    // people read it; the files beside it open all the same.
    void whatIsNotAFileIsNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message"); // %1: the name
        QTest::newRow("missing") << "missing" << "Файл %1 не найден.";
        QTest::newRow("missing, not UTF-8") << "missing foreign" << "Файл %1 не найден.";
        QTest::newRow("a folder") << "folder" << "%1 - это папка, а не файл.";
        QTest::newRow("a folder not named in UTF-8") << "folder foreign" << "%1 - это папка, а не файл.";
        QTest::newRow("a FIFO") << "fifo" << "%1 - не обычный файл, его нельзя открыть.";
    }
    void whatIsNotAFileIsNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString name = m_files.filePath(
            kind.endsWith("foreign") ? filenames::fromNative("\xEF\xE0\xEF\xEA\xE0-" + kind.toUtf8())
                                     : "папка-" + kind);
        const auto clean = qScopeGuard([&] { nativenames::removeTree(name); });
        if (kind.startsWith("folder"))
            QVERIFY(nativenames::makeFolder(name));
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(filenames::toNative(name).constData(), 0600), 0);
        QWidget window;
        QStringList opened;
        TExternalFiles external(&window, [&](const QString &p) { opened << p; });
        const QString before = file("before.rtf"), after = file("after.rtf");
        external.openFiles({before, name, after});
        QCOMPARE(opened, (QStringList{before, after}));
        QCOMPARE(m_messages, QStringList{message.arg(filenames::display(name))});
        QVERIFY(!m_messages.first().contains(QChar(0xDCFF)));
    }

    void missingFileIsReportedOthersOpen()
    {
        QWidget window;
        QStringList opened;
        TExternalFiles external(&window, [&](const QString &p) { opened << p; });
        const QString a = file("a.rtf"), b = file("Текст с пробелами.txt");
        const QString missing = m_files.filePath("нет.rtf");
        external.openFiles({a, missing, b});
        QCOMPARE(opened, (QStringList{a, b}));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages.first().contains(missing));
    }

    void droppedFilesOpenDroppedTextDoesNot()
    {
        QWidget window;
        auto *child = new QWidget(&window); // as a document's text would be
        QStringList opened;
        TExternalFiles external(&window, [&](const QString &p) { opened << p; });
        QVERIFY(window.acceptDrops());
        const QString a = file("dropped.rtf");

        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(a)});
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(child, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(child, &drop);
        QCOMPARE(opened, QStringList{a});

        QMimeData text;
        text.setText(QStringLiteral("просто текст"));
        QDropEvent textDrop(QPointF(1, 1), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        textDrop.ignore();
        QApplication::sendEvent(child, &textDrop);
        QCOMPARE(opened.size(), 1);

        QMimeData web;
        web.setUrls({QUrl("https://www.tarnavel.example/a.rtf")});
        QDropEvent webDrop(QPointF(1, 1), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(child, &webDrop);
        QCOMPARE(opened.size(), 1);
    }
};

TARNAVEL_TEST_MAIN(TestExternalFiles)
#include "tst_externalfiles.moc"
