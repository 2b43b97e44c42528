// Steps of the exponential and hyperbolic routines on the decoded register:
// e^x, and the sum of two values as the core's packed addition leaves it.
// Like the core's register steps (RegisterSteps.h) each gives exactly the
// value that the packed result reads back as, so that sinh, cosh and tanh
// store once. Private to the kernel sources.
#pragma once

#include "calcsys/numbers/kernels/DecimalRegister.h"
#include "calcsys/numbers/kernels/RegisterSteps.h"

namespace decimal_register {

// e^x (RomExp) for an unmarked non-zero x: false for zero; otherwise a number,
// the overflow mark or the error form of an argument too large.
bool ExpStep(const Value& x, Value& out);

// a + b (RomAdd) for operands that are zero (the flags) or normal, unmarked
// numbers (digit 1 leading, as every step leaves them). The smaller magnitude
// is shifted right to the larger one's exponent, the digits falling off lost,
// then added or taken away digit by digit and the result normalised: what
// the packed addition does in each of its paths.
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
    const u128 shifted = d >= 24 ? 0 : small.r >> (4 * d);
    const u128 r = large.neg == small.neg ? BcdAdd(large.r, shifted) : BcdSub(large.r, shifted);
    return NormalisedValue(r, large.mag, large.neg, out);
}

// The value with its sign turned.
inline Value Negated(const Value& v)
{
    return Value{v.r, v.mag, !v.neg, EncodeWord(v.mag, !v.neg)};
}

} // namespace decimal_register
