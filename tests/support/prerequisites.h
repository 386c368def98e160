// What a test needs from outside the project (LibreOffice, pdftotext, the
// Hunspell dictionaries, root, a tmpfs it may mount) is checked with one of
// these macros. Where it is missing, a developer's run skips the test with
// the reason (ctest counts it "Not Run", and tests/support/runtest.sh prints
// the reason); under the CI switch TARNAVEL_TEST_REQUIRE_ALL=1, which
// scripts/test.sh sets, it fails instead: scripts/deps.sh installs everything
// the tests need, so CI never needs a skip.
//
//     QREQUIRE_PREREQUISITE(!office::findOffice().isEmpty(),
//                           "LibreOffice (scripts/deps.sh installs it)");     // Qt Test
//     GTEST_REQUIRE_PREREQUISITE(prerequisites::onPath("pandoc"),
//                                "pandoc (scripts/deps.sh test installs it)"); // GoogleTest
//
// Shell tests exit with 77 (skip) or 1 (under the switch) instead.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace prerequisites {

// Whether the CI switch is on.
inline bool required()
{
    const char *value = std::getenv("TARNAVEL_TEST_REQUIRE_ALL");
    return value && *value && std::strcmp(value, "0") != 0;
}

// Whether `program` is an executable file in one of $PATH's folders.
inline bool onPath(const char *program)
{
    const char *path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Whether Debian's python3 imports `module` (python3-uno gives "uno", which
// the office bridge's helper needs).
inline bool pythonModule(const char *module)
{
    const std::string command =
        std::string("/usr/bin/python3 -c 'import ") + module + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

inline std::string missing(const std::string &what)
{
    return "missing prerequisite: " + what +
           (required() ? " [TARNAVEL_TEST_REQUIRE_ALL is set: no skips]" : "");
}

} // namespace prerequisites

#define QREQUIRE_PREREQUISITE(present, what)                                                     \
    do {                                                                                         \
        if (!(present)) {                                                                        \
            const std::string prerequisiteMessage = prerequisites::missing(what);                \
            if (prerequisites::required())                                                       \
                QFAIL(prerequisiteMessage.c_str());                                              \
            QSKIP(prerequisiteMessage.c_str());                                                  \
        }                                                                                        \
    } while (false)

#define GTEST_REQUIRE_PREREQUISITE(present, what)                                                \
    if (present) {                                                                               \
    } else if (prerequisites::required())                                                        \
        FAIL() << prerequisites::missing(what);                                                  \
    else                                                                                         \
        GTEST_SKIP() << prerequisites::missing(what)
