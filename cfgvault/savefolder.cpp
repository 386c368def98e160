/*
 * Finds a folder the user can write to, falling back to the documents folder. documentsFolder()
 * builds that path from the environment, the password database and the XDG user-dirs file without
 * creating it; initialSaveFolder() and runSaveFolder() create it when their first choice will not
 * do. Both take the writability test as a function, so a caller can pass folderWritable() or
 * another. No state is kept between calls.
 */
#include "savefolder.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cfgvault {
namespace {

std::string homeFolder()
{
    if (const char *home = std::getenv("HOME"); home && *home == '/')
        return home;
    // The account's home from the password database stands in when HOME is unset or relative.
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
        return pw->pw_dir;
    return {};
}

std::string withSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" from user-dirs.dirs, with $HOME expanded;
// empty when the file does not set it to an absolute or home-relative path.
std::string userDirsDocuments(const std::string &home)
{
    std::string config;
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        config = xdg;
    else if (!home.empty())
        config = home + "/.config";
    if (config.empty())
        return {};
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    while (std::getline(in, line)) {
        // An empty line fails the comparison first, so back() is not called on it.
        if (line.compare(0, key.size(), key) != 0 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0)
            value = home.empty() ? std::string() : home + value.substr(5);
        if (!value.empty() && value.front() == '/')
            return value;
    }
    return {};
}

// mkdir -p; true when the folder exists afterwards.
bool makeFolders(const std::string &folder)
{
    // The search starts at 1 to skip the root slash: "/a/b" makes /a, then /a/b. EEXIST also comes
    // back for a plain file, hence the final check with stat().
    for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string documentsFolder()
{
    const std::string home = homeFolder();
    std::string folder = userDirsDocuments(home);
    if (folder.empty() && !home.empty())
        folder = home + "/Documents";
    return withSlash(folder);
}

bool folderWritable(const std::string &folder)
{
    // X_OK as well, since creating a file in a folder needs search permission too.
    return !folder.empty() && access(folder.c_str(), W_OK | X_OK) == 0;
}

RunFolder runSaveFolder(const std::string &stored,
                        const std::function<bool(const std::string &)> &writable)
{
    RunFolder run;
    if (stored.empty())
        return run;
    struct stat st;
    if (stat(stored.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        run.problem = RunFolder::Problem::Missing;
    else if (!writable(stored))
        run.problem = RunFolder::Problem::NotWritable;
    else
        return run;
    const std::string documents = documentsFolder();
    // The comparison comes first, so a missing stored folder that is the documents folder itself
    // is not created here. Both sides carry a trailing slash, or equal paths could differ.
    if (!documents.empty() && withSlash(stored) != documents &&
        makeFolders(documents.substr(0, documents.size() - 1)) && writable(documents))
        run.instead = documents;
    return run;
}

std::string initialSaveFolder(const std::string &programFolder,
                              const std::function<bool(const std::string &)> &writable)
{
    if (writable(programFolder))
        return programFolder;
    const std::string documents = documentsFolder();
    if (documents.empty() || !makeFolders(documents.substr(0, documents.size() - 1)))
        return programFolder;
    return documents;
}

} // namespace cfgvault
