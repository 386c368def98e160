// Reading marked words and printing their profiles, for the word commands:
// a word with its stress mark, the stress chosen, a profile as text or JSON.
#pragma once

#include "fonosemword.h"

#include <string>
#include <string_view>

namespace cli {

// A word as typed, read as the word dialog reads it (sonprobe::readEnteredWord):
// UTF-8, blanks and punctuation around it dropped, the stress possibly marked
// by a combining acute accent (U+0301) after the stressed vowel or by "+"
// before it, ё read as е carrying the stress.
struct MarkedWord
{
    std::string word;      // Windows-1251, marks removed ('?' for what it lacks)
    int markedStress = 0;  // the marked position (from 1, every character), 0 without a mark
    int impliedStress = 0; // without a mark: the position of the first ё, else 0
    std::string problem;   // why the marks cannot be used; empty when they can
};

MarkedWord readMarkedWord(std::string_view utf8);

// The stress position of a word: the marked one, else the given one (`given`
// < 0 when none was given), else the implied one (ё's), else the first vowel
// (0 without a vowel). Returns false with a reason in *problem when that
// position is not a vowel of the word, or when a mark and the given position
// disagree.
bool chooseStress(const std::string &word, int markedStress, int given, int *stress,
                  std::string *problem, int impliedStress = 0);

// The profile of an accepted word (Windows-1251) with its stress.
sonprobe::TFonoSemWord computeProfile(const std::string &word, int stress);

// Output. `given` is the word as the user gave it (UTF-8); every function
// appends to `out`.
void appendProfileLines(std::string &out, const sonprobe::TFonoSemWord &profile);
void appendProfileRow(std::string &out, std::string_view given,
                      const sonprobe::TFonoSemWord &profile);
void appendRefusedRow(std::string &out, std::string_view given);
void appendProfileJson(std::string &out, std::string_view given,
                       const sonprobe::TFonoSemWord &profile);
void appendRefusedJson(std::string &out, std::string_view given);

// A ranked profile given as values and pole indexes (into PoleNames), as the
// word and the text profiles both have it: "POLE<TAB>VALUE" lines, or the
// JSON list of {pole, scale, value, significant}.
void appendEntryLines(std::string &out, const double *values, const int *poles);
void appendEntriesJson(std::string &out, const double *values, const int *poles);
// A pole's name (an index into PoleNames) in UTF-8.
void appendPoleName(std::string &out, int pole);
// A profile value as "4.22".
void appendValue(std::string &out, double value);

// A string as a JSON string literal; malformed UTF-8 becomes U+FFFD.
void appendJsonString(std::string &out, std::string_view utf8);

} // namespace cli
