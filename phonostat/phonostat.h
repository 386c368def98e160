/* phonostat: the sound statistics library.
 *
 * It holds the sound inventory of the language with the norm frequency of
 * every sound, and gives counts, relative frequencies and z values of the
 * sounds of a text against those norms.
 *
 * The inventory is Russian (45 sounds) unless the command line of the process
 * that loads the library holds the word "UKR" (any letter case): then it is
 * Ukrainian (46 sounds). The choice is made once, when the library is loaded;
 * the last of the words "RU" and "UKR" on the command line decides.
 *
 * Texts and sound codes are Windows-1251 bytes. A sound code is a lower-case
 * letter, followed by "'" for the soft variant of a paired consonant ("т'").
 */
#ifndef PHONOSTAT_H
#define PHONOSTAT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(PHONOSTAT_BUILD)
#define PHONOSTAT_API __attribute__((visibility("default")))
#else
#define PHONOSTAT_API
#endif

/* One row of a sound table: the code (length, then up to 7 bytes) and a value
 * (a norm, a count, a relative frequency or a z value). 16 bytes. */
typedef struct SoundRow
{
    uint8_t CodeLength;
    char Code[7];
    double Value;
} SoundRow;

/* Arrays of rows hold 48 rows; rows behind the active count are ignored. */
#define PHONOSTAT_ROWS 48

/* The caller's text, read only: a line count and the line at a 0-based index
 * (Windows-1251 bytes, Length bytes long; no terminator needed). */
typedef struct LineList
{
    void *Context;
    int32_t (*Count)(void *Context);
    const char *(*Line)(void *Context, int32_t Index, int32_t *Length);
} LineList;

/* The norm of a sound: Code[0] is the length, then the bytes. A code longer
 * than two bytes is cut to two. 0 for a code of no active sound. */
PHONOSTAT_API double GetNormFreq(const unsigned char *Code);

/* The number of vowel letters of the text (а е и о у ы э ю я і є ї, either
 * case), whatever the inventory. */
PHONOSTAT_API int32_t GetGlasnayaCount(const LineList *Text);

/* The number of sounds of the text: letters of active sounds. */
PHONOSTAT_API uint32_t GetSoundCharCount(const LineList *Text);

/* Out rows 1..active count (at least 46 rows; 48 always suffice): the codes of
 * the inventory in table order with the number of times each sound occurs.
 * Rows behind the active count are left as they were. */
PHONOSTAT_API void CountSoundChar(const LineList *Text, SoundRow *Out);

/* As CountSoundChar, with each count divided by the number of sounds and
 * rounded to five decimals. A text without sounds gives 0 for every row. */
PHONOSTAT_API void GetRealFreq(const LineList *Text, SoundRow *Out);

/* Freq: 48 rows of relative frequencies in table order; N: the number of sounds
 * they came from. Writes to the first rows of Out, in table order, every sound
 * that occurs (value not 0) whose z value, rounded to five decimals, lies
 * beyond ±1, and returns how many rows it wrote. The input is copied first, so
 * Out may be Freq. N = 0 gives z values of 0, so nothing is written. */
PHONOSTAT_API int32_t GetMeanSoundChar(const SoundRow *Freq, uint32_t N, SoundRow *Out);

/* As GetMeanSoundChar, but sounds that do not occur are tested too (their z
 * value is negative). */
PHONOSTAT_API int32_t GetMeanSoundChar_Z(const SoundRow *Freq, uint32_t N, SoundRow *Out);

/* Out rows 1..active count: the code of each input row with its z value,
 * rounded to four decimals; nothing filtered. N = 0 gives 0 for every row. */
PHONOSTAT_API void GetNorms(const SoundRow *Freq, uint32_t N, SoundRow *Out);

#ifdef __cplusplus
}
static_assert(sizeof(SoundRow) == 16, "SoundRow crosses the library boundary as 16 bytes");
static_assert(sizeof(SoundRow[PHONOSTAT_ROWS]) == 768, "a row array is 48 rows of 16 bytes");
#else
_Static_assert(sizeof(SoundRow) == 16, "SoundRow crosses the library boundary as 16 bytes");
#endif

#endif
