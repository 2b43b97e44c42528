// The value layer: the operations of one operand.
#include "calcsys/numbers/BaseNWords.h"
#include "calcsys/numbers/ComplexOps.h"
#include "calcsys/numbers/FractionArithmetic.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/ListWorkers.h"
#include "calcsys/numbers/MatrixWorkers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueDispatch.h"
#include "calcsys/numbers/ValueLayer.h"

using namespace value_dispatch;

namespace {

// Steps 1 to 3 for one operand; true when they decided the result.
bool DispatchKinds(const complex_bcd* a, complex_bcd* r, ListRule list, bool matrixWorker, const WorkerCall& call)
{
    // Errors go first, so an error operand reaches r before any kind test looks at it. A false
    // return leaves r to the caller and guarantees that a is a single number, real or complex,
    // which Number and the other scalar paths rely on.
    if (PassErrors(a, nullptr, r)) return true;
    if (IsMatrix(a)) {
        // Without a matrix worker a matrix ends as Ma ERROR here. It still counts as decided, so
        // the caller returns r and never applies its scalar operation to the matrix's reference
        // cell.
        if (matrixWorker)
            MatrixStep(call, a, nullptr, r);
        else
            Fail(kErrMath, r);
        return true;
    }
    if (IsList(a)) {
        ListStep(list, call, a, nullptr, r);
        return true;
    }
    return false;
}

// Real operation on a real number, complex operation (or Ma ERROR when there
// is none) on a complex one.
complex_bcd* Number(RealUnaryFn real, ComplexUnaryFn complex, const complex_bcd* a, complex_bcd* r)
{
    // Expects an operand that DispatchKinds has let through. A null complex function is how the
    // real-only operations, such as ValueFactorial and ValueSinh, ask for Ma ERROR on a complex
    // number.
    if (!IsComplexValue(a)) return RealOnNumber(real, a, r);
    if (complex == nullptr) return Fail(kErrMath, r);
    return ComplexOnNumber(complex, a, r);
}

// Compares only the real cell of a with a small integer, so it has a meaning only for a real
// number. The test must answer exactly 1 to count as true.
bool Compare(const complex_bcd* a, int (*test)(const oneside_bcd*, const oneside_bcd*), std::int16_t bound)
{
    oneside_bcd k;
    RealZero(&k);
    IntToValue(bound, &k);
    return test(&a->re, &k) == 1;
}

// √, ln and log: a negative real is Non-Real ERROR in real mode and complex
// otherwise.
complex_bcd* RootOrLogarithm(RealUnaryFn real, ComplexUnaryFn complex, const complex_bcd* a, complex_bcd* r, int m,
                             int op)
{
    if (DispatchKinds(a, r, ListRule::Worker, false, {op, 0, m, 0})) return r;
    // Zero is not less than 0 and so stays with the real function. With m = 0, -4 under ValueSqrt
    // gives Non-Real ERROR; with any other m it goes to ComplexSqrt although the operand itself is
    // real. This test must follow DispatchKinds, because in a list the real cell is a reference
    // and not a number.
    if (!IsComplexValue(a) && Compare(a, RealIsLess, 0)) {
        if (m == 0) return Fail(kErrNonReal, r);
        return ComplexOnNumber(complex, a, r);
    }
    return Number(real, complex, a, r);
}

// Functions of real numbers only, with the list worker.
complex_bcd* RealFunction(RealUnaryFn real, const complex_bcd* a, complex_bcd* r, const WorkerCall& call)
{
    if (DispatchKinds(a, r, ListRule::Worker, false, call)) return r;
    return Number(real, nullptr, a, r);
}

// The angle functions run in the unit u.
using AngleFn = oneside_bcd* (*)(const oneside_bcd*, oneside_bcd*, int);

complex_bcd* AngleFunction(AngleFn f, const complex_bcd* a, complex_bcd* r, ListRule list, const WorkerCall& call)
{
    if (DispatchKinds(a, r, list, false, call)) return r;
    // The unit comes out of the same call record that the list worker receives, so a single number
    // and the elements of a list are computed in the same unit.
    const int u = call.u;
    if (IsComplexValue(a)) return Fail(kErrMath, r);
    // The operand is copied and the result formed in a local cell, so r may be the same cell as a.
    const oneside_bcd x = a->re;
    oneside_bcd t;
    RealZero(&t);
    return RealResult(*f(&x, &t, u), r);
}

// The inverse functions never go complex: outside their domain Ma ERROR.
bool WithinUnit(const complex_bcd* a)
{
    // Both ends belong to the range: 1 and -1 pass, 2 fails. ValueAtanh uses the same test, so
    // there the two ends are left to RealAtanh to answer.
    return Compare(a, RealIsLessEqual, 1) && Compare(a, RealIsGreaterEqual, -1);
}

// Applies the domain test to real numbers only and lets every other kind through, so that the
// dispatch afterwards can pass an error on, send a list to its worker or refuse a matrix or
// complex value. The kind checks must stand before domain(a), which would otherwise compare a
// reference or error cell as a number.
bool InDomain(const complex_bcd* a, bool (*domain)(const complex_bcd*))
{
    return IsComplexValue(a) || IsList(a) || IsMatrix(a) || ValueKind(a) == -1 || domain(a);
}

complex_bcd* OneFrom(complex_bcd* r)
{
    oneside_bcd one;
    RealOne(&one);
    return RealResult(one, r);
}

} // namespace

complex_bcd* ValueSqrt(const complex_bcd* a, complex_bcd* r, int m) { return RootOrLogarithm(RealSqrt, ComplexSqrt, a, r, m, kElSqrt); }
complex_bcd* ValueLn(const complex_bcd* a, complex_bcd* r, int m) { return RootOrLogarithm(RealLn, ComplexLn, a, r, m, kElLn); }
complex_bcd* ValueLog(const complex_bcd* a, complex_bcd* r, int m) { return RootOrLogarithm(RealLog, ComplexLog, a, r, m, kElLog); }

complex_bcd* ValueExp(const complex_bcd* a, complex_bcd* r, int m)
{
    // The mode m matters only to the list worker here. A single number picks its function by its
    // own kind, so a real one stays real in either mode.
    if (DispatchKinds(a, r, ListRule::Worker, false, {kElExp, 0, m, 0})) return r;
    return Number(RealExp, ComplexExp, a, r);
}

complex_bcd* ValuePow10(const complex_bcd* a, complex_bcd* r, int m)
{
    if (DispatchKinds(a, r, ListRule::Worker, false, {kElPow10, 0, m, 0})) return r;
    return Number(RealPow10, ComplexPow10, a, r);
}

complex_bcd* ValueSin(const complex_bcd* a, complex_bcd* r, int u, int m)
{
    return AngleFunction(RealSin, a, r, ListRule::Worker, {kElSin, u, m, 0});
}
complex_bcd* ValueCos(const complex_bcd* a, complex_bcd* r, int u, int m)
{
    return AngleFunction(RealCos, a, r, ListRule::Worker, {kElCos, u, m, 0});
}
complex_bcd* ValueTan(const complex_bcd* a, complex_bcd* r, int u, int m)
{
    return AngleFunction(RealTan, a, r, ListRule::Worker, {kElTan, u, m, 0});
}
complex_bcd* ValueAtan(const complex_bcd* a, complex_bcd* r, int u, int m)
{
    return AngleFunction(RealAtan, a, r, ListRule::Worker, {kElAtan, u, m, 0});
}

complex_bcd* ValueAsin(const complex_bcd* a, complex_bcd* r, int u, int m)
{
    // The domain is checked before the dispatch, so a real 2 ends as Ma ERROR without reaching
    // RealAsin. The elements of a list are not checked here; they are left to the list step.
    if (!InDomain(a, WithinUnit)) return Fail(kErrMath, r);
    return AngleFunction(RealAsin, a, r, ListRule::Worker, {kElAsin, u, m, 0});
}

complex_bcd* ValueAcos(const complex_bcd* a, complex_bcd* r, int u, int m)
{
    if (!InDomain(a, WithinUnit)) return Fail(kErrMath, r);
    return AngleFunction(RealAcos, a, r, ListRule::Worker, {kElAcos, u, m, 0});
}

complex_bcd* ValueSinh(const complex_bcd* a, complex_bcd* r, int m) { return RealFunction(RealSinh, a, r, {kElSinh, 0, m, 0}); }
complex_bcd* ValueCosh(const complex_bcd* a, complex_bcd* r, int m) { return RealFunction(RealCosh, a, r, {kElCosh, 0, m, 0}); }
complex_bcd* ValueTanh(const complex_bcd* a, complex_bcd* r, int m) { return RealFunction(RealTanh, a, r, {kElTanh, 0, m, 0}); }
complex_bcd* ValueAsinh(const complex_bcd* a, complex_bcd* r, int m) { return RealFunction(RealAsinh, a, r, {kElAsinh, 0, m, 0}); }

complex_bcd* ValueAcosh(const complex_bcd* a, complex_bcd* r, int m)
{
    // The lower bound is included: 1 passes and 0.5 gives Ma ERROR.
    if (!InDomain(a, [](const complex_bcd* v) { return Compare(v, RealIsGreaterEqual, 1); })) return Fail(kErrMath, r);
    return RealFunction(RealAcosh, a, r, {kElAcosh, 0, m, 0});
}

complex_bcd* ValueAtanh(const complex_bcd* a, complex_bcd* r, int m)
{
    if (!InDomain(a, WithinUnit)) return Fail(kErrMath, r);
    return RealFunction(RealAtanh, a, r, {kElAtanh, 0, m, 0});
}

// Unlike the roots and logarithms, these operations pass true for the matrix worker, so a matrix
// is sent to MatrixStep with the same op code instead of being refused.
#define VALUE_BOTH_KINDS(name, real, complex, op)                                \
    complex_bcd* name(const complex_bcd* a, complex_bcd* r, int m)               \
    {                                                                            \
        if (DispatchKinds(a, r, ListRule::Worker, true, {op, 0, m, 0})) return r; \
        return Number(real, complex, a, r);                                      \
    }

VALUE_BOTH_KINDS(ValueAbs, RealAbs, ComplexAbs, kElAbs)
VALUE_BOTH_KINDS(ValueIntg, RealIntg, ComplexIntg, kElIntg)
VALUE_BOTH_KINDS(ValueInt, RealInt, ComplexInt, kElInt)
VALUE_BOTH_KINDS(ValueFrac, RealFrac, ComplexFrac, kElFrac)
VALUE_BOTH_KINDS(ValueNegate, RealNegate, ComplexNegate, kElNegate)

#undef VALUE_BOTH_KINDS

complex_bcd* ValueSquare(const complex_bcd* a, complex_bcd* r, int m)
{
    // The copy keeps both factors intact when r is the same cell as a. Errors, lists and matrices
    // are left to ValueMultiply, so a square follows the rules of a product.
    const complex_bcd x = *a;
    return ValueMultiply(&x, &x, r, m);
}

complex_bcd* ValueReciprocal(const complex_bcd* a, complex_bcd* r, int m)
{
    // Errors must be passed before the matrix test. Lists and single numbers both take the
    // division below, with one as the dividend.
    if (PassErrors(a, nullptr, r)) return r;
    if (IsMatrix(a)) return MatrixReciprocal(a, r, m); // the matrix inverse
    complex_bcd one{};
    return ValueDivide(OneFrom(&one), a, r, m);
}

complex_bcd* ValueCubeRoot(const complex_bcd* a, complex_bcd* r, int m)
{
    // The cube root is a power with the exponent from RealOneThird, so the kinds of operand, the
    // mode and the errors are all settled by ValuePower.
    oneside_bcd third;
    RealOneThird(&third);
    const complex_bcd exponent = NumberValue(third);
    return ValuePower(a, &exponent, r, m);
}

complex_bcd* ValueArg(const complex_bcd* a, complex_bcd* r, int u, int m)
{
    if (DispatchKinds(a, r, ListRule::Worker, false, {kElArg, u, m, 0})) return r;
    // A real number is widened to a pair first, so one call serves both kinds. ComplexArg works in
    // place and leaves the angle in the real part, which alone is returned.
    complex_bcd p{};
    ValueToComplexPair(a, &p);
    ComplexArg(&p, &p, u);
    return RealResult(p.re, r);
}

complex_bcd* ValueRealPart(const complex_bcd* a, complex_bcd* r)
{
    if (PassErrors(a, nullptr, r, true)) return r;
    if (IsMatrix(a)) return Fail(kErrMath, r);
    if (IsList(a)) return ListStep(ListRule::Worker, {kElRealPart}, a, nullptr, r);
    r->re = a->re;
    // The copied cell still carries the complex flag in byte 0; clearing it makes the result read
    // as a real number. Only r->re is written, and r->im keeps what it held.
    r->re.b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
    return r;
}

complex_bcd* ValueImagPart(const complex_bcd* a, complex_bcd* r)
{
    if (DispatchKinds(a, r, ListRule::Worker, false, {kElImagPart})) return r;
    // The part is taken into a local cell before r is written, so r may be a. A real number has
    // the imaginary part zero.
    oneside_bcd im{};
    if (IsComplexValue(a))
        im = a->im;
    else
        RealZero(&im);
    return RealResult(im, r);
}

complex_bcd* ValueConjugate(const complex_bcd* a, complex_bcd* r)
{
    if (PassErrors(a, nullptr, r, true)) return r;
    const bool complex = IsComplexValue(a);
    // A real matrix, like a real list below, is its own conjugate: only its reference cell is
    // copied, so r and a then refer to the same array.
    if (IsMatrix(a)) return complex ? Fail(kErrMath, r) : (r->re = a->re, r);
    if (IsList(a)) return complex ? ListStep(ListRule::Worker, {kElConjugate}, a, nullptr, r) : (r->re = a->re, r);
    if (!complex) {
        r->re = a->re;
        return r;
    }
    // The copy protects the imaginary part when r is a. The real cell is taken over whole, flag
    // included, so the result stays complex, and only the imaginary part changes sign.
    const complex_bcd z = *a;
    r->re = z.re;
    RealNegate(&z.im, &r->im);
    return r;
}

complex_bcd* ValueFactorial(const complex_bcd* a, complex_bcd* r)
{
    if (DispatchKinds(a, r, ListRule::RealOnly, false, {kElFactorial})) return r;
    return Number(RealFactorial, nullptr, a, r);
}

complex_bcd* ValueLogicalNot(const complex_bcd* a, complex_bcd* r)
{
    if (DispatchKinds(a, r, ListRule::RealOnly, false, {kElLogicalNot})) return r;
    return Number(RealLogicalNot, nullptr, a, r);
}

complex_bcd* ValueBitNot(const complex_bcd* a, complex_bcd* r)
{
    // Nothing but a single real number gets through to RealBitNot: a matrix and a complex number
    // give Ma ERROR, and a list falls under the Refused rule.
    if (DispatchKinds(a, r, ListRule::Refused, false, {0})) return r;
    return Number(RealBitNot, nullptr, a, r);
}

complex_bcd* ValueFromDegrees(const complex_bcd* a, complex_bcd* r, int u)
{
    return AngleFunction(RealFromDegrees, a, r, ListRule::RealOnly, {kElFromDegrees, u});
}
complex_bcd* ValueFromRadians(const complex_bcd* a, complex_bcd* r, int u)
{
    return AngleFunction(RealFromRadians, a, r, ListRule::RealOnly, {kElFromRadians, u});
}
complex_bcd* ValueFromGrads(const complex_bcd* a, complex_bcd* r, int u)
{
    return AngleFunction(RealFromGrads, a, r, ListRule::RealOnly, {kElFromGrads, u});
}

namespace {
// Real operation on a real number, the same on each part of a complex one;
// lists and matrices go to their workers.
complex_bcd* PartWise(RealUnaryFn f, const complex_bcd* a, complex_bcd* r, int op)
{
    // Matrices are accepted here, so all three operations built on this reach every kind of value.
    // On 2+3i, f is applied once to 2 and once to 3.
    if (DispatchKinds(a, r, ListRule::Worker, true, {op})) return r;
    if (!IsComplexValue(a)) return RealOnNumber(f, a, r);
    return EachPartOfNumber(f, a, r);
}

// Gives DecimalToFraction the two-argument form that PartWise takes as a function pointer.
oneside_bcd* ToFraction(const oneside_bcd* a, oneside_bcd* r) { return DecimalToFraction(a, r); }
} // namespace

complex_bcd* ValueCleanNoise(const complex_bcd* a, complex_bcd* r) { return PartWise(RealCleanNoise, a, r, kElCleanNoise); }
complex_bcd* ValueToFraction(const complex_bcd* a, complex_bcd* r) { return PartWise(ToFraction, a, r, kElToFraction); }
complex_bcd* ValueToDecimal(const complex_bcd* a, complex_bcd* r) { return PartWise(FractionToDecimal, a, r, kElToDecimal); }

complex_bcd* ValueRndFix(const complex_bcd* a, complex_bcd* r, int digits)
{
    // The digits travel in the last field of the call for the list and matrix workers, with the
    // mode set to 1.
    if (DispatchKinds(a, r, ListRule::Worker, true, {kElRndFix, 0, 1, digits})) return r;
    complex_bcd p{};
    ValueToComplexPair(a, &p);
    ComplexRndFix(&p, &p, digits);
    // Both kinds are rounded as a pair in the local p, but a real operand takes back only the real
    // part, so it cannot turn complex.
    if (!IsComplexValue(a)) return RealResult(p.re, r);
    return ValueFromComplexPair(&p.re, &p.im, r);
}
