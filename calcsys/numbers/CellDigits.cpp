#include "calcsys/numbers/CellDigits.h"

#include "calcsys/numbers/FractionParts.h"

#include <algorithm>

CellDigits DecimalDigitsOf(const oneside_bcd& cell)
{
    oneside_bcd d{};
    FractionToDecimal(&cell, &d);
    // After the sign code (the high nibble of byte 0): two exponent digits, then the mantissa.
    int nibble[17];
    for (int k = 0; k < 17; ++k) {
        const int byte = d.b[(k + 1) / 2];
        nibble[k] = k % 2 == 0 ? byte & 0x0F : byte >> 4;
    }
    const int code = d.b[0] >> 4;
    CellDigits r{};
    r.exponent = nibble[0] * 10 + nibble[1];
    if (code == 0 || code == 5) r.exponent -= 100;
    for (int k = 0; k < 15; ++k) r.digit[k] = nibble[k + 2];
    r.negative = code >= 5;
    r.sound = std::all_of(nibble, nibble + 17, [](int n) { return n <= 9; });
    return r;
}
