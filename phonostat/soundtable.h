// The stored sound table of phonostat, its letter sets and the language switch.
// Internal to the library (and its tests through the library's exports).
#pragma once

#include "phonostat.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace phonostat {

constexpr int kRows = PHONOSTAT_ROWS;
constexpr int kPairedRows = 15;  // rows 1..15 hard, 16..30 their soft partners
constexpr int kSingleStart = 30; // 0-based index of row 31, the first one-letter row

using LetterSet = std::bitset<256>;

const LetterSet &softeningLetters();
const LetterSet &vowels();
const LetterSet &unpairedConsonants();

// The table as compiled in, before any language selection.
const std::array<SoundRow, kRows> &storedTable();

// The active inventory: the table after the language selection and its count.
struct Inventory
{
    std::array<SoundRow, kRows> rows;
    int activeCount = 45;
};

// Applies the language words of a command line (the words after the program
// path) to the stored table: the last of "RU" and "UKR" (any case) decides.
Inventory selectLanguage(const std::vector<std::string> &words);

// The inventory selected when the library was loaded.
const Inventory &inventory();

} // namespace phonostat
