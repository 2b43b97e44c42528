// Working forms and the dispatchers: unpacking, packing and its range rules,
// error operands, unlisted operation numbers, integer comparisons.
#include <gtest/gtest.h>

#include <cstring>

#include "RealCells.h"
#include "calcsys/numbers/RealForms.h"
#include "calcsys/numbers/kernels/RealKernels.h"

namespace real_forms_test {

namespace {

TEST(RealForms, UnpackingGivesTheListedWorkingForms)
{
    const struct {
        const char* text;
        const char* hex; // bytes 0-9, then the exponent word low byte first
    } rows[] = {
        {"1", "010000000000000000000010"},          {"-0.5", "050000000000000000009959"},
        {"1234.5", "012345000000000000000310"},     {"1E-99", "010000000000000000000109"},
        {"-9.99E99", "099900000000000000009960"},   {"0", "000000000000000000000000"},
        {"1a3", "033333333333333300009909"}, // a fraction unpacks as its decimal value
    };
    for (const auto& r : rows) {
        const oneside_bcd c = Num(r.text);
        BcdUnpacked w;
        std::memset(w.b, 0x77, sizeof w.b);
        UnpackReal(&c, &w);
        EXPECT_EQ(BytesToHex(w.b, 12), r.hex) << r.text;
        oneside_bcd back = Scratch();
        PackReal(&w, &back);
        EXPECT_EQ(Show(back), Show(r.text[1] == 'a' ? "0.333333333333333" : r.text)) << r.text;
    }
}

TEST(RealForms, PackingEnforcesTheCellRange)
{
    const struct {
        const char* name;
        const char* working; // 12 bytes
        const char* cell;    // bytes 0-8 or ERR n
    } rows[] = {
        {"9.99999999999999E99 packs", "099999999999999900009910", "199999999999999999"},
        {"1E100 is Ma ERROR", "010000000000000000000011", "ERR 3"},
        {"-1E100 is Ma ERROR", "010000000000000000000061", "ERR 3"},
        {"1E-100 is zero", "010000000000000000000009", "000000000000000000"},
        {"-1E-100 is zero", "010000000000000000000059", "000000000000000000"},
        {"1E-101 is zero", "010000000000000000009908", "000000000000000000"},
        {"guard digits dropped", "012345678901234599990010", "100123456789012345"},
        {"an error form is Ma ERROR", "F00000000000000000001100", "ERR 3"},
        {"an overflow mark is Ma ERROR", "400000000000000000000010", "ERR 3"},
        {"a division mark is Ma ERROR", "800000000000000000000000", "ERR 3"},
        {"sign code 2 is Ma ERROR", "010000000000000000000020", "ERR 3"},
        {"first digit 0 is zero", "001234000000000000000010", "000000000000000000"},
    };
    for (const auto& r : rows) {
        BcdUnpacked w;
        ASSERT_TRUE(HexToBytes(r.working, w.b, 12));
        oneside_bcd c = Scratch();
        PackReal(&w, &c);
        EXPECT_EQ(Show(c), r.cell) << r.name;
    }
    // A zero writes twelve bytes; a number writes bytes 0-8 only.
    BcdUnpacked zero{};
    oneside_bcd c = Scratch();
    PackReal(&zero, &c);
    EXPECT_EQ(BytesToHex(c.b, 12), "000000000000000000000000");
    BcdUnpacked one;
    KernelOne(&one);
    c = Scratch();
    PackReal(&one, &c);
    EXPECT_EQ(BytesToHex(c.b, 12), "100100000000000000" "5A5A5A");
}

TEST(RealForms, DispatchersPassErrorsAndRunNothingForUnlistedOperations)
{
    const oneside_bcd third = Num("1a3"), two = Num("2"), e2 = ErrorCell(2), e9 = ErrorCell(9);
    oneside_bcd r = Scratch();
    // Op 11 is no two-operand operation: the first operand comes back, as a decimal.
    EXPECT_EQ(Show(*RealBinaryOp(kOpSqrt, &third, &two, &r)), Show("0.333333333333333"));
    EXPECT_EQ(Show(*RealUnaryOp(kOpAdd, &two, &r)), Show("2"));
    EXPECT_EQ(Show(*RealAngleOp(kOpSqrt, &two, &r, 0)), Show("2"));
    // The first operand's error wins; the second is tested even for unlisted ops.
    EXPECT_EQ(Show(*RealBinaryOp(kOpAdd, &e2, &e9, &r)), "ERR 2");
    EXPECT_EQ(Show(*RealBinaryOp(kOpAdd, &two, &e9, &r)), "ERR 9");
    EXPECT_EQ(Show(*RealBinaryOp(kOpSqrt, &two, &e9, &r)), "ERR 9");
    EXPECT_EQ(Show(*RealUnaryOp(kOpAbs, &e9, &r)), "ERR 9");
    EXPECT_EQ(Show(*RealAngleOp(kOpSin, &e9, &r, 0)), "ERR 9");
    // Every kernel refusal reaches the cell as Ma ERROR.
    const oneside_bcd minusOne = Num("-1"), zero = Num("0");
    EXPECT_EQ(Show(*RealUnaryOp(kOpSqrt, &minusOne, &r)), "ERR 3");
    EXPECT_EQ(Show(*RealAngleOp(kOpSin, &two, &r, 3)), "ERR 3");
    EXPECT_EQ(Show(*RealBinaryOp(kOpDivide, &two, &zero, &r)), "ERR 3");
    // The result may be an operand cell.
    oneside_bcd a = Num("1.5");
    RealBinaryOp(kOpMultiply, &a, &a, &a);
    EXPECT_EQ(Show(a), Show("2.25"));
}

TEST(RealForms, ResultsBeyondTheRangeOfTheCell)
{
    const oneside_bcd big = Num("9.99999999999999E99"), ten = Num("10"), tiny = Num("1E-99");
    oneside_bcd r = Scratch();
    EXPECT_EQ(Show(*RealBinaryOp(kOpMultiply, &big, &ten, &r)), "ERR 3");
    EXPECT_EQ(Show(*RealBinaryOp(kOpDivide, &tiny, &ten, &r)), Show("0"));
    EXPECT_EQ(BytesToHex(r.b, 12), "000000000000000000000000");
    const oneside_bcd almost = Num("9.999999999999995E99"); // rounds up beyond the range
    const oneside_bcd one = Num("1");
    EXPECT_EQ(Show(*RealBinaryOp(kOpMultiply, &almost, &one, &r)), Show("9.99999999999999E99"));
}

TEST(RealForms, IntegerComparisons)
{
    const oneside_bcd a = Num("1"), b = Num("1.00000000000001"), e = ErrorCell(3);
    for (int op = kOpEqual; op <= kOpGreaterEqual; ++op) {
        EXPECT_EQ(RealCompare(op, &a, &e), -1) << op;
        EXPECT_EQ(RealCompare(op, &e, &a), -1) << op;
    }
    EXPECT_EQ(Show(e), "ERR 3");
    EXPECT_EQ(RealCompare(kOpEqual, &a, &a), 1);
    EXPECT_EQ(RealCompare(kOpNotEqual, &a, &a), 0);
    // Digit by digit: values within 13 digits still differ here ...
    EXPECT_EQ(RealCompare(kOpEqual, &a, &b), 0);
    EXPECT_EQ(RealCompare(kOpLess, &a, &b), 1);
    EXPECT_EQ(RealCompare(kOpGreaterEqual, &b, &a), 1);
    EXPECT_EQ(RealCompare(kOpAdd, &a, &a), 0);
    // ... but not for the value-producing comparisons.
    oneside_bcd r = Scratch();
    EXPECT_EQ(Show(*RealBinaryOp(kOpEqual, &a, &b, &r)), Show("1"));
    EXPECT_EQ(Show(*RealBinaryOp(kOpLess, &a, &b, &r)), Show("0"));
}

TEST(RealForms, AFractionCellThatCannotBeReadIsNoNumber)
{
    // 1/0 and a digit string without a separator: read as Ma ERROR, never as digits.
    const char* broken[] = {"1A21A0000000000000000000", "1A2123000000000000000000", "1AF123456789012345678900"};
    const oneside_bcd one = Num("1");
    for (const char* hex : broken) {
        oneside_bcd c{};
        ASSERT_TRUE(HexToBytes(hex, c.b, 12));
        BcdUnpacked w;
        UnpackReal(&c, &w);
        EXPECT_EQ(KernelErrorNumber(&w), 3) << hex;
        oneside_bcd r = Scratch();
        EXPECT_EQ(Show(*RealBinaryOp(kOpAdd, &c, &one, &r)), "ERR 3") << hex;
        EXPECT_EQ(RealCompare(kOpLess, &c, &one), -1) << hex;
        EXPECT_EQ(RealExponent(&c), -100) << hex;
    }
}

} // namespace

}  // namespace real_forms_test
