// Steps of the exponential and hyperbolic routines on the decoded register:
// e^x, the halving of a value and the checks x^y makes of its operands.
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

// The value with the given sign.
inline Value WithSign(const Value& v, bool neg)
{
    return Value{v.r, v.mag, neg, EncodeWord(v.mag, neg)};
}

// What x^y (RomPower) does before its logarithm: a marked x stays, a marked y
// is the result, and a negative x needs an integer y (otherwise the domain
// mark), an odd one making the result negative. False when the routine is
// done with a holding the result; otherwise a holds |x| (x itself when it is
// not negative), y is b as read and sign is 0, or 0x5000 for a negative
// result.
struct PowerStart {
    Value y;
    bool yNonZero;
    std::uint16_t sign;
};
bool StartPower(BcdExtended* a, const BcdExtended* b, PowerStart& s);

} // namespace decimal_register
