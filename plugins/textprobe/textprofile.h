// The phonosemantic profile of a whole text, and the words that carry it.
//
// The method. Every letter of the text that stands for a sound of the active
// inventory contributes its rating on each of the 25 scales with the weight
// 1 / (its frequency in ordinary speech); ь, ъ, ё and letters outside the
// inventory are skipped, as the sound statistics skip them. The frequency is
// taken as a word's profile takes it: a vowel's from the vowel frequency table,
// in its stressed form only where the text marks the stress with U+0301 after
// the vowel; a consonant's from GetNormFreq of its sound code, soft when the
// next character is a softening letter. A scale's value is the weighted mean of
// the ratings, rounded and turned into a pole exactly as for a word. So a sound
// weighs in proportion to how much more often it occurs in the text than in
// ordinary speech, and a text of one repeated word gets that word's profile
// without the weights a word gives its first and its stressed letter.
//
// The carriers of a pole are the text's distinct words, each profiled as the
// word plug-in profiles it (stressed on its first vowel unless the text marks
// the stress), ranked by their value on that pole.
//
// Text comes as Windows-1251 bytes or as UTF-16 (which can mark stresses).
// Norms come through sonprobe::GetNormFreqProc. Qt-free.
#pragma once

#include "phonotables.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace textprobe {

using sonprobe::ScaleCount;

// U+0301 COMBINING ACUTE ACCENT, the stress mark.
constexpr char16_t StressMark = 0x0301;

// How often each letter occurs in each of its forms: plain (a vowel without a
// stress mark, a hard or unpaired consonant), soft consonant, stressed vowel.
// Feed a text in as many pieces as convenient; each piece ends a line, so its
// last letter has no follower.
class SoundTally
{
public:
    void addCp1251(std::string_view text);
    void addUtf16(std::u16string_view text);

    enum Form { Plain, Soft, Stressed, FormCount };
    // Lower-case Windows-1251 letter, form.
    std::uint64_t count(unsigned char letter, Form form) const { return m_counts[letter][form]; }
    void add(unsigned char letter, Form form, std::uint64_t n = 1) { m_counts[letter][form] += n; }

private:
    std::array<std::array<std::uint64_t, FormCount>, 256> m_counts{};
};

struct TextProfile
{
    // False when the text holds no letter with a sound: then nothing else is set.
    bool HasSounds = false;
    // The letters that counted.
    std::uint64_t Letters = 0;
    // Ranked from the strongest down, as a word's results; Poles index PoleNames.
    std::array<double, ScaleCount> Values{};
    std::array<int, ScaleCount> Poles{};
};

// The profile of the tallied text. Needs GetNormFreqProc.
TextProfile profileOf(const SoundTally &tally);

// The distinct words of a text with how often each occurs. A word is a run of
// Cyrillic letters (a stress mark inside it belongs to it), lower-cased; a
// marked stress is part of the word's identity.
class WordTally
{
public:
    void addCp1251(std::string_view text);
    void addUtf16(std::u16string_view text);

    struct Key
    {
        std::string Word; // lower-case Windows-1251
        int Stress;       // position from 1 of the marked vowel, 0 unmarked
        bool operator==(const Key &o) const { return Stress == o.Stress && Word == o.Word; }
    };
    struct KeyHash
    {
        size_t operator()(const Key &k) const { return std::hash<std::string>()(k.Word) ^ size_t(k.Stress) * 0x9E3779B9u; }
    };
    const std::unordered_map<Key, std::uint32_t, KeyHash> &words() const { return m_words; }

private:
    void finish(std::string &word, int &stress);
    std::unordered_map<Key, std::uint32_t, KeyHash> m_words;
};

struct Carrier
{
    std::string Word; // lower-case Windows-1251, as the text has it
    int Stress;       // the stressed position used (the marked or the first vowel)
    double Value;     // the word's value on the pole
    std::uint32_t Occurrences;
};

// Every profiled word's value on every pole, computed once for a text.
class CarrierIndex
{
public:
    explicit CarrierIndex(const WordTally &words);
    // The words that carry a pole (an index into PoleNames) most, strongest
    // first (ties: more frequent first, then alphabetical); at most `limit`.
    // Only words whose own result on the scale is this pole are carriers.
    std::vector<Carrier> carriersOf(int pole, size_t limit = 10) const;

private:
    struct Profiled
    {
        const WordTally::Key *Key;
        int Stress;
        std::uint32_t Occurrences;
        std::array<double, ScaleCount> SecondPole; // the value on each scale's second pole
    };
    std::vector<Profiled> m_words;
};

} // namespace textprobe
