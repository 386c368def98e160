#include "cyrillicblock.h"

#include "cp1251.h"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LINETEXT_SSSE3 1
#endif

namespace linetext {

#ifdef LINETEXT_SSSE3

namespace {

// For every set of kept bytes of an eight-byte half (a bit a byte): the
// shuffle that packs them to its front, and how many there are.
struct PackTables
{
    alignas(16) uint8_t shuffle[256][8];
    uint8_t count[256];
    // Windows-1251 of U+0400..U+040F and U+0450..U+045F by the low four bits
    // of their second byte; '?' where the code page lacks the letter.
    alignas(16) char low0400[16], low0450[16];

    PackTables()
    {
        for (int mask = 0; mask < 256; ++mask) {
            int n = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (mask & (1 << bit))
                    shuffle[mask][n++] = uint8_t(bit);
            count[mask] = uint8_t(n);
            for (int rest = n; rest < 8; ++rest)
                shuffle[mask][rest] = 0x80; // a zero byte
        }
        for (int i = 0; i < 16; ++i) {
            const int a = cp1251::fromUnicode(char32_t(0x400 + i));
            const int b = cp1251::fromUnicode(char32_t(0x450 + i));
            low0400[i] = char(a < 0 ? '?' : a);
            low0450[i] = char(b < 0 ? '?' : b);
        }
    }
};

const PackTables &packTables()
{
    static const PackTables tables;
    return tables;
}

__attribute__((target("ssse3"))) inline __m128i inRange(__m128i b, int lo, int hi)
{
    const __m128i d = _mm_sub_epi8(b, _mm_set1_epi8(char(lo)));
    return _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(char(hi - lo))), d);
}

// Sixteen bytes classified: each byte's Windows-1251 value where it has one,
// which bytes belong to the run (a bit a byte), which are lead bytes.
struct Block
{
    __m128i value;
    unsigned ok, lead;
};

// `previous` is the block before (its last byte is the first byte's
// predecessor), zero at the start of a run.
__attribute__((target("ssse3"))) inline Block classify(const PackTables &t, __m128i b,
                                                      __m128i previous)
{
    const __m128i before = _mm_alignr_epi8(b, previous, 15); // each byte's predecessor
    const __m128i d0 = _mm_set1_epi8(char(0xD0)), d1 = _mm_set1_epi8(char(0xD1));
    const __m128i lead = _mm_or_si128(_mm_cmpeq_epi8(b, d0), _mm_cmpeq_epi8(b, d1));
    const __m128i afterD0 = _mm_cmpeq_epi8(before, d0), afterD1 = _mm_cmpeq_epi8(before, d1);
    const __m128i ascii = _mm_cmpgt_epi8(b, _mm_set1_epi8(-1));
    // D0 80..BF is U+0400..U+043F, D1 80..9F is U+0440..U+045F.
    const __m128i secondD0 = _mm_and_si128(afterD0, inRange(b, 0x80, 0xBF));
    const __m128i secondD1 = _mm_and_si128(afterD1, inRange(b, 0x80, 0x9F));
    const __m128i ok = _mm_or_si128(
        _mm_andnot_si128(_mm_or_si128(afterD0, afterD1), _mm_or_si128(ascii, lead)),
        _mm_or_si128(secondD0, secondD1));

    // The value of each second byte: а-п and р-я by addition, the rest of the
    // block (Ё, Є, І, Ї, ...) from a table by the low four bits.
    const __m128i high = _mm_and_si128(b, _mm_set1_epi8(char(0xF0)));
    const __m128i fromTable0 =
        _mm_and_si128(secondD0, _mm_cmpeq_epi8(high, _mm_set1_epi8(char(0x80))));
    const __m128i fromTable1 =
        _mm_and_si128(secondD1, _mm_cmpeq_epi8(high, _mm_set1_epi8(char(0x90))));
    const __m128i nibble = _mm_and_si128(b, _mm_set1_epi8(0x0F));
    const __m128i added = _mm_add_epi8(
        b, _mm_or_si128(_mm_and_si128(afterD0, _mm_set1_epi8(0x30)),
                        _mm_and_si128(afterD1, _mm_set1_epi8(0x70))));
    const __m128i table0 =
        _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i *>(t.low0400)), nibble);
    const __m128i table1 =
        _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i *>(t.low0450)), nibble);
    const __m128i value = _mm_or_si128(
        _mm_andnot_si128(_mm_or_si128(fromTable0, fromTable1), added),
        _mm_or_si128(_mm_and_si128(fromTable0, table0), _mm_and_si128(fromTable1, table1)));
    return {value, unsigned(_mm_movemask_epi8(ok)), unsigned(_mm_movemask_epi8(lead))};
}

// The kept bytes of a block (a bit a byte) packed to `out`, eight at a time;
// returns how many there are. Writes sixteen bytes.
__attribute__((target("ssse3"))) inline size_t pack(const PackTables &t, __m128i value,
                                                   unsigned keep, char *out)
{
    const unsigned lo = keep & 0xFF, hi = (keep >> 8) & 0xFF;
    const __m128i packLo = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(t.shuffle[lo]));
    const __m128i packHi = _mm_add_epi8(
        _mm_loadl_epi64(reinterpret_cast<const __m128i *>(t.shuffle[hi])), _mm_set1_epi8(8));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_shuffle_epi8(value, packLo));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(out + t.count[lo]),
                     _mm_shuffle_epi8(value, packHi));
    return size_t(t.count[lo]) + t.count[hi];
}

} // namespace

bool cyrillicBlocksAvailable()
{
    static const bool available = __builtin_cpu_supports("ssse3");
    return available;
}

__attribute__((target("ssse3"))) size_t convertCyrillicRuns(const unsigned char *in,
                                                           size_t length, char *out,
                                                           size_t *written)
{
    // Whole blocks advance by sixteen bytes, so that the next load does not
    // wait for this one; a lead byte that ends a block is dropped there and
    // its second byte converted with the next block. Each block writes at
    // most sixteen bytes from `done`, which never passes `pos`: everything
    // stays within out[0..length).
    const PackTables &t = packTables();
    size_t pos = 0, done = 0;
    __m128i previous = _mm_setzero_si128();
    bool leadPending = false; // the last block ended in a lead byte
    while (pos + 16 <= length) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + pos));
        const Block block = classify(t, b, previous);
        if (block.ok == 0xFFFF) {
            done += pack(t, block.value, ~block.lead & 0xFFFF, out + done);
            pos += 16;
            previous = b;
            leadPending = block.lead >> 15;
            continue;
        }
        // The run ends in this block: before its first byte of another kind,
        // less a lead byte whose second byte is not of the run.
        unsigned taken = unsigned(__builtin_ctz(~block.ok));
        if (taken > 0) {
            if ((block.lead >> (taken - 1)) & 1)
                --taken;
            done += pack(t, block.value, ~block.lead & ((1u << taken) - 1), out + done);
            pos += taken;
            leadPending = false;
        }
        break;
    }
    // A lead byte whose second byte was not taken is the caller's.
    if (leadPending)
        --pos;
    *written = done;
    return pos;
}

#else

bool cyrillicBlocksAvailable()
{
    return false;
}

size_t convertCyrillicRuns(const unsigned char *, size_t, char *, size_t *written)
{
    *written = 0;
    return 0;
}

#endif

} // namespace linetext
