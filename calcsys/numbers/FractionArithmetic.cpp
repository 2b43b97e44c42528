// Exact fraction arithmetic and decimal-to-fraction conversion. All
// intermediate arithmetic is decimal. Products of the longest numerators and
// denominators can pass fifteen digits; a result that then does not reduce to
// a fraction cell is computed by the decimal operation instead.
#include "calcsys/numbers/FractionArithmetic.h"

#include <utility>

#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealForms.h"
#include "calcsys/numbers/RealOps.h"

namespace fraction_arithmetic {
namespace {

oneside_bcd Zero()
{
    oneside_bcd z{};
    return *RealZero(&z);
}

oneside_bcd Small(int n)
{
    oneside_bcd c;
    RealZero(&c);
    return *IntToValue(static_cast<std::int16_t>(n), &c);
}

// Integer part x denominator + numerator.
oneside_bcd Improper(const FractionParts& p)
{
    oneside_bcd t{};
    DecMultiply(&p.integerPart, &p.denominator, &t);
    return *DecAdd(&t, &p.numerator, &t);
}

// Any answer other than 1 counts as not an integer, including the -1 that the callers of
// IsIntegerValue test for below.
bool IsInteger(const oneside_bcd& c) { return IsIntegerValue(&c) == 1; }

oneside_bcd CleanNoise(const oneside_bcd& c)
{
    oneside_bcd r{};
    return *RealCleanNoise(&c, &r);
}

} // namespace
} // namespace fraction_arithmetic

// Unpacks the operands, computes an unreduced numerator and denominator from their improper forms,
// then reduces and packs them. The magnitudes carry no sign; the sign is worked out apart in each
// case. When the exact route gives no fraction or integer cell, the decimal operation starts again
// from the saved operands, not from the partial result.
oneside_bcd* FractionOp(int op, const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result)
{
    if (PassError(a, result) || (op != kOpSqrt && PassError(b, result))) return result;
    // The operands may lie in the result cell.
    const oneside_bcd ca = *a;
    // For a square root b is never dereferenced, here or in the error test above, because FracSqrt
    // passes a null pointer.
    const oneside_bcd cb = op != kOpSqrt ? *b : fraction_arithmetic::Zero();
    const auto decimalFallback = [&]() -> oneside_bcd* {
        if (op == kOpSqrt) return DecSqrt(&ca, result);
        return RealBinaryOp(op, &ca, &cb, result);
    };

    FractionParts A{}, B{};
    FractionUnpack(&ca, &A);
    if (op != kOpSqrt) {
        FractionUnpack(&cb, &B);
    } else {
        B = FractionParts{0, fraction_arithmetic::Zero(), fraction_arithmetic::Zero(), fraction_arithmetic::Zero()};
    }
    // 1 when the operands have the same sign, -1 when they differ.
    const int P = A.sign * B.sign;
    const oneside_bcd Ai = fraction_arithmetic::Improper(A);
    const oneside_bcd Bi = op != kOpSqrt ? fraction_arithmetic::Improper(B) : fraction_arithmetic::Zero();
    FractionParts R{1, fraction_arithmetic::Zero(), fraction_arithmetic::Zero(), fraction_arithmetic::Zero()};
    oneside_bcd x{}, y{};

    switch (op) {
    case kOpAdd:
    case kOpSubtract:
        R.sign = A.sign;
        DecMultiply(&Ai, &B.denominator, &x);
        DecMultiply(&Bi, &A.denominator, &y);
        // The magnitudes are added when the operation pulls both operands the same way, and the
        // result takes the sign of a. For -1/2 + 1/3, P is -1, so 3 - 2 = 1 over 6 with sign -1
        // gives -1/6.
        if ((op == kOpAdd && P == 1) || (op == kOpSubtract && P == -1))
            DecAdd(&x, &y, &R.numerator);
        else
            DecSubtract(&x, &y, &R.numerator);
        DecMultiply(&A.denominator, &B.denominator, &R.denominator);
        break;
    case kOpMultiply:
        R.sign = P;
        DecMultiply(&Ai, &Bi, &R.numerator);
        DecMultiply(&A.denominator, &B.denominator, &R.denominator);
        break;
    case kOpDivide:
        R.sign = P;
        DecMultiply(&B.denominator, &Ai, &R.numerator);
        DecMultiply(&A.denominator, &Bi, &R.denominator);
        break;
    case kOpPower: {
        const oneside_bcd two = fraction_arithmetic::Small(2), zero = fraction_arithmetic::Zero();
        // Only the parity of the exponent's improper numerator matters, since a negative base with
        // a fractional exponent leaves this case below.
        const bool odd = RealIsEqual(RealMod(&Bi, &two, &x), &zero) != 1;
        R.sign = (A.sign == -1 && odd) ? -1 : 1;
        oneside_bcd e{};
        // The exponent is used without its sign; a negative one is applied by the swap at the end
        // of the case.
        DecDivide(&Bi, &B.denominator, &e);
        if (A.sign == -1 && !fraction_arithmetic::IsInteger(e)) return RealBinaryOp(kOpPower, &ca, &cb, result);
        // Numerator and denominator are raised separately and both must come out whole.
        // (4/9)^(1/2) gives 2 and 3 and stays exact, while (2/9)^(1/2) fails on the numerator and
        // goes to the decimal power.
        R.numerator = fraction_arithmetic::CleanNoise(*DecPower(&Ai, &e, &x));
        R.denominator = fraction_arithmetic::CleanNoise(*DecPower(&A.denominator, &e, &y));
        if (!fraction_arithmetic::IsInteger(R.numerator) || !fraction_arithmetic::IsInteger(R.denominator))
            return RealBinaryOp(kOpPower, &ca, &cb, result);
        // (2/3)^-2 has computed 4 and 9 at this point and becomes 9/4. A zero base ends with
        // denominator 0, which the check after the switch turns into an error.
        if (B.sign == -1) std::swap(R.numerator, R.denominator);
        break;
    }
    case kOpSqrt:
        if (A.sign == -1) return MakeErrorValue(kErrMath, result);
        R.sign = 1;
        R.numerator = fraction_arithmetic::CleanNoise(*DecSqrt(&Ai, &x));
        R.denominator = fraction_arithmetic::CleanNoise(*DecSqrt(&A.denominator, &y));
        if (!fraction_arithmetic::IsInteger(R.numerator) || !fraction_arithmetic::IsInteger(R.denominator)) return DecSqrt(&ca, result);
        break;
    default:
        return decimalFallback();
    }

    // An operand that is neither a fraction nor an integer unpacks to error values, so a plain
    // decimal operand is also handled by this fallback.
    if (ValueErrorCode(&R.numerator) != 0 || ValueErrorCode(&R.denominator) != 0) return decimalFallback();
    const oneside_bcd zero = fraction_arithmetic::Zero();
    // A subtraction can go below zero: 1/3 - 1/2 gives 2 - 3 = -1 over 6. The sign moves into the
    // record because reducing and packing expect a non-negative numerator.
    if (RealIsLess(&R.numerator, &zero) == 1) {
        R.sign = -R.sign;
        DecAbs(&R.numerator, &R.numerator);
    }
    // This must come before FractionReduce, which divides by the denominator.
    if (RealIsEqual(&R.denominator, &zero) == 1) return MakeErrorValue(kErrMath, result);
    FractionReduce(&R);
    oneside_bcd packed;
    RealZero(&packed);
    FractionPack(&R, &packed);
    // FractionPack answers with a decimal when the digits do not fit. That value is dropped here
    // unless it is whole, and the operation is redone on the original operands.
    if (ValueErrorCode(&packed) == 0 && (IsFraction(&packed) || fraction_arithmetic::IsInteger(packed))) return CopyCell(&packed, result);
    return decimalFallback();
}

oneside_bcd* FracAdd(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r) { return FractionOp(kOpAdd, a, b, r); }
oneside_bcd* FracSubtract(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return FractionOp(kOpSubtract, a, b, r);
}
oneside_bcd* FracMultiply(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return FractionOp(kOpMultiply, a, b, r);
}
oneside_bcd* FracDivide(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return FractionOp(kOpDivide, a, b, r);
}
oneside_bcd* FracPower(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return FractionOp(kOpPower, a, b, r);
}
oneside_bcd* FracSqrt(const oneside_bcd* a, oneside_bcd* r) { return FractionOp(kOpSqrt, a, nullptr, r); }

// Finds p/q for the exponent, uses the parity of q to decide whether a real result exists, raises
// the magnitude of x to y, and then sets the sign from the parity of p. For (-8)^(1/3), q = 3 is
// odd, the magnitude is 2 and p = 1 is odd, so the result is -2.
oneside_bcd* RealPowerNegativeBase(const oneside_bcd* x, const oneside_bcd* y, oneside_bcd* result)
{
    const oneside_bcd cx = *x, cy = *y, zeroCell = fraction_arithmetic::Zero();
    oneside_bcd f{};
    DecimalToFraction(&cy, &f);
    // An integer y comes back from the conversion unchanged and is refused here too, so callers
    // must deal with integer exponents beforehand.
    if (ValueErrorCode(&f) != 0 || !IsFraction(&f)) return MakeErrorValue(kErrNonReal, result);
    FractionParts parts{};
    FractionUnpack(&f, &parts);
    // The integer part has to be folded in before parity is tested: 1 2/3 is 5/3, so p is 5 and
    // not 2.
    oneside_bcd p = fraction_arithmetic::Improper(parts);
    if (parts.sign == -1) DecNegate(&p, &p);
    const oneside_bcd two = fraction_arithmetic::Small(2);
    oneside_bcd half{};
    DecDivide(&parts.denominator, &two, &half);
    const int evenDenominator = IsIntegerValue(&half);
    if (evenDenominator == -1) return MakeErrorValue(kErrMath, result);
    if (evenDenominator == 1) return MakeErrorValue(kErrNonReal, result);
    oneside_bcd magnitude{};
    RealAbs(&cx, &magnitude);
    // A cell that still reads as negative (not a proper real) would come straight back here.
    if (RealIsGreaterEqual(&magnitude, &zeroCell) != 1) return MakeErrorValue(kErrMath, result);
    RealPower(&magnitude, &cy, result);
    DecDivide(&p, &two, &half);
    if (IsIntegerValue(&half) == 0) RealNegate(result, result);
    return result;
}

// Keeps two fractions that enclose the fractional part and narrows them from one side at a time,
// jumping several steps at once. Each round tests the bound with the smaller error. The result
// holds a copy of x from the start, so giving up at any point needs no clean-up.
oneside_bcd* DecimalToFraction(const oneside_bcd* x, oneside_bcd* result, oneside_bcd* /*scratch*/)
{
    const oneside_bcd cx = *x;
    CopyCell(&cx, result);
    if (ValueErrorCode(&cx) != 0 || IsFraction(&cx) || IsIntegerValue(&cx) != 0) return result;

    const oneside_bcd zero = fraction_arithmetic::Zero(), one = fraction_arithmetic::Small(1);
    oneside_bcd ax{}, ip{}, fp{};
    DecAbs(&cx, &ax);
    RealInt(&ax, &ip);
    RealFrac(&ax, &fp);
    const int ef = RealExponent(&fp);
    // The budget limits the digits of numerator and denominator together. An integer part uses up
    // some of it: for 12.5, ei is 1 and the budget falls from 9 to 6.
    int budget = 9, shift = -14;
    if (ef < -14) return result;
    if (RealIsEqual(&ip, &zero) != 1) {
        const int ei = RealExponent(&ip);
        if (ei + 4 > 9) return result;
        budget = 7 - ei;
        shift = ei - ef - 14;
    }
    // The power of ten of the accepted error, ten units in the fifteenth digit of the whole value.
    // Without an integer part it is ef - 13, so 0.4 allows 10^-14; with one it is ei - 13, so 2.5
    // allows 10^-13.
    const int tolerance = ef + shift + 1;

    // Bounds nL/dL <= fp <= nU/dU.
    oneside_bcd nL = zero, dL = one, nU = one, dU = one, t{};
    oneside_bcd half;
    RealHalf(&half);
    // The start skips the slow run of unit steps near 0 or 1. For 0.4 the bounds are 0/1 and 1/2,
    // as Int(1/0.4) = 2; for 0.75 they are 3/4 and 1/1, as Int(1/0.25) = 4.
    if (RealIsLess(&fp, &half) == 1) {
        RealInt(DecDivide(&one, &fp, &t), &dU);
    } else {
        RealInt(DecDivide(&one, DecSubtract(&one, &fp, &t), &t), &dL);
        DecSubtract(&dL, &one, &nL);
    }
    for (;;) {
        oneside_bcd eL{}, eU{};
        // Both errors are scaled by their own denominators, which avoids a division here; the
        // acceptance test below allows for it by scaling the tolerance with cd.
        DecSubtract(DecMultiply(&fp, &dL, &t), &nL, &eL);
        DecSubtract(&nU, DecMultiply(&fp, &dU, &t), &eU);
        const int upperIsCloser = RealIsGreater(&eL, &eU);
        if (upperIsCloser < 0) return result; // an error value among the bounds ends the search
        const bool upper = upperIsCloser == 1;
        const oneside_bcd& cn = upper ? nU : nL;
        const oneside_bcd& cd = upper ? dU : dL;
        const oneside_bcd& ce = upper ? eU : eL;
        // Exponents are one less than digit counts, hence the 2. A candidate that passes also fits
        // the digit string of FractionPack, so an accepted one is not turned back into a decimal.
        if (RealExponent(&cd) + RealExponent(&cn) > budget - 2) return result;
        const int close = RealIsLessEqual(&ce, RealScalePow10(&cd, &t, tolerance));
        if (close < 0) return result;
        if (close == 1) {
            FractionParts r{RealIsLess(&cx, &zero) == 1 ? -1 : 1, ip, cn, cd};
            // FractionPack does not absorb a numerator equal to its denominator, so 1/1 is carried
            // into the integer part here: 2 and 1/1 becomes 3.
            if (RealIsEqual(&cn, &one) == 1 && RealIsEqual(&cd, &one) == 1) {
                DecAdd(&r.integerPart, &one, &r.integerPart);
                RealZero(&r.numerator);
            }
            return FractionPack(&r, result);
        }
        oneside_bcd k{};
        // k is the largest number of times the closer bound can be added to the other without
        // crossing fp. For 0.4 with 0/1 and 1/2 the errors are 0.4 and 0.2, so k = 2 moves the
        // lower bound to 2/5 and then the upper to 3/7; the next round accepts 2/5. The far bound
        // must be updated first, because the near one is advanced by its new value.
        if (!upper) {
            RealInt(DecDivide(&eU, &eL, &k), &k);
            DecAdd(&nU, DecMultiply(&k, &nL, &t), &nU);
            DecAdd(&dU, DecMultiply(&k, &dL, &t), &dU);
            DecAdd(&nL, &nU, &nL);
            DecAdd(&dL, &dU, &dL);
        } else {
            RealInt(DecDivide(&eL, &eU, &k), &k);
            DecAdd(&nL, DecMultiply(&k, &nU, &t), &nL);
            DecAdd(&dL, DecMultiply(&k, &dU, &t), &dL);
            DecAdd(&nL, &nU, &nU);
            DecAdd(&dL, &dU, &dU);
        }
    }
}
