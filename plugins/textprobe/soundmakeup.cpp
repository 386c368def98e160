/*
 * Gathers the library's separate answers about a text and joins them into one row per sound.
 * Counts, frequencies and z values are matched by table index, standing sounds by their code. The
 * sound total and the frequencies must be fetched first, as norms() and meanZ() take both as
 * input.
 */
#include "soundmakeup.h"

#include <cstring>

namespace textprobe {
namespace {

// The code is delimited by its length, not by a terminator, and the length is capped at the
// array's size.
std::string codeOf(const SoundRow &row)
{
    return std::string(row.Code, std::min<size_t>(row.CodeLength, sizeof row.Code));
}

double normOf(const cli::Phonostat &library, const std::string &code)
{
    // The code is passed with its length in front: "т'" becomes 2, 0xF2, 0x27 and zeros. At most 7
    // bytes fit behind the length.
    unsigned char buffer[8] = {};
    buffer[0] = static_cast<unsigned char>(std::min<size_t>(code.size(), 7));
    std::memcpy(buffer + 1, code.data(), buffer[0]);
    return library.normFreq(buffer);
}

} // namespace

SoundMakeup soundMakeup(const cli::Phonostat &library, const linetext::LineText &text)
{
    SoundMakeup makeup;
    SoundRow counts[PHONOSTAT_ROWS] = {}, freq[PHONOSTAT_ROWS] = {}, z[PHONOSTAT_ROWS] = {},
             out[PHONOSTAT_ROWS] = {};
    {
        linetext::LineCursor cursor(text);
        makeup.Sounds = library.soundCount(cursor.list());
    }
    {
        linetext::LineCursor cursor(text);
        makeup.Vowels = library.vowelCount(cursor.list());
    }
    {
        linetext::LineCursor cursor(text);
        library.countSounds(cursor.list(), counts);
    }
    {
        linetext::LineCursor cursor(text);
        library.realFreq(cursor.list(), freq);
    }
    library.norms(freq, makeup.Sounds, z);
    const int32_t standing = library.meanZ(freq, makeup.Sounds, out);

    // The first row with an empty code ends the inventory, if the array is not full before that.
    for (int i = 0; i < PHONOSTAT_ROWS && counts[i].CodeLength > 0; ++i) {
        SoundLine line;
        line.Code = codeOf(counts[i]);
        line.Count = counts[i].Value;
        line.Frequency = freq[i].Value;
        line.Norm = normOf(library, line.Code);
        line.Z = z[i].Value;
        makeup.Rows.push_back(line);
    }
    // This array lists only the sounds that stand out, so its index does not match the rows and
    // each is looked up by code. The sign of its value gives the direction: 1.4 sets +1, -1.2 sets
    // -1.
    for (int32_t k = 0; k < standing && k < PHONOSTAT_ROWS; ++k) {
        const std::string code = codeOf(out[k]);
        for (SoundLine &line : makeup.Rows)
            if (line.Code == code)
                line.Stands = out[k].Value > 0 ? 1 : -1;
    }
    return makeup;
}

} // namespace textprobe
