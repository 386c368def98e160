/*
 * Turns a text into a sound profile and finds the words that fit it, along two separate paths. On
 * the first, soundFigures takes the library's statistics and profileOf reduces them to leading
 * sounds and ranked scale values. On the second, WordTally counts the distinct words and
 * CarrierIndex profiles each once, so that carriersOf can answer for a pole without calculating
 * again. The paths meet only in the pole numbering: an index from TextProfile::Poles is what
 * carriersOf expects. The tally must be filled before the index is built and must outlive it.
 */
#include "textprofile.h"

#include "functionwords.h"

#include "cp1251.h"
#include "fonosemword.h"
#include "wordinput.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace textprobe {

using namespace sonprobe;

namespace {

constexpr unsigned char NoLetter = 0;
constexpr unsigned char SoftHyphen = 0xAD; // in Windows-1251 as in Unicode

// Lower-case Windows-1251 byte of a UTF-16 character; NoLetter for what the
// code page lacks (and for NUL). A table covers Latin and Cyrillic.
unsigned char lowerByte(char16_t ch)
{
    // Filled once, on the first call; C++ makes the initialization of a function's static
    // thread-safe. Characters from U+0500 up, such as typographic punctuation, are converted on
    // each call instead.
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

// An apostrophe as Ukrainian writes it inside a word (сім’я, м'ясо): the
// typewriter's, the typographic one and the modifier letter.
bool isApostrophe(char16_t ch)
{
    return ch == u'\'' || ch == 0x2019 || ch == 0x02BC;
}

// The one byte a word keeps for any of its apostrophes, so that the three
// spellings are one word.
constexpr char WordApostrophe = '\'';
constexpr unsigned char Cp1251Apostrophe = 0x92; // ’

// The rating row of a sound code as the library gives it ("т'", "а").
const double *ratingsOf(const std::string &code)
{
    // Row numbers count from 1 and 0 means no such row, hence the subtraction and the null result
    // that callers must check.
    const int row = FindRatingRow(code);
    return row ? RatingTable[size_t(row) - 1].Ratings : nullptr;
}

std::string codeOf(const SoundRow &row)
{
    return std::string(row.Code, std::min<size_t>(row.CodeLength, sizeof row.Code));
}

double normOf(decltype(&GetNormFreq) normFreq, const std::string &code)
{
    // The library takes a length-prefixed string: "т'" goes in as 2, т, '. The length is capped at
    // 7 so that prefix and code fit the eight bytes.
    unsigned char buffer[8] = {};
    buffer[0] = static_cast<unsigned char>(std::min<size_t>(code.size(), 7));
    std::memcpy(buffer + 1, code.data(), buffer[0]);
    return normFreq ? normFreq(buffer) : 0.0;
}

// The frequency GetRealFreq gave a code.
double frequencyOf(const SoundFigures &figures, const std::string &code)
{
    for (const SoundRow &row : figures.Frequencies)
        if (row.CodeLength > 0 && codeOf(row) == code)
            return row.Value;
    return 0.0;
}

// Whether the active inventory is Ukrainian: it has і.
bool ukrainianInventory()
{
    // A length-prefixed code again: one byte, і. A norm of zero, or a library function that is not
    // set, counts as not Ukrainian.
    const unsigned char code[2] = {1, 0xB3};
    return GetNormFreqProc && GetNormFreqProc(code) != 0.0;
}

} // namespace

SoundFigures soundFigures(const cli::Phonostat &library, const linetext::LineText &text,
                          int threads)
{
    SoundFigures figures;
    // The two tasks share no mutable state here: each has its own cursor over the text and writes
    // a different field of figures, so they may run at the same time.
    const auto count = [&] {
        linetext::LineCursor cursor(text);
        figures.Sounds = library.soundCount(cursor.list());
    };
    const auto frequencies = [&] {
        linetext::LineCursor cursor(text);
        library.realFreq(cursor.list(), figures.Frequencies);
    };
    // 262144 bytes of converted text; below that both tasks run one after the other on the calling
    // thread.
    constexpr size_t kTwoThreadsFrom = size_t(256) << 10;
    if (threads > 1 && text.bytes().size() >= kTwoThreadsFrom) {
        std::thread helper(count);
        frequencies();
        helper.join();
    } else {
        count();
        frequencies();
    }
    // Needs both results, so it must stay after the join. For a text without sounds the stand-out
    // rows stay zeroed and StandingCount stays 0.
    if (figures.Sounds > 0)
        figures.StandingCount =
            library.meanZ(figures.Frequencies, figures.Sounds, figures.Standing);
    return figures;
}

TextProfile profileOf(const SoundFigures &figures, decltype(&GetNormFreq) normFreq)
{
    TextProfile profile;
    profile.Sounds = figures.Sounds;
    if (figures.Sounds == 0)
        return profile;
    // Bounded by the array size as well as by the reported count, so a larger count cannot read
    // past Standing.
    for (int32_t i = 0; i < figures.StandingCount && i < PHONOSTAT_ROWS; ++i) {
        const SoundRow &row = figures.Standing[i];
        if (!(row.Value > 1.0))
            continue; // below its norm
        LeadingSound sound;
        sound.Code = codeOf(row);
        sound.Z = row.Value;
        sound.Frequency = frequencyOf(figures, sound.Code);
        sound.Norm = normOf(normFreq, sound.Code);
        sound.Weight = sound.Frequency - sound.Norm;
        // Both conditions protect the averaging below: positive weights keep the divisor above
        // zero, and a code without a rating row would give a null pointer there.
        if (sound.Weight > 0.0 && ratingsOf(sound.Code))
            profile.Leading.push_back(sound);
    }
    // Stable, so sounds of equal weight keep the order in which the library listed them.
    std::stable_sort(
        profile.Leading.begin(), profile.Leading.end(),
        [](const LeadingSound &a, const LeadingSound &b) { return a.Weight > b.Weight; });
    if (profile.Leading.empty())
        return profile;
    // Weighted mean per scale. With weights 0.02 and 0.01 and ratings 4 and 2.5, the sum is 0.08 +
    // 0.025 = 0.105, divided by 0.03 gives 3.5.
    double total = 0.0;
    std::array<double, ScaleCount> means{};
    for (const LeadingSound &sound : profile.Leading) {
        const double *ratings = ratingsOf(sound.Code);
        total += sound.Weight;
        for (int k = 0; k < ScaleCount; ++k)
            means[size_t(k)] += sound.Weight * ratings[k];
    }
    for (double &mean : means)
        mean /= total;
    RankScaleMeans(means, profile.Values, profile.Poles);
    return profile;
}

TextProfile profileOf(const cli::Phonostat &library, const linetext::LineText &text, int threads)
{
    return profileOf(soundFigures(library, text, threads), library.normFreq);
}

std::unique_ptr<linetext::LineText> unmarkedLines(std::u16string_view text)
{
    // Text without stress marks is the plain case and is converted directly, without the filtered
    // copy.
    if (text.find(StressMark) == text.npos)
        return linetext::LineText::fromUtf16(text.data(), text.size());
    std::u16string unmarked;
    unmarked.reserve(text.size());
    for (char16_t ch : text)
        if (ch != StressMark)
            unmarked += ch;
    return linetext::LineText::fromUtf16(unmarked.data(), unmarked.size());
}

// Closes the current word, if there is one, and resets the state for the next. Calling it between
// words is harmless, so every separator may do so.
void WordTally::finish(std::string &word, int &stress)
{
    if (!word.empty()) {
        // readYo rewrites ё in the word itself, so it has to run before the key is built;
        // otherwise the spellings with ё and with a marked е would be counted apart.
        const int stressed = readYo(word, stress);
        ++m_words[Key{word, stressed}];
    }
    word.clear();
    stress = 0;
}

// Bytes carry no combining accent, so stress stays 0 in the loop and only ё can supply one,
// through finish.
void WordTally::addCp1251(std::string_view text)
{
    std::string word;
    int stress = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const unsigned char lower = cp1251::toLower(byte);
        if (lower == SoftHyphen)
            continue; // an optional break inside a word
        // Kept only between letters: "м'ясо" is one word of five bytes, while the quotes around
        // 'ясо' are dropped, the first because no word has begun, the last because no letter
        // follows.
        if ((byte == WordApostrophe || byte == Cp1251Apostrophe) && !word.empty() &&
            i + 1 < text.size() &&
            isCyrillicLetter(cp1251::toLower(static_cast<unsigned char>(text[i + 1])))) {
            word += WordApostrophe;
            continue;
        }
        if (isCyrillicLetter(lower))
            word += char(lower);
        else
            finish(word, stress);
    }
    // A text may end in a letter, with no separator to close its last word.
    finish(word, stress);
}

void WordTally::addUtf16(std::u16string_view text)
{
    forEachWord(text, [this](size_t, size_t, const Key &key) { ++m_words[key]; });
}

// The key handed to visit is reused for the next word, so a visitor that wants to keep it must
// copy it.
void WordTally::forEachWord(std::u16string_view text,
                            const std::function<void(size_t, size_t, const Key &)> &visit)
{
    Key key{std::string(), 0};
    int stress = 0;
    size_t start = 0, end = 0;
    const auto finish = [&] {
        if (!key.Word.empty()) {
            key.Stress = readYo(key.Word, stress);
            visit(start, end - start, key);
        }
        key.Word.clear();
        stress = 0;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        if (isInvisibleInWord(ch))
            continue; // the word goes on after it
        if (isApostrophe(ch) && !key.Word.empty() && i + 1 < text.size() &&
            isCyrillicLetter(lowerByte(text[i + 1]))) {
            key.Word += WordApostrophe;
            continue;
        }
        if (ch == StressMark) {
            // The word's length is the position of the vowel just added: in "мя́со" the mark
            // arrives after two letters, so the stress is 2 and the span covers five units. Only
            // the first mark after a vowel counts; others are skipped without ending the word.
            if (!key.Word.empty() && Vowels.contains(key.Word.back()) && stress == 0) {
                stress = int(key.Word.size());
                end = i + 1;
            }
            continue;
        }
        const unsigned char lower = lowerByte(ch);
        if (isCyrillicLetter(lower)) {
            if (key.Word.empty())
                start = i;
            key.Word += char(lower);
            // The end moves only on letters and accepted marks, so an invisible character trailing
            // the word stays outside its span.
            end = i + 1;
        } else {
            finish();
        }
    }
    finish();
}

CarrierIndex::CarrierIndex(const WordTally &words)
{
    m_words.reserve(words.words().size());
    // Decided once for the whole index, from the inventory active at this moment.
    const bool ukrainian = ukrainianInventory();
    TFonoSemWord profile;
    for (const auto &[key, occurrences] : words.words()) {
        if (key.Word.size() < 2 || isFunctionWord(key.Word, ukrainian))
            continue; // no meaning of its own
        if (!profile.CheckWord(key.Word))
            continue; // ъ, other alphabets: the word profile refuses them
        profile.Word = key.Word;
        profile.Stress = key.Stress ? key.Stress : FirstVowelPosition(key.Word);
        profile.Calculate();
        if (profile.Poles[0].empty())
            continue;
        // Keeps the address of the tally's key instead of a copy. Elements of an unordered_map
        // stay in place when it grows, but the pointer dies with the tally.
        Profiled p{&key, profile.Stress, occurrences, {}};
        for (int i = 0; i < ScaleCount; ++i) {
            const int pole = PoleIndex(profile.Poles[i]);
            // Results come ranked by strength, so the scale is recovered from the pole: index / 2
            // is the scale, an odd index its second pole. A value v on one pole is 6 - v on the
            // other: 4.2 on pole 6 is stored as 1.8 for scale 3.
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
        // Each word falls on exactly one side of a scale, so it can carry only one of its two
        // poles. The value is mirrored back for a first pole: a stored 1.8 is returned as 4.2.
        const double onSecond = p.SecondPole[scale];
        // The word's own pole on the scale: the second above the pole threshold.
        if ((onSecond > PoleThreshold) != second)
            continue;
        carriers.push_back(
            {p.Key->Word, p.Stress, second ? onSecond : 6 - onSecond, p.Occurrences});
    }
    const auto stronger = [](const Carrier &a, const Carrier &b) {
        if (a.Value != b.Value)
            return a.Value > b.Value;
        if (a.Occurrences != b.Occurrences)
            return a.Occurrences > b.Occurrences;
        return a.Word != b.Word ? a.Word < b.Word : a.Stress < b.Stress;
    };
    // Only the strongest entries are put in order; the rest are cut off unsorted. A limit of 0
    // gives an empty list.
    const size_t kept = std::min(limit, carriers.size());
    std::partial_sort(carriers.begin(), carriers.begin() + kept, carriers.end(), stronger);
    carriers.resize(kept);
    return carriers;
}

} // namespace textprobe
