// Steps of the exponential and hyperbolic routines on the decoded register:
// e^x, and the sum of two values as the core's packed addition leaves it.
// Like the core's register steps (RegisterSteps.h) each gives exactly the
// value that the packed result reads back as, so that sinh, cosh and tanh
// store once. Private to the kernel sources.
#pragma once

#include "calcsys/numbers/kernels/DecimalRegister.h"
#include "calcsys/numbers/kernels/RegisterSteps.h"

namespace decimal_register {

// The value 1.
inline constexpr Value kOneValue{u128(1) << NibbleShift(1), 1000, false, 0x1000};

// e^x (RomExp) for an unmarked non-zero x: false for zero; otherwise a number,
// the overflow mark or the error form of an argument too large.
bool ExpStep(const Value& x, Value& out);

// a + b (RomAdd) for operands as every routine reads them (zero by the
// flags, marked ones included). The smaller magnitude is shifted right to the
// larger one's exponent, the digits falling off lost, then added or taken
// away digit by digit and the result normalised; 23 or more places apart the
// larger operand stands as read, and a result that is already normal keeps
// its word: what the packed addition does in each of its paths.
inline bool AddStep(bool aNonZero, const Value& a, bool bNonZero, const Value& b, Value& out)
{
    if (!aNonZero || !bNonZero) {
        if (aNonZero || bNonZero) out = aNonZero ? a : b;
        return aNonZero || bNonZero;
    }
    const bool exchange = b.mag > a.mag || (b.mag == a.mag && b.r > a.r);
    const Value& large = exchange ? b : a;
    const Value& small = exchange ? a : b;
    const int d = large.mag - small.mag;
    if (d >= 23) { // a marked operand must not pass its mark on
        out = large;
        return true;
    }
    const u128 shifted = small.r >> (4 * d);
    const u128 r = large.neg == small.neg ? BcdAdd(large.r, shifted) : BcdSub(large.r, shifted);
    if ((r >> 92) == 0 && (r >> 88) != 0) { // no carry, digit 1 leads: normal as it stands
        out = Value{r, large.mag, large.neg, large.w};
        return true;
    }
    return NormalisedValue(r, large.mag, large.neg, out);
}

// a / 2 (DivideStep by 2) for a value of decimal digits as every routine
// reads it: the 23 quotient digits are floor(A / 2), or floor(10 A / 2) with
// the exponent one lower when the leading digit is 1, each digit halved with
// 5 added where the digit above it is odd. A marked value takes the division;
// a word beyond the largest exponent overflows as in the division.
inline bool HalveStep(const Value& a, Value& out)
{
    constexpr Value kTwo{u128(2) << NibbleShift(1), 1000, false, 0x1000};
    constexpr u128 kOnes = u128(0x11111111U) << 64 | 0x1111111111111111ULL;
    if ((a.r >> 92) != 0) return DivideStep(a, kTwo, out);
    const bool smaller = (a.r >> NibbleShift(1)) < 2;
    const int t = a.mag - (smaller ? 1 : 0);
    if (t <= 0) return false;
    if (t >= 2000) return OverflowValue(a.neg, out);
    const u128 x = smaller ? (a.r << 4) & kMask96 : a.r;
    const u128 r = ((x >> 1) & (kOnes * 7)) + ((x >> 4) & kOnes) * 5;
    out = Value{r, t, a.neg, EncodeWord(t, a.neg)};
    return true;
}

// The value with its sign turned.
inline Value Negated(const Value& v)
{
    return Value{v.r, v.mag, !v.neg, EncodeWord(v.mag, !v.neg)};
}

} // namespace decimal_register
