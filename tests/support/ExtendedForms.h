// Extended forms for the decimal kernels' tests: the bytes as hexadecimal
// text for messages and comparisons, and a form made from a register value.
#pragma once

#include <cstdio>
#include <string>

#include "calcsys/numbers/kernels/DecimalRegister.h"

namespace extended_forms {

// The 14 bytes in order, two upper-case hexadecimal digits each.
inline std::string Hex(const BcdExtended& v)
{
    std::string s;
    char part[3];
    for (std::uint8_t byte : v.b) {
        std::snprintf(part, sizeof part, "%02X", byte);
        s += part;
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
