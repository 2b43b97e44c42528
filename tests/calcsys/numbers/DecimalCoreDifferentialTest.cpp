// The core's binary multiplication, division and square root against their
// digit-by-digit register forms: hard operands first (nines in every digit, a
// single nine in each digit, the largest and smallest exponents, quotients
// whose digits are all 0 or all 9), then a fixed-seed sweep. Any difference
// in a byte of the result is a fault.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "calcsys/numbers/kernels/DecimalCore.h"
#include "tests/support/DecimalCoreReference.h"

namespace decimal_core_differential_test {

namespace {
using namespace decimal_register;

constexpr u128 kNines = (u128(0x0999999999999999ULL) << 32) | 0x99999999ULL;
constexpr u128 kOne = u128(1) << NibbleShift(1);

std::string Hex(const BcdExtended& v)
{
    std::string s;
    char part[3];
    for (std::uint8_t byte : v.b) {
        std::snprintf(part, sizeof part, "%02X", byte);
        s += part;
    }
    return s;
}

BcdExtended Make(u128 r, int e, bool neg)
{
    BcdExtended v;
    StoreValue(&v, r, 1000 + e, neg);
    return v;
}

// Mantissas of 23 digits, digit 1 not zero.
std::vector<u128> HardMantissas()
{
    std::vector<u128> ms{kNines, kOne, kOne | 1, kOne | 9, kNines - 1, kNines ^ (u128(8) << NibbleShift(1))};
    for (int k = 1; k <= 23; ++k) {
        ms.push_back(kOne | (u128(9) << NibbleShift(k)));     // a single nine
        ms.push_back((kNines & ~(u128(0xF) << NibbleShift(k))) | (k == 1 ? kOne : 0)); // nines, one digit 0
    }
    // 3 and 1/3 (quotient digits 3), 7 and 1/7, 9 and 1/9 (all nines), 2^k.
    for (u128 m : {u128(0x3333333333333333ULL) << 28, u128(0x1428571428571428ULL) << 28,
                   u128(0x1111111111111111ULL) << 28, u128(0x1024) << 76, u128(0x4096) << 76})
        ms.push_back(m);
    return ms;
}

std::vector<int> HardExponents()
{
    return {0, -1, 1, 22, -23, 499, 500, -499, -500, 999, -999};
}

void ExpectSameBinary(const BcdExtended& a, const BcdExtended& b)
{
    BcdExtended fast = a, slow = a;
    RomMultiply(&fast, &b);
    decimal_core_reference::Multiply(&slow, &b);
    EXPECT_EQ(Hex(fast), Hex(slow)) << "multiply " << Hex(a) << " " << Hex(b);
    fast = a;
    slow = a;
    RomDivide(&fast, &b);
    decimal_core_reference::Divide(&slow, &b);
    EXPECT_EQ(Hex(fast), Hex(slow)) << "divide " << Hex(a) << " " << Hex(b);
}

void ExpectSameRoot(const BcdExtended& a)
{
    BcdExtended fast = a, slow = a;
    RomSqrt(&fast);
    decimal_core_reference::Sqrt(&slow);
    EXPECT_EQ(Hex(fast), Hex(slow)) << "sqrt " << Hex(a);
}

u128 RandomMantissa(std::mt19937_64& rng, bool sparse)
{
    u128 r = u128(1 + rng() % 9) << NibbleShift(1);
    for (int k = 2; k <= 23; ++k) {
        const auto d = static_cast<unsigned>(rng() % 10);
        r |= u128(sparse ? (d < 7 ? 0 : d == 9 ? 9 : d) : d) << NibbleShift(k);
    }
    return r;
}

TEST(DecimalCoreDifferential, HardOperands)
{
    const std::vector<u128> ms = HardMantissas();
    const std::vector<int> es = HardExponents();
    for (u128 ma : ms)
        for (u128 mb : ms) {
            ExpectSameBinary(Make(ma, 0, false), Make(mb, 0, true));
            ExpectSameBinary(Make(ma, 3, true), Make(mb, -2, true));
        }
    for (u128 m : ms)
        for (int ea : es) {
            ExpectSameRoot(Make(m, ea, false));
            for (int eb : es) ExpectSameBinary(Make(m, ea, false), Make(ms[(ea + 1000 + eb) % ms.size()], eb, eb < 0));
        }
}

TEST(DecimalCoreDifferential, FixedSeedSweep)
{
    std::mt19937_64 rng(0x4545);
    for (int n = 0; n < 30000; ++n) {
        const bool sparse = n % 4 == 0;
        const int ea = static_cast<int>(rng() % 1999) - 999, eb = static_cast<int>(rng() % 61) - 30;
        const BcdExtended a = Make(RandomMantissa(rng, sparse), n % 3 == 0 ? ea : eb, rng() % 2 == 0);
        const BcdExtended b = Make(RandomMantissa(rng, !sparse && n % 5 == 0), eb, rng() % 2 == 0);
        ExpectSameBinary(a, b);
        BcdExtended positive = a;
        RomAbsWord(positive.b + kExtendedWordOffset);
        ExpectSameRoot(positive);
        if (HasFailure()) return;
    }
}

} // namespace

}  // namespace decimal_core_differential_test
