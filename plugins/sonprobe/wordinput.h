// A word as writers give it to the word profile: selected in a document (with
// the blank or the comma that came along), typed with a stress mark, or
// written with ё. Shared by the word dialog, the command-line tool and the
// text profile's carrier words, so that all of them read a word alike. Qt-free.
//
// Reading a word:
// - blanks and punctuation before its first and after its last letter are
//   dropped (inside the word they stay, and the word check refuses them);
// - a combining acute accent (U+0301) after a vowel marks the stress and is
//   dropped; so is "+" before the stressed vowel when the caller allows it;
// - ё (also е with a combining diaeresis) is read as е carrying the stress,
//   since ё is always stressed, unless another stress is marked;
// - и with a combining breve is й;
// - a soft hyphen (an optional break, as word processors keep it) or a
//   zero-width character inside the word is no letter of it and is dropped.
// Everything else is left for the word check (TFonoSemWord::CheckWord): ъ,
// Latin letters, digits and hyphens inside a word are still refused there.
#pragma once

#include <string>
#include <string_view>

namespace sonprobe {

struct EnteredWord
{
    std::string Word;    // Windows-1251, marks removed, ё as е; '?' for what the code page lacks
    int Stress = 0;      // the marked or ё's position (from 1, every character), 0 for none
    bool Marked = false; // the stress was marked (U+0301 or "+"), not only implied by ё
    std::string Problem; // why the marks cannot be used; empty when they can
};

// Reads a word given in UTF-8. With `plusMarks`, "+" before a vowel marks the
// stress as U+0301 after it does.
EnteredWord readEnteredWord(std::string_view utf8, bool plusMarks = false);

// Whether a character may stand inside a word without being part of it: the
// soft hyphen, the zero-width space, joiners and direction marks, the word
// joiner and the zero-width no-break space (a byte-order mark).
bool isInvisibleInWord(char32_t ch);

// ё in a Windows-1251 word read as е carrying the stress: replaces every ё
// (either case) by е and returns the stress, `markedStress` when it is
// greater than 0, else the position of the first ё, else 0.
int readYo(std::string &word, int markedStress);

} // namespace sonprobe
