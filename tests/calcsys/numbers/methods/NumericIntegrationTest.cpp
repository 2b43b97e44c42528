// The integral: values with both orders of the limits, the closed form of
// ln X, the points never taken at a piece's end, and every way it fails.
#include "MethodTestSupport.h"

#include "calcsys/eval/methods/MethodCommands.h"
#include "calcsys/numbers/methods/NumericIntegration.h"

namespace numeric_integration_test {

namespace {

constexpr int kSetupEndsIntegrand = 74;

struct Integral {
    int rc = 0;
    complex_bcd value{};
};

class NumericIntegrationTest : public MethodTest {
protected:
    static Integral Integrate(const char* text, const char* a, const char* b, const char* tolerance = "0")
    {
        MethodText m(text);
        const oneside_bcd lo = Num(a), hi = Num(b), tol = Num(tolerance);
        Integral i{};
        i.rc = IntegrateGaussKronrod(&lo, &hi, &tol, &i.value, &m.pos, &m.cell, &m.stacks);
        return i;
    }
};

TEST_F(NumericIntegrationTest, SquareBothWaysAndAnEmptyInterval)
{
    const Integral up = Integrate("X*X,0,3)", "0", "3");
    ASSERT_EQ(up.rc, 1);
    EXPECT_CLOSE(up.value, 9);
    const Integral down = Integrate("X*X,3,0)", "3", "0");
    ASSERT_EQ(down.rc, 1);
    EXPECT_CLOSE(down.value, -9);
    ResetMethodEvaluationCount();
    const Integral empty = Integrate("X*X,2,2)", "2", "2");
    ASSERT_EQ(empty.rc, 1);
    EXPECT_EQ(AsDouble(empty.value), 0.0);
    EXPECT_EQ(MethodEvaluationCount(), 0u);
}

TEST_F(NumericIntegrationTest, LnOfXAloneHasItsClosedForm)
{
    const Integral e = Integrate("\x85X,1,e)", "1", "2.71828182845904");
    ASSERT_EQ(e.rc, 1);
    EXPECT_CLOSE(e.value, 1);
    EXPECT_EQ(MethodEvaluationCount(), 0u);
    const Integral negative = Integrate("\x85X,~1,1)", "-1", "1");
    EXPECT_EQ(negative.rc, 0);
    EXPECT_EQ(ValueErrorCode(&negative.value), kErrNonReal);
    // Anything more than X behind ln is integrated numerically.
    const Integral numeric = Integrate("\x85(X),1,2)", "1", "2");
    ASSERT_EQ(numeric.rc, 1);
    EXPECT_NEAR(AsDouble(numeric.value), 2 * std::log(2.0) - 1, 1e-9);
    EXPECT_GT(MethodEvaluationCount(), 0u);
}

TEST_F(NumericIntegrationTest, NoPointIsTakenAtAnEndOfAPiece)
{
    // X/X fails only at 0: an end of [0, 1] and of [-1, 0], never a point of theirs.
    for (const char* a : {"0", "-1"}) {
        const Integral i = Integrate("X/X,0,1)", a, a[0] == '0' ? "1" : "0");
        ASSERT_EQ(i.rc, 1) << a;
        EXPECT_CLOSE(i.value, 1);
    }
}

// The pieces at the lower limit keep their width down to the deepest level,
// where the last one changes the total by less than the tolerance and is
// accepted: an integrable end singularity has its integral.
TEST_F(NumericIntegrationTest, AnEndSingularityIsHalvedDownToTheDeepestLevel)
{
    const Integral i = Integrate("1/\x86X,0,1)", "0", "1");
    ASSERT_EQ(i.rc, 1);
    EXPECT_NEAR(AsDouble(i.value), 2, 1e-5);
}

TEST_F(NumericIntegrationTest, ATightToleranceHalvesPieces)
{
    ResetMethodEvaluationCount();
    const Integral i = Integrate("\x81X,0,20)", "0", "20", "1E-12");
    ASSERT_EQ(i.rc, 1);
    EXPECT_NEAR(AsDouble(i.value), 1 - std::cos(20.0), 1e-9);
    EXPECT_GT(MethodEvaluationCount(), 15u);
    EXPECT_EQ(MethodEvaluationCount() % 15, 0u);
}

TEST_F(NumericIntegrationTest, FailuresAndTheirErrors)
{
    struct Case {
        const char* text;
        const char* a;
        const char* b;
        const char* tolerance;
        unsigned error;
    } cases[] = {
        {"1/(X-0.5),0,1)", "0", "1", "0", kErrMath},                       // the integrand fails at the centre
        // A jump of 1E5 at 0.01 keeps its pieces above their share down to depth 47,
        // where the last piece still moves the total by more than the tolerance.
        {"1e5*(X>0.01),0,1)", "0", "1", "1E-10", kErrTimeOut},
        // Divergent at the lower limit: its pieces there go down to the deepest level.
        {"1/X^2,0,1)", "0", "1", "0", kErrTimeOut},
        {"X*X:", "0", "1", "0", kErrSyntax},                                // not followed by ","
        {"X+),0,1)", "0", "1", "0", kErrSyntax},                            // the integrand's own error
        {"X,0,1)", "-9E99", "9E99", "0", kErrMath},                         // the width beyond the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Integral i = Integrate(c.text, c.a, c.b, c.tolerance);
        EXPECT_EQ(i.rc, 0);
        EXPECT_EQ(ValueErrorCode(&i.value), c.error);
    }
}

// At the left end of 1/X^2 on [0, 1] every left half has twice its parent's
// estimate: one growth a level, so a limit of n ends the integration on the
// piece at depth n. The halves of a smooth integrand shrink and never count.
TEST_F(NumericIntegrationTest, EstimatesGrowingPastTheLimitGiveMaError)
{
    for (const int limit : {1, 3, 10}) {
        SCOPED_TRACE(limit);
        ResetMethodEvaluationCount();
        MethodText m("1/X^2,0,1)");
        const oneside_bcd lo = Num("0"), hi = Num("1"), tol = Num("0");
        complex_bcd r{};
        EXPECT_EQ(IntegrateGaussKronrodWithGrowthLimit(&lo, &hi, &tol, &r, &m.pos, &m.cell, &m.stacks, limit), 0);
        EXPECT_EQ(ValueErrorCode(&r), kErrMath);
        EXPECT_EQ(MethodEvaluationCount(), 15u * static_cast<unsigned>(limit + 1));
    }
    MethodText smooth("\x81X,0,20)");
    const oneside_bcd lo = Num("0"), hi = Num("20"), tol = Num("1E-12");
    complex_bcd r{};
    ASSERT_EQ(IntegrateGaussKronrodWithGrowthLimit(&lo, &hi, &tol, &r, &smooth.pos, &smooth.cell, &smooth.stacks, 1),
              1);
    EXPECT_NEAR(AsDouble(r), 1 - std::cos(20.0), 1e-9);
}

TEST_F(NumericIntegrationTest, TheTextMayEndTheIntegrandWhenTheSetupSaysSo)
{
    SetupSetByte(kSetupEndsIntegrand, 1);
    const Integral i = Integrate("X*X", "0", "3");
    ASSERT_EQ(i.rc, 1);
    EXPECT_CLOSE(i.value, 9);
}

TEST_F(NumericIntegrationTest, RuleHelpers)
{
    oneside_bcd out{};
    const oneside_bcd two = Num("2"), six = Num("6"), zero = Num("0"), minus = Num("-1");
    EXPECT_EQ(HalfDifference(&two, &six, &out), 1);
    EXPECT_EQ(AsDouble(method_cell::Whole(out)), 2.0);
    EXPECT_EQ(HalfSum(&two, &six, &out), 1);
    EXPECT_EQ(AsDouble(method_cell::Whole(out)), 4.0);
    EXPECT_EQ(LnAntiderivative(&zero, &out), 1);
    EXPECT_EQ(AsDouble(method_cell::Whole(out)), 0.0);
    EXPECT_EQ(LnAntiderivative(&minus, &out), 0);
    EXPECT_EQ(ValueErrorCode(&out), kErrNonReal);
}

} // namespace

}  // namespace numeric_integration_test
