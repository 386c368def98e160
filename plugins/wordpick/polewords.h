// The words of a text that are significant on a pole, and those significant
// on its opposite ("работает против"): what the pole marks show in the editor
// and what `tarnavel-cli polewords` prints.
//
// A word is read as the text profile's words are (textprobe::WordTally): a
// run of Cyrillic letters, lower-cased, a marked stress and ё setting the
// stress (else the first vowel carries it); only words of two letters or more
// count.
#pragma once

#include "textprofile.h"
#include "wordvalues.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <unordered_map>

namespace wordpick {

using WordKey = textprobe::WordTally::Key;

// How a word stands on the chosen pole.
enum class Leaning
{
    None,
    For,    // significant on the pole
    Against // significant on the opposite pole
};
Leaning leaningOf(const WordValues &values, int pole);

// Profiles remembered per word for the run.
class ValueCache
{
public:
    const WordValues &of(const WordKey &key);
    size_t size() const { return m_values.size(); }

private:
    std::unordered_map<WordKey, WordValues, textprobe::WordTally::KeyHash> m_values;
};

// The word of a key as the lists show it: lower case, a combining acute
// accent after its marked (or ё's) vowel.
QString wordText(const WordKey &key);

struct PoleWord
{
    QString word;
    int cents = 0; // the value on the pole it is significant on
    int occurrences = 0;
};

struct PoleWordGroups
{
    QList<PoleWord> forPole;
    QList<PoleWord> against;
};

// The two groups of a text's words: each by occurrences (most first), then by
// value (highest first), then by the word's code points.
PoleWordGroups groupWords(const textprobe::WordTally &words, int pole, ValueCache &cache);

// The words of a paragraph that lean to either side of the pole, in order:
// visit(start, length, leaning) in UTF-16 units of `text`.
template <typename Visit>
void forEachLeaningWord(QStringView text, int pole, ValueCache &cache, Visit &&visit)
{
    textprobe::WordTally::forEachWord(
        std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())),
        [&](size_t start, size_t length, const WordKey &key) {
            if (key.Word.size() < 2)
                return;
            const Leaning leaning = leaningOf(cache.of(key), pole);
            if (leaning != Leaning::None)
                visit(qsizetype(start), qsizetype(length), leaning);
        });
}

} // namespace wordpick
