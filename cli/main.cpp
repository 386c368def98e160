// tarnavel-cli: Tarnavel's analyses from the command line.
#include "command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace cli {

namespace {
// A static inside the function is built on the first call, so a Registrar constructed during
// static initialization finds the vector ready, whatever order the source files are initialized
// in.
std::vector<Command> &registry()
{
    static std::vector<Command> all;
    return all;
}
} // namespace

Registrar::Registrar(const Command &command)
{
    // Sorting after each insertion keeps the list in name order without a step in main. Growing
    // and sorting move the elements, so a pointer into the list, such as find returns, does not
    // outlast the next registration.
    auto &all = registry();
    all.push_back(command);
    std::sort(all.begin(), all.end(),
              [](const Command &a, const Command &b) { return std::strcmp(a.name, b.name) < 0; });
}

const std::vector<Command> &commands()
{
    return registry();
}

} // namespace cli

namespace {

void printOverview(std::FILE *to)
{
    std::fprintf(to, "Usage: tarnavel-cli COMMAND [ARGS] [RU|UKR]\n\n"
                     "Sound statistics and phonosemantics of Russian and Ukrainian texts.\n"
                     "The word UKR anywhere on the command line selects the Ukrainian sound\n"
                     "inventory (46 sounds); without it, or with RU, the Russian one (45).\n\n"
                     "Commands:\n");
    // The longest synopsis sets the column width: with synopses of 10 and 14 characters, both are
    // padded to 14 and the summaries line up.
    int width = 0;
    for (const auto &c : cli::commands())
        width = std::max(width, int(std::strlen(c.synopsis)));
    for (const auto &c : cli::commands())
        std::fprintf(to, "  %-*s  %s\n", width, c.synopsis, c.summary);
    std::fprintf(to, "\nRun \"tarnavel-cli help COMMAND\" for the details of one command.\n");
}

const cli::Command *find(const std::string &name)
{
    for (const auto &c : cli::commands())
        if (name == c.name)
            return &c;
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        // A call without arguments counts as a wrong call, so the overview goes to standard error;
        // asked for by name, it goes to standard output with Ok.
        printOverview(stderr);
        return cli::Usage;
    }
    const std::string name = args.front();
    if (name == "--help" || name == "-h" || name == "help") {
        if (args.size() > 1) {
            if (const cli::Command *c = find(args[1])) {
                cli::printHelp(c->synopsis, c->help);
                return cli::Ok;
            }
            std::fprintf(stderr, "tarnavel-cli: unknown command \"%s\"\n", args[1].c_str());
            return cli::Usage;
        }
        printOverview(stdout);
        return cli::Ok;
    }
    const cli::Command *command = find(name);
    if (!command) {
        std::fprintf(stderr, "tarnavel-cli: unknown command \"%s\"\n\n", name.c_str());
        printOverview(stderr);
        return cli::Usage;
    }
    // With the name removed, run gets only the command's own arguments. A help word among them
    // wins, and the command does not start.
    args.erase(args.begin());
    for (const auto &a : args)
        if (a == "--help" || a == "-h") {
            cli::printHelp(command->synopsis, command->help);
            return cli::Ok;
        }
    return command->run(args);
}
