// The logarithms and the arc tangent, sine and cosine in their straightforward
// form: the digit loops step by step on the BCD register, every operation
// between them a packed operation of the decimal core (each result written to
// the 14-byte form and read back), for the differential tests of the routines
// that chain register steps.
#pragma once

#include "calcsys/numbers/kernels/DecimalCore.h"
#include "calcsys/numbers/kernels/FunctionRoutines.h"
#include "calcsys/numbers/kernels/FunctionSupport.h"
#include "tests/support/DigitLoopReference.h"

namespace log_arc_reference {

using namespace function_support;
// The register type, even where a file that includes this one has a Value of its own.
using decimal_register::Value;

// log10((y + z) / y) for registers with the units in nibble 1, stored.
inline void LogOfRatio(u128 y, u128 z, BcdExtended* out)
{
    if (z == 0) {
        StoreZero(out);
        return;
    }
    const int k0 = z < kRegisterTen ? LeadingZeroNibbles(z) - 1 : 0;
    const QuotientDigits q = digit_loop_reference::LogDigits(y, z << (4 * k0), k0);
    StoreLowered(out, digit_loop_reference::TableSum(q, k0, kLogTable), k0);
}

// log10 x: the mantissa's logarithm, then the exponent added by the packed adder.
inline void Log(BcdExtended* a)
{
    Value v;
    if (!ReadInPlace(a, v)) {
        StoreOverflow(a, true);
        return;
    }
    if (IsMarked(v)) return;
    const int e = v.mag - 1000;
    BcdExtended s, whole;
    if (e >= 0) {
        LogOfRatio(kRegisterOne, BcdSub(v.r, kRegisterOne), &s);
        StoreInteger(&whole, static_cast<u64>(e), false);
        RomAdd(&s, &whole);
    } else {
        LogOfRatio(v.r, BcdSub(kRegisterTen, v.r), &s);
        Negate(&s);
        if (e + 1 != 0) {
            StoreInteger(&whole, static_cast<u64>(-(e + 1)), true);
            RomAdd(&s, &whole);
        }
    }
    *a = s;
}

inline void Ln(BcdExtended* a)
{
    Log(a);
    if (IsOrdinaryNonZero(a)) RomDivide(a, &kExtLog10E);
}

// The arc tangent from its inversion step on: a holds |x| or a mark.
inline void ArcTangent(BcdExtended* a, bool negative)
{
    bool inverted = false;
    if (IsMarked(a)) {
        StoreZero(a);
        inverted = true;
    } else {
        const Form f = LoadForm(a);
        int mag;
        bool neg;
        DecodeWord(f.w, mag, neg);
        if (mag > 1000 || (mag == 1000 && f.r > kRegisterOne)) {
            BcdExtended t = kExtOne;
            RomDivide(&t, a);
            *a = t;
            inverted = true;
        }
    }
    const Form f = LoadForm(a);
    if (IsZeroForm(f.r, f.w)) {
        StoreZero(a);
    } else {
        int mag;
        bool neg;
        DecodeWord(f.w, mag, neg);
        const int e = mag - 1000;
        const QuotientDigits q = digit_loop_reference::TurnBackDigits(f.r, -e);
        NormaliseAndStore(a, digit_loop_reference::TableSum(q, -e, kArcTable), 1000 + e + 1, false);
    }
    if (inverted) {
        Negate(a);
        RomAdd(a, &kExtHundred);
    }
    if (negative) Negate(a);
}

inline void AtanGrads(BcdExtended* a)
{
    Value v;
    if (!ReadInPlace(a, v)) return;
    RomAbsWord(a->b + kExtendedWordOffset);
    ArcTangent(a, v.neg);
}

inline void AsinGrads(BcdExtended* a)
{
    Value v;
    if (!ReadInPlace(a, v) || IsMarked(v)) return;
    const BcdExtended ax = Magnitude(v);
    BcdExtended t1 = kExtOne, subtrahend = ax;
    RomSubtract(&t1, &subtrahend);
    BcdExtended t2 = kExtOne;
    RomAdd(&t2, &ax);
    RomMultiply(&t2, &t1);
    RomSqrt(&t2);
    *a = ax;
    RomDivide(a, &t2);
    ArcTangent(a, v.neg);
}

inline void AcosGrads(BcdExtended* a)
{
    AsinGrads(a);
    if (IsMarked(a)) return;
    Negate(a);
    RomAdd(a, &kExtHundred);
}

struct Routine {
    const char* name;
    void (*fast)(BcdExtended*);
    void (*reference)(BcdExtended*);
};

inline constexpr Routine kRoutines[] = {
    {"log", RomLog, Log},         {"ln", RomLn, Ln},           {"atan", RomAtanGrads, AtanGrads},
    {"asin", RomAsinGrads, AsinGrads}, {"acos", RomAcosGrads, AcosGrads},
};

} // namespace log_arc_reference
