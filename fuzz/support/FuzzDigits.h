// Decimal registers made from fuzz input for the number kernels' targets.
#pragma once

#include "calcsys/numbers/kernels/DecimalRegister.h"
#include "fuzz/support/FuzzInput.h"

// 24 decimal digits, two per input byte, each nibble taken modulo 10.
inline decimal_register::u128 FuzzDecimalRegister(KesFuzzInput& input)
{
    using decimal_register::u128;
    u128 r = 0;
    for (int k = 0; k < 24; k += 2) {
        const std::uint8_t byte = input.Byte();
        r |= u128((byte >> 4) % 10) << decimal_register::NibbleShift(k) |
             u128((byte & 0xF) % 10) << decimal_register::NibbleShift(k + 1);
    }
    return r;
}

// 23 digits with nibble 0 clear and a non-zero first digit: a normalised
// mantissa as the routines read it.
inline decimal_register::u128 FuzzNormalisedRegister(KesFuzzInput& input)
{
    using namespace decimal_register;
    u128 r = FuzzDecimalRegister(input) & kMask96 >> 4;
    if ((r >> NibbleShift(1)) == 0) r |= u128(1) << NibbleShift(1);
    return r;
}
