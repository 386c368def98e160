// The letter scan: which sound each letter of a text is, in one pass.
#pragma once

#include "soundtable.h"

#include <array>
#include <cstdint>

namespace phonostat {

// Lookup tables derived from an inventory, indexed by the text's raw bytes
// (upper or lower case alike, since the scan lower-cases every line).
class LetterScanner
{
public:
    explicit LetterScanner(const Inventory &inventory);

    // The scan keeps a histogram of (byte, whether the next byte softens)
    // pairs over the whole text and maps it to rows once at the end: its inner
    // loop costs what a plain byte histogram costs.
    // Two interleaved halves, so neighbouring bytes rarely update one counter.
    using PairHistogram = std::array<uint64_t, 1024>;
    static void addLine(const unsigned char *line, size_t length, PairHistogram &pairs,
                        const uint8_t *softens);
    void addLine(const unsigned char *line, size_t length, PairHistogram &pairs) const
    {
        addLine(line, length, pairs, m_softens.data());
    }
    void toRows(const PairHistogram &pairs, std::array<uint64_t, kRows> &counts) const;

    // Vowel letters of one line, whatever the inventory.
    uint32_t vowelCount(const unsigned char *line, size_t length) const;

    // The sounds of a whole text, counted per 0-based table row.
    void countText(const LineList *text, std::array<uint64_t, kRows> &counts) const;

private:
    std::array<int8_t, 256> m_row;        // byte -> 0-based row of its one-letter sound, or -1
    std::array<uint8_t, 256> m_softens;   // byte lower-cases into SofteningLetters
    std::array<uint8_t, 256> m_isVowel;   // byte lower-cases into Vowels
    std::array<uint8_t, kRows> m_hasSoft; // row's letter is a paired consonant with a soft row
};

const LetterScanner &scanner();

} // namespace phonostat
