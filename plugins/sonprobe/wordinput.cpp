/*
 * Reads a word given as UTF-8 into Windows-1251 bytes and finds its stressed position. decoded()
 * turns the text into code points and cuts blanks and punctuation off both ends; readEnteredWord
 * then goes through the rest once, folding combining marks into letters and noting stress marks,
 * and readYo settles the stress. Mistakes in the marks are reported in Problem, and the word is
 * filled in all the same.
 */
#include "wordinput.h"

#include "phonotables.h"

#include "cp1251.h"

#include <vector>

namespace sonprobe {
namespace {

constexpr char32_t CombiningAcute = 0x0301;
constexpr char32_t CombiningBreve = 0x0306;
constexpr char32_t CombiningDiaeresis = 0x0308;
constexpr unsigned char SmallYo = 0xB8, CapitalYo = 0xA8;
constexpr unsigned char SmallIe = 0xE5, CapitalIe = 0xC5;
constexpr unsigned char SmallI = 0xE8;

bool isBlank(char32_t ch)
{
    return ch <= 0x20 || ch == 0x7F || ch == 0x85 || ch == 0xA0 || ch == 0xAD || ch == 0x1680 ||
           (ch >= 0x2000 && ch <= 0x200F) || ch == 0x2028 || ch == 0x2029 || ch == 0x202F ||
           ch == 0x205F || ch == 0x2060 || ch == 0x3000 || ch == 0xFEFF;
}

// Punctuation and the like around a word: ASCII other than letters, digits and
// "+" (a stress mark for the command line), quotes and marks of Latin-1, and
// the General Punctuation block (dashes, quotes, ellipsis, ...).
bool isPunctuation(char32_t ch)
{
    if (ch < 0x80)
        return ch != '+' && !(ch >= '0' && ch <= '9') && !(ch >= 'A' && ch <= 'Z') &&
               !(ch >= 'a' && ch <= 'z');
    switch (ch) {
    case 0xA1: // ¡
    case 0xA7: // §
    case 0xAB: // «
    case 0xB6: // ¶
    case 0xB7: // ·
    case 0xBB: // »
    case 0xBF: // ¿
        return true;
    default:
        return ch >= 0x2010 && ch <= 0x205E;
    }
}

bool isAround(char32_t ch)
{
    return isBlank(ch) || isPunctuation(ch);
}

std::u32string decoded(std::string_view utf8)
{
    std::u32string chars;
    size_t pos = 0;
    while (pos < utf8.size())
        chars += cp1251::nextUtf8(utf8, pos);
    size_t first = 0, last = chars.size();
    // Input of nothing but blanks and punctuation ends with first equal to last and gives an empty
    // string.
    while (first < last && isAround(chars[first]))
        ++first;
    while (last > first && isAround(chars[last - 1]))
        --last;
    return chars.substr(first, last - first);
}

unsigned char lastByte(const std::string &word)
{
    return static_cast<unsigned char>(word.back());
}

} // namespace

bool isInvisibleInWord(char32_t ch)
{
    return ch == 0xAD || (ch >= 0x200B && ch <= 0x200F) || ch == 0x2060 || ch == 0xFEFF;
}

// Replaces ё by е in place and lets the first ё stand in for a missing stress mark: "ёлка" becomes
// "елка" with stress 1. An explicit mark wins over it, and 0 comes back when there is neither.
int readYo(std::string &word, int markedStress)
{
    int first = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (c != SmallYo && c != CapitalYo)
            continue;
        word[i] = char(c == SmallYo ? SmallIe : CapitalIe);
        if (first == 0)
            first = int(i) + 1;
    }
    return markedStress > 0 ? markedStress : first;
}

EnteredWord readEnteredWord(std::string_view utf8, bool plusMarks)
{
    EnteredWord result;
    std::string &word = result.Word;
    int marks = 0, marked = 0;
    bool plusPending = false;
    for (const char32_t ch : decoded(utf8)) {
        if (isInvisibleInWord(ch))
            continue;
        // An acute follows its vowel, so the last letter read is the marked one; a "+" stands
        // before it and has to wait for the next letter. Both "зам+ок" and "замок" with an acute
        // after its "о" give position 4.
        if (ch == CombiningAcute || (plusMarks && ch == '+')) {
            ++marks;
            if (ch == '+')
                plusPending = true;
            else if (word.empty())
                result.Problem = "the stress mark stands before any letter";
            else
                marked = int(word.size());
            continue;
        }
        if (ch == CombiningBreve && !word.empty() && cp1251::toLower(lastByte(word)) == SmallI) {
            // й comes directly after и in Windows-1251 in either case, so adding 1 works for the
            // capital too.
            word.back() = char(lastByte(word) + 1); // и + breve is й
            continue;
        }
        if (ch == CombiningDiaeresis && !word.empty() &&
            cp1251::toLower(lastByte(word)) == SmallIe) {
            word.back() =
                char(lastByte(word) == SmallIe ? SmallYo : CapitalYo); // е + diaeresis is ё
            continue;
        }
        const int byte = cp1251::fromUnicode(ch);
        // A character without a Windows-1251 code becomes "?", so it still takes one byte and the
        // positions after it stay right.
        word += byte < 0 ? '?' : char(byte);
        if (plusPending) {
            marked = int(word.size());
            plusPending = false;
        }
    }
    // Runs before the vowel check below, so a mark on ё is tested as е. A stress taken from ё
    // alone leaves Marked false.
    result.Stress = readYo(word, marked);
    result.Marked = marked > 0;
    // A mark before any letter was reported in the loop and takes precedence over the problems
    // below.
    if (!result.Problem.empty())
        return result;
    if (plusPending)
        result.Problem = "the stress mark \"+\" stands at the end of the word";
    else if (marks > 1)
        result.Problem = "the word has more than one stress mark";
    else if (marked > 0 && !Vowels.contains(cp1251::toLower(
                               static_cast<unsigned char>(word[size_t(marked) - 1]))))
        result.Problem = "the stress mark is not on a vowel";
    return result;
}

} // namespace sonprobe
