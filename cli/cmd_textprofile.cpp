// tarnavel-cli textprofile FILE...: the phonosemantic profile of documents
// and the words that carry it.
#include "command.h"
#include "document.h"
#include "filebatch.h"
#include "markedwordio.h"
#include "phonostatlib.h"

#include "cp1251.h"
#include "normfreqlink.h"
#include "phonotables.h"
#include "roundtext.h"
#include "textprofile.h"

#include <cstdio>
#include <optional>
#include <thread>

namespace {

using sonprobe::ScaleCount;

// Shared by the usage error in runTextProfile and by the registration at the end, so both show the
// same wording.
const char kSynopsis[] = "textprofile FILE... [OPTIONS] [UKR]";
// These two messages stand in place of the scale lines, and the help text quotes them word for
// word, so a change here needs one there.
const char kNoSounds[] = "no sounds";
const char kNoLeadingSounds[] = "no leading sounds";

// Filled once by settingsFrom and only read afterwards, which lets all files worked on at the same
// time share one copy.
struct Settings
{
    bool json = false;
    bool summary = false;
    bool named = false; // several files: each file's lines are headed by its name
    // The option accepts 1 to 1000, which leaves 0 free to mean that no carriers were asked for.
    int carriers = 0;   // how many carrier words per significant pole, 0 for none
};

// A file's profile and, when they are wanted, the words that carry its poles.
struct Result
{
    textprobe::TextProfile profile;
    // A list of pairs rather than a map, because it keeps the order of the profile's ranking
    // instead of sorting by pole number. Stays empty when no pole is significant.
    std::vector<std::pair<int, std::vector<textprobe::Carrier>>> carriers; // by pole
};

// The profile from the library's statistics and, when carriers are wanted, the
// words: on two threads when the file may use them.
Result compute(const cli::Phonostat &library, const cli::MarkedText &text, const Settings &settings,
               int threads)
{
    // Owns the lines built from UTF-16 text. It is declared outside the branch because `lines`
    // points into it until the profile is done.
    std::unique_ptr<linetext::LineText> unmarked;
    // Null here means that the document was read into utf16 instead, and profileOf takes only a
    // LineText.
    const linetext::LineText *lines = text.lines.get();
    if (!lines) {
        unmarked = textprobe::unmarkedLines(std::u16string_view(
            reinterpret_cast<const char16_t *>(text.utf16.utf16()), size_t(text.utf16.size())));
        lines = unmarked.get();
    }
    Result result;
    // Empty means "not tallied yet", which is tested further down to avoid counting the words
    // twice.
    std::optional<textprobe::WordTally> words;
    // The helper counts as one of the file's threads: with 4 allowed, one tallies words and 3 go
    // to profileOf; with 2, each side gets one. The helper writes only `words` and this thread
    // only `result`, while both just read `text`, so no lock is needed. The join has to come
    // before `words` is looked at.
    if (settings.carriers > 0 && threads > 1) {
        std::thread helper([&] { words.emplace(cli::tallyWords(text)); });
        result.profile = textprobe::profileOf(library, *lines, threads - 1);
        helper.join();
    } else {
        result.profile = textprobe::profileOf(library, *lines, threads);
    }
    // Without values there are no poles to find carriers for. On a single thread the tally has not
    // been made at this point, so such a text is spared it.
    if (!result.profile.hasValues() || settings.carriers == 0)
        return result;
    if (!words)
        words.emplace(cli::tallyWords(text));
    // Built once from the tally and then asked for each significant pole in turn.
    const textprobe::CarrierIndex index(*words);
    // Values and Poles run in parallel by rank, not by scale, so `i` is a place in the ranking and
    // the carriers come out in the same order as the profile's lines. A value equal to the
    // threshold counts as significant.
    for (int i = 0; i < ScaleCount; ++i)
        if (result.profile.Values[size_t(i)] >= sonprobe::SignificanceThreshold) {
            const int pole = result.profile.Poles[size_t(i)];
            result.carriers.emplace_back(pole, index.carriersOf(pole, size_t(settings.carriers)));
        }
    return result;
}

// "carrier<TAB>POLE<TAB>WORD<TAB>STRESS<TAB>VALUE<TAB>OCCURRENCES" per carrier.
void appendCarrierLines(std::string &out, const Result &result)
{
    // A pole whose word list is empty adds no line at all, unlike in the JSON output, where it
    // keeps its object.
    for (const auto &[pole, carriers] : result.carriers)
        for (const textprobe::Carrier &c : carriers) {
            out += "carrier\t";
            cli::appendPoleName(out, pole);
            // Words are kept in Windows-1251 and decoded only on output.
            out += '\t' + cp1251::decode(c.Word) + '\t' + std::to_string(c.Stress) + '\t';
            cli::appendValue(out, c.Value);
            out += '\t' + std::to_string(c.Occurrences) + '\n';
        }
}

// Adds one more member to an object the caller has already begun, hence the leading comma; the
// caller also writes the closing brace. A pole without words still appears, with an empty list.
void appendCarriersJson(std::string &out, const Result &result)
{
    out += ",\"carriers\":[";
    bool firstPole = true;
    for (const auto &[pole, carriers] : result.carriers) {
        out += firstPole ? "{\"pole\":\"" : ",{\"pole\":\"";
        firstPole = false;
        cli::appendPoleName(out, pole);
        out += "\",\"words\":[";
        for (size_t i = 0; i < carriers.size(); ++i) {
            const textprobe::Carrier &c = carriers[i];
            out += i ? ",{\"word\":" : "{\"word\":";
            cli::appendJsonString(out, cp1251::decode(c.Word));
            out += ",\"stress\":" + std::to_string(c.Stress) + ",\"value\":";
            cli::appendValue(out, c.Value);
            out += ",\"occurrences\":" + std::to_string(c.Occurrences) + '}';
        }
        out += "]}";
    }
    out += ']';
}

// The file line comes first even when only a message follows, so with several files each message
// can be traced to its file. Sounds are tested before values so that a text with no sounds at all
// gets the more exact of the two messages.
std::string profileText(const std::string &path, const Result &result, const Settings &settings)
{
    std::string out = settings.named ? "file\t" + cli::tsvCell(path) + "\n" : std::string();
    const textprobe::TextProfile &p = result.profile;
    if (!p.hasSounds())
        return out + kNoSounds + "\n";
    if (!p.hasValues())
        return out + kNoLeadingSounds + "\n";
    cli::appendEntryLines(out, p.Values.data(), p.Poles.data());
    // Needs no look at the settings: when carriers were not asked for, the list is empty and
    // nothing is added.
    appendCarrierLines(out, result);
    return out;
}

// The leading sounds as a JSON list of {sound, excess}: the excess over the
// norm in percentage points.
void appendLeadingJson(std::string &out, const textprobe::TextProfile &profile)
{
    out += ",\"leading\":[";
    for (size_t i = 0; i < profile.Leading.size(); ++i) {
        const textprobe::LeadingSound &sound = profile.Leading[i];
        out += i ? ",{\"sound\":" : "{\"sound\":";
        cli::appendJsonString(out, cp1251::decode(sound.Code));
        // Weight is a fraction, so 0.025 is written as 2.5 points.
        out += ",\"excess\":" + roundtext::format(sound.Weight * 100, 3) + '}';
    }
    out += ']';
}

// One JSON object on one line.
std::string profileJson(const std::string &path, const Result &result, const Settings &settings)
{
    std::string out = "{\"file\":";
    cli::appendJsonString(out, path);
    const textprobe::TextProfile &p = result.profile;
    out += ",\"sounds\":" + std::to_string(p.Sounds);
    appendLeadingJson(out, p);
    out += ",\"profile\":";
    // Ends the object early, so a text without leading sounds has no "carriers" member even when
    // --carriers was given.
    if (!p.hasValues())
        return out + "null}\n";
    cli::appendEntriesJson(out, p.Values.data(), p.Poles.data());
    // Depends on the option and not on what was found: when no pole is significant the member is
    // still there as an empty list, so readers can tell "none found" from "not asked for".
    if (settings.carriers > 0)
        appendCarriersJson(out, result);
    return out + "}\n";
}

// The summary's header: file, sounds and every scale as "FIRST/SECOND".
std::string summaryHeader()
{
    // Scale k owns the pole names 2k and 2k + 1, so scale 3 is headed by names 6 and 7. The
    // columns must stay in the order summaryRow writes them.
    std::string out = "file\tsounds";
    for (int k = 0; k < ScaleCount; ++k)
        out += '\t' + cp1251::decode(sonprobe::PoleNames[2 * k]) + '/' +
               cp1251::decode(sonprobe::PoleNames[2 * k + 1]);
    return out + '\n';
}

// One row: the file, its sounds and each scale's value in scale order (the
// rounded mean rating: above the pole threshold it leans to the second pole,
// else to the first); empty cells for a text without leading sounds.
std::string summaryRow(const std::string &path, const Result &result)
{
    const textprobe::TextProfile &p = result.profile;
    std::string out = cli::tsvCell(path) + '\t' + std::to_string(p.Sounds);
    // Puts the ranked values back into scale order. Halving the pole number gives the scale, and
    // an odd number is its second pole, whose value is already the mean; a first pole's value was
    // mirrored about 3 and is turned back. Pole 7 with 4.1 gives means[3] = 4.1, pole 6 with 4.1
    // gives means[3] = 1.9. The loop runs without values too, so Poles must hold valid pole
    // numbers even then.
    std::array<double, ScaleCount> means{};
    for (int i = 0; i < ScaleCount; ++i) {
        const int pole = p.Poles[size_t(i)];
        means[size_t(pole / 2)] = pole % 2 ? p.Values[size_t(i)] : 6 - p.Values[size_t(i)];
    }
    for (int k = 0; k < ScaleCount; ++k) {
        // The tab is written whether or not a value follows, so every row has as many cells as the
        // header.
        out += '\t';
        if (p.hasValues())
            cli::appendValue(out, means[size_t(k)]);
    }
    return out + '\n';
}

// Returns false with the reason in *problem. The checks are chained, so option values are read
// only after parsing has succeeded and the first failure ends the chain.
bool settingsFrom(const std::vector<std::string> &rawArgs, Settings *settings, int *jobs,
                  std::vector<std::string> *files, std::string *problem)
{
    cli::Arguments args;
    if (!args.parse(
            rawArgs,
            {{"--carriers", "K"}, {"--format", "text|json"}, {"--summary"}, cli::kJobsOption},
            problem) ||
        !args.number("--carriers", 1, 1000, "a number of words from 1 to 1000", &settings->carriers,
                     problem) ||
        !cli::jobsFrom(args, jobs, problem))
        return false;
    settings->json = args.value("--format") == "json";
    settings->summary = args.has("--summary");
    // A summary row has a fixed set of columns, with no room for word lists or JSON objects.
    if (settings->summary && (settings->json || settings->carriers > 0)) {
        *problem = "--summary goes with neither --format json nor --carriers";
        return false;
    }
    *files = args.operands();
    // Decided by the number of files given, not by how many can be read, so the output keeps its
    // form when some of them fail.
    settings->named = files->size() > 1;
    if (files->empty())
        *problem = "no file given";
    return !files->empty();
}

// Checks the arguments, then the shared data, and only then starts on the files, so a failure in
// either of the first two leaves standard output empty.
int runTextProfile(const std::vector<std::string> &rawArgs)
{
    Settings settings;
    int jobs = 1;
    std::vector<std::string> files;
    std::string problem;
    if (!settingsFrom(rawArgs, &settings, &jobs, &files, &problem))
        return cli::usageError(kSynopsis, problem);
    // Loaded once and shared by all files; an empty problem text means that it loaded.
    const cli::Phonostat library;
    if (const std::string why = library.problem(); !why.empty())
        return cli::failure(why);
    const sonprobe::NormFreqLink norms;
    if (!norms.ok())
        return cli::failure(norms.error());

    // Has to be written before runOverFiles, which sends rows out as files finish. It appears
    // once, even when no file can be read.
    if (settings.summary)
        std::fputs(summaryHeader().c_str(), stdout);
    // May run for several files at once. Everything it changes is local to the call, and the
    // captured library and settings are only read.
    return cli::runOverFiles(files, jobs, [&](const std::string &path, int threads) {
        cli::FileResult fileResult;
        cli::MarkedText text;
        // `ok` is still false here and the reader has filled in the message, so runOverFiles
        // reports this file and goes on with the others.
        if (!cli::readMarkedDocument(path, &text, &fileResult.error, threads))
            return fileResult;
        const Result result = compute(library, text, settings, threads);
        fileResult.ok = true;
        // settingsFrom has ruled out summary together with JSON, so the order of these tests does
        // not matter.
        fileResult.out = settings.summary ? summaryRow(path, result)
                         : settings.json  ? profileJson(path, result, settings)
                                          : profileText(path, result, settings);
        return fileResult;
    });
}

} // namespace

// Creates a static registrar, so the command is registered at program start without a call from
// elsewhere. The arguments follow the field order of cli::Command. The help spells out figures
// such as 3.4, 2.6 and the 25 scales as plain text, so they must be edited by hand when the
// constants behind them change.
TARNAVEL_CLI_COMMAND(
    "textprofile", kSynopsis, "phonosemantic profile of documents",
    "Reads documents as \"text\" reads them and prints the phonosemantic profile\n"
    "of each on the 25 scales, strongest first, one scale a line:\n"
    "  POLE<TAB>VALUE   the pole the text leans to and its value; values of 3.4\n"
    "                   and more are significant.\n"
    "The profile comes from the text's leading sounds: the sounds that \"text\"\n"
    "reports with a z value above 1 (\"meanz\" lines with N = the text's sounds),\n"
    "the ones the text uses more often than ordinary speech. Each weighs w = its\n"
    "relative frequency minus its norm; a scale's value is the sum of w times the\n"
    "sound's rating on the scale divided by the sum of w, rounded, turned to its\n"
    "pole and ranked as \"word\" does. Stress marks do not change the profile.\n"
    "A text without a sound prints \"no sounds\", one in which no sound occurs\n"
    "more often than its norm \"no leading sounds\", instead of the 25 lines.\n"
    "With several files, each file's lines follow a line \"file<TAB>FILE\".\n"
    "A file that cannot be read is reported on standard error and the others\n"
    "go on; the exit status is then 1.\n"
    "Options:\n"
    "  --carriers K    then, for each significant pole, up to K words of the text\n"
    "                  that carry it most, strongest first, one a line:\n"
    "                  carrier<TAB>POLE<TAB>WORD<TAB>STRESS<TAB>VALUE<TAB>OCCURRENCES\n"
    "                  (each word profiled as \"word\" profiles it, stressed on its\n"
    "                  first vowel unless the text marks the stress or the word has\n"
    "                  ё; words of one letter and function words are left out)\n"
    "  --format json   one JSON object a line per file: file, sounds, the leading\n"
    "                  sounds as a list of {sound, excess} (excess: frequency minus\n"
    "                  norm in percentage points, strongest first), the profile as\n"
    "                  a list of {pole, scale, value, significant} (null without\n"
    "                  leading sounds) and with --carriers a list of {pole, words:\n"
    "                  [{word, stress, value, occurrences}]}\n"
    "  --summary       one tab-separated row per file under one header row: file,\n"
    "                  sounds, then every scale's value in scale order (the mean\n"
    "                  rating: above 2.6 the text leans to the scale's second pole,\n"
    "                  else to its first); empty cells for a text without leading\n"
    "                  sounds\n"
    "  --jobs N        read and compute N files at once (default: the number of\n"
    "                  cores); the output keeps the order of the files\n"
    "With UKR the Ukrainian inventory is used.",
    &runTextProfile);
