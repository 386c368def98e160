// The initial default folder: the program's folder where the user may write,
// else the user's documents folder (as XDG names it), created when missing.
#include "savefolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace cfgvault;

namespace {

class SaveFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/savefolder-XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root + "/home/.config");
        setenv("HOME", (root + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/home/.config").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(root); }

    void userDirs(const std::string &line)
    {
        std::ofstream(root + "/home/.config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n" << line << "\n";
    }

    std::string root;
    const std::string program = "/opt/tarnavel/";
};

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
        fs::remove(root + "/home/.config/user-dirs.dirs");
        if (*c.userDirsLine)
            userDirs(c.userDirsLine);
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
    std::ofstream(root + "/home/file") << "x";
    userDirs("XDG_DOCUMENTS_DIR=\"$HOME/file/docs\"");
    EXPECT_EQ(initialSaveFolder(program, never), program);
}
