// The journal of live safety copies: what a program notes, what it forgets,
// and what the next start finds of a program that is no longer running.
#include "recovery/autosavejournal.h"
#include "recoveryhelpers.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Plays crashed and running programs against a journal folder on disk and checks what
// orphanedCopies offers the next start. No program has to crash: a journal opened under a
// ProcessId that is not running counts as one left behind. A document window is stood for by any
// distinct pointer, which record and forget take as the owner of an entry. Tests that need files
// build their own temporary folder, with the state folder inside it, so they can run in any order.
class JournalTest : public QObject
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
    void entriesKeepWhatWasNoted();
    void processIds();
    void setAsideMovesCopiesAndJournal();
};

// Each step: "<program> <owner> write|close <file>" or "delete <file>".
// Programs: "live" (this process), "dead" and "dead2" (no longer running).
// Owners stand for document windows; files lie in the test's folder.
void JournalTest::rules_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("offered"); // copies the next start offers
    QTest::addColumn<int>("journals");         // journal files left afterwards

    QTest::newRow("a crashed program's copy is offered") << QStringList{"dead 1 write a"} << QStringList{"a"} << 1;
    QTest::newRow("a copy deleted on close is not") << QStringList{"dead 1 write a", "dead 1 close a"} << QStringList{} << 0;
    QTest::newRow("normal exit leaves no journal")
        << QStringList{"live 1 write a", "live 2 write b", "live 1 close a", "live 2 close b"} << QStringList{} << 0;
    QTest::newRow("a running program's copies are its own") << QStringList{"live 1 write a"} << QStringList{} << 1;
    QTest::newRow("two programs: one exits normally, the other crashed")
        << QStringList{"live 1 write a", "dead 1 write b", "live 1 close a"} << QStringList{"b"} << 1;
    QTest::newRow("two crashed programs") << QStringList{"dead 1 write a", "dead2 1 write b"} << QStringList{"a", "b"} << 2;
    // The file goes behind the journal's back, so the entry is still there until orphanedCopies
    // looks for the copy; that lookup also removes the emptied journal.
    QTest::newRow("a missing copy is dropped, and its empty journal")
        << QStringList{"dead 1 write a", "delete a"} << QStringList{} << 0;
    // Both journals keep their entry for the file, hence two; the running program's claim on it
    // outweighs the dead one's.
    QTest::newRow("a copy a running program also writes is not offered")
        << QStringList{"dead 1 write a", "live 1 write a"} << QStringList{} << 2;
    QTest::newRow("renamed: the old copy goes, the new one stays")
        << QStringList{"dead 1 write a", "dead 1 close a", "dead 1 write b"} << QStringList{"b"} << 1;
    QTest::newRow("two windows share a copy; one closes, the other writes it again")
        << QStringList{"dead 1 write a", "dead 2 write a", "dead 1 close a", "dead 2 write a"} << QStringList{"a"} << 1;
}

void JournalTest::rules()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, offered);
    QFETCH(int, journals);
    QTemporaryDir dir;
    const QString state = dir.filePath("state");
    AutoSaveJournal live(state, ProcessId::current());
    // Has the process id of live and differs in the start time alone, so rows that mix the two
    // fail if a program is told by its id only.
    AutoSaveJournal dead(state, deadProcess(1));
    ProcessId other = deadProcess(2);
    other.pid += 1000000; // a journal file of its own
    AutoSaveJournal dead2(state, other);
    const auto journal = [&](const QString &name) { return name == "live" ? &live : name == "dead" ? &dead : &dead2; };

    for (const QString &step : steps) {
        // "dead 1 write a" splits into program, owner, action and file; in "delete a" the file is
        // the second word, so that form is handled first.
        const QStringList words = step.split(' ');
        if (words[0] == "delete") {
            QVERIFY(QFile::remove(dir.filePath(words[1])));
            continue;
        }
        const void *owner = reinterpret_cast<const void *>(quintptr(words[1].toInt()));
        const QString copy = dir.filePath(words[3]);
        if (words[2] == "write") {
            QVERIFY(writeRtf(copy, words[3]));
            journal(words[0])->record(owner, SafetyCopy{copy, "/texts/" + words[3] + ".rtf", false,
                                                        QDateTime::currentDateTimeUtc()});
        } else {
            // In the row with two windows on one copy this takes the file away from owner 2 as
            // well, until its next write brings it back.
            QFile::remove(copy);
            journal(words[0])->forget(owner);
        }
    }

    QStringList found;
    for (const SafetyCopy &copy : autosavejournal::orphanedCopies(state))
        found << QFileInfo(copy.copyPath).fileName();
    // The rows list names alphabetically; sorting keeps the order in which journals are read out
    // of the comparison.
    found.sort();
    QCOMPARE(found, offered);
    // Must follow orphanedCopies, which clears away the journal of a missing copy.
    QCOMPARE(int(journalFiles(state).size()), journals);
}

void JournalTest::entriesKeepWhatWasNoted()
{
    QTemporaryDir dir;
    const QString state = dir.filePath("state");
    // The .456 shows that milliseconds survive the way through the journal.
    const QDateTime when = QDateTime::fromString("2026-03-01T10:20:30.456Z", Qt::ISODateWithMs);
    const QString untitledCopy = dir.filePath(".~$Документ3");
    const QString namedCopy = dir.filePath("Мои тексты/.~$сеанс #1.rtf");
    QVERIFY(QDir().mkpath(dir.filePath("Мои тексты")));
    QVERIFY(writeRtf(untitledCopy, "x"));
    QVERIFY(writeRtf(namedCopy, "y"));
    {
        // The journal object is gone before the lookup, so the entries have to come from disk; its
        // end must not drop them.
        AutoSaveJournal dead(state, deadProcess());
        dead.record(this, SafetyCopy{untitledCopy, "Документ3", true, when});
        // A second address stands for a second window. The later time puts this copy second by age
        // as well as by order of noting, which the indexes below count on.
        dead.record(&dir, SafetyCopy{namedCopy, dir.filePath("Мои тексты/сеанс #1.rtf"), false, when.addSecs(60)});
    }
    const QList<SafetyCopy> copies = autosavejournal::orphanedCopies(state);
    QCOMPARE(copies.size(), 2);
    QCOMPARE(copies[0].copyPath, untitledCopy);
    QCOMPARE(copies[0].documentName, QString("Документ3"));
    QVERIFY(copies[0].untitled);
    QCOMPARE(copies[0].written, when);
    QCOMPARE(copies[1].copyPath, namedCopy);
    QVERIFY(!copies[1].untitled);
    // Only the owner may read a journal of document names.
    const QString journal = QDir(state).filePath(journalFiles(state).value(0));
    QCOMPARE(QFile::permissions(journal) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    // A journal that is not one is left alone and hides nothing else.
    QFile junk(QDir(state).filePath("autosave-99.json"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("{ not json");
    junk.close();
    // Has to come before the lookup that warns, and fails the test if the warning never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Journal .*autosave-99.json cannot be read"));
    QCOMPARE(autosavejournal::orphanedCopies(state).size(), 2);

    autosavejournal::dropCopies(state, {untitledCopy});
    QCOMPARE(autosavejournal::orphanedCopies(state).size(), 1);
}

void JournalTest::processIds()
{
    QVERIFY(ProcessId::current().isRunning());
    QVERIFY(!deadProcess().isRunning());
    // A process that has ended.
    QProcess child;
    child.start("true", {});
    QVERIFY(child.waitForStarted());
    const qint64 pid = child.processId();
    // Taken before the wait that reaps the child; afterwards the number alone could already belong
    // to another process.
    const ProcessId id = ProcessId::of(pid);
    QVERIFY(child.waitForFinished());
    QVERIFY(!id.isRunning());
    QVERIFY(!ProcessId::of(-1).isRunning());
}

void JournalTest::setAsideMovesCopiesAndJournal()
{
    QTemporaryDir dir;
    const QString state = dir.filePath("state");
    const QString copy = dir.filePath(".~$a.rtf");
    QVERIFY(writeRtf(copy, "старый текст"));
    {
        AutoSaveJournal dead(state, deadProcess());
        dead.record(this, SafetyCopy{copy, dir.filePath("a.rtf"), false, QDateTime::currentDateTimeUtc()});
    }
    // The returned list carries the new paths; the journal must follow the move, or the later
    // lookup would find the copy missing and drop its entry.
    const QList<SafetyCopy> aside = autosavejournal::setAside(state, autosavejournal::orphanedCopies(state));
    QCOMPARE(aside.size(), 1);
    QVERIFY(aside[0].copyPath.startsWith(copy + "~"));
    QVERIFY(!QFile::exists(copy));
    QCOMPARE(readRtf(aside[0].copyPath), QString("старый текст"));
    // A window of this program now writes the usual name: the waiting copy
    // is untouched and still offered.
    QVERIFY(writeRtf(copy, "новый"));
    const QList<SafetyCopy> again = autosavejournal::orphanedCopies(state);
    QCOMPARE(again.size(), 1);
    QCOMPARE(again[0].copyPath, aside[0].copyPath);
}

QTEST_GUILESS_MAIN(JournalTest)
#include "tst_journal.moc"
