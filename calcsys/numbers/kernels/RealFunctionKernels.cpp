// Decimal function kernels: powers, exponentials, logarithms, trigonometric
// and hyperbolic functions, angle conversions and the angle of a point.
//
// Each kernel applies its own refusals and then runs the embedded routine of
// its function; a marked result (overflow, domain) is passed on without
// further steps and packs as Ma ERROR.
#include <cstring>

#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/RealOpcode.h"
#include "calcsys/numbers/kernels/KernelFrame.h"
#include "calcsys/numbers/kernels/RealKernels.h"

namespace {

// The first operand an error form: its number; otherwise 0 and the kernel goes on.
#define KERNEL_PASS_ERROR(a)                         \
    do {                                             \
        std::uint16_t status_;                       \
        if (kernel_frame::FirstIsError((a), status_)) return status_; \
    } while (0)

// Units are 0 for degrees, 1 for radians and 2 for grads, as the conversion kernels below use
// them.
bool UnitIsValid(int unit)
{
    return unit == 0 || unit == 1 || unit == 2;
}

// |a| compared with a bound: 1 equal, 2 below, 4 above.
std::uint16_t CompareMagnitude(const BcdUnpacked* a, BcdUnpacked* (*bound)(BcdUnpacked*))
{
    // The comparison runs on a copy, so the operand keeps its sign for the caller. The bound is
    // passed as a function that builds its constant into local storage.
    const BcdUnpacked m = kernel_frame::Magnitude(a);
    BcdUnpacked limit;
    return kernel_frame::Compare(&m, bound(&limit));
}

// Grads to the unit: x pi/200 for radians, x 0.9 for degrees; grads otherwise.
void GradsToUnit(BcdExtended* x, int unit)
{
    // A marked x goes back unscaled, so the mark reaches Narrow in the caller. For grads neither
    // branch applies, since the arc routines already deliver grads: 100 for the arc sine of 1
    // becomes 90 degrees or pi/2.
    if (kernel_frame::IsMarked(x)) return;
    BcdExtended factor;
    if (unit == kAngleRadians) {
        kernel_frame::Run(kRomMultiply, x, ExtPiOver200(&factor));
    } else if (unit == kAngleDegrees) {
        kernel_frame::Run(kRomMultiply, x, ExtNineTenths(&factor));
    }
}

// Runs the general routine for |a| above 1E-7, the small-argument one otherwise.
std::uint16_t ComputeBySize(BcdUnpacked* a, std::uint32_t general, std::uint32_t small)
{
    // Only the answer 4 picks the general routine, so a magnitude of exactly 1E-7, like zero,
    // takes the small one.
    return kernel_frame::Compute(a, CompareMagnitude(a, RealOneEMinus7) == 4 ? general : small);
}

// The three limits are the same angle, 25 million full turns: 9E9 / 360, 5E7 pi / (2 pi) and 1E10
// / 400. An unknown unit is refused here, before limit could be called as a null pointer.
std::uint16_t Trigonometric(BcdUnpacked* a, int unit, std::uint32_t entry)
{
    KERNEL_PASS_ERROR(a);
    BcdUnpacked* (*limit)(BcdUnpacked*) = nullptr;
    switch (unit) {
    case 0: limit = Real9E9; break;
    case 1: limit = RealFiftyMillionPi; break;
    case 2: limit = Real1E10; break;
    default: return MakeErrorReal(kErrArgument, a);
    }
    // Anything but "below" is refused, so the limit itself is already a domain error, with either
    // sign.
    if (CompareMagnitude(a, limit) != 2) return MakeErrorReal(kErrDomain, a);
    BcdExtended x;
    kernel_frame::Widen(a, &x);
    // The operand goes in unconverted, with its unit as an argument. The result stays in extended
    // form until it is rounded to 15 digits and narrowed. The status is 0 even for a marked
    // result, which travels in the number itself.
    CallRomRoutine(entry, &x, RomArg::Int(unit));
    kernel_frame::Round15(&x);
    kernel_frame::Narrow(&x, a);
    return 0;
}

std::uint16_t ArcSineCosine(BcdUnpacked* a, int unit, std::uint32_t entry)
{
    KERNEL_PASS_ERROR(a);
    // Exactly 1 and -1 pass; only a magnitude above 1 has no real arc sine or cosine.
    if (CompareMagnitude(a, KernelOne) == 4) return MakeErrorReal(kErrNonReal, a);
    BcdExtended x;
    kernel_frame::Widen(a, &x);
    kernel_frame::Run(entry, &x);
    GradsToUnit(&x, unit);
    kernel_frame::Round15(&x);
    kernel_frame::Narrow(&x, a);
    return 0;
}

// a x factor, where factor = numerator / denominator formed in extended form.
std::uint16_t ScaleByRatio(BcdUnpacked* a, BcdExtended* numerator, const BcdExtended* denominator)
{
    // The quotient replaces the caller's numerator, so that must be a scratch value. Only the
    // final product is rounded to 15 digits, not the factor.
    kernel_frame::Run(kRomDivide, numerator, const_cast<BcdExtended*>(denominator));
    BcdExtended x;
    kernel_frame::Widen(a, &x);
    kernel_frame::Run(kRomMultiply, &x, numerator);
    kernel_frame::Round15(&x);
    kernel_frame::Narrow(&x, a);
    return 0;
}

} // namespace

// ---------------------------------------------------------------- powers, exponentials, logarithms

std::uint16_t KernelPower(BcdUnpacked* a, const BcdUnpacked* b)
{
    std::uint16_t status;
    if (kernel_frame::FirstIsError(a, status) || kernel_frame::SecondIsError(a, b, status)) return status;
    // A zero base must be settled before the zero exponent below, otherwise 0^0 would come out as
    // 1.
    if (kernel_frame::IsZero(a)) {
        if (!kernel_frame::IsPositive(b)) return MakeErrorReal(kErrMath, a);
        KernelZero(a);
        return 0;
    }
    // Negative bases also end here, so the sign test below sees only nonzero exponents.
    if (kernel_frame::IsZero(b)) return MakeSmallReal(1, a);
    // A negative base needs a whole exponent: (-2)^3 goes on to the routine, (-8)^0.5 is refused.
    if (kernel_frame::IsNegative(a) && KernelIsNonInteger(b)) return MakeErrorReal(kErrDomain, a);
    return kernel_frame::Compute(a, b, kRomPower);
}

std::uint16_t KernelExp(BcdUnpacked* a)
{
    KERNEL_PASS_ERROR(a);
    return kernel_frame::Compute(a, kRomExp);
}

std::uint16_t KernelPow10(BcdUnpacked* a)
{
    KERNEL_PASS_ERROR(a);
    return kernel_frame::Compute(a, kRomPow10);
}

std::uint16_t KernelPow10MinusOne(BcdUnpacked* a)
{
    KERNEL_PASS_ERROR(a);
    // 10^0 - 1 is 0, so a zero operand is already its own result.
    if (kernel_frame::IsZero(a)) return 0;
    return kernel_frame::Compute(a, kRomPow10MinusOne);
}

namespace {
// The two refusals differ: a negative operand has no real logarithm, while zero is the pole and
// gives the math error.
std::uint16_t Logarithm(BcdUnpacked* a, std::uint32_t entry)
{
    KERNEL_PASS_ERROR(a);
    if (kernel_frame::IsNegative(a)) return MakeErrorReal(kErrNonReal, a);
    if (kernel_frame::IsZero(a)) return MakeErrorReal(kErrMath, a);
    return kernel_frame::Compute(a, entry);
}

std::uint16_t LogarithmOnePlus(BcdUnpacked* a, std::uint32_t entry)
{
    KERNEL_PASS_ERROR(a);
    BcdUnpacked minusOne;
    KernelOne(&minusOne);
    KernelNegate(&minusOne);
    // The test is made on a itself and not on 1 + a, a sum that would drop the low digits of a
    // tiny operand. Only values below -1 are refused here; -1 goes to the routine.
    if (kernel_frame::Compare(a, &minusOne) == 2) return MakeErrorReal(kErrNonReal, a);
    return kernel_frame::Compute(a, entry);
}
} // namespace

std::uint16_t KernelLn(BcdUnpacked* a) { return Logarithm(a, kRomLn); }
std::uint16_t KernelLog(BcdUnpacked* a) { return Logarithm(a, kRomLog); }
std::uint16_t KernelLnOnePlus(BcdUnpacked* a) { return LogarithmOnePlus(a, kRomLnOnePlus); }
std::uint16_t KernelLogOnePlus(BcdUnpacked* a) { return LogarithmOnePlus(a, kRomLogOnePlus); }

// ---------------------------------------------------------------- trigonometric

std::uint16_t KernelSin(BcdUnpacked* a, int unit) { return Trigonometric(a, unit, kRomSin); }
std::uint16_t KernelCos(BcdUnpacked* a, int unit) { return Trigonometric(a, unit, kRomCos); }
std::uint16_t KernelTan(BcdUnpacked* a, int unit) { return Trigonometric(a, unit, kRomTan); }
std::uint16_t KernelAsin(BcdUnpacked* a, int unit) { return ArcSineCosine(a, unit, kRomAsinGrads); }
std::uint16_t KernelAcos(BcdUnpacked* a, int unit) { return ArcSineCosine(a, unit, kRomAcosGrads); }

// No range test is needed, since the arc tangent exists for every real number. Unlike the arc
// sine, the unit is applied inside ExtAtanInUnit, so GradsToUnit must not follow.
std::uint16_t KernelAtan(BcdUnpacked* a, int unit)
{
    KERNEL_PASS_ERROR(a);
    BcdExtended x;
    kernel_frame::Widen(a, &x);
    ExtAtanInUnit(&x, unit);
    kernel_frame::Round15(&x);
    kernel_frame::Narrow(&x, a);
    return 0;
}

// ---------------------------------------------------------------- hyperbolic

std::uint16_t KernelSinh(BcdUnpacked* a)
{
    KERNEL_PASS_ERROR(a);
    return ComputeBySize(a, kRomSinh, kRomSinhSmall);
}

std::uint16_t KernelCosh(BcdUnpacked* a)
{
    KERNEL_PASS_ERROR(a);
    return kernel_frame::Compute(a, kRomCosh);
}

std::uint16_t KernelTanh(BcdUnpacked* a)
{
    KERNEL_PASS_ERROR(a);
    return ComputeBySize(a, kRomTanh, kRomTanhSmall);
}

std::uint16_t KernelAsinh(BcdUnpacked* a)
{
    KERNEL_PASS_ERROR(a);
    // The sign is read now because the computation overwrites a. The inverse sine is odd, so a
    // negative operand has its result negated at the end; this relies on the routines returning
    // the value for |a|.
    const std::uint16_t kind = kernel_frame::Kind(a);
    if (CompareMagnitude(a, Real5E999) != 2) return MakeErrorReal(kErrDomain, a);
    ComputeBySize(a, kRomAsinh, kRomAsinhSmall);
    if (kind & 2) KernelNegate(a);
    return 0;
}

std::uint16_t KernelAcosh(BcdUnpacked* a)
{
    KERNEL_PASS_ERROR(a);
    BcdUnpacked bound;
    // Both comparisons are signed: a negative operand passes this one and is caught by the next as
    // below 1. Exactly 1 is accepted.
    if (kernel_frame::Compare(a, Real5E999(&bound)) != 2) return MakeErrorReal(kErrDomain, a);
    if (kernel_frame::Compare(a, KernelOne(&bound)) == 2) return MakeErrorReal(kErrNonReal, a);
    return kernel_frame::Compute(a, kRomAcosh);
}

std::uint16_t KernelAtanh(BcdUnpacked* a)
{
    KERNEL_PASS_ERROR(a);
    // One comparison serves both refusals: beyond 1 there is no real result, and at 1 or -1 the
    // function has its pole.
    const std::uint16_t toOne = CompareMagnitude(a, KernelOne);
    if (toOne == 4) return MakeErrorReal(kErrNonReal, a);
    if (toOne == 1) return MakeErrorReal(kErrMath, a);
    return ComputeBySize(a, kRomAtanh, kRomAtanhSmall);
}

// ---------------------------------------------------------------- angle conversions

std::uint16_t KernelFromDegrees(BcdUnpacked* a, int unit)
{
    KERNEL_PASS_ERROR(a);
    // The same unit returns the operand untouched, without a rounding to 15 digits.
    if (unit == 0) return 0;
    if (!UnitIsValid(unit)) return MakeErrorReal(kErrArgument, a);
    BcdExtended n, d;
    if (unit == 1) return ScaleByRatio(a, ExtPi(&n), Ext180(&d));
    // A right angle is 90 degrees or 100 grads, hence 10/9: 90 x 10 / 9 = 100.
    ExtSmallInt(10, &n);
    ExtSmallInt(9, &d);
    return ScaleByRatio(a, &n, &d);
}

std::uint16_t KernelFromRadians(BcdUnpacked* a, int unit)
{
    KERNEL_PASS_ERROR(a);
    if (unit == 1) return 0;
    if (!UnitIsValid(unit)) return MakeErrorReal(kErrArgument, a);
    BcdExtended n, d;
    if (unit == 0) return ScaleByRatio(a, Ext180(&n), ExtPi(&d));
    return ScaleByRatio(a, Ext200(&n), ExtPi(&d));
}

std::uint16_t KernelFromGrads(BcdUnpacked* a, int unit)
{
    KERNEL_PASS_ERROR(a);
    if (unit == 2) return 0;
    if (!UnitIsValid(unit)) return MakeErrorReal(kErrArgument, a);
    BcdExtended n, d;
    if (unit == 0) {
        ExtSmallInt(9, &n);
        ExtSmallInt(10, &d);
        return ScaleByRatio(a, &n, &d);
    }
    return ScaleByRatio(a, ExtPi(&n), Ext200(&d));
}

// ---------------------------------------------------------------- angle of a point

std::uint16_t KernelAtan2(BcdUnpacked* x, BcdUnpacked* y, int unit)
{
    // The angle replaces x. y serves as working space and is overwritten by its sign when x is
    // zero or negative, so callers must not expect it back.
    std::uint16_t status;
    if (kernel_frame::FirstIsError(x, status) || kernel_frame::SecondIsError(x, y, status)) return status;
    if (kernel_frame::IsZero(x) && kernel_frame::IsZero(y)) return MakeErrorReal(kErrMath, x);
    // H, the half turn in the unit.
    BcdUnpacked half;
    if (unit == kAngleRadians) {
        KernelPi(&half);
    } else {
        KernelZero(&half);
        // Digits sit one to a nibble behind a leading 0: 01 80 reads as 1.80, and the exponent 2
        // makes it 180. Every unit other than radians and degrees is taken as grads.
        half.b[0] = unit == kAngleDegrees ? 0x01 : 0x02; // 180 or 200
        half.b[1] = unit == kAngleDegrees ? 0x80 : 0x00;
        SetExponentWord(half, 0x1002);
    }
    // On the axis the angle is exactly 0 or H, so no division or rounding is needed.
    if (kernel_frame::IsZero(y)) {
        if (kernel_frame::IsPositive(x))
            KernelZero(x);
        else
            *x = half;
        return 0;
    }
    // This must come before the quotient, which would divide by zero. For y = -3 in degrees, 180 /
    // 2 x -1 gives -90.
    if (kernel_frame::IsZero(x)) {
        // sign(y) x H / 2
        BcdExtended q, two, s;
        kernel_frame::Widen(&half, &q);
        ExtSmallInt(2, &two);
        kernel_frame::Run(kRomDivide, &q, &two);
        CallRomRoutine(kRomSign, y);
        kernel_frame::Widen(y, &s);
        kernel_frame::Run(kRomMultiply, &q, &s);
        kernel_frame::Round15(&q);
        kernel_frame::Narrow(&q, x);
        return 0;
    }
    // t = arc tangent of y / x in the unit.
    const bool xNegative = kernel_frame::IsNegative(x);
    BcdExtended t, divisor;
    kernel_frame::Widen(y, &t);
    kernel_frame::Widen(x, &divisor);
    kernel_frame::Run(kRomDivide, &t, &divisor);
    ExtAtanInUnit(&t, unit);
    kernel_frame::Round15(&t);
    // From here x holds t, which is why the sign of x was saved beforehand.
    kernel_frame::Narrow(&t, x);
    // For positive x the arc tangent is already the angle. A marked t is returned as it is, so
    // that no half turn is added to it.
    if (!xNegative || kernel_frame::IsMarked(&t)) return 0;
    // x < 0: sign(y) x H + t.
    CallRomRoutine(kRomSign, y);
    // The arc tangent cannot tell opposite points apart, so the half turn takes the side of y. In
    // degrees (-1, 1) gives t = -45 and 180 - 45 = 135, while (-1, -1) gives t = 45 and -180 + 45
    // = -135.
    KernelMultiply(y, &half);
    return KernelAdd(x, y);
}
