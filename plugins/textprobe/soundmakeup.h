// The sound make-up of a text as phonostat.so reports it: the totals, and per
// sound of the active inventory its count, relative frequency, norm and z
// value, with the sounds that stand out beyond the library's threshold (|z|
// above 1). Every number is the library's; nothing is computed here a second
// time. Qt-free.
#pragma once

#include "linetext.h"
#include "phonostatlib.h"

#include <cstdint>
#include <string>
#include <vector>

namespace textprobe {

struct SoundLine
{
    std::string Code;   // Windows-1251, as the library gives it ("т'")
    double Count = 0;
    double Frequency = 0; // GetRealFreq
    double Norm = 0;      // GetNormFreq
    double Z = 0;         // GetNorms, with N = the number of sounds
    // +1 above the norm, -1 below it, 0 within: the sounds GetMeanSoundChar_Z
    // reports.
    int Stands = 0;
};

struct SoundMakeup
{
    std::uint32_t Sounds = 0;
    std::int32_t Vowels = 0;
    // The active inventory in table order.
    std::vector<SoundLine> Rows;
};

// Asks the library about the text: each export reads the lines through a
// cursor of its own, as views into the one converted buffer.
SoundMakeup soundMakeup(const cli::Phonostat &library, const linetext::LineText &text);

} // namespace textprobe
