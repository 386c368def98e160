// tarnavel-cli word WORD and words FILE: the phonosemantic profile of words.
#include "command.h"
#include "linetext.h"
#include "markedwordio.h"

#include "normfreqlink.h"

#include <cstdio>

namespace {

// Both commands take a word through the same steps: readMarkedWord separates the letters from the
// stress marks, CheckWord accepts or rejects the letters, chooseStress settles the stressed
// position, and computeProfile produces the values that an append function formats into a string.
// runWord does this once and turns each kind of failure into its own exit status. runWords loops
// over the lines of a file and leaves each word to profileListedWord, which records a failed word
// as refused so that the list continues. Both check a NormFreqLink before the first CheckWord.
const char kRefusal[] = "Слово не принадлежит русскому языку, или содержит недопустимые символы";

enum class Format
{
    Text,
    Json
};

// Parsing and lookup both use this one spec, so the name accepted by parse and the name read by
// formatFrom cannot drift apart.
const cli::OptionSpec kFormatOption{"--format", "text|json"};

// Any value other than "json" selects Text.
Format formatFrom(const cli::Arguments &args)
{
    return args.value(kFormatOption.name) == "json" ? Format::Json : Format::Text;
}

const char kWordSynopsis[] = "word WORD [OPTIONS] [UKR]";

int runWord(const std::vector<std::string> &rawArgs)
{
    cli::Arguments args;
    std::string problem;
    // -1 lies outside the accepted range 0..999999999, so it cannot be confused with an explicit
    // 0. profileListedWord passes the same value, having no such option.
    int givenStress = -1;
    if (!args.parse(rawArgs, {kFormatOption, {"--stress", "N"}}, &problem) ||
        !args.number("--stress", 0, 999999999, "a position counted from 1", &givenStress, &problem))
        return cli::usageError(kWordSynopsis, problem);
    const auto &operands = args.operands();
    if (operands.size() != 1)
        return cli::usageError(kWordSynopsis, operands.empty() ? "no word given" : "one word only");
    const Format format = formatFrom(args);
    const std::string &given = operands.front();
    const cli::MarkedWord marked = cli::readMarkedWord(given);
    if (!marked.problem.empty())
        return cli::usageError(kWordSynopsis, marked.problem);

    // Nothing below takes norms as an argument; it is declared here so that it is constructed and
    // checked before CheckWord and computeProfile run, and lives until both are done.
    const sonprobe::NormFreqLink norms;
    if (!norms.ok())
        return cli::failure(norms.error());
    std::string out;
    if (!sonprobe::TFonoSemWord().CheckWord(marked.word)) {
        // With JSON a refusal still puts an object on stdout, so a reader of that stream gets a
        // result; in text format stdout stays empty. The message and status 3 are the same for
        // both.
        if (format == Format::Json) {
            cli::appendRefusedJson(out, given);
            std::printf("%s\n", out.c_str());
        }
        std::fprintf(stderr, "%s\n", kRefusal);
        return cli::Refused;
    }
    int stress = 0;
    // A stress that does not fit the word counts here as a wrong call, not as a refused word; in a
    // list the same failure refuses the word.
    if (!cli::chooseStress(marked.word, marked.markedStress, givenStress, &stress, &problem,
                           marked.impliedStress))
        return cli::usageError(kWordSynopsis, problem);

    const sonprobe::TFonoSemWord profile = cli::computeProfile(marked.word, stress);
    if (format == Format::Json) {
        cli::appendProfileJson(out, given, profile);
        out += '\n';
    } else {
        cli::appendProfileLines(out, profile);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return cli::Ok;
}

// The result is a view into the caller's line and is valid only as long as that text. The blanks
// are all ASCII, so a multi-byte UTF-8 letter is never cut.
std::string_view trimmed(std::string_view line)
{
    const char *blanks = " \t\r\n\f\v";
    const size_t first = line.find_first_not_of(blanks);
    // Without this exit a blank line would make substr throw, since npos lies past the end.
    if (first == std::string_view::npos)
        return {};
    // For two spaces, "abc" and "\r", first is 2 and the last kept index is 4, giving length 3.
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

// One word of a list into `out`; a word that cannot be analysed is "refused",
// with the reason on standard error when it is not the word itself.
void profileListedWord(std::string_view given, size_t lineNumber, Format format, bool first,
                       std::string &out)
{
    // The separator goes before each entry, refused ones included, so no comma trails the last
    // one.
    if (format == Format::Json)
        out += first ? "\n" : ",\n";
    const cli::MarkedWord marked = cli::readMarkedWord(given);
    std::string problem = marked.problem;
    int stress = 0;
    // The order matters: CheckWord runs only on a word whose marks were read without a problem,
    // and chooseStress only on a word that passed it.
    bool accepted = problem.empty() && sonprobe::TFonoSemWord().CheckWord(marked.word);
    if (accepted && !cli::chooseStress(marked.word, marked.markedStress, -1, &stress, &problem,
                                       marked.impliedStress))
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
    cli::Arguments args;
    std::string problem;
    if (!args.parse(rawArgs, {kFormatOption}, &problem))
        return cli::usageError(kWordsSynopsis, problem);
    const auto &operands = args.operands();
    if (operands.size() != 1)
        return cli::usageError(kWordsSynopsis,
                               operands.empty() ? "no file given" : "one file only");
    const Format format = formatFrom(args);
    // The list as UTF-8 lines (Windows-1251 decoded once), as documents are read.
    auto file = linetext::FileBytes::open(operands.front(), &problem);
    if (!file)
        return cli::failure(problem);
    // The file's ownership moves into this call, so file must not be used afterwards.
    const auto lines = linetext::plainTextUtf8(std::move(file));
    const sonprobe::NormFreqLink norms;
    if (!norms.ok())
        return cli::failure(norms.error());

    std::string out;
    if (format == Format::Json)
        out += '[';
    bool first = true;
    linetext::LineCursor cursor(*lines);
    for (int32_t i = 0; i < lines->count(); ++i) {
        const std::string_view given = trimmed(cursor.line(i));
        if (given.empty())
            continue;
        profileListedWord(given, size_t(i) + 1, format, first, out);
        // A separate flag is needed because out is emptied during long lists, so an empty out does
        // not mean that nothing was written.
        first = false;
        // Output leaves in pieces once it exceeds 65536 bytes, which keeps memory for it bounded
        // on long lists. The test follows a whole entry, so out may overshoot by one entry.
        if (out.size() > (1 << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    // A list without words closes as "[]"; otherwise the bracket gets a line of its own.
    if (format == Format::Json)
        out += first ? "]\n" : "\n]\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Refused words do not affect this status; a failed flush does.
    return std::fflush(stdout) == 0 ? cli::Ok : cli::Failure;
}

} // namespace

// The arguments fill cli::Command by position: name, synopsis, summary, help, run. The macro names
// its static object after the source line, so two registrations can share this file.
TARNAVEL_CLI_COMMAND(
    "word", kWordSynopsis, "phonosemantic profile of a word",
    "Prints the profile of WORD on the 25 scales, strongest first, one scale a line:\n"
    "  POLE<TAB>VALUE   the pole the word leans to, with a value above 2.6 and up\n"
    "                   to 4.8; values of 3.4 and more are significant.\n"
    "WORD is Russian (with UKR, Ukrainian), in either case; blanks and punctuation\n"
    "around it are dropped. The stress falls on the first vowel unless it is marked\n"
    "in the word, by \"+\" before the stressed vowel or a combining acute accent\n"
    "(U+0301) after it, or given as an option; a word with ё is read with е\n"
    "in its place, stressed there unless another stress is marked or given.\n"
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
