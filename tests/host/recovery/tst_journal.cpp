// The journal of live safety copies: what a program notes, what it forgets,
// what the next start finds of a program that is no longer running, and that
// nothing planted in the state folder makes it touch another file.
#include "privatefiles.h"
#include "prerequisites.h"
#include "qtestmain.h"
#include "recovery/autosavejournal.h"
#include "recoveryhelpers.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Runs AutoSaveJournal and the lookups orphanedCopies and Orphans against real files in a
// temporary state folder, made anew for each run of a test. A test plays a crashed program by
// recording copies through a journal object and destroying it without forgetting them, which gives
// up its lock; a later look at the same folder plays the next start. Order matters: prepare comes
// before a copy is written, the copy before its record, and the writer must be gone before its
// copies can be offered. Where files are planted, a victim file is read at the end to show it kept
// its text.
class JournalTest : public QObject
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
    void entriesKeepWhatWasNoted();
    void plantedFiles_data();
    void plantedFiles();
    void liveProgramInAnyNamespace();
    void claimedCopiesAreOfferedOnce();
    void privateFolderAndFiles_data();
    void privateFolderAndFiles();
};

// Each step: "<program> <window> write|close" or "delete <program> <window>".
// Programs: "live" (a running program: its lock is held), "dead" and "dead2"
// (programs that ended without closing their windows).
void JournalTest::rules_data()
{
    QTest::addColumn<QStringList>("steps");
    // Listed in sorted order, since rules() sorts only what it found: "dead 1" comes before "dead2
    // 1" because a space sorts before 2.
    QTest::addColumn<QStringList>("offered"); // "<program> <window>" the next start offers
    QTest::addColumn<int>("journals");         // journal files left afterwards

    QTest::newRow("a crashed program's copy is offered") << QStringList{"dead 1 write"} << QStringList{"dead 1"} << 1;
    QTest::newRow("a copy deleted on close is not") << QStringList{"dead 1 write", "dead 1 close"} << QStringList{} << 0;
    QTest::newRow("normal exit leaves no journal")
        << QStringList{"live 1 write", "live 2 write", "live 1 close", "live 2 close"} << QStringList{} << 0;
    QTest::newRow("a running program's copies are its own") << QStringList{"live 1 write"} << QStringList{} << 1;
    QTest::newRow("two programs: one exits normally, the other crashed")
        << QStringList{"live 1 write", "dead 1 write", "live 1 close"} << QStringList{"dead 1"} << 1;
    QTest::newRow("two programs, the same window numbers: two copies")
        << QStringList{"dead 1 write", "dead2 1 write"} << QStringList{"dead 1", "dead2 1"} << 2;
    QTest::newRow("one program's close leaves the other's copy")
        << QStringList{"dead 1 write", "live 1 write", "live 1 close"} << QStringList{"dead 1"} << 1;
    // The delete step removes only the copy's file, so the journal still names it until the look
    // drops the entry and the emptied journal.
    QTest::newRow("a missing copy is dropped, and its empty journal")
        << QStringList{"dead 1 write", "delete dead 1"} << QStringList{} << 0;
    QTest::newRow("written again: one copy")
        << QStringList{"dead 1 write", "dead 1 write"} << QStringList{"dead 1"} << 1;
}

// Plays the steps on three journals that share one state folder, ends the two dead programs and
// looks as the next start would. Journal files are counted after that look, because the look
// itself removes a journal whose copies are gone.
void JournalTest::rules()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, offered);
    QFETCH(int, journals);
    QTemporaryDir dir;
    const QString state = dir.filePath("state");
    std::map<QString, std::unique_ptr<AutoSaveJournal>> programs;
    for (const char *name : {"live", "dead", "dead2"})
        programs[name] = std::make_unique<AutoSaveJournal>(state, AutoSaveJournal::newInstanceName());
    std::map<QString, QString> labels; // copy path -> "<program> <window>"

    for (const QString &step : steps) {
        const QStringList words = step.split(' ');
        // A delete step orders its words differently: in "delete dead 1" the program is words[1]
        // and the window words[2]. It must be handled before words[0] is used as a program name,
        // or the map would gain a null journal.
        if (words[0] == "delete") {
            QVERIFY(QFile::remove(programs[words[1]]->copyPath(words[2].toInt())));
            continue;
        }
        AutoSaveJournal &journal = *programs[words[0]];
        // The window number stands in for an owner's address. It points at no object and is just a
        // key, which a later write or close of the same window must repeat.
        const void *owner = reinterpret_cast<const void *>(quintptr(words[1].toInt()));
        const QString copy = journal.copyPath(words[1].toInt());
        labels[copy] = words[0] + ' ' + words[1];
        if (words[2] == "write") {
            QVERIFY(journal.prepare());
            QVERIFY(writeRtf(copy, step));
            journal.record(owner, SafetyCopy{copy, "/texts/" + words[1] + ".rtf", false, true,
                                             QDateTime::currentDateTimeUtc(), {}, {}});
        } else {
            QFile::remove(copy);
            journal.forget(owner);
        }
    }
    // Destroyed without a close, these two give up their locks but leave their entries behind. The
    // live journal stays in the map, so its lock is still held during the look.
    programs["dead"].reset();
    programs["dead2"].reset();

    QStringList found;
    for (const SafetyCopy &copy : autosavejournal::orphanedCopies(state))
        found << labels[copy.copyPath];
    found.sort();
    QCOMPARE(found, offered);
    QCOMPARE(int(journalFiles(state).size()), journals);
}

void JournalTest::entriesKeepWhatWasNoted()
{
    QTemporaryDir dir;
    const QString state = dir.filePath("state");
    // The .456 has to survive the journal: a time kept in whole seconds would fail the comparison
    // below.
    const QDateTime when = QDateTime::fromString("2026-03-01T10:20:30.456Z", Qt::ISODateWithMs);
    {
        AutoSaveJournal dead(state, AutoSaveJournal::newInstanceName());
        QVERIFY(dead.prepare());
        QVERIFY(writeRtf(dead.copyPath(3), "x"));
        QVERIFY(writeRtf(dead.copyPath(7), "y"));
        // this and &dir serve as two different owner keys, so the second record does not replace
        // the first.
        dead.record(this, SafetyCopy{dead.copyPath(3), "Документ3", true, true, when, {}, {}});
        dead.record(&dir, SafetyCopy{dead.copyPath(7), "/Мои тексты/сеанс #1.rtf", false, false,
                                     when.addSecs(60), {}, "2049:131:17:1767225600123456789"});
        // Only the owner may read a journal of document names.
        QCOMPARE(QFile::permissions(dead.fileName()) & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
    }
    const QList<SafetyCopy> copies = autosavejournal::orphanedCopies(state);
    QCOMPARE(copies.size(), 2);
    QCOMPARE(copies[0].documentName, QString("Документ3"));
    QVERIFY(copies[0].untitled);
    QVERIFY(copies[0].modified);
    QCOMPARE(copies[0].written, when);
    QCOMPARE(copies[1].documentName, QString("/Мои тексты/сеанс #1.rtf"));
    QVERIFY(!copies[1].untitled);
    QVERIFY(!copies[1].modified);
    QCOMPARE(copies[1].fileStamp, QString("2049:131:17:1767225600123456789"));

    // A journal that is not one is left alone and hides nothing else.
    QFile junk(state + "/autosave-00000000000000ff.json");
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("{ not json");
    junk.close();
    const QRegularExpression junkWarning("Journal .*00ff.json cannot be read");
    // One call covers one message and fails the test if that message never comes, so the call is
    // repeated before each look that meets the junk.
    QTest::ignoreMessage(QtWarningMsg, junkWarning);
    QCOMPARE(autosavejournal::orphanedCopies(state).size(), 2);

    // The junk stays where it is, and every later look passes over it again.
    QTest::ignoreMessage(QtWarningMsg, junkWarning);
    // The Orphans object lives only for this statement: it claims the dead journal, deletes one of
    // its two copies and lets the claim go, so the next look can still offer the other.
    autosavejournal::Orphans(state).remove({copies[0]});
    QVERIFY(!QFile::exists(copies[0].copyPath));
    QTest::ignoreMessage(QtWarningMsg, junkWarning);
    QCOMPARE(autosavejournal::orphanedCopies(state).size(), 1);
}

// A journal of a dead program whose entry or file was planted: the next
// start neither offers it nor touches the file it names, even when told to
// delete everything offered.
void JournalTest::plantedFiles_data()
{
    QTest::addColumn<QString>("plant");
    QTest::addColumn<QString>("refusal"); // why the journal is not read, when it is not
    QTest::newRow("copy named by a path outside the folder") << "outside path" << "";
    QTest::newRow("copy named with ../") << "dot dot" << "";
    QTest::newRow("another program's copy name") << "other instance" << "";
    QTest::newRow("copy is a link to the victim") << "copy link" << "";
    QTest::newRow("copy belongs to another user") << "copy owner" << "";
    QTest::newRow("journal is a link to a journal elsewhere") << "journal link" << "Это ссылка, а не файл";
    QTest::newRow("journal is a link to /dev/zero") << "dev zero" << "Это ссылка, а не файл";
    QTest::newRow("journal of 3 MB") << "huge" << "Файл больше 1 МБ";
    QTest::newRow("journal belongs to another user") << "journal owner" << "Файл принадлежит другому пользователю";
    QTest::newRow("journal is a FIFO") << "fifo" << "Это не обычный файл";
    QTest::newRow("state folder is a link") << "state link" << "";
}

// Starts from a dead program's journal whose copy would be offered as it stands, then changes one
// thing for the row, so that a refusal can come from that change alone.
void JournalTest::plantedFiles()
{
    QFETCH(QString, plant);
    QTemporaryDir dir;
    QString state = dir.filePath("state");
    const QString victim = dir.filePath("thesis.rtf");
    QVERIFY(writeRtf(victim, "диссертация"));

    // The instance name is fixed so that the handwritten journal and the file names below can
    // match it or differ from it.
    auto dead = std::make_unique<AutoSaveJournal>(state, "0123456789abcdef");
    QVERIFY(dead->prepare());
    const QString copy = dead->copyPath(1);
    QVERIFY(writeRtf(copy, "копия"));
    SafetyCopy entry{copy, victim, false, true, QDateTime::currentDateTimeUtc(), {}, {}};
    const QString journal = dead->fileName();
    const auto writeJournal = [&](const QString &copyName) {
        QFile file(journal);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QString(R"({"instance":"0123456789abcdef","copies":[{"copy":"%1","document":"%2","untitled":false,"modified":true,"written":"2026-01-01T00:00:00.000Z"}]})")
                       .arg(copyName, victim)
                       .toUtf8());
    };
    dead->record(this, entry);
    const bool root = ::geteuid() == 0;

    if (plant == "outside path") {
        writeJournal(victim);
    } else if (plant == "dot dot") {
        // Copies lie in state/copies, so two steps up from there is the temporary folder, and the
        // name leads exactly to the victim.
        writeJournal("../../thesis.rtf");
    } else if (plant == "other instance") {
        // The renamed copy does exist in the copies folder, but its name starts with another
        // instance than the journal's, so this journal may not claim it.
        QVERIFY(QFile::rename(copy, state + "/copies/fedcba9876543210-1.rtf"));
        writeJournal("fedcba9876543210-1.rtf");
    } else if (plant == "copy link") {
        QVERIFY(QFile::remove(copy));
        QVERIFY(QFile::link(victim, copy));
    } else if (plant == "copy owner" || plant == "journal owner") {
        QREQUIRE_PREREQUISITE(root, "root, to give a file to another user");
        QCOMPARE(::chown(QFile::encodeName(plant == "copy owner" ? copy : journal).constData(), 65534, 65534), 0);
    } else if (plant == "journal link" || plant == "dev zero" || plant == "fifo") {
        const QString elsewhere = dir.filePath("elsewhere.json");
        // The real journal moves away intact. In the "journal link" row the content behind the
        // link is therefore valid, and only the link itself is a reason to refuse it.
        QVERIFY(QFile::rename(journal, elsewhere));
        // Opening a FIFO for reading normally waits for a writer, and none comes here, so a look
        // that opened it that way would hang.
        if (plant == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(plant == "dev zero" ? "/dev/zero" : elsewhere, journal));
    } else if (plant == "huge") {
        QFile file(journal);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The new size is 3145728 bytes, over the 1 MB limit that the refusal names.
        QVERIFY(file.resize(3 * 1024 * 1024)); // the entry, then zeros
    } else if (plant == "state link") {
        const QString real = dir.filePath("real-state");
        QVERIFY(QFile::rename(state, real));
        // The path still leads to a complete state folder, so a look that followed the link would
        // find the copy and offer it.
        QVERIFY(QFile::link(real, state));
    }
    // This has to come before the look: with the lock still held, the copies would be passed over
    // as a live program's, and rows without a refusal would pass without testing their plant.
    dead.reset(); // the program that wrote it is gone

    QFETCH(QString, refusal);
    if (!refusal.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Journal %1 cannot be read: %2")
                                                          .arg(journal, refusal)));
    autosavejournal::Orphans orphans(state);
    const QList<SafetyCopy> offered = orphans.copies();
    // Removal runs before the check, so a planted entry that was wrongly offered would really be
    // deleted, and the victim would show it.
    orphans.remove(offered);
    QVERIFY2(offered.isEmpty(), qPrintable(offered.value(0).copyPath));
    QCOMPARE(readRtf(victim), QString("диссертация"));
}

// A running program holds its journal's lock, whatever its process id or
// namespace: its copies are never offered; once it is gone they are.
void JournalTest::liveProgramInAnyNamespace()
{
    QTemporaryDir dir;
    const QString state = dir.filePath("state");
    const QStringList copies = deadProgram(state, {{"Документ1", "текст"}});
    QCOMPARE(copies.size(), 1);
    const QString lock = QDir(state).filePath(journalFiles(state).value(0)).replace(".json", ".lock");
    // Another process takes the lock, as the live program would.
    QProcess holder;
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With --no-fork and exec, flock, sh and sleep are one process in turn, so killing holder ends
    // the process that has the lock. "locked" is printed only once the lock is taken, which is
    // what the wait below relies on.
    holder.start("flock", {"--exclusive", "--no-fork", lock, "sh", "-c", "echo locked; exec sleep 60"});
    QVERIFY(holder.waitForReadyRead(10000));
    QVERIFY(autosavejournal::orphanedCopies(state).isEmpty());
    QVERIFY(QFile::exists(copies[0]));
    holder.kill();
    QVERIFY(holder.waitForFinished());
    QCOMPARE(autosavejournal::orphanedCopies(state).size(), 1);
}

// Two programs starting together: the first to look claims the dead
// program's copies until it is done with them.
void JournalTest::claimedCopiesAreOfferedOnce()
{
    QTemporaryDir dir;
    const QString state = dir.filePath("state");
    QCOMPARE(deadProgram(state, {{"Документ1", "текст"}, {"/t/a.rtf", "а"}}).size(), 2);
    {
        // Holds its claim until the block ends, so the look inside the block plays the second
        // program and finds nothing.
        autosavejournal::Orphans first(state);
        QCOMPARE(first.copies().size(), 2);
        QVERIFY(autosavejournal::orphanedCopies(state).isEmpty());
        // "Позже": nothing moves or grows a suffix.
    }
    const QList<SafetyCopy> again = autosavejournal::orphanedCopies(state);
    QCOMPARE(again.size(), 2);
    QStringList names;
    for (const SafetyCopy &copy : again)
        names << QFileInfo(copy.copyPath).fileName();
    // A copy name begins with its program's 16-character instance, as in fedcba9876543210-1.rtf,
    // so an unchanged name must fit its own first 16 characters.
    QVERIFY(autosavejournal::isCopyName(names[0], names[0].left(16)));
    QCOMPARE(QDir(state + "/copies").entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// The folders and files the journal keeps: private, and a link in the way is
// replaced or refused, never followed.
void JournalTest::privateFolderAndFiles_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("kept"); // copies can be kept
    QTest::newRow("nothing there yet") << "" << true;
    QTest::newRow("an old state folder open to all") << "open folder" << true;
    QTest::newRow("a link where the copy goes") << "copy link" << true;
    QTest::newRow("the copies folder is a link") << "copies link" << false;
    QTest::newRow("a file where the state folder goes") << "state file" << false;
}

void JournalTest::privateFolderAndFiles()
{
    QFETCH(QString, before);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    const QString state = dir.filePath("state");
    const QString victim = dir.filePath("bashrc");
    QVERIFY(writeRtf(victim, "мой файл"));
    AutoSaveJournal journal(state, AutoSaveJournal::newInstanceName());
    // The path is known before prepare has made any folder, so a row can put a link exactly where
    // the copy will go.
    const QString copy = journal.copyPath(1);
    if (before == "open folder") {
        QVERIFY(QDir().mkpath(state + "/copies"));
        // The hex digits are owner, user, group and other, so 0x7755 lets everyone read and enter
        // the folder; prepare has to narrow that.
        QVERIFY(QFile::setPermissions(state, QFile::Permissions(0x7755)));
    } else if (before == "copy link") {
        QVERIFY(QDir().mkpath(state + "/copies"));
        QVERIFY(QFile::link(victim, copy));
    } else if (before == "copies link") {
        QVERIFY(QDir().mkpath(state));
        // The link leads to a real folder where writing would succeed, so prepare has to notice
        // the link itself and cannot wait for an error.
        QVERIFY(QFile::link(dir.path(), state + "/copies"));
    } else if (before == "state file") {
        QVERIFY(writeRtf(state, "файл"));
    }
    QString error;
    QCOMPARE(journal.prepare(&error), kept);
    QCOMPARE(error.isEmpty(), kept);
    if (kept) {
        QVERIFY(privatefiles::write(copy, "{\\rtf1 x}", &error));
        for (const QString &folder : {state, state + "/copies"})
            QVERIFY2(privatefiles::isPrivateFolder(folder), qPrintable(folder));
        // The mask 0x0077 keeps the group and other bits: a file of mode 0600 gives 0x6600, and
        // nothing is left of it. Permissions are read through a link, so the link needs its own
        // check.
        QCOMPARE(QFileInfo(copy).permissions() & 0x0077, QFile::Permissions());
        QVERIFY(!QFileInfo(copy).isSymLink());
        journal.record(this, SafetyCopy{copy, "Документ1", true, true, QDateTime::currentDateTimeUtc(), {}, {}});
        QCOMPARE(QFileInfo(journal.fileName()).permissions() & 0x0077, QFile::Permissions());
    }
    // Checked in the refused rows too. In the "copy link" row, a write that followed the link
    // would have left "x" here.
    QCOMPARE(readRtf(victim), QString("мой файл"));
}

TARNAVEL_TEST_GUILESS_MAIN(JournalTest)
#include "tst_journal.moc"
