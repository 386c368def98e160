#include "letterscan.h"

#include "cp1251.h"

#include <vector>

namespace phonostat {

LetterScanner::LetterScanner(const Inventory &inv)
{
    m_row.fill(-1);
    m_softens.fill(0);
    m_isVowel.fill(0);
    m_hasSoft.fill(0);
    for (int b = 0; b < 256; ++b) {
        const unsigned char lower = cp1251::toLower(static_cast<unsigned char>(b));
        m_softens[b] = softeningLetters().test(lower);
        m_isVowel[b] = vowels().test(lower);
        // Rows 1..15 first, then 31..active count; rows 16..30 hold two-letter
        // codes and never match a single letter. The first match wins.
        auto matches = [&](int r) {
            return inv.rows[r].CodeLength == 1 &&
                   static_cast<unsigned char>(inv.rows[r].Code[0]) == lower;
        };
        for (int r = 0; r < kPairedRows && m_row[b] < 0; ++r)
            if (matches(r))
                m_row[b] = int8_t(r);
        for (int r = kSingleStart; r < inv.activeCount && m_row[b] < 0; ++r)
            if (matches(r))
                m_row[b] = int8_t(r);
    }
    // A letter before a softening letter is soft unless it is a vowel or an
    // unpaired consonant; with this table only rows 1..15 qualify, and their
    // soft partner is 15 rows on.
    for (int r = 0; r < kPairedRows; ++r) {
        const unsigned char c = static_cast<unsigned char>(inv.rows[r].Code[0]);
        m_hasSoft[r] = !unpairedConsonants().test(c) && !vowels().test(c);
    }
}

void LetterScanner::addLine(const unsigned char *line, size_t length, PairHistogram &pairs,
                            const uint8_t *softens)
{
    if (length == 0)
        return;
    uint64_t *even = pairs.data(), *odd = pairs.data() + 512;
    size_t i = 0;
    for (; i + 2 < length; i += 2) {
        ++even[(line[i] << 1) | softens[line[i + 1]]];
        ++odd[(line[i + 1] << 1) | softens[line[i + 2]]];
    }
    for (; i + 1 < length; ++i)
        ++even[(line[i] << 1) | softens[line[i + 1]]];
    ++even[line[length - 1] << 1]; // the last letter of a line is never soft
}

void LetterScanner::toRows(const PairHistogram &pairs, std::array<uint64_t, kRows> &counts) const
{
    counts.fill(0);
    for (int b = 0; b < 256; ++b) {
        const int r = m_row[b];
        if (r < 0)
            continue;
        counts[r] += pairs[b << 1] + pairs[512 + (b << 1)];
        counts[m_hasSoft[r] ? r + kPairedRows : r] +=
            pairs[(b << 1) | 1] + pairs[512 + ((b << 1) | 1)];
    }
}

uint32_t LetterScanner::vowelCount(const unsigned char *line, size_t length) const
{
    uint32_t n = 0;
    for (size_t i = 0; i < length; ++i)
        n += m_isVowel[line[i]];
    return n;
}

void LetterScanner::countText(const LineList *text, std::array<uint64_t, kRows> &counts) const
{
    PairHistogram pairs{};
    if (text && text->Count && text->Line) {
        const int32_t lines = text->Count(text->Context);
        for (int32_t i = 0; i < lines; ++i) {
            int32_t length = 0;
            const char *line = text->Line(text->Context, i, &length);
            if (line && length > 0)
                addLine(reinterpret_cast<const unsigned char *>(line), size_t(length), pairs);
        }
    }
    toRows(pairs, counts);
}

const LetterScanner &scanner()
{
    static const LetterScanner s(inventory());
    return s;
}

} // namespace phonostat
