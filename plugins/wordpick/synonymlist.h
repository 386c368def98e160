// The candidates of the synonyms window and of `tarnavel-cli synonyms`: the
// word itself and its synonyms from the thesaurus, each profiled as a word
// without a stress mark is (ё, else the first vowel, carries the stress), and
// ranked by their value on a chosen pole.
//
// The order: by the value on the pole as shown (two decimals), highest first;
// in a tie the word itself first, then the thesaurus order (meanings in order,
// synonyms in order, each synonym once, the word itself not repeated). What
// cannot be analysed as one word (a phrase of several words, a hyphen, a
// letter outside the sound inventory) follows the others without a value, in
// the thesaurus order.
#pragma once

#include "thesaurus.h"
#include "wordvalues.h"

#include <QList>
#include <QString>

#include <string>

namespace wordpick {

struct Candidate
{
    QString text;      // as the thesaurus (or the document, for the word itself) has it
    bool self = false; // the word itself
    int order = 0;     // the word itself 0, then the thesaurus order from 1
    std::string word;  // Windows-1251, as analysed; empty when it cannot be
    int stress = 0;    // the stressed character (from 1), 0 when not analysed
    WordValues values;

    bool analysed() const { return values.analysed; }
    bool isPhrase() const { return text.contains(u' '); }
};

class SynonymList
{
public:
    // The word (as the document has it, possibly with a stress mark) and the
    // thesaurus' entry for it.
    SynonymList(const QString &word, const ThesaurusEntry &entry);

    bool hasSynonyms() const { return m_candidates.size() > 1; }
    const QList<Candidate> &candidates() const { return m_candidates; }
    const Candidate &self() const;
    int pole() const { return m_pole; }

    // Sorts the candidates by their value on the pole.
    void rank(int pole);
    // Moves the stress of a candidate (the position of a vowel, from 1) and
    // sorts again; false when that is no vowel of an analysed candidate.
    bool setStress(int index, int stress);

private:
    QList<Candidate> m_candidates;
    int m_pole = 0;
};

// The stressed vowel of a word marked the way the program shows it: a
// combining acute accent after the stressed character ("бо́р").
QString withStressMark(const QString &word, int stress);

} // namespace wordpick
