// The sine, cosine and tangent as the routines ran them before their
// reduction and rotation were worked on the register and in wider words: the
// argument reduced by the steps and the packed subtraction, the turned vector
// from the rotation on 12-digit limbs, the sum 1 + c^2 and 1 / sqrt of it by
// the steps. Kept whole, for the differential test and the fuzz target that
// compare the routines with it byte for byte.
#pragma once

#include "calcsys/numbers/kernels/DecimalCore.h"
#include "calcsys/numbers/kernels/FactorProduct.h"
#include "calcsys/numbers/kernels/FunctionRoutines.h"
#include "calcsys/numbers/kernels/FunctionSupport.h"
#include "calcsys/numbers/kernels/RegisterSteps.h"
#include "calcsys/numbers/kernels/TrigSteps.h"

namespace trig_reference {

using namespace function_support;
// The register's value, also where a test's own Value() helper is in sight.
using decimal_register::Value;

// Unit factors of the code image: pi enters as pi rounded to fourteen digits.
inline constexpr BcdExtended kRadiansToGrads = ExtendedConstant("63661977236757997290160", 0x1001); // 200/pi14
inline constexpr BcdExtended kGradsToRadians = ExtendedConstant("15707963267949", 0x0998);          // pi14/200
inline constexpr BcdExtended kDegreesToGrads = ExtendedConstant("11111111111111111111111", 0x1000); // 10/9
inline constexpr BcdExtended kGradsToDegrees = ExtendedConstant("9", 0x0999);                       // 0.9
// pi/180 to fifteen digits, for the sine of a tiny angle in degrees.
inline constexpr BcdExtended kDegreesToRadiansShort = ExtendedConstant("174532925199433", 0x0998);

inline constexpr int kDegrees = 0;
inline constexpr int kRadians = 1;

inline const BcdExtended& ToGrads(int unit)
{
    return unit == kDegrees ? kDegreesToGrads : unit == kRadians ? kRadiansToGrads : kExtOne;
}

inline const BcdExtended& FromGrads(int unit)
{
    return unit == kDegrees ? kGradsToDegrees : unit == kRadians ? kGradsToRadians : kExtOne;
}

// sin x = x times this for a tiny x in the unit.
inline const BcdExtended& TinySineFactor(int unit)
{
    return unit == kDegrees ? kDegreesToRadiansShort : unit == kRadians ? kExtOne : kGradsToRadians;
}

// A constant as the steps read it.
inline Value Read(const BcdExtended& c)
{
    Value v{};
    Decode(&c, v);
    return v;
}

// Units and tens of a non-negative integer value, as 0..99.
inline unsigned LastTwoDigits(const BcdExtended& n)
{
    Value v;
    if (!Decode(&n, v)) return 0;
    const int e = v.mag - 1000;
    const auto digit = [&](int k) { return static_cast<unsigned>((v.r >> NibbleShift(k)) & 0xF); };
    const unsigned units = e + 1 <= 23 ? digit(e + 1) : 0;
    const unsigned tens = e >= 1 && e <= 23 ? digit(e) : 0;
    return tens * 10 + units;
}

// Two positive values (or zero, all 0) compared: a > b.
inline bool Greater(const Value& a, const Value& b)
{
    return a.mag != b.mag ? a.mag > b.mag : a.r > b.r;
}

// The vector (1, 0) turned by r grads (0 < r, at most about 50): Y / X = tan r.
// X comes out with the word of 100 and Y with r's, both a hundred times their
// value, which their quotients do not see. Both are numbers below 10^24 whose
// 10^23 place is the register's nibble 0, with the exponent of their words.
struct Vector {
    factor_product::Limbs x, y;
    int yMag = 1000;
};

// X's exponent: the rotation starts X at 1 in nibble 0, read with the word of
// 100 whatever r is.
inline constexpr int kXMag = 1001;

inline Vector Rotate(const Value& v)
{
    const int k0 = 1 - (v.mag - 1000) > 0 ? 1 - (v.mag - 1000) : 0;
    // r in quarter turns split into digits against table A.
    const QuotientDigits q = SplitDigits(v.r, k0, kArcTable);
    // Each unit of q_k multiplies X + iY by 1 + i 10^-k; Y is kept scaled by 10^k.
    Vector out;
    factor_product::RotationLimbs(q, k0, out.x, out.y);
    out.yMag = v.mag;
    return out;
}

// A coordinate as the steps read it: false for zero.
inline bool ReadCoordinate(factor_product::Limbs c, int mag, Value& out)
{
    return NormalisedValue(factor_product::ToRegister(c), mag, false, out);
}

// a = 1 / sqrt(s): by sqrt(1 / s) when X > Y, else by 1 / sqrt(s).
inline void OneOverRoot(bool xGreater, bool sNonZero, Value s, BcdExtended* a)
{
    const Value one = Read(kExtOne);
    Value out{};
    bool nonZero;
    if (xGreater) {
        nonZero = QuotientValue(true, one, sNonZero, s, out) && SqrtStep(out, out);
    } else {
        sNonZero = sNonZero && SqrtStep(s, s);
        nonZero = QuotientValue(true, one, sNonZero, s, out);
    }
    StoreStep(a, nonZero, out);
}

// The sine or cosine from the turned vector: a = 1 / sqrt(1 + c^2), c = X / Y
// (overY) or Y / X. The sum is formed in binary from the coordinates; for
// quotients whose square could leave the exponent range, by the steps and
// the packed adder.
inline void SineFromVector(const Vector& v, bool overY, BcdExtended* a)
{
    using trig_steps::BinaryValue;
    BinaryValue x{}, y{};
    if (trig_steps::Normalised(v.x, kXMag, x) == NormResult::Number &&
        trig_steps::Normalised(v.y, v.yMag, y) == NormResult::Number) {
        Value s{};
        if (trig_steps::OnePlusQuotientSquared(overY ? x : y, overY ? y : x, s)) {
            const bool xGreater = x.mag != y.mag ? x.mag > y.mag
                                                 : factor_product::Binary(x.m) > factor_product::Binary(y.m);
            OneOverRoot(xGreater, true, s, a);
            return;
        }
    }
    Value vx{}, vy{}, c{}, square{};
    const bool xNonZero = ReadCoordinate(v.x, kXMag, vx), yNonZero = ReadCoordinate(v.y, v.yMag, vy);
    const bool cNonZero = overY ? QuotientValue(xNonZero, vx, yNonZero, vy, c)
                                : QuotientValue(yNonZero, vy, xNonZero, vx, c);
    const bool squareNonZero = cNonZero && MultiplyStep(c, c, square);
    BcdExtended sum = kExtOne, squared;
    StoreStep(&squared, squareNonZero, square);
    RomAdd(&sum, &squared);
    Value s{};
    const bool sNonZero = Decode(&sum, s);
    OneOverRoot(Greater(vx, vy), sNonZero, s, a);
}

// Quadrant word bits.
inline constexpr unsigned kOddQuadrant = 1;
inline constexpr unsigned kSecondHalfTurn = 2;
inline constexpr unsigned kNegativeArgument = 4;
inline constexpr unsigned kNegativeRemainder = 8;

// g below 40 grads (or zero): the nearest whole number of quarter turns is 0,
// so the remainder is x itself, in grads g, with no sign of its own.
inline bool WithinFirstQuadrant(bool gNonZero, const Value& g)
{
    if (!gNonZero) return true;
    if (IsMarked(g)) return false;
    const int e = g.mag - 1000;
    return e <= 0 || (e == 1 && ((g.r >> NibbleShift(1)) & 0xF) < 4);
}

// The argument |x| (g in grads) as n quarter turns and a remainder of at most
// 50 grads: the remainder in grads, and in bits n's last two bits as
// kOddQuadrant and kSecondHalfTurn, and kNegativeRemainder when it is below 0.
inline void ReduceToQuadrant(const BcdExtended& x, int unit, const Value& g, unsigned& bits, Value& remainder,
                      bool& rNonZero)
{
    // n quarter turns: g to twelve digits, over 100, to the nearest integer;
    // then n x 100 grads, as the steps read it.
    unsigned quadrant;
    Value step{};
    bool stepNonZero;
    if (u64 turns; trig_steps::QuarterTurns(g, turns)) {
        quadrant = static_cast<unsigned>(turns % 4);
        stepNonZero = NormalisedValue(BinToBcd16(turns), 1022, false, step); // as StoreInteger stores it
    } else {
        step = g;
        stepNonZero = IsMarked(step) || RoundDigitsStep(step, 13, 5, step);
        stepNonZero = stepNonZero && ScaleStep(step, -2, step);
        BcdExtended n;
        StoreStep(&n, stepNonZero, step);
        RomRoundInt(&n);
        quadrant = LastTwoDigits(n) % 4;
        stepNonZero = Decode(&n, step);
    }
    if (quadrant & 1) bits |= kOddQuadrant;
    if (quadrant >= 2) bits |= kSecondHalfTurn;
    // The remainder |x| - n x 100 grads, in the input unit, then in grads.
    stepNonZero = stepNonZero && ScaleStep(step, 2, step) && MultiplyStep(step, Read(FromGrads(unit)), step);
    if (stepNonZero && !IsMarked(step)) stepNonZero = Round15Step(step, step);
    BcdExtended turns;
    StoreStep(&turns, stepNonZero, step);
    BcdExtended r = x;
    RomSubtractClean(&r, &turns);
    if (ExponentWord(r) >= 0x5000) {
        RomAbsWord(r.b + kExtendedWordOffset);
        bits |= kNegativeRemainder;
    }
    rNonZero = Decode(&r, remainder) && MultiplyStep(remainder, Read(ToGrads(unit)), remainder);
}

enum class Function { Sine, Cosine, Tangent };

inline void Trigonometric(BcdExtended* a, int unit, Function f)
{
    Value v;
    const bool nonZero = ReadInPlace(a, v);
    if (nonZero && IsMarked(v)) return;
    unsigned bits = 0;
    if (nonZero && v.neg) {
        if (f != Function::Cosine) bits |= kNegativeArgument;
        *a = Magnitude(v);
    }
    const BcdExtended x = *a;
    // The steps run on the register; the sums and the integer rounding on the
    // packed form.
    Value vx{}, g{};
    const bool gNonZero = Decode(&x, vx) && MultiplyStep(vx, Read(ToGrads(unit)), g);
    if (f == Function::Sine && (gNonZero ? g.mag - 1000 : -1000) <= -8) {
        RomMultiply(a, &TinySineFactor(unit));
        if (bits & kNegativeArgument) Negate(a);
        return;
    }
    Value remainder = g;
    bool rNonZero = gNonZero;
    if (!WithinFirstQuadrant(gNonZero, g)) ReduceToQuadrant(x, unit, g, bits, remainder, rNonZero);

    const bool odd = (bits & kOddQuadrant) != 0;
    const auto bit = [&](unsigned b) { return (bits & b) != 0 ? 1 : 0; };
    int count;
    switch (f) {
    case Function::Sine:
        count = bit(kSecondHalfTurn) + bit(kNegativeArgument) + (odd ? 0 : bit(kNegativeRemainder));
        break;
    case Function::Cosine: // negative in quadrants 1 and 2
        count = (bit(kOddQuadrant) ^ bit(kSecondHalfTurn)) + (odd ? bit(kNegativeRemainder) : 0);
        break;
    default: count = bit(kOddQuadrant) + bit(kNegativeArgument) + bit(kNegativeRemainder); break;
    }
    if (!rNonZero) {
        if (f == Function::Tangent) {
            if (odd)
                StoreDomainMark(a);
            else
                StoreZero(a);
            return;
        }
        const bool onAxis = f == Function::Sine ? odd : !odd;
        if (onAxis)
            *a = kExtOne;
        else
            StoreZero(a);
    } else {
        const Vector turned = Rotate(remainder);
        // The tangent Y / X (X / Y in an odd quadrant); for the sine the form
        // c = X / Y, for the cosine c = Y / X (swapped in an odd quadrant).
        const bool overY = f == Function::Tangent ? odd : (f == Function::Sine) != odd;
        if (f == Function::Tangent) {
            Value x{}, y{};
            const bool xNonZero = ReadCoordinate(turned.x, kXMag, x);
            const bool yNonZero = ReadCoordinate(turned.y, turned.yMag, y);
            if (overY)
                StoreQuotient(a, xNonZero, x, yNonZero, y);
            else
                StoreQuotient(a, yNonZero, y, xNonZero, x);
        } else {
            SineFromVector(turned, overY, a);
        }
    }
    if (count % 2 != 0) Negate(a);
}

inline void Sin(BcdExtended* a, int unit)
{
    Trigonometric(a, unit, Function::Sine);
}

inline void Cos(BcdExtended* a, int unit)
{
    Trigonometric(a, unit, Function::Cosine);
}

inline void Tan(BcdExtended* a, int unit)
{
    Trigonometric(a, unit, Function::Tangent);
}

} // namespace trig_reference
