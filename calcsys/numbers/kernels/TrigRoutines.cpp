// Trigonometric functions and their inverses of the kernel routines.
//
// Every angle is measured in grads inside (a right angle is 100). The sine,
// cosine and tangent reduce the argument to a remainder r of at most 50 grads
// and a quadrant, split r into arc tangents of 10^-k from table A and rotate
// the vector (1, 0) by the matching factors 1 + i 10^-k: Y / X is then tan r,
// and the sine and cosine follow as 1 / sqrt(1 + c^2). The arc tangent turns
// the vector (1, x) back to the axis the same way and adds up the angles.
#include "calcsys/numbers/kernels/FunctionRoutines.h"

#include "calcsys/numbers/kernels/ExponentialSteps.h"
#include "calcsys/numbers/kernels/FactorProduct.h"
#include "calcsys/numbers/kernels/FunctionSupport.h"
#include "calcsys/numbers/kernels/PseudoDivision.h"
#include "calcsys/numbers/kernels/RegisterSteps.h"
#include "calcsys/numbers/kernels/TrigSteps.h"

namespace trig_routines {

using namespace function_support;

namespace {

// pi14/200, for the sine of a tiny angle in grads.
constexpr BcdExtended kGradsToRadians = ExtendedConstant("15707963267949", 0x0998);
// pi/180 to fifteen digits, for the sine of a tiny angle in degrees.
constexpr BcdExtended kDegreesToRadiansShort = ExtendedConstant("174532925199433", 0x0998);

constexpr int kDegrees = 0;
constexpr int kRadians = 1;

// A constant's digits and exponent as the steps read it (digit 1 leading,
// positive), made when compiled.
constexpr Value ConstantValue(const char* digits, int mag, std::uint16_t word)
{
    u128 r = 0;
    for (int i = 0; digits[i] != '\0'; ++i) r |= u128(static_cast<unsigned>(digits[i] - '0')) << NibbleShift(i + 1);
    return Value{r, mag, false, word};
}

// Unit factors of the code image as the steps read them: pi enters as pi
// rounded to fourteen digits.
constexpr Value kRadiansToGradsValue = ConstantValue("63661977236757997290160", 1001, 0x1001); // 200/pi14
constexpr Value kGradsToRadiansValue = ConstantValue("15707963267949", 998, 0x0998);            // pi14/200
constexpr Value kDegreesToGradsValue = ConstantValue("11111111111111111111111", 1000, 0x1000);  // 10/9
constexpr Value kGradsToDegreesValue = ConstantValue("9", 999, 0x0999);                         // 0.9
constexpr Value kOneValueRead = ConstantValue("1", 1000, 0x1000);

const Value& ToGrads(int unit)
{
    return unit == kDegrees ? kDegreesToGradsValue : unit == kRadians ? kRadiansToGradsValue : kOneValueRead;
}

const Value& FromGrads(int unit)
{
    return unit == kDegrees ? kGradsToDegreesValue : unit == kRadians ? kGradsToRadiansValue : kOneValueRead;
}

// sin x = x times this for a tiny x in the unit.
const BcdExtended& TinySineFactor(int unit)
{
    return unit == kDegrees ? kDegreesToRadiansShort : unit == kRadians ? kExtOne : kGradsToRadians;
}

// Units and tens of a non-negative integer value, as 0..99.
unsigned LastTwoDigits(const BcdExtended& n)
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
bool Greater(const Value& a, const Value& b)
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
constexpr int kXMag = 1001;

Vector Rotate(const Value& v)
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
bool ReadCoordinate(factor_product::Limbs c, int mag, Value& out)
{
    return NormalisedValue(factor_product::ToRegister(c), mag, false, out);
}

// a = 1 / sqrt(s): by sqrt(1 / s) when X > Y, else by 1 / sqrt(s).
void OneOverRoot(bool xGreater, bool sNonZero, Value s, BcdExtended* a)
{
    const Value& one = kOneValueRead;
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
void SineFromVector(const Vector& v, bool overY, BcdExtended* a)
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
constexpr unsigned kOddQuadrant = 1;
constexpr unsigned kSecondHalfTurn = 2;
constexpr unsigned kNegativeArgument = 4;
constexpr unsigned kNegativeRemainder = 8;

// g below 40 grads (or zero): the nearest whole number of quarter turns is 0,
// so the remainder is x itself, in grads g, with no sign of its own.
bool WithinFirstQuadrant(bool gNonZero, const Value& g)
{
    if (!gNonZero) return true;
    if (IsMarked(g)) return false;
    const int e = g.mag - 1000;
    return e <= 0 || (e == 1 && ((g.r >> NibbleShift(1)) & 0xF) < 4);
}

// The argument |x| (g in grads) as n quarter turns and a remainder of at most
// 50 grads: the remainder in grads, and in bits n's last two bits as
// kOddQuadrant and kSecondHalfTurn, and kNegativeRemainder when it is below 0.
void ReduceToQuadrant(const BcdExtended& x, bool xNonZero, const Value& vx, int unit, const Value& g, unsigned& bits,
                      Value& remainder, bool& rNonZero)
{
    // n quarter turns: g to twelve digits, over 100, to the nearest integer;
    // then n x 100 grads, as the steps read it.
    unsigned quadrant;
    Value step{};
    bool stepNonZero;
    u64 turns = 0;
    const bool counted = trig_steps::QuarterTurns(g, turns);
    if (counted && turns < trig_steps::kTurnsInUnitLimit) {
        // n x 100 grads in the unit from the integer itself.
        quadrant = static_cast<unsigned>(turns % 4);
        stepNonZero = trig_steps::TurnsInUnit(turns, unit, step);
    } else if (counted) {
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
    if (!counted || turns >= trig_steps::kTurnsInUnitLimit) {
        stepNonZero = stepNonZero && ScaleStep(step, 2, step) && MultiplyStep(step, FromGrads(unit), step);
        if (stepNonZero && !IsMarked(step)) stepNonZero = Round15Step(step, step);
    }
    bool negative = false;
    if (xNonZero && !IsMarked(vx) && !(stepNonZero && IsMarked(step))) {
        // On the register: the clean difference, stored nowhere.
        rNonZero = trig_steps::RemainderAfterTurns(vx, stepNonZero, step, remainder, negative);
    } else {
        BcdExtended turnsInUnit;
        StoreStep(&turnsInUnit, stepNonZero, step);
        BcdExtended r = x;
        RomSubtractClean(&r, &turnsInUnit);
        negative = ExponentWord(r) >= 0x5000;
        if (negative) RomAbsWord(r.b + kExtendedWordOffset);
        rNonZero = Decode(&r, remainder);
    }
    if (negative) bits |= kNegativeRemainder;
    rNonZero = rNonZero && MultiplyStep(remainder, ToGrads(unit), remainder);
}

enum class Function { Sine, Cosine, Tangent };

void Trigonometric(BcdExtended* a, int unit, Function f)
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
    const bool xNonZero = Decode(&x, vx);
    const bool gNonZero = xNonZero && MultiplyStep(vx, ToGrads(unit), g);
    if (f == Function::Sine && (gNonZero ? g.mag - 1000 : -1000) <= -8) {
        RomMultiply(a, &TinySineFactor(unit));
        if (bits & kNegativeArgument) Negate(a);
        return;
    }
    Value remainder = g;
    bool rNonZero = gNonZero;
    if (!WithinFirstQuadrant(gNonZero, g)) ReduceToQuadrant(x, xNonZero, vx, unit, g, bits, remainder, rNonZero);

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

// The arc tangent in grads from its inversion step on: a holds |x| (or a
// mark, the division by zero included, which counts as above 1 and inverts to
// 0). The steps run on the register, each giving what its packed form would
// read back, and the result is stored once.
void ArcTangent(BcdExtended* a, bool negative)
{
    constexpr Value kHundred{kRegisterOne, 1002, false, 0x1002}; // as kExtHundred reads
    const Form f = LoadForm(a);
    u128 r = f.r;
    int mag;
    bool neg;
    DecodeWord(f.w, mag, neg);
    bool nonZero = !IsZeroForm(f.r, f.w);
    bool inverted = false;
    if (IsMarked(a)) {
        nonZero = false;
        inverted = true;
    } else if (mag > 1000 || (mag == 1000 && f.r > kRegisterOne)) {
        Value x{}, t{};
        const bool xNonZero = Decode(a, x);
        nonZero = QuotientValue(true, kOneValue, xNonZero, x, t) && !IsZeroForm(t.r, t.w);
        r = t.r;
        DecodeWord(t.w, mag, neg);
        inverted = true;
    }
    Value s{};
    if (nonZero) {
        const int e = mag - 1000;
        const int k0 = -e;
        // Turn (1, x) back towards the axis by arctan(10^-k) while it is above.
        const QuotientDigits q = pseudo_division::TurnBackDigits(r, k0);
        nonZero = NormalisedValue(TableSum(q, k0, kArcTable), 1000 + e + 1, false, s);
    }
    if (inverted) nonZero = AddStep(nonZero, WithSign(s, !s.neg), true, kHundred, s);
    StoreStep(a, nonZero, s);
    if (negative) Negate(a);
}

} // namespace
} // namespace trig_routines

void RomSin(BcdExtended* a, int unit)
{
    trig_routines::Trigonometric(a, unit, trig_routines::Function::Sine);
}

void RomCos(BcdExtended* a, int unit)
{
    trig_routines::Trigonometric(a, unit, trig_routines::Function::Cosine);
}

void RomTan(BcdExtended* a, int unit)
{
    trig_routines::Trigonometric(a, unit, trig_routines::Function::Tangent);
}

void RomAtanGrads(BcdExtended* a)
{
    using namespace function_support;
    Value v;
    if (!ReadInPlace(a, v)) return;
    RomAbsWord(a->b + kExtendedWordOffset);
    trig_routines::ArcTangent(a, v.neg);
}

void RomAsinGrads(BcdExtended* a)
{
    using namespace function_support;
    Value v;
    if (!ReadInPlace(a, v) || IsMarked(v)) return;
    // x / sqrt((1 + |x|)(1 - |x|)), then its arc tangent; |x| = 1 divides by
    // zero and gives 100.
    const BcdExtended ax = Magnitude(v);
    BcdExtended t1 = kExtOne, subtrahend = ax;
    RomSubtract(&t1, &subtrahend);
    BcdExtended t2 = kExtOne;
    RomAdd(&t2, &ax);
    RomMultiply(&t2, &t1);
    RomSqrt(&t2);
    *a = ax;
    RomDivide(a, &t2);
    trig_routines::ArcTangent(a, v.neg);
}

void RomAcosGrads(BcdExtended* a)
{
    using namespace function_support;
    RomAsinGrads(a);
    if (IsMarked(a)) return;
    Negate(a);
    RomAdd(a, &kExtHundred);
}
