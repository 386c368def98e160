// The command-line toolkit every command uses: its options read one way, its
// usage and error messages written one way.
//
//   cli::Arguments args;
//   if (!args.parse(rawArgs, {{"--format", "text|json"}, {"--summary"}}, &problem))
//       return cli::usageError(kSynopsis, problem);
//
// Options may stand anywhere, as "--name value" or "--name=value" (a flag
// takes no value); "--" makes everything after it an operand; "-" alone is an
// operand (standard input). The language words RU and UKR are left out: the
// libraries read them from the process's command line themselves.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace cli {

struct OptionSpec
{
    const char *name;               // "--format"
    const char *values = nullptr;   // what the value may be ("text|json"), nullptr for a flag
};

class Arguments
{
public:
    // False with the reason in *problem for an unknown option, a missing
    // value, a value given to a flag, or a value outside a "a|b" choice.
    bool parse(const std::vector<std::string> &args, std::initializer_list<OptionSpec> options,
               std::string *problem);

    const std::vector<std::string> &operands() const { return m_operands; }
    bool has(const std::string &name) const { return m_values.count(name) != 0; }
    // The option's value, or `fallback` when it was not given.
    std::string value(const std::string &name, const std::string &fallback = {}) const;
    // The option's value as a whole number in [min, max]; *number is left as it
    // was when the option was not given. False otherwise, with "NAME needs
    // WHAT, not "VALUE"" in *problem.
    bool number(const std::string &name, int min, int max, const char *what, int *number,
                std::string *problem) const;

private:
    std::vector<std::string> m_operands;
    std::map<std::string, std::string> m_values;
};

// Removes the language words "RU" and "UKR" (any case) from args.
std::vector<std::string> withoutLanguageWords(const std::vector<std::string> &args);

// "tarnavel-cli: PROBLEM" and the command's usage line on standard error;
// returns the status of a wrong call.
int usageError(const char *synopsis, const std::string &problem);
// "tarnavel-cli: MESSAGE" on standard error; returns the failure status.
int failure(const std::string &message);
// The full help of a command on standard output.
void printHelp(const char *synopsis, const char *help);

} // namespace cli
