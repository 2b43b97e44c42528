// log10, ln, and the arc tangent, sine and cosine chained on register steps
// against the same routines with every step a packed operation and the digit
// loops on the BCD register (tests/support/LogArcReference.h). Hard cases
// first (mantissas next to 1 and 10, nines in every place, arguments next to 1
// where the arc tangent inverts, the largest and smallest exponents, zero
// forms, marks, words that are not canonical), then a fixed-seed sweep; any
// byte that differs is a fault.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "calcsys/numbers/kernels/FunctionRoutines.h"
#include "calcsys/numbers/kernels/FunctionSupport.h"
#include "tests/support/ExtendedForms.h"
#include "tests/support/LogArcReference.h"

namespace log_arc_differential_test {

namespace {
using namespace function_support;
using extended_forms::Hex;
using extended_forms::Make;

constexpr u128 kNines = (u128(0x0999999999999999ULL) << 32) | 0x99999999ULL;

void ExpectSameRoutines(const BcdExtended& x)
{
    for (const log_arc_reference::Routine& r : log_arc_reference::kRoutines) {
        BcdExtended fast = x, reference = x;
        r.fast(&fast);
        r.reference(&reference);
        EXPECT_EQ(Hex(fast), Hex(reference)) << r.name << " of " << Hex(x);
    }
}

std::vector<BcdExtended> HardArguments()
{
    std::vector<BcdExtended> xs;
    const u128 mantissas[] = {
        kRegisterOne,                                           // 1: log 0, atan 50
        kRegisterOne | 1,                                       // just above 1: atan inverts
        kNines,                                                 // just below 10 (and below 1 at e = -1)
        DecimalsRegister("99999999999999999999998"),
        DecimalsRegister("10000000000000000000010"),
        DecimalsRegister("31622776601683793319988"),            // sqrt 10: the logarithm's halfway
        DecimalsRegister("27182818284590452353602"),            // e: ln next to 1
        DecimalsRegister("50000000000000000000000"),
        DecimalsRegister("12345678901234567890123"),
        DecimalsRegister("90000000000000000000009"),
    };
    const int exponents[] = {-999, -998, -500, -24, -23, -22, -12, -8, -2, -1, 0, 1, 2, 3, 99, 500, 998, 999};
    for (u128 m : mantissas)
        for (int e : exponents)
            for (bool neg : {false, true}) xs.push_back(Make(m, e, neg));
    // A nine in each place after a 1, and nines from each place on.
    for (int k = 2; k <= 23; ++k) {
        xs.push_back(Make(kRegisterOne | (u128(9) << NibbleShift(k)), 0, false));
        xs.push_back(Make(kRegisterOne | (kNines >> (4 * (k - 1))), -1, true));
    }
    // Zero forms, marks, a form not normalised and words that are not the
    // canonical word of their exponent.
    BcdExtended zero{}, negativeZero{}, error;
    SetExponentWord(negativeZero, 0x5000);
    StoreErrorForm(&error, 16);
    xs.push_back(zero);
    xs.push_back(negativeZero);
    xs.push_back(error);
    xs.push_back(MakeExtended(kMarkOverflow, 0x1000));
    xs.push_back(MakeExtended(kMarkOverflow, 0x6000));
    xs.push_back(MakeExtended(kMarkDivideByZero, 0x1000));
    xs.push_back(Make(u128(0x25) << NibbleShift(3), 0, true)); // digit 1 is 0
    for (std::uint16_t word : {0x10A0, 0x1999, 0x4A00, 0x5A00, 0x9A00, 0xA000, 0xA001, 0x6999})
        for (u128 r : {kRegisterOne, kRegisterOne | 1, kNines}) {
            BcdExtended v;
            StoreForm(&v, r, word);
            xs.push_back(v);
        }
    return xs;
}

u128 RandomMantissa(std::mt19937_64& rng)
{
    u128 r = u128(1 + rng() % 9) << NibbleShift(1);
    for (int k = 2; k <= 23; ++k) r |= u128(rng() % 10) << NibbleShift(k);
    return r;
}

} // namespace

TEST(LogArcDifferential, RoutinesAgreeOnHardArguments)
{
    for (const BcdExtended& x : HardArguments()) ExpectSameRoutines(x);
}

TEST(LogArcDifferential, FixedSeedSweep)
{
    std::mt19937_64 rng(0x10A7);
    for (int n = 0; n < 20000; ++n) {
        // Mostly arguments near 1 (where the arc sine stays in its domain and
        // the arc tangent inverts or not), some anywhere.
        const int e = n % 8 == 0 ? static_cast<int>(rng() % 1999) - 999 : static_cast<int>(rng() % 8) - 6;
        ExpectSameRoutines(Make(RandomMantissa(rng), e, rng() % 2 != 0));
    }
}

} // namespace log_arc_differential_test
