// The personal word list: it survives a restart of the program, and a damaged
// or unwritable list file breaks nothing and loses nothing.
#include "prerequisites.h"
#include "qtestmain.h"
#include "scopedenv.h"
#include "spelling/personalwords.h"
#include "spelling/spellservice.h"
#include "spelltesting.h"
#include "teststore.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Runs the spelling service over a tiny dictionary and puts its personal word list through
// restarts, damaged content, a file that cannot be written and things planted in its place.
// startService() stands for a start of the program: it makes a service, loads the dictionaries and
// reads the list. The tests then add words through that service and compare the bytes on disk and
// the warnings. A word that could not be stored must still pass in the service that took it.
class WordsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listLivesInDataHome();
    void listSurvivesRestart();
    void damagedList_data();
    void damagedList();
    void unwritableList_data();
    void unwritableList();
    void listIsPrivate_data();
    void listIsPrivate();

private:
    // A service over the small dictionary, its dictionaries loaded.
    std::unique_ptr<SpellService> startService(const QString &wordsPath);

    std::unique_ptr<NoStore> m_noStore;
    std::unique_ptr<OwnDataHome> m_dataHome;
    QTemporaryDir m_dictionaries;
    // Declared after the folder it names, so it is destroyed while that folder still exists.
    std::unique_ptr<ScopedEnv> m_dictionaryPath;
};

void WordsTest::initTestCase()
{
    m_noStore = std::make_unique<NoStore>();
    m_dataHome = std::make_unique<OwnDataHome>();
    // A small dictionary of our own makes each start quick.
    for (const auto &[name, text] :
         {std::pair{"ru_RU.aff", "SET UTF-8\n"}, std::pair{"ru_RU.dic", "2\nмолоко\nдом\n"}}) {
        QFile file(m_dictionaries.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    m_dictionaryPath = std::make_unique<ScopedEnv>("TARNAVEL_DICPATH", m_dictionaries.path());
}

std::unique_ptr<SpellService> WordsTest::startService(const QString &wordsPath)
{
    auto service = std::make_unique<SpellService>(spelling::Language::Russian, wordsPath);
    // Connected before loading begins, so the signal cannot slip by unseen.
    QSignalSpy loaded(service.get(), &SpellService::loadingFinished);
    service->loadDictionaries();
    // Running out of time only gives a warning here and the service is returned all the same; the
    // checks in the tests then show what is missing.
    if (!loaded.wait(30000))
        qWarning("The dictionaries did not load");
    return service;
}

void WordsTest::listLivesInDataHome()
{
    QCOMPARE(PersonalWords::defaultPath(),
             m_dataHome->path() + QStringLiteral("/tarnavel/personal-dictionary.txt"));
}

void WordsTest::listSurvivesRestart()
{
    const QString path = PersonalWords::defaultPath();
    // Starts without a list, so the bytes compared below come from this test alone.
    QFile::remove(path);
    {
        std::unique_ptr<SpellService> service = startService(QString());
        QVERIFY(service->checker().hasDictionary(spelling::Language::Russian));
        QVERIFY(service->checker().isMisspelt(QStringLiteral("малако")));
        QSignalSpy changed(service.get(), &SpellService::changed);
        // The word is added with a stress mark and stored without it: the file read below holds
        // plain "малако".
        QVERIFY(service->addToDictionary(QStringLiteral("мала\u0301ко")));
        // Counted without waiting: the signal comes before addToDictionary() returns, and only
        // once.
        QCOMPARE(changed.count(), 1);
        QVERIFY(!service->checker().isMisspelt(QStringLiteral("малако")));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("малако\n"));

    // The first service is gone by now, so what this one knows about the word comes from the file.
    std::unique_ptr<SpellService> restarted = startService(QString());
    QVERIFY(!restarted->checker().isMisspelt(QStringLiteral("малако")));
    // The stored word also covers its capitalised form, but not a different misspelling such as
    // the one in the next line.
    QVERIFY(!restarted->checker().isMisspelt(QStringLiteral("Малако")));
    QVERIFY(restarted->checker().isMisspelt(QStringLiteral("маллако")));
}

void WordsTest::damagedList_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("passedOver"); // lines that are no words, named in a warning
    // Six lines, and a seventh of 300 letters is joined on below. Four are passed over: the first,
    // the one that is not UTF-8, the one with two words and the overlong one. "малако" loses its
    // carriage return and is taken, "дом5" is taken with its digit, and the blank line is skipped
    // without being counted.
    static const char garbage[] = "\xff\xfe\x00\x01\x00\n"
                                  "малако\r\n"
                                  "\xc3\x28 not UTF-8\n"
                                  "two words\n"
                                  "дом5\n"
                                  "   \n";
    // The length is given because the text has zero bytes in it: taken as a plain C string it
    // would end after two bytes. The 1 leaves out the closing zero.
    QTest::newRow("garbage") << QByteArray(garbage, sizeof garbage - 1) + QByteArray(300, 'a') +
                                    "\n"
                             << QStringList{"малако", "дом5"} << 4;
    QTest::newRow("no line end at the end") << QByteArray("малако") << QStringList{"малако"} << 0;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFмалако\n") << QStringList{"малако"}
                                     << 0;
    QTest::newRow("empty") << QByteArray() << QStringList() << 0;
}

void WordsTest::damagedList()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, words);
    QFETCH(int, passedOver);
    const QString path = QDir(m_dataHome->path()).filePath(QStringLiteral("damaged.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Each reading of the list names the lines it passes over.
    const auto expectPassedOver = [&](int readings) {
        // Each call of ignoreMessage() stands for one warning, and a test fails when an announced
        // one does not come. So this also fixes how often the list is read. Rows without bad lines
        // announce nothing.
        for (int i = 0; i < (passedOver > 0 ? readings : 0); ++i)
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable(QStringLiteral("Word list %1: %2 lines are no words and "
                                                           "are passed over")
                                                .arg(QDir::toNativeSeparators(path))
                                                .arg(passedOver)));
    };
    expectPassedOver(1);
    QCOMPARE(PersonalWords(path).read(), words);

    // Announced anew, because the service reads the list itself when it starts.
    expectPassedOver(1);
    std::unique_ptr<SpellService> service = startService(path);
    QCOMPARE(service->checker().isMisspelt(QStringLiteral("малако")), !words.contains("малако"));
    QVERIFY(service->addToDictionary(QStringLiteral("дамага")));
    QVERIFY(!service->checker().isMisspelt(QStringLiteral("дамага")));
    // Adding keeps every line it does not understand.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A last line without an end must not run into the new word: "малако" becomes "малако", a line
    // end, then "дамага".
    const QByteArray separator = content.isEmpty() || content.endsWith('\n') ? "" : "\n";
    QCOMPARE(file.readAll(), content + separator + QByteArray("дамага\n"));
    // A word already listed is not written twice.
    QVERIFY(service->addToDictionary(QStringLiteral("дамага")));
    expectPassedOver(1);
    QCOMPARE(PersonalWords(path).read().count(QStringLiteral("дамага")), 1);
}

void WordsTest::unwritableList_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // why the list is not read, when it is not
    QTest::newRow("too large to be a list") << "large" << "Файл больше 16 МБ";
    QTest::newRow("a folder in its place") << "folder" << "Это папка, а не файл";
    QTest::newRow("a full disk") << "full" << "";
}

void WordsTest::unwritableList()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("words.txt"));
    QByteArray before;
    bool mounted = false;
    // Declared after `dir`, so it runs first: the mount is gone before the folder is removed. It
    // does nothing unless the mount succeeded, and MNT_DETACH works even while a file there is
    // still open.
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    });
    if (kind == QLatin1String("large")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The good word comes first, yet it must not be taken: a file of 17 MB is refused as a
        // whole.
        before = QByteArray("малако\n") + QByteArray(17 * 1024 * 1024, 'x');
        file.write(before);
    } else if (kind == QLatin1String("full")) {
        // Only a very small file system can be filled quickly, and mounting one needs root.
        QREQUIRE_PREREQUISITE(::geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(dir.path()).constData(),
                                                          "tmpfs", 0, "size=64k") == 0,
                              "root, to mount a small tmpfs");
        mounted = true;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        before = "малако\n";
        file.write(before);
        // Closing writes the word out while there is still room; only then is the disk filled.
        file.close();
        // The word list is short: the new one would sit in Qt's buffer until
        // the end, where a failed write once emptied the list.
        QFile filler(dir.filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        // Writes blocks of 4 KB until one no longer fits whole. Unbuffered, so a full disk shows
        // at once in the result of write().
        while (filler.write(block) == block.size()) {
        }
    } else {
        // A folder takes the place of the file. `before` stays empty, so the comparison of bytes
        // at the end is left out.
        QVERIFY(QDir().mkpath(path));
    }

    const QString shown = QDir::toNativeSeparators(path);
    if (!reason.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("Word list %1 not read: %2").arg(shown, reason)));
    std::unique_ptr<SpellService> service = startService(path);
    // A list that cannot be read is not taken; one that can, is.
    QCOMPARE(service->checker().isMisspelt(QStringLiteral("малако")), kind != QLatin1String("full"));
    QString error;
    // The pattern stops at the colon, so the reason may differ from case to case. The path is
    // escaped because its dots would otherwise match any character.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Word \"дамага\" not added to %1: ")
                                                              .arg(QRegularExpression::escape(shown))));
    QVERIFY(!service->addToDictionary(QStringLiteral("дамага"), &error));
    // The caller is handed a reason as well, apart from the warning.
    QVERIFY(!error.isEmpty());
    // The word passes for this run all the same; the file is as it was.
    QVERIFY(!service->checker().isMisspelt(QStringLiteral("дамага")));
    if (!before.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == before);
    }
}

// The list names words of the user's texts: only they may read it, and it is
// never read or written through something planted in its place.
void WordsTest::listIsPrivate_data()
{
    QTest::addColumn<QString>("planted");
    QTest::addColumn<QString>("reason"); // why the planted thing is not read
    QTest::newRow("nothing") << "" << "";
    QTest::newRow("a link to another file") << "link" << "Это ссылка, а не файл";
    QTest::newRow("a FIFO") << "fifo" << "Это не обычный файл";
}

void WordsTest::listIsPrivate()
{
    QFETCH(QString, planted);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("data/tarnavel"));
    const QString path = folder + QStringLiteral("/personal-dictionary.txt");
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
    // With nothing planted the folder is not made either, so the service has to create it and its
    // rights can be checked.
    if (!planted.isEmpty()) {
        QVERIFY(QDir().mkpath(folder));
        QFile other(elsewhere);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("малако\n");
    }
    if (planted == QLatin1String("link"))
        QVERIFY(QFile::link(elsewhere, path));
    else if (planted == QLatin1String("fifo"))
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    const QString shown = QDir::toNativeSeparators(path);
    if (!reason.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("Word list %1 not read: %2").arg(shown, reason)));
    // A FIFO nobody writes into holds the reading up for good.
    std::unique_ptr<SpellService> service = startService(path);
    // Loading has to finish even though the list was refused.
    QVERIFY(service->checker().hasDictionary(spelling::Language::Russian));
    // For the link this is the proof that it was not followed, since the file behind it does hold
    // "малако".
    QVERIFY(service->checker().isMisspelt(QStringLiteral("малако")));
    struct stat info = {};
    if (planted.isEmpty()) {
        QVERIFY(service->addToDictionary(QStringLiteral("дамага")));
        // lstat() looks at the path itself and does not follow a link, so the next line really
        // speaks of a regular file.
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
        QVERIFY(S_ISREG(info.st_mode));
        // The mask keeps the permission bits and drops the file type: reading and writing for the
        // owner, nothing for others.
        QCOMPARE(info.st_mode & 07777, mode_t(0600));
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        // The new folder is closed to others as well.
        QCOMPARE(info.st_mode & 07777, mode_t(0700));
        QCOMPARE(PersonalWords(path).read(), QStringList{QStringLiteral("дамага")});
        return;
    }
    // What is planted is not written through nor replaced; the word passes
    // for this run.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Word \"дамага\" not added to %1: %2$")
                                                              .arg(QRegularExpression::escape(shown), reason)));
    QVERIFY(!service->addToDictionary(QStringLiteral("дамага")));
    QVERIFY(!service->checker().isMisspelt(QStringLiteral("дамага")));
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
    // The link is still a link and the FIFO still a FIFO, so neither was swapped for a new file.
    QVERIFY(planted == QLatin1String("link") ? S_ISLNK(info.st_mode) : S_ISFIFO(info.st_mode));
    QFile other(elsewhere);
    QVERIFY(other.open(QIODevice::ReadOnly));
    // The file behind the link has gained no word; in the FIFO row it simply stays as it was made.
    QCOMPARE(other.readAll(), QByteArray("малако\n"));
}

TARNAVEL_TEST_GUILESS_MAIN(WordsTest)
#include "tst_words.moc"
