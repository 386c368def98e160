// The language switch of the command line, shared by the libraries that read
// it when they are loaded (the statistics library and the word plug-in), so
// they always agree. Qt-free.
#pragma once

#include <string>
#include <vector>

namespace language {

// The words after the program path on the command line of this process, read
// from /proc/self/cmdline, so it works in any host process.
std::vector<std::string> processArguments();

// Whether the words select the Ukrainian inventory: the last of "RU" and
// "UKR" (any letter case, the whole word) decides; neither means Russian.
bool selectsUkrainian(const std::vector<std::string> &words);

} // namespace language
