// The remainder of the sine's reduction, |x| less the whole quarter turns,
// taken on the register against the packed clean subtraction (the turns
// stored, subtracted, the sign cleared and the difference read back): the
// magnitude, the sign and the zero answer agree over hard pairs (equal
// values, differences below the clean limit, operands 22 to 24 places apart,
// all-nines, the range's ends) and a fixed-seed sweep.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "calcsys/numbers/kernels/FunctionSupport.h"
#include "calcsys/numbers/kernels/TrigSteps.h"

namespace sine_reduction_differential_test {

using decimal_register::u128;
using decimal_register::Value;

// A value of the given digits (1 to 23, the first not zero) and exponent.
Value Make(const std::string& digits, int e, bool neg)
{
    u128 r = 0;
    for (std::size_t k = 0; k < digits.size(); ++k)
        r |= u128(static_cast<unsigned>(digits[k] - '0')) << decimal_register::NibbleShift(static_cast<int>(k) + 1);
    Value v{};
    EXPECT_TRUE(decimal_register::NormalisedValue(r, 1000 + e, neg, v)) << digits;
    return v;
}

std::string Text(const Value& v)
{
    std::string s;
    for (int k = 0; k < 24; ++k)
        s += static_cast<char>('0' + static_cast<int>((v.r >> decimal_register::NibbleShift(k)) & 0xF));
    return s + "E" + std::to_string(v.mag - 1000) + (v.neg ? "-" : "+");
}

void ExpectSame(const Value& x, bool turnsNonZero, const Value& turns)
{
    Value steps{}, packed{};
    bool stepsNegative = true;
    const bool stepsNonZero = trig_steps::RemainderAfterTurns(x, turnsNonZero, turns, steps, stepsNegative);
    BcdExtended r, t;
    decimal_register::StoreStep(&r, true, x);
    decimal_register::StoreStep(&t, turnsNonZero, turns);
    RomSubtractClean(&r, &t);
    const bool packedNegative = ExponentWord(r) >= 0x5000;
    if (packedNegative) RomAbsWord(r.b + kExtendedWordOffset);
    const bool packedNonZero = decimal_register::Decode(&r, packed);
    const std::string where = Text(x) + " - " + (turnsNonZero ? Text(turns) : std::string("0"));
    ASSERT_EQ(stepsNonZero, packedNonZero) << where;
    EXPECT_EQ(stepsNegative, packedNegative) << where;
    if (!packedNonZero) return;
    EXPECT_EQ(Text(steps), Text(packed)) << where;
    EXPECT_EQ(steps.w, packed.w) << where;
}

TEST(SineReductionDifferential, HardPairsGiveThePackedRemainder)
{
    const std::string nines(23, '9'), one = "1", halfway = "12345678901234500000000";
    const Value x[] = {Make(nines, 0, false),
                       Make(nines, 12, false),
                       Make(one, 0, false),
                       Make(one, -999, false),
                       Make(nines, 999, false),
                       Make(halfway, 3, false),
                       Make("31415926535897932384626", 0, false),
                       Make("15707963267948966192313", 0, false)};
    for (const Value& a : x) {
        ExpectSame(a, false, a);
        // The turns equal to x, a digit off in each of the last places, and
        // 1 to 25 places below or above it.
        for (int k = 1; k <= 23; ++k) {
            const u128 unit = u128(1) << decimal_register::NibbleShift(k);
            Value up{}, down{};
            if (decimal_register::NormalisedValue(decimal_register::BcdAdd(a.r, unit), a.mag, false, up))
                ExpectSame(a, true, up);
            if (decimal_register::NormalisedValue(decimal_register::BcdSub(a.r, unit), a.mag, false, down))
                ExpectSame(a, true, down);
        }
        ExpectSame(a, true, a);
        for (int d = 1; d <= 25; ++d) {
            for (const int mag : {a.mag - d, a.mag + d}) {
                if (mag < 1 || mag > 1999) continue;
                ExpectSame(a, true, Value{a.r, mag, false, decimal_register::EncodeWord(mag, false)});
                ExpectSame(a, true, Value{a.r, mag, true, decimal_register::EncodeWord(mag, true)});
            }
        }
    }
}

TEST(SineReductionDifferential, FixedSeedSweep)
{
    std::mt19937_64 rng(0x5E1);
    const auto digits = [&](int n) {
        std::string s(1, static_cast<char>('1' + rng() % 9));
        for (int k = 1; k < n; ++k) s += static_cast<char>('0' + rng() % 10);
        return s;
    };
    for (int n = 0; n < 30000; ++n) {
        const int e = static_cast<int>(rng() % 14) - 2;
        const std::string xd = digits(23);
        const Value x = Make(xd, e, false);
        // Turns as the reduction forms them (fifteen digits), mostly near x.
        std::string td = rng() % 2 != 0 ? xd.substr(0, 15) : digits(15);
        if (rng() % 3 == 0) td[14] = static_cast<char>('0' + rng() % 10);
        const int te = rng() % 4 == 0 ? e + static_cast<int>(rng() % 5) - 2 : e;
        ExpectSame(x, rng() % 50 != 0, Make(td, te, rng() % 8 == 0));
    }
}

} // namespace sine_reduction_differential_test
