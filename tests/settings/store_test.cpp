// The settings store through the real cfgvault.so, loaded by bare name from
// the program's folder by the access layer, as the program and the plug-ins
// load it. Every test has its own XDG_CONFIG_HOME. Other processes are this
// test run again with "--child ...".
#include "filenames.h"
#include "libload.h"
#include "prerequisites.h"
#include "scopedenv.h"
#include "settingsstore.h"

#include "cfgvault.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <fstream>
#include <limits>
#include <sstream>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace SettingsStore;

namespace {

// Doubles are compared by their bits because == takes -0.0 and 0.0 as equal. memcpy is the defined
// way to look at the bytes of another type.
uint64_t bitsOf(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// The way back from bitsOf: doubles travel to a child process as the decimal text of their bits,
// so no digits are lost on the command line.
double fromBits(uint64_t bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

// Binary mode keeps line ends and NUL bytes as they are. A file that cannot be opened gives an
// empty string.
std::string readBytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Makes the parent folders first, since a test may write its file before the store has made any.
// The old content is replaced and the stream closed before returning.
void writeBytes(const fs::path &path, const std::string &bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs this test program as another process; returns its exit status.
pid_t startChild(const std::vector<std::string> &args)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // execv wants writable char pointers, hence the casts. The pointers lead into args, which
        // lives on in the child's copy of the memory until the exec.
        std::vector<char *> argv{const_cast<char *>("settings_store_test"),
                                 const_cast<char *>("--child")};
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        // Starts the running binary itself, whatever folder or name it was started by.
        execv("/proc/self/exe", argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and the buffered output
        // copied from the parent, which exit would run and write a second time.
        _exit(127);
    }
    return pid;
}

// Gives -1 when the fork or the wait failed, and 128 plus the signal for a killed child, as a
// shell does: signal 9 gives 137. A child that crashed can thus never pass for one that returned
// 0.
int waitChild(pid_t pid)
{
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int runChild(const std::vector<std::string> &args)
{
    return waitChild(startChild(args));
}

// Gives each test an empty settings home. The tests reach the store through the access layer and
// look at its files directly, to see what was really written.
class Store : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X's inside this string, so m_home is taken from it only after the
        // call.
        std::string pattern = (fs::temp_directory_path() / "settings_store_test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_home = pattern;
        m_config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", m_home.string());
        setLibraryName(QStringLiteral("cfgvault"));
    }
    void TearDown() override
    {
        // The library name outlives a single test, so one that switched to a missing library must
        // not leave the next without a store.
        setLibraryName(QStringLiteral("cfgvault"));
        m_config.reset();
        // With an error code remove_all does not throw, so a leftover that cannot be deleted does
        // not fail the test.
        std::error_code ignored;
        fs::remove_all(m_home, ignored);
    }

    fs::path folder() const { return m_home / "tarnavel"; }
    fs::path ini() const { return folder() / "tarnavel.ini"; }

    // The backups the store kept of damaged files.
    std::vector<fs::path> backups() const
    {
        // The folder may not exist yet, and iterating over it would then throw. The order of the
        // entries is unspecified, so tests take front() only after checking that there is exactly
        // one.
        std::vector<fs::path> found;
        if (fs::exists(folder()))
            for (const auto &e : fs::directory_iterator(folder()))
                if (e.path().filename().string().rfind("tarnavel.ini.damaged-", 0) == 0)
                    found.push_back(e.path());
        return found;
    }

    fs::path m_home;
    std::unique_ptr<ScopedEnv> m_config;
};

TEST_F(Store, EveryTypeRoundTrips)
{
    // The same key is overwritten each time, so every read must give the latest value, up to both
    // ends of the int range.
    for (int v :
         {0, 1, -1, 1024, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        ASSERT_TRUE(SetIntValue(QStringLiteral("fmWidth"), v));
        EXPECT_EQ(GetIntValue(QStringLiteral("fmWidth")), v);
    }
    for (bool v : {true, false, true}) {
        ASSERT_TRUE(SetBoolValue(QStringLiteral("SaveRecentFiles"), v));
        EXPECT_EQ(GetBoolValue(QStringLiteral("SaveRecentFiles")), v);
    }
    // Values that a short decimal form would spoil: 0.1 + 0.2 needs 17 digits to differ from 0.3,
    // -0.0 has to keep its sign, and DBL_TRUE_MIN is the smallest denormal.
    const double doubles[] = {1.55,     1.5,          0.1 + 0.2,
                              1.0 / 3,  -0.0,         DBL_MAX,
                              -DBL_MIN, DBL_TRUE_MIN, std::numeric_limits<double>::infinity(),
                              -1e300};
    for (double v : doubles) {
        ASSERT_TRUE(SetFloatValue(QStringLiteral("LeftMargin"), v));
        EXPECT_EQ(bitsOf(GetFloatValue(QStringLiteral("LeftMargin"))), bitsOf(v)) << v;
    }
    // Tested apart from the others, because only being a NaN has to survive, not the exact bits.
    ASSERT_TRUE(SetFloatValue(QStringLiteral("LeftMargin"), std::nan("")));
    EXPECT_TRUE(std::isnan(GetFloatValue(QStringLiteral("LeftMargin"))));

    // Texts that the file's own syntax could swallow or change: separators, comment signs, outer
    // blanks, line breaks, backslashes, and one that looks like the type prefix the store puts
    // before a value.
    const QString strings[] = {
        QString(),
        QStringLiteral("a=b; c # d [e]"),
        QStringLiteral("  leading and trailing blanks  "),
        QStringLiteral("line one\nline two\r\nthree\ttabbed"),
        QStringLiteral("C:\\Reports\\x41\\n"),
        QStringLiteral("/home/анна/Мои документы/"),
        QStringLiteral("emoji 😀, control \x01\x7f"),
        QStringLiteral("string:int:5"),
        // A file name whose bytes are not UTF-8 (a folder from Windows).
        filenames::fromNative("/home/anna/\xCF\xE0\xEF\xEA\xE0/\xFF.rtf"),
    };
    for (const QString &v : strings) {
        ASSERT_TRUE(SetStringValue(QStringLiteral("LastSavedDir"), v));
        EXPECT_EQ(GetStringValue(QStringLiteral("LastSavedDir")), v);
        // Compared as native bytes too, since a name that is not UTF-8 must still lead to the same
        // file after the round trip.
        EXPECT_EQ(filenames::toNative(GetStringValue(QStringLiteral("LastSavedDir"))),
                  filenames::toNative(v));
    }

    const QString keys[] = {
        QStringLiteral("ключ"),   QStringLiteral("a=b"),  QStringLiteral(" lead"),
        QStringLiteral("trail "), QStringLiteral(";k"),   QStringLiteral("#k"),
        QStringLiteral("[k]"),    QStringLiteral("k\nx"), QStringLiteral("k\\x3D")};
    // All keys are written before the first is read. Two keys that became one in the file would
    // overwrite each other, and one of them would then read back the wrong text.
    for (const QString &k : keys)
        ASSERT_TRUE(SetStringValue(k, QStringLiteral("value of ") + k));
    for (const QString &k : keys)
        EXPECT_EQ(GetStringValue(k), QStringLiteral("value of ") + k) << k.toStdString();

    EXPECT_TRUE(backups().empty()) << "a value the store wrote read back as damage";
}

TEST_F(Store, ValueOfAnotherTypeReadsAsMissing)
{
    // The type is kept with the value: the key exists for CheckValueExists, yet a getter of
    // another type answers with its default and does not convert the 5.
    ASSERT_TRUE(SetIntValue(QStringLiteral("x"), 5));
    EXPECT_TRUE(CheckValueExists(QStringLiteral("x")));
    EXPECT_EQ(GetStringValue(QStringLiteral("x")), QString());
    EXPECT_EQ(GetFloatValue(QStringLiteral("x")), 0.0);
    EXPECT_FALSE(GetBoolValue(QStringLiteral("x")));
    EXPECT_FALSE(CheckValueExists(QStringLiteral("never written")));
    EXPECT_EQ(GetIntValue(QStringLiteral("never written")), 0);
}

TEST_F(Store, NewStoreHoldsInitialValues)
{
    // The folder must end in a slash because file names are appended to it directly, as for
    // CSSPath below.
    const QString program = QString::fromStdString(libload::programFolder());
    ASSERT_TRUE(program.endsWith(QLatin1Char('/')));

    // This read is the first use of the store and by itself creates the file that the next line
    // looks for.
    EXPECT_EQ(GetStringValue(QStringLiteral("DefSavePath")), program);
    EXPECT_TRUE(fs::exists(ini())) << "the first use keeps the initial values";
    EXPECT_EQ(GetStringValue(QStringLiteral("CSSPath")), program + QStringLiteral("phonostat.css"));
    for (const char *key : {"SaveFormPosition", "SaveRecentFiles"}) {
        // Existence is asked separately, because a missing key would read as false, 0 or an empty
        // string just the same.
        EXPECT_TRUE(CheckValueExists(q(key))) << key;
        EXPECT_FALSE(GetBoolValue(q(key))) << key;
    }
    for (const char *key : {"fmWidth", "fmHeight", "fmTop", "fmLeft", "WinStat"}) {
        EXPECT_TRUE(CheckValueExists(q(key))) << key;
        EXPECT_EQ(GetIntValue(q(key)), 0) << key;
    }
    for (const char *key : {"LastOpenDir", "LastSavedDir", "File1", "File2", "File3", "File4"}) {
        EXPECT_TRUE(CheckValueExists(q(key))) << key;
        EXPECT_EQ(GetStringValue(q(key)), QString()) << key;
    }
    for (const char *key : {"LeftMargin", "RightMargin", "TopMargin", "BottomMargin"}) {
        EXPECT_TRUE(CheckValueExists(q(key))) << key;
        EXPECT_EQ(GetFloatValue(q(key)), 2.0) << key;
    }
    EXPECT_FALSE(CheckValueExists(QStringLiteral("File5")));
}

TEST_F(Store, FirstWriteAlsoKeepsInitialValues)
{
    // Here a write comes first, not a read. The other initial values must appear beside it, and
    // fmWidth must keep 800, not the initial 0.
    ASSERT_TRUE(SetIntValue(QStringLiteral("fmWidth"), 800));
    EXPECT_EQ(GetIntValue(QStringLiteral("fmWidth")), 800);
    EXPECT_EQ(GetFloatValue(QStringLiteral("TopMargin")), 2.0);
    EXPECT_TRUE(CheckValueExists(QStringLiteral("File4")));
}

TEST_F(Store, MissingLibraryAnswersDefaults)
{
    ASSERT_TRUE(SetIntValue(QStringLiteral("fmWidth"), 800)); // a real store with values
    const std::string before = readBytes(ini());

    // From here the access layer looks for a library that does not exist, while the file with 800
    // in it stays in place. An answer of 0 therefore shows that the file was not consulted.
    setLibraryName(QStringLiteral("cfgvault-missing"));
    EXPECT_FALSE(CheckValueExists(QStringLiteral("fmWidth")));
    EXPECT_EQ(GetIntValue(QStringLiteral("fmWidth")), 0);
    EXPECT_EQ(GetFloatValue(QStringLiteral("LeftMargin")), 0.0);
    EXPECT_FALSE(GetBoolValue(QStringLiteral("SaveRecentFiles")));
    EXPECT_EQ(GetStringValue(QStringLiteral("DefSavePath")), QString());
    // The form with an output variable leaves it untouched when there is no answer, so a caller's
    // own default stays.
    QString variable = QStringLiteral("unchanged");
    GetStringValue(QStringLiteral("DefSavePath"), variable);
    EXPECT_EQ(variable, QStringLiteral("unchanged"));

    EXPECT_TRUE(SetIntValue(QStringLiteral("fmWidth"), 1)) << "a missing store is no error";
    EXPECT_TRUE(SetFloatValue(QStringLiteral("LeftMargin"), 1));
    EXPECT_TRUE(SetBoolValue(QStringLiteral("SaveRecentFiles"), true));
    EXPECT_TRUE(SetStringValue(QStringLiteral("DefSavePath"), QStringLiteral("/x/")));
    EXPECT_EQ(readBytes(ini()), before) << "nothing is written without the library";
}

TEST_F(Store, ValuesPersistAcrossProcesses)
{
    ASSERT_TRUE(SetFloatValue(QStringLiteral("LeftMargin"), 1.55));
    ASSERT_TRUE(SetStringValue(QStringLiteral("File1"), QStringLiteral("/tmp/два\nфайла.rtf")));
    ASSERT_TRUE(SetBoolValue(QStringLiteral("SaveFormPosition"), true));
    ASSERT_TRUE(SetIntValue(QStringLiteral("WinStat"), 2));
    // The child exits with 0 only if the key exists and the value matches. The double goes over as
    // the decimal text of its bits.
    EXPECT_EQ(runChild({"expect", "LeftMargin", "float", std::to_string(bitsOf(1.55))}), 0);
    EXPECT_EQ(runChild({"expect", "File1", "string", "/tmp/два\nфайла.rtf"}), 0);
    EXPECT_EQ(runChild({"expect", "SaveFormPosition", "bool", "1"}), 0);
    EXPECT_EQ(runChild({"expect", "WinStat", "int", "2"}), 0);
    EXPECT_NE(runChild({"expect", "WinStat", "int", "3"}), 0) << "the child checks for real";

    // Now the other way round: this process has used the store already and must still see what
    // another one wrote since, so values kept from earlier reads would fail here.
    ASSERT_EQ(runChild({"write", "fmLeft", "int", "-40"}), 0);
    ASSERT_EQ(runChild({"write", "RightMargin", "float", std::to_string(bitsOf(0.1 + 0.2))}), 0);
    ASSERT_EQ(runChild({"write", "LastOpenDir", "string", " /srv/общие "}), 0);
    EXPECT_EQ(GetIntValue(QStringLiteral("fmLeft")), -40);
    EXPECT_EQ(bitsOf(GetFloatValue(QStringLiteral("RightMargin"))), bitsOf(0.1 + 0.2));
    EXPECT_EQ(GetStringValue(QStringLiteral("LastOpenDir")), QStringLiteral(" /srv/общие "));
}

TEST_F(Store, ConcurrentWritersBothLand)
{
    // Creates the file with its initial values before the children start, because the reader
    // expects Anchor and LeftMargin from its very first round.
    ASSERT_TRUE(SetIntValue(QStringLiteral("Anchor"), 42));
    const int count = 120;
    // The writers use different keys, so each must keep the other's when it rewrites the file. A
    // lost update would show below as a missing key: A7 would read 0 and not 7.
    const pid_t a = startChild({"write-ints", "A", std::to_string(count)});
    const pid_t b = startChild({"write-ints", "B", std::to_string(count)});
    // A reader meanwhile never finds the file half-written or a value gone.
    const pid_t reader = startChild({"read-loop", "Anchor", "42", "400"});
    EXPECT_EQ(waitChild(a), 0);
    EXPECT_EQ(waitChild(b), 0);
    EXPECT_EQ(waitChild(reader), 0);

    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(GetIntValue(QStringLiteral("A%1").arg(i)), i) << i;
        EXPECT_EQ(GetIntValue(QStringLiteral("B%1").arg(i)), i) << i;
    }
    EXPECT_EQ(GetIntValue(QStringLiteral("Anchor")), 42);
    EXPECT_EQ(GetFloatValue(QStringLiteral("LeftMargin")), 2.0);
    // A process that had met a half-written file would have taken it for damaged and kept a backup
    // at its next write.
    EXPECT_TRUE(backups().empty());
    EXPECT_FALSE(fs::exists(folder() / "tarnavel.ini.new"));
}

TEST_F(Store, DamagedFileIsReadAroundAndKeptBeforeRewrite)
{
    // Three kinds of damage between sound lines: no equals sign, an int that is no number, and an
    // unknown escape. Each costs only its own line.
    const std::string damaged = "[Settings]\n"
                                "fmWidth=int:800\n"
                                "a line without an equals sign\n"
                                "fmHeight=int:six hundred\n"
                                "LeftMargin=float:1.5\n"
                                "DefSavePath=string:/broken\\q/\n"
                                "; a comment\n";
    writeBytes(ini(), damaged);

    EXPECT_EQ(GetIntValue(QStringLiteral("fmWidth")), 800);
    EXPECT_EQ(GetFloatValue(QStringLiteral("LeftMargin")), 1.5);
    EXPECT_FALSE(CheckValueExists(QStringLiteral("fmHeight")));
    EXPECT_EQ(GetIntValue(QStringLiteral("fmHeight")), 0);
    EXPECT_EQ(GetStringValue(QStringLiteral("DefSavePath")), QString());
    EXPECT_FALSE(CheckValueExists(QStringLiteral("TopMargin"))) << "no seeding over a damaged file";
    EXPECT_EQ(readBytes(ini()), damaged) << "reading never rewrites";
    EXPECT_TRUE(backups().empty());

    // The first write has to rewrite the file, which would lose the damaged lines, so a
    // byte-for-byte copy is kept before it.
    ASSERT_TRUE(SetIntValue(QStringLiteral("fmTop"), 5));
    const auto kept = backups();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readBytes(kept.front()), damaged);
    EXPECT_EQ(GetIntValue(QStringLiteral("fmWidth")), 800);
    EXPECT_EQ(GetFloatValue(QStringLiteral("LeftMargin")), 1.5);
    EXPECT_EQ(GetIntValue(QStringLiteral("fmTop")), 5);
    EXPECT_NE(readBytes(ini()).find("; a comment\n"), std::string::npos);

    ASSERT_TRUE(SetIntValue(QStringLiteral("fmTop"), 6));
    EXPECT_EQ(backups().size(), 1u) << "a sound file needs no backup";
}

TEST_F(Store, BinaryGarbageDoesNotCrash)
{
    std::string garbage;
    // A formula and not a random source, so a failure repeats with the same bytes: the first two
    // are 0x00 and 0xEF.
    for (int i = 0; i < 5000; ++i)
        garbage += char((i * 7919 + i / 13) & 0xFF);
    // The length is given because the literal begins with NUL bytes; without it the string would
    // be empty.
    garbage += std::string("\0\0=\n\\", 5);
    writeBytes(ini(), garbage);

    EXPECT_FALSE(CheckValueExists(QStringLiteral("fmWidth")));
    EXPECT_EQ(GetStringValue(QStringLiteral("DefSavePath")), QString());
    ASSERT_TRUE(SetStringValue(QStringLiteral("DefSavePath"), QStringLiteral("/tmp/")));
    EXPECT_EQ(GetStringValue(QStringLiteral("DefSavePath")), QStringLiteral("/tmp/"));
    const auto kept = backups();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readBytes(kept.front()), garbage);
}

TEST_F(Store, UnreadableFileIsMovedAsideBeforeANewStart)
{
    // A folder where the file should be: no process can read it, root neither.
    writeBytes(ini() / "inside", "keep me");

    // Reading answers with defaults and leaves the obstacle alone; only the write below moves it
    // aside.
    EXPECT_FALSE(CheckValueExists(QStringLiteral("fmWidth")));
    EXPECT_EQ(GetFloatValue(QStringLiteral("LeftMargin")), 0.0);

    ASSERT_TRUE(SetIntValue(QStringLiteral("fmWidth"), 640));
    const auto kept = backups();
    ASSERT_EQ(kept.size(), 1u);
    // The folder was moved with its content, neither emptied nor deleted.
    EXPECT_EQ(readBytes(kept.front() / "inside"), "keep me");
    EXPECT_EQ(GetIntValue(QStringLiteral("fmWidth")), 640);
    EXPECT_EQ(GetFloatValue(QStringLiteral("LeftMargin")), 2.0) << "a new start has initial values";
}

TEST_F(Store, FailedWriteLeavesTheFileWhole)
{
    ASSERT_TRUE(SetIntValue(QStringLiteral("fmWidth"), 800));
    const std::string before = readBytes(ini());

    // The temporary file cannot be made.
    fs::create_directory(folder() / "tarnavel.ini.new");
    // A folder has the temporary file's name, so opening that for writing fails, for root too. The
    // settings file itself must not have been touched by then.
    EXPECT_FALSE(SetIntValue(QStringLiteral("fmWidth"), 1));
    EXPECT_EQ(readBytes(ini()), before);
    // Has to go before the next step, which needs the name free to get as far as writing.
    fs::remove(folder() / "tarnavel.ini.new");

    // The disk fills up in the middle of the write (a file-size limit in another
    // process, which works for root too).
    const std::string limit = std::to_string(before.size() + 64);
    // The limit leaves room for the old content and 64 bytes more, so a value of 8192 characters
    // breaks off partway. The child exits with 0 when the store refused the write.
    EXPECT_EQ(runChild({"limited-write", "File1", "8192", limit}), 0);
    EXPECT_EQ(readBytes(ini()), before);
    EXPECT_FALSE(fs::exists(folder() / "tarnavel.ini.new"));
    EXPECT_EQ(GetIntValue(QStringLiteral("fmWidth")), 800);
}

// A store that cannot write (a folder the user may not write, a full disk)
// answers false, keeps the old file, says why through errno and names its
// file, and the access layer counts the refusal for the program's one
// warning of the run.
class RefusedWrite : public Store, public testing::WithParamInterface<std::string>
{};

TEST_P(RefusedWrite, SaysWhyAndKeepsTheFile)
{
    const std::string failure = GetParam();
    ASSERT_TRUE(SetIntValue(QStringLiteral("fmWidth"), 800));
    const std::string before = readBytes(ini());
    int expected = 0;
    bool mounted = false;
    if (failure == "read-only folder") {
        // root may write anywhere: the write is then made by another user
        // the folder is given to.
        expected = EACCES;
        // Without write permission on the folder the new file cannot be created beside the old
        // one, although the old file itself could still be opened for writing.
        ASSERT_EQ(chmod(folder().c_str(), 0555), 0);
    } else {
        expected = ENOSPC;
        // The root check comes first, so mount is not even tried by an ordinary user. The tmpfs
        // covers m_home and is small enough to fill at once.
        GTEST_REQUIRE_PREREQUISITE(
            geteuid() == 0 && mount("tmpfs", m_home.c_str(), "tmpfs", 0, "size=64k,mode=0700") == 0,
            "root, to mount a small tmpfs");
        mounted = true;
        // The mount hides the file written above, so the store starts again on the empty tmpfs and
        // needs a value there to lose.
        ASSERT_TRUE(SetIntValue(QStringLiteral("fmWidth"), 800));
        std::ofstream filler(m_home / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Flushing after each block brings the full disk to light at once; otherwise the last
        // blocks could wait in the stream's buffer.
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }
    const std::string kept = readBytes(ini());
    // The counter runs for the whole process, so only its growth by one is checked, not its value.
    const int failuresBefore = writeFailures();
    if (failure == "read-only folder" && geteuid() == 0) {
        // mkdtemp made m_home for its owner alone, so the other user must own it to get in at all.
        // Owning the lock file and the settings too, that user is held back only by the folder's
        // mode.
        for (const fs::path &p : {m_home, folder(), folder() / "tarnavel.ini.lock", ini()})
            ASSERT_EQ(chown(p.c_str(), 65534, 65534), 0) << p;
        // The child's exit status is the errno it was given, here EACCES. The refusal is counted
        // in the child, so the counter of this process is not looked at.
        EXPECT_EQ(runChild({"refused-write-as", "65534", "fmWidth", "1"}), expected);
    } else {
        EXPECT_FALSE(SetIntValue(QStringLiteral("fmWidth"), 1));
        EXPECT_EQ(lastWriteError(), expected);
        EXPECT_EQ(writeFailures(), failuresBefore + 1);
    }
    EXPECT_EQ(GetIntValue(QStringLiteral("fmWidth")), 800);
    EXPECT_EQ(readBytes(ini()), kept);
    EXPECT_EQ(storeFile(), q(ini().string()));
    // Write permission is needed again so that TearDown can delete what is in the folder.
    chmod(folder().c_str(), 0700);
    // A lazy unmount works even while something in the tmpfs is still open, and uncovers the
    // original folder for TearDown.
    if (mounted)
        umount2(m_home.c_str(), MNT_DETACH);
    // On the tmpfs, kept comes from a second file, so only the read-only case compares it with the
    // first.
    if (!mounted) {
        EXPECT_EQ(kept, before);
    }
}

INSTANTIATE_TEST_SUITE_P(Store, RefusedWrite, testing::Values("read-only folder", "full disk"),
                         [](const auto &info) {
                             // GoogleTest allows only letters, digits and underscores in a
                             // parameter's name: "read-only folder" becomes "read_only_folder".
                             std::string name = info.param;
                             for (char &c : name)
                                 if (c == ' ' || c == '-')
                                     c = '_';
                             return name;
                         });

TEST_F(Store, HandEditedFileIsReadAndItsCommentsKept)
{
    // What an editor or a person may leave: a byte order mark, CRLF line ends, blanks around the
    // equals sign and values without a type prefix.
    writeBytes(ini(), "\xEF\xBB\xBF; edited by hand\r\n[Settings]\r\n"
                      "fmWidth = 1280\r\nSaveRecentFiles=true\r\nLeftMargin=2.5\r\n"
                      "[Elsewhere]\r\nfmWidth=int:1\r\n");
    // The same key stands under [Elsewhere] with 1; only the [Settings] section counts.
    EXPECT_EQ(GetIntValue(QStringLiteral("fmWidth")), 1280);
    EXPECT_TRUE(GetBoolValue(QStringLiteral("SaveRecentFiles")));
    EXPECT_EQ(GetFloatValue(QStringLiteral("LeftMargin")), 2.5);

    ASSERT_TRUE(SetIntValue(QStringLiteral("fmHeight"), 1024));
    const std::string after = readBytes(ini());
    // The rewrite keeps comments and foreign sections but ends lines with a bare newline, so the
    // search is for \n and not \r\n.
    EXPECT_NE(after.find("; edited by hand\n"), std::string::npos);
    EXPECT_NE(after.find("[Elsewhere]\nfmWidth=int:1\n"), std::string::npos);
    EXPECT_EQ(GetIntValue(QStringLiteral("fmWidth")), 1280);
    EXPECT_EQ(GetIntValue(QStringLiteral("fmHeight")), 1024);
    EXPECT_TRUE(backups().empty());
}

TEST_F(Store, LinkedSettingsFileStaysALink)
{
    const fs::path real = m_home / "dotfiles" / "tarnavel.ini";
    writeBytes(real, "[Settings]\nfmWidth=int:1\n");
    fs::create_directories(folder());
    // Renaming a new file over this path would replace the link itself, so the store has to write
    // at the link's target.
    fs::create_symlink(real, ini());

    ASSERT_TRUE(SetIntValue(QStringLiteral("fmWidth"), 2));
    EXPECT_TRUE(fs::is_symlink(ini()));
    // The whole content is compared: the value is replaced in its place, and a file that already
    // exists gets no initial values.
    EXPECT_EQ(readBytes(real), "[Settings]\nfmWidth=int:2\n");
}

TEST_F(Store, RelativeConfigHomeFallsBackToHome)
{
    // These cover the fixture's setting for this test only and end, in reverse order, before
    // TearDown runs.
    const ScopedEnv relative("XDG_CONFIG_HOME", "relative/path"); // not absolute: ignored
    const ScopedEnv home("HOME", m_home.string());
    EXPECT_TRUE(SetIntValue(QStringLiteral("fmWidth"), 3));
    EXPECT_TRUE(fs::exists(m_home / ".config" / "tarnavel" / "tarnavel.ini"));
}

// The exports themselves, for what the access layer never passes.
TEST_F(Store, ExportsTolerateNullAndEmptyArguments)
{
    libload::Library library("cfgvault");
    ASSERT_TRUE(library.loaded()) << library.error();
    // The pointer types are taken from the header's declarations, so they follow any change there.
    // The leading :: picks the C exports, as SettingsStore has functions of the same names.
    const auto check = library.resolve<decltype(&::CheckValueExists)>("CheckValueExists");
    const auto getString = library.resolve<decltype(&::GetStringValue)>("GetStringValue");
    const auto setString = library.resolve<decltype(&::SetStringValue)>("SetStringValue");
    const auto setInt = library.resolve<decltype(&::SetIntValue)>("SetIntValue");
    const auto getInt = library.resolve<decltype(&::GetIntValue)>("GetIntValue");
    ASSERT_TRUE(check && getString && setString && setInt && getInt);

    EXPECT_EQ(check(nullptr), 0);
    EXPECT_EQ(check(""), 0);
    EXPECT_EQ(setInt(nullptr, 1), 0);
    EXPECT_EQ(setInt("", 1), 0);
    EXPECT_EQ(getInt(nullptr), 0);
    EXPECT_EQ(setString("k", nullptr), 0);
    EXPECT_EQ(getString("k", nullptr), 0);
    char *text = nullptr;
    // Even on failure the output is set to an allocated empty string, which the caller has to
    // release with free.
    EXPECT_EQ(getString(nullptr, &text), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
    std::free(text);

    // Bytes that are not UTF-8 survive as they are.
    ASSERT_EQ(setString("raw\xff", "\xfe\xff bytes"), 1);
    // A new string is allocated for each call, so the earlier one had to be freed before the
    // pointer was used again.
    EXPECT_EQ(getString("raw\xff", &text), 1);
    EXPECT_STREQ(text, "\xfe\xff bytes");
    std::free(text);
}

// ---- the other process ----

bool expectValue(const std::string &key, const std::string &type, const std::string &text)
{
    const QString k = q(key);
    // Asked first, because a missing int reads as 0 and would match an expected "0".
    if (!CheckValueExists(k))
        return false;
    if (type == "int")
        return GetIntValue(k) == std::stoi(text);
    if (type == "bool")
        return GetBoolValue(k) == (text == "1");
    // The text is the decimal form of the bits, not of the number itself.
    if (type == "float")
        return bitsOf(GetFloatValue(k)) == std::stoull(text);
    return GetStringValue(k) == q(text);
}

bool writeValue(const std::string &key, const std::string &type, const std::string &text)
{
    const QString k = q(key);
    if (type == "int")
        return SetIntValue(k, std::stoi(text));
    if (type == "bool")
        return SetBoolValue(k, text == "1");
    if (type == "float")
        return SetFloatValue(k, fromBits(std::stoull(text)));
    return SetStringValue(k, q(text));
}

// Returns 0 for success, 1 for a failed check or write and 3 for an unknown command or a wrong
// number of arguments. A number that does not parse throws and ends the child by a signal, which
// waitChild also reports as nonzero.
int childMain(const std::vector<std::string> &a)
{
    if (a.size() == 4 && a[0] == "expect")
        return expectValue(a[1], a[2], a[3]) ? 0 : 1;
    if (a.size() == 4 && a[0] == "write")
        return writeValue(a[1], a[2], a[3]) ? 0 : 1;
    if (a.size() == 3 && a[0] == "write-ints") {
        // Each value is a write of its own, so two such children take turns at the file many
        // times.
        for (int i = 0; i < std::stoi(a[2]); ++i)
            if (!SetIntValue(q(a[1] + std::to_string(i)), i))
                return 1;
        return 0;
    }
    if (a.size() == 4 && a[0] == "read-loop") {
        // LeftMargin is never written by the test, so anything but its initial 2.0 means that a
        // read met an incomplete file.
        for (int i = 0; i < std::stoi(a[3]); ++i)
            if (GetIntValue(q(a[1])) != std::stoi(a[2]) ||
                GetFloatValue(QStringLiteral("LeftMargin")) != 2.0)
                return 1;
        return 0;
    }
    // Writes as another user; the exit status is the errno the access layer
    // heard (0 when the write landed or no reason came).
    if (a.size() == 4 && a[0] == "refused-write-as") {
        const uid_t user = uid_t(std::stoul(a[1]));
        // The group has to change first: once setuid has given up root, setgid would be refused.
        if (setgid(user) != 0 || setuid(user) != 0)
            return 200;
        if (SetIntValue(q(a[2]), std::stoi(a[3])))
            return 0;
        // This process is fresh, so the counter must stand at exactly one. The status 201 marks a
        // refusal that was not counted so, as 200 marks a failed change of user.
        return writeFailures() == 1 ? lastWriteError() : 201;
    }
    if (a.size() == 4 && a[0] == "limited-write") {
        // Passing the size limit normally kills the process with this signal. Ignored, it lets the
        // write fail with an error that the store has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(std::stoull(a[3])), rlim_t(std::stoull(a[3]))};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        // Turned round from the other commands: a write that landed is the failure here.
        return SetStringValue(q(a[1]), QString(std::stoi(a[2]), QLatin1Char('x'))) ? 1 : 0;
    }
    return 3;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // where the access layer counts refused writes
    // Decided before GoogleTest starts, so a child carries out its one command and never runs the
    // tests, which would start further children. The command begins at argv[2].
    if (argc >= 2 && std::strcmp(argv[1], "--child") == 0)
        return childMain(std::vector<std::string>(argv + 2, argv + argc));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
