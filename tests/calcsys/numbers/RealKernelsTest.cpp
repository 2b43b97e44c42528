// Decimal function kernels: guards and error numbers, compositions, digit and
// integer kernels, and the fifteen-digit results against the decimal core's
// 23-digit results rounded half away from zero.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "BcdText.h"
#include "calcsys/numbers/kernels/DecimalCore.h"
#include "calcsys/numbers/kernels/RealKernels.h"
#include "calcsys/numbers/kernels/RomStubs.h"

namespace real_kernels_test {

namespace {

BcdUnpacked W(const std::string& text) { return UnpackedFromText(text); }

// Builds a value that holds an error number instead of digits. Zeroing first matters because
// MakeErrorReal writes just bytes 0, 10 and 11; without it the twelve-byte memcmp checks in
// ErrorOperandsPassThrough would compare indeterminate bytes.
BcdUnpacked ErrorForm(std::uint16_t number)
{
    BcdUnpacked w{};
    MakeErrorReal(number, &w);
    return w;
}

// Runs a two-operand kernel; returns the status and leaves the result in a.
struct Outcome {
    // The kernel's return value, kept apart from the text because the two can differ: 1 / 0
    // returns status 0 and still leaves a marked result, while 0 ^ 0 returns 3 and leaves E3.
    std::uint16_t status;
    std::string value;
};

// Turns a result into comparable text: "E" plus the number for an error form, "marked" for a
// nonzero high nibble in byte 0, otherwise the number itself.
std::string Text(const BcdUnpacked& w)
{
    // The error test has to come first. An error form carries F in the high nibble of byte 0, so
    // the mark test below would also match it and its number would be lost.
    if (KernelErrorNumber(&w) != 0) return "E" + std::to_string(KernelErrorNumber(&w));
    if ((w.b[0] & 0xF0) != 0) return "marked";
    return UnpackedToText(w);
}

// An expected value in the form Text() gives: error and mark names stay, numbers are normalised.
std::string Want(const std::string& v)
{
    // A number text begins with a digit or a minus sign, so a leading E can stand for an error
    // name without ambiguity. The E of an exponent comes later in the text.
    if (v[0] == 'E' || v == "marked") return v;
    // Parsing and printing again gives the expected text the same spelling as the result, so a
    // table may write 0.5 or 5E-1 for the same value.
    return UnpackedToText(W(v));
}

// The kernel works in place: the first operand is overwritten with the result, which is why Text()
// reads wa afterwards. Both operands are parsed afresh for a call, so no row sees what an earlier
// one left behind.
Outcome Binary(std::uint16_t (*kernel)(BcdUnpacked*, const BcdUnpacked*), const std::string& a, const std::string& b)
{
    BcdUnpacked wa = W(a);
    const BcdUnpacked wb = W(b);
    const std::uint16_t status = kernel(&wa, &wb);
    return {status, Text(wa)};
}

Outcome Unary(std::uint16_t (*kernel)(BcdUnpacked*), const std::string& a)
{
    BcdUnpacked wa = W(a);
    const std::uint16_t status = kernel(&wa);
    return {status, Text(wa)};
}

// Like Unary, with an angle unit passed through unchanged: 0 is degrees, 1 radians and 2 grads. It
// is not checked here, so the tables can hand a bad unit to the kernel.
Outcome Angle(std::uint16_t (*kernel)(BcdUnpacked*, int), const std::string& a, int unit)
{
    BcdUnpacked wa = W(a);
    const std::uint16_t status = kernel(&wa, unit);
    return {status, Text(wa)};
}

// Pairs of rows put a value on either side of a limit. The plain and clean subtractions part at
// 1E-14, which the clean one turns into 0, and agree at 1E-12. Equality ignores a difference in
// digit 15 (1.00000000000001) but sees one in digit 13 (1.000000000001). The remainder takes the
// sign of the dividend: -7 mod 2 is -1 and 7 mod -2 is 1.
TEST(RealKernels, GuardAndErrorTableOfTheArithmeticOpcodes)
{
    using K2 = std::uint16_t (*)(BcdUnpacked*, const BcdUnpacked*);
    const struct {
        const char* name;
        K2 kernel;
        const char* a;
        const char* b;
        std::uint16_t status;
        // Given in the form Want() accepts: a number, "marked" or an error name. For
        // 9999999999C9999999998 it is 9999999999, because n - r is 1 and choosing all but one item
        // can be done in n ways.
        const char* value;
    } rows[] = {
        {"1 - 0.99999999999999 plain", KernelSubtract, "1", "0.99999999999999", 0, "1E-14"},
        {"1 - 0.99999999999999 clean", KernelSubtractClean, "1", "0.99999999999999", 0, "0"},
        {"1 - 0.999999999999 plain", KernelSubtract, "1", "0.999999999999", 0, "1E-12"},
        {"1 - 0.999999999999 clean", KernelSubtractClean, "1", "0.999999999999", 0, "1E-12"},
        {"3 - 3 plain", KernelSubtract, "3", "3", 0, "0"},
        {"3 - 3 clean", KernelSubtractClean, "3", "3", 0, "0"},
        {"-1 + 1.00000000000001 clean", KernelAddClean, "-1", "1.00000000000001", 0, "0"},
        {"1 / 0", KernelDivide, "1", "0", 0, "marked"},
        {"1 / 3", KernelDivide, "1", "3", 0, "3.33333333333333E-1"},
        {"2 / 3 rounds up", KernelDivide, "2", "3", 0, "6.66666666666667E-1"},
        {"0 ^ 2", KernelPower, "0", "2", 0, "0"},
        {"0 ^ 0", KernelPower, "0", "0", 3, "E3"},
        {"0 ^ -1", KernelPower, "0", "-1", 3, "E3"},
        {"5 ^ 0", KernelPower, "5", "0", 0, "1"},
        {"-8 ^ 0.333333333333333", KernelPower, "-8", "0.333333333333333", 16, "E16"},
        {"5P5", KernelPermutations, "5", "5", 0, "120"},
        {"5P0", KernelPermutations, "5", "0", 0, "1"},
        {"3P5 refused", KernelPermutations, "3", "5", 16, "E16"},
        {"1E10 P 1 refused", KernelPermutations, "1E10", "1", 16, "E16"},
        {"2.5 P 1 refused", KernelPermutations, "2.5", "1", 16, "E16"},
        {"-3 P 1 refused", KernelPermutations, "-3", "1", 16, "E16"},
        {"5 P 1.5 refused", KernelPermutations, "5", "1.5", 16, "E16"},
        {"5 P -1 refused", KernelPermutations, "5", "-1", 16, "E16"},
        {"5C0", KernelCombinations, "5", "0", 0, "1"},
        {"5C5", KernelCombinations, "5", "5", 0, "1"},
        {"5C3", KernelCombinations, "5", "3", 0, "10"},
        {"9999999999C9999999998", KernelCombinations, "9999999999", "9999999998", 0, "9999999999"},
        {"7 mod 0", KernelMod, "7", "0", 3, "E3"},
        {"0 mod 7", KernelMod, "0", "7", 0, "0"},
        {"-7 mod 2", KernelMod, "-7", "2", 0, "-1"},
        {"7 mod -2", KernelMod, "7", "-2", 0, "1"},
        {"1E23 mod 7 refused", KernelMod, "1E23", "7", 3, "E3"},
        {"7 mod 1E23 refused", KernelMod, "7", "1E23", 3, "E3"},
        {"7.5 mod 2 refused", KernelMod, "7.5", "2", 3, "E3"},
        {"123456789012345 mod 97", KernelMod, "123456789012345", "97", 0, "12"},
        {"And 2 0", KernelLogicalAnd, "2", "0", 0, "0"},
        {"And 2 -3", KernelLogicalAnd, "2", "-3", 0, "1"},
        {"Or 0 0", KernelLogicalOr, "0", "0", 0, "0"},
        {"Or 0 1E-99", KernelLogicalOr, "0", "1E-99", 0, "1"},
        {"= within 13 digits", KernelEqual, "1", "1.00000000000001", 0, "1"},
        {"= beyond 13 digits", KernelEqual, "1", "1.000000000001", 0, "0"},
        {"<> within 13 digits", KernelNotEqual, "1", "1.00000000000001", 0, "0"},
        {"< ", KernelLess, "-2", "1", 0, "1"},
        {"> within 13 digits", KernelGreater, "1.00000000000001", "1", 0, "0"},
        {"<= equal", KernelLessEqual, "4", "4", 0, "1"},
        {">= less", KernelGreaterEqual, "3", "4", 0, "0"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row name in
    // the message tells which one failed.
    for (const auto& r : rows) {
        const Outcome o = Binary(r.kernel, r.a, r.b);
        EXPECT_EQ(o.status, r.status) << r.name;
        EXPECT_EQ(o.value, Want(r.value)) << r.name;
    }
}

// The value -2.5 separates the integer kernels: Intg goes down to -3, Int cuts to -2, Frac keeps
// -0.5 and rounding goes away from zero to -3. The noise rows bracket its limit: trailing digits
// 09 after a run of zeros are dropped, while 1.0000000000001, whose last two of fifteen digits are
// 10, stays.
TEST(RealKernels, GuardTableOfTheOneOperandOpcodes)
{
    const struct {
        const char* name;
        std::uint16_t (*kernel)(BcdUnpacked*);
        const char* a;
        std::uint16_t status;
        // The root of 2 is written with fourteen digits because 1.414213562373095 rounds at
        // fifteen to 1.41421356237310, and the final zero is left off.
        const char* value;
    } rows[] = {
        {"sqrt 2", KernelSqrt, "2", 0, "1.4142135623731"},
        {"sqrt -1", KernelSqrt, "-1", 17, "E17"},
        {"sqrt 0", KernelSqrt, "0", 0, "0"},
        {"0!", KernelFactorial, "0", 0, "1"},
        {"5!", KernelFactorial, "5", 0, "120"},
        {"2.5! refused", KernelFactorial, "2.5", 16, "E16"},
        {"-1! refused", KernelFactorial, "-1", 16, "E16"},
        {"69!", KernelFactorial, "69", 0, "1.71122452428141E98"},
        {"abs -2.5", KernelAbs, "-2.5", 0, "2.5"},
        {"negate 0", KernelNegate, "0", 0, "0"},
        {"negate 2", KernelNegate, "2", 0, "-2"},
        {"sign -0.001", KernelSign, "-0.001", 0, "-1"},
        {"sign 0", KernelSign, "0", 0, "0"},
        {"Intg -2.5", KernelIntg, "-2.5", 0, "-3"},
        {"Int -2.5", KernelInt, "-2.5", 0, "-2"},
        {"Frac -2.5", KernelFrac, "-2.5", 0, "-5E-1"},
        {"round -2.5", KernelRoundInt, "-2.5", 0, "-3"},
        {"round 2.49", KernelRoundInt, "2.49", 0, "2"},
        {"round 0", KernelRoundInt, "0", 0, "0"},
        {"Not 0", KernelLogicalNot, "0", 0, "1"},
        {"Not 3", KernelLogicalNot, "3", 0, "0"},
        {"noise 0.999999999999991", KernelCleanNoise, "0.999999999999991", 0, "1"},
        {"noise 1.00000000000009", KernelCleanNoise, "1.00000000000009", 0, "1"},
        {"noise 1.0000000000001 stays", KernelCleanNoise, "1.0000000000001", 0, "1.0000000000001"},
        {"square 1.5", KernelSquare, "1.5", 0, "2.25"},
        // Guards of the function kernels (their routines answer later).
        {"ln 0", KernelLn, "0", 3, "E3"},
        {"ln -1", KernelLn, "-1", 17, "E17"},
        {"log 0", KernelLog, "0", 3, "E3"},
        {"log -1", KernelLog, "-1", 17, "E17"},
        {"ln(1 + x) below -1", KernelLnOnePlus, "-1.5", 17, "E17"},
        {"log(1 + x) below -1", KernelLogOnePlus, "-1.5", 17, "E17"},
        {"10^0 - 1", KernelPow10MinusOne, "0", 0, "0"},
        {"atanh 1", KernelAtanh, "1", 3, "E3"},
        {"atanh -1", KernelAtanh, "-1", 3, "E3"},
        {"atanh 1.5", KernelAtanh, "1.5", 17, "E17"},
        {"acosh 0.5", KernelAcosh, "0.5", 17, "E17"},
    };
    for (const auto& r : rows) {
        const Outcome o = Unary(r.kernel, r.a);
        EXPECT_EQ(o.status, r.status) << r.name;
        EXPECT_EQ(o.value, Want(r.value)) << r.name;
    }
}

// The three large-angle rows are one angle in three units: 9E9 degrees / 180 is 50000000 half
// turns, which is 157079632.679489 radians or 1E10 grads. A change to the limit in one unit
// therefore needs matching changes in the others. The limit holds for negative angles too.
TEST(RealKernels, AngleGuardsAndConversions)
{
    const struct {
        const char* name;
        std::uint16_t (*kernel)(BcdUnpacked*, int);
        const char* a;
        // For the trigonometric kernels this is the unit of the angle; for the KernelFrom...
        // conversions it is the target unit, the source being fixed by the kernel. Unit 3 is out
        // of range and gives error 8 in both groups.
        int unit;
        std::uint16_t status;
        const char* value;
    } rows[] = {
        {"sin 9E9 degrees", KernelSin, "9E9", 0, 16, "E16"},
        {"sin -9E9 degrees", KernelSin, "-9E9", 0, 16, "E16"},
        {"cos 50000000 pi radians", KernelCos, "157079632.679489", 1, 16, "E16"},
        {"tan 1E10 grads", KernelTan, "1E10", 2, 16, "E16"},
        {"sin in unit 3", KernelSin, "1", 3, 8, "E8"},
        {"asin 1.5", KernelAsin, "1.5", 0, 17, "E17"},
        {"acos -1.5", KernelAcos, "-1.5", 1, 17, "E17"},
        {"180 degrees to radians", KernelFromDegrees, "180", 1, 0, "3.14159265358979"},
        {"180 degrees to grads", KernelFromDegrees, "180", 2, 0, "200"},
        {"180 degrees to degrees", KernelFromDegrees, "180", 0, 0, "180"},
        {"degrees to unit 3", KernelFromDegrees, "180", 3, 8, "E8"},
        {"pi radians to degrees", KernelFromRadians, "3.14159265358979", 0, 0, "180"},
        {"1 radian to grads", KernelFromRadians, "1", 2, 0, "63.6619772367581"},
        {"radians to radians", KernelFromRadians, "2", 1, 0, "2"},
        {"100 grads to degrees", KernelFromGrads, "100", 0, 0, "90"},
        {"200 grads to radians", KernelFromGrads, "200", 1, 0, "3.14159265358979"},
        {"grads to grads", KernelFromGrads, "7", 2, 0, "7"},
    };
    for (const auto& r : rows) {
        const Outcome o = Angle(r.kernel, r.a, r.unit);
        EXPECT_EQ(o.status, r.status) << r.name;
        EXPECT_EQ(o.value, Want(r.value)) << r.name;
    }
}

TEST(RealKernels, FunctionKernelsRoundTheRoutinesResults)
{
    // The routines' 23 digits, rounded half away from zero to fifteen; marks
    // (overflow, domain) pass unchanged.
    const struct {
        // These rows have no status column, because even a marked result returns 0. Overflow can
        // be read from the mark in the value alone: e^3000 is about 1E1302 and comes back marked
        // with status 0.
        const char* name;
        std::uint16_t (*kernel)(BcdUnpacked*);
        const char* a;
        // Expected values show where rounding to fifteen digits decides the result. tanh 26
        // differs from 1 by about 5E-23 and becomes exactly 1; cosh 0.001 is 1 + 5E-7 + 4.2E-14,
        // of which the last term survives as the final 4.
        const char* value;
    } unary[] = {
        {"log 0.1", KernelLog, "0.1", "-1"},
        {"ln 2", KernelLn, "2", "0.693147180559945"},
        {"log(1 + 9.99)", KernelLogOnePlus, "9.99", "1.04099769242349"},
        {"ln(1 + -1)", KernelLnOnePlus, "-1", "marked"},
        {"10^-2", KernelPow10, "-2", "0.01"},
        {"10^x - 1 of -1E-10", KernelPow10MinusOne, "-1E-10", "-2.30258509272895E-10"},
        {"e^1", KernelExp, "1", "2.71828182845905"},
        {"e^3000", KernelExp, "3000", "marked"},
        {"sinh 1E-7 (series)", KernelSinh, "1E-7", "1.00000000000000E-7"},
        {"sinh -2303", KernelSinh, "-2303", "marked"},
        {"cosh 0.001", KernelCosh, "0.001", "1.00000050000004"},
        {"tanh 26", KernelTanh, "26", "1"},
        {"asinh 1E25", KernelAsinh, "1E25", "58.2577745054111"},
        {"asinh -1", KernelAsinh, "-1", "-0.881373587019543"},
        {"acosh 1", KernelAcosh, "1", "0"},
        {"atanh 0.5", KernelAtanh, "0.5", "0.549306144334055"},
    };
    for (const auto& r : unary) {
        const Outcome o = Unary(r.kernel, r.a);
        EXPECT_EQ(o.status, 0) << r.name;
        EXPECT_EQ(o.value, Want(r.value)) << r.name;
    }
    const struct {
        const char* name;
        std::uint16_t (*kernel)(BcdUnpacked*, int);
        const char* a;
        int unit;
        // The atan row in grads checks a result just short of a right angle: 100 - 1E-10 x 200 /
        // pi is 100 - 6.3662E-9, so 99.9999999936338.
        const char* value;
    } angles[] = {
        {"sin 30 degrees", KernelSin, "30", 0, "0.5"},
        {"cos 120 degrees", KernelCos, "120", 0, "-0.5"},
        {"tan 90 degrees", KernelTan, "90", 0, "marked"},
        // pi to fifteen digits less two right angles of pi to fourteen: the
        // leading thirteen digits cancel, the remainder is exactly 0.
        {"sin pi radians", KernelSin, "3.14159265358979", 1, "0"},
        {"tan 50 grads", KernelTan, "50", 2, "1"},
        {"asin 0.5 in degrees", KernelAsin, "0.5", 0, "30"},
        {"acos -1 in radians", KernelAcos, "-1", 1, "3.14159265358979"},
        {"atan 1 in radians", KernelAtan, "1", 1, "0.785398163397448"},
        {"atan 1E10 in grads", KernelAtan, "1E10", 2, "99.9999999936338"},
    };
    for (const auto& r : angles) {
        const Outcome o = Angle(r.kernel, r.a, r.unit);
        EXPECT_EQ(o.status, 0) << r.name;
        EXPECT_EQ(o.value, Want(r.value)) << r.name;
    }
    EXPECT_EQ(Binary(KernelPower, "2", "10").value, Want("1024"));
    // A negative base is accepted with an integer exponent. The guard table has the opposite case,
    // -8 ^ 0.333333333333333, which is refused with error 16.
    EXPECT_EQ(Binary(KernelPower, "-2", "3").value, Want("-8"));
    EXPECT_EQ(Binary(KernelPower, "10", "1000").value, "marked");
    // KernelAtan2 takes x first and y second and puts the angle in x. With both at -1 the quotient
    // y / x is 1, as for 45 degrees, so -135 shows that the signs choose the quadrant.
    BcdUnpacked x = W("-1"), y = W("-1");
    EXPECT_EQ(KernelAtan2(&x, &y, 0), 0);
    EXPECT_EQ(Text(x), Want("-135"));
}

// Points with a zero coordinate, where y / x is 0 or cannot be formed. In radians the half turn is
// 3.1415926535898, twice the right angle 1.5707963267949, and so differs in the last digit from
// the 3.14159265358979 that 180 degrees converts to. The origin has no direction and gives error
// 3.
TEST(RealKernels, AngleOfAPointOnTheAxes)
{
    const struct {
        const char* x;
        const char* y;
        int unit;
        std::uint16_t status;
        const char* value;
    } rows[] = {
        {"-1", "0", 0, 0, "180"},  {"2", "0", 0, 0, "0"},     {"0", "-2", 0, 0, "-90"},
        {"0", "5", 2, 0, "100"},   {"-3", "0", 1, 0, "3.1415926535898"}, {"0", "0", 0, 3, "E3"},
        {"0", "1", 1, 0, "1.5707963267949"},
    };
    for (const auto& r : rows) {
        // Both coordinates are rebuilt for each row because the kernel replaces x with the angle.
        BcdUnpacked x = W(r.x), y = W(r.y);
        EXPECT_EQ(KernelAtan2(&x, &y, r.unit), r.status) << r.x << "," << r.y;
        EXPECT_EQ(Text(x), Want(r.value)) << r.x << "," << r.y;
    }
}

// An error operand must come out with its own number, whichever side it is on, so that the first
// cause of a failed calculation survives later steps.
TEST(RealKernels, ErrorOperandsPassThrough)
{
    // First operand: its number, nothing changes.
    BcdUnpacked a = ErrorForm(8);
    const BcdUnpacked one = W("1");
    EXPECT_EQ(KernelAdd(&a, &one), 8);
    EXPECT_EQ(KernelErrorNumber(&a), 8);
    // Second operand: copied over the first.
    BcdUnpacked b = W("2");
    const BcdUnpacked e = ErrorForm(17);
    EXPECT_EQ(KernelMultiply(&b, &e), 17);
    // Compares all twelve bytes, so the error operand has to be copied whole; a fresh error form
    // with the same number but other middle bytes would not pass in general.
    EXPECT_EQ(std::memcmp(b.b, e.b, 12), 0);
    BcdUnpacked c = W("2");
    // The comparison writes too: an error in the second operand replaces the first. Code that
    // still needs its left operand after a comparison must allow for this.
    EXPECT_EQ(KernelCompare(&c, &e), kClassError);
    EXPECT_EQ(std::memcmp(c.b, e.b, 12), 0);
    EXPECT_EQ(KernelSignClass(&e), kClassError);
    EXPECT_EQ(KernelZeroTest(&e), kClassError);
    // The exponent kernel has no separate status, so an error operand shows up as 5000, far
    // outside the exponents of the numbers used in these tests.
    EXPECT_EQ(KernelExponent(&e), 5000);
    BcdUnpacked f = ErrorForm(3);
    EXPECT_EQ(KernelSin(&f, 9), 3); // the error wins over the bad unit
}

TEST(RealKernels, ConstantsAndSmallValues)
{
    const struct {
        BcdUnpacked* (*make)(BcdUnpacked*);
        // Twelve bytes as hex: a zero nibble, the digits, then the exponent word with its low byte
        // first. The word is decimal digits, 1000 for exponent 0 and 5000 more for a negative
        // number. So 0410 at the end of 32767 is 1004, exponent 4; 0460 is 6004, the same exponent
        // with a minus; 9909 is 0999, exponent -1. Pi is held to fourteen digits.
        const char* hex;
    } rows[] = {
        {KernelZero, "000000000000000000000000"},      {KernelOne, "010000000000000000000010"},
        {KernelInt16Max, "032767000000000000000410"},  {KernelInt16Min, "032768000000000000000460"},
        {KernelInt32Max, "021474836470000000000910"},  {KernelInt32Min, "021474836480000000000960"},
        {KernelPi, "031415926535898000000010"},        {KernelQuarterPi, "078539816339745000009909"},
    };
    for (const auto& r : rows) {
        BcdUnpacked w;
        // Filling with 77 first exposes a maker that leaves some byte unwritten: the old pattern
        // would appear in the hex text.
        std::memset(w.b, 0x77, sizeof w.b);
        EXPECT_EQ(BytesToHex(r.make(&w)->b, 12), r.hex);
    }
    BcdUnpacked w;
    // Ten is the largest value accepted and must be normalised to digit 1 with exponent 1, hence
    // the ending 0110 (word 1001). Eleven is refused below with 16, and the target then holds the
    // error form.
    EXPECT_EQ(MakeSmallReal(10, &w), 0);
    EXPECT_EQ(BytesToHex(w.b, 12), "010000000000000000000110");
    EXPECT_EQ(MakeSmallReal(7, &w), 0);
    EXPECT_EQ(UnpackedToText(w), Want("7"));
    EXPECT_EQ(MakeSmallReal(11, &w), 16);
    EXPECT_EQ(KernelErrorNumber(&w), 16);
    // An error form changes bytes 0, 10 and 11 only.
    std::memset(w.b, 0x33, sizeof w.b);
    // 0x12345 does not fit in sixteen bits. The number stored and returned is 16, not the low half
    // 0x2345; 16 is 0x0010, which appears low byte first as 1000.
    EXPECT_EQ(MakeErrorReal(0x12345, &w), 16);
    EXPECT_EQ(BytesToHex(w.b, 12), "F03333333333333333331000");
}

TEST(RealKernels, DigitKernels)
{
    const struct {
        const char* a;
        // Position of the digit that decides the rounding, so n - 1 digits are kept: 1.235 with 4
        // looks at the 5 and gives 1.24. With 1 nothing is kept, so 5 carries to 10 and 4 falls to
        // 0. Both 0 and 16 are refused, except that a zero value passes even with 16.
        std::uint16_t n;
        // Selects rounding up, which still looks at digit n alone: 1.231 with 4 goes up to 1.24,
        // but 1.2301 stays 1.23 because its fourth digit is 0, although a 1 follows.
        bool up;
        std::uint16_t status;
        const char* value;
    } rows[] = {
        {"1.23456", 4, false, 0, "1.23"}, {"1.235", 4, false, 0, "1.24"},  {"1.23456", 16, false, 16, "E16"},
        {"1.23456", 0, false, 16, "E16"}, {"0", 16, false, 0, "0"},        {"9.996", 4, false, 0, "10"},
        {"-1.235", 4, false, 0, "-1.24"}, {"1.2301", 4, true, 0, "1.23"},  {"1.231", 4, true, 0, "1.24"},
        {"5", 1, false, 0, "10"},         {"4", 1, false, 0, "0"},
    };
    for (const auto& r : rows) {
        BcdUnpacked w = W(r.a);
        const std::uint16_t status = r.up ? KernelRoundUpDigits(&w, r.n) : KernelRoundDigits(&w, r.n);
        EXPECT_EQ(status, r.status) << r.a << " " << r.n;
        EXPECT_EQ(Text(w), Want(r.value)) << r.a << " " << r.n;
    }
    const struct {
        const char* a;
        // The power of ten to add to the exponent. Too large a result is error 3, too small a one
        // becomes 0 with status 0, and a zero value stays 0 whatever the power.
        std::int16_t n;
        std::uint16_t status;
        const char* value;
    } scales[] = {
        {"5", 3, 0, "5000"}, {"0", 1999, 0, "0"}, {"5", 1999, 3, "E3"}, {"5", -1999, 0, "0"}, {"5", 998, 0, "5E998"},
    };
    for (const auto& r : scales) {
        BcdUnpacked w = W(r.a);
        EXPECT_EQ(KernelScalePow10(&w, r.n), r.status) << r.a << " " << r.n;
        EXPECT_EQ(Text(w), Want(r.value)) << r.a << " " << r.n;
    }
}

TEST(RealKernels, IntegerConversionsAndTests)
{
    const struct {
        const char* a;
        std::uint16_t status;
        // A refused conversion leaves the target alone, so those rows expect the 99 it was preset
        // to. The range is tested before the fraction is cut: 32767.5 is refused although cutting
        // would give 32767, whereas 32766.9 is accepted as 32766.
        int value;
    } rows16[] = {
        {"32766.9", 0, 32766}, {"32767", 0, 32767}, {"32767.5", 16, 99}, {"-32768.5", 16, 99},
        {"-32768", 0, -32768}, {"-2.7", 0, -2},     {"0.5", 0, 0},
    };
    for (const auto& r : rows16) {
        const BcdUnpacked w = W(r.a);
        std::int16_t out = 99;
        EXPECT_EQ(KernelToInt16(&w, &out), r.status) << r.a;
        EXPECT_EQ(out, r.value) << r.a;
    }
    const BcdUnpacked big = W("2147483646.9");
    std::int32_t out32 = 0;
    EXPECT_EQ(KernelToInt32(&big, &out32), 0);
    EXPECT_EQ(out32, 2147483646);
    const BcdUnpacked tooBig = W("2147483647.9");
    EXPECT_EQ(KernelToInt32(&tooBig, &out32), 16);
    // Still the value from the accepted conversion above, which shows that the refused one did not
    // write.
    EXPECT_EQ(out32, 2147483646);
    BcdUnpacked w;
    KernelFromInt16(-32768, &w);
    EXPECT_EQ(UnpackedToText(w), Want("-32768"));
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, and the minus sign in
    // C++ is an operator applied to the literal afterwards.
    KernelFromInt32(-2147483647 - 1, &w);
    EXPECT_EQ(UnpackedToText(w), Want("-2147483648"));

    const BcdUnpacked a = W("-0.05"), z = W("0");
    // -0.05 is -5E-2, so the exponent counts from the first nonzero digit. Zero has no such digit
    // and reports 0, which is also the exponent of 1 to 9; callers must use the zero test to tell
    // them apart.
    EXPECT_EQ(KernelExponent(&a), -2);
    EXPECT_EQ(KernelExponent(&z), 0);
    EXPECT_EQ(KernelSignClass(&a), 2);
    EXPECT_EQ(KernelSignClass(&z), 1);
    EXPECT_EQ(KernelZeroTest(&z), 1);
    EXPECT_EQ(KernelZeroTest(&a), 6);
    EXPECT_EQ(KernelKind(&a), 4);
    BcdUnpacked x = W("2"), y = W("2");
    EXPECT_EQ(KernelSameValue(&x, &y), 1);
    // Code 4 stands for a first operand greater than the second, here 2 against -0.05.
    EXPECT_EQ(KernelCompare(&x, &a), 4);
}

// ---------------------------------------------------------------- 15 digits against 23

// Rounds a 23-digit extended form half away from zero at digit 16 (digit by
// digit, independent of the core's rounding step) and narrows it.
BcdUnpacked RoundedByHand(const BcdExtended& x)
{
    // Indexed from 1 to match the digit numbers in the text; element 0 stays unused.
    int digits[24] = {};
    for (int k = 1; k <= 23; ++k) {
        const int pos = k; // nibble k of bytes 0-11 (nibble 0 is the high nibble of byte 0)
        const std::uint8_t byte = x.b[pos / 2];
        // Digits start at nibble 1, so even positions are high nibbles and odd ones low nibbles:
        // digit 1 is the low half of byte 0, digit 2 the high half of byte 1, digit 23 the low
        // half of byte 11.
        digits[k] = (pos % 2 == 0) ? (byte >> 4) : (byte & 0x0F);
    }
    std::uint16_t word = ExponentWord(x);
    // Digit 16 alone decides. At 5 or more the rest is at least half a unit, whatever digits 17 to
    // 23 are. The sign sits in the exponent word, so raising the digits moves negative numbers
    // away from zero as well.
    if (digits[16] >= 5) {
        int k = 15;
        while (k >= 1 && digits[k] == 9) digits[k--] = 0;
        if (k >= 1) {
            ++digits[k];
        } else { // 9.99..9 became 10: one digit, exponent up by one
            digits[1] = 1;
            // The word holds decimal digits in nibbles, so adding 1 directly would turn 0x1009
            // into 0x100A. It is decoded to 1009, raised to 1010, and the text "1010" is read back
            // as hex to give 0x1010.
            const std::string w = std::to_string(((word >> 12) & 0xF) * 1000 + ((word >> 8) & 0xF) * 100 +
                                                 ((word >> 4) & 0xF) * 10 + (word & 0xF) + 1);
            word = static_cast<std::uint16_t>(std::stoi(w, nullptr, 16));
        }
    }
    // Must start as zeros: the loop below ORs the digits in, the high nibble of byte 0 has to stay
    // free of a mark, and bytes 8 and 9, past digit 15, are part of the later twelve-byte
    // comparison.
    BcdUnpacked out{};
    for (int k = 1; k <= 15; ++k) {
        const std::uint8_t d = static_cast<std::uint8_t>(digits[k]);
        if (k % 2 == 0)
            out.b[k / 2] |= static_cast<std::uint8_t>(d << 4);
        else
            out.b[k / 2] |= d;
    }
    SetExponentWord(out, word);
    return out;
}

// Makes a nonzero number of one to fifteen digits, so that it fits the unpacked form without
// rounding.
std::string RandomNumberText(std::mt19937_64& rng)
{
    // Exponents within 60 either way keep products and quotients to roughly 1E122 at most, so the
    // tests can demand status 0 for every operation.
    std::uniform_int_distribution<int> digitCount(1, 15), digit(0, 9), exponent(-60, 60), coin(0, 1);
    std::string s = coin(rng) ? "-" : "";
    // The remainder by 9 maps to 1 to 9, so the first digit is never 0. This also means a divisor
    // is never zero. A 1 comes up twice as often, from both 0 and 9.
    s += static_cast<char>('1' + digit(rng) % 9);
    s += '.';
    const int n = digitCount(rng);
    for (int i = 1; i < n; ++i) s += static_cast<char>('0' + digit(rng));
    return s + "E" + std::to_string(exponent(rng));
}

// Feeds the same operands to a kernel and to the core routine, rounds the core's 23 digits with
// RoundedByHand, and requires identical bytes. The expected value thus shares the core's
// arithmetic but not the kernel's rounding.
TEST(RealKernels, FifteenDigitResultsAreTheCoresResultsRoundedHalfAwayFromZero)
{
    using Kernel = std::uint16_t (*)(BcdUnpacked*, const BcdUnpacked*);
    using Core = void (*)(BcdExtended*, BcdExtended*);
    const struct {
        const char* name;
        Kernel kernel;
        Core core;
    } ops[] = {
        {"add", KernelAdd, [](BcdExtended* a, BcdExtended* b) { RomAdd(a, b); }},
        {"subtract", KernelSubtract, [](BcdExtended* a, BcdExtended* b) { RomSubtract(a, b); }},
        {"multiply", KernelMultiply, [](BcdExtended* a, BcdExtended* b) { RomMultiply(a, b); }},
        {"divide", KernelDivide, [](BcdExtended* a, BcdExtended* b) { RomDivide(a, b); }},
    };
    // A fixed seed repeats the same operands on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937_64 rng(0x5EED);
    int compared = 0;
    for (int i = 0; i < 3000; ++i) {
        const BcdUnpacked a = W(RandomNumberText(rng));
        const BcdUnpacked b = W(RandomNumberText(rng));
        for (const auto& op : ops) {
            // Widened again for each operation because the core routine leaves its result in xa.
            BcdExtended xa, xb;
            RomWiden(&a, &xa);
            RomWiden(&b, &xb);
            op.core(&xa, &xb);
            const BcdUnpacked want = RoundedByHand(xa);
            BcdUnpacked got = a;
            ASSERT_EQ(op.kernel(&got, &b), 0);
            // Comparing bytes instead of text also catches a stray digit past the fifteenth or a
            // wrong sign in the exponent word. ASSERT ends the test at the first mismatch, whose
            // message gives the operands and the unrounded core result.
            ASSERT_EQ(BytesToHex(got.b, 12), BytesToHex(want.b, 12))
                << op.name << " " << UnpackedToText(a) << " " << UnpackedToText(b) << " core " << ExtToText(xa);
            ++compared;
        }
    }
    // 3000 operand pairs times four operations; guards against a table or loop that was shortened
    // unnoticed.
    EXPECT_EQ(compared, 12000);
}

TEST(RealKernels, SquareRootIsTheCoresRootRounded)
{
    std::mt19937_64 rng(0xB00);
    for (int i = 0; i < 2000; ++i) {
        std::string text = RandomNumberText(rng);
        // A negative operand would be refused with error 17 and never reach the root, so the sign
        // is removed.
        if (text[0] == '-') text.erase(0, 1);
        const BcdUnpacked a = W(text);
        BcdExtended x;
        RomWiden(&a, &x);
        RomSqrt(&x);
        BcdUnpacked got = a;
        ASSERT_EQ(KernelSqrt(&got), 0);
        ASSERT_EQ(BytesToHex(got.b, 12), BytesToHex(RoundedByHand(x).b, 12)) << text;
    }
}

} // namespace

}  // namespace real_kernels_test
