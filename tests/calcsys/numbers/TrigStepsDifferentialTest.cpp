// The sine's sum 1 + (a / b)^2 worked in binary against the core's division
// and multiplication steps and the packed adder, the binary normalisation of
// the turned coordinates against the register's, and the number of quarter
// turns in an argument against the rounding steps and the packed rounding.
// Hard cases first, then a fixed-seed sweep; any difference in a digit or the
// exponent is a fault.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "calcsys/numbers/kernels/FunctionSupport.h"
#include "calcsys/numbers/kernels/RegisterSteps.h"
#include "calcsys/numbers/kernels/TrigSteps.h"
#include "tests/support/DigitLoopReference.h"

namespace trig_steps_differential_test {

namespace {
using decimal_register::NormalisedValue;
using decimal_register::NormResult;
using decimal_register::u128;
using decimal_register::Value;
using trig_steps::BinaryValue;
using trig_steps::Limbs;
using trig_steps::Normalised;
using trig_steps::OnePlusQuotientSquared;

constexpr u128 kLimb = factor_product::kLimb;
constexpr u128 kTen22 = kLimb * kLimb / 100;
constexpr u128 kTen24 = kLimb * kLimb;

Limbs Split(u128 v)
{
    return {static_cast<std::uint64_t>(v / kLimb), static_cast<std::uint64_t>(v % kLimb)};
}

u128 Register(u128 v)
{
    return factor_product::ToRegister(Split(v));
}

std::string Text(const Value& v)
{
    std::string s;
    for (int k = 0; k < 24; ++k)
        s += static_cast<char>('0' + static_cast<int>((v.r >> decimal_register::NibbleShift(k)) & 0xF));
    return s + " mag " + std::to_string(v.mag) + " word " + std::to_string(v.w);
}

// Whether two values could differ as text: the checks compare the texts only then, so the sweep's
// agreeing cases make no strings.
bool MayDiffer(const Value& a, const Value& b)
{
    return a.r != b.r || a.mag != b.mag || a.w != b.w;
}

// A coordinate normalised in binary against the register's normalisation.
void ExpectSameCoordinate(u128 v, int mag)
{
    BinaryValue b{};
    Value ref{};
    const NormResult kind = Normalised(Split(v), mag, b);
    const bool refNonZero = NormalisedValue(Register(v), mag, false, ref);
    const auto where = [&] { return "coordinate " + Text(Value{Register(v), mag, false, 0}); };
    switch (kind) {
    case NormResult::Number: {
        ASSERT_TRUE(refNonZero) << where();
        const Value fast = digit_loop_reference::ToValue(b);
        if (MayDiffer(fast, ref)) {
            EXPECT_EQ(Text(fast), Text(ref)) << where();
        }
        break;
    }
    case NormResult::Zero: EXPECT_FALSE(refNonZero) << where(); break;
    case NormResult::Overflow: EXPECT_TRUE(refNonZero && function_support::IsMarked(ref)) << where(); break;
    }
}

// The sum both ways for two coordinates that are numbers; false when the
// binary form declined them (the routine then takes the steps).
bool ExpectSameSum(u128 a, int aMag, u128 b, int bMag)
{
    BinaryValue ba{}, bb{};
    if (Normalised(Split(a), aMag, ba) != NormResult::Number || Normalised(Split(b), bMag, bb) != NormResult::Number)
        return false;
    Value s{}, ref{};
    if (!OnePlusQuotientSquared(ba, bb, s)) return false;
    const bool refNonZero = digit_loop_reference::OnePlusQuotientSquared(Register(a), aMag, Register(b), bMag, ref);
    const auto where = [&] {
        return "a " + Text(Value{Register(a), aMag, false, 0}) + ", b " + Text(Value{Register(b), bMag, false, 0});
    };
    EXPECT_TRUE(refNonZero) << where();
    if (MayDiffer(s, ref)) {
        EXPECT_EQ(Text(s), Text(ref)) << where();
    }
    return true;
}

// Coordinates as the rotation leaves them: zero, one unit, the powers of ten
// on both sides of the register's 23 digits, nines in all 24 places (a digit
// in nibble 0), at exponents from the smallest to the largest.
std::vector<u128> HardCoordinates()
{
    std::vector<u128> vs{0, 1, 9, kTen24 - 1, kTen24 / 10 - 1, kTen22 - 1, kTen22 + 1, 5 * kTen22};
    for (u128 p = 1; p < kTen24; p *= 10) vs.push_back(p);
    return vs;
}

TEST(TrigStepsDifferential, NormalisationAgreesOnHardCoordinates)
{
    for (u128 v : HardCoordinates())
        for (int mag : {1, 2, 22, 23, 24, 999, 1000, 1001, 1998, 1999}) ExpectSameCoordinate(v, mag);
}

// Mantissas whose quotients square to just below and above 1 and 10 (the
// sum's carry), equal ones (c = 1), and the extremes of the 23 digits, at
// exponent distances across every alignment of 1 and c^2 (none to past 23
// digits either way) and at the edges of the range taken in binary.
TEST(TrigStepsDifferential, SumAgreesOnHardQuotients)
{
    const u128 sqrt10 = u128(3162277660168379ULL) * 10000000 + 3319988; // sqrt(10) to 23 digits, rounded down
    const u128 third = u128(3333333333333333ULL) * 10000000 + 3333333;
    const std::vector<u128> mantissas{kTen22,        kTen22 + 1,     10 * kTen22 - 1, 3 * kTen22,     sqrt10,
                                      sqrt10 + 1,    third,          9 * kTen22 + 1, 10 * kTen22 - 9, 2 * kTen22};
    int taken = 0;
    for (u128 a : mantissas)
        for (u128 b : mantissas)
            for (int d = -14; d <= 14; ++d) taken += ExpectSameSum(a, 1001, b, 1001 - d) ? 1 : 0;
    EXPECT_EQ(taken, 10 * 10 * 29);
    // Quotient exponents 600 and 1400 are taken, one beyond is not.
    EXPECT_TRUE(ExpectSameSum(kTen22, 1001, kTen22, 1401));
    EXPECT_TRUE(ExpectSameSum(kTen22, 1401, kTen22, 1001));
    EXPECT_FALSE(ExpectSameSum(kTen22, 1001, kTen22, 1402));
    EXPECT_FALSE(ExpectSameSum(kTen22, 1402, kTen22, 1001));
    EXPECT_FALSE(ExpectSameSum(kTen22 * 2, 1001, kTen22 * 3, 1401));
}

// g = digits x 10^e as the steps read it (a register whose digit 1 leads).
Value Grads(u128 digits, int e)
{
    Value g{};
    EXPECT_TRUE(NormalisedValue(factor_product::ToRegister(Split(digits)), 1000 + e, false, g));
    return g;
}

// Whether the binary count took g, and then agrees with the steps.
bool ExpectSameQuarterTurns(const Value& g)
{
    std::uint64_t n = 0;
    if (!trig_steps::QuarterTurns(g, n)) return false;
    EXPECT_EQ(n, digit_loop_reference::QuarterTurns(g)) << Text(g);
    return true;
}

// Arguments at a half quarter turn (n + 1/2 of them, which rounds up) and
// next to it on both sides of the rounding at digit 13, nines that round up
// past digit 1, at every exponent taken; the first exponent declined on
// either side.
TEST(TrigStepsDifferential, QuarterTurnsAgreeOnHardArguments)
{
    const u128 nines = kTen24 / 10 - 1, digit13 = kTen22 / factor_product::kPowers10[12];
    for (int e = 1; e <= 12; ++e) {
        const u128 place = kTen22 / factor_product::kPowers10[static_cast<std::size_t>(e)]; // the units of g
        const u128 half = (e == 1 ? 50 : factor_product::kPowers10[static_cast<std::size_t>(e)] + 50) * place;
        for (u128 d : {half, half - 1, half + 1, half - 5 * digit13, half - 5 * digit13 - 1, half - 10 * digit13,
                       nines, nines - 5 * digit13, kTen22, 5 * kTen22})
            EXPECT_TRUE(ExpectSameQuarterTurns(Grads(d, e))) << e;
    }
    for (u128 d : {kTen22, nines}) {
        EXPECT_FALSE(ExpectSameQuarterTurns(Grads(d, 0)));
        EXPECT_FALSE(ExpectSameQuarterTurns(Grads(d, 13)));
    }
}

TEST(TrigStepsDifferential, FixedSeedSweep)
{
    std::mt19937_64 rng(0x5153);
    const auto number = [&] {
        u128 v = 0;
        for (int k = 0; k < 24; ++k) v = v * 10 + rng() % 10;
        return v / u128(factor_product::kPowers10[rng() % 4]); // up to three leading zeros
    };
    for (int n = 0; n < 200000; ++n) {
        const u128 a = number(), b = number();
        const int spread = n % 100 == 0 ? 800 : 30;
        const int aMag = 1001 - static_cast<int>(rng() % spread), bMag = 1001 - static_cast<int>(rng() % spread);
        ExpectSameCoordinate(a, aMag);
        ExpectSameSum(a, aMag, b, bMag);
        ExpectSameSum(b, bMag, a, aMag);
        if (a >= kTen22 && a < 10 * kTen22) ExpectSameQuarterTurns(Grads(a, 1 + static_cast<int>(rng() % 12)));
        if (HasFailure()) return;
    }
}

// n quarter turns in each unit from the integer against the steps: the
// integer stored, times 100, times the unit's factor, rounded to fifteen
// digits.
TEST(TrigStepsDifferential, TurnsInUnitAgreeWithTheSteps)
{
    using function_support::ExtendedConstant;
    const BcdExtended factors[] = {ExtendedConstant("9", 0x0999), ExtendedConstant("15707963267949", 0x0998),
                                   ExtendedConstant("1", 0x1000)};
    // Every count below the limit, in every unit.
    for (int unit = 0; unit < 3; ++unit) {
        Value factor{};
        ASSERT_TRUE(decimal_register::Decode(&factors[unit], factor));
        for (std::uint64_t n = 0; n < trig_steps::kTurnsInUnitLimit; ++n) {
            Value fast{}, ref{};
            const bool fastNonZero = trig_steps::TurnsInUnit(n, unit, fast);
            bool refNonZero = NormalisedValue(decimal_register::BinToBcd16(n), 1022, false, ref) &&
                              decimal_register::ScaleStep(ref, 2, ref) &&
                              decimal_register::MultiplyStep(ref, factor, ref);
            refNonZero = refNonZero && decimal_register::Round15Step(ref, ref);
            ASSERT_EQ(fastNonZero, refNonZero) << "n " << n << " unit " << unit;
            if (refNonZero && (fast.r != ref.r || fast.mag != ref.mag || fast.neg != ref.neg || fast.w != ref.w)) {
                ASSERT_EQ(Text(fast), Text(ref)) << "n " << n << " unit " << unit;
            }
        }
    }
}

} // namespace

}  // namespace trig_steps_differential_test
