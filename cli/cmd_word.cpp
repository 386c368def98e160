// tarnavel-cli word WORD and words FILE: the phonosemantic profile of words.
#include "command.h"
#include "document.h"
#include "phonostatlib.h"
#include "wordprofile.h"

#include "cp1251.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace {

const char kRefusal[] = "Слово не принадлежит русскому языку, или содержит недопустимые символы";

enum class Format
{
    Text,
    Json
};

struct Options
{
    std::vector<std::string> operands;
    Format format = Format::Text;
    int stress = -1; // -1: not given
};

bool parseNumber(const std::string &text, int *value)
{
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *value = std::stoi(text);
    return true;
}

// Options may come anywhere, as "--name value" or "--name=value"; after "--"
// everything is an operand.
bool parseOptions(const std::vector<std::string> &args, bool allowStress, Options *options,
                  std::string *problem)
{
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--" && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            options->operands.push_back(arg);
            continue;
        }
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            *problem = name + " needs a value";
            return false;
        }
        if (name == "--format" && (value == "text" || value == "json")) {
            options->format = value == "json" ? Format::Json : Format::Text;
        } else if (name == "--format") {
            *problem = "--format is text or json, not \"" + value + "\"";
            return false;
        } else if (name == "--stress" && allowStress) {
            if (!parseNumber(value, &options->stress)) {
                *problem = "--stress needs a position counted from 1, not \"" + value + "\"";
                return false;
            }
        } else {
            *problem = "unknown option " + name;
            return false;
        }
    }
    return true;
}

// Points the word profile at the norms of phonostat.so, loaded as the plug-in
// loads it. Empty when it worked, else why not.
std::string linkNorms(const cli::Phonostat &phonostat)
{
    std::string problem = phonostat.problem();
    if (problem.empty())
        sonprobe::GetNormFreqProc = phonostat.normFreq;
    return problem;
}

int usage(const char *synopsis, const std::string &problem)
{
    std::fprintf(stderr, "tarnavel-cli: %s\nUsage: tarnavel-cli %s\n", problem.c_str(), synopsis);
    return cli::Usage;
}

const char kWordSynopsis[] = "word WORD [OPTIONS] [UKR]";

int runWord(const std::vector<std::string> &rawArgs)
{
    Options options;
    std::string problem;
    if (!parseOptions(cli::withoutLanguageWords(rawArgs), true, &options, &problem))
        return usage(kWordSynopsis, problem);
    if (options.operands.size() != 1)
        return usage(kWordSynopsis, options.operands.empty() ? "no word given" : "one word only");
    const std::string &given = options.operands.front();
    const cli::MarkedWord marked = cli::readMarkedWord(given);
    if (!marked.problem.empty())
        return usage(kWordSynopsis, marked.problem);

    cli::Phonostat phonostat;
    if (const std::string why = linkNorms(phonostat); !why.empty()) {
        std::fprintf(stderr, "tarnavel-cli: %s\n", why.c_str());
        return cli::Failure;
    }
    std::string out;
    if (!sonprobe::TFonoSemWord().CheckWord(marked.word)) {
        if (options.format == Format::Json) {
            cli::appendRefusedJson(out, given);
            std::printf("%s\n", out.c_str());
        }
        std::fprintf(stderr, "%s\n", kRefusal);
        return cli::Refused;
    }
    int stress = 0;
    if (!cli::chooseStress(marked.word, marked.markedStress, options.stress, &stress, &problem))
        return usage(kWordSynopsis, problem);

    const sonprobe::TFonoSemWord profile = cli::computeProfile(marked.word, stress);
    if (options.format == Format::Json) {
        cli::appendProfileJson(out, given, profile);
        out += '\n';
    } else {
        cli::appendProfileLines(out, profile);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return cli::Ok;
}

// The lines of a word list as UTF-8 (or read as Windows-1251 when the file is
// not UTF-8, as documents are); "-" reads standard input.
bool readWordList(const std::string &path, std::vector<std::string> &lines)
{
    std::string bytes;
    if (path == "-") {
        std::ostringstream all;
        all << std::cin.rdbuf();
        bytes = all.str();
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::perror(("tarnavel-cli: " + path).c_str());
            return false;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            std::perror(("tarnavel-cli: " + path).c_str());
            return false;
        }
    }
    lines = cli::splitLines(cp1251::plainTextToUtf8(bytes));
    return true;
}

std::string_view trimmed(std::string_view line)
{
    const char *blanks = " \t\r\n\f\v";
    const size_t first = line.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

// One word of a list into `out`; a word that cannot be analysed is "refused",
// with the reason on standard error when it is not the word itself.
void profileListedWord(std::string_view given, size_t lineNumber, Format format, bool first,
                       std::string &out)
{
    if (format == Format::Json)
        out += first ? "\n" : ",\n";
    const cli::MarkedWord marked = cli::readMarkedWord(given);
    std::string problem = marked.problem;
    int stress = 0;
    bool accepted = problem.empty() && sonprobe::TFonoSemWord().CheckWord(marked.word);
    if (accepted && !cli::chooseStress(marked.word, marked.markedStress, -1, &stress, &problem))
        accepted = false;
    if (!problem.empty())
        std::fprintf(stderr, "tarnavel-cli: line %zu: %s\n", lineNumber, problem.c_str());
    if (!accepted) {
        format == Format::Json ? cli::appendRefusedJson(out, given)
                               : cli::appendRefusedRow(out, given);
        return;
    }
    const sonprobe::TFonoSemWord profile = cli::computeProfile(marked.word, stress);
    format == Format::Json ? cli::appendProfileJson(out, given, profile)
                           : cli::appendProfileRow(out, given, profile);
}

const char kWordsSynopsis[] = "words FILE [OPTIONS] [UKR]";

int runWords(const std::vector<std::string> &rawArgs)
{
    Options options;
    std::string problem;
    if (!parseOptions(cli::withoutLanguageWords(rawArgs), false, &options, &problem))
        return usage(kWordsSynopsis, problem);
    if (options.operands.size() != 1)
        return usage(kWordsSynopsis, options.operands.empty() ? "no file given" : "one file only");
    std::vector<std::string> lines;
    if (!readWordList(options.operands.front(), lines))
        return cli::Failure;
    cli::Phonostat phonostat;
    if (const std::string why = linkNorms(phonostat); !why.empty()) {
        std::fprintf(stderr, "tarnavel-cli: %s\n", why.c_str());
        return cli::Failure;
    }

    std::string out;
    if (options.format == Format::Json)
        out += '[';
    bool first = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view given = trimmed(lines[i]);
        if (given.empty())
            continue;
        profileListedWord(given, i + 1, options.format, first, out);
        first = false;
        if (out.size() > (1 << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    if (options.format == Format::Json)
        out += first ? "]\n" : "\n]\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? cli::Ok : cli::Failure;
}

} // namespace

TARNAVEL_CLI_COMMAND(
    "word", kWordSynopsis, "phonosemantic profile of a word",
    "Prints the profile of WORD on the 25 scales, strongest first, one scale a line:\n"
    "  POLE<TAB>VALUE   the pole the word leans to, with a value above 2.6 and up\n"
    "                   to 4.8; values of 3.4 and more are significant.\n"
    "WORD is Russian (with UKR, Ukrainian), in either case. The stress falls on the\n"
    "first vowel unless it is marked in the word, by \"+\" before the stressed vowel\n"
    "or a combining acute accent (U+0301) after it, or given as an option.\n"
    "Options:\n"
    "  --stress N      the position of the stressed vowel, counting every character\n"
    "                  from 1 (ь included); 0 only for a word without vowels\n"
    "  --format json   one JSON object: word, stress and the profile as a list of\n"
    "                  {pole, scale, value, significant}\n"
    "Exit status 3: the word cannot be analysed; 2: a wrong call.",
    &runWord);

TARNAVEL_CLI_COMMAND("words", kWordsSynopsis, "phonosemantic profiles of a list of words",
                     "Reads one word per line (UTF-8, or Windows-1251 when the file is not UTF-8;\n"
                     "\"-\" reads standard input; stress marks as for \"word\"; blank lines are\n"
                     "skipped) and prints one line per word, tab-separated:\n"
                     "  WORD STRESS POLE1 VALUE1 ... POLE25 VALUE25\n"
                     "with the word as given, or \"WORD<TAB>refused\" for a word that cannot be\n"
                     "analysed; the list goes on after it. A stress mark that is not on a vowel\n"
                     "refuses the word too, with the reason on standard error.\n"
                     "Options:\n"
                     "  --format json   a JSON list of the objects that \"word --format json\"\n"
                     "                  prints, {word, refused: true} for a refused word",
                     &runWords);
