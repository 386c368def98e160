// tarnavel-cli text FILE: the sound statistics of a document.
#include "command.h"
#include "document.h"
#include "phonostatlib.h"

#include "cp1251.h"
#include "roundtext.h"

#include <cstdio>

namespace {

struct Lines
{
    const std::vector<std::string> *lines;

    static int32_t count(void *self) { return int32_t(static_cast<Lines *>(self)->lines->size()); }
    static const char *line(void *self, int32_t index, int32_t *length)
    {
        const std::string &l = (*static_cast<Lines *>(self)->lines)[size_t(index)];
        *length = int32_t(l.size());
        return l.data();
    }
};

std::string codeText(const SoundRow &row)
{
    return cp1251::decode(std::string_view(row.Code, row.CodeLength));
}

const char kSynopsis[] = "text FILE [UKR]";

int runText(const std::vector<std::string> &rawArgs)
{
    cli::Arguments args;
    std::string error;
    if (!args.parse(rawArgs, {}, &error))
        return cli::usageError(kSynopsis, error);
    if (args.operands().size() != 1)
        return cli::usageError(kSynopsis, args.operands().empty() ? "no file given" : "one file only");
    std::vector<std::string> text;
    if (!cli::readDocumentLines(args.operands().front(), text, &error))
        return cli::failure(error);
    cli::Phonostat ps;
    if (const std::string problem = ps.problem(); !problem.empty())
        return cli::failure(problem);

    Lines context{&text};
    const LineList list{&context, &Lines::count, &Lines::line};
    const uint32_t sounds = ps.soundCount(&list);
    std::printf("sounds\t%u\nvowels\t%d\n", sounds, ps.vowelCount(&list));

    SoundRow counts[PHONOSTAT_ROWS] = {}, freq[PHONOSTAT_ROWS] = {}, z[PHONOSTAT_ROWS] = {};
    ps.countSounds(&list, counts);
    ps.realFreq(&list, freq);
    ps.norms(freq, sounds, z);
    for (int i = 0; i < PHONOSTAT_ROWS && counts[i].CodeLength > 0; ++i)
        std::printf("%s\t%.0f\t%s\t%s\n", codeText(counts[i]).c_str(), counts[i].Value,
                    roundtext::format(freq[i].Value, 5).c_str(),
                    roundtext::format(z[i].Value, 4).c_str());

    SoundRow mean[PHONOSTAT_ROWS] = {};
    const int32_t nMean = ps.mean(freq, sounds, mean);
    for (int32_t i = 0; i < nMean; ++i)
        std::printf("mean\t%s\t%s\n", codeText(mean[i]).c_str(),
                    roundtext::format(mean[i].Value, 5).c_str());
    const int32_t nMeanZ = ps.meanZ(freq, sounds, mean);
    for (int32_t i = 0; i < nMeanZ; ++i)
        std::printf("meanz\t%s\t%s\n", codeText(mean[i]).c_str(),
                    roundtext::format(mean[i].Value, 5).c_str());
    return cli::Ok;
}

} // namespace

TARNAVEL_CLI_COMMAND("text", kSynopsis, "sound statistics of a document",
                     "Reads a document: rich text (RTF, recognised by its content; each\n"
                     "paragraph and each table cell a line, as the editor shows it) or plain\n"
                     "text (UTF-8, or Windows-1251 when it is not valid UTF-8; each line a line).\n"
                     "\"-\" reads standard input. Prints, one item a line, tab-separated:\n"
                     "  sounds  N           the number of sounds\n"
                     "  vowels  N           the number of vowel letters\n"
                     "  CODE COUNT FREQ Z   each sound of the inventory in table order: count,\n"
                     "                      relative frequency, z value against its norm\n"
                     "  mean  CODE Z        sounds that occur with |z| > 1\n"
                     "  meanz CODE Z        every sound with |z| > 1, absent ones included\n"
                     "With UKR the Ukrainian inventory is used.",
                     &runText);
