// Running tarnavel-cli as the user runs it, from the tests: the real program
// (TARNAVEL_CLI, its path in the build) with the real phonostat.so beside it.
#pragma once

#include <string>
#include <vector>

struct CliRun
{
    int status = -1;
    std::string out, err;
};

// Runs tarnavel-cli with the arguments, feeding `input` to its standard input.
CliRun runCli(const std::vector<std::string> &args, const std::string &input = {});

// The pieces of `text` between the `at` characters (an empty text is one
// empty piece).
std::vector<std::string> split(const std::string &text, char at);
