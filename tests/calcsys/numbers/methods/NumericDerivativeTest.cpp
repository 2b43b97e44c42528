// d/dx( and d²/dx²(: values, exact zeros, the errors that end them, the
// retries with smaller steps and Time Out.
#include "MethodTestSupport.h"

#include "calcsys/eval/methods/MethodCommands.h"
#include "calcsys/numbers/methods/NumericDerivative.h"

namespace numeric_derivative_test {

namespace {

// rc is 1 with the result in value, or 0 with value holding an error that ValueErrorCode reads.
struct Derivative {
    int rc = 0;
    complex_bcd value{};
};

using Worker = int (*)(const oneside_bcd*, const oneside_bcd*, complex_bcd*, const TokByte**, TokenCell*,
                      EvalStacks*, std::uint32_t);

class NumericDerivativeTest : public MethodTest {
protected:
    // The worker differentiates at the cell made from x. The point repeated after the comma in
    // text only follows the expression as it would in a typed command, so a new case must keep the
    // two in step. Each run builds its own MethodText, so no read position or stack carries over
    // to the next.
    static Derivative Run(Worker worker, const char* text, const char* x, const char* tolerance)
    {
        MethodText m(text);
        const oneside_bcd at = Num(x), tol = Num(tolerance);
        Derivative d{};
        d.rc = worker(&at, &tol, &d.value, &m.pos, &m.cell, &m.stacks, 0);
        return d;
    }
    static Derivative First(const char* text, const char* x, const char* tolerance = "0")
    {
        return Run(NumericDerivative, text, x, tolerance);
    }
    static Derivative Second(const char* text, const char* x, const char* tolerance = "0")
    {
        return Run(NumericSecondDerivative, text, x, tolerance);
    }
};

// The first derivative is 3*2*2 = 12 and the second 6*2 = 12, so both workers share one expected
// value.
TEST_F(NumericDerivativeTest, CubeAtTwo)
{
    const Derivative d1 = First("X*X*X,2)", "2");
    ASSERT_EQ(d1.rc, 1);
    EXPECT_CLOSE(d1.value, 12);
    const Derivative d2 = Second("X*X*X,2)", "2");
    ASSERT_EQ(d2.rc, 1);
    EXPECT_CLOSE(d2.value, 12);
}

TEST_F(NumericDerivativeTest, AConstantHasExactlyZeroDerivatives)
{
    for (const Derivative& d : {First("7,5)", "5"), Second("7,5)", "5"), First("7,0)", "0")}) {
        ASSERT_EQ(d.rc, 1);
        // The low half of byte 1 is the leading digit, so this demands a true zero where a
        // closeness check would let a tiny remainder through.
        EXPECT_EQ(d.value.re.b[1] & 0x0F, 0);
        EXPECT_EQ(ValueErrorCode(&d.value), 0u);
    }
}

TEST_F(NumericDerivativeTest, ASyntaxErrorEndsBoth)
{
    for (const Derivative& d : {First("X+),2)", "2"), Second("X+),2)", "2")}) {
        EXPECT_EQ(d.rc, 0);
        EXPECT_EQ(ValueErrorCode(&d.value), kErrSyntax);
    }
}

TEST_F(NumericDerivativeTest, MaErrorNearXRetriesWithSmallerSteps)
{
    // The step check accepts h = 0.01 at 2; 2 - h is the pole, so the first
    // central difference retries with h = 0.001.
    const Derivative d = First("1000+1/(X-1.99),2)", "2");
    ASSERT_EQ(d.rc, 1) << ValueErrorCode(&d.value);
    // The slope is -1/(0.01*0.01) = -10000; the added 1000 drops out.
    EXPECT_NEAR(AsDouble(d.value), -10000, 1e-4);
}

TEST_F(NumericDerivativeTest, NoConvergenceIsTimeOut)
{
    // A central difference over h = 0.001 gives 0.2/0.002 = 100, and over 1E-6 already 10000, so
    // successive estimates never settle.
    const Derivative cusp = First("\x96X,0)", "0"); // the cube root's slope grows without end at 0
    EXPECT_EQ(cusp.rc, 0);
    EXPECT_EQ(ValueErrorCode(&cusp.value), kErrTimeOut);
    const Derivative corner = Second("\x97X,0)", "0");
    EXPECT_EQ(corner.rc, 0);
    EXPECT_EQ(ValueErrorCode(&corner.value), kErrTimeOut);
}

TEST_F(NumericDerivativeTest, CloseComparesRelativeToTheFirstValue)
{
    // The relative difference is 0.5/100 = 0.005, between the two tolerances; an absolute 0.5
    // would fail both.
    const oneside_bcd a = Num("100"), b = Num("100.5"), tight = Num("1E-3"), loose = Num("1E-2");
    EXPECT_EQ(DerivClose(&a, &b, &tight), 0);
    EXPECT_EQ(DerivClose(&a, &b, &loose), 1);
    EXPECT_EQ(CellExponent(&a), 2);
    const oneside_bcd small = Num("-0.00123"), zero = Num("0");
    EXPECT_EQ(CellExponent(&small), -3);
    // Zero reports one below -99, the exponent of 1E-99.
    EXPECT_EQ(CellExponent(&zero), -100);
}

} // namespace

}  // namespace numeric_derivative_test
