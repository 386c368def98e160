// Running a command over many files ("text FILE..."): files read and computed
// on several threads, their output written in the order given.
#pragma once

#include "options.h"

#include <functional>
#include <string>
#include <vector>

namespace cli {

// What one file gave: its output, or why it failed.
struct FileResult
{
    bool ok = false;
    std::string out;   // for standard output
    std::string error; // the message for standard error when it failed
};

// Computes one file. `threads` is how many threads the file may use itself
// (more than one only when there are fewer files than jobs).
using FileWork = std::function<FileResult(const std::string &path, int threads)>;

// Runs `work` over the files on up to `jobs` threads. Each file's output goes
// to standard output, and a failure's message to standard error, in the order
// the files were given, as soon as the files before it are done. Returns Ok,
// or Failure when a file failed or the output could not be written.
int runOverFiles(const std::vector<std::string> &files, int jobs, const FileWork &work);

// A file name as one cell of a tab-separated row: tabs and line breaks in it
// become blanks.
std::string tsvCell(std::string name);

// The "--jobs N" option of the commands that take many files.
constexpr OptionSpec kJobsOption{"--jobs", "N"};
// Its value: the number given, else the number of cores.
bool jobsFrom(const Arguments &args, int *jobs, std::string *problem);

} // namespace cli
