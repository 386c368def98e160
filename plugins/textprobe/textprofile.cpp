#include "textprofile.h"

#include "cp1251.h"
#include "fonosemword.h"

#include <algorithm>

namespace textprobe {

using namespace sonprobe;

namespace {

constexpr unsigned char NoLetter = 0;

// Lower-case Windows-1251 byte of a UTF-16 character; NoLetter for what the
// code page lacks (and for NUL). A table covers Latin and Cyrillic.
unsigned char lowerByte(char16_t ch)
{
    static const auto table = [] {
        std::array<unsigned char, 0x500> t{};
        for (char16_t c = 0; c < t.size(); ++c) {
            const int b = cp1251::fromUnicode(c);
            t[c] = b <= 0 ? NoLetter : cp1251::toLower(static_cast<unsigned char>(b));
        }
        return t;
    }();
    if (ch < table.size())
        return table[ch];
    const int b = cp1251::fromUnicode(ch);
    return b <= 0 ? NoLetter : cp1251::toLower(static_cast<unsigned char>(b));
}

bool isCyrillicLetter(unsigned char lower)
{
    // а-я, ё, і, ї, є, ґ, ў, ј, ђ ... : every lower-case letter of the upper half.
    return lower >= 0x80 && cp1251::toUpper(lower) != lower;
}

// Paired consonants have a soft form (and so, harmlessly, do signs and
// non-letters, which never reach the profile).
bool hasSoftForm(unsigned char letter)
{
    return !Vowels.contains(letter) && !UnpairedConsonants.contains(letter);
}

SoundTally::Form formOf(unsigned char letter, unsigned char follower)
{
    return hasSoftForm(letter) && SofteningLetters.contains(follower) ? SoundTally::Soft : SoundTally::Plain;
}

// Whether the active inventory has the letter's sound (as the word check asks).
bool inInventory(unsigned char letter)
{
    const unsigned char code[2] = {1, letter};
    return GetNormFreqProc && GetNormFreqProc(code) != 0.0;
}

double normOf(unsigned char letter, SoundTally::Form form)
{
    if (Vowels.contains(letter)) {
        const char code[2] = {char(letter), '/'};
        const int row = FindVowelRow({code, form == SoundTally::Stressed ? 2u : 1u});
        return row ? VowelFreqTable[row - 1].Value : 0.0;
    }
    const unsigned char code[3] = {static_cast<unsigned char>(form == SoundTally::Soft ? 2 : 1), letter, '\''};
    return GetNormFreqProc ? GetNormFreqProc(code) : 0.0;
}

const double *ratingsOf(unsigned char letter, SoundTally::Form form)
{
    // Vowels are rated by the letter alone, stressed or not.
    const char code[2] = {char(letter), '\''};
    const int row = FindRatingRow({code, form == SoundTally::Soft ? 2u : 1u});
    return row ? RatingTable[row - 1].Ratings : nullptr;
}

} // namespace

void SoundTally::addCp1251(std::string_view text)
{
    // A histogram of (lower-case letter, whether the next character softens),
    // in four interleaved copies so that neighbouring increments do not wait
    // for each other; folded into the forms at the end.
    static const auto tables = [] {
        struct
        {
            unsigned char lower[256];
            unsigned char softens[256];
        } t;
        for (int b = 0; b < 256; ++b) {
            t.lower[b] = cp1251::toLower(static_cast<unsigned char>(b));
            t.softens[b] = SofteningLetters.contains(t.lower[b]) ? 1 : 0;
        }
        return t;
    }();
    const size_t n = text.size();
    if (n == 0)
        return;
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    std::vector<std::uint64_t> pairs(4 * 512, 0);
    size_t i = 0;
    for (; i + 4 < n; i += 4) {
        ++pairs[0 * 512 + tables.lower[bytes[i]] * 2 + tables.softens[bytes[i + 1]]];
        ++pairs[1 * 512 + tables.lower[bytes[i + 1]] * 2 + tables.softens[bytes[i + 2]]];
        ++pairs[2 * 512 + tables.lower[bytes[i + 2]] * 2 + tables.softens[bytes[i + 3]]];
        ++pairs[3 * 512 + tables.lower[bytes[i + 3]] * 2 + tables.softens[bytes[i + 4]]];
    }
    for (; i + 1 < n; ++i)
        ++pairs[tables.lower[bytes[i]] * 2 + tables.softens[bytes[i + 1]]];
    ++pairs[tables.lower[bytes[n - 1]] * 2]; // the last letter has no follower
    for (int letter = 0; letter < 256; ++letter) {
        std::uint64_t hard = 0, beforeSoftening = 0;
        for (int copy = 0; copy < 4; ++copy) {
            hard += pairs[copy * 512 + letter * 2];
            beforeSoftening += pairs[copy * 512 + letter * 2 + 1];
        }
        const auto l = static_cast<unsigned char>(letter);
        m_counts[letter][Plain] += hard;
        m_counts[letter][hasSoftForm(l) ? Soft : Plain] += beforeSoftening;
    }
}

void SoundTally::addUtf16(std::u16string_view text)
{
    // A letter is counted once its follower is known; a stress mark turns the
    // vowel before it into its stressed form and is no follower itself.
    bool pending = false;
    unsigned char letter = NoLetter;
    Form form = Plain;
    for (char16_t ch : text) {
        if (ch == StressMark) {
            if (pending && Vowels.contains(letter))
                form = Stressed;
            continue;
        }
        const unsigned char next = lowerByte(ch);
        if (pending)
            ++m_counts[letter][form == Stressed ? Stressed : formOf(letter, next)];
        letter = next;
        form = Plain;
        pending = true;
    }
    if (pending)
        ++m_counts[letter][form];
}

TextProfile profileOf(const SoundTally &tally)
{
    TextProfile profile;
    double total = 0.0;
    std::array<double, ScaleCount> sums{};
    for (int letter = 0x80; letter < 256; ++letter) {
        for (int f = 0; f < SoundTally::FormCount; ++f) {
            const auto form = SoundTally::Form(f);
            const std::uint64_t count = tally.count(static_cast<unsigned char>(letter), form);
            if (count == 0 || letter == SoftSign || !inInventory(static_cast<unsigned char>(letter)))
                continue;
            const double frequency = normOf(static_cast<unsigned char>(letter), form);
            const double *ratings = ratingsOf(static_cast<unsigned char>(letter), form);
            if (!(frequency > 0.0) || !ratings)
                continue; // no sound of the inventory
            const double weight = double(count) / frequency;
            total += weight;
            for (int k = 0; k < ScaleCount; ++k)
                sums[k] += ratings[k] * weight;
            profile.Letters += count;
        }
    }
    if (profile.Letters == 0)
        return profile;
    for (int k = 0; k < ScaleCount; ++k)
        sums[k] /= total;
    RankScaleMeans(sums, profile.Values, profile.Poles);
    profile.HasSounds = true;
    return profile;
}

void WordTally::finish(std::string &word, int &stress)
{
    if (!word.empty())
        ++m_words[Key{word, stress}];
    word.clear();
    stress = 0;
}

void WordTally::addCp1251(std::string_view text)
{
    std::string word;
    int stress = 0;
    for (char c : text) {
        const unsigned char lower = cp1251::toLower(static_cast<unsigned char>(c));
        if (isCyrillicLetter(lower))
            word += char(lower);
        else
            finish(word, stress);
    }
    finish(word, stress);
}

void WordTally::addUtf16(std::u16string_view text)
{
    std::string word;
    int stress = 0;
    for (char16_t ch : text) {
        if (ch == StressMark) {
            if (!word.empty() && Vowels.contains(word.back()) && stress == 0)
                stress = int(word.size());
            continue;
        }
        const unsigned char lower = lowerByte(ch);
        if (isCyrillicLetter(lower))
            word += char(lower);
        else
            finish(word, stress);
    }
    finish(word, stress);
}

CarrierIndex::CarrierIndex(const WordTally &words)
{
    m_words.reserve(words.words().size());
    TFonoSemWord profile;
    for (const auto &[key, occurrences] : words.words()) {
        if (!profile.CheckWord(key.Word))
            continue; // ё, ъ, other alphabets: the word profile refuses them
        profile.Word = key.Word;
        profile.Stress = key.Stress ? key.Stress : FirstVowelPosition(key.Word);
        profile.Calculate();
        if (profile.Poles[0].empty())
            continue;
        Profiled p{&key, profile.Stress, occurrences, {}};
        for (int i = 0; i < ScaleCount; ++i) {
            const int pole = PoleIndex(profile.Poles[i]);
            p.SecondPole[pole / 2] = pole % 2 ? profile.Values[i] : 6 - profile.Values[i];
        }
        m_words.push_back(p);
    }
}

std::vector<Carrier> CarrierIndex::carriersOf(int pole, size_t limit) const
{
    std::vector<Carrier> carriers;
    if (pole < 0 || pole >= 2 * ScaleCount)
        return carriers;
    const int scale = pole / 2;
    const bool second = pole % 2;
    for (const Profiled &p : m_words) {
        const double onSecond = p.SecondPole[scale];
        // The word's own pole on the scale: the second above the pole threshold.
        if ((onSecond > PoleThreshold) != second)
            continue;
        carriers.push_back({p.Key->Word, p.Stress, second ? onSecond : 6 - onSecond, p.Occurrences});
    }
    const auto stronger = [](const Carrier &a, const Carrier &b) {
        if (a.Value != b.Value)
            return a.Value > b.Value;
        if (a.Occurrences != b.Occurrences)
            return a.Occurrences > b.Occurrences;
        return a.Word != b.Word ? a.Word < b.Word : a.Stress < b.Stress;
    };
    const size_t kept = std::min(limit, carriers.size());
    std::partial_sort(carriers.begin(), carriers.begin() + kept, carriers.end(), stronger);
    carriers.resize(kept);
    return carriers;
}

} // namespace textprobe
