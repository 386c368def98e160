// The office bridge with the real LibreOffice: an office that cannot be used
// is reported at once (long before the start limit) with a second line
// naming the reason and what to install or set; the warm-up starts one office
// at low priority and never a second; a plug-in's bridge uses the program's
// office, or its own where none is published; a killed program leaves no
// office process, and the next start removes its folder and nothing else.
#include "documentio.h"
#include "officebridge.h"
#include "officefolder.h"
#include "officeprocess.h"
#include "prerequisites.h"
#include "prompts.h"
#include "qtestmain.h"
#include "scopedenv.h"
#include "settingsstore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The processes whose command line holds `text`.
QList<qint64> processesNaming(const QString &text)
{
    QList<qint64> found;
    const QByteArray needle = text.toUtf8();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(needle))
            found.append(pid);
    }
    return found;
}

// One field of /proc/PID/stat, counted as proc(5) does (3 is the state).
qint64 statField(qint64 pid, int field)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.value(field - 3).toLongLong();
}

// The office processes this program started itself.
int officesStartedHere()
{
    int count = 0;
    for (qint64 pid : processesNaming(QStringLiteral("--accept=pipe")))
        count += statField(pid, 4) == ::getpid() ? 1 : 0;
    return count;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

enum class Stale
{
    DeadRun,    // our folder, its lock free: it goes, links inside not followed
    LiveRun,    // its lock held
    NoLock,     // a folder of that name without a lock
    Link,       // a link of that name to a dead run's folder
    OpenFolder, // mode 0755
    LockIsLink, // the lock is a link
    OtherName,  // a name past the pattern
};

} // namespace

Q_DECLARE_METATYPE(Stale)

class OfficeBridgeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void unusableOfficeReportedAtOnce_data();
    void unusableOfficeReportedAtOnce();
    void warmUpStartsOneOfficeAtLowPriority();
    void warmUpForOfficeFiles_data();
    void warmUpForOfficeFiles();
    void pluginUsesTheProgramsOffice();
    void callDuringACallIsRefused();
    void killedProgramLeavesNoOffice();
    void staleFolders_data();
    void staleFolders();
    void brokenTemporaryFolderIsReported();
    void overlongHelperLineIsCut();

private:
    // A settings folder of its own, so that no earlier row's OfficePath stays.
    void freshSettings();

    QTemporaryDir m_dir;
    std::unique_ptr<QTemporaryDir> m_settings;
    QByteArray m_path;
    QString m_office;
    std::unique_ptr<ScopedEnv> m_config;
    prompts::Handler m_previousPrompts;
};

void OfficeBridgeTest::initTestCase()
{
    m_path = qgetenv("PATH");
    m_config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME"); // put back when the test ends
    // The handler in place before (the test program's guard), for cleanup.
    m_previousPrompts = prompts::setHandler(prompts::Handler());
    prompts::setHandler(m_previousPrompts);
    m_office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    QREQUIRE_PREREQUISITE(!m_office.isEmpty() && prerequisites::pythonModule("uno"),
                          "LibreOffice and python3-uno (scripts/deps.sh installs them)");
    QVERIFY(m_dir.isValid());
    freshSettings();
    // Without the office the Word file the plug-in test converts: RTF.
    writeFile(m_dir.filePath(QStringLiteral("a.rtf")), "{\\rtf1\\ansi Report\\par}");
}

void OfficeBridgeTest::freshSettings()
{
    m_settings = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settings->path()));
}

void OfficeBridgeTest::cleanup()
{
    office::shutdown();
    qputenv("PATH", m_path);
    qunsetenv("TARNAVEL_OFFICE_PYTHON");
    prompts::setHandler(m_previousPrompts);
    freshSettings();
}

void OfficeBridgeTest::unusableOfficeReportedAtOnce_data()
{
    QTest::addColumn<QString>("officePath"); // the setting; empty: none
    QTest::addColumn<QString>("python");     // $TARNAVEL_OFFICE_PYTHON; empty: unset
    QTest::addColumn<bool>("noSofficeOnPath");
    QTest::addColumn<QStringList>("reasonNames");
    QTest::addColumn<QString>("logged"); // what the log says of a start that failed, if one was made
    const QString noUno = m_dir.filePath(QStringLiteral("python-without-uno"));
    writeFile(noUno, "#!/bin/sh\nexec /usr/bin/python3 -S \"$@\"\n");
    QFile::setPermissions(noUno, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    QTest::newRow("no office installed")
        << QString() << QString() << true << QStringList{"libreoffice-writer-nogui", "python3-uno"} << "";
    QTest::newRow("OfficePath names nothing")
        << "/no/such/soffice" << QString() << false << QStringList{"OfficePath", "/no/such/soffice"} << "";
    QTest::newRow("OfficePath names a file that is no program")
        << m_dir.filePath(QStringLiteral("a.rtf")) << QString() << false << QStringList{"OfficePath"} << "";
    QTest::newRow("the office exits at once")
        << "/bin/false" << QString() << false << QStringList{"OfficePath", "/bin/false", "код 1"}
        << "Office bridge: LibreOffice «/bin/false» завершился сразу после запуска (код 1)";
    QTest::newRow("a Python without uno") << QString() << noUno << false
                                          << QStringList{"python3-uno", "uno"} << "Office bridge: У Python «";
    QTest::newRow("the helper exits at once")
        << QString() << "/bin/false" << false << QStringList{"python3-uno", "код 1"}
        << "Office bridge: Помощник LibreOffice (Python «/bin/false») завершился при запуске (код 1)";
    QTest::newRow("no Python") << QString() << "/no/such/python3" << false
                               << QStringList{"python3", "python3-uno"} << "";
}

// The status, not a time: Unavailable comes before the start limit, which
// would give TimedOut; the time is logged.
void OfficeBridgeTest::unusableOfficeReportedAtOnce()
{
    QFETCH(QString, officePath);
    QFETCH(QString, python);
    QFETCH(bool, noSofficeOnPath);
    QFETCH(QStringList, reasonNames);
    QFETCH(QString, logged);
    // Each of the three tries below (connect, ConnectWord, convert) starts
    // the office anew and logs why the start failed.
    for (int i = 0; i < (logged.isEmpty() ? 0 : 3); ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^" + QRegularExpression::escape(logged)));
    if (!officePath.isEmpty())
        QVERIFY(SettingsStore::SetStringValue(QStringLiteral("OfficePath"), officePath));
    if (!python.isEmpty())
        qputenv("TARNAVEL_OFFICE_PYTHON", QFile::encodeName(python));
    if (noSofficeOnPath)
        qputenv("PATH", QFile::encodeName(m_dir.path()));
    office::setTimeLimits(60000, 120000);

    QElapsedTimer clock;
    clock.start();
    QString cause;
    QCOMPARE(office::connect(&cause), office::Status::Unavailable);
    qInfo("reported after %lld ms: %s", clock.elapsed(), qUtf8Printable(cause));
    for (const QString &name : reasonNames)
        QVERIFY2(cause.contains(name), qPrintable(name + " not in: " + cause));
    QCOMPARE(office::officeProcessId(), 0);

    // ConnectWord says it in the box: the known first line, then the reason.
    QList<prompts::Message> shown;
    prompts::setHandler([&shown](const prompts::Message &m) {
        shown.append(m);
        return QMessageBox::Ok;
    });
    QVERIFY(!ConnectWord());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].icon, QMessageBox::Critical);
    QCOMPARE(shown[0].text, QStringLiteral("Использование Microsoft Word невозможно"));
    QCOMPARE(shown[0].details, cause);

    // The same for a conversion, as the command-line tool meets it.
    QString error;
    QCOMPARE(office::convert(m_dir.filePath(QStringLiteral("a.rtf")),
                             m_dir.filePath(QStringLiteral("a.doc")), office::Format::Word, &error),
             office::Status::Unavailable);
    QVERIFY(error.startsWith(QStringLiteral("Использование Microsoft Word невозможно\n")));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("a.doc"))));
    QCOMPARE(officesStartedHere(), 0);
}

void OfficeBridgeTest::warmUpStartsOneOfficeAtLowPriority()
{
    office::warmUp();
    const qint64 pid = office::officeProcessId();
    QVERIFY(pid > 0);
    QCOMPARE(statField(pid, 19), qMin<qint64>(19, statField(::getpid(), 19) + office::WarmUpNiceness));
    office::warmUp(); // never a second one
    QCOMPARE(office::officeProcessId(), pid);
    QCOMPARE(officesStartedHere(), 1);

    QTRY_VERIFY_WITH_TIMEOUT(office::isReady(), 60000);
    QVERIFY(ConnectWord());
    QVERIFY(WordWasRunning); // ready before it was asked
    QCOMPARE(office::officeProcessId(), pid);
    ReleaseWord();

    // Without an office installed nothing starts.
    office::shutdown();
    QVERIFY(SettingsStore::SetStringValue(QStringLiteral("OfficePath"), QStringLiteral("/no/such")));
    office::warmUp();
    QCOMPARE(office::officeProcessId(), 0);
    QCOMPARE(officesStartedHere(), 0);
}

void OfficeBridgeTest::warmUpForOfficeFiles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("warms");
    writeFile(m_dir.filePath(QStringLiteral("notes.txt")), "plain text");
    writeFile(m_dir.filePath(QStringLiteral("text.doc")), "plain text named .doc");
    writeFile(m_dir.filePath(QStringLiteral("report.bin")),
              QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "word");
    QTest::newRow("text only") << QStringList{"notes.txt"} << false;
    QTest::newRow("a text named .doc reads as text") << QStringList{"text.doc"} << false;
    QTest::newRow("a Word file by its content")
        << QStringList{"notes.txt", "report.bin"} << true;
    writeFile(m_dir.filePath(QStringLiteral("package.bin")), "PK\x03\x04 parts");
    QTest::newRow("a package (Word 2007, OpenDocument)") << QStringList{"package.bin"} << true;
    QTest::newRow("an unreadable file by its name") << QStringList{"missing.odt"} << true;
}

void OfficeBridgeTest::warmUpForOfficeFiles()
{
    QFETCH(QStringList, files);
    QFETCH(bool, warms);
    for (QString &file : files)
        file = m_dir.filePath(file);
    office::warmUpFor(files);
    QCOMPARE(office::officeProcessId() > 0, warms);
}

// The plug-in's report and the program's documents share one office; a
// plug-in in a program that publishes none starts its own.
void OfficeBridgeTest::pluginUsesTheProgramsOffice()
{
    office::serveProgram();
    QString cause;
    QCOMPARE(office::connect(&cause), office::Status::Ok);
    const qint64 pid = office::officeProcessId();
    QVERIFY(pid > 0);

    QLibrary plugin(QStringLiteral(OFFICE_PLUGIN));
    QVERIFY2(plugin.load(), qPrintable(plugin.errorString()));
    const auto pluginPid = reinterpret_cast<int64_t (*)()>(plugin.resolve("PluginOfficePid"));
    const auto pluginConvert =
        reinterpret_cast<int (*)(const char *, const char *)>(plugin.resolve("PluginConvert"));
    QVERIFY(pluginPid && pluginConvert);
    const QByteArray rtf = QFile::encodeName(m_dir.filePath(QStringLiteral("a.rtf")));
    const QString shared = m_dir.filePath(QStringLiteral("shared.doc"));
    QVERIFY(pluginConvert(rtf.constData(), QFile::encodeName(shared).constData()));
    QCOMPARE(docio::formatOfFile(shared), office::Format::Word);
    QCOMPARE(pluginPid(), pid);
    QCOMPARE(office::officeProcessId(), pid);
    QCOMPARE(officesStartedHere(), 1);

    office::shutdown(); // no program's office published any more
    const QString own = m_dir.filePath(QStringLiteral("own.doc"));
    QVERIFY(pluginConvert(rtf.constData(), QFile::encodeName(own).constData()));
    QCOMPARE(docio::formatOfFile(own), office::Format::Word);
    QVERIFY(pluginPid() > 0);
    QVERIFY(pluginPid() != pid);
    QCOMPARE(office::officeProcessId(), 0);
    QVERIFY(plugin.unload()); // its office ends with it
    QTRY_COMPARE(officesStartedHere(), 0);
}

// An office call made from an event the waiter lets through (a file handed
// over while a document opens) cannot wait for the one under way: it is
// refused with a word why, and the first goes on.
void OfficeBridgeTest::callDuringACallIsRefused()
{
    QString cause;
    QCOMPARE(office::connect(&cause), office::Status::Ok);
    ::kill(-pid_t(office::officeProcessId()), SIGSTOP); // the call waits
    office::Status nested = office::Status::Ok;
    QString nestedCause;
    int calls = 0;
    const office::Waiter previous = office::setWaiter([&](qint64 elapsed) {
        if (elapsed >= 0 && ++calls == 1)
            nested = office::connect(&nestedCause);
        return calls < 3;
    });
    QString error;
    const office::Status status =
        office::convert(m_dir.filePath(QStringLiteral("a.rtf")),
                        m_dir.filePath(QStringLiteral("nested.doc")), office::Format::Word, &error);
    office::setWaiter(previous);
    QCOMPARE(status, office::Status::Cancelled);
    QCOMPARE(nested, office::Status::Failed);
    QVERIFY2(nestedCause.contains(QStringLiteral("занят")), qPrintable(nestedCause));
    QCOMPARE(office::officeProcessId(), 0); // the cancelled call ended the stopped office
}

void OfficeBridgeTest::killedProgramLeavesNoOffice()
{
    QTemporaryDir temporary;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(OFFICE_CHILD), {});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(60000));
    const QStringList answer = QString::fromUtf8(child.readLine()).trimmed().split(QLatin1Char('\t'));
    QCOMPARE(answer.size(), 2);
    QVERIFY2(answer[0] != QLatin1String("failed"), qPrintable(answer[1]));
    const QString folder = answer[1];
    QVERIFY(folder.startsWith(temporary.path()));
    // The office, its real program, the helper and the watchdog.
    QVERIFY2(processesNaming(folder).size() >= 4, qPrintable(QString::number(processesNaming(folder).size())));

    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished());
    QTRY_VERIFY_WITH_TIMEOUT(processesNaming(folder).isEmpty(), 10000);

    // What it left goes at the next start.
    QVERIFY(QFileInfo(folder + QStringLiteral("/profile")).isDir());
    QCOMPARE(office::removeStaleFolders(temporary.path()), 1);
    QVERIFY(!QFileInfo::exists(folder));
}

void OfficeBridgeTest::staleFolders_data()
{
    QTest::addColumn<Stale>("kind");
    QTest::addColumn<bool>("removed");
    QTest::newRow("an ended run's") << Stale::DeadRun << true;
    QTest::newRow("a live run's") << Stale::LiveRun << false;
    QTest::newRow("no lock") << Stale::NoLock << false;
    QTest::newRow("a link to an ended run's") << Stale::Link << false;
    QTest::newRow("open to others") << Stale::OpenFolder << false;
    QTest::newRow("the lock a link") << Stale::LockIsLink << false;
    QTest::newRow("another name") << Stale::OtherName << false;
}

void OfficeBridgeTest::staleFolders()
{
    QFETCH(Stale, kind);
    QFETCH(bool, removed);
    QTemporaryDir parent, elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim"));
    writeFile(victim, "keep me");
    const QString name = QLatin1String(office::FolderPrefix) +
                         (kind == Stale::OtherName ? QStringLiteral("abc1234") : QStringLiteral("abc123"));
    const QString folder = parent.filePath(name);
    const QString made = kind == Stale::Link ? elsewhere.filePath(QStringLiteral("run")) : folder;
    QVERIFY(QDir().mkpath(made + QStringLiteral("/profile")));
    QVERIFY(::chmod(QFile::encodeName(made).constData(), kind == Stale::OpenFolder ? 0755 : 0700) == 0);
    QVERIFY(QFile::link(victim, made + QStringLiteral("/profile/link")));
    const QString lock = made + QLatin1Char('/') + QLatin1String(office::LockName);
    if (kind == Stale::LockIsLink)
        QVERIFY(QFile::link(victim, lock));
    else if (kind != Stale::NoLock)
        writeFile(lock, QByteArray());
    if (kind == Stale::Link)
        QVERIFY(QFile::link(made, folder));
    int held = -1;
    if (kind == Stale::LiveRun) {
        held = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
    }

    QCOMPARE(office::removeStaleFolders(parent.path()), removed ? 1 : 0);
    QCOMPARE(QFileInfo::exists(folder) || QFileInfo(folder).isSymLink(), !removed);
    QCOMPARE(QFileInfo(made).isDir(), !removed);
    QFile kept(victim);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep me"));
    if (held >= 0)
        ::close(held);
}

// A temporary folder that cannot hold folders: the conversion says so and
// works nowhere else (never in "/", where root could make a folder).
void OfficeBridgeTest::brokenTemporaryFolderIsReported()
{
    const QString notAFolder = m_dir.filePath(QStringLiteral("a.rtf"));
    const QStringList before = QDir::root().entryList({QStringLiteral("op-*")}, QDir::AllEntries);
    ScopedEnv temporary("TMPDIR", notAFolder);
    QTest::ignoreMessage(QtWarningMsg, "Office bridge: no private folder: Not a directory");
    QString error;
    QVERIFY(!docio::convertFile(notAFolder, m_dir.filePath(QStringLiteral("b.doc")),
                                docio::Format::Word, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Не удалось создать временную папку")), qPrintable(error));
    QCOMPARE(QDir::root().entryList({QStringLiteral("op-*")}, QDir::AllEntries), before);
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("b.doc"))));
}

// A child that writes a megabyte without a line end: we keep the line's
// first MaxLineBytes, drop the rest of it, and read the next line whole.
void OfficeBridgeTest::overlongHelperLineIsCut()
{
    office::ChildProcess child;
    office::SpawnOptions options;
    options.pipeOutput = true;
    QString error;
    QVERIFY2(child.start(QStringLiteral("/bin/sh"),
                         {QStringLiteral("-c"),
                          QStringLiteral("head -c 1000000 /dev/zero | tr '\\0' x; echo; echo ok")},
                         options, &error),
             qPrintable(error));
    QList<QByteArray> lines;
    QByteArray line;
    QElapsedTimer clock;
    clock.start();
    while (lines.size() < 2 && clock.elapsed() < 20000) {
        child.waitForOutput(100);
        while (child.readLine(&line))
            lines.append(line);
    }
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QByteArray(office::ChildProcess::MaxLineBytes, 'x'));
    QCOMPARE(lines[1], QByteArray("ok"));
}

TARNAVEL_TEST_MAIN(OfficeBridgeTest)
#include "tst_officebridge.moc"
