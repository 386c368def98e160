// Sixteen bytes of UTF-8 to Windows-1251 at a time, for the runs of text that
// make up almost all of a Russian or Ukrainian text: ASCII and the two-byte
// letters of the Cyrillic block (U+0400..U+045F, which hold а-я, ё, є, і, ї,
// ў). Anything else ends the run; the caller converts that character one by
// one and comes back.
#pragma once

#include <cstddef>

namespace linetext {

// Whether this processor runs convertCyrillicRuns (it needs SSSE3).
bool cyrillicBlocksAvailable();

// Converts whole characters of the kinds above from the start of
// in[0..length), sixteen bytes at a time, for as long as they last and at
// least sixteen bytes remain. Returns how many bytes it took (0 when the first
// character is of another kind), writes their Windows-1251 bytes to out and
// their number to *written; may scribble on the rest of out[0..length).
size_t convertCyrillicRuns(const unsigned char *in, size_t length, char *out, size_t *written);

} // namespace linetext
