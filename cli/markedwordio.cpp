/*
 * Turns a typed word into a phonosemantic profile and writes profiles as text or JSON. The stress
 * fields from readMarkedWord go to chooseStress, and the position it accepts goes with the word to
 * computeProfile, whose ranked result the writers take. Inside, a word is one byte to a character,
 * so a stress position is a byte position counted from 1. The writers add to the end of the
 * caller's string and never clear it, so many words can share one buffer.
 */
#include "markedwordio.h"

#include "cp1251.h"
#include "wordinput.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace cli {

namespace {

// A plain char may be signed, which would make a Cyrillic letter of Windows-1251 negative; the
// cast keeps it between 128 and 255.
unsigned char byteOf(char c)
{
    return static_cast<unsigned char>(c);
}

bool isVowel(char c)
{
    return sonprobe::Vowels.contains(cp1251::toLower(byteOf(c)));
}

// The pole indexes of a word's ranked poles.
std::array<int, sonprobe::ScaleCount> poleIndexes(const sonprobe::TFonoSemWord &profile)
{
    std::array<int, sonprobe::ScaleCount> poles{};
    for (int i = 0; i < sonprobe::ScaleCount; ++i)
        poles[size_t(i)] = sonprobe::PoleIndex(profile.Poles[i]);
    return poles;
}

} // namespace

MarkedWord readMarkedWord(std::string_view utf8)
{
    const sonprobe::EnteredWord entered = sonprobe::readEnteredWord(utf8, true);
    // Only one of the two stress fields is filled, depending on whether a mark was found; the
    // other stays 0, so chooseStress can rank --stress between them.
    MarkedWord result;
    result.word = entered.Word;
    (entered.Marked ? result.markedStress : result.impliedStress) = entered.Stress;
    result.problem = entered.Problem;
    return result;
}

bool chooseStress(const std::string &word, int markedStress, int given, int *stress,
                  std::string *problem, int impliedStress)
{
    // A mark and --stress may stand together when they agree: 3 with 3 passes, 3 with 2 is
    // refused. Zero counts as a given position; only a negative number means none.
    if (markedStress > 0 && given >= 0 && given != markedStress) {
        *problem = "the stress mark is on position " + std::to_string(markedStress) +
                   ", --stress gives " + std::to_string(given);
        return false;
    }
    int vowels = 0;
    const int first = sonprobe::FirstVowelPosition(word, &vowels);
    const int position = markedStress > 0    ? markedStress
                         : given >= 0        ? given
                         : impliedStress > 0 ? impliedStress
                                             : first;
    // A word without vowels gets stress 0, by default or by --stress 0. If the word has vowels,
    // --stress 0 goes on to the check below and is refused.
    if (position == 0 && vowels == 0) {
        *stress = 0;
        return true;
    }
    // The range is tested before the word is indexed: in a word of five letters, position 5 reads
    // index 4, and 6 is refused without a read.
    if (position < 1 || position > int(word.size()) || !isVowel(word[size_t(position) - 1])) {
        *problem = markedStress > 0 ? "the stress mark is not on a vowel"
                                    : "--stress " + std::to_string(position) +
                                          " is not the position of a vowel of the word";
        return false;
    }
    *stress = position;
    return true;
}

sonprobe::TFonoSemWord computeProfile(const std::string &word, int stress)
{
    sonprobe::TFonoSemWord profile;
    profile.Word = word;
    profile.Stress = stress;
    profile.Calculate();
    return profile;
}

// A value of the profile as "4.22". The values are already rounded to two
// decimals through text, so a correctly rounded fixed formatting gives back
// exactly that text, at a fraction of the cost of going through text again.
void appendValue(std::string &out, double value)
{
    // to_chars writes no terminating zero, so result.ptr marks the end. It also ignores the
    // locale, so the decimal sign is a point, as JSON requires.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    out.append(text, result.ptr);
}

// The pole names in UTF-8, decoded once.
void appendPoleName(std::string &out, int pole)
{
    static const auto names = [] {
        std::array<std::string, 2 * sonprobe::ScaleCount> utf8;
        for (size_t i = 0; i < utf8.size(); ++i)
            utf8[i] = cp1251::decode(sonprobe::PoleNames[i]);
        return utf8;
    }();
    if (pole >= 0 && pole < int(names.size()))
        out += names[size_t(pole)];
}

void appendEntryLines(std::string &out, const double *values, const int *poles)
{
    for (int i = 0; i < sonprobe::ScaleCount; ++i) {
        appendPoleName(out, poles[i]);
        out += '\t';
        appendValue(out, values[i]);
        out += '\n';
    }
}

void appendEntriesJson(std::string &out, const double *values, const int *poles)
{
    out += '[';
    for (int i = 0; i < sonprobe::ScaleCount; ++i) {
        out += i ? ",{\"pole\":\"" : "{\"pole\":\"";
        appendPoleName(out, poles[i]);
        out += "\",\"scale\":";
        // Two neighbouring pole indexes share one scale, numbered from 1: poles 0 and 1 give 1,
        // poles 4 and 5 give 3.
        out += std::to_string(poles[i] / 2 + 1);
        out += ",\"value\":";
        appendValue(out, values[i]);
        out += ",\"significant\":";
        out += values[i] >= sonprobe::SignificanceThreshold ? "true}" : "false}";
    }
    out += ']';
}

void appendProfileLines(std::string &out, const sonprobe::TFonoSemWord &profile)
{
    // The array from poleIndexes is a temporary that lives until this call ends; that is enough,
    // since appendEntryLines keeps no pointer to it.
    appendEntryLines(out, profile.Values.data(), poleIndexes(profile).data());
}

void appendProfileRow(std::string &out, std::string_view given,
                      const sonprobe::TFonoSemWord &profile)
{
    out += given;
    out += '\t';
    out += std::to_string(profile.Stress);
    for (int i = 0; i < sonprobe::ScaleCount; ++i) {
        out += '\t';
        appendPoleName(out, sonprobe::PoleIndex(profile.Poles[i]));
        out += '\t';
        appendValue(out, profile.Values[i]);
    }
    out += '\n';
}

void appendRefusedRow(std::string &out, std::string_view given)
{
    out += given;
    out += "\trefused\n";
}

void appendProfileJson(std::string &out, std::string_view given,
                       const sonprobe::TFonoSemWord &profile)
{
    out += "{\"word\":";
    appendJsonString(out, given);
    out += ",\"stress\":";
    out += std::to_string(profile.Stress);
    out += ",\"profile\":";
    appendEntriesJson(out, profile.Values.data(), poleIndexes(profile).data());
    out += '}';
}

void appendRefusedJson(std::string &out, std::string_view given)
{
    out += "{\"word\":";
    appendJsonString(out, given);
    out += ",\"refused\":true}";
}

void appendJsonString(std::string &out, std::string_view utf8)
{
    out += '"';
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t ch = cp1251::nextUtf8(utf8, pos);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += char(ch);
        } else if (ch < 0x20) {
            // Six characters and the terminating zero fit in the eight bytes; a line feed, code
            // 10, comes out as 000a after the backslash and u.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(ch));
            out += escaped;
        } else {
            cp1251::appendUtf8(out, ch);
        }
    }
    out += '"';
}

} // namespace cli
