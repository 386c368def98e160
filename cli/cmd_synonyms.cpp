// tarnavel-cli synonyms WORD --pole POLE: the synonyms of a word from the
// thesaurus, ranked by their value on a pole, as the synonyms window lists them.
#include "command.h"
#include "markedwordio.h"
#include "poleoption.h"

#include "normfreqlink.h"
#include "synonymlist.h"
#include "thesaurus.h"

#include <cstdio>

namespace {

// Looks one word up in the thesaurus and prints the candidates ranked by their value on a pole, as
// tab-separated lines or as one JSON object. The run function checks the call, the norms and the
// thesaurus in that order, then builds a SynonymList from the lookup and ranks it. After that
// appendLine or appendJson puts the candidates into one string, which is written in a single go. A
// word without synonyms still produces output, but ends with Refused.
const char kSynopsis[] = "synonyms WORD --pole POLE [--format json] [UKR]";
const cli::OptionSpec kFormatOption{"--format", "text|json"};

std::string utf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

// appendJson puts this text into the object without quotes, so centsText() must give a valid JSON
// number, with a point as the decimal sign.
void appendCents(std::string &out, int cents)
{
    out += utf8(wordpick::centsText(cents));
}

// Both tabs are written even for a candidate that was not analysed, so the columns stay in place:
// a phrase gives its text followed by two empty fields. The star is a fourth field, present only
// on the word itself.
void appendLine(std::string &out, const wordpick::Candidate &c, int pole)
{
    out += utf8(c.text);
    out += '\t';
    if (c.analysed())
        appendCents(out, c.values.onPole(pole));
    out += '\t';
    if (c.analysed())
        out += std::to_string(c.stress);
    if (c.self)
        out += "\t*";
    out += '\n';
}

void appendJson(std::string &out, const QString &word, const wordpick::SynonymList &list, int pole)
{
    out += "{\"word\": ";
    cli::appendJsonString(out, utf8(word));
    out += ", \"pole\": ";
    cli::appendJsonString(out, utf8(wordpick::poleName(pole)));
    out += ", \"candidates\": [";
    bool first = true;
    for (const wordpick::Candidate &c : list.candidates()) {
        // Without synonyms the word itself is not offered as a candidate, and the list stays
        // empty.
        if (c.self && !list.hasSynonyms())
            break;
        out += first ? "\n  {\"word\": " : ",\n  {\"word\": ";
        first = false;
        cli::appendJsonString(out, utf8(c.text));
        out += ", \"self\": ";
        out += c.self ? "true" : "false";
        if (c.analysed()) {
            out += ", \"value\": ";
            appendCents(out, c.values.onPole(pole));
            out += ", \"stress\": " + std::to_string(c.stress) + ", \"strongest\": [";
            // strongest and strongestCents run in parallel: index i must be the same pole in both.
            for (size_t i = 0; i < c.values.strongest.size(); ++i) {
                out += i ? ", {\"pole\": " : "{\"pole\": ";
                cli::appendJsonString(out, utf8(wordpick::poleName(c.values.strongest[i])));
                out += ", \"value\": ";
                appendCents(out, c.values.strongestCents[i]);
                out += '}';
            }
            out += ']';
        } else {
            // The same keys as for an analysed candidate, so a reader of the JSON need not test
            // whether they exist.
            out += ", \"value\": null, \"stress\": null, \"strongest\": []";
        }
        out += '}';
    }
    // When nothing was listed, first is still true and the array closes on the same line as "[]}";
    // otherwise the bracket goes on a line of its own.
    out += first ? "]}\n" : "\n]}\n";
}

int run(const std::vector<std::string> &rawArgs)
{
    cli::Arguments args;
    std::string problem;
    if (!args.parse(rawArgs, {kFormatOption, cli::PoleOption}, &problem))
        return cli::usageError(kSynopsis, problem);
    const auto &operands = args.operands();
    if (operands.size() != 1)
        return cli::usageError(kSynopsis, operands.empty() ? "no word given" : "one word only");
    int pole = 0;
    if (!cli::readPole(args, &pole, &problem))
        return cli::usageError(kSynopsis, problem);
    const bool json = args.value(kFormatOption.name) == "json";

    const sonprobe::NormFreqLink norms;
    if (!norms.ok())
        return cli::failure(norms.error());
    const wordpick::ThesaurusLanguage language = wordpick::processLanguage();
    // A shared instance, which is not deleted here. Null is reported as a missing package, named
    // for the same language.
    wordpick::Thesaurus *thesaurus = wordpick::Thesaurus::shared(language);
    if (!thesaurus)
        return cli::failure("no thesaurus installed (the package " +
                            utf8(wordpick::thesaurusPackage(language)) + ")");

    const QString word = QString::fromStdString(operands.front()).trimmed();
    wordpick::SynonymList list(word, thesaurus->lookUp(word));
    // Must come before the output: both writers print the candidates in the order the list has.
    list.rank(pole);
    std::string out;
    if (json)
        appendJson(out, word, list, pole);
    else if (list.hasSynonyms())
        for (const wordpick::Candidate &c : list.candidates())
            appendLine(out, c, pole);
    else
        out = "no synonyms\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Tested ahead of the lookup result, so a failed write gives Failure even for a word without
    // synonyms.
    if (std::fflush(stdout) != 0)
        return cli::Failure;
    // In JSON mode the notice goes to standard error, so that standard output holds nothing but
    // the object.
    if (!list.hasSynonyms() && json)
        std::fprintf(stderr, "no synonyms\n");
    return list.hasSynonyms() ? cli::Ok : cli::Refused;
}

} // namespace

TARNAVEL_CLI_COMMAND(
    "synonyms", kSynopsis, "synonyms of a word ranked by their value on a pole",
    "Looks WORD up in the thesaurus (mythes-ru; with UKR, mythes-uk): as written,\n"
    "then in lower case, then through its dictionary forms (\"нежной\" finds\n"
    "\"нежный\"). Prints the word and its synonyms, one a line, tab-separated:\n"
    "  WORD VALUE STRESS [*]\n"
    "VALUE is the candidate's value on POLE (two decimals), STRESS the position of\n"
    "its stressed vowel (ё, else the first vowel), and * marks the word itself.\n"
    "The order: by VALUE, highest first; in a tie the word itself first, then the\n"
    "thesaurus order. A candidate that cannot be analysed as one word (a phrase,\n"
    "a hyphen, a letter outside the sound inventory) comes last, without VALUE\n"
    "and STRESS.\n"
    "Options:\n"
    "  --pole POLE     one of the 50 pole names (\"Нежный\", \"Сильный\", ...)\n"
    "  --format json   one JSON object: word, pole and the candidates as a list of\n"
    "                  {word, self, value, stress, strongest: [{pole, value}]}\n"
    "Exit status 3: the word is not in the thesaurus (the line \"no synonyms\"; with\n"
    "--format json, an empty list of candidates and that line on standard error);\n"
    "2: a wrong call or an unknown pole; 1: no thesaurus installed.",
    &run);
