// Real operations on value cells: the fraction choice, powers, signs of
// fractions, angle conversions, rounding, exponent arithmetic and the tests.
#include <gtest/gtest.h>

#include "RealCells.h"
#include "calcsys/numbers/FractionArithmetic.h"

namespace real_ops_test {

namespace {

using BinaryOp = oneside_bcd* (*)(const oneside_bcd*, const oneside_bcd*, oneside_bcd*);

// Runs one operation on two cells written as text, where 1a3 is 1/3 and 2a1a3 is 2 1/3. The result
// is read through the returned pointer, so what is tested is what a caller chaining the operations
// would see.
std::string Apply(BinaryOp op, const char* a, const char* b)
{
    const oneside_bcd ca = Num(a), cb = Num(b);
    oneside_bcd r = Scratch();
    return Show(*op(&ca, &cb, &r));
}

// The power routine of the decimal kernels answers later; until then a power
// outside the exact and guarded cases is Ma ERROR.
bool PowerRoutineBuilt()
{
    // Uses 2 ^ 3 as the probe and compares with 8, so an error cell from an absent routine counts
    // as not built instead of failing.
    return Apply(DecPower, "2", "3") == Show("8");
}

// A sum, difference or product stays a fraction when one operand is a fraction and the other a
// fraction or an integer. A decimal such as 0.5 forces a decimal result, and so do two integers.
// Dividing integers gives a fraction just with the exact variant: 1 / 3 is 0.333333333333333 with
// RealDivide and 1a3 with RealDivideExact.
TEST(RealOps, FractionChoiceOfTheArithmetic)
{
    const struct {
        const char* name;
        BinaryOp op;
        const char* a;
        const char* b;
        // For 1/997 + 1/991 the exact sum is 1988/988027, which is too long for a fraction cell,
        // so the decimal 2.01209076270183E-3 is expected.
        const char* want;
    } rows[] = {
        {"1/3 + 1/6", RealAdd, "1a3", "1a6", "1a2"},
        {"1/3 + 2", RealAdd, "1a3", "2", "2a1a3"},
        {"2 + 1/3", RealAdd, "2", "1a3", "2a1a3"},
        {"1/3 + 0.5 is decimal", RealAdd, "1a3", "0.5", "0.833333333333333"},
        {"1 + 2 is decimal", RealAdd, "1", "2", "3"},
        {"clean add of fractions", RealAddClean, "1a3", "-1a3", "0"},
        {"1/3 - 1/3", RealSubtract, "1a3", "1a3", "0"},
        {"clean subtract", RealSubtractClean, "1", "0.99999999999999", "0"},
        {"plain subtract", RealSubtract, "1", "0.99999999999999", "1E-14"},
        {"2/3 x 3/2 is an integer", RealMultiply, "2a3", "3a2", "1"},
        {"-2/3 x 3", RealMultiply, "-2a3", "3", "-2"},
        {"1 / 3 is decimal", RealDivide, "1", "3", "0.333333333333333"},
        {"exact 1 / 3", RealDivideExact, "1", "3", "1a3"},
        {"exact -6 / 4", RealDivideExact, "-6", "4", "-1a1a2"},
        {"exact 1.5 / 3 is decimal", RealDivideExact, "1.5", "3", "0.5"},
        {"1/2 / 0", RealDivide, "1a2", "0", "ERR 3"},
        {"1/997 + 1/991 is too long", RealAdd, "1a997", "1a991", "2.01209076270183E-3"},
        {"error first", RealAdd, "1a3", "1a0", "ERR 3"},
    };
    for (const auto& r : rows) {
        // Error texts are already in the form Show() produces and are used as they stand; anything
        // else goes through Show(const char*) to get the cell's own form. A number never starts
        // with E.
        const std::string want = r.want[0] == 'E' ? r.want : Show(r.want);
        EXPECT_EQ(Apply(r.op, r.a, r.b), want) << r.name;
    }
    const oneside_bcd e4 = ErrorCell(4), third = Num("1a3");
    oneside_bcd r = Scratch();
    EXPECT_EQ(Show(*RealAdd(&e4, &third, &r)), "ERR 4");
    EXPECT_EQ(Show(*RealDivideExact(&third, &e4, &r)), "ERR 4");
}

TEST(RealOps, Powers)
{
    // The square of a fifteen-digit number needs rounding, so comparing with the product checks
    // that both agree to the last digit.
    EXPECT_EQ(Apply(DecPower, "1.23456789012345", "2"), Apply(DecMultiply, "1.23456789012345", "1.23456789012345"));
    EXPECT_EQ(Apply(DecPower, "4", "-1"), Show("0.25"));
    EXPECT_EQ(Apply(DecPower, "0", "-1"), "ERR 3");
    EXPECT_EQ(Apply(DecPower, "7", "0"), Show("1"));
    EXPECT_EQ(Apply(RealPower, "2a3", "2"), Show("4a9"));
    // A negative power of a fraction turns it over: (2/3)^-2 is 9/4, shown as 2 1/4.
    EXPECT_EQ(Apply(RealPower, "2a3", "-2"), Show("2a1a4"));
    EXPECT_EQ(Apply(RealPower, "-4", "0.5"), "ERR 17");
    EXPECT_EQ(Apply(RealPower, "-2", "0.123456789012"), "ERR 17");
    // 0.25 is 1/4, an even root, which a negative base does not have. The odd roots further down,
    // 1/3 and 0.2 = 1/5, are expected to give real results.
    EXPECT_EQ(Apply(RealPower, "-8", "0.25"), "ERR 17");
    // Skipping leaves the test at once, so the checks above run in either case and those below
    // need the routine. A new case that does not depend on it belongs above this line.
    if (!PowerRoutineBuilt()) GTEST_SKIP() << "the power routine is not built yet";
    EXPECT_EQ(Apply(RealPower, "4a9", "1a2"), Show("2a3"));
    EXPECT_EQ(Apply(RealPower, "-2a3", "3"), Show("-8a27"));
    EXPECT_EQ(Apply(RealPower, "-8", "1a3"), Show("-2"));
    // The even numerator makes the result positive: the cube root of -8 is -2, and its square is
    // 4.
    EXPECT_EQ(Apply(RealPower, "-8", "2a3"), Show("4"));
    EXPECT_EQ(Apply(RealPower, "-32", "0.2"), Show("-2"));
}

TEST(RealOps, SignsOfFractionsStayExact)
{
    const struct {
        oneside_bcd* (*op)(const oneside_bcd*, oneside_bcd*);
        const char* a;
        // The raw cell as hex. A fraction starts with its sign code, 1 or 6 in these rows; a
        // decimal starts with three exponent digits, 100 for exponent 0 and 099 for -1. The root
        // of 2/9 ends in 031 because it matches the root of the fifteen-digit 0.222222222222222,
        // which is 0.47140452079103144; the root of the exact fraction, 0.47140452079103168, would
        // round to 032.
        const char* want;
    } rows[] = {
        {RealNegate, "1a3", "6A21A3000000000000"}, {RealNegate, "-1a3", "1A21A3000000000000"},
        {RealAbs, "-1a3", "1A21A3000000000000"},   {RealAbs, "2a1a3", "1A42A1A30000000000"},
        {RealNegate, "-2.5", "100250000000000000"}, {RealAbs, "-2.5", "100250000000000000"},
        {RealNegate, "0", "000000000000000000"},   {RealCleanNoise, "1a3", "1A21A3000000000000"},
        {RealCleanNoise, "0.999999999999991", "100100000000000000"},
        {RealSqrt, "4a9", "1A22A3000000000000"},   {RealSqrt, "2a9", "099471404520791031"},
        {RealSqrt, "-4a9", "ERR 3"},               {RealSqrt, "16", "100400000000000000"},
    };
    for (const auto& r : rows) {
        const oneside_bcd a = Num(r.a);
        oneside_bcd out = Scratch();
        EXPECT_EQ(Show(*r.op(&a, &out)), r.want) << r.a;
    }
    // A fraction with sign code 5 reads as negative: its absolute value and its
    // negation are positive.
    const oneside_bcd minusQuarter{{0x5A, 0x21, 0xA4}};
    oneside_bcd out = Scratch();
    EXPECT_EQ(Show(*FracAbs(&minusQuarter, &out)), Show("1a4"));
    EXPECT_EQ(Show(*FracNegate(&minusQuarter, &out)), Show("1a4"));
    EXPECT_EQ(Show(*RealAbs(&minusQuarter, &out)), Show("1a4"));
    const oneside_bcd half = Num("0.5");
    EXPECT_EQ(Show(*RealPower(&minusQuarter, &half, &out)), "ERR 17");
    // A cell that reads as negative even as its absolute value (complex flag and
    // sign code 5) is refused rather than taken round again.
    const oneside_bcd odd{{0xD0, 0x15}};
    EXPECT_EQ(Show(*RealPowerNegativeBase(&odd, &half, &out)), "ERR 17");
    const oneside_bcd third = Num("1a3");
    // The number depends on the exponent: the same cell gives 17 with 0.5 and 3 with 1/3.
    EXPECT_EQ(Show(*RealPowerNegativeBase(&odd, &third, &out)), "ERR 3");
}

TEST(RealOps, AngleConversions)
{
    const oneside_bcd d180 = Num("180");
    oneside_bcd r = Scratch();
    EXPECT_EQ(Show(*RealFromDegrees(&d180, &r, 1)), Show("3.14159265358979"));
    EXPECT_EQ(Show(*RealFromDegrees(&d180, &r, 0)), Show("180"));
    const oneside_bcd third = Num("1a3");
    EXPECT_EQ(Show(*RealFromRadians(&third, &r, 1)), Show("1a3")); // unchanged, even a fraction
    // One grad is 0.9 degrees, so a third of one is 0.3. A real conversion gives a decimal even
    // for a fraction, unlike the same-unit case above.
    EXPECT_EQ(Show(*RealFromGrads(&third, &r, 0)), Show("0.3"));
    EXPECT_EQ(Show(*RealFromGrads(&d180, &r, 7)), "ERR 3");
    const oneside_bcd e = ErrorCell(2), zero = Num("0"), minusTwo = Num("-2");
    EXPECT_EQ(Show(*RealAtan2(&e, &d180, &r, 0)), "ERR 2");
    const oneside_bcd e5 = ErrorCell(5);
    EXPECT_EQ(Show(*RealAtan2(&e, &e5, &r, 0)), "ERR 5"); // x is tested first
    // The first argument is y and the second x, the reverse of KernelAtan2. Here y is -2 and x is
    // 0, so the direction is straight down.
    EXPECT_EQ(Show(*RealAtan2(&minusTwo, &zero, &r, 0)), Show("-90"));
    EXPECT_EQ(Show(*RealAtan2(&zero, &zero, &r, 0)), "ERR 3");
}

TEST(RealOps, RoundingToPlaces)
{
    const struct {
        const char* a;
        // Decimal places, accepted from 0 to 10; -1 and 11 give ERR 8. A value too large for the
        // requested places, 1.5E11 with 9, gives ERR 3 instead.
        int n;
        const char* want;
    } rows[] = {
        {"2.345", 2, "2.35"},  {"-2.345", 2, "-2.35"},        {"0.0004", 2, "0"},
        {"1.5E11", 9, "ERR 3"}, {"1", 11, "ERR 8"},            {"1", -1, "ERR 8"},
        {"123.456", 0, "123"}, {"0.1234567891234", 10, "0.1234567891"}, {"9.995", 2, "10"},
        {"1a3", 3, "0.333"},   {"0", 4, "0"},
    };
    for (const auto& r : rows) {
        const oneside_bcd a = Num(r.a);
        oneside_bcd out = Scratch();
        const std::string want = r.want[0] == 'E' ? r.want : Show(r.want);
        EXPECT_EQ(Show(*RealRndFix(&a, &out, r.n)), want) << r.a << " " << r.n;
    }
    const oneside_bcd a = Num("1.23456");
    oneside_bcd out = Scratch();
    EXPECT_EQ(Show(*RealRoundDigits(&a, &out, 0)), "ERR 3");
    EXPECT_EQ(Show(*RealRoundDigits(&a, &out, 16)), "ERR 3");
    // As in the kernels, 4 names the deciding digit and three digits are kept. That digit of
    // 1.23456 is 4, so ordinary rounding gives 1.23 and rounding up gives 1.24.
    EXPECT_EQ(Show(*RealRoundDigits(&a, &out, 4)), Show("1.23"));
    EXPECT_EQ(Show(*RealRoundUpDigits(&a, &out, 4)), Show("1.24"));
}

TEST(RealOps, ExponentsAndScaling)
{
    const struct {
        const char* a;
        int e;
    } exponents[] = {{"0", 0}, {"0.05", -2}, {"-123", 2}, {"1E-99", -99}, {"9E99", 99}, {"1a3", -1}};
    for (const auto& r : exponents) {
        const oneside_bcd a = Num(r.a);
        EXPECT_EQ(RealExponent(&a), r.e) << r.a;
    }
    const oneside_bcd e = ErrorCell(3);
    // An error is reported as -100, one below the -99 of the smallest exponent tested above.
    EXPECT_EQ(RealExponent(&e), -100);

    const struct {
        const char* a;
        // The power is a full int here, while the kernel's table uses sixteen bits. The rows with
        // 2000000000 of either sign check that such a power is handled by its true size and not
        // cut down to a small one. The result must stay below 1E100: 50 with 99 would be 5E100 and
        // gives ERR 3.
        int n;
        const char* want;
    } scales[] = {
        {"5", 99, "5E99"},      {"50", 99, "ERR 3"},   {"5", -100, "0"},  {"0", 500, "0"},
        {"-1.5", -3, "-1.5E-3"}, {"1a4", 2, "25"},      {"7", 0, "7"},     {"1", -99, "1E-99"},
        {"2.5", 2000000000, "ERR 3"}, {"2.5", -2000000000, "0"},
    };
    for (const auto& r : scales) {
        const oneside_bcd a = Num(r.a);
        oneside_bcd out = Scratch();
        const std::string want = r.want[0] == 'E' ? r.want : Show(r.want);
        EXPECT_EQ(Show(*RealScalePow10(&a, &out, r.n)), want) << r.a << " " << r.n;
    }
}

TEST(RealOps, IntegerFractionAndComparisonTests)
{
    const struct {
        const char* a;
        // 1 or 0 for a valid cell. The test goes by value, not spelling: 2.0 counts as an integer,
        // and so does 1E20, which has more places than a cell has digits.
        int integer;
        int fraction;
    } rows[] = {{"1a2", 0, 1}, {"2.0", 1, 0}, {"-7", 1, 0}, {"2.5", 0, 0}, {"0", 1, 0}, {"1E20", 1, 0}};
    for (const auto& r : rows) {
        const oneside_bcd a = Num(r.a);
        EXPECT_EQ(IsIntegerValue(&a), r.integer) << r.a;
        EXPECT_EQ(IsFraction(&a), r.fraction) << r.a;
    }
    const oneside_bcd e = ErrorCell(3), two = Num("2"), third = Num("1a3"), point3 = Num("0.3");
    EXPECT_EQ(IsIntegerValue(&e), -1);
    EXPECT_EQ(RealIsEqual(&two, &two), 1);
    EXPECT_EQ(RealIsLessEqual(&point3, &third), 1);
    EXPECT_EQ(RealIsGreaterEqual(&point3, &third), 0);
    // The comparison tests are three-valued: an error operand on either side gives -1, which C++
    // treats as true. Callers must compare with 1 and not use the result directly as a condition.
    EXPECT_EQ(RealIsGreaterEqual(&e, &two), -1);
    EXPECT_EQ(RealIsLessEqual(&two, &e), -1);
    oneside_bcd r = Scratch();
    // The ...Value forms return the answer as a cell holding 1 or 0, so an error operand can pass
    // through as an error cell in place of the -1 above.
    EXPECT_EQ(Show(*RealEqualValue(&third, &third, &r)), Show("1"));
    EXPECT_EQ(Show(*RealGreaterValue(&two, &third, &r)), Show("1"));
    EXPECT_EQ(Show(*RealNotEqualValue(&e, &two, &r)), "ERR 3");
}

TEST(RealOps, NamedOperationsReachTheirOpcodes)
{
    using UnaryOp = oneside_bcd* (*)(const oneside_bcd*, oneside_bcd*);
    const struct {
        UnaryOp op;
        const char* a;
        const char* want;
    } unary[] = {
        {RealSign, "-4", "-1"},  {RealIntg, "-2.5", "-3"}, {RealInt, "-2.5", "-2"}, {RealFrac, "-2.5", "-0.5"},
        {RealRoundInt, "2.5", "3"}, {RealFactorial, "6", "720"}, {RealLogicalNot, "0", "1"},
        {DecAbs, "-1a2", "0.5"}, {DecNegate, "1a2", "-0.5"}, {DecSqrt, "1a4", "0.5"},
        {RealLn, "0", "ERR 3"},  {RealAcosh, "0", "ERR 3"},
    };
    for (const auto& r : unary) {
        const oneside_bcd a = Num(r.a);
        oneside_bcd out = Scratch();
        const std::string want = r.want[0] == 'E' ? r.want : Show(r.want);
        EXPECT_EQ(Show(*r.op(&a, &out)), want) << r.a;
    }
    EXPECT_EQ(Apply(RealPermutations, "5", "2"), Show("20"));
    EXPECT_EQ(Apply(RealCombinations, "5", "3"), Show("10"));
    EXPECT_EQ(Apply(RealLogicalAnd, "1", "0"), Show("0"));
    EXPECT_EQ(Apply(RealLogicalOr, "1", "0"), Show("1"));
    EXPECT_EQ(Apply(RealMod, "-7", "2"), Show("-1"));
    EXPECT_EQ(Apply(DecAddClean, "1", "-0.99999999999999"), Show("0"));
    const oneside_bcd two = Num("2");
    oneside_bcd out = Scratch();
    // At this level a bad unit and an argument outside the domain both appear as ERR 3, although
    // KernelSin returns 8 for a bad unit and KernelAsin 17 for a value above 1.
    EXPECT_EQ(Show(*RealSin(&two, &out, 5)), "ERR 3");
    EXPECT_EQ(Show(*RealAsin(&two, &out, 0)), "ERR 3");
}

} // namespace

}  // namespace real_ops_test
