/*
 * Turns a word of the text into ratings on the poles in whole hundredths. The text is read into
 * Windows-1251 with its stress, the statistics code analyses it, and the result is stored by
 * scale, with the first three poles listed apart. A word that fails at any step gives a default
 * WordValues whose analysed flag is false.
 */
#include "wordvalues.h"

#include "fonosemword.h"
#include "phonotables.h"
#include "wordinput.h"

#include "cp1251.h"

#include <cmath>

namespace wordpick {

namespace {

const std::array<QString, PoleCount> &poleNames()
{
    static const std::array<QString, PoleCount> names = [] {
        std::array<QString, PoleCount> out;
        for (int i = 0; i < PoleCount; ++i)
            out[size_t(i)] = QString::fromStdString(cp1251::decode(sonprobe::PoleNames[i]));
        return out;
    }();
    return names;
}

int toCents(double value)
{
    return int(std::lround(value * 100.0));
}

} // namespace

QString poleName(int pole)
{
    return pole >= 0 && pole < PoleCount ? poleNames()[size_t(pole)] : QString();
}

int poleByName(QStringView name)
{
    const QStringView trimmed = name.trimmed();
    for (int i = 0; i < PoleCount; ++i)
        if (trimmed.compare(poleNames()[size_t(i)], Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

ReadWord readWord(QStringView text)
{
    const sonprobe::EnteredWord entered = sonprobe::readEnteredWord(text.toUtf8().toStdString());
    ReadWord out;
    if (!entered.Problem.empty() || entered.Word.empty())
        return out;
    out.word = entered.Word;
    out.stress = entered.Stress;
    out.valid = true;
    return out;
}

WordValues profile(const std::string &cp1251Word, int stress)
{
    WordValues out;
    sonprobe::TFonoSemWord word;
    if (cp1251Word.empty() || !word.CheckWord(cp1251Word))
        return out;
    word.Word = cp1251Word;
    word.Stress = stress > 0 ? stress : sonprobe::FirstVowelPosition(cp1251Word);
    word.Calculate();
    if (word.Letters.empty())
        return out;
    for (int i = 0; i < sonprobe::ScaleCount; ++i) {
        const int pole = sonprobe::PoleIndex(word.Poles[size_t(i)]);
        // A pole name that is not in the table voids the whole profile, including scales already
        // filled.
        if (pole < 0)
            return WordValues();
        const int cents = toCents(word.Values[size_t(i)]);
        // Poles 2n and 2n + 1 share scale n, which keeps only the second pole's value. A rating of
        // 4.22 on pole 6 is stored as 178 at index 3, and onPole(6) gives back 600 - 178 = 422.
        out.cents[size_t(pole / 2)] = std::int16_t(pole % 2 ? cents : 600 - cents);
        if (i < 3) {
            out.strongest[size_t(i)] = std::int8_t(pole);
            out.strongestCents[size_t(i)] = std::int16_t(cents);
        }
    }
    out.analysed = true;
    return out;
}

WordValues profile(QStringView text)
{
    const ReadWord read = readWord(text);
    return read.valid ? profile(read.word, read.stress) : WordValues();
}

QString centsText(int cents, QChar point)
{
    const int whole = cents / 100;
    const int part = cents % 100;
    // Padding writes 405 as 4.05; without it the text would be 4.5.
    return QString::number(whole) + point + QString::number(part).rightJustified(2, u'0');
}

} // namespace wordpick
