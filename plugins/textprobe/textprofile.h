// The phonosemantic profile of a whole text, from its leading sounds, and the
// words that carry it.
//
// The method. A text's sound colouring is carried by the sounds it uses more
// often than ordinary speech does, its leading sounds:
// 1. The text's sound statistics come from phonostat.so exactly as the sounds
//    window gets them: N = GetSoundCharCount, each sound's frequency from
//    GetRealFreq (rounded as the library returns it), and the sounds that
//    stand out from GetMeanSoundChar_Z with that N.
// 2. The leading sounds are those of the stand-out set whose z value (as the
//    library returns it) is above 1. Each weighs w = its frequency minus its
//    norm (GetNormFreq): its excess over ordinary speech.
// 3. A scale's value is the sum of w × the sound's rating on that scale,
//    divided by the sum of w. The rating is the word profile's rating of the
//    sound code (a soft consonant its own row; with UKR the same rows as for
//    words).
// 4. Rounding, poles, ranking (ties included) and significance are those of a
//    word (sonprobe::RankScaleMeans): values of 3.4 and more are significant.
// A text without sounds has no profile, nor has a text none of whose sounds
// occurs more often than its norm. Stress marks do not enter the method, which
// works on letter statistics: callers drop them (unmarkedLines).
//
// Why not every sound: weighting every sound of a text, however it is
// weighted, averages over the whole inventory; over a text of more than a few
// hundred sounds that average is the mean rating of the language's sounds, the
// same for every text. Only the excess over the norm tells texts apart.
//
// The carriers of a pole are the text's distinct words, each profiled as the
// word plug-in profiles it (stressed on its first vowel unless the text marks
// the stress or the word has ё), ranked by their value on that pole. Words of
// one letter and function words (prepositions, conjunctions, particles,
// pronouns: the table in functionwords.cpp) carry no meaning of their own and
// are left out.
//
// Text comes as Windows-1251 lines (linetext) for the method, as Windows-1251
// bytes or UTF-16 (which can mark stresses) for the words. Qt-free.
#pragma once

#include "linetext.h"
#include "phonostatlib.h"
#include "phonotables.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace textprobe {

using sonprobe::ScaleCount;

// U+0301 COMBINING ACUTE ACCENT, the stress mark.
constexpr char16_t StressMark = 0x0301;

// A sound the text uses more often than ordinary speech.
struct LeadingSound
{
    std::string Code;     // Windows-1251, as the library gives it ("л'")
    double Frequency = 0; // GetRealFreq
    double Norm = 0;      // GetNormFreq
    double Z = 0;         // GetMeanSoundChar_Z, above 1
    double Weight = 0;    // Frequency - Norm, above 0; × 100 the excess in percentage points
};

struct TextProfile
{
    // GetSoundCharCount of the text; 0 when it has no sounds, and then nothing
    // else is set.
    std::uint32_t Sounds = 0;
    // Strongest excess first (equal ones in table order). Empty when no sound
    // occurs more often than its norm, and then the text has no values.
    std::vector<LeadingSound> Leading;
    // Ranked from the strongest down, as a word's results; Poles index PoleNames.
    std::array<double, ScaleCount> Values{};
    std::array<int, ScaleCount> Poles{};

    bool hasSounds() const { return Sounds > 0; }
    bool hasValues() const { return !Leading.empty(); }
};

// What the method reads from the library about one text.
struct SoundFigures
{
    std::uint32_t Sounds = 0;                  // GetSoundCharCount
    SoundRow Frequencies[PHONOSTAT_ROWS] = {}; // GetRealFreq, in table order
    SoundRow Standing[PHONOSTAT_ROWS] = {};    // GetMeanSoundChar_Z
    std::int32_t StandingCount = 0;
};

// Asks the library about the text; with `threads` > 1 the count and the
// frequencies of a long text are taken at once.
SoundFigures soundFigures(const cli::Phonostat &library, const linetext::LineText &text,
                          int threads = 1);

// The method on the library's figures; `normFreq` is GetNormFreq.
TextProfile profileOf(const SoundFigures &figures, decltype(&GetNormFreq) normFreq);

// Both steps.
TextProfile profileOf(const cli::Phonostat &library, const linetext::LineText &text,
                      int threads = 1);

// UTF-16 text (an editor's) as the method's lines, its stress marks dropped.
std::unique_ptr<linetext::LineText> unmarkedLines(std::u16string_view text);

// The distinct words of a text with how often each occurs. A word is a run of
// Cyrillic letters (a stress mark inside it belongs to it, so does an
// apostrophe between two of its letters, kept as "'" however it was written;
// a soft hyphen or a zero-width character inside it is passed over),
// lower-cased, with ё read as е carrying the stress (sonprobe::readYo); a
// marked stress is part of the word's identity.
class WordTally
{
public:
    void addCp1251(std::string_view text);
    void addUtf16(std::u16string_view text);

    struct Key
    {
        std::string Word; // lower-case Windows-1251
        int Stress;       // position from 1 of the marked (or ё's) vowel, 0 unmarked
        bool operator==(const Key &o) const { return Stress == o.Stress && Word == o.Word; }
    };
    struct KeyHash
    {
        size_t operator()(const Key &k) const
        {
            return std::hash<std::string>()(k.Word) ^ size_t(k.Stress) * 0x9E3779B9u;
        }
    };
    const std::unordered_map<Key, std::uint32_t, KeyHash> &words() const { return m_words; }

    // Each word of UTF-16 text as addUtf16 reads it: where it lies (in UTF-16
    // units, its stress marks included) and its key, in text order.
    static void forEachWord(std::u16string_view text,
                            const std::function<void(size_t start, size_t length, const Key &key)> &visit);

private:
    void finish(std::string &word, int &stress);
    std::unordered_map<Key, std::uint32_t, KeyHash> m_words;
};

struct Carrier
{
    std::string Word; // lower-case Windows-1251, as the text has it (ё as е)
    int Stress;       // the stressed position used (the marked, ё's or the first vowel)
    double Value;     // the word's value on the pole
    std::uint32_t Occurrences;
};

// Every profiled word's value on every pole, computed once for a text. Words
// of one letter and function words of the active inventory's language are
// left out.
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
