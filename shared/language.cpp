/*
 * Reads the process's own arguments as raw bytes from Linux's /proc, where each ends with a zero
 * byte, and picks the language from them.
 */
#include "language.h"

#include "cp1251.h"

#include <fstream>
#include <iterator>

namespace language {

std::vector<std::string> processArguments()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> words;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        words.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    if (!words.empty())
        words.erase(words.begin()); // the program path
    return words;
}

bool selectsUkrainian(const std::vector<std::string> &words)
{
    // The last matching word wins, in any letter case: "UKR ru" gives false, as does having no
    // match.
    bool ukrainian = false;
    for (const std::string &w : words) {
        const std::string upper = cp1251::toUpper(w);
        if (upper == "RU")
            ukrainian = false;
        else if (upper == "UKR")
            ukrainian = true;
    }
    return ukrainian;
}

} // namespace language
