// The word rules of spell checking: where a word begins and ends in a text,
// which dictionary its letters call for, and the form a dictionary is asked
// about. Plain functions over QStringView, no widgets.
#pragma once

#include <QString>
#include <QStringView>

namespace spelling {

enum class Language
{
    Russian,
    Ukrainian
};

// Which dictionary a word's letters call for.
enum class Alphabet
{
    Unchecked, // digits, Latin or other letters, all capitals: left alone
    Common,    // only letters both alphabets have: the program's language
    Russian,   // holds ы, э, ъ or ё
    Ukrainian, // holds і, ї, є or ґ
};

struct Span
{
    int start = 0;
    int length = 0;
    int end() const { return start + length; }
    friend bool operator==(const Span &a, const Span &b)
    {
        return a.start == b.start && a.length == b.length;
    }
};

// Whether a character belongs to a word: a letter, a digit, a combining mark
// (the stress mark U+0301), "_" or a soft hyphen.
bool isWordCharacter(QChar c);

// The next word of `text` at or after `from`, or a span of length 0 at the
// text's end. A word is a run of letters, digits, combining marks (the stress
// mark U+0301) and soft hyphens; apostrophes and hyphens join the characters
// on their both sides into one word.
Span nextWord(QStringView text, int from);

// Where the word around `position` begins: the position itself when no word
// character stands right before it.
int wordStartBefore(QStringView text, int position);

Alphabet classify(QStringView word);

// The form a dictionary is asked about: stress marks and soft hyphens
// removed, typographic apostrophes made plain ('), composed characters.
QString normalised(QStringView word);

// The parts of a hyphenated word, as spans of `word` (one span for a word
// without hyphens).
QList<Span> hyphenParts(QStringView word);

// The alphabet the dictionary of a language serves.
inline Alphabet alphabetOf(Language language)
{
    return language == Language::Russian ? Alphabet::Russian : Alphabet::Ukrainian;
}

} // namespace spelling
