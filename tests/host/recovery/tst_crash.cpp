// Real crashes: this test starts itself again as a child that runs the
// program's windows (offscreen), types into a new document and into one
// opened from a file, and is then killed; the test then starts the windows
// again, restores the copies and compares the text.
#include "document/editorwindow.h"
#include "document/richedit.h"
#include "frame/mainwindow.h"
#include "recovery/recovery.h"
#include "qtestmain.h"
#include "recoveryhelpers.h"
#include "settingsstore.h"
#include "testhelpers.h"
#include "teststore.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

const QString typedNew = QStringLiteral("Набрано в новом документе");
const QString fileText = QStringLiteral("Из файла");
const QString typedMore = QStringLiteral(", и дописано");
const QString goneText = QStringLiteral("Текст, чьего файла больше нет");

// Types text as key presses (QTest's own typing knows ASCII only).
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

// The child: the program's windows, typed into; says "ready" once the
// copies hold what was typed ("crash") or at once ("term"; with
// "term-nostore", the settings refuse every write from then on).
int runChild(const QString &mode, const QString &file)
{
    TfmTavMain main(QSize(1024, 768));
    main.show();
    recovery::setChooser([](QWidget *, const QList<SafetyCopy> &) { return recovery::Answer{}; });
    recovery::install(main);

    TfmTavEditor *untitled = main.FileNew();
    typeText(untitled->Editor(), typedNew);
    TfmTavEditor *opened = main.CreateDocumentWindow();
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly) || !rtf::read(source.readAll(), opened->Editor()->document()))
        return 2;
    opened->AssignDocumentName(file);
    opened->Editor()->moveCursor(QTextCursor::End);
    typeText(opened->Editor(), typedMore);
    // A document without a change since it was opened: nothing of it is
    // kept, so nothing is offered.
    TfmTavEditor *unchanged = main.FileNew();
    unchanged->Editor()->setPlainText(QStringLiteral("не изменен"));
    unchanged->Editor()->document()->setModified(false);
    unchanged->tmrAutoSaveTimer();
    // At a logout: a window left unchanged whose file another program
    // removed holds the only copy of its text, so it gets one too.
    if (mode == "term") {
        const QString gone = file + QStringLiteral(".gone.rtf");
        if (!writeRtf(gone, goneText))
            return 2;
        TfmTavEditor *orphan = main.CreateDocumentWindow();
        orphan->Editor()->setPlainText(goneText);
        orphan->AssignDocumentName(gone);
        orphan->Editor()->document()->setModified(false);
        if (!QFile::remove(gone))
            return 2;
    }

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (mode == "crash" && (readRtf(untitled->AutoSaveName()) != typedNew ||
                                readRtf(opened->AutoSaveName()) != fileText + typedMore))
            return;
        poll.stop();
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
    });
    poll.start(10);
    // Kept until the process ends: the frame stores its placement as it goes.
    static std::unique_ptr<FakeStore> store;
    if (mode == "term-nostore") {
        store = std::make_unique<FakeStore>();
        SettingsStore::SetBoolValue("SaveFormPosition", true);
        store->failWritesWith(ENOSPC);
    }
    return QApplication::exec();
}

} // namespace

class CrashTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void killedProgramLosesNothing();
    void terminatedProgramWritesFreshCopies_data();
    void terminatedProgramWritesFreshCopies();
    void terminatedProgramEndsWhenWritesFail_data();
    void terminatedProgramEndsWhenWritesFail();

private:
    // Starts the child; returns once it said "ready".
    bool startChild(QProcess &child, const QString &mode, int intervalMs);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

void CrashTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir(AutoSaveJournal::defaultFolder()).removeRecursively();
    QVERIFY(SettingsStore::SetStringValue("DefSavePath", m_dir->path() + "/"));
    m_file = m_dir->filePath("заметки.rtf");
    QVERIFY(writeRtf(m_file, fileText));
}

void CrashTest::cleanup()
{
    recovery::setChooser({});
    m_dir.reset();
}

bool CrashTest::startChild(QProcess &child, const QString &mode, int intervalMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TARNAVEL_AUTOSAVE_MS", QString::number(intervalMs));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"child-" + mode, m_file});
    if (!child.waitForStarted())
        return false;
    QByteArray said;
    while (!said.contains("ready\n")) {
        if (!child.waitForReadyRead(60000))
            return false;
        said += child.readAllStandardOutput();
    }
    return true;
}

void CrashTest::killedProgramLosesNothing()
{
    QProcess child;
    QVERIFY(startChild(child, "crash", 100));
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // The next start.
    TfmTavMain main(QSize(1024, 768));
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QStringList offered;
    recovery::setChooser([&](QWidget *, const QList<SafetyCopy> &copies) {
        for (const SafetyCopy &copy : copies)
            offered << copy.documentName;
        return recovery::Answer{recovery::Action::Restore, {0, 1}};
    });
    recovery::offer(main);
    offered.sort();
    QCOMPARE(offered, (QStringList{m_file, "Документ1"}));
    QStringList texts;
    for (TfmTavEditor *window : main.documentWindows()) {
        QVERIFY(window->Editor()->document()->isModified());
        texts << window->DocumentName() + ": " + window->Editor()->toPlainText();
    }
    texts.sort();
    QCOMPARE(texts, (QStringList{m_file + ": " + fileText + typedMore, "Документ1: " + typedNew}));
    QCOMPARE(readRtf(m_file), fileText); // the file itself waits for Save

    MessageRecorder answers(QMessageBox::No);
    main.close();
    QVERIFY(autosavejournal::orphanedCopies(AutoSaveJournal::defaultFolder()).isEmpty());
}

void CrashTest::terminatedProgramWritesFreshCopies_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM: logout") << int(SIGTERM);
    QTest::newRow("SIGHUP: terminal closed") << int(SIGHUP);
}

void CrashTest::terminatedProgramWritesFreshCopies()
{
    QFETCH(int, signalNumber);
    // No copy is due for ten minutes: only the signal writes them.
    QProcess child;
    QVERIFY(startChild(child, "term", 600000));
    QVERIFY(autosavejournal::orphanedCopies(AutoSaveJournal::defaultFolder()).isEmpty());
    ::kill(pid_t(child.processId()), signalNumber);
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 128 + signalNumber);

    QStringList texts;
    for (const SafetyCopy &copy : autosavejournal::orphanedCopies(AutoSaveJournal::defaultFolder()))
        texts << copy.documentName + ": " + readRtf(copy.copyPath);
    texts.sort();
    QStringList expected{m_file + ": " + fileText + typedMore, "Документ1: " + typedNew,
                         m_file + ".gone.rtf: " + goneText};
    expected.sort();
    QCOMPARE(texts, expected);
}

// The copies or the settings cannot be written when the session ends (a full
// disk, a copies folder taken by a file): the program ends all the same,
// without a message box nobody is there to answer.
void CrashTest::terminatedProgramEndsWhenWritesFail_data()
{
    QTest::addColumn<QString>("refused");
    QTest::newRow("the copies") << "copies";
    QTest::newRow("the settings") << "settings";
}

void CrashTest::terminatedProgramEndsWhenWritesFail()
{
    QFETCH(QString, refused);
    QProcess child;
    QVERIFY(startChild(child, refused == "settings" ? "term-nostore" : "term", 600000));
    if (refused == "copies") {
        const QString state = AutoSaveJournal::defaultFolder();
        QVERIFY(QDir().mkpath(state));
        QFile blocker(state + "/copies");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    ::kill(pid_t(child.processId()), SIGTERM);
    const bool ended = child.waitForFinished(10000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    QVERIFY2(ended, "the program waits on a question at its end");
    QCOMPARE(child.exitCode(), 128 + SIGTERM);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1].startsWith("child-"))
        return runChild(arguments[1].mid(6), arguments[2]);
    testmain::prepare();
    CrashTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return testmain::exec(&test, argc, argv);
}

#include "tst_crash.moc"
