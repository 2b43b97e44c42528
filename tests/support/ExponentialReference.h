// 10^x, 10^x - 1, e^x, x^y and the hyperbolic sine, cosine and tangent in
// their straightforward form: the digit split and the multiply-back step by
// step on the BCD register, every operation between them a packed operation of
// the decimal core (each result written to the 14-byte form and read back),
// for the differential tests of the routines that chain register steps.
#pragma once

#include "calcsys/numbers/kernels/DecimalCore.h"
#include "calcsys/numbers/kernels/ExponentialSteps.h"
#include "calcsys/numbers/kernels/FunctionRoutines.h"
#include "calcsys/numbers/kernels/FunctionSupport.h"
#include "tests/support/DecimalCoreReference.h"
#include "tests/support/DigitLoopReference.h"

namespace exponential_reference {

using namespace function_support;

// 10^f - 1 for |x| = n + f below 1000, stored; false for |x| of 1000 or more.
inline bool PowerCore(const Value& x, unsigned& n, BcdExtended* pm1)
{
    const int e = x.mag - 1000;
    if (e >= 3) return false;
    u128 f;
    int k0, count;
    n = 0;
    if (e >= 0) {
        for (int k = 1; k <= e + 1; ++k) n = n * 10 + static_cast<unsigned>((x.r >> NibbleShift(k)) & 0xF);
        f = (x.r << (4 * (e + 1))) & (kMask96 >> 4);
        k0 = count = 0;
    } else {
        f = x.r;
        count = -1 - e;
        k0 = count < 23 ? count : 23;
    }
    const QuotientDigits q = digit_loop_reference::SplitDigits(f, k0, kLogTable);
    StoreLowered(pm1, digit_loop_reference::MultiplyBack(q, k0), count);
    return true;
}

inline void Pow10(BcdExtended* a)
{
    Value v;
    if (!ReadInPlace(a, v)) {
        *a = kExtOne;
        return;
    }
    if (IsMarked(v)) return;
    unsigned n;
    BcdExtended p;
    if (!PowerCore(v, n, &p)) {
        if (v.neg)
            StoreZero(a);
        else
            StoreOverflow(a, false);
        return;
    }
    RomAdd(&p, &kExtOne);
    RomScalePow10Ext(&p, static_cast<std::int16_t>(n));
    if (!v.neg) {
        *a = p;
    } else if (IsMarked(&p)) {
        StoreZero(a);
    } else {
        *a = kExtOne;
        RomDivide(a, &p);
    }
}

inline void Pow10MinusOne(BcdExtended* a)
{
    Value v;
    if (!ReadInPlace(a, v) || IsMarked(v)) return;
    if (v.mag >= 1000) {
        Pow10(a);
        if (!IsMarked(a)) {
            BcdExtended one = kExtOne;
            RomSubtract(a, &one);
        }
        return;
    }
    unsigned n;
    BcdExtended pm1;
    PowerCore(v, n, &pm1);
    if (!v.neg) {
        *a = pm1;
        return;
    }
    BcdExtended p = pm1;
    RomAdd(&p, &kExtOne);
    RomDivide(&pm1, &p);
    Negate(&pm1);
    *a = pm1;
}

inline void Exp(BcdExtended* a)
{
    Value v;
    if (!ReadInPlace(a, v) || IsMarked(v)) {
        if (IsZeroValue(a)) *a = kExtOne;
        return;
    }
    RomMultiply(a, &kExtLog10E);
    if (IsZeroValue(a)) {
        *a = kExtOne;
    } else if (IsMarked(a)) {
        if (ExponentWord(*a) >= 0x5000)
            StoreZero(a);
        else
            StoreErrorForm(a, 16);
    } else {
        Pow10(a);
    }
}

// x^y from the routine's checks of the operands and its logarithm: only the
// part after them is the reference's.
inline void Power(BcdExtended* a, const BcdExtended* b)
{
    decimal_register::PowerStart start;
    if (!StartPower(a, b, start)) return;
    const std::uint16_t sign = start.sign;
    RomLog(a);
    if (IsMarked(a)) return;
    if (IsZeroValue(a)) {
        *a = kExtOne;
        SetExponentWord(*a, static_cast<std::uint16_t>(0x1000 + sign));
        return;
    }
    RomMultiply(a, b);
    if (IsZeroValue(a)) {
        *a = kExtOne;
        return;
    }
    if (IsMarked(a)) {
        if (ExponentWord(*a) >= 0x5000) StoreZero(a);
        return;
    }
    Pow10(a);
    if (sign != 0 && !IsZeroValue(a))
        SetExponentWord(*a, static_cast<std::uint16_t>(ExponentWord(*a) + sign));
}

// e^|x| and, when it is an ordinary number, e^-|x| = 1 / e^|x|.
struct ExponentialPair {
    bool negative;
    BcdExtended up, down;
    bool special;
};

inline ExponentialPair MakePair(const Value& v)
{
    ExponentialPair p{v.neg, Magnitude(v), {}, false};
    Exp(&p.up);
    p.special = IsMarked(&p.up) || IsZeroValue(&p.up);
    if (!p.special) {
        p.down = kExtOne;
        RomDivide(&p.down, &p.up);
    }
    return p;
}

inline BcdExtended SignedDifference(const ExponentialPair& p)
{
    BcdExtended x = p.up, t = p.down;
    Negate(p.negative ? &x : &t);
    RomAdd(&x, &t);
    return x;
}

inline void Sinh(BcdExtended* a)
{
    Value v;
    if (!ReadHyperbolic(a, v)) return;
    const ExponentialPair p = MakePair(v);
    if (p.special) {
        *a = p.up;
        if (p.negative && a->b[0] == kMarkOverflow) SetExponentWord(*a, 0x6000);
        return;
    }
    *a = SignedDifference(p);
    RomDivide(a, &kExtTwo);
}

inline void Cosh(BcdExtended* a)
{
    Value v;
    if (!ReadHyperbolic(a, v)) return;
    const ExponentialPair p = MakePair(v);
    *a = p.up;
    if (p.special) return;
    RomAdd(a, &p.down);
    RomDivide(a, &kExtTwo);
}

inline void Tanh(BcdExtended* a)
{
    Value v;
    if (!ReadHyperbolic(a, v)) return;
    const ExponentialPair p = MakePair(v);
    if (p.special) {
        *a = p.negative ? kExtMinusOne : kExtOne;
        return;
    }
    BcdExtended sum = p.up;
    RomAdd(&sum, &p.down);
    *a = SignedDifference(p);
    RomDivide(a, &sum);
}

// Each routine as it runs and as the reference forms it.
struct Routine {
    const char* name;
    void (*fast)(BcdExtended*);
    void (*reference)(BcdExtended*);
};

inline constexpr Routine kRoutines[] = {
    {"pow10", RomPow10, Pow10}, {"pow10m1", RomPow10MinusOne, Pow10MinusOne},
    {"exp", RomExp, Exp},       {"sinh", RomSinh, Sinh},
    {"cosh", RomCosh, Cosh},    {"tanh", RomTanh, Tanh},
};

// a + b by the routines' sum step, stored, and by the register's
// digit-by-digit sum.
inline BcdExtended StepSum(const BcdExtended& a, const BcdExtended& b)
{
    Value va{}, vb{}, out{};
    const bool aNonZero = Decode(&a, va), bNonZero = Decode(&b, vb);
    BcdExtended sum;
    StoreStep(&sum, AddStep(aNonZero, va, bNonZero, vb, out), out);
    return sum;
}

inline BcdExtended ReferenceSum(const BcdExtended& a, const BcdExtended& b)
{
    BcdExtended sum = a;
    decimal_core_reference::Add(&sum, &b, false);
    return sum;
}

// a / 2 by the halving step, stored, and by the packed division.
inline BcdExtended StepHalf(const BcdExtended& a)
{
    Value va{}, out{};
    BcdExtended half;
    StoreStep(&half, Decode(&a, va) && HalveStep(va, out), out);
    return half;
}

inline BcdExtended PackedHalf(const BcdExtended& a)
{
    BcdExtended half = a;
    RomDivide(&half, &kExtTwo);
    return half;
}

} // namespace exponential_reference
