// Real operations on value cells.
#include "calcsys/numbers/RealOps.h"

#include "calcsys/numbers/FractionArithmetic.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/RealForms.h"
#include "calcsys/numbers/WorkingReal.h"
#include "calcsys/numbers/kernels/RealKernels.h"

namespace {

// Exact arithmetic when a is a fraction and b a fraction or an integer, or b a
// fraction and a an integer.
bool TakesFractionPath(const oneside_bcd* a, const oneside_bcd* b)
{
    // The results of IsIntegerValue are compared with 1 because it also answers -1 for an error
    // value. A fraction beside an error operand therefore takes the decimal path, where the error
    // is passed on.
    const bool fa = IsFraction(a) != 0, fb = IsFraction(b) != 0;
    // Each integer test stands behind a fraction flag, so two plain decimals never run the kernel
    // that IsIntegerValue needs.
    return (fa && (fb || IsIntegerValue(b) == 1)) || (fb && IsIntegerValue(a) == 1);
}

// Two operation numbers are needed because the clean forms have no fraction counterpart:
// RealAddClean gives kOpAdd for fractions and kOpAddClean for decimals.
oneside_bcd* ChooseArithmetic(int fractionOp, int decimalOp, const oneside_bcd* a, const oneside_bcd* b,
                              oneside_bcd* result)
{
    if (TakesFractionPath(a, b)) return FractionOp(fractionOp, a, b, result);
    return RealBinaryOp(decimalOp, a, b, result);
}

// The decimal exponent field of a decimal real cell: e, or 0 for zero.
int ExponentOfDecimal(const oneside_bcd* d)
{
    const int signCode = d->b[0] >> 4;
    const int e = 10 * (d->b[0] & 0x0F) + (d->b[1] >> 4);
    // Zero has to leave before the next line, which would read its field 0 under sign code 0 as
    // -100.
    if (signCode == 0 && e == 0) return 0;
    // Sign codes 0 and 5 hold a negative exponent as 100 + e. Bytes 0x09 0x95 have sign code 0 and
    // field 99, so the exponent is -1 and the value is 0.5.
    return (signCode == 0 || signCode == 5) ? e - 100 : e;
}

// Negative exponents from -99 to -1 are stored as fields 1 to 99, so field 0 under sign code 0 is
// left for zero alone. Expects a decimal cell, not a fraction.
bool IsZeroByExponentField(const oneside_bcd* d)
{
    return (d->b[0] >> 4) == 0 && (d->b[0] & 0x0F) == 0 && (d->b[1] >> 4) == 0;
}

} // namespace

// The named operations that are one call of a dispatcher with a fixed
// operation number.
#define REAL_BINARY(name, op)                                                     \
    oneside_bcd* name(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r) \
    {                                                                             \
        return RealBinaryOp(op, a, b, r);                                         \
    }
#define REAL_UNARY(name, op)                                 \
    oneside_bcd* name(const oneside_bcd* a, oneside_bcd* r) \
    {                                                        \
        return RealUnaryOp(op, a, r);                        \
    }
#define REAL_ANGLE(name, op)                                           \
    oneside_bcd* name(const oneside_bcd* a, oneside_bcd* r, int unit) \
    {                                                                  \
        return RealAngleOp(op, a, r, unit);                            \
    }
// These functions hand on the -1 of RealCompare, which counts as true in a plain condition.
// Callers compare with 1 or 0 explicitly.
#define REAL_COMPARE(name, op) \
    int name(const oneside_bcd* a, const oneside_bcd* b) { return RealCompare(op, a, b); }
// Exact-fraction operation when the operands allow it, else the decimal one.
#define REAL_CHOICE(name, fractionOp, decimalOp)                                  \
    oneside_bcd* name(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r) \
    {                                                                             \
        return ChooseArithmetic(fractionOp, decimalOp, a, b, r);                  \
    }

// ---------------------------------------------------------------- decimal operations

REAL_BINARY(DecAdd, kOpAdd)
REAL_BINARY(DecAddClean, kOpAddClean)
REAL_BINARY(DecSubtract, kOpSubtract)
REAL_BINARY(DecSubtractClean, kOpSubtractClean)
REAL_BINARY(DecMultiply, kOpMultiply)
REAL_BINARY(DecDivide, kOpDivide)
REAL_UNARY(DecSqrt, kOpSqrt)
REAL_UNARY(DecAbs, kOpAbs)
REAL_UNARY(DecNegate, kOpNegate)

// ---------------------------------------------------------------- arithmetic with the fraction choice

REAL_CHOICE(RealAdd, kOpAdd, kOpAdd)
REAL_CHOICE(RealAddClean, kOpAdd, kOpAddClean)
REAL_CHOICE(RealSubtract, kOpSubtract, kOpSubtract)
REAL_CHOICE(RealSubtractClean, kOpSubtract, kOpSubtractClean)
REAL_CHOICE(RealMultiply, kOpMultiply, kOpMultiply)
REAL_CHOICE(RealDivide, kOpDivide, kOpDivide)

oneside_bcd* RealDivideExact(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    // Unlike TakesFractionPath, this also accepts two integers, so 1 / 3 stays a fraction here
    // while RealDivide makes it a decimal. An error operand is neither kind and goes to DecDivide,
    // which passes it on.
    const auto exact = [](const oneside_bcd* c) { return IsFraction(c) != 0 || IsIntegerValue(c) == 1; };
    if (exact(a) && exact(b)) return FractionOp(kOpDivide, a, b, r);
    return DecDivide(a, b, r);
}

// ---------------------------------------------------------------- powers

oneside_bcd* DecPower(const oneside_bcd* x, const oneside_bcd* y, oneside_bcd* r)
{
    // Exponents 2 and -1 are computed by one multiplication or division instead of the power
    // kernel. An error in y gives -1 here and reaches RealBinaryOp, which copies it to the result.
    if (IsIntegerValue(y) == 1) {
        oneside_bcd k{};
        if (RealIsEqual(y, RealTwo(&k)) == 1) return DecMultiply(x, x, r);
        RealOne(&k);
        RealNegate(&k, &k);
        if (RealIsEqual(y, &k) == 1) {
            const oneside_bcd divisor = *x;
            // The cell k held -1 for the comparison and is now overwritten with the numerator 1.
            return DecDivide(RealOne(&k), &divisor, r);
        }
    }
    return RealBinaryOp(kOpPower, x, y, r);
}

oneside_bcd* RealPower(const oneside_bcd* x, const oneside_bcd* y, oneside_bcd* r)
{
    oneside_bcd zero;
    RealZero(&zero);
    // Both tests ask for exactly 0, so an error in x or y, which answers -1, does not count as a
    // negative base or a broken exponent. This comes before the fraction test: (-1/2)^(1/3) goes
    // to RealPowerNegativeBase, while (-1/2)^3 goes on to FracPower.
    if (RealIsGreaterEqual(x, &zero) == 0 && IsIntegerValue(y) == 0) return RealPowerNegativeBase(x, y, r);
    if (IsFraction(x) && (IsFraction(y) || IsIntegerValue(y) == 1)) return FracPower(x, y, r);
    // Takes the rest, including an integer base with a fraction exponent such as 2^(1/2), which is
    // computed in decimals.
    return DecPower(x, y, r);
}
// ---------------------------------------------------------------- comparisons

REAL_COMPARE(RealIsEqual, kOpEqual)
REAL_COMPARE(RealIsNotEqual, kOpNotEqual)
REAL_COMPARE(RealIsLess, kOpLess)
REAL_COMPARE(RealIsGreater, kOpGreater)
REAL_COMPARE(RealIsLessEqual, kOpLessEqual)
REAL_COMPARE(RealIsGreaterEqual, kOpGreaterEqual)

bool RealIsNegative(const oneside_bcd* a)
{
    oneside_bcd zero{};
    // Comparing with 1 turns the -1 of an error operand into false.
    return RealIsLess(a, RealZero(&zero)) == 1;
}

bool RealHasMinusSign(const oneside_bcd* a)
{
    const int sign = a->b[0] >> 4;
    // Code 5 is minus with an exponent below zero and code 6 is minus with any other, so -0.5
    // starts with 0x59 and -5 with 0x60.
    return ValueErrorCode(a) == 0 && (sign == 5 || sign == 6);
}

// These use the same operation numbers as RealIsEqual and its companions but go through
// RealBinaryOp, so an error operand comes back as the error cell and not as -1. The two families
// can disagree on values that differ only in their last digits.
REAL_BINARY(RealEqualValue, kOpEqual)
REAL_BINARY(RealNotEqualValue, kOpNotEqual)
REAL_BINARY(RealLessValue, kOpLess)
REAL_BINARY(RealGreaterValue, kOpGreater)
REAL_BINARY(RealLessEqualValue, kOpLessEqual)
REAL_BINARY(RealGreaterEqualValue, kOpGreaterEqual)

// ---------------------------------------------------------------- functions

REAL_UNARY(RealExp, kOpExp)
REAL_UNARY(RealLn, kOpLn)
REAL_UNARY(RealLog, kOpLog)
REAL_UNARY(RealSinh, kOpSinh)
REAL_UNARY(RealCosh, kOpCosh)
REAL_UNARY(RealTanh, kOpTanh)
REAL_UNARY(RealAsinh, kOpAsinh)
REAL_UNARY(RealAcosh, kOpAcosh)
REAL_UNARY(RealAtanh, kOpAtanh)
REAL_UNARY(RealSign, kOpSign)
REAL_UNARY(RealIntg, kOpIntg)
REAL_UNARY(RealInt, kOpInt)
REAL_UNARY(RealFrac, kOpFrac)
REAL_UNARY(RealPow10, kOpPow10)
REAL_UNARY(RealRoundInt, kOpRoundInt)
REAL_UNARY(RealFactorial, kOpFactorial)
REAL_UNARY(RealLogicalNot, kOpLogicalNot)
REAL_UNARY(RealLnOnePlus, kOpLnOnePlus)
REAL_UNARY(RealLogOnePlus, kOpLogOnePlus)
REAL_UNARY(RealPow10MinusOne, kOpPow10MinusOne)

REAL_ANGLE(RealSin, kOpSin)
REAL_ANGLE(RealCos, kOpCos)
REAL_ANGLE(RealTan, kOpTan)
REAL_ANGLE(RealAsin, kOpAsin)
REAL_ANGLE(RealAcos, kOpAcos)
REAL_ANGLE(RealAtan, kOpAtan)

REAL_BINARY(RealPermutations, kOpPermutations)
REAL_BINARY(RealCombinations, kOpCombinations)
REAL_BINARY(RealLogicalAnd, kOpLogicalAnd)
REAL_BINARY(RealLogicalOr, kOpLogicalOr)
REAL_BINARY(RealMod, kOpMod)

#undef REAL_BINARY
#undef REAL_UNARY
#undef REAL_ANGLE
#undef REAL_COMPARE
#undef REAL_CHOICE

// ---------------------------------------------------------------- rules of their own

oneside_bcd* RealSqrt(const oneside_bcd* a, oneside_bcd* r)
{
    if (IsFraction(a)) return FracSqrt(a, r);
    return DecSqrt(a, r);
}

int IsFraction(const oneside_bcd* a)
{
    // In a decimal cell this nibble is the tens digit of the exponent, 0 to 9, so 0xA cannot be
    // mistaken for one. An error cell starts with 0xF0 and answers 0.
    return (a->b[0] & 0x0F) == 0x0A ? 1 : 0;
}

namespace {
// Sign codes 5 and 6 read as negative; the written form is 0x6A or 0x1A.
bool IsNegativeFraction(const oneside_bcd* a) { return a->b[0] == 0x6A || a->b[0] == 0x5A; }
} // namespace

oneside_bcd* FracAbs(const oneside_bcd* a, oneside_bcd* r)
{
    CopyCell(a, r);
    // The sign of a fraction sits in byte 0 alone, so its digits stay untouched. Working on the
    // copy lets r be the same cell as a.
    if (IsNegativeFraction(r)) r->b[0] = 0x1A;
    return r;
}

// Byte 0 is replaced whatever it held, which would destroy the exponent of a decimal cell. Callers
// make sure first that a is a fraction, as RealNegate does.
oneside_bcd* FracNegate(const oneside_bcd* a, oneside_bcd* r)
{
    CopyCell(a, r);
    r->b[0] = IsNegativeFraction(r) ? 0x1A : 0x6A;
    return r;
}

oneside_bcd* RealAbs(const oneside_bcd* a, oneside_bcd* r)
{
    if (ValueErrorCode(a) == 0 && IsFraction(a)) return FracAbs(a, r);
    return DecAbs(a, r);
}

oneside_bcd* RealNegate(const oneside_bcd* a, oneside_bcd* r)
{
    if (ValueErrorCode(a) == 0 && IsFraction(a)) return FracNegate(a, r);
    return DecNegate(a, r);
}

oneside_bcd* RealCleanNoise(const oneside_bcd* a, oneside_bcd* r)
{
    // A plain real is cleaned on the working form, without unpacking and packing it.
    if (oneside_bcd* cleaned = WorkingRealCleanNoise(a, r)) return cleaned;
    // A fraction is exact and carries no rounding noise, while the kernel below would turn it into
    // a decimal.
    if (ValueErrorCode(a) == 0 && IsFraction(a)) return CopyCell(a, r);
    return RealUnaryOp(kOpCleanNoise, a, r);
}

namespace {
// Copies a and, unless the unit is the one a is already in, converts it.
oneside_bcd* AngleConversion(int op, int sourceUnit, const oneside_bcd* a, oneside_bcd* r, int unit)
{
    // With equal units this copy is the whole result, so a fraction stays exact. Otherwise the
    // conversion runs in place on r and gives a decimal.
    CopyCell(a, r);
    if (unit == sourceUnit) return r;
    return RealAngleOp(op, r, r, unit);
}
} // namespace

oneside_bcd* RealFromDegrees(const oneside_bcd* a, oneside_bcd* r, int unit)
{
    return AngleConversion(kOpFromDegrees, kAngleDegrees, a, r, unit);
}
oneside_bcd* RealFromRadians(const oneside_bcd* a, oneside_bcd* r, int unit)
{
    return AngleConversion(kOpFromRadians, kAngleRadians, a, r, unit);
}
oneside_bcd* RealFromGrads(const oneside_bcd* a, oneside_bcd* r, int unit)
{
    return AngleConversion(kOpFromGrads, kAngleGrads, a, r, unit);
}

oneside_bcd* RealAtan2(const oneside_bcd* y, const oneside_bcd* x, oneside_bcd* r, int unit)
{
    if (PassError(x, r) || PassError(y, r)) return r;
    BcdUnpacked wx, wy;
    UnpackReal(x, &wx);
    UnpackReal(y, &wy);
    // The kernel leaves the angle in its first working form, so x goes first and wx is the one
    // packed.
    KernelAtan2(&wx, &wy, unit);
    return PackReal(&wx, r);
}

namespace {
oneside_bcd* RoundDigits(const oneside_bcd* a, oneside_bcd* r, int n,
                         std::uint16_t (*kernel)(BcdUnpacked*, std::uint16_t))
{
    // Errors are passed before n is tested, so an error operand wins over a bad digit count.
    if (PassError(a, r)) return r;
    // Digit n decides the rounding and n - 1 digits stay: with n = 3, RealRoundDigits turns 1.25
    // into 1.3. The check also keeps the cast to 16 bits from changing n.
    if (n < 1 || n > 15) return MakeErrorValue(kErrMath, r);
    BcdUnpacked w;
    UnpackReal(a, &w);
    kernel(&w, static_cast<std::uint16_t>(n));
    return PackReal(&w, r);
}
} // namespace

oneside_bcd* RealRoundDigits(const oneside_bcd* a, oneside_bcd* r, int n)
{
    return RoundDigits(a, r, n, KernelRoundDigits);
}

oneside_bcd* RealRoundUpDigits(const oneside_bcd* a, oneside_bcd* r, int n)
{
    return RoundDigits(a, r, n, KernelRoundUpDigits);
}

oneside_bcd* RealRndFix(const oneside_bcd* a, oneside_bcd* r, int n)
{
    if (PassError(a, r)) return r;
    if (n < 0 || n > 10) return MakeErrorValue(kErrArgument, r);
    if (n == 10) return RealRoundDigits(a, r, 11);
    // A number with exponent e has e + 1 digits down to the units, n more are kept, and one more
    // decides. For 12.345 and n = 2 this is 2 + 1 + 2 = 5, so four digits stay and the result is
    // 12.35.
    const int k = n + RealExponent(a) + 2;
    // Here the first digit lies at least two places behind the last kept one, too small to round
    // up: 0.004 with n = 1 gives k = 0 and becomes zero.
    if (k <= 0) return RealZero(r);
    return RealRoundDigits(a, r, k);
}

int RealExponent(const oneside_bcd* a)
{
    if (ValueErrorCode(a) != 0) return -100;
    // The decimal value goes into a local cell, so a is left as it is; 1/3 becomes 3.33...E-1 and
    // answers -1.
    oneside_bcd d{};
    FractionToDecimal(a, &d);
    // A fraction can prove unreadable only during the conversion, hence the second test.
    if (ValueErrorCode(&d) != 0) return -100;
    return ExponentOfDecimal(&d);
}

oneside_bcd* RealScalePow10(const oneside_bcd* a, oneside_bcd* r, int n)
{
    if (PassError(a, r)) return r;
    FractionToDecimal(a, r);
    // Zero must leave here, because a new exponent would give it a nonzero field and
    // IsZeroByExponentField would no longer know it. With n = 0 a fraction still comes back as a
    // decimal.
    if (ValueErrorCode(r) != 0 || n == 0 || IsZeroByExponentField(r)) return r;
    // The sum is made in 64 bits because n may be any int.
    const long long e = static_cast<long long>(ExponentOfDecimal(r)) + n;
    // The sign is read before byte 0 is rewritten below.
    const bool negative = (r->b[0] >> 4) == 5 || (r->b[0] >> 4) == 6;
    if (e > 99) return MakeErrorValue(kErrMath, r);
    if (e < -99) return RealZero(r);
    // The sign code depends on the new exponent too. For 5, bytes 0x10 0x05, and n = -1, e is -1,
    // the code changes from 1 to 0 and the field is 99, giving 0x09 0x95.
    const int signCode = e >= 0 ? (negative ? 6 : 1) : (negative ? 5 : 0);
    const int field = static_cast<int>(e >= 0 ? e : 100 + e);
    r->b[0] = static_cast<std::uint8_t>(signCode << 4 | field / 10);
    // The low nibble is the first digit of the number and has to survive. No digit changes, so
    // scaling does not round.
    r->b[1] = static_cast<std::uint8_t>((field % 10) << 4 | (r->b[1] & 0x0F));
    return r;
}

int IsIntegerValue(const oneside_bcd* a)
{
    oneside_bcd frac{}, zero{};
    RealFrac(a, &frac);
    // An error operand comes out of RealFrac as an error and makes the comparison answer -1, so
    // callers test for 1 or 0 and never for plain truth.
    return RealIsEqual(&frac, RealZero(&zero));
}
