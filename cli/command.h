// The sub-commands of tarnavel-cli. Each lives in its own cmd_*.cpp and
// registers itself with a static TARNAVEL_CLI_COMMAND; options.h reads its
// arguments and writes its usage and error messages, filebatch.h runs it over
// many files.
#pragma once

#include "options.h"

#include <string>
#include <vector>

namespace cli {

// Exit statuses shared by every command.
enum Status
{
    Ok = 0,
    Failure = 1,
    Usage = 2,
    Refused = 3
};

struct Command
{
    const char *name;
    const char *synopsis; // "text FILE [UKR]"
    const char *summary;  // one line for the overview
    const char *help;     // the full description for "tarnavel-cli help NAME"
    int (*run)(const std::vector<std::string> &args);
};

struct Registrar
{
    explicit Registrar(const Command &command);
};

const std::vector<Command> &commands();

} // namespace cli

#define TARNAVEL_CLI_CONCAT2(a, b) a##b
#define TARNAVEL_CLI_CONCAT(a, b) TARNAVEL_CLI_CONCAT2(a, b)
#define TARNAVEL_CLI_COMMAND(...)                                                                  \
    static const cli::Registrar TARNAVEL_CLI_CONCAT(registrar_, __LINE__)(cli::Command{__VA_ARGS__})
