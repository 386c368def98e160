#include "roundtext.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace roundtext {

std::string format(double value, int decimals)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (decimals < 0)
        decimals = 0;

    // 18 significant digits: d.ddddddddddddddddde±XX
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(value));
    std::string digits;
    digits.reserve(18);
    const char *p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int exponent = std::atoi(p + 1); // value = d1.d2d3... * 10^exponent

    // Integer part and the kept decimals, as one digit string of fixed point.
    // Position of the decimal point within `digits`: exponent + 1.
    const int point = exponent + 1;
    std::string fixed; // digits of the integer part followed by `decimals` decimals
    const int total = point + decimals;
    for (int i = 0; i < total; ++i) {
        int idx = i;
        fixed += (idx >= 0 && idx < int(digits.size())) ? digits[idx] : '0';
    }
    // First dropped digit decides, half away from zero.
    const int dropped = total;
    char next = (dropped >= 0 && dropped < int(digits.size())) ? digits[dropped] : '0';
    if (total < 0)
        next = '0';
    bool carry = next >= '5';
    for (int i = int(fixed.size()) - 1; carry && i >= 0; --i) {
        if (fixed[i] == '9') {
            fixed[i] = '0';
        } else {
            ++fixed[i];
            carry = false;
        }
    }
    if (carry) // every kept digit was 9, or nothing was kept and the value rounds up
        fixed.insert(fixed.begin(), '1');

    // Pad so there is at least one integer digit.
    while (int(fixed.size()) < decimals + 1)
        fixed.insert(fixed.begin(), '0');
    std::string intPart = fixed.substr(0, fixed.size() - decimals);
    std::string fracPart = fixed.substr(fixed.size() - decimals);
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);

    bool zero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;
    std::string out;
    if (value < 0 && !zero)
        out += '-';
    out += intPart;
    if (decimals > 0) {
        out += '.';
        out += fracPart;
    }
    return out;
}

double round(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // Fast path, exact: away from a halfway point the digit string rounds the
    // way the value itself does, and k / 10^d is the double nearest to the
    // text "k" with d decimals, which is what reading the text back gives.
    // Near a halfway point (or for large values) the text decides.
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals >= 0 && decimals <= 9) {
        const double scale = kPow10[decimals];
        const double scaled = std::fabs(value) * scale;
        if (scaled < 1e9) {
            const double whole = std::floor(scaled);
            const double fraction = scaled - whole;
            if (std::fabs(fraction - 0.5) > 1e-6) {
                const double k = fraction > 0.5 ? whole + 1.0 : whole;
                if (k == 0.0)
                    return 0.0;
                return value < 0 ? -(k / scale) : k / scale;
            }
        }
    }
    // from_chars, unlike strtod, ignores the process locale (a Qt program sets it
    // from the environment, where the decimal separator may be a comma).
    const std::string text = format(value, decimals);
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

} // namespace roundtext
