// The fast digit loops of the function routines against their straightforward
// register forms: the digit split against the logarithm and arc tangent tables
// (binary quotients from reciprocals), the digits of a loop whose subtrahend
// no longer changes (the same, with one reciprocal), the multiply-back of
// 10^f (binary limbs, whole runs of units in one step) and the vector rotation
// of the sine (binary limbs), the logarithm's pseudo-division and the arc
// tangent's turning back (binary limbs, runs of units in closed form), and the
// pseudo-multiplication against a table (three digits a step). Hard cases first, then a fixed-seed
// sweep; any difference in a digit or a register nibble is a fault.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "calcsys/numbers/kernels/FactorProduct.h"
#include "calcsys/numbers/kernels/FunctionSupport.h"
#include "calcsys/numbers/kernels/PseudoDivision.h"
#include "tests/support/DigitLoopReference.h"

namespace digit_loop_differential_test {

namespace {
using namespace function_support;

constexpr u128 kNines = (u128(0x0999999999999999ULL) << 32) | 0x99999999ULL;
constexpr u128 kAllNines = (u128(0x9999999999999999ULL) << 32) | 0x99999999ULL; // every one of the 24 places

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
    std::vector<u128> rs{0, kAllNines, kNines, kNines >> 4, kRegisterOne, kMask96 >> 4 & kNines};
    for (int k = 0; k < 24; ++k) rs.push_back(u128(9) << NibbleShift(k));
    for (const DigitTable* t : {&kLogTable, &kArcTable})
        for (int k = 0; k < 24; ++k) {
            const digit_loop_reference::Multiples m = digit_loop_reference::MultiplesOf(t->entry[k]);
            rs.push_back(t->entry[k]);
            rs.push_back(BcdSub(t->entry[k], 1));
            rs.push_back(BcdAdd(t->entry[k], 1));
            rs.push_back(m.of[9]);
            rs.push_back(BcdSub(m.of[9], 1));
            rs.push_back(BcdSub(m.of[10], 1));
        }
    return rs;
}

// Each check compares the results themselves and writes them as text only when they differ: the
// sweeps' hundreds of thousands of agreeing cases then make no strings.
void ExpectSameSplit(u128 rest, int k0, const DigitTable& table, const char* name)
{
    const QuotientDigits fast = SplitDigits(rest, k0, table);
    const QuotientDigits reference = digit_loop_reference::SplitDigits(rest, k0, table);
    if (fast != reference) {
        EXPECT_EQ(Text(fast), Text(reference)) << name << " table, k0 " << k0 << ", register " << Text(rest);
    }
}

void ExpectSameProduct(const QuotientDigits& q, int k0)
{
    const u128 fast = factor_product::MultiplyBack(q, k0), reference = digit_loop_reference::MultiplyBack(q, k0);
    if (fast != reference) {
        EXPECT_EQ(Text(fast), Text(reference)) << "digits " << Text(q) << ", k0 " << k0;
    }
}

TEST(DigitLoopDifferential, SplitAgreesOnHardRegistersAtEveryStartPlace)
{
    for (u128 r : HardRegisters())
        for (int k0 : {0, 1, 2, 11, 12, 21, 22, 23, 24, 30}) {
            ExpectSameSplit(r, k0, kLogTable, "log");
            ExpectSameSplit(r, k0, kArcTable, "arc");
        }
}

void ExpectSameCount(u128 v, u128 rest, int i)
{
    QuotientDigits fast{}, reference{};
    CountRemainingDigits(fast, i, v, rest);
    digit_loop_reference::CountRemainingDigits(reference, i, v, rest);
    if (fast != reference) {
        EXPECT_EQ(Text(fast), Text(reference)) << "subtrahend " << Text(v) << ", rest " << Text(rest) << ", from " << i;
    }
}

// Subtrahends the arc tangent and logarithm loops end with (1 and 10 in
// their places, 1.4142..., the table entries), the extremes of the register and
// ones too small for a reciprocal; rests at the hard registers and one unit
// either side of each multiple (quotient digits 0 to 9 and past the limit).
TEST(DigitLoopDifferential, RemainingDigitsAgreeOnHardSubtrahends)
{
    std::vector<u128> subtrahends{kRegisterOne, kRegisterTen, BcdAdd(kRegisterTen, 1), kNines, kAllNines, 0, 1, 9,
                                  u128(1) << 64, u128(0x14142135) << 56,
                                  // a reciprocal from a double would be too high by 2^-52 of itself
                                  (u128(0x9000) << 64) | 0x9900909000099000ULL};
    for (int k : {0, 1, 12, 23}) subtrahends.push_back(kArcTable.entry[k]);
    subtrahends.push_back(kLogTable.entry[23]);
    for (u128 v : subtrahends) {
        std::vector<u128> rests = HardRegisters();
        u128 m = 0;
        for (int j = 1; j <= 16; ++j) {
            const u128 next = BcdAdd(m, v);
            if (next < m) break; // the multiple leaves the register
            m = next;
            rests.push_back(m);
            rests.push_back(BcdSub(m, 1));
            rests.push_back(BcdAdd(m, 1));
        }
        for (u128 rest : rests)
            for (int i : {0, 5, 11, 12, 22, 23}) ExpectSameCount(v, rest, i);
    }
}

void ExpectSamePseudoDivision(u128 y, u128 z, int k0)
{
    const QuotientDigits fast = pseudo_division::LogDigits(y, z, k0);
    const QuotientDigits reference = digit_loop_reference::LogDigits(y, z, k0);
    if (fast != reference) {
        EXPECT_EQ(Text(fast), Text(reference)) << "y " << Text(y) << ", z " << Text(z) << ", k0 " << k0;
    }
}

void ExpectSameTurnBack(u128 y, int k0)
{
    const QuotientDigits fast = pseudo_division::TurnBackDigits(y, k0);
    const QuotientDigits reference = digit_loop_reference::TurnBackDigits(y, k0);
    if (fast != reference) {
        EXPECT_EQ(Text(fast), Text(reference)) << "y " << Text(y) << ", k0 " << k0;
    }
}

// The starting values the logarithms form (1, the mantissa itself, 1 + x just
// above and below 1, 9.99..., 10 in nibble 0) and the register's extremes,
// against the hard rests, from the first place to past the closed form's start
// (12) and the end of the loop (24). One unit below the largest register, sub
// carries out of the register at its first unit and the rest left over then
// counts against what wrapped.
TEST(DigitLoopDifferential, PseudoDivisionAgreesOnHardOperands)
{
    std::vector<u128> starts{kRegisterOne, kRegisterTen, kNines, kAllNines, 0, 1, BcdAdd(kRegisterOne, 1),
                             BcdSub(kRegisterOne, 1), u128(0x5) << NibbleShift(1), kNines >> 4,
                             BcdSub(kAllNines, 1)};
    for (u128 y : starts)
        for (u128 z : HardRegisters())
            for (int k0 : {0, 1, 2, 11, 12, 13, 22, 23, 24}) ExpectSamePseudoDivision(y, z, k0);
}

// The operands the logarithm itself forms from a mantissa m: 1 growing
// towards m and m growing towards 10, the rest moved up past its leading
// zeros. The digits from k = 13 on are guessed a run at a time and checked, so
// mantissas with long runs of nines and zeros (quotients at a digit's edge)
// come beside random ones.
TEST(DigitLoopDifferential, PseudoDivisionAgreesOnMantissas)
{
    std::mt19937_64 rng(0x6748);
    for (int n = 0; n < 60000; ++n) {
        u128 m = u128(1 + rng() % 9) << NibbleShift(1);
        const int from = 2 + static_cast<int>(rng() % 22), to = from + static_cast<int>(rng() % 12);
        for (int k = 2; k < 24; ++k) {
            const auto d = static_cast<unsigned>(rng() % 10);
            m |= u128(n % 3 != 0 && k >= from && k < to ? 9 * (n % 3 - 1) : d) << NibbleShift(k);
        }
        for (const bool fromOne : {true, false}) {
            digit_loop_reference::LogStart start{};
            if (digit_loop_reference::LogOperands(m, fromOne, start)) ExpectSamePseudoDivision(start.y, start.z, start.k0);
        }
        if (HasFailure()) return;
    }
}

// Arguments of the arc tangent at and next to 1 and 0, nines in every place
// and the hard registers, from 50 grads (k0 0) past 2k = 24.
TEST(DigitLoopDifferential, TurnBackAgreesOnHardArguments)
{
    for (u128 y : HardRegisters())
        for (int k0 : {0, 1, 2, 5, 6, 11, 12, 13, 30}) ExpectSameTurnBack(y, k0);
}

void ExpectSameRotation(const QuotientDigits& q, int k0)
{
    factor_product::Limbs lx{}, ly{};
    factor_product::RotationLimbs(q, k0, lx, ly);
    const u128 x = factor_product::ToRegister(lx), y = factor_product::ToRegister(ly);
    u128 refX, refY;
    digit_loop_reference::Rotation(q, k0, refX, refY);
    if (x != refX) {
        EXPECT_EQ(Text(x), Text(refX)) << "X, digits " << Text(q) << ", k0 " << k0;
    }
    if (y != refY) {
        EXPECT_EQ(Text(y), Text(refY)) << "Y, digits " << Text(q) << ", k0 " << k0;
    }
}

// Digits of every kind: all equal, a single nine or a single zero in each
// place, past the step limit, and those of the hard registers split against
// the table that gives them.
std::vector<QuotientDigits> HardDigits(const DigitTable& table)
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
    for (u128 r : HardRegisters()) digits.push_back(SplitDigits(r & (kMask96 >> 4), 0, table));
    return digits;
}

// Start places from 50 grads (k0 0) to the smallest remainders, on both
// sides of 2k = 24 where X stops changing.
TEST(DigitLoopDifferential, RotationAgreesOnHardDigits)
{
    for (const QuotientDigits& q : HardDigits(kArcTable))
        for (int k0 : {0, 1, 2, 5, 6, 11, 12, 13, 23, 30}) ExpectSameRotation(q, k0);
}

void ExpectSameTableSum(const QuotientDigits& q, int k0)
{
    for (const DigitTable* t : {&kLogTable, &kArcTable}) {
        const u128 fast = TableSum(q, k0, *t), reference = digit_loop_reference::TableSum(q, k0, *t);
        if (fast != reference) {
            EXPECT_EQ(Text(fast), Text(reference)) << "digits " << Text(q) << ", k0 " << k0
                                                   << (t == &kLogTable ? ", log" : ", arc");
        }
    }
}

// Nines everywhere (the largest sum the three-digit steps form), digits past
// 9 (taken one step at a time) and the hard digits, from the first entry to
// past the last.
TEST(DigitLoopDifferential, TableSumAgreesOnHardDigits)
{
    for (const QuotientDigits& q : HardDigits(kLogTable))
        for (int k0 : {0, 1, 2, 11, 21, 22, 23, 24, 40}) ExpectSameTableSum(q, k0);
}

TEST(DigitLoopDifferential, MultiplyBackAgreesOnHardDigits)
{
    for (const QuotientDigits& q : HardDigits(kLogTable))
        for (int k0 : {0, 1, 2, 11, 12, 13, 22, 23, 24, 25, 40}) ExpectSameProduct(q, k0);
}

// Two words converted at once against one at a time, for decimal words and for
// nibbles above 9, which both count at face value.
TEST(DigitLoopDifferential, WordPairConversionAgreesWithSingleWords)
{
    std::vector<std::uint64_t> words{0, 0x9999999999999999ULL, 0xFFFFFFFFFFFFFFFFULL, 0x0000000099999999ULL,
                                     0x9999999900000000ULL, 0xA0A0A0A00A0A0A0AULL, 0x1234567890123456ULL};
    std::mt19937_64 rng(0x6746);
    for (int n = 0; n < 100000; ++n) words.push_back(rng());
    for (std::uint64_t w : words) {
        const std::uint64_t oneByOne = (std::uint64_t(BcdToBin8(static_cast<std::uint32_t>(w >> 32))) << 32) |
                                       BcdToBin8(static_cast<std::uint32_t>(w));
        ASSERT_EQ(BcdToBin8Pair(w), oneByOne) << std::hex << w;
    }
}

// The lane conversion to eight BCD digits against one digit at a time: every
// power of ten and its neighbours, a stride through the whole range and a
// fixed-seed sweep.
TEST(DigitLoopDifferential, EightDigitConversionAgreesWithDigitByDigit)
{
    std::vector<std::uint32_t> values{99999999U};
    for (std::uint32_t p = 1; p <= 10000000U; p *= 10)
        for (std::uint32_t v : {p - 1, p, p + 1, 2 * p - 1, 5 * p, 10 * p - 1}) values.push_back(v);
    for (std::uint32_t v = 0; v < 100000000U; v += 9973U) values.push_back(v);
    std::mt19937 rng(0x6747);
    for (int n = 0; n < 100000; ++n) values.push_back(static_cast<std::uint32_t>(rng() % 100000000U));
    for (std::uint32_t v : values) ASSERT_EQ(BinToBcd8(v), digit_loop_reference::BinToBcd8(v)) << v;
}

// A mantissa (units in nibble 1) of the kind whose digits are hardest for the
// loops below k = 12, by kind: 1 + d 10^-p (1 + 1E-14 and its like), 1 less a
// unit in place p (nines from place 1 to p), a digit followed by zeros (powers
// of ten and their multiples), an exact half at place p, and random digits.
u128 LeadingMantissa(std::mt19937_64& rng, int kind)
{
    const int p = 2 + static_cast<int>(rng() % 22);
    const u128 below = (u128(1) << NibbleShift(p)) - 1; // the places after p
    switch (kind) {
    case 0: return kRegisterOne | u128(1 + rng() % 9) << NibbleShift(p);
    case 1: return kNines & ~below;
    case 2: return u128(1 + rng() % 9) << NibbleShift(1);
    case 3: return (u128(1 + rng() % 9) << NibbleShift(1)) | (u128(5) << NibbleShift(p));
    default: {
        u128 m = u128(1 + rng() % 9) << NibbleShift(1);
        for (int k = 2; k < 24; ++k) m |= u128(rng() % 10) << NibbleShift(k);
        return m;
    }
    }
}

// The digits below k = 12, each run with its own shift: the logarithm's
// pseudo-division from the operands it forms of hard and random mantissas, the
// arc tangent turned back from every start place below 12 and past it, and the
// multiply-back of the digits 10^f splits into, from every start place.
TEST(DigitLoopDifferential, LeadingDigitsAgreeAtEveryStartPlace)
{
    std::mt19937_64 rng(0x6749);
    for (int n = 0; n < 100000; ++n) {
        const u128 m = LeadingMantissa(rng, n % 5);
        for (const bool fromOne : {true, false}) {
            digit_loop_reference::LogStart start{};
            if (digit_loop_reference::LogOperands(m, fromOne, start)) ExpectSamePseudoDivision(start.y, start.z, start.k0);
        }
        ExpectSamePseudoDivision(m, m, n % 13);
        ExpectSameTurnBack(m, n % 14);
        const int k0 = n % 26;
        ExpectSameProduct(SplitDigits(m & (kMask96 >> 4), k0, kLogTable), k0);
        if (HasFailure()) return;
    }
}

// The hard operands and digits at every start place of the digits below
// k = 12 and one past them: each place is where a chain of digits begins, so
// a digit taken with the wrong shift, skipped or taken twice at any of them
// shows here. The multiply-back from every place up to past 24, where its
// digits stop growing the factor.
TEST(DigitLoopDifferential, HardCasesAgreeAtEveryLeadingStartPlace)
{
    const std::vector<u128> starts{kRegisterOne, kRegisterTen, kNines, kAllNines, BcdAdd(kRegisterOne, 1),
                                   BcdSub(kRegisterOne, 1), BcdSub(kAllNines, 1)};
    for (int k0 = 0; k0 <= 13; ++k0) {
        for (u128 z : HardRegisters()) {
            for (u128 y : starts) ExpectSamePseudoDivision(y, z, k0);
            ExpectSameTurnBack(z, k0);
        }
        if (HasFailure()) return;
    }
    for (int k0 = 0; k0 <= 26; ++k0)
        for (const QuotientDigits& q : HardDigits(kLogTable)) ExpectSameProduct(q, k0);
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
        ExpectSameRotation(q, k0);
        ExpectSameTableSum(q, k0);
        u128 v = 0;
        for (int k = 0; k < 24; ++k) v |= u128(rng() % 10) << NibbleShift(k);
        ExpectSameCount(v >> (4 * (rng() % 3)), r, static_cast<int>(rng() % 24));
        ExpectSamePseudoDivision(v >> (4 * (rng() % 2)), r, k0);
        ExpectSameTurnBack(r, k0 % 14);
        if (HasFailure()) return;
    }
}

} // namespace

}  // namespace digit_loop_differential_test
