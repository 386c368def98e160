// tarnavel-cli text FILE...: the sound statistics of documents.
#include "command.h"
#include "document.h"
#include "filebatch.h"
#include "phonostatlib.h"

#include "cp1251.h"
#include "roundtext.h"

#include <cstdio>
#include <thread>

namespace {

const char kSynopsis[] = "text FILE... [OPTIONS] [UKR]";

// What the exports say of one text.
struct Statistics
{
    uint32_t sounds = 0;
    int32_t vowels = 0;
    // Rows with the same index in counts and freq belong to one sound; the first row with
    // CodeLength 0 ends the used part when the table is not full.
    SoundRow counts[PHONOSTAT_ROWS] = {};
    SoundRow freq[PHONOSTAT_ROWS] = {};
};

// Three passes over the text, one of them on a second thread when the file
// may use one; each pass reads through a cursor of its own. The number of
// sounds is the sum of the counts (GetSoundCharCount counts the same letters),
// which spares a fourth pass.
Statistics compute(const cli::Phonostat &ps, const linetext::LineText &text, int threads)
{
    Statistics s;
    // The work is split two passes to one. The lambdas write to different members of s, so they
    // need no lock when they run at once.
    const auto countsAndVowels = [&] {
        linetext::LineCursor counts(text), vowels(text);
        ps.countSounds(counts.list(), s.counts);
        s.vowels = ps.vowelCount(vowels.list());
    };
    const auto freq = [&] {
        linetext::LineCursor cursor(text);
        ps.realFreq(cursor.list(), s.freq);
    };
    if (threads > 1) {
        std::thread second(freq);
        countsAndVowels();
        // The join must come before s is read or returned, as second still writes into s.freq.
        second.join();
    } else {
        countsAndVowels();
        freq();
    }
    // Value is a floating-point count, so each is made an integer before the sum, which runs in 64
    // bits and is narrowed once at the end.
    uint64_t sounds = 0;
    for (int i = 0; i < PHONOSTAT_ROWS && s.counts[i].CodeLength > 0; ++i)
        sounds += uint64_t(s.counts[i].Value);
    s.sounds = uint32_t(sounds);
    return s;
}

std::string codeText(const SoundRow &row)
{
    // Code is cut at CodeLength rather than at a NUL, then converted from Windows-1251 for output.
    return cp1251::decode(std::string_view(row.Code, row.CodeLength));
}

// The full statistics, one item a line.
std::string statisticsText(const cli::Phonostat &ps, const Statistics &s)
{
    std::string out = "sounds\t" + std::to_string(s.sounds) + "\nvowels\t" +
                      std::to_string(s.vowels) + "\n";
    // norms() fills z in the row order of freq, and the loop below joins counts, freq and z by
    // index. A sound counted 42 times prints as "42", as %.0f leaves out the decimal point.
    SoundRow z[PHONOSTAT_ROWS] = {};
    ps.norms(s.freq, s.sounds, z);
    char count[32];
    for (int i = 0; i < PHONOSTAT_ROWS && s.counts[i].CodeLength > 0; ++i) {
        std::snprintf(count, sizeof count, "%.0f", s.counts[i].Value);
        out += codeText(s.counts[i]) + "\t" + count + "\t" + roundtext::format(s.freq[i].Value, 5) +
               "\t" + roundtext::format(z[i].Value, 4) + "\n";
    }
    SoundRow mean[PHONOSTAT_ROWS] = {};
    const int32_t nMean = ps.mean(s.freq, s.sounds, mean);
    for (int32_t i = 0; i < nMean; ++i)
        out += "mean\t" + codeText(mean[i]) + "\t" + roundtext::format(mean[i].Value, 5) + "\n";
    // The array is used again for the second list. Rows beyond nMeanZ can still hold the first
    // list, so each loop must stop at the count its own call returned.
    const int32_t nMeanZ = ps.meanZ(s.freq, s.sounds, mean);
    for (int32_t i = 0; i < nMeanZ; ++i)
        out += "meanz\t" + codeText(mean[i]) + "\t" + roundtext::format(mean[i].Value, 5) + "\n";
    return out;
}

// The summary's header: file, sounds, vowels and the code of every sound.
std::string summaryHeader(const cli::Phonostat &ps)
{
    // The callback answers 0 and the other members are null, so there is no text to count; the
    // call is made for the codes that countSounds() puts in the rows.
    const LineList empty{nullptr, [](void *) { return int32_t(0); }, nullptr};
    SoundRow codes[PHONOSTAT_ROWS] = {};
    ps.countSounds(&empty, codes);
    std::string out = "file\tsounds\tvowels";
    for (int i = 0; i < PHONOSTAT_ROWS && codes[i].CodeLength > 0; ++i)
        out += "\t" + codeText(codes[i]);
    return out + "\n";
}

// One row of the summary: the file, its sounds, vowels and every z value.
std::string summaryRow(const cli::Phonostat &ps, const std::string &path, const Statistics &s)
{
    SoundRow z[PHONOSTAT_ROWS] = {};
    ps.norms(s.freq, s.sounds, z);
    std::string out = cli::tsvCell(path) + "\t" + std::to_string(s.sounds) + "\t" + std::to_string(s.vowels);
    // The same stopping rule as in summaryHeader() gives one cell per sound code, so the columns
    // line up.
    for (int i = 0; i < PHONOSTAT_ROWS && s.counts[i].CodeLength > 0; ++i)
        out += "\t" + roundtext::format(z[i].Value, 4);
    return out + "\n";
}

int runText(const std::vector<std::string> &rawArgs)
{
    cli::Arguments args;
    std::string problem;
    int jobs = 1;
    // jobsFrom() runs just after a good parse, and whichever fails first supplies the message.
    if (!args.parse(rawArgs, {{"--summary"}, cli::kJobsOption}, &problem) ||
        !cli::jobsFrom(args, &jobs, &problem))
        return cli::usageError(kSynopsis, problem);
    const std::vector<std::string> &files = args.operands();
    if (files.empty())
        return cli::usageError(kSynopsis, "no file given");
    // One library object serves all files, and the jobs use it through the lambda's reference. Its
    // problem() is asked before the header is printed, so no header precedes a failed start.
    cli::Phonostat ps;
    if (const std::string why = ps.problem(); !why.empty())
        return cli::failure(why);

    const bool summary = args.has("--summary");
    const bool named = files.size() > 1;
    // The header goes out before the files are run, so it stands above the rows, and it appears
    // even if no file can be read.
    if (summary)
        std::fputs(summaryHeader(ps).c_str(), stdout);
    return cli::runOverFiles(files, jobs, [&](const std::string &path, int threads) {
        cli::FileResult result;
        const auto text = cli::readDocument(path, &result.error, threads);
        // A file that cannot be read returns here with its error and without ok set.
        if (!text)
            return result;
        const Statistics s = compute(ps, *text, threads);
        result.ok = true;
        if (summary)
            result.out = summaryRow(ps, path, s);
        else
            result.out = (named ? "file\t" + cli::tsvCell(path) + "\n" : "") + statisticsText(ps, s);
        return result;
    });
}

} // namespace

// The column order promised here is the one statisticsText() and summaryRow() write, so the text
// and those functions change together.
TARNAVEL_CLI_COMMAND("text", kSynopsis, "sound statistics of documents",
                     "Reads documents: rich text (RTF, recognised by its content; each\n"
                     "paragraph and each table cell a line, as the editor shows it) or plain\n"
                     "text (UTF-8, or Windows-1251 when it is not valid UTF-8; each line a line).\n"
                     "\"-\" reads standard input. Prints, one item a line, tab-separated:\n"
                     "  sounds  N           the number of sounds\n"
                     "  vowels  N           the number of vowel letters\n"
                     "  CODE COUNT FREQ Z   each sound of the inventory in table order: count,\n"
                     "                      relative frequency, z value against its norm\n"
                     "  mean  CODE Z        sounds that occur with |z| > 1\n"
                     "  meanz CODE Z        every sound with |z| > 1, absent ones included\n"
                     "With several files, each file's lines follow a line \"file<TAB>FILE\".\n"
                     "A file that cannot be read is reported on standard error and the others\n"
                     "go on; the exit status is then 1.\n"
                     "Options:\n"
                     "  --summary   one tab-separated row per file under one header row:\n"
                     "              file, sounds, vowels, then the z value of every sound\n"
                     "              in table order\n"
                     "  --jobs N    read and compute N files at once (default: the number of\n"
                     "              cores); the output keeps the order of the files\n"
                     "With UKR the Ukrainian inventory is used.",
                     &runText);
