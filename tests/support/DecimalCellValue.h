// The value of a 12-byte decimal cell as a long double, for tests that read
// results as numbers against reference values: the sign code (0 or 5 for a
// negative exponent, 1 or 6 for a positive one, 5 and 6 negative), two
// exponent digits and fifteen mantissa digits. Any other form (an error, a
// fraction, a nibble that is not a decimal digit) reads as NaN, which no
// comparison passes.
#pragma once

#include "common/codes/ValueCellLayout.h"

#include <cmath>

inline long double DecimalCellValue(const oneside_bcd& c)
{
    const int code = c.b[0] >> 4;
    if (code != 0 && code != 1 && code != 5 && code != 6) return NAN;
    int digits[17];
    for (int k = 0; k < 17; ++k) {
        const int byte = c.b[(k + 1) / 2];
        digits[k] = k % 2 == 0 ? byte & 0x0F : byte >> 4;
        if (digits[k] > 9) return NAN;
    }
    // digits[0..1] are the exponent, digits[2..16] the mantissa.
    int exponent = digits[0] * 10 + digits[1];
    if (code == 0 || code == 5) exponent -= 100;
    long double mantissa = 0;
    for (int k = 2; k < 17; ++k) mantissa = mantissa * 10 + digits[k];
    const long double value = mantissa * std::pow(10.0L, exponent - 14);
    return code >= 5 ? -value : value;
}
