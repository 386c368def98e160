// tarnavel-cli polewords FILE --pole POLE: the words of a document that are
// significant on a pole and on its opposite, as the pole marks show them.
#include "command.h"
#include "document.h"
#include "poleoption.h"

#include "normfreqlink.h"
#include "polewords.h"

#include <cstdio>

namespace {

// Prints the words of one document that count for a pole and then those that count against it, as
// tab-separated lines. The run function checks the arguments and the pole before it reads the
// document and checks the norms, then tallies the words and lets groupWords split them. Both
// groups are collected in one string and written at the end, so no partial list appears when an
// earlier step fails.
const char kSynopsis[] = "polewords FILE --pole POLE [UKR]";

// Keeps the order of the list, so any sorting must be done before the call. An empty group adds
// nothing, not even its name.
void appendGroup(std::string &out, const char *name, const QList<wordpick::PoleWord> &words)
{
    for (const wordpick::PoleWord &w : words) {
        out += name;
        out += '\t';
        out += w.word.toUtf8().toStdString();
        out += '\t';
        out += wordpick::centsText(w.cents).toStdString();
        out += '\t';
        out += std::to_string(w.occurrences);
        out += '\n';
    }
}

int run(const std::vector<std::string> &rawArgs)
{
    cli::Arguments args;
    std::string problem;
    if (!args.parse(rawArgs, {cli::PoleOption}, &problem))
        return cli::usageError(kSynopsis, problem);
    const auto &operands = args.operands();
    if (operands.size() != 1)
        return cli::usageError(kSynopsis, operands.empty() ? "no file given" : "one file only");
    int pole = 0;
    if (!cli::readPole(args, &pole, &problem))
        return cli::usageError(kSynopsis, problem);

    cli::MarkedText text;
    if (!cli::readMarkedDocument(operands.front(), &text, &problem))
        return cli::failure(problem);
    // Checked before any value is worked out; when the norms are not usable, the command ends with
    // the link's own message.
    const sonprobe::NormFreqLink norms;
    if (!norms.ok())
        return cli::failure(norms.error());

    wordpick::ValueCache cache;
    const wordpick::PoleWordGroups groups = wordpick::groupWords(cli::tallyWords(text), pole, cache);
    std::string out;
    appendGroup(out, "for", groups.forPole);
    appendGroup(out, "against", groups.against);
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Standard output may be buffered, so a full disk can show up only at the flush; its result
    // therefore decides the exit status.
    return std::fflush(stdout) == 0 ? cli::Ok : cli::Failure;
}

} // namespace

TARNAVEL_CLI_COMMAND(
    "polewords", kSynopsis, "the words of a document significant on a pole and against it",
    "Prints the words of FILE whose profile is significant (3.4 or more) on POLE,\n"
    "then those significant on its opposite pole, one a line, tab-separated:\n"
    "  for|against WORD VALUE OCCURRENCES\n"
    "VALUE is the word's value on the pole it is significant on (POLE for \"for\",\n"
    "the opposite pole for \"against\"); each group by OCCURRENCES (most first),\n"
    "then VALUE (highest first), then alphabetically. A word is a run of Cyrillic\n"
    "letters, lower-cased, of two letters or more, read as \"word\" reads it (a\n"
    "marked stress and ё set the stress, else the first vowel carries it).\n"
    "FILE is read as \"textprofile\" reads it; \"-\" reads standard input.\n"
    "Options:\n"
    "  --pole POLE     one of the 50 pole names (\"Нежный\", \"Сильный\", ...)\n"
    "Exit status 2: a wrong call or an unknown pole.",
    &run);
