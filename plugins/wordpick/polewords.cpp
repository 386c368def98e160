/*
 * Weighs words against a pole and gathers those that lean to it or to its opposite. groupWords
 * takes each tallied word, gets its profile from ValueCache, lets leaningOf choose the side and
 * sorts both groups with `before`. The cache is shared between calls, so a word met again needs no
 * second profile.
 */
#include "polewords.h"

#include "synonymlist.h"

#include "cp1251.h"

#include <algorithm>

namespace wordpick {

namespace {

bool before(const PoleWord &a, const PoleWord &b)
{
    if (a.occurrences != b.occurrences)
        return a.occurrences > b.occurrences;
    if (a.cents != b.cents)
        return a.cents > b.cents;
    return a.word < b.word;
}

} // namespace

Leaning leaningOf(const WordValues &values, int pole)
{
    if (!values.analysed || pole < 0 || pole >= PoleCount)
        return Leaning::None;
    const int on = values.onPole(pole);
    if (on >= SignificantCents)
        return Leaning::For;
    // The two poles of a scale are taken to add up to 600 cents: 250 here means 350 on the
    // opposite pole.
    if (600 - on >= SignificantCents)
        return Leaning::Against;
    return Leaning::None;
}

const WordValues &ValueCache::of(const WordKey &key)
{
    auto found = m_values.find(key);
    if (found == m_values.end())
        found = m_values.emplace(key, profile(key.Word, key.Stress)).first;
    // The reference survives later insertions, as an unordered_map does not move its elements when
    // it grows.
    return found->second;
}

QString wordText(const WordKey &key)
{
    const QString word = QString::fromStdString(cp1251::decode(key.Word));
    return key.Stress > 0 ? withStressMark(word, key.Stress) : word;
}

PoleWordGroups groupWords(const textprobe::WordTally &words, int pole, ValueCache &cache)
{
    PoleWordGroups groups;
    for (const auto &[key, occurrences] : words.words()) {
        if (key.Word.size() < 2)
            continue;
        const WordValues &values = cache.of(key);
        switch (leaningOf(values, pole)) {
        case Leaning::For:
            groups.forPole.append({wordText(key), values.onPole(pole), int(occurrences)});
            break;
        case Leaning::Against:
            // The value is the one on the opposite pole, so this group too sorts its strongest
            // words first.
            groups.against.append({wordText(key), values.onPole(oppositePole(pole)), int(occurrences)});
            break;
        case Leaning::None:
            break;
        }
    }
    std::sort(groups.forPole.begin(), groups.forPole.end(), before);
    std::sort(groups.against.begin(), groups.against.end(), before);
    return groups;
}

} // namespace wordpick
