// The core's addition, binary multiplication, division and square root
// against their digit-by-digit register forms: hard operands first (nines in
// every digit, a single nine in each digit, the largest and smallest
// exponents, quotients whose digits are all 0 or all 9, zero forms and marks
// for the sums), then a fixed-seed sweep. Any difference in a byte of the
// result is a fault.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "BcdText.h"
#include "calcsys/numbers/kernels/DecimalCore.h"
#include "calcsys/numbers/kernels/RegisterSteps.h"
#include "tests/support/DecimalCoreReference.h"
#include "tests/support/DigitLoopReference.h"
#include "tests/support/ExtendedForms.h"

namespace decimal_core_differential_test {

namespace {
using namespace decimal_register;
using extended_forms::Hex;
using extended_forms::Make;

constexpr u128 kNines = (u128(0x0999999999999999ULL) << 32) | 0x99999999ULL;
constexpr u128 kOne = u128(1) << NibbleShift(1);

// Mantissas of 23 digits, digit 1 not zero.
std::vector<u128> HardMantissas()
{
    std::vector<u128> ms{kNines, kOne, kOne | 1, kOne | 9, kNines - 1, kNines ^ (u128(8) << NibbleShift(1))};
    for (int k = 1; k <= 23; ++k) {
        ms.push_back(kOne | (u128(9) << NibbleShift(k)));     // a single nine
        ms.push_back((kNines & ~(u128(0xF) << NibbleShift(k))) | (k == 1 ? kOne : 0)); // nines, one digit 0
    }
    // Nines filling one 8-digit word of the register (nibbles 0-7, 8-15,
    // 16-23) or all but one, and a one at the last digit of a word: products,
    // quotients and roots whose words sit at 10^8 - 1, 10^8, 10^16 - 1, 10^16.
    for (int word = 0; word < 3; ++word) {
        const u128 mask = u128(0xFFFFFFFFU) << (32 * (2 - word));
        ms.push_back((kNines & mask) | kOne);
        ms.push_back((kNines & ~mask) | kOne);
        ms.push_back(kOne | (u128(1) << (32 * (2 - word))));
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

// The packed sums (plain and clean) against the register's digit-by-digit sum.
void ExpectSameSum(const BcdExtended& a, const BcdExtended& b)
{
    BcdExtended fast = a, slow = a;
    RomAdd(&fast, &b);
    decimal_core_reference::Add(&slow, &b, false);
    EXPECT_EQ(Hex(fast), Hex(slow)) << "add " << Hex(a) << " " << Hex(b);
    fast = a;
    slow = a;
    RomAddClean(&fast, &b);
    decimal_core_reference::Add(&slow, &b, true);
    EXPECT_EQ(Hex(fast), Hex(slow)) << "add clean " << Hex(a) << " " << Hex(b);
}

void ExpectSameBinary(const BcdExtended& a, const BcdExtended& b)
{
    ExpectSameSum(a, b);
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

// A step's result against the packed operation's result as the routines read it back.
void ExpectStepMatches(const BcdExtended& packed, bool nonZero, const Value& v, const char* what)
{
    Value back{};
    ASSERT_EQ(Decode(&packed, back), nonZero) << what << " " << Hex(packed);
    if (nonZero) {
        EXPECT_TRUE(back.r == v.r && back.mag == v.mag && back.neg == v.neg && back.w == v.w)
            << what << " " << Hex(packed);
    }
}

// Every step against its packed operation, and a chain of steps stored once
// against the packed sequence, byte for byte.
void ExpectStepsMatch(const BcdExtended& a, const BcdExtended& b)
{
    Value va{}, vb{}, out{};
    const bool an = Decode(&a, va), bn = Decode(&b, vb);
    BcdExtended t = a;
    RomMultiply(&t, &b);
    ExpectStepMatches(t, an && bn && MultiplyStep(va, vb, out), out, "multiply");
    t = a;
    RomDivide(&t, &b);
    ExpectStepMatches(t, QuotientValue(an, va, bn, vb, out), out, "divide");
    t = a;
    RomSqrt(&t);
    ExpectStepMatches(t, an && SqrtStep(va, out), out, "sqrt");
    for (unsigned n : {0U, 1U, 13U, 16U, 23U, 24U}) {
        if ((a.b[0] & 0xF0) != 0) break; // rounding leaves a marked form alone
        t = a;
        RomRoundDigits(&t, static_cast<std::uint16_t>(n));
        ExpectStepMatches(t, an && RoundDigitsStep(va, n, 5, out), out, "round");
        t = a;
        RomRoundUpDigits(&t, static_cast<std::uint16_t>(n));
        ExpectStepMatches(t, an && RoundDigitsStep(va, n, 9, out), out, "round up");
    }
    // (a x b) / b, its root, rounded to twelve digits.
    BcdExtended packed = a;
    RomMultiply(&packed, &b);
    RomDivide(&packed, &b);
    RomSqrt(&packed);
    const bool unmarked = (packed.b[0] & 0xF0) == 0;
    if (unmarked) RomRoundDigits(&packed, 13);
    Value v{};
    bool nonZero = an && bn && MultiplyStep(va, vb, v);
    nonZero = QuotientValue(nonZero, v, bn, vb, v) && SqrtStep(v, v);
    if (unmarked) nonZero = nonZero && RoundDigitsStep(v, 13, 5, v);
    BcdExtended chained;
    StoreStep(&chained, nonZero, v);
    EXPECT_EQ(Hex(chained), Hex(packed)) << "chain " << Hex(a) << " " << Hex(b);
}

// Forms besides the ordinary numbers: zero forms, the overflow and
// division-by-zero marks, and a form whose digit 1 is 0.
std::vector<BcdExtended> OddForms()
{
    BcdExtended zeroWord = Make(kNines, 0, false);
    SetExponentWord(zeroWord, 0x5000);
    BcdExtended divided = Make(kNines, 4, true);
    divided.b[0] = kMarkDivideByZero;
    return {BcdExtended{}, zeroWord, Make(u128(4) << 92, 0, false), Make(u128(4) << 92, 0, true), divided,
            Make(kNines >> 8, -998, false), Make(kOne >> 4, 999, true)};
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

// The 24-digit conversion of three 8-digit words against a digit loop.
u128 DigitLoopBcd24(u32 high, u32 mid, u32 low)
{
    using digit_loop_reference::BinToBcd8;
    return (u128(BinToBcd8(high)) << 64) | (u128(BinToBcd8(mid)) << 32) | BinToBcd8(low);
}

TEST(DecimalCoreDifferential, TwentyFourDigitConversion)
{
    // Every boundary of the halves (10^4), the hundreds and the tens within them.
    const u32 words[] = {0,     1,        9,        10,       99,       100,      9899,     9999,
                         10000, 10001,    99990000, 99999999, 10000000, 12345678, 50005000, 90909090};
    for (u32 high : words)
        for (u32 mid : words)
            for (u32 low : words)
                ASSERT_TRUE(BinToBcd24(high, mid, low) == DigitLoopBcd24(high, mid, low))
                    << high << " " << mid << " " << low;
    std::mt19937_64 rng(0x2424);
    for (int n = 0; n < 100000; ++n) {
        const auto high = static_cast<u32>(rng() % kE8), mid = static_cast<u32>(rng() % kE8);
        const auto low = static_cast<u32>(rng() % kE8);
        ASSERT_TRUE(BinToBcd24(high, mid, low) == DigitLoopBcd24(high, mid, low)) << high << " " << mid << " " << low;
    }
}

// Nibbles above 9 have no digit-by-digit counterpart: these results are the
// bytes the core has always given. They reach the words the conversion leaves
// out: a product whose top limb passes 10^14, quotients of 16 or more digits
// (the 16-digit form), and the largest roots (13 digits).
TEST(DecimalCoreDifferential, NibblesAboveNineKeepTheirBytes)
{
    struct Row {
        char op;
        const char *a, *b, *want;
    };
    const Row rows[] = {
        {'*', "F999999999999999999999990310", "F999999999999999999999990310", "0999999999999999999999680710"},
        {'*', "FFFFFFFFFFFFFFFFFFFFFFFF0310", "FFFFFFFFFFFFFFFFFFFFFFFF0310", "0777777777777777777777220710"},
        {'*', "1FFFFFFFFFFFFFFFFFFFFFFF0310", "1FFFFFFFFFFFFFFFFFFFFFFF0310", "0111111111111111111111020710"},
        {'/', "F999999999999999999999990310", "0100000000000000000000000310", "337B999999999999999999990010"},
        {'/', "FFFFFFFFFFFFFFFFFFFFFFFF0310", "0100000000000000000000000310", "3AB6666666666666666666650010"},
        {'/', "0FFFFFFFFFFFFFFFFFFFFFFF0310", "0100000000000000000000000310", "1666666666666666666666650010"},
        {'r', "FFFFFFFFFFFFFFFFFFFFFFFF0110", "", "4082482904638630163662130010"},
        {'r', "0FFFFFFFFFFFFFFFFFFFFFFF0110", "", "1290994448735805628393080010"},
    };
    for (const Row& row : rows) {
        BcdExtended a{}, b{};
        ASSERT_TRUE(HexToBytes(row.a, a.b, 14) && (row.op == 'r' || HexToBytes(row.b, b.b, 14)));
        if (row.op == '*') RomMultiply(&a, &b);
        if (row.op == '/') RomDivide(&a, &b);
        if (row.op == 'r') RomSqrt(&a);
        EXPECT_EQ(Hex(a), row.want) << row.op << " " << row.a << " " << row.b;
    }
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
            ExpectStepsMatch(Make(m, ea, ea < 0), Make(ms[(ea + 1000) % ms.size()], -ea, false));
            for (int eb : es) ExpectSameBinary(Make(m, ea, false), Make(ms[(ea + 1000 + eb) % ms.size()], eb, eb < 0));
        }
}

TEST(DecimalCoreDifferential, StepsAgainstPackedOperations)
{
    const std::vector<BcdExtended> odd = OddForms();
    for (const BcdExtended& x : odd)
        for (const BcdExtended& y : odd) {
            ExpectStepsMatch(x, y);
            ExpectSameSum(x, y);
        }
    for (const BcdExtended& x : odd)
        for (u128 m : HardMantissas()) {
            ExpectStepsMatch(x, Make(m, -5, false));
            ExpectStepsMatch(Make(m, 997, true), x);
            ExpectSameSum(x, Make(m, -5, false));
            ExpectSameSum(Make(m, 997, true), x);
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
        if (n % 4 == 0) ExpectStepsMatch(a, b);
        if (HasFailure()) return;
    }
}

} // namespace

}  // namespace decimal_core_differential_test
