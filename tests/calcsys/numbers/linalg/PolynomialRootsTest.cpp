// Roots of quadratics and cubics: the order of the distinct roots, their
// multiplicities, real and complex mode, and every buffer freed.
#include "../../eval/EvalText.h"
#include "../ListArrays.h"
#include "tests/support/DecimalCellValue.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/linalg/PolynomialRoots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace polynomial_roots_test {

namespace {

constexpr int kSetupComplexMode = 42;

class PolynomialRootsTest : public HeapArraysTest {
protected:
    void TearDown() override
    {
        SetupResetItem(kSetupComplexMode);
        HeapArraysTest::TearDown();
    }

    struct Found {
        std::vector<std::string> roots, multiplicities; // or the error twice
        std::uint8_t layout = 0;
    };

    // p1 .. pn of the monic polynomial, in real (0) or complex (1) mode.
    static Found Roots(const std::vector<std::string>& p, int mode)
    {
        SetupSetByte(kSetupComplexMode, static_cast<std::uint8_t>(mode));
        complex_bcd coefficients = HeapList(p), roots{}, multiplicities{};
        const int ok = PolynomialRoots(static_cast<int>(p.size()), RefCellHandle(&coefficients.re), &roots,
                                       &multiplicities);
        Release({&coefficients});
        if (!ok) {
            EXPECT_EQ(Show(roots.re), Show(multiplicities.re));
            return {{Show(roots.re)}, {Show(multiplicities.re)}, 0};
        }
        Found f{Elements(roots), Elements(multiplicities), roots.re.b[0]};
        Release({&roots, &multiplicities});
        return f;
    }
};

TEST_F(PolynomialRootsTest, DistinctRootsInDecreasingOrderWithMultiplicities)
{
    struct Case {
        std::vector<std::string> p;
        std::vector<std::string> roots, multiplicities; // the same in both modes
    } cases[] = {
        {{"-3", "2"}, {"2", "1"}, {"1", "1"}},
        {{"-2", "1"}, {"1"}, {"2"}},
        {{"-6", "11", "-6"}, {"3", "2", "1"}, {"1", "1", "1"}},    // trigonometric
        {{"6", "11", "6"}, {"-1", "-2", "-3"}, {"1", "1", "1"}},   // Q = 0
        {{"0", "-3", "2"}, {"1", "-2"}, {"2", "1"}},               // R = 0
        {{"0", "0", "0"}, {"0"}, {"3"}},
        {{"-3", "3", "-1"}, {"1"}, {"3"}},
    };
    for (const Case& c : cases) {
        for (int mode : {0, 1}) {
            SCOPED_TRACE(::testing::PrintToString(c.p) + " mode " + std::to_string(mode));
            const Found f = Roots(c.p, mode);
            EXPECT_EQ(f.roots, Expected(c.roots));
            EXPECT_EQ(f.multiplicities, Expected(c.multiplicities));
            EXPECT_EQ(f.layout, mode ? 0xB0 : 0x30);
        }
    }
}

// Roots at the ends of the number range: each shown where it is a number, Ma
// ERROR where one is above the numbers, 0 where one is below them (as any
// result below 1E-99 is) unless that makes two roots one. x^2 + 1E99 x + 1
// showed -1E99 and 0.
TEST_F(PolynomialRootsTest, RootsAtTheEndsOfTheRangeOrMaError)
{
    struct Case {
        std::vector<std::string> p;
        std::vector<std::string> roots;
    } cases[] = {
        {{"1E99", "1"}, {"-1E-99", "-1E99"}},
        {{"9E99", "1"}, {"0", "-9E99"}},     // the small root, -1.1E-100, is below the numbers
        {{"2.54578188384537E52", "1.6E-63"}, {"0", "-2.54578188384537E52"}},
        {{"9E99", "10"}, {"-1.11111111111111E-99", "-9E99"}},
        {{"0", "-4E-98"}, {"2E-49", "-2E-49"}},
        {{"0", "0", "1E-99"}, {"-1E-33"}},
        {{"9E99", "1", "0"}, {"ERR 3"}},    // 0 and -1.1E-100 would show as a double 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.p));
        const bool error = c.roots[0].rfind("ERR", 0) == 0;
        EXPECT_EQ(Roots(c.p, 0).roots, error ? c.roots : Expected(c.roots));
    }
}

// Two roots 1E-7 apart whose discriminant's products leave the range: the rounding of those
// products took the discriminant to 0, and the two showed as one double root halfway between.
// A discriminant that is 0 to every digit still gives its double root. (A cubic's two roots
// 1E-7 apart show, at every scale: CubicRootVectors.ANearDoubleRootShowsTheSameAtEveryScale.)
TEST_F(PolynomialRootsTest, RootsCloseTogetherBeyondTheProductsRangeAreNotMadeOne)
{
    struct Case {
        std::vector<std::string> p;
        std::vector<std::string> roots, multiplicities;
    } cases[] = {
        // 5.00000001E49 and 5E49 (it gave Ma ERROR)
        {{"-1.000000001E50", "2.500000005E99"}, {"5.00000001E49", "5E49"}, {"1", "1"}},
        // (x - 2E20)^2 (x - 1E20)
        {{"-5E20", "8E40", "-4E60"}, {"2E20", "1E20"}, {"2", "1"}},
        // (x - 5E49)^2
        {{"-1E50", "2.5E99"}, {"5E49"}, {"2"}},
    };
    for (const Case& c : cases) {
        for (int mode : {0, 1}) {
            SCOPED_TRACE(::testing::PrintToString(c.p) + " mode " + std::to_string(mode));
            const bool error = c.roots[0].rfind("ERR", 0) == 0;
            const Found f = Roots(c.p, mode);
            EXPECT_EQ(f.roots, error ? c.roots : Expected(c.roots));
            EXPECT_EQ(f.multiplicities, error ? c.multiplicities : Expected(c.multiplicities));
        }
    }
}

// The cubic with -6.55036893705407E20, -6.55036801779193E20 and 6E-95, whose two roots agree to 7
// digits and whose discriminant's products leave the range, gave Ma ERROR: each of its three roots
// is shown once, in decreasing order, to 10 digits (the roots from mpmath's polyroots).
// A pair 5.000000005E49 +- 3.16188235075248E42 i whose discriminant's products leave the range and
// round to one value gave Ma ERROR: the exact discriminant, -3.999E85, gives the pair in complex
// mode, and real mode finds no real root.
TEST_F(PolynomialRootsTest, APairCloseToItsRealPartBeyondTheProductsRangeIsShown)
{
    const std::vector<std::string> p = {"-1.000000001E50", "2.50000000500001E99"};
    EXPECT_EQ(Roots(p, 1).roots, Expected({"5.000000005E49,3.16188235075248E42", "5.000000005E49,-3.16188235075248E42"}));
    EXPECT_EQ(Roots(p, 0).roots, std::vector<std::string>{"ERR 35"});
}

TEST_F(PolynomialRootsTest, RootsCloseTogetherBeyondTheProductsRangeShowToTenDigits)
{
    const long double want[] = {5.999999999999995338791458E-95L, -6.5503680177919295435E20L,
                                -6.5503689370540704565E20L};
    for (int mode : {0, 1}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        SetupSetByte(kSetupComplexMode, static_cast<std::uint8_t>(mode));
        complex_bcd coefficients = HeapList({"1.3100736954846E21", "4.29073271900167E41", "-2.574439631401E-53"});
        complex_bcd roots{}, multiplicities{};
        const int ok = PolynomialRoots(3, RefCellHandle(&coefficients.re), &roots, &multiplicities);
        Release({&coefficients});
        ASSERT_EQ(ok, 1) << Show(roots.re);
        EXPECT_EQ(Elements(multiplicities), Expected({"1", "1", "1"}));
        ASSERT_EQ(RefCellCount(&roots.re), 3);
        const std::uint8_t* cells = HandleHeapBlock(RefCellHandle(&roots.re));
        for (int k = 0; k < 3; ++k) {
            oneside_bcd re{};
            std::memcpy(re.b, cells + 12 * k, 12);
            re.b[0] &= mode == 1 ? 0x7F : 0xFF; // the complex mark of a complex-mode element
            const long double got = DecimalCellValue(re);
            EXPECT_LE(std::fabs(got - want[k]) / std::fabs(want[k]), 1e-10L)
                << "root " << k << " " << static_cast<double>(got);
        }
        Release({&roots, &multiplicities});
    }
}

TEST_F(PolynomialRootsTest, NonRealRootsByMode)
{
    // x^2 + 1.
    EXPECT_EQ(Roots({"0", "1"}, 0).roots, std::vector<std::string>{"ERR 35"});
    const Found pair = Roots({"0", "1"}, 1);
    EXPECT_EQ(pair.roots, Expected({"0,1", "0,-1"}));
    EXPECT_EQ(pair.multiplicities, Expected({"1", "1"}));
    // x^3 - 1: the real root alone, or with the pair -1/2 +- i sqrt(3)/2.
    EXPECT_EQ(Roots({"0", "0", "-1"}, 0).roots, Expected({"1"}));
    const Found three = Roots({"0", "0", "-1"}, 1);
    ASSERT_EQ(three.roots.size(), 3u);
    EXPECT_EQ(three.roots[0], Show("1"));
    EXPECT_EQ(three.roots[1].substr(0, three.roots[1].find(',')), Show("-1a2"));
    EXPECT_EQ(three.multiplicities, Expected({"1", "1", "1"}));
    // x^3 + x: only the root 0 in real mode.
    EXPECT_EQ(Roots({"0", "1", "0"}, 0).roots, Expected({"0"}));
    EXPECT_EQ(Roots({"0", "1", "0"}, 1).roots, Expected({"0,1", "0", "0,-1"}));
}

TEST_F(PolynomialRootsTest, BreakIsBreakErrorInBothCells)
{
    const BreakKey pressed;
    EXPECT_EQ(Roots({"-3", "2"}, 1).roots, std::vector<std::string>{"ERR 1"});
}

} // namespace

}  // namespace polynomial_roots_test
