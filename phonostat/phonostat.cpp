// The eight exports of phonostat.
#include "phonostat.h"

#include "letterscan.h"
#include "roundtext.h"
#include "soundtable.h"

#include <cmath>
#include <cstring>

using namespace phonostat;

namespace {

// The lengths are compared first, so a hard consonant never matches its soft variant, which begins
// with the same byte.
bool sameCode(const SoundRow &row, const unsigned char *code, int length)
{
    return row.CodeLength == length && std::memcmp(row.Code, code, size_t(length)) == 0;
}

void writeCode(SoundRow &out, const SoundRow &from)
{
    // Only the length byte and the code's own characters; the rest of the code
    // field stays as the caller left it.
    out.CodeLength = from.CodeLength;
    std::memcpy(out.Code, from.Code, from.CodeLength);
}

// z = (x - p) / sqrt(p (1 - p) / N); 0 when N is 0.
double zValue(double x, double p, uint32_t n)
{
    if (n == 0)
        return 0.0;
    // For x = 0.06, p = 0.05 and n = 1900 the root is 0.005, so z is 2. The norm p must lie
    // strictly between 0 and 1, or the root is 0 or not a number.
    return (x - p) / std::sqrt(p * (1.0 - p) / double(n));
}

// The z values of the active rows whose rounded value lies beyond +-1.
int32_t meanRows(const SoundRow *freq, uint32_t n, SoundRow *out, bool withAbsent)
{
    SoundRow copy[kRows];
    // Reads all kRows rows, so freq must hold that many even though fewer are active.
    std::memcpy(copy, freq, sizeof copy);
    const Inventory &inv = inventory();
    int32_t written = 0;
    for (int i = 0; i < inv.activeCount; ++i) {
        double x = copy[i].Value;
        // Without withAbsent a zero stays 0 and fails the test below. With it, a missing sound of
        // norm 0.01 in 9900 sounds gets z = -10 and is written.
        if (x != 0.0 || withAbsent)
            x = zValue(x, inv.rows[i].Value, n);
        x = roundtext::round(x, 5);
        // The test sees the rounded value: 1.000004 has become 1 and is dropped.
        if (std::fabs(x) > 1.0) {
            out[written] = copy[i];
            out[written].Value = x;
            ++written;
        }
    }
    return written;
}

} // namespace

extern "C" {

double GetNormFreq(const unsigned char *code)
{
    if (!code)
        return 0.0;
    // The length byte is capped, so a code of length 5 is looked up by its first two bytes.
    const int length = code[0] > 2 ? 2 : code[0];
    const Inventory &inv = inventory();
    for (int i = 0; i < inv.activeCount; ++i)
        if (sameCode(inv.rows[i], code + 1, length))
            return inv.rows[i].Value;
    return 0.0;
}

int32_t GetGlasnayaCount(const LineList *text)
{
    if (!text || !text->Count || !text->Line)
        return 0;
    uint32_t total = 0;
    const int32_t lines = text->Count(text->Context);
    for (int32_t i = 0; i < lines; ++i) {
        int32_t length = 0;
        const char *line = text->Line(text->Context, i, &length);
        // A null line or a length of 0 or less adds nothing, but the remaining lines are still
        // counted.
        if (line && length > 0)
            total +=
                scanner().vowelCount(reinterpret_cast<const unsigned char *>(line), size_t(length));
    }
    return int32_t(total);
}

uint32_t GetSoundCharCount(const LineList *text)
{
    // Needs no initial values: countText clears it before adding, even for a null text, which then
    // gives 0.
    std::array<uint64_t, kRows> counts;
    scanner().countText(text, counts);
    uint64_t total = 0;
    for (uint64_t c : counts)
        total += c;
    return uint32_t(total);
}

void CountSoundChar(const LineList *text, SoundRow *out)
{
    std::array<uint64_t, kRows> counts;
    scanner().countText(text, counts);
    const Inventory &inv = inventory();
    for (int i = 0; i < inv.activeCount; ++i) {
        // Codes come from the inventory, so the caller may pass out uninitialised; code bytes past
        // the length stay unset.
        writeCode(out[i], inv.rows[i]);
        out[i].Value = double(counts[i]);
    }
}

void GetRealFreq(const LineList *text, SoundRow *out)
{
    std::array<uint64_t, kRows> counts;
    scanner().countText(text, counts);
    uint64_t total = 0;
    for (uint64_t c : counts)
        total += c;
    // Each share is taken of the sounds counted, not of all characters: 3 of 7 sounds gives
    // 0.42857.
    const Inventory &inv = inventory();
    for (int i = 0; i < inv.activeCount; ++i) {
        writeCode(out[i], inv.rows[i]);
        // A text without sounds has no frequencies: 0 rather than 0/0.
        out[i].Value = total ? roundtext::round(double(counts[i]) / double(total), 5) : 0.0;
    }
}

int32_t GetMeanSoundChar(const SoundRow *freq, uint32_t n, SoundRow *out)
{
    return meanRows(freq, n, out, false);
}

int32_t GetMeanSoundChar_Z(const SoundRow *freq, uint32_t n, SoundRow *out)
{
    return meanRows(freq, n, out, true);
}

// Rows are matched to norms by position alone: row i is measured against norm i whatever code it
// carries, so freq must be in table order. The code written out is the input's, with its whole
// field.
void GetNorms(const SoundRow *freq, uint32_t n, SoundRow *out)
{
    SoundRow copy[kRows];
    std::memcpy(copy, freq, sizeof copy);
    const Inventory &inv = inventory();
    for (int i = 0; i < inv.activeCount; ++i) {
        out[i].CodeLength = copy[i].CodeLength;
        std::memcpy(out[i].Code, copy[i].Code, sizeof out[i].Code);
        out[i].Value = roundtext::round(zValue(copy[i].Value, inv.rows[i].Value, n), 4);
    }
}

} // extern "C"
