/*
 * Cuts text into words, tells from a word's letters which dictionary it calls for, and brings it
 * to the form that dictionary is asked about. Everything works on UTF-16 units and keeps no state
 * between calls. The forward and the backward scan share one set of character tests, so they agree
 * on where a word begins. Spans count from the start of the view passed in, so those taken from a
 * normalised word need not fit the text once marks are dropped.
 */
#include "spelling/spellword.h"

#include <QList>

namespace spelling {

namespace {

constexpr char16_t kAcute = 0x0301; // the stress mark
constexpr char16_t kGrave = 0x0300; // a secondary stress mark
constexpr char16_t kSoftHyphen = 0x00AD;

bool isHyphen(QChar c)
{
    return c == u'-' || c == QChar(0x2010) || c == QChar(0x2011);
}

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == QChar(0x2019) || c == QChar(0x02BC) || c == u'`';
}

bool isJoiner(QChar c)
{
    return isHyphen(c) || isApostrophe(c);
}

bool isMark(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

bool isWordChar(QChar c)
{
    // U+02BC is a letter to Unicode, but an apostrophe to Ukrainian writers.
    if (c == QChar(0x02BC))
        return false;
    return c.isLetterOrNumber() || c == u'_' || c == QChar(kSoftHyphen) || isMark(c);
}

// The lower-case letters of the Russian and the Ukrainian alphabet.
bool isOurLetter(char16_t lower)
{
    // ё, і, ї, є and ґ lie outside the code range а to я, so each is named.
    return (lower >= u'а' && lower <= u'я') || lower == u'ё' || lower == u'і' || lower == u'ї' ||
           lower == u'є' || lower == u'ґ';
}

bool isRussianOnly(char16_t lower)
{
    return lower == u'ы' || lower == u'э' || lower == u'ъ' || lower == u'ё';
}

bool isUkrainianOnly(char16_t lower)
{
    return lower == u'і' || lower == u'ї' || lower == u'є' || lower == u'ґ';
}

} // namespace

bool isWordCharacter(QChar c)
{
    return isWordChar(c);
}

Span nextWord(QStringView text, int from)
{
    const int n = int(text.size());
    // A `from` inside a word yields only the rest of it. Past the end the span keeps `from` as its
    // start, so test the length, not the start.
    int i = qMax(0, from);
    while (i < n && !isWordChar(text[i]))
        ++i;
    const int start = i;
    while (i < n) {
        while (i < n && isWordChar(text[i]))
            ++i;
        // "кто-то" is one span {0, 6}, while "кто--то" gives two and a closing hyphen stays
        // outside.
        if (i + 1 < n && isJoiner(text[i]) && isWordChar(text[i + 1]))
            ++i;
        else
            break;
    }
    return {start, i - start};
}

int wordStartBefore(QStringView text, int position)
{
    int i = qBound(0, position, int(text.size()));
    while (true) {
        while (i > 0 && isWordChar(text[i - 1]))
            --i;
        // In "из-за" position 5 goes to 3, over the hyphen to 2, then to 0; position 3, right
        // after the hyphen, also gives 0.
        if (i >= 2 && isJoiner(text[i - 1]) && isWordChar(text[i - 2]))
            --i;
        else
            return i;
    }
}

Alphabet classify(QStringView word)
{
    int letters = 0;
    bool lower = false;
    bool russian = false;
    bool ukrainian = false;
    for (const QChar c : word) {
        if (c.isDigit() || c == u'_')
            return Alphabet::Unchecked;
        if (isJoiner(c) || !c.isLetter())
            continue;
        const char16_t small = c.toLower().unicode();
        if (!isOurLetter(small))
            return Alphabet::Unchecked; // Latin, Greek, other Cyrillic
        ++letters;
        lower = lower || c.isLower();
        russian = russian || isRussianOnly(small);
        ukrainian = ukrainian || isUkrainianOnly(small);
    }
    // "США" is left alone, but a single capital such as "Я" is checked.
    if (letters == 0 || (letters > 1 && !lower))
        return Alphabet::Unchecked;
    if (russian == ukrainian) // neither, or a mix no dictionary knows
        return Alphabet::Common;
    return russian ? Alphabet::Russian : Alphabet::Ukrainian;
}

QString normalised(QStringView word)
{
    QString out;
    out.reserve(word.size());
    bool marks = false;
    for (const QChar c : word) {
        // Dropped before composing, or и with a grave would merge into the letter ѝ.
        if (c == QChar(kAcute) || c == QChar(kGrave) || c == QChar(kSoftHyphen))
            continue;
        if (isApostrophe(c))
            out += u'\'';
        else if (isHyphen(c))
            out += u'-';
        else
            out += c;
        marks = marks || isMark(c);
    }
    // A letter typed as a base letter and a combining mark (и + U+0306).
    return marks ? out.normalized(QString::NormalizationForm_C) : out;
}

QList<Span> hyphenParts(QStringView word)
{
    QList<Span> parts;
    int start = 0;
    for (int i = 0; i <= word.size(); ++i) {
        // The end closes the last part, and is tested first so that `word[i]` is never read there.
        // Empty parts are skipped: "из-" gives only {0, 2}.
        if (i == word.size() || isHyphen(word[i])) {
            if (i > start)
                parts.append({start, i - start});
            start = i + 1;
        }
    }
    return parts;
}

} // namespace spelling
