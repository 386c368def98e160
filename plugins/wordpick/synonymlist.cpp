/*
 * Builds the list of a word and its synonyms and keeps it sorted by value on a pole. candidate()
 * profiles a text that reads as a single word, the constructor drops repeats, and rank() orders
 * the result. setStress() works out one profile anew and ranks again, so an index taken before a
 * ranking may name another candidate after it.
 */
#include "synonymlist.h"

#include "fonosemword.h"
#include "phonotables.h"

#include "cp1251.h"

#include <QSet>

#include <algorithm>

namespace wordpick {

namespace {

Candidate candidate(const QString &text, bool self, int order)
{
    Candidate c;
    c.text = text;
    c.self = self;
    c.order = order;
    if (text.contains(u' '))
        return c; // a phrase: not one word of the profile
    const ReadWord read = readWord(text);
    if (!read.valid)
        return c;
    const int stress = read.stress > 0 ? read.stress : sonprobe::FirstVowelPosition(read.word);
    c.values = profile(read.word, stress);
    if (c.values.analysed) {
        // Filled only after a successful analysis, so a candidate without values keeps an empty
        // word and stress 0.
        c.word = read.word;
        c.stress = stress;
    }
    return c;
}

// The text with its stress mark, ё as it is, written as in the list.
QString plainWord(const QString &text)
{
    QString out = text;
    out.remove(QChar(0x0301));
    return out;
}

} // namespace

SynonymList::SynonymList(const QString &word, const ThesaurusEntry &entry)
{
    m_candidates << candidate(word.trimmed(), true, 0);
    // The headwords are added as seen too: for "нежной" found under "нежный", neither of them
    // comes up as a synonym.
    QSet<QString> seen{plainWord(word.trimmed()).toLower()};
    for (const QString &headword : entry.headwords)
        seen.insert(headword.toLower());
    int order = 1;
    for (const Meaning &meaning : entry.meanings) {
        for (const QString &synonym : meaning.synonyms) {
            const QString key = synonym.toLower();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            m_candidates << candidate(synonym, false, order++);
        }
    }
    rank(m_pole);
}

const Candidate &SynonymList::self() const
{
    for (const Candidate &c : m_candidates)
        if (c.self)
            return c;
    return m_candidates.front();
}

void SynonymList::rank(int pole)
{
    m_pole = pole;
    std::sort(m_candidates.begin(), m_candidates.end(), [pole](const Candidate &a, const Candidate &b) {
        if (a.analysed() != b.analysed())
            return a.analysed();
        if (a.analysed()) {
            const int va = a.values.onPole(pole);
            const int vb = b.values.onPole(pole);
            if (va != vb)
                return va > vb;
        }
        // Orders are unique, so the result is fully determined even though std::sort is not
        // stable.
        return a.order < b.order;
    });
}

bool SynonymList::setStress(int index, int stress)
{
    if (index < 0 || index >= m_candidates.size())
        return false;
    Candidate &c = m_candidates[index];
    // Positions count from 1: in "замок" 4 picks "о" and passes, 3 picks "м" and is refused.
    if (!c.analysed() || stress < 1 || stress > int(c.word.size()) ||
        !sonprobe::Vowels.contains(cp1251::toLower(static_cast<unsigned char>(c.word[size_t(stress - 1)]))))
        return false;
    c.stress = stress;
    c.values = profile(c.word, stress);
    rank(m_pole);
    return true;
}

QString withStressMark(const QString &word, int stress)
{
    QString plain = word;
    plain.remove(QChar(0x0301));
    // A position outside the word, 0 included, gives the word without a mark.
    if (stress < 1 || stress > plain.size())
        return plain;
    return plain.left(stress) + QChar(0x0301) + plain.mid(stress);
}

} // namespace wordpick
