#include "inflection.h"

namespace wordpick {

namespace {

// The most letters a synonym gives up for the word's ending.
constexpr qsizetype MaxReplacedLetters = 3;
// The most letters the ending may start before those the word and its
// dictionary form share.
constexpr qsizetype MaxBackedLetters = 2;

qsizetype commonPrefix(const QString &a, const QString &b)
{
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

} // namespace

QString inflectLike(const QString &word, const QStringList &forms, const QString &synonym,
                    const StemsOf &stemsOf)
{
    if (!stemsOf || synonym.contains(u' '))
        return synonym;
    // A stress mark or a soft hyphen is no part of the ending.
    const QString written = lookUpForm(word).toLower();
    const QString lemma = synonym.toLower();
    const auto isFormOfSynonym = [&](const QString &candidate) {
        return candidate != lemma && stemsOf(candidate).contains(lemma);
    };
    for (const QString &form : forms) {
        const QString base = form.toLower();
        if (base == written)
            return synonym; // the word is in its dictionary form
        // Where the ending starts: after the letters both share, or a letter
        // or two before ("страна" to "странах" is "а" made "ах").
        const qsizetype shared = commonPrefix(base, written);
        for (qsizetype split = shared; split >= 1 && split >= shared - MaxBackedLetters; --split) {
            const QString ending = base.mid(split);
            const QString replaced = written.mid(split);
            // The same ending made the same way; then, for an ending of two
            // letters or more, in place of the synonym's last letters. A
            // one-letter ending says too little of the case to put it on a
            // word that ends otherwise ("в лесу", but not "в рощу").
            QList<qsizetype> cuts;
            if (lemma.endsWith(ending))
                cuts << ending.size();
            for (qsizetype cut = 0; cut <= MaxReplacedLetters && replaced.size() >= 2; ++cut)
                if (!cuts.contains(cut))
                    cuts << cut;
            for (qsizetype cut : std::as_const(cuts)) {
                if (cut >= lemma.size())
                    continue;
                const QString candidate = lemma.left(lemma.size() - cut) + replaced;
                if (isFormOfSynonym(candidate))
                    return synonym.left(synonym.size() - cut) + replaced;
            }
        }
    }
    return synonym;
}

QString inflectLike(ThesaurusLanguage language, const QString &word, const QStringList &forms,
                    const QString &synonym)
{
    return inflectLike(word, forms, synonym,
                       [language](const QString &form) { return dictionaryStems(language, form); });
}

} // namespace wordpick
