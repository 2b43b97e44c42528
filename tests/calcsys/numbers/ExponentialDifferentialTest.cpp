// 10^x, 10^x - 1, e^x, x^y, sinh, cosh and tanh chained on register steps
// against the same routines with every step a packed operation and the digit
// loops on the BCD register (tests/support/ExponentialReference.h), the sum
// step (and the packed addition) against the register's digit-by-digit sum,
// and the halving step against the packed division. Hard cases first (arguments next to the boundaries of the
// reduction and of overflow, nines in every place, zero forms, marks), then a
// fixed-seed sweep; any byte that differs is a fault.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "calcsys/numbers/kernels/ExponentialSteps.h"
#include "calcsys/numbers/kernels/FunctionRoutines.h"
#include "calcsys/numbers/kernels/FunctionSupport.h"
#include "tests/support/ExponentialReference.h"
#include "tests/support/ExtendedForms.h"

namespace exponential_differential_test {

namespace {
using namespace function_support;

constexpr u128 kNines = (u128(0x0999999999999999ULL) << 32) | 0x99999999ULL;

using exponential_reference::kRoutines;
using extended_forms::Hex;
using extended_forms::Make;

BcdExtended Make(const char* digits, int e, bool neg)
{
    return Make(DecimalsRegister(digits), e, neg); // digits[0] is digit 1
}

void ExpectSameRoutines(const BcdExtended& x)
{
    for (const exponential_reference::Routine& r : kRoutines) {
        BcdExtended fast = x, reference = x;
        r.fast(&fast);
        r.reference(&reference);
        EXPECT_EQ(Hex(fast), Hex(reference)) << r.name << " of " << Hex(x);
    }
}

// Arguments of every routine: the boundaries of 10^x (1000, 999.99..),
// of e^x (x log10 e next to 1000, where the product overflows or not), of
// the reduction to n + f (integers, fractions of nines, the smallest
// fractions), and arguments whose digits split into nines.
std::vector<BcdExtended> HardArguments()
{
    std::vector<BcdExtended> xs;
    const char* mantissas[] = {
        "23025850929940456840179", // ln 10: x log10 e next to 1
        "43429448190325182765112", // log10 e, one unit below
        "99999999999999999999999", "10000000000000000000000", "10000000000000000000001",
        "50000000000000000000000", "30102999566398119521374", // log10 2: the first entry of the table
        "12345678901234567890123", "90000000000000000000009",
    };
    const int exponents[] = {-999, -998, -500, -30, -24, -23, -22, -13, -12, -11, -2, -1, 0, 1, 2, 3, 4, 999};
    for (const char* m : mantissas)
        for (int e : exponents)
            for (bool neg : {false, true}) xs.push_back(Make(m, e, neg));
    // Next to overflow: x log10 e from 999.99.. to 1000.00.. for e^x, and
    // e^x of x = 2302.585... (1000 ln 10) and its neighbours.
    for (const char* m : {"23025850929940456840179", "23025850929940456840180", "23025850929940456840178",
                          "23015850929940456840179", "23035850929940456840179"})
        for (bool neg : {false, true}) xs.push_back(Make(m, 3, neg));
    for (int k = 1; k <= 23; ++k) {
        xs.push_back(Make(kRegisterOne | (u128(9) << NibbleShift(k)), 0, false));
        xs.push_back(Make(kNines >> (4 * (k - 1)) | (k > 1 ? kRegisterOne : 0), -1, true));
    }
    // Zero forms, marks and a form not normalised.
    BcdExtended zero{}, negativeZero{};
    SetExponentWord(negativeZero, 0x5000);
    xs.push_back(zero);
    xs.push_back(negativeZero);
    xs.push_back(MakeExtended(kMarkOverflow, 0x1000));
    xs.push_back(MakeExtended(kMarkOverflow, 0x6000));
    xs.push_back(MakeExtended(kMarkDivideByZero, 0x1000));
    BcdExtended error;
    StoreErrorForm(&error, 16);
    xs.push_back(error);
    xs.push_back(Make(u128(0x25) << NibbleShift(3), 0, true)); // digit 1 is 0
    return xs;
}

// A value of 23 random digits, digit 1 not zero.
u128 RandomMantissa(std::mt19937_64& rng)
{
    u128 r = u128(1 + rng() % 9) << NibbleShift(1);
    for (int k = 2; k <= 23; ++k) r |= u128(rng() % 10) << NibbleShift(k);
    return r;
}

// The sum step against the register's digit-by-digit sum, and the packed
// addition with it; the halving step against the packed division.
void ExpectSameSum(const BcdExtended& a, const BcdExtended& b)
{
    BcdExtended packed = a;
    RomAdd(&packed, &b);
    const std::string reference = Hex(exponential_reference::ReferenceSum(a, b));
    EXPECT_EQ(Hex(exponential_reference::StepSum(a, b)), reference) << Hex(a) << " + " << Hex(b);
    EXPECT_EQ(Hex(packed), reference) << "packed " << Hex(a) << " + " << Hex(b);
}

void ExpectSameHalf(const BcdExtended& a)
{
    EXPECT_EQ(Hex(exponential_reference::StepHalf(a)), Hex(exponential_reference::PackedHalf(a))) << Hex(a) << " / 2";
}

} // namespace

TEST(ExponentialDifferential, RoutinesAgreeOnHardArguments)
{
    for (const BcdExtended& x : HardArguments()) ExpectSameRoutines(x);
}

TEST(ExponentialDifferential, PowerAgreesOnHardOperands)
{
    const std::vector<BcdExtended> xs = HardArguments();
    for (std::size_t i = 0; i < xs.size(); ++i)
        for (std::size_t j = i % 7; j < xs.size(); j += 7) {
            BcdExtended fast = xs[i], reference = xs[i];
            RomPower(&fast, &xs[j]);
            exponential_reference::Power(&reference, &xs[j]);
            EXPECT_EQ(Hex(fast), Hex(reference)) << Hex(xs[i]) << " ^ " << Hex(xs[j]);
        }
}

// Sums with carries into nibble 0 (and out of the largest exponent),
// differences that cancel to zero or lose leading digits, exponents 0 to 24
// apart (the shifted operand falling off from 23 on), zeros on either side.
TEST(ExponentialDifferential, SumAndHalfAgreeWithPackedOperations)
{
    const u128 mantissas[] = {kNines, kRegisterOne, kRegisterOne | 1, kNines - 1, u128(5) << NibbleShift(1),
                              (u128(0x0199999999999999ULL) << 32) | 0x99999999ULL, u128(2) << NibbleShift(1)};
    const BcdExtended zero{};
    for (u128 ma : mantissas)
        for (u128 mb : mantissas)
            for (int d : {0, 1, 2, 15, 16, 22, 23, 24})
                for (int e : {-999, -500, 0, 975, 999})
                    for (int signs = 0; signs < 4; ++signs) {
                        const BcdExtended a = Make(ma, e, (signs & 1) != 0);
                        const BcdExtended b = Make(mb, e - d >= -999 ? e - d : e, (signs & 2) != 0);
                        ExpectSameSum(a, b);
                        ExpectSameSum(b, a);
                        ExpectSameSum(a, zero);
                        ExpectSameSum(zero, b);
                        ExpectSameHalf(a);
                    }
    ExpectSameSum(zero, zero);
}

// The sum and halving of any operand the routines read, as the packed
// operations give them: marked operands (overflow, division by zero, error
// form) as the larger or the smaller one, 22 to 24 places apart, where the
// mark must neither move nor land in the last digit; a word that is not
// the canonical one of its exponent; exponent words beyond the largest
// exponent, whose half overflows.
TEST(ExponentialDifferential, SumAndHalfAgreeOnMarkedAndOddForms)
{
    BcdExtended error, divided = Make(kNines, 0, false), oddWord = Make(kNines, 0, false);
    StoreErrorForm(&error, 16);
    divided.b[0] = kMarkDivideByZero;
    SetExponentWord(oddWord, 0x10A0); // not BCD: read as exponent 100
    const BcdExtended marked[] = {MakeExtended(kMarkOverflow, 0x1000), MakeExtended(kMarkOverflow, 0x6000), error,
                                  divided, oddWord};
    for (const BcdExtended& m : marked) {
        Value v{};
        ASSERT_TRUE(Decode(&m, v));
        for (int d : {0, 1, 22, 23, 24, 40})
            for (u128 r : {kRegisterOne, kNines})
                for (bool neg : {false, true}) {
                    const int e = v.mag - 1000;
                    ExpectSameSum(m, Make(r, e - d >= -999 ? e - d : -999, neg));
                    ExpectSameSum(Make(r, e + d <= 999 ? e + d : 999, neg), m);
                }
        ExpectSameHalf(m);
    }
    for (std::uint16_t word : {0x1999, 0x2000, 0x2001, 0x4999, 0x6999, 0x7000, 0x9999})
        for (u128 r : {kRegisterOne, kRegisterOne | 1, kNines}) {
            BcdExtended v;
            StoreForm(&v, r, word);
            ExpectSameHalf(v);
        }
}

TEST(ExponentialDifferential, FixedSeedSweep)
{
    std::mt19937_64 rng(0x6750);
    for (int n = 0; n < 30000; ++n) {
        // Arguments mostly where the routines are used, some anywhere.
        const int e = n % 8 == 0 ? static_cast<int>(rng() % 1999) - 999 : static_cast<int>(rng() % 30) - 26;
        const BcdExtended x = Make(RandomMantissa(rng), e, rng() % 2 != 0);
        ExpectSameRoutines(x);
        const BcdExtended y = Make(RandomMantissa(rng), static_cast<int>(rng() % 6) - 3, rng() % 2 != 0);
        const BcdExtended base = Make(RandomMantissa(rng), static_cast<int>(rng() % 8) - 4, rng() % 4 == 0);
        BcdExtended fast = base, reference = base;
        RomPower(&fast, &y);
        exponential_reference::Power(&reference, &y);
        EXPECT_EQ(Hex(fast), Hex(reference)) << Hex(base) << " ^ " << Hex(y);
        const int shift = static_cast<int>(rng() % 26);
        ExpectSameSum(x, Make(RandomMantissa(rng), e - shift >= -999 ? e - shift : e, rng() % 2 != 0));
        ExpectSameHalf(x);
        if (HasFailure()) return;
    }
}

}  // namespace exponential_differential_test
