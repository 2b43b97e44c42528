// The value layer: the operations of one operand.
#include "calcsys/numbers/BaseNWords.h"
#include "calcsys/numbers/ComplexOps.h"
#include "calcsys/numbers/FractionArithmetic.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueDispatch.h"
#include "calcsys/numbers/ValueLayer.h"

using namespace value_dispatch;

namespace {

// Steps 1 to 3 for one operand; true when they decided the result.
bool DispatchKinds(const complex_bcd* a, complex_bcd* r, ListRule list, bool matrixWorker)
{
    if (PassErrors(a, nullptr, r)) return true;
    if (IsMatrix(a)) {
        if (matrixWorker)
            MatrixWorkerPlaceholder(a, r);
        else
            Fail(kErrMath, r);
        return true;
    }
    if (IsList(a)) {
        ListStep(list, a, nullptr, r);
        return true;
    }
    return false;
}

// Real operation on a real number, complex operation (or Ma ERROR when there
// is none) on a complex one.
complex_bcd* Number(RealUnaryFn real, ComplexUnaryFn complex, const complex_bcd* a, complex_bcd* r)
{
    if (!IsComplexValue(a)) return RealOnNumber(real, a, r);
    if (complex == nullptr) return Fail(kErrMath, r);
    return ComplexOnNumber(complex, a, r);
}

bool Compare(const complex_bcd* a, int (*test)(const oneside_bcd*, const oneside_bcd*), std::int16_t bound)
{
    oneside_bcd k;
    RealZero(&k);
    IntToValue(bound, &k);
    return test(&a->re, &k) == 1;
}

// √, ln and log: a negative real is Non-Real ERROR in real mode and complex
// otherwise.
complex_bcd* RootOrLogarithm(RealUnaryFn real, ComplexUnaryFn complex, const complex_bcd* a, complex_bcd* r, int m)
{
    if (DispatchKinds(a, r, ListRule::Worker, false)) return r;
    if (!IsComplexValue(a) && Compare(a, RealIsLess, 0)) {
        if (m == 0) return Fail(kErrNonReal, r);
        return ComplexOnNumber(complex, a, r);
    }
    return Number(real, complex, a, r);
}

// Functions of real numbers only, with the list worker.
complex_bcd* RealFunction(RealUnaryFn real, const complex_bcd* a, complex_bcd* r)
{
    if (DispatchKinds(a, r, ListRule::Worker, false)) return r;
    return Number(real, nullptr, a, r);
}

// The angle functions run in the unit u.
using AngleFn = oneside_bcd* (*)(const oneside_bcd*, oneside_bcd*, int);

complex_bcd* AngleFunction(AngleFn f, const complex_bcd* a, complex_bcd* r, int u, ListRule list)
{
    if (DispatchKinds(a, r, list, false)) return r;
    if (IsComplexValue(a)) return Fail(kErrMath, r);
    const oneside_bcd x = a->re;
    oneside_bcd t;
    RealZero(&t);
    return RealResult(*f(&x, &t, u), r);
}

// The inverse functions never go complex: outside their domain Ma ERROR.
bool WithinUnit(const complex_bcd* a)
{
    return Compare(a, RealIsLessEqual, 1) && Compare(a, RealIsGreaterEqual, -1);
}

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

complex_bcd* ValueSqrt(const complex_bcd* a, complex_bcd* r, int m) { return RootOrLogarithm(RealSqrt, ComplexSqrt, a, r, m); }
complex_bcd* ValueLn(const complex_bcd* a, complex_bcd* r, int m) { return RootOrLogarithm(RealLn, ComplexLn, a, r, m); }
complex_bcd* ValueLog(const complex_bcd* a, complex_bcd* r, int m) { return RootOrLogarithm(RealLog, ComplexLog, a, r, m); }

complex_bcd* ValueExp(const complex_bcd* a, complex_bcd* r, int)
{
    if (DispatchKinds(a, r, ListRule::Worker, false)) return r;
    return Number(RealExp, ComplexExp, a, r);
}

complex_bcd* ValuePow10(const complex_bcd* a, complex_bcd* r, int)
{
    if (DispatchKinds(a, r, ListRule::Worker, false)) return r;
    return Number(RealPow10, ComplexPow10, a, r);
}

complex_bcd* ValueSin(const complex_bcd* a, complex_bcd* r, int u, int) { return AngleFunction(RealSin, a, r, u, ListRule::Worker); }
complex_bcd* ValueCos(const complex_bcd* a, complex_bcd* r, int u, int) { return AngleFunction(RealCos, a, r, u, ListRule::Worker); }
complex_bcd* ValueTan(const complex_bcd* a, complex_bcd* r, int u, int) { return AngleFunction(RealTan, a, r, u, ListRule::Worker); }
complex_bcd* ValueAtan(const complex_bcd* a, complex_bcd* r, int u, int) { return AngleFunction(RealAtan, a, r, u, ListRule::Worker); }

complex_bcd* ValueAsin(const complex_bcd* a, complex_bcd* r, int u, int)
{
    if (!InDomain(a, WithinUnit)) return Fail(kErrMath, r);
    return AngleFunction(RealAsin, a, r, u, ListRule::Worker);
}

complex_bcd* ValueAcos(const complex_bcd* a, complex_bcd* r, int u, int)
{
    if (!InDomain(a, WithinUnit)) return Fail(kErrMath, r);
    return AngleFunction(RealAcos, a, r, u, ListRule::Worker);
}

complex_bcd* ValueSinh(const complex_bcd* a, complex_bcd* r, int) { return RealFunction(RealSinh, a, r); }
complex_bcd* ValueCosh(const complex_bcd* a, complex_bcd* r, int) { return RealFunction(RealCosh, a, r); }
complex_bcd* ValueTanh(const complex_bcd* a, complex_bcd* r, int) { return RealFunction(RealTanh, a, r); }
complex_bcd* ValueAsinh(const complex_bcd* a, complex_bcd* r, int) { return RealFunction(RealAsinh, a, r); }

complex_bcd* ValueAcosh(const complex_bcd* a, complex_bcd* r, int)
{
    if (!InDomain(a, [](const complex_bcd* v) { return Compare(v, RealIsGreaterEqual, 1); })) return Fail(kErrMath, r);
    return RealFunction(RealAcosh, a, r);
}

complex_bcd* ValueAtanh(const complex_bcd* a, complex_bcd* r, int)
{
    if (!InDomain(a, WithinUnit)) return Fail(kErrMath, r);
    return RealFunction(RealAtanh, a, r);
}

#define VALUE_BOTH_KINDS(name, real, complex)                           \
    complex_bcd* name(const complex_bcd* a, complex_bcd* r, int)        \
    {                                                                   \
        if (DispatchKinds(a, r, ListRule::Worker, true)) return r;      \
        return Number(real, complex, a, r);                             \
    }

VALUE_BOTH_KINDS(ValueAbs, RealAbs, ComplexAbs)
VALUE_BOTH_KINDS(ValueIntg, RealIntg, ComplexIntg)
VALUE_BOTH_KINDS(ValueInt, RealInt, ComplexInt)
VALUE_BOTH_KINDS(ValueFrac, RealFrac, ComplexFrac)
VALUE_BOTH_KINDS(ValueNegate, RealNegate, ComplexNegate)

#undef VALUE_BOTH_KINDS

complex_bcd* ValueSquare(const complex_bcd* a, complex_bcd* r, int m)
{
    const complex_bcd x = *a;
    return ValueMultiply(&x, &x, r, m);
}

complex_bcd* ValueReciprocal(const complex_bcd* a, complex_bcd* r, int m)
{
    if (PassErrors(a, nullptr, r)) return r;
    if (IsMatrix(a)) return MatrixWorkerPlaceholder(a, r); // the matrix inverse
    complex_bcd one;
    return ValueDivide(OneFrom(&one), a, r, m);
}

complex_bcd* ValueCubeRoot(const complex_bcd* a, complex_bcd* r, int m)
{
    oneside_bcd third;
    RealOneThird(&third);
    const complex_bcd exponent = NumberValue(third);
    return ValuePower(a, &exponent, r, m);
}

complex_bcd* ValueArg(const complex_bcd* a, complex_bcd* r, int u, int)
{
    if (DispatchKinds(a, r, ListRule::Worker, false)) return r;
    complex_bcd p;
    ValueToComplexPair(a, &p);
    ComplexArg(&p, &p, u);
    return RealResult(p.re, r);
}

complex_bcd* ValueRealPart(const complex_bcd* a, complex_bcd* r)
{
    if (PassErrors(a, nullptr, r, true)) return r;
    if (IsMatrix(a)) return Fail(kErrMath, r);
    if (IsList(a)) return ListWorkerPlaceholder(a, r);
    r->re = a->re;
    r->re.b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
    return r;
}

complex_bcd* ValueImagPart(const complex_bcd* a, complex_bcd* r)
{
    if (DispatchKinds(a, r, ListRule::Worker, false)) return r;
    oneside_bcd im;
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
    if (IsMatrix(a)) return complex ? Fail(kErrMath, r) : (r->re = a->re, r);
    if (IsList(a)) return complex ? ListWorkerPlaceholder(a, r) : (r->re = a->re, r);
    if (!complex) {
        r->re = a->re;
        return r;
    }
    const complex_bcd z = *a;
    r->re = z.re;
    RealNegate(&z.im, &r->im);
    return r;
}

complex_bcd* ValueFactorial(const complex_bcd* a, complex_bcd* r)
{
    if (DispatchKinds(a, r, ListRule::RealOnly, false)) return r;
    return Number(RealFactorial, nullptr, a, r);
}

complex_bcd* ValueLogicalNot(const complex_bcd* a, complex_bcd* r)
{
    if (DispatchKinds(a, r, ListRule::RealOnly, false)) return r;
    return Number(RealLogicalNot, nullptr, a, r);
}

complex_bcd* ValueBitNot(const complex_bcd* a, complex_bcd* r)
{
    if (DispatchKinds(a, r, ListRule::Refused, false)) return r;
    return Number(RealBitNot, nullptr, a, r);
}

complex_bcd* ValueFromDegrees(const complex_bcd* a, complex_bcd* r, int u)
{
    return AngleFunction(RealFromDegrees, a, r, u, ListRule::RealOnly);
}
complex_bcd* ValueFromRadians(const complex_bcd* a, complex_bcd* r, int u)
{
    return AngleFunction(RealFromRadians, a, r, u, ListRule::RealOnly);
}
complex_bcd* ValueFromGrads(const complex_bcd* a, complex_bcd* r, int u)
{
    return AngleFunction(RealFromGrads, a, r, u, ListRule::RealOnly);
}

namespace {
// Real operation on a real number, the same on each part of a complex one;
// lists and matrices go to their workers.
complex_bcd* PartWise(RealUnaryFn f, const complex_bcd* a, complex_bcd* r)
{
    if (DispatchKinds(a, r, ListRule::Worker, true)) return r;
    if (!IsComplexValue(a)) return RealOnNumber(f, a, r);
    return EachPartOfNumber(f, a, r);
}

oneside_bcd* ToFraction(const oneside_bcd* a, oneside_bcd* r) { return DecimalToFraction(a, r); }
} // namespace

complex_bcd* ValueCleanNoise(const complex_bcd* a, complex_bcd* r) { return PartWise(RealCleanNoise, a, r); }
complex_bcd* ValueToFraction(const complex_bcd* a, complex_bcd* r) { return PartWise(ToFraction, a, r); }
complex_bcd* ValueToDecimal(const complex_bcd* a, complex_bcd* r) { return PartWise(FractionToDecimal, a, r); }

complex_bcd* ValueRndFix(const complex_bcd* a, complex_bcd* r, int digits)
{
    if (DispatchKinds(a, r, ListRule::Worker, true)) return r;
    complex_bcd p;
    ValueToComplexPair(a, &p);
    ComplexRndFix(&p, &p, digits);
    if (!IsComplexValue(a)) return RealResult(p.re, r);
    return ValueFromComplexPair(&p.re, &p.im, r);
}
