// The word the writing windows work on in a document: the selected word, or
// the word under the caret, and putting another in its place.
#pragma once

#include <QString>

class QTextEdit;

namespace wordpick {

// Longer selections are no word to look up (a thesaurus entry is a word or a
// short phrase).
constexpr int MostWordLength = 64;

struct DocumentWord
{
    int start = -1; // document positions
    int end = -1;
    QString text;   // as the document has it (a stress mark included)

    bool isValid() const { return start >= 0 && end > start; }
};

// The selection without the blanks and punctuation around it, or, without a
// selection, the word the caret is in or touches. Invalid when there is none,
// or when the selection is longer than MostWordLength or runs over a
// paragraph end.
DocumentWord wordAtCaret(const QTextEdit *editor);

// Puts `replacement` in place of the word as one undo step, in the word's
// case (лес → бор, Лес → Бор, ЛЕС → БОР) and with the character format of its
// first letter, and selects it. False, changing nothing, when the document no
// longer holds the word there.
bool replaceWord(QTextEdit *editor, const DocumentWord &word, const QString &replacement);

} // namespace wordpick
