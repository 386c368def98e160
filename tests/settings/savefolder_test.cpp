// The initial default folder: the program's folder where the user may write,
// else the user's documents folder (as XDG names it), created when missing.
#include "savefolder.h"
#include "scopedenv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>

namespace fs = std::filesystem;
using namespace cfgvault;

namespace {

// Gives each test a home of its own under /tmp, with HOME and XDG_CONFIG_HOME held on it for the
// length of the test.
class SaveFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/savefolder-XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root + "/home/.config");
        home = std::make_unique<ScopedEnv>("HOME", root + "/home");
        config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", root + "/home/.config");
    }
    void TearDown() override
    {
        // Given back in the reverse order of taking, before the folders they name are deleted.
        config.reset();
        home.reset();
        fs::remove_all(root);
    }

    // Replaces the whole file on each call. The stream is a temporary, closed at the end of the
    // statement, so the line is on disk before the code under test looks for it.
    void userDirs(const std::string &line)
    {
        std::ofstream(root + "/home/.config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n" << line << "\n";
    }

    std::string root;
    std::unique_ptr<ScopedEnv> home, config;
    // Only compared as text: whether it may be written is answered by the callback a test passes.
    const std::string program = "/opt/tarnavel/";
};

// Refuses every folder whatever its real permissions, so the result is the same when the tests run
// as root.
bool never(const std::string &) { return false; }

} // namespace

TEST_F(SaveFolder, WritableProgramFolderIsKept)
{
    EXPECT_EQ(initialSaveFolder(program, [](const std::string &) { return true; }), program);
}

TEST_F(SaveFolder, UnwritableProgramFolderGivesDocumentsFolder)
{
    struct Case
    {
        const char *userDirsLine; // empty: no user-dirs.dirs
        const char *expected;     // below $HOME
    };
    const Case cases[] = {
        {"", "/Documents/"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Документы\"", "/Документы/"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/texts/mine\"", "/texts/mine/"},
        {"XDG_DOCUMENTS_DIR=\"relative/ignored\"", "/Documents/"},
    };
    for (const Case &c : cases) {
        // A line left by the case before would decide this one. Removing a file that is not there
        // is no error, as in the first round.
        fs::remove(root + "/home/.config/user-dirs.dirs");
        if (*c.userDirsLine)
            userDirs(c.userDirsLine);
        // The third case, for example, expects root + "/home/texts/mine/": $HOME is filled in and
        // a slash added at the end.
        const std::string expected = root + "/home" + c.expected;
        EXPECT_EQ(initialSaveFolder(program, never), expected) << c.userDirsLine;
        EXPECT_TRUE(fs::is_directory(expected)) << "created: " << expected;
    }
}

TEST_F(SaveFolder, AbsoluteDocumentsFolderOutsideHome)
{
    const std::string elsewhere = root + "/shared/docs";
    userDirs("XDG_DOCUMENTS_DIR=\"" + elsewhere + "\"");
    EXPECT_EQ(initialSaveFolder(program, never), elsewhere + "/");
}

TEST_F(SaveFolder, DocumentsFolderThatCannotBeMadeFallsBackToProgramFolder)
{
    // A plain file in the place of a parent folder makes the creation fail for root as well, which
    // permissions would not.
    std::ofstream(root + "/home/file") << "x";
    userDirs("XDG_DOCUMENTS_DIR=\"$HOME/file/docs\"");
    EXPECT_EQ(initialSaveFolder(program, never), program);
}

// A stored folder checked at start-up: used as it is when the user may write
// there; otherwise named as missing or unwritable, with the documents folder
// (created) for this run, unless that is the stored folder itself.
TEST_F(SaveFolder, StoredFolderForTheRun)
{
    using Problem = RunFolder::Problem;
    const std::string documents = root + "/home/Documents/";
    fs::create_directories(root + "/reports");
    std::ofstream(root + "/plain") << "x";
    const auto always = [](const std::string &) { return true; };
    // Refuses the stored folder alone, so the documents folder can still be offered instead.
    const auto notThere = [&](const std::string &folder) { return folder != root + "/reports/"; };
    struct Case
    {
        const char *name;
        std::string stored;
        std::function<bool(const std::string &)> writable;
        Problem problem;
        std::string instead;
    };
    const Case cases[] = {
        {"empty stays empty", "", never, Problem::None, ""},
        {"writable folder", root + "/reports/", always, Problem::None, ""},
        {"without trailing slash", root + "/reports", always, Problem::None, ""},
        {"removed folder", root + "/gone/", always, Problem::Missing, documents},
        {"a file, not a folder", root + "/plain/", always, Problem::Missing, documents},
        {"folder the user may not write", root + "/reports/", notThere, Problem::NotWritable, documents},
        {"documents folder itself unwritable", documents, never, Problem::NotWritable, ""},
    };
    for (const Case &c : cases) {
        // The last case stores this very folder: it must exist to be reported as unwritable and
        // not as missing.
        fs::create_directories(documents);
        const RunFolder run = runSaveFolder(c.stored, c.writable);
        EXPECT_EQ(run.problem, c.problem) << c.name;
        EXPECT_EQ(run.instead, c.instead) << c.name;
    }
}

TEST_F(SaveFolder, MissingDocumentsFolderIsCreatedForTheRun)
{
    // SetUp makes only .config below the home, so the documents folder does not exist before this
    // call.
    const RunFolder run = runSaveFolder(root + "/gone/", [](const std::string &) { return true; });
    EXPECT_EQ(run.instead, root + "/home/Documents/");
    EXPECT_TRUE(fs::is_directory(run.instead));

    // No documents folder to be had: the problem alone.
    std::ofstream(root + "/home/file") << "x";
    userDirs("XDG_DOCUMENTS_DIR=\"$HOME/file/docs\"");
    // Unlike initialSaveFolder, which falls back to the program's folder, this leaves the
    // replacement empty.
    const RunFolder none = runSaveFolder(root + "/gone/", [](const std::string &) { return true; });
    EXPECT_EQ(none.problem, RunFolder::Problem::Missing);
    EXPECT_EQ(none.instead, "");
}
