// Rounding through text: a value is written with a fixed number of decimals
// and read back, as the statistics and the word profile require.
//
// The writing first takes the double's 18 significant digits and then rounds
// that digit string half away from zero at the last decimal kept. So 1/3 gives
// 0.33333, 0.123455 (stored just below) gives 0.12345 and 0.500005 (stored just
// above) gives 0.50001; a plain printf("%.5f") differs on such values.
// Qt-free.
#pragma once

#include <string>

namespace roundtext {

// The text of the value with `decimals` digits after a dot ("0.00" pattern for
// decimals = 2). A result that rounds to zero is "0.00", never "-0.00".
// NaN and infinities give "NaN", "INF" and "-INF".
std::string format(double value, int decimals);

// format() read back as a double.
double round(double value, int decimals);

} // namespace roundtext
