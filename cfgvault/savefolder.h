// The initial default folder for documents and reports: the program's own
// folder when the user may write there (a build, a copy in the home folder),
// otherwise the user's documents folder (an installed program lies in a folder
// only root may write). Qt-free, POSIX.
#pragma once

#include <functional>
#include <string>

namespace cfgvault {

// The user's documents folder with a trailing '/': XDG_DOCUMENTS_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs when set there, else $HOME/Documents.
// Empty when no home is known.
std::string documentsFolder();

// programFolder (with a trailing '/') when writable(programFolder) holds,
// else documentsFolder(), created when missing. When neither can be had,
// programFolder all the same.
std::string initialSaveFolder(const std::string &programFolder,
                              const std::function<bool(const std::string &)> &writable);

// access(W_OK) on the folder.
bool folderWritable(const std::string &folder);

// The folder a run writes its own files into (safety copies, reports), given
// the stored default folder.
struct RunFolder
{
    enum class Problem
    {
        None,        // the stored folder is used (an empty one too)
        Missing,     // no folder of that path exists
        NotWritable, // it exists, but the user may not write there
    };
    Problem problem = Problem::None;
    // The folder to use instead, with a trailing '/': the documents folder,
    // created when missing. Empty without a problem, or when the documents
    // folder cannot be had or is the stored one itself.
    std::string instead;
};

RunFolder runSaveFolder(const std::string &stored,
                        const std::function<bool(const std::string &)> &writable);

} // namespace cfgvault
