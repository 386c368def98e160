// Filling the code of a sound row (a length byte and up to seven Windows-1251
// characters) at compile time, for the tables compiled into the libraries.
#pragma once

#include <cstdint>

namespace soundcode {

// Copies the zero-terminated code into row.CodeLength and row.Code.
template <typename Row> constexpr void set(Row &row, const char *code)
{
    std::uint8_t n = 0;
    while (code[n] && n < sizeof row.Code)
        ++n;
    row.CodeLength = n;
    for (std::uint8_t i = 0; i < n; ++i)
        row.Code[i] = code[i];
}

} // namespace soundcode
