/*
 * Sorts a command's raw arguments into operands and named options, and writes the messages for
 * wrong calls, failures and help. Arguments::parse runs first and fills the two containers that
 * the queries read; value and number then look options up by their full name, dashes included.
 * Problems come back as text through a pointer, so the command decides when to pass them to
 * usageError, whose result is meant as its exit status.
 */
#include "options.h"

#include "command.h"

#include <cstdio>

namespace cli {

namespace {

// Copying an initializer_list does not copy its elements, so the returned pointer leads into the
// array of parse's caller and stays good while parse runs.
const OptionSpec *findOption(std::initializer_list<OptionSpec> options, const std::string &name)
{
    for (const OptionSpec &option : options)
        if (name == option.name)
            return &option;
    return nullptr;
}

// "text|json" allows "text" and "json"; a description without "|" allows any.
bool allowed(const char *values, const std::string &value, std::string *choices)
{
    // The loop goes on after a match so that choices names them all: "text|json" gives "text or
    // json", and "a|b|c" gives "a, b or c". At the last choice bar is npos, and substr stops at
    // the end of the string.
    const std::string all = values;
    if (all.find('|') == std::string::npos)
        return true;
    bool found = false;
    size_t start = 0;
    for (;;) {
        const size_t bar = all.find('|', start);
        const std::string choice = all.substr(start, bar - start);
        found = found || choice == value;
        *choices += choices->empty() ? choice : (bar == std::string::npos ? " or " : ", ") + choice;
        if (bar == std::string::npos)
            return found;
        start = bar + 1;
    }
}

} // namespace

bool Arguments::parse(const std::vector<std::string> &rawArgs,
                      std::initializer_list<OptionSpec> options, std::string *problem)
{
    // The language words go before any option is read, so a separate RU is neither an operand nor
    // an option's value, while "--name=RU" is kept whole.
    const std::vector<std::string> args = withoutLanguageWords(rawArgs);
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--" && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        // Words with a single dash, such as "-" or "-5", are operands too, because an option needs
        // two dashes and at least one more character.
        if (optionsEnded || arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            m_operands.push_back(arg);
            continue;
        }
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const OptionSpec *option = findOption(options, name);
        if (!option) {
            *problem = "unknown option " + name;
            return false;
        }
        if (!option->values) {
            if (equals != std::string::npos) {
                *problem = name + " takes no value";
                return false;
            }
            // The bare lookup creates an empty entry, which is how has() later sees the flag.
            m_values[name];
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken as the value even if it starts with dashes, and advancing
            // i keeps it from being read again.
            value = args[++i];
        } else {
            *problem = name + " needs a value";
            return false;
        }
        std::string choices;
        if (!allowed(option->values, value, &choices)) {
            *problem = name + " is " + choices + ", not \"" + value + "\"";
            return false;
        }
        m_values[name] = value;
    }
    return true;
}

std::string Arguments::value(const std::string &name, const std::string &fallback) const
{
    const auto it = m_values.find(name);
    return it == m_values.end() ? fallback : it->second;
}

bool Arguments::number(const std::string &name, int min, int max, const char *what, int *number,
                       std::string *problem) const
{
    const auto it = m_values.find(name);
    if (it == m_values.end())
        return true;
    const std::string &text = it->second;
    // Nine digits reach at most 999999999, which fits a 32-bit int, so stoi cannot throw. A sign
    // is not a digit, so "-1" and "+1" are refused.
    bool ok = !text.empty() && text.size() <= 9 &&
              text.find_first_not_of("0123456789") == std::string::npos;
    const int value = ok ? std::stoi(text) : 0;
    if (!ok || value < min || value > max) {
        *problem = name + " needs " + what + ", not \"" + text + "\"";
        return false;
    }
    *number = value;
    return true;
}

std::vector<std::string> withoutLanguageWords(const std::vector<std::string> &args)
{
    std::vector<std::string> out;
    for (const auto &a : args) {
        std::string up = a;
        for (char &c : up)
            if (c >= 'a' && c <= 'z')
                c = char(c - 32);
        if (up != "RU" && up != "UKR")
            out.push_back(a);
    }
    return out;
}

int usageError(const char *synopsis, const std::string &problem)
{
    std::fprintf(stderr, "tarnavel-cli: %s\nUsage: tarnavel-cli %s\n", problem.c_str(), synopsis);
    return Usage;
}

int failure(const std::string &message)
{
    std::fprintf(stderr, "tarnavel-cli: %s\n", message.c_str());
    return Failure;
}

void printHelp(const char *synopsis, const char *help)
{
    std::printf("Usage: tarnavel-cli %s\n\n%s\n", synopsis, help);
}

} // namespace cli
