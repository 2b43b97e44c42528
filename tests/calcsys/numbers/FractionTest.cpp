// Exact fractions: the fraction dispatcher, negative bases, the search for a
// short fraction, and the fraction record (reduction, packing, unpacking).
#include <gtest/gtest.h>

#include "RealCells.h"
#include "calcsys/numbers/FractionArithmetic.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/RealOpcode.h"

namespace fraction_test {

namespace {

// Feeds the exact-fraction routines with operands written as text, where "2a1a4" means two and one
// quarter, and compares the resulting cells as text or raw bytes. Num turns the text into a cell,
// the routine works on cells or on a FractionParts record, and the result is mostly read through
// the pointer it returns. Scratch targets hold 0x5A in bytes 9 to 11, which lets the packing tests
// see that those bytes are not written. Want passes "ERR n" through unchanged and gives other
// expected text the same rendering as a result.
std::string Want(const char* text) { return text[0] == 'E' ? std::string(text) : Show(text); }

TEST(Fractions, FractionOpTable)
{
    // A result stays a fraction while it is exact and fits the cell: 1/3 + 1/6 = 3/6 = 1/2, and
    // (2/3)^-2 = 9/4 = 2 1/4. Otherwise it becomes a decimal, as with the root of 2/9, whose
    // numerator is no square. The square root rows carry "0" as b merely to fill the column.
    const struct {
        int op;
        const char* a;
        const char* b;
        const char* want;
    } rows[] = {
        {kOpAdd, "1a3", "1a6", "1a2"},
        {kOpSubtract, "1a3", "1a3", "0"},
        {kOpSubtract, "1a3", "1a2", "-1a6"},
        {kOpSubtract, "-1a3", "-1a2", "1a6"},
        {kOpAdd, "-1a3", "1a2", "1a6"},
        {kOpMultiply, "2a3", "3a2", "1"},
        {kOpMultiply, "-2a3", "-3a4", "1a2"},
        {kOpDivide, "1a2", "0", "ERR 3"},
        {kOpDivide, "0", "1a2", "0"},
        {kOpDivide, "3a4", "-3", "-1a4"},
        {kOpPower, "2a3", "2", "4a9"},
        {kOpPower, "2a3", "-2", "2a1a4"},
        {kOpPower, "-2a3", "2", "4a9"},
        {kOpSqrt, "4a9", "0", "2a3"},
        {kOpSqrt, "2a9", "0", "0.471404520791031"},
        {kOpSqrt, "-4a9", "0", "ERR 3"},
        {kOpSqrt, "2a1a4", "0", "1a1a2"},
        {kOpAdd, "1a997", "1a991", "0.00201209076270183"},    // too long for a fraction cell
        {kOpMultiply, "1a99999", "1a99999", "1.0000200003E-10"}, // likewise
        {kOpAdd, "999999a1000000", "1a1000000", "1"},
        {kOpAdd, "123456789", "1a2", "123456789.5"}, // integer part plus fraction needs 12 nibbles
    };
    for (const auto& r : rows) {
        const oneside_bcd a = Num(r.a), b = Num(r.b);
        oneside_bcd out = Scratch();
        EXPECT_EQ(Show(*FractionOp(r.op, &a, &b, &out)), Want(r.want)) << r.a << " op " << r.op << " " << r.b;
    }
    // With errors in both operands the first one's number wins, so 2 beats 9; a valid first
    // operand lets the second one's error through.
    const oneside_bcd e2 = ErrorCell(2), e9 = ErrorCell(9), half = Num("1a2");
    oneside_bcd out = Scratch();
    EXPECT_EQ(Show(*FracAdd(&e2, &e9, &out)), "ERR 2");
    EXPECT_EQ(Show(*FracMultiply(&half, &e9, &out)), "ERR 9");
    EXPECT_EQ(Show(*FracSqrt(&e9, &out)), "ERR 9");
    // The result may be an operand.
    oneside_bcd a = Num("1a3");
    // The target is also the first operand, then both operands at once, so inputs must be read
    // before the result is stored. The steps are 2/6 - 3/6 = -1/6, then -1/6 divided by itself =
    // 1.
    FracSubtract(&a, &half, &a);
    EXPECT_EQ(Show(a), Show("-1a6"));
    FracDivide(&a, &a, &a);
    EXPECT_EQ(Show(a), Show("1"));
}

TEST(Fractions, NegativeBaseWithAFractionalExponent)
{
    // The exponent may be a decimal or a fraction cell: 0.5 and 1/2 end in the same refusal. 1.25
    // is 5/4, and its even denominator rules out a real result for a negative base.
    const struct {
        const char* x;
        const char* y;
        const char* want;
    } rows[] = {
        {"-4", "0.5", "ERR 17"},
        {"-4", "1a2", "ERR 17"},
        {"-2", "0.123456789012", "ERR 17"}, // no short fraction
        {"-2", "1.25", "ERR 17"},
    };
    for (const auto& r : rows) {
        const oneside_bcd x = Num(r.x), y = Num(r.y);
        oneside_bcd out = Scratch();
        EXPECT_EQ(Show(*RealPowerNegativeBase(&x, &y, &out)), Want(r.want)) << r.x << " ^ " << r.y;
    }
}

TEST(Fractions, DecimalToFractionTable)
{
    // The match need not be exact: fifteen threes are accepted as 1/3. Where no suitable fraction
    // is found the number comes back unchanged, and so do integers and values that are fractions
    // already.
    const struct {
        const char* x;
        const char* want;
    } rows[] = {
        {"0.25", "1a4"},
        {"0.75", "3a4"},
        {"0.333333333333333", "1a3"},
        {"0.666666666666667", "2a3"},
        {"2.5", "2a1a2"},
        {"1234567.5", "1234567.5"},       // the integer part takes the budget
        {"123456.5", "123456a1a2"},
        {"0.1234567891", "0.1234567891"}, // no fraction within nine digits
        {"-0.5", "-1a2"},
        {"0.142857142857143", "1a7"},
        {"3.14159265358979", "3.14159265358979"},
        {"1E-20", "1E-20"},
        {"0.999999999999999", "0.999999999999999"}, // 1/1 is not reached within the tolerance
        {"7", "7"},
        {"2a3", "2a3"},
        {"0.000123", "123a1000000"},
    };
    for (const auto& r : rows) {
        const oneside_bcd x = Num(r.x);
        oneside_bcd out = Scratch();
        EXPECT_EQ(Show(*DecimalToFraction(&x, &out)), Show(r.want)) << r.x;
    }
    const oneside_bcd e = ErrorCell(4);
    oneside_bcd out = Scratch();
    EXPECT_EQ(Show(*DecimalToFraction(&e, &out)), "ERR 4");
}

// Every way of building the cell writes bytes 0-8 only: bytes 9-11 keep what the cell held.
TEST(Fractions, PackingKeepsBytesNineToEleven)
{
    const struct {
        // The parts are sign, integer part, numerator and denominator. A zero numerator drops the
        // fraction, so the 7 never shows in the cell, and a negative sign turns the leading digit
        // 1 into 6.
        FractionParts parts;
        const char* cell;
    } kept[] = {
        {{1, Num("4"), Num("0"), Num("7")}, "100400000000000000"},        // the integer part alone
        {{-1, Num("4"), Num("0"), Num("7")}, "600400000000000000"},       // ... negated
        {{1, Num("0"), Num("0"), Num("7")}, "000000000000000000"},        // zero
        {{1, Num("2"), Num("1"), Num("3")}, "1A42A1A3000000000" "0"},     // a mixed fraction
        {{-1, Num("12345"), Num("1"), Num("12345")}, "604123450000810045"}, // too long: the decimal
    };
    for (const auto& r : kept) {
        oneside_bcd target = Scratch();
        FractionPack(&r.parts, &target);
        EXPECT_EQ(BytesToHex(target.b, 12), std::string(r.cell) + "5A5A5A") << r.cell;
    }
    // A fraction text that reduces to its integer part.
    oneside_bcd reduced = Scratch();
    // 8/4 leaves no remainder, so the text ends up as the plain integer 2 and follows the same
    // rule for the last three bytes.
    TextToFraction("8a4", &reduced);
    EXPECT_EQ(BytesToHex(reduced.b, 12), "1002000000000000005A5A5A");
}

TEST(Fractions, ReductionAndPacking)
{
    // 84/36 is 2 with 12 left over, and 12/36 shortens to 1/3. The whole 2 moves into the integer
    // part, which starts at 0.
    FractionParts p{1, Num("0"), Num("84"), Num("36")};
    FractionReduce(&p);
    EXPECT_EQ(Show(p.integerPart), Show("2"));
    EXPECT_EQ(Show(p.numerator), Show("1"));
    EXPECT_EQ(Show(p.denominator), Show("3"));
    oneside_bcd cell = Scratch();
    FractionPack(&p, &cell);
    EXPECT_EQ(BytesToHex(cell.b, 12), "1A42A1A300000000005A5A5A"); // bytes 9-11 kept
    // The reduced parts are packed again with just the sign changed, so the leading digit is the
    // sole difference from the cell above.
    p.sign = -1;
    EXPECT_EQ(Show(*FractionPack(&p, &cell)), "6A42A1A3000000000" "0");

    FractionParts whole{-1, Num("4"), Num("0"), Num("7")};
    EXPECT_EQ(Show(*FractionPack(&whole, &cell)), Show("-4"));
    // An error in one part takes over the whole cell, although the integer part and the
    // denominator are valid.
    FractionParts broken{1, Num("1"), ErrorCell(3), Num("2")};
    EXPECT_EQ(Show(*FractionPack(&broken, &cell)), "ERR 3");
    // 12345 + 1/12345 does not fit as a fraction, so the cell receives the decimal: 1/12345 =
    // 0.0000810045 to ten places.
    FractionParts tooLong{1, Num("12345"), Num("1"), Num("12345")};
    EXPECT_EQ(Show(*FractionPack(&tooLong, &cell)), Show("12345.0000810045"));

    // The sign is kept apart from the parts, so -12 gives sign -1 and integer part 12. Whole
    // numbers unpack with the fraction 0/1, and zero counts as positive.
    const struct {
        const char* cell;
        int sign;
        const char* integer;
        const char* numerator;
        const char* denominator;
    } unpacked[] = {
        {"1a3", 1, "0", "1", "3"},  {"-2a1a3", -1, "2", "1", "3"}, {"-12", -1, "12", "0", "1"},
        {"0", 1, "0", "0", "1"},
    };
    for (const auto& r : unpacked) {
        const oneside_bcd c = Num(r.cell);
        FractionParts q{};
        FractionUnpack(&c, &q);
        EXPECT_EQ(q.sign, r.sign) << r.cell;
        EXPECT_EQ(Show(q.integerPart), Show(r.integer)) << r.cell;
        EXPECT_EQ(Show(q.numerator), Show(r.numerator)) << r.cell;
        EXPECT_EQ(Show(q.denominator), Show(r.denominator)) << r.cell;
    }
    // Neither a decimal nor an error cell can be split into parts. Both give sign 1 and error 3 in
    // all three parts, so the input's own error 2 is not passed on.
    for (const oneside_bcd& c : {Num("2.5"), ErrorCell(2)}) {
        FractionParts q{};
        FractionUnpack(&c, &q);
        EXPECT_EQ(q.sign, 1);
        EXPECT_EQ(Show(q.integerPart), "ERR 3");
        EXPECT_EQ(Show(q.numerator), "ERR 3");
        EXPECT_EQ(Show(q.denominator), "ERR 3");
    }
    oneside_bcd five = Num("5");
    oneside_bcd out = Scratch();
    // A cell that is no fraction must come back with all twelve bytes equal, not merely with the
    // same value.
    EXPECT_EQ(BytesToHex(FractionToDecimal(&five, &out)->b, 12), BytesToHex(five.b, 12));
    // Built from raw bytes to get sign digit 5 in front of 1/4; the bytes not listed are zero.
    const oneside_bcd signFive{{0x5A, 0x21, 0xA4}}; // sign code 5 reads as negative
    EXPECT_EQ(Show(*FractionToDecimal(&signFive, &out)), Show("-0.25"));
}

} // namespace

}  // namespace fraction_test
