// The decimal core on the known 23-digit results.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "BcdText.h"
#include "calcsys/numbers/kernels/DecimalCore.h"

namespace bcd_core_test {

namespace {

using Binary = std::function<void(BcdExtended*, BcdExtended*)>;
using Unary = std::function<void(BcdExtended*)>;

// The operation works in place: a receives the result and is the register compared with want. b
// may change as well, since subtraction negates it.
struct BinaryCase {
    const char* name;
    Binary op;
    const char* a;
    const char* b;
    const char* want;
};

struct UnaryCase {
    const char* name;
    Unary op;
    const char* a;
    const char* want;
};

// The wrappers give the routines one signature, so a table row can hold any of them and one loop
// can run them.
const Binary kAdd = [](BcdExtended* a, BcdExtended* b) { RomAdd(a, b); };
const Binary kSub = [](BcdExtended* a, BcdExtended* b) { RomSubtract(a, b); };
const Binary kSubClean = [](BcdExtended* a, BcdExtended* b) { RomSubtractClean(a, b); };
const Binary kAddClean = [](BcdExtended* a, BcdExtended* b) { RomAddClean(a, b); };
const Binary kMul = [](BcdExtended* a, BcdExtended* b) { RomMultiply(a, b); };
const Binary kDiv = [](BcdExtended* a, BcdExtended* b) { RomDivide(a, b); };
const Binary kPerm = [](BcdExtended* a, BcdExtended* b) { RomPermutations(a, b); };
const Binary kComb = [](BcdExtended* a, BcdExtended* b) { RomCombinations(a, b); };

// The rows fix the limits of a 23-digit register. 1 + 1E-22 still fits, while 1E-23 would need a
// 24th digit and is lost. Quotients are cut, not rounded, so 2/3 ends in 6. The smallest exponent
// is -999: 5E-500 times 2E-500 is 10E-1000, which the carry lifts to 1E-999, but 1E-500 squared
// has no carry and becomes 0. The clean variants turn a difference of 1E-13 into 0 and keep 1E-12.
TEST(BcdCore, BinaryResultsAreDigitExact)
{
    const BinaryCase cases[] = {
        {"shifted operand falls off", kAdd, "1", "1E-23", "1"},
        {"last digit kept", kAdd, "1", "1E-22", "1.0000000000000000000001"},
        {"decimal fractions", kAdd, "0.1", "0.2", "0.3"},
        {"carry renormalises", kAdd, "9.9999999999999999999999", "1E-22", "10"},
        {"opposite signs", kAdd, "5", "-7.25", "-2.25"},
        {"exact cancellation", kAdd, "3", "-3", "0"},
        {"zero first operand gives b", kAdd, "0", "-4.5E7", "-4.5E7"},
        {"twenty-two nines", kSub, "1", "0.9999999999999999999999", "1E-22"},
        {"clean keeps twelve nines", kSubClean, "1", "0.999999999999", "1E-12"},
        {"clean cancels thirteen nines", kSubClean, "1", "0.9999999999999", "0"},
        {"plain keeps thirteen nines", kSub, "1", "0.9999999999999", "1E-13"},
        {"clean addition of opposite signs", kAddClean, "1", "-0.99999999999999", "0"},
        {"positive overflow", kAdd, "9.99E999", "9.99E999", "OVF+"},
        {"negative overflow", kAdd, "-9.99E999", "-9.99E999", "OVF-"},
        {"one third", kDiv, "1", "3", "0.33333333333333333333333"},
        {"two thirds end in 6", kDiv, "2", "3", "0.66666666666666666666666"},
        {"underflow to zero", kDiv, "1E-999", "10", "0"},
        {"positive by negative", kDiv, "6", "-2", "-3"},
        {"negative by negative", kDiv, "-1", "-8", "0.125"},
        {"quotient overflow keeps the sign", kDiv, "-1E999", "0.1", "OVF-"},
        {"smallest quotient", kDiv, "1E-998", "10", "1E-999"},
        {"twenty-three digit product", kMul, "1.2345678901234567890123", "9.8765432109876543210987",
         "12.193263113702179522617"},
        {"product exponent -1000 with carry", kMul, "5E-500", "2E-500", "1E-999"},
        {"product exponent -1000 without carry", kMul, "1E-500", "1E-500", "0"},
        {"product overflow", kMul, "-5E500", "2E499", "OVF-"},
        {"product of negatives", kMul, "-1.5", "-4", "6"},
        {"5P2", kPerm, "5", "2", "20"},
        {"10P3", kPerm, "10", "3", "720"},
        {"5C2", kComb, "5", "2", "10"},
        {"10C9 as 10C1", kComb, "10", "9", "10"},
        {"30C15 before rounding", kComb, "30", "15", "155117519.99999999999995"},
        {"450! overflows", kPerm, "450", "450", "OVF+"},
    };
    for (const auto& c : cases) {
        // Each row parses fresh operands, because the operation overwrites a and may negate b.
        BcdExtended a = ExtFromText(c.a), b = ExtFromText(c.b);
        c.op(&a, &b);
        // The expected text takes the same way through the register as the result, so "10" and
        // "1E1" would compare equal; the digits must still match exactly.
        EXPECT_EQ(ExtToText(a), ExtToText(ExtFromText(c.want))) << c.name << ": " << c.a << ", " << c.b;
    }
}

// Roots are cut after 23 digits: the root of 2 goes on with 8 after ...488016 and is not rounded
// up. RomRoundInt takes halves away from zero, so -2.5 gives -3. RomIntg is a floor and also gives
// -3, while RomInt drops the fraction and gives -2. RomRound15 turns the 155117519.99999999999995
// that RomCombinations leaves for 30C15 into 155117520.
TEST(BcdCore, UnaryResultsAreDigitExact)
{
    const Unary sqrtOp = [](BcdExtended* a) { RomSqrt(a); };
    const Unary intOp = [](BcdExtended* a) { RomInt(a); };
    const Unary fracOp = [](BcdExtended* a) { RomFrac(a); };
    const Unary intgOp = [](BcdExtended* a) { RomIntg(a); };
    const Unary roundIntOp = [](BcdExtended* a) { RomRoundInt(a); };
    const Unary round15 = [](BcdExtended* a) { RomRound15(a); };
    const UnaryCase cases[] = {
        {"root of 2", sqrtOp, "2", "1.4142135623730950488016"},
        {"root of 10", sqrtOp, "10", "3.1622776601683793319988"},
        {"root of 100", sqrtOp, "100", "10"},
        {"root of 0.01", sqrtOp, "0.01", "0.1"},
        {"root of 0", sqrtOp, "0", "0"},
        {"round 2.5", roundIntOp, "2.5", "3"},
        {"round -2.5", roundIntOp, "-2.5", "-3"},
        {"round 2.4999", roundIntOp, "2.4999", "2"},
        {"floor -2.5", intgOp, "-2.5", "-3"},
        {"floor -3", intgOp, "-3", "-3"},
        {"floor -0.5", intgOp, "-0.5", "-1"},
        {"floor 2.5", intgOp, "2.5", "2"},
        {"int -2.5", intOp, "-2.5", "-2"},
        {"int 0.75", intOp, "0.75", "0"},
        {"int keeps large values", intOp, "1.2345678901234567890123E22", "1.2345678901234567890123E22"},
        {"frac -2.5", fracOp, "-2.5", "-0.5"},
        {"frac keeps small values", fracOp, "0.125", "0.125"},
        {"frac of an integer", fracOp, "1234", "0"},
        {"frac renormalises", fracOp, "12.0034", "0.0034"},
        {"fifteen digits, below half", round15, "0.12345678901234549", "0.123456789012345"},
        {"fifteen digits, half", round15, "0.1234567890123455", "0.123456789012346"},
        {"fifteen digits, carry", round15, "9.999999999999995", "10"},
        {"fifteen digits, 30C15", round15, "155117519.99999999999995", "155117520"},
        {"fifteen digits, negative", round15, "-2.0000000000000049", "-2"},
    };
    for (const auto& c : cases) {
        BcdExtended a = ExtFromText(c.a);
        c.op(&a);
        EXPECT_EQ(ExtToText(a), ExtToText(ExtFromText(c.want))) << c.name << ": " << c.a;
    }
}

// Callers that need b after a subtraction must keep a copy. Here 5 - 2 leaves a = 3 and b = -2;
// the clean subtraction then takes 3 - (-2), so a is 5 and b is back at 2.
TEST(BcdCore, SubtractionNegatesItsSecondOperandInPlace)
{
    BcdExtended a = ExtFromText("5"), b = ExtFromText("2");
    RomSubtract(&a, &b);
    EXPECT_EQ(ExtToText(a), "3E0");
    EXPECT_EQ(ExtToText(b), "-2E0");
    RomSubtractClean(&a, &b);
    EXPECT_EQ(ExtToText(a), "5E0");
    EXPECT_EQ(ExtToText(b), "2E0");
    BcdExtended zero{};
    RomSubtract(&a, &zero); // zero stays zero
    // Negating must not add the sign to a zero word, or 0 would turn into 0x5000.
    EXPECT_EQ(ExponentWord(zero), 0);
}

// Marks live in byte 0 of the register: 0x80 for division by zero, 0x40 for overflow. The sign of
// an overflow is in the exponent word.
TEST(BcdCore, MarksHaveTheirLayout)
{
    BcdExtended a = ExtFromText("1.5"), b{};
    RomDivide(&a, &b);
    // Division by zero: byte 0 becomes 0x80, the rest of a is left as it was.
    EXPECT_EQ(BytesToHex(a.b, 14), "80500000000000000000000000" "10");
    // -9E999 times 2 is -1.8E1000, beyond the largest exponent. The product is replaced by 0x40,
    // zero digits and the word 0x6000, which is stored low byte first as 00 60.
    a = ExtFromText("-9E999");
    b = ExtFromText("2");
    RomMultiply(&a, &b);
    EXPECT_EQ(BytesToHex(a.b, 14), "4000000000000000000000000060");
}

// A mark sits in nibble 0 of the register, and the routines compute with it
// as a digit: multiples formed by the 24-digit adder lose their carry.
TEST(BcdCore, MarkedOperandsRunTheRegisterMethod)
{
    // In the hexadecimal strings the first 12 bytes hold 24 nibbles: nibble 0, normally zero, then
    // the 23 digits. The last two bytes are the exponent word, low byte first, so 0010 is 0x1000,
    // a positive value with exponent 0.
    const struct {
        const char* name;
        Binary op;
        const char* a; // 14 bytes in hexadecimal
        const char* b;
        const char* want;
    } cases[] = {
        // 1 / (division-by-zero mark): 3b and 2b wrap to 4 and 6 in nibble 0,
        // none fits under the shifted 1, every quotient digit is 0.
        {"one by the division mark", kDiv, "0100000000000000000000000010", "8000000000000000000000000010",
         "0000000000000000000000000000"},
        // Overflow by overflow: 3b wraps to 2, taken twice, then nothing: 6.
        {"overflow by overflow", kDiv, "4000000000000000000000000010", "4000000000000000000000000010",
         "0600000000000000000000000010"},
        // Overflow x 2: the accumulator takes 2a, 8 in nibble 0, which the
        // normalisation moves into digit 1 with the exponent one higher: 80.
        {"overflow times two", kMul, "4000000000000000000000000010", "0200000000000000000000000010",
         "0800000000000000000000000110"},
        // A difference that keeps a mark in nibble 0 is normalised: 8 - 4 in
        // nibble 0 becomes 4 in digit 1, the exponent one higher.
        {"mark minus mark", kAdd, "4000000000000000000000000010", "8000000000000000000000000060",
         "0400000000000000000000000160"},
    };
    // Operands and results are handled as raw bytes, so nibble 0, the digits and the exponent word
    // are all compared. A malformed string stops the test instead of running the operation on a
    // partly filled register.
    for (const auto& c : cases) {
        BcdExtended a{}, b{};
        ASSERT_TRUE(HexToBytes(c.a, a.b, 14));
        ASSERT_TRUE(HexToBytes(c.b, b.b, 14));
        c.op(&a, &b);
        EXPECT_EQ(BytesToHex(a.b, 14), c.want) << c.name;
    }
    // The comparison reads the mark as part of the first digit word.
    BcdUnpacked overflow{}, divisionMark{}, one = UnpackedFromText("1");
    ASSERT_TRUE(HexToBytes("400000000000000000000010", overflow.b, 12));
    ASSERT_TRUE(HexToBytes("800000000000000000000010", divisionMark.b, 12));
    // The codes are 1 for equal, 2 for less and 4 for greater. 0x40 in byte 0 is below 0x80, so
    // the overflow mark ranks under the division mark, but above the 0x01 of the number 1.
    EXPECT_EQ(RomCompare(&overflow, &divisionMark), 2);
    EXPECT_EQ(RomCompare(&overflow, &one), 4);
}

// A register counts as zero if either part says so: zero digits with a nonzero word (0x1003), or a
// digit 7 with a word whose exponent part is zero (0x5000). The routines must test both, since
// neither form is the all-zero register.
TEST(BcdCore, NonCanonicalZeroCountsAsZero)
{
    BcdExtended digitsZero{};
    SetExponentWord(digitsZero, 0x1003);
    BcdExtended wordZero = ExtFromText("7");
    SetExponentWord(wordZero, 0x5000);
    BcdExtended a = ExtFromText("2.5");
    RomAdd(&a, &digitsZero);
    EXPECT_EQ(ExtToText(a), "2.5E0");
    // The operand is loaded again before each operation, because the previous one left its result
    // in it.
    a = ExtFromText("2.5");
    RomMultiply(&a, &wordZero);
    EXPECT_EQ(ExtToText(a), "0");
    a = ExtFromText("2.5");
    RomDivide(&a, &digitsZero);
    // Division by zero digits must set the mark even though the divisor's exponent word is not
    // zero.
    EXPECT_EQ(a.b[0], 0x80);
    // A zero that carries a negative word is zero, not a negative value whose
    // floor lies one below.
    BcdExtended negativeZero{};
    SetExponentWord(negativeZero, 0x6003);
    RomIntg(&negativeZero);
    EXPECT_EQ(ExtToText(negativeZero), "0");
    // The other form of negative zero: the digit 7 is present, but the word 0x5000 makes the value
    // zero, so the floor must not become -1.
    a = wordZero;
    RomIntg(&a);
    EXPECT_EQ(ExtToText(a), "0");
}

// n counts one position more than the digits kept, so n = 4 turns 1.235 into 1.24. With n = 1 no
// digit is kept: 7.654321 becomes 10 by the half rule, while 3 becomes 0. RomRoundUpDigits looks
// at the first dropped digit alone: 1.231 goes up to 1.24, but 1.2301 stays at 1.23 although a
// later digit is nonzero. Both work on the magnitude, so -9.96 gives -10.
TEST(BcdRound, KeepDigits)
{
    const struct {
        const char* value;
        std::uint16_t n;
        const char* half;
        const char* up;
    } cases[] = {
        {"7.654321", 1, "10", "10"},
        {"7.654321", 2, "8", "8"},
        {"7.654321", 3, "7.7", "7.7"},
        {"7.654321", 11, "7.654321", "7.654321"},
        {"3", 1, "0", "10"},
        {"1.23456", 4, "1.23", "1.24"},
        {"1.235", 4, "1.24", "1.24"},
        {"1.2301", 4, "1.23", "1.23"},
        {"1.231", 4, "1.23", "1.24"},
        {"-9.96", 3, "-10", "-10"},
        {"0", 5, "0", "0"},
    };
    for (const auto& c : cases) {
        // Two copies, because each routine rounds its argument in place.
        BcdExtended half = ExtFromText(c.value), up = ExtFromText(c.value);
        RomRoundDigits(&half, c.n);
        RomRoundUpDigits(&up, c.n);
        EXPECT_EQ(ExtToText(half), ExtToText(ExtFromText(c.half))) << c.value << " n=" << c.n;
        EXPECT_EQ(ExtToText(up), ExtToText(ExtFromText(c.up))) << c.value << " n=" << c.n;
    }
    // Marked values pass through every rounding unchanged.
    BcdExtended mark = ExtFromText("OVF-");
    const BcdExtended before = mark;
    RomRoundDigits(&mark, 3);
    RomRoundUpDigits(&mark, 3);
    RomRound15(&mark);
    // All 14 bytes are compared, so a change to the digits or the sign word under the mark would
    // show too.
    EXPECT_EQ(std::memcmp(mark.b, before.b, 14), 0);
}

// The fifteenth digit is dropped when a long run of zeros or nines stands before it, whatever its
// size: 1.00000000000009 becomes 1 and 0.999999999999991 becomes 1. A 1 in the fourteenth digit is
// kept, as in 1.0000000000001, and so is the last digit of 1.23456789012345, which has no such
// run.
TEST(BcdRound, CleanNoise)
{
    const struct {
        const char* value;
        const char* want;
    } cases[] = {
        {"1.99999999999999", "2"},
        {"1.00000000000001", "1"},
        {"1.23456789012345", "1.23456789012345"},
        {"0.999999999999991", "1"},
        {"1.00000000000009", "1"},
        {"1.0000000000001", "1.0000000000001"},
        {"-9.99999999999999E5", "-1E6"},
        {"0", "0"},
    };
    for (const auto& c : cases) {
        BcdUnpacked v = UnpackedFromText(c.value);
        RomCleanNoise(&v);
        EXPECT_EQ(UnpackedToText(v), UnpackedToText(UnpackedFromText(c.want))) << c.value;
    }
}

// For two negative values the order of the magnitudes is reversed: -1E5 against -9E4 gives 2,
// though 1E5 against 9E4 gives 4. Zero must be placed by sign and not by its exponent word, so it
// lies below 1E-99 and above -1.
TEST(BcdCompare, OrdersBySignExponentAndDigits)
{
    const struct {
        const char* a;
        const char* b;
        std::uint16_t want;
    } cases[] = {
        {"1", "1", 1},     {"1", "2", 2},          {"2", "1", 4},         {"-1", "1", 2},
        {"0", "-1", 4},    {"0", "0", 1},          {"-2", "-1", 2},       {"-1", "-2", 4},
        {"1E5", "9E4", 4}, {"-1E5", "-9E4", 2},    {"1.5E-3", "1.4E-3", 4}, {"0", "1E-99", 2},
    };
    for (const auto& c : cases) {
        const BcdUnpacked a = UnpackedFromText(c.a), b = UnpackedFromText(c.b);
        EXPECT_EQ(RomCompare(&a, &b), c.want) << c.a << " vs " << c.b;
    }
    const BcdUnpacked one = UnpackedFromText("1"), minus = UnpackedFromText("-1"), zero{};
    // The sign classes use the comparison codes, as if the value were compared with zero: 4
    // positive, 2 negative, 1 zero. The yes/no tests answer 1 for yes and 6 for no, except that
    // RomComplexZeroTest answers 2 for no; a caller must not expect one common code.
    EXPECT_EQ(RomSignClass(&one), 4);
    EXPECT_EQ(RomSignClass(&minus), 2);
    EXPECT_EQ(RomSignClass(&zero), 1);
    EXPECT_EQ(RomZeroTest(&zero), 1);
    EXPECT_EQ(RomZeroTest(&one), 6);
    EXPECT_EQ(RomSameValue(&one, &one), 1);
    EXPECT_EQ(RomSameValue(&one, &minus), 6);
    EXPECT_EQ(RomComplexZeroTest(&zero), 1);
    EXPECT_EQ(RomComplexZeroTest(&one), 2);
}

// RomSign replaces the value by -1, 0 or 1. The comparison takes whole cells, so digits left over
// from 7.25E-30 would fail.
TEST(BcdCompare, SignAndClass)
{
    const struct {
        const char* value;
        const char* sign;
    } signs[] = {{"0", "0"}, {"7.25E-30", "1"}, {"-9.99E99", "-1"}, {"-1", "-1"}, {"1", "1"}};
    for (const auto& c : signs) {
        BcdUnpacked v = UnpackedFromText(c.value);
        RomSign(&v);
        EXPECT_EQ(BytesToHex(v.b, 12), BytesToHex(UnpackedFromText(c.sign).b, 12)) << c.value;
    }
    BcdUnpacked negativeZero{};
    // A zero with the sign set has to come out as the all-zero cell, not as -1 or as a zero that
    // still carries 0x5000.
    SetExponentWord(negativeZero, 0x5000);
    RomSign(&negativeZero);
    EXPECT_EQ(BytesToHex(negativeZero.b, 12), "000000000000000000000000");

    // Class codes by the high nibble of byte 0 (and the sign of an overflow).
    const struct {
        std::uint8_t byte0;
        std::uint16_t word;
        std::uint16_t kind;
    } kinds[] = {{0x01, 0x1000, 4}, {0x00, 0x0000, 4}, {0xF0, 0x0003, 0xF0}, {0x40, 0x1000, 2},
                 {0x40, 0x6000, 3}, {0xA1, 0x1000, 1}, {0x90, 0x1000, 0}, {0x80, 0x1000, 5}, {0x20, 0x1000, 5}};
    // Each cell is classified in both forms. RomWiden has to carry byte 0 and the exponent word
    // over unchanged, as the class is read from them.
    for (const auto& c : kinds) {
        BcdUnpacked u{};
        u.b[0] = c.byte0;
        SetExponentWord(u, c.word);
        BcdExtended e;
        RomWiden(&u, &e);
        EXPECT_EQ(RomKind(&u), c.kind) << std::hex << int(c.byte0) << " " << c.word;
        EXPECT_EQ(RomKindExt(&e), c.kind) << std::hex << int(c.byte0) << " " << c.word;
    }
    const BcdExtended minusHalf = ExtFromText("-0.5"), zero{};
    EXPECT_EQ(RomSignClassExt(&minusHalf), 2);
    EXPECT_EQ(RomSignClassExt(&zero), 1);
}

// The word is 1000 plus the exponent in decimal digits, with 0x5000 added for a negative value.
// 0x1005 is exponent 5, 0x6005 the same with a minus sign, and 0x0901 is 901 - 1000 = -99.
// RomExponent takes the sign off first: 0x5999 gives 999 - 1000 = -1.
TEST(BcdWords, ExponentWordRoutines)
{
    std::uint16_t w = 0x6005;
    RomAbsWord(&w);
    EXPECT_EQ(w, 0x1005);
    RomAbsWord(&w);
    EXPECT_EQ(w, 0x1005);
    RomNegateWord(&w);
    EXPECT_EQ(w, 0x6005);
    RomNegateWord(&w);
    EXPECT_EQ(w, 0x1005);
    // The zero word has no sign to flip and must stay 0.
    w = 0;
    RomNegateWord(&w);
    EXPECT_EQ(w, 0);
    w = 0x1005;
    EXPECT_EQ(RomExponent(&w), 5);
    w = 0x0901;
    EXPECT_EQ(RomExponent(&w), -99);
    w = 0x5999;
    EXPECT_EQ(RomExponent(&w), -1);
}

TEST(BcdWords, ScalingByPowersOfTen)
{
    BcdExtended a = ExtFromText("5");
    // 999 is the largest exponent that fits. One more step gives the overflow mark, and the
    // routine still returns 0, so overflow has to be read from the value and not from the return
    // code.
    EXPECT_EQ(RomScalePow10Ext(&a, 999), 0);
    EXPECT_EQ(ExtToText(a), "5E999");
    EXPECT_EQ(RomScalePow10Ext(&a, 1), 0);
    EXPECT_EQ(ExtToText(a), "OVF+");
    a = ExtFromText("-5");
    // 5E-1000 lies below the smallest exponent, so the result is zero and the minus sign goes with
    // it.
    RomScalePow10Ext(&a, -1000);
    EXPECT_EQ(ExtToText(a), "0");
    BcdUnpacked u = UnpackedFromText("-1.25");
    RomScalePow10(&u, -3);
    EXPECT_EQ(UnpackedToText(u), "-1.25E-3");
    BcdUnpacked zero{};
    RomScalePow10(&zero, 5);
    // Scaling zero must leave its word at 0; adding 5 to it would give a zero with a nonzero
    // exponent word.
    EXPECT_EQ(ExponentWord(zero), 0);
}

TEST(BcdConvert, IntegersBothWays)
{
    for (std::int32_t n : {0, 1, -1, 7, 10, -32768, 32767, 12345}) {
        BcdUnpacked v;
        RomFromInt16(static_cast<std::int16_t>(n), &v);
        // 99 is not among the tested integers, so a conversion that leaves its output untouched is
        // caught.
        std::int16_t back = 99;
        RomToInt16(&v, &back);
        EXPECT_EQ(back, n);
    }
    // The list is 64-bit so that -2147483648 can be written directly; each value fits the 32-bit
    // type it is cast to.
    for (std::int64_t n : {0LL, -1LL, 2147483647LL, -2147483648LL, 1000000000LL}) {
        BcdUnpacked v;
        RomFromInt32(static_cast<std::int32_t>(n), &v);
        std::int32_t back = 99;
        RomToInt32(&v, &back);
        EXPECT_EQ(back, n);
    }
    BcdUnpacked v;
    RomFromInt16(-12345, &v);
    // Nibble 0 is empty, then come the digits 12345. The word is 0x6004, negative with exponent 4,
    // stored as 04 60.
    EXPECT_EQ(BytesToHex(v.b, 12), "01234500000000000000" "0460");
    // Conversion to an integer cuts toward zero: 32766.9 gives 32766, where rounding would give
    // 32767, and -0.75 gives 0, where a floor would give -1.
    v = UnpackedFromText("32766.9");
    std::int16_t i16 = 0;
    RomToInt16(&v, &i16);
    EXPECT_EQ(i16, 32766);
    v = UnpackedFromText("-0.75");
    RomToInt16(&v, &i16);
    EXPECT_EQ(i16, 0);
    v = UnpackedFromText("-123456.7");
    std::int32_t i32 = 0;
    RomToInt32(&v, &i32);
    EXPECT_EQ(i32, -123456);
}

TEST(BcdForms, WideningAndNarrowing)
{
    BcdUnpacked u{};
    u.b[0] = 0x01;
    u.b[1] = 0x50;
    SetExponentWord(u, 0x1000);
    BcdExtended e;
    // The target is filled with 0xEE, so a byte that RomWiden fails to write shows up. The two
    // extra digit bytes must come out as zero, with the exponent word moved behind them.
    std::memset(e.b, 0xEE, sizeof e.b);
    RomWiden(&u, &e);
    EXPECT_EQ(BytesToHex(e.b, 14), "0150000000000000000000000010");
    e = ExtFromText("1.2345678901234567890123");
    BcdUnpacked n;
    RomNarrow(&e, &n);
    // Fifteen digits are kept. The next digit is 6, so rounding would have ended the text in 346
    // and not 345.
    EXPECT_EQ(UnpackedToText(n), "1.23456789012345E0"); // no rounding
    // An error value has 0xF0 in byte 0 and its number in the exponent word as a plain integer,
    // here 17. Narrowing must pass on both, or the error would turn into a number or lose its
    // code.
    BcdExtended err{};
    err.b[0] = 0xF0;
    SetExponentWord(err, 17);
    RomNarrow(&err, &n);
    EXPECT_EQ(RomErrorNumber(&n), 17);
    EXPECT_EQ(RomKind(&n), 0xF0);
    const BcdUnpacked zero{};
    // Error number 0 means no error, and zero has the same class 4 as other ordinary numbers.
    EXPECT_EQ(RomErrorNumber(&zero), 0);
    EXPECT_EQ(RomKind(&zero), 4);
    const BcdExtended overflowNeg = ExtFromText("OVF-");
    EXPECT_EQ(RomKindExt(&overflowNeg), 3);
}

} // namespace

}  // namespace bcd_core_test
