// The fast digit loops of the function routines against their straightforward
// register forms: the digit split against the logarithm and arc tangent tables
// (binary quotients from reciprocals), the multiply-back of 10^f (binary
// limbs, whole runs of units in one step) and the pseudo-division of the
// logarithm (binary limbs). Hard cases first, then a fixed-seed
// sweep; any difference in a digit or a register nibble is a fault.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "calcsys/numbers/kernels/FactorProduct.h"
#include "calcsys/numbers/kernels/FunctionSupport.h"
#include "calcsys/numbers/kernels/PseudoDivision.h"
#include "tests/support/DigitLoopReference.h"

namespace {
using namespace function_support;

constexpr u128 kNines = (u128(0x0999999999999999ULL) << 32) | 0x99999999ULL;

std::string Text(u128 r)
{
    std::string s;
    for (int k = 0; k < 24; ++k) s += static_cast<char>('0' + static_cast<int>((r >> NibbleShift(k)) & 0xF));
    return s;
}

std::string Text(const QuotientDigits& q)
{
    std::string s;
    for (std::uint8_t d : q) s += static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    return s;
}

// Registers where the split is hardest: nines in every place, a single nine
// in each place, each table entry itself and one unit either side of it
// (quotient digits 9 and 0 at the boundary), and the largest fraction.
std::vector<u128> HardRegisters()
{
    std::vector<u128> rs{0, kNines, kNines >> 4, kRegisterOne, kMask96 >> 4 & kNines};
    for (int k = 0; k < 24; ++k) rs.push_back(u128(9) << NibbleShift(k));
    for (const DigitTable* t : {&kLogTable, &kArcTable})
        for (int k = 0; k < 24; ++k) {
            rs.push_back(t->entry[k]);
            rs.push_back(BcdSub(t->entry[k], 1));
            rs.push_back(BcdAdd(t->entry[k], 1));
            rs.push_back(t->times[k][9]);
            rs.push_back(BcdSub(t->times[k][9], 1));
            rs.push_back(BcdSub(t->times[k][10], 1));
        }
    return rs;
}

void ExpectSameSplit(u128 rest, int k0, const DigitTable& table, const char* name)
{
    EXPECT_EQ(Text(SplitDigits(rest, k0, table)), Text(digit_loop_reference::SplitDigits(rest, k0, table)))
        << name << " table, k0 " << k0 << ", register " << Text(rest);
}

void ExpectSameProduct(const QuotientDigits& q, int k0)
{
    EXPECT_EQ(Text(factor_product::MultiplyBack(q, k0)), Text(digit_loop_reference::MultiplyBack(q, k0)))
        << "digits " << Text(q) << ", k0 " << k0;
}

void ExpectSameQuotient(u128 y, u128 z, int k0)
{
    EXPECT_EQ(Text(pseudo_division::PseudoDivide(y, z, k0)), Text(digit_loop_reference::PseudoDivide(y, z, k0)))
        << "y " << Text(y) << ", z " << Text(z) << ", k0 " << k0;
}

TEST(DigitLoopDifferential, SplitAgreesOnHardRegistersAtEveryStartPlace)
{
    for (u128 r : HardRegisters())
        for (int k0 : {0, 1, 2, 11, 12, 21, 22, 23, 24, 30}) {
            ExpectSameSplit(r, k0, kLogTable, "log");
            ExpectSameSplit(r, k0, kArcTable, "arc");
        }
}

TEST(DigitLoopDifferential, MultiplyBackAgreesOnHardDigits)
{
    std::vector<QuotientDigits> digits;
    QuotientDigits all{};
    for (unsigned d : {0U, 1U, 9U, kDigitStepLimit}) {
        all.fill(static_cast<std::uint8_t>(d));
        digits.push_back(all);
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        QuotientDigits one{};
        one[i] = 9;
        digits.push_back(one);
        all.fill(9);
        all[i] = 0;
        digits.push_back(all);
    }
    // The digits of the largest and smallest fractions and of the boundaries.
    for (u128 r : HardRegisters()) digits.push_back(SplitDigits(r & (kMask96 >> 4), 0, kLogTable));
    for (const QuotientDigits& q : digits)
        for (int k0 : {0, 1, 2, 11, 12, 13, 22, 23, 24, 25, 40}) ExpectSameProduct(q, k0);
}

// The pairs the logarithm divides: y a mantissa (or 1) and z the distance to
// 10 (or from 1), moved up past its zeros; z equal to y and one unit either
// side (digits 1 and 0 at the first place), and z far above y (the step
// limit), each from several start places.
TEST(DigitLoopDifferential, PseudoDivisionAgreesOnHardPairs)
{
    for (u128 r : HardRegisters()) {
        const u128 y = r >> 4; // units in nibble 1
        std::vector<u128> zs{0, y, BcdAdd(y, 1), BcdSub(y, 1), kNines, BcdSub(kRegisterTen, y), BcdSub(y, kRegisterOne)};
        for (u128 z : zs) {
            for (int k0 : {0, 1, 11, 12, 22, 23, 24, 30}) ExpectSameQuotient(y, z, k0);
            if (z != 0 && z < kRegisterTen) ExpectSameQuotient(y, z << (4 * (LeadingZeroNibbles(z) - 1)), 0);
        }
        ExpectSameQuotient(kRegisterOne, y, 0);
    }
    // y next to 10^24: a unit carries into the digit D is read from, and the
    // sum passes the register and starts again from a small y.
    // 10^24 - 10^12 + 1 takes one unit at k = 12 and lands on 0, below every
    // rest; 10^24 - 10^12 + 10^11 lands on 10^11 - 1, where the rest holds many.
    const u128 allNines = kNines | u128(9) << NibbleShift(0), topNines = (allNines >> 48) << 48;
    for (int k0 : {0, 11, 12, 13, 17, 23})
        for (u128 z : {allNines, kNines, kNines >> 4, u128(1)})
            for (u128 y : {allNines, topNines | 1, topNines | u128(1) << NibbleShift(12)}) ExpectSameQuotient(y, z, k0);
}

TEST(DigitLoopDifferential, FixedSeedSweep)
{
    std::mt19937_64 rng(0x6745);
    for (int n = 0; n < 200000; ++n) {
        u128 r = 0;
        const bool sparse = n % 3 == 0;
        for (int k = 0; k < 24; ++k) {
            const auto d = static_cast<unsigned>(rng() % 10);
            r |= u128(sparse && d < 6 ? 0 : d) << NibbleShift(k);
        }
        if (n % 2 == 0) r &= kMask96 >> 4; // a fraction, as 10^f splits it
        const int k0 = static_cast<int>(rng() % 26);
        ExpectSameSplit(r, k0, n % 4 < 2 ? kLogTable : kArcTable, n % 4 < 2 ? "log" : "arc");
        QuotientDigits q{};
        const unsigned limit = n % 5 == 0 ? kDigitStepLimit + 1 : 10;
        for (auto& d : q) d = static_cast<std::uint8_t>(rng() % limit);
        ExpectSameProduct(q, k0);
        const u128 y = n % 2 == 0 ? (r >> 4) | kRegisterOne : BcdAdd(r, 1) & kMask96;
        const u128 z = n % 3 == 1 ? BcdSub(kRegisterTen, r >> 4) : (r << 4 * (n % 7)) & kMask96;
        ExpectSameQuotient(y, z, k0);
        if (HasFailure()) return;
    }
}

} // namespace
