// Extended forms for the decimal kernels' tests: the bytes as hexadecimal
// text for messages and comparisons, and a form made from a register value.
#pragma once

#include <cstdint>
#include <string>

#include "calcsys/numbers/kernels/DecimalRegister.h"

namespace extended_forms {

// The 14 bytes in order, two upper-case hexadecimal digits each.
inline std::string Hex(const BcdExtended& v)
{
    // Written digit by digit: the sweeps write hundreds of thousands of values, and a formatted
    // print per byte took a fifth of their time under the sanitizers.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(2 * sizeof v.b);
    for (std::uint8_t byte : v.b) {
        s += kDigits[byte >> 4];
        s += kDigits[byte & 0xF];
    }
    return s;
}

// The register r (digit 1 in nibble 1) with exponent e and the sign, stored.
inline BcdExtended Make(decimal_register::u128 r, int e, bool neg)
{
    BcdExtended v;
    decimal_register::StoreValue(&v, r, 1000 + e, neg);
    return v;
}

} // namespace extended_forms
