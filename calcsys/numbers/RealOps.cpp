// Real operations on value cells.
#include "calcsys/numbers/RealOps.h"

#include <cstring>

#include "calcsys/numbers/FractionArithmetic.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/RealForms.h"
#include "calcsys/numbers/kernels/RealKernels.h"

namespace {

bool CopyError(const oneside_bcd* a, oneside_bcd* result)
{
    if (ValueErrorCode(a) == 0) return false;
    std::memmove(result->b, a->b, sizeof result->b);
    return true;
}

// Exact arithmetic when a is a fraction and b a fraction or an integer, or b a
// fraction and a an integer.
bool TakesFractionPath(const oneside_bcd* a, const oneside_bcd* b)
{
    const bool fa = IsFraction(a) != 0, fb = IsFraction(b) != 0;
    return (fa && (fb || IsIntegerValue(b) == 1)) || (fb && IsIntegerValue(a) == 1);
}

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
    if (signCode == 0 && e == 0) return 0;
    return (signCode == 0 || signCode == 5) ? e - 100 : e;
}

bool IsZeroByExponentField(const oneside_bcd* d)
{
    return (d->b[0] >> 4) == 0 && (d->b[0] & 0x0F) == 0 && (d->b[1] >> 4) == 0;
}

} // namespace

// ---------------------------------------------------------------- decimal operations

oneside_bcd* DecAdd(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r) { return RealBinaryOp(kOpAdd, a, b, r); }
oneside_bcd* DecAddClean(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return RealBinaryOp(kOpAddClean, a, b, r);
}
oneside_bcd* DecSubtract(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return RealBinaryOp(kOpSubtract, a, b, r);
}
oneside_bcd* DecSubtractClean(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return RealBinaryOp(kOpSubtractClean, a, b, r);
}
oneside_bcd* DecMultiply(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return RealBinaryOp(kOpMultiply, a, b, r);
}
oneside_bcd* DecDivide(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return RealBinaryOp(kOpDivide, a, b, r);
}
oneside_bcd* DecSqrt(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpSqrt, a, r); }
oneside_bcd* DecAbs(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpAbs, a, r); }
oneside_bcd* DecNegate(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpNegate, a, r); }

// ---------------------------------------------------------------- arithmetic with the fraction choice

oneside_bcd* RealAdd(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return ChooseArithmetic(kOpAdd, kOpAdd, a, b, r);
}
oneside_bcd* RealAddClean(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return ChooseArithmetic(kOpAdd, kOpAddClean, a, b, r);
}
oneside_bcd* RealSubtract(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return ChooseArithmetic(kOpSubtract, kOpSubtract, a, b, r);
}
oneside_bcd* RealSubtractClean(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return ChooseArithmetic(kOpSubtract, kOpSubtractClean, a, b, r);
}
oneside_bcd* RealMultiply(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return ChooseArithmetic(kOpMultiply, kOpMultiply, a, b, r);
}
oneside_bcd* RealDivide(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return ChooseArithmetic(kOpDivide, kOpDivide, a, b, r);
}

oneside_bcd* RealDivideExact(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    const auto exact = [](const oneside_bcd* c) { return IsFraction(c) != 0 || IsIntegerValue(c) == 1; };
    if (exact(a) && exact(b)) return FractionOp(kOpDivide, a, b, r);
    return DecDivide(a, b, r);
}

// ---------------------------------------------------------------- powers

oneside_bcd* DecPower(const oneside_bcd* x, const oneside_bcd* y, oneside_bcd* r)
{
    if (IsIntegerValue(y) == 1) {
        oneside_bcd k;
        if (RealIsEqual(y, RealTwo(&k)) == 1) return DecMultiply(x, x, r);
        RealOne(&k);
        RealNegate(&k, &k);
        if (RealIsEqual(y, &k) == 1) {
            const oneside_bcd divisor = *x;
            return DecDivide(RealOne(&k), &divisor, r);
        }
    }
    return RealBinaryOp(kOpPower, x, y, r);
}

oneside_bcd* RealPower(const oneside_bcd* x, const oneside_bcd* y, oneside_bcd* r)
{
    oneside_bcd zero;
    RealZero(&zero);
    if (RealIsGreaterEqual(x, &zero) == 0 && IsIntegerValue(y) == 0) return RealPowerNegativeBase(x, y, r);
    if (IsFraction(x) && (IsFraction(y) || IsIntegerValue(y) == 1)) return FracPower(x, y, r);
    return DecPower(x, y, r);
}

// ---------------------------------------------------------------- comparisons

int RealIsEqual(const oneside_bcd* a, const oneside_bcd* b) { return RealCompare(kOpEqual, a, b); }
int RealIsNotEqual(const oneside_bcd* a, const oneside_bcd* b) { return RealCompare(kOpNotEqual, a, b); }
int RealIsLess(const oneside_bcd* a, const oneside_bcd* b) { return RealCompare(kOpLess, a, b); }
int RealIsGreater(const oneside_bcd* a, const oneside_bcd* b) { return RealCompare(kOpGreater, a, b); }
int RealIsLessEqual(const oneside_bcd* a, const oneside_bcd* b) { return RealCompare(kOpLessEqual, a, b); }
int RealIsGreaterEqual(const oneside_bcd* a, const oneside_bcd* b) { return RealCompare(kOpGreaterEqual, a, b); }

oneside_bcd* RealEqualValue(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return RealBinaryOp(kOpEqual, a, b, r);
}
oneside_bcd* RealNotEqualValue(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return RealBinaryOp(kOpNotEqual, a, b, r);
}
oneside_bcd* RealLessValue(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return RealBinaryOp(kOpLess, a, b, r);
}
oneside_bcd* RealGreaterValue(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return RealBinaryOp(kOpGreater, a, b, r);
}
oneside_bcd* RealLessEqualValue(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return RealBinaryOp(kOpLessEqual, a, b, r);
}
oneside_bcd* RealGreaterEqualValue(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return RealBinaryOp(kOpGreaterEqual, a, b, r);
}

// ---------------------------------------------------------------- functions

oneside_bcd* RealExp(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpExp, a, r); }
oneside_bcd* RealLn(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpLn, a, r); }
oneside_bcd* RealLog(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpLog, a, r); }
oneside_bcd* RealSinh(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpSinh, a, r); }
oneside_bcd* RealCosh(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpCosh, a, r); }
oneside_bcd* RealTanh(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpTanh, a, r); }
oneside_bcd* RealAsinh(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpAsinh, a, r); }
oneside_bcd* RealAcosh(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpAcosh, a, r); }
oneside_bcd* RealAtanh(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpAtanh, a, r); }
oneside_bcd* RealSign(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpSign, a, r); }
oneside_bcd* RealIntg(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpIntg, a, r); }
oneside_bcd* RealInt(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpInt, a, r); }
oneside_bcd* RealFrac(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpFrac, a, r); }
oneside_bcd* RealPow10(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpPow10, a, r); }
oneside_bcd* RealRoundInt(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpRoundInt, a, r); }
oneside_bcd* RealFactorial(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpFactorial, a, r); }
oneside_bcd* RealLogicalNot(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpLogicalNot, a, r); }
oneside_bcd* RealLnOnePlus(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpLnOnePlus, a, r); }
oneside_bcd* RealLogOnePlus(const oneside_bcd* a, oneside_bcd* r) { return RealUnaryOp(kOpLogOnePlus, a, r); }
oneside_bcd* RealPow10MinusOne(const oneside_bcd* a, oneside_bcd* r)
{
    return RealUnaryOp(kOpPow10MinusOne, a, r);
}

oneside_bcd* RealSin(const oneside_bcd* a, oneside_bcd* r, int unit) { return RealAngleOp(kOpSin, a, r, unit); }
oneside_bcd* RealCos(const oneside_bcd* a, oneside_bcd* r, int unit) { return RealAngleOp(kOpCos, a, r, unit); }
oneside_bcd* RealTan(const oneside_bcd* a, oneside_bcd* r, int unit) { return RealAngleOp(kOpTan, a, r, unit); }
oneside_bcd* RealAsin(const oneside_bcd* a, oneside_bcd* r, int unit) { return RealAngleOp(kOpAsin, a, r, unit); }
oneside_bcd* RealAcos(const oneside_bcd* a, oneside_bcd* r, int unit) { return RealAngleOp(kOpAcos, a, r, unit); }
oneside_bcd* RealAtan(const oneside_bcd* a, oneside_bcd* r, int unit) { return RealAngleOp(kOpAtan, a, r, unit); }

oneside_bcd* RealPermutations(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return RealBinaryOp(kOpPermutations, a, b, r);
}
oneside_bcd* RealCombinations(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return RealBinaryOp(kOpCombinations, a, b, r);
}
oneside_bcd* RealLogicalAnd(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return RealBinaryOp(kOpLogicalAnd, a, b, r);
}
oneside_bcd* RealLogicalOr(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return RealBinaryOp(kOpLogicalOr, a, b, r);
}
oneside_bcd* RealMod(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* r)
{
    return RealBinaryOp(kOpMod, a, b, r);
}

// ---------------------------------------------------------------- rules of their own

oneside_bcd* RealSqrt(const oneside_bcd* a, oneside_bcd* r)
{
    if (IsFraction(a)) return FracSqrt(a, r);
    return DecSqrt(a, r);
}

int IsFraction(const oneside_bcd* a)
{
    return (a->b[0] & 0x0F) == 0x0A ? 1 : 0;
}

namespace {
// Sign codes 5 and 6 read as negative; the written form is 0x6A or 0x1A.
bool IsNegativeFraction(const oneside_bcd* a) { return a->b[0] == 0x6A || a->b[0] == 0x5A; }
} // namespace

oneside_bcd* FracAbs(const oneside_bcd* a, oneside_bcd* r)
{
    std::memmove(r->b, a->b, sizeof r->b);
    if (IsNegativeFraction(r)) r->b[0] = 0x1A;
    return r;
}

oneside_bcd* FracNegate(const oneside_bcd* a, oneside_bcd* r)
{
    std::memmove(r->b, a->b, sizeof r->b);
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
    if (ValueErrorCode(a) == 0 && IsFraction(a)) {
        std::memmove(r->b, a->b, sizeof r->b);
        return r;
    }
    return RealUnaryOp(kOpCleanNoise, a, r);
}

namespace {
// Copies a and, unless the unit is the one a is already in, converts it.
oneside_bcd* AngleConversion(int op, int sourceUnit, const oneside_bcd* a, oneside_bcd* r, int unit)
{
    std::memmove(r->b, a->b, sizeof r->b);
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
    if (CopyError(x, r) || CopyError(y, r)) return r;
    BcdUnpacked wx, wy;
    UnpackReal(x, &wx);
    UnpackReal(y, &wy);
    KernelAtan2(&wx, &wy, unit);
    return PackReal(&wx, r);
}

namespace {
oneside_bcd* RoundDigits(const oneside_bcd* a, oneside_bcd* r, int n,
                         std::uint16_t (*kernel)(BcdUnpacked*, std::uint16_t))
{
    if (CopyError(a, r)) return r;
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
    if (CopyError(a, r)) return r;
    if (n < 0 || n > 10) return MakeErrorValue(kErrArgument, r);
    if (n == 10) return RealRoundDigits(a, r, 11);
    const int k = n + RealExponent(a) + 2;
    if (k <= 0) return RealZero(r);
    return RealRoundDigits(a, r, k);
}

int RealExponent(const oneside_bcd* a)
{
    if (ValueErrorCode(a) != 0) return -100;
    oneside_bcd d;
    FractionToDecimal(a, &d);
    if (ValueErrorCode(&d) != 0) return -100;
    return ExponentOfDecimal(&d);
}

oneside_bcd* RealScalePow10(const oneside_bcd* a, oneside_bcd* r, int n)
{
    if (CopyError(a, r)) return r;
    FractionToDecimal(a, r);
    if (ValueErrorCode(r) != 0 || n == 0 || IsZeroByExponentField(r)) return r;
    const long long e = static_cast<long long>(ExponentOfDecimal(r)) + n;
    const bool negative = (r->b[0] >> 4) == 5 || (r->b[0] >> 4) == 6;
    if (e > 99) return MakeErrorValue(kErrMath, r);
    if (e < -99) return RealZero(r);
    const int signCode = e >= 0 ? (negative ? 6 : 1) : (negative ? 5 : 0);
    const int field = static_cast<int>(e >= 0 ? e : 100 + e);
    r->b[0] = static_cast<std::uint8_t>(signCode << 4 | field / 10);
    r->b[1] = static_cast<std::uint8_t>((field % 10) << 4 | (r->b[1] & 0x0F));
    return r;
}

int IsIntegerValue(const oneside_bcd* a)
{
    oneside_bcd frac, zero;
    RealFrac(a, &frac);
    return RealIsEqual(&frac, RealZero(&zero));
}
