// The sinusoidal and logistic fits at their edges: the searches driven by a g
// or an S of the test's own (bracket directions, the repeat test, the cap on
// the upward stepping, the iteration limit and the trials that lower nothing),
// the equal-spacing test, Break during the search, the angle set-up and the
// run count of the logistic fit. Every case ends with the handle heap empty.
#include "../memory/McsMemoryTest.h"
#include "../numbers/ListArrays.h"
#include "../numbers/RealCells.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/LeastSquaresFits.h"
#include "calcsys/stat/LogisticRegression.h"
#include "calcsys/stat/SinRegression.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace sin_logistic_fits_test {

namespace {

using Texts = std::vector<std::string>;

// A decimal cell as a double: sign and exponent in the first three digits,
// then fifteen digits of mantissa.
double ToDouble(const oneside_bcd& c)
{
    const int code = c.b[0] >> 4;
    int e = (c.b[0] & 0x0F) * 10 + (c.b[1] >> 4);
    if (code == 0 || code == 5) e -= 100;
    double v = 0;
    for (int i = 0; i < 15; ++i) {
        const int nibble = 3 + i; // nibble index from the start of the cell
        const int digit = (nibble % 2 == 0) ? (c.b[nibble / 2] >> 4) : (c.b[nibble / 2] & 0x0F);
        v += digit * std::pow(10.0, e - i);
    }
    return code >= 5 ? -v : v;
}


oneside_bcd FromDouble(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.14E", v);
    return Num(text);
}

int g_polls = 0;
int g_breakAt = 0;
void PollAndBreak()
{
    if (++g_polls == g_breakAt) BreakRequest = 1;
}

class SinLogisticFits : public McsMemoryTest {
protected:
    void SetUp() override
    {
        McsMemoryTest::SetUp();
        SetupSetByte(SETUP_ANGLE, 1);
    }
    void TearDown() override
    {
        SetBreakPollHook(nullptr);
        BreakDisable();
        KeyQueueReset();
        EXPECT_EQ(UsedHeapSlots(), 0) << "a work array was left behind";
        McsMemoryTest::TearDown();
    }

    // The fit's result list as texts, or "ERR n"; the lists are freed.
    static Texts Fit(bool sinusoidal, const Texts& x, const Texts& y)
    {
        complex_bcd X = HeapList(x), Y = HeapList(y), r{};
        const int ok = sinusoidal ? SinRegression(&X, &Y, &r) : LogisticRegression(&X, &Y, &r);
        FreeTempValue(&X.re);
        FreeTempValue(&Y.re);
        if (ok != 1) return {"ERR " + std::to_string(ValueErrorCode(&r))};
        Texts out;
        char text[40];
        for (int i = 0; i < RegressionListCount(&r); ++i) {
            std::snprintf(text, sizeof text, "%.14E", ToDouble(RegressionListCells(&r)[i]));
            out.push_back(text);
        }
        FreeTempValue(&r.re);
        return out;
    }
};

// ---- the sinusoidal search with a g of the test's own

// g(b) = b − root, or a constant.
class LineDerivative : public SinDerivative {
public:
    LineDerivative(double root, double constant = 0, bool flat = false)
        : root_(root), constant_(constant), flat_(flat)
    {
    }
    int At(const oneside_bcd& b, oneside_bcd* g) override
    {
        ++calls;
        at.push_back(ToDouble(b));
        *g = FromDouble(flat_ ? constant_ : ToDouble(b) - root_);
        return 0;
    }
    int calls = 0;
    std::vector<double> at;

private:
    double root_, constant_;
    bool flat_;
};

TEST_F(SinLogisticFits, BracketIsFoundSteppingDownOrUp)
{
    const struct {
        double b0, root;
        bool down;
    } cases[] = {{2.0, 1.23, true}, {2.0, 3.71, false}, {2.0, 2.0 + 1e-9, false}};
    for (const auto& c : cases) {
        LineDerivative g(c.root);
        oneside_bcd b{};
        ASSERT_EQ(SinSearchFrequency(Num("2"), Num("0.25"), g, &b), 0) << c.root;
        EXPECT_NEAR(ToDouble(b), c.root, 1e-6 * c.root) << c.root;
        ASSERT_GE(g.at.size(), 2u);
        EXPECT_EQ(g.at[1] < g.at[0], c.down) << "the first step goes " << (c.down ? "down" : "up");
    }
}

TEST_F(SinLogisticFits, SteppingDownBelowOneStepTakesTheStep)
{
    // g > 0 everywhere above 0: the stepping stops under δ and b = δ.
    LineDerivative g(-5.0);
    oneside_bcd b{};
    ASSERT_EQ(SinSearchFrequency(Num("1"), Num("0.25"), g, &b), 0);
    EXPECT_EQ(Show(b), Show("0.25"));
    EXPECT_EQ(g.calls, 4) << "g(1), g(0.75), g(0.5), g(0.25); 0 lies under δ";
}

TEST_F(SinLogisticFits, FiveEqualValuesInARowAreMaError)
{
    // A constant negative g: the first value and five more equal ones.
    LineDerivative g(0, -1.5, true);
    oneside_bcd b{};
    EXPECT_EQ(SinSearchFrequency(Num("1"), Num("0.25"), g, &b), int{kErrMath});
    EXPECT_EQ(g.calls, 6);
}

// g < 0 that never repeats: only the cap on the upward stepping ends it.
class NeverCrossing : public SinDerivative {
public:
    int At(const oneside_bcd& b, oneside_bcd* g) override
    {
        ++calls;
        *g = FromDouble(-1.0 - ToDouble(b));
        return 0;
    }
    int calls = 0;
};

TEST_F(SinLogisticFits, UpwardSteppingStopsAfterItsCap)
{
    NeverCrossing g;
    oneside_bcd b{};
    EXPECT_EQ(SinSearchFrequency(Num("1"), Num("0.25"), g, &b), int{kErrMath});
    EXPECT_EQ(g.calls, 1 + kSinUpwardStepLimit);
}

// ---- the sinusoidal fit on data

Texts Sinusoid(const std::vector<double>& x, double a, double b, double c, double d)
{
    Texts y;
    char text[40];
    for (double v : x) {
        std::snprintf(text, sizeof text, "%.10G", a * std::sin(b * v + c) + d);
        y.push_back(text);
    }
    return y;
}

Texts AsTexts(const std::vector<double>& x)
{
    Texts out;
    char text[40];
    for (double v : x) {
        std::snprintf(text, sizeof text, "%.13G", v);
        out.push_back(text);
    }
    return out;
}

TEST_F(SinLogisticFits, EqualSpacingWithinItsTolerance)
{
    // The steps are formed with the cancelling subtraction, which already
    // takes a difference of a few 10⁻¹³ for 0: a move of 10⁻¹² is the
    // smallest that the test sees.
    std::vector<oneside_bcd> x;
    for (int k = 1; k <= 12; ++k) x.push_back(Num(std::to_string(k).c_str()));
    oneside_bcd h{};
    const struct {
        const char* seventh;
        const char* h;
    } cases[] = {{"7", "1"}, {"7.0000000000004", "1"}, {"7.000000000001", "0"}, {"6.999999999999", "0"}};
    for (const auto& c : cases) {
        x[6] = Num(c.seventh);
        ASSERT_EQ(EqualSpacingStep(x.data(), 12, &h), 0);
        EXPECT_EQ(ToDouble(h), std::stod(c.h)) << c.seventh;
    }
}

TEST_F(SinLogisticFits, RotationAndDirectListsAgree)
{
    // x = 1..12 takes the rotation, the same data with x₇ moved past the
    // tolerance the direct cosines: both fits recover the same curve.
    std::vector<double> x;
    for (int k = 1; k <= 12; ++k) x.push_back(k);
    const Texts y = Sinusoid(x, 3, 0.5, 0.25, 10);
    const Texts rotated = Fit(true, AsTexts(x), y);
    x[6] = 7.0000000001;
    const Texts direct = Fit(true, AsTexts(x), y);
    ASSERT_EQ(rotated.size(), 4u);
    ASSERT_EQ(direct.size(), 4u);
    const double want[] = {3, 0.5, 0.25, 10};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(std::stod(rotated[i]), want[i], 1e-5 * std::fabs(want[i])) << i;
        EXPECT_NEAR(std::stod(direct[i]), want[i], 1e-4 * std::fabs(want[i])) << i;
    }
}

TEST_F(SinLogisticFits, SinusoidalEdges)
{
    const struct {
        Texts x, y, want;
    } cases[] = {
        {{"1", "2", "2", "3"}, {"1", "2", "3", "4"}, {"ERR 3"}},       // three distinct x
        {{"1", "2", "3"}, {"1", "2", "3"}, {"ERR 3"}},                 // three points
        {{"1", "2", "3", "4"}, {"1", "2", "3"}, {"ERR 9"}},            // lengths differ
    };
    for (const auto& c : cases) EXPECT_EQ(Fit(true, c.x, c.y), c.want) << c.x[0];
    // y constant: no crossings of the mean, b = π / R without a search; y = 0
    // gives P = Q = 0 and so a = c = 0.
    const struct {
        Texts x, y;
        double b, d;
    } flat[] = {{{"1", "2", "3", "4"}, {"0", "0", "0", "0"}, M_PI / 3, 0}, {{"2", "6", "4", "10"}, {"5", "5", "5", "5"}, M_PI / 8, 5}};
    for (const auto& c : flat) {
        const Texts got = Fit(true, c.x, c.y);
        ASSERT_EQ(got.size(), 4u);
        EXPECT_EQ(std::stod(got[0]), 0.0);
        EXPECT_NEAR(std::stod(got[1]), c.b, 1e-13);
        EXPECT_EQ(std::stod(got[2]), 0.0);
        EXPECT_NEAR(std::stod(got[3]), c.d, 1e-13);
    }
}

TEST_F(SinLogisticFits, AmplitudeIsPositiveAndPhaseInRadiansUnderDegrees)
{
    // A negative amplitude and a phase beyond π: a ≥ 0 and c in (−π, π],
    // the same list under degrees and radians.
    std::vector<double> x;
    for (int k = 0; k < 20; ++k) x.push_back(0.4 * k);
    const Texts y = Sinusoid(x, -2, 1.1, 4.0, 1);
    SetupSetByte(SETUP_ANGLE, 0);
    const Texts degrees = Fit(true, AsTexts(x), y);
    SetupSetByte(SETUP_ANGLE, 1);
    EXPECT_EQ(Fit(true, AsTexts(x), y), degrees);
    ASSERT_EQ(degrees.size(), 4u);
    EXPECT_NEAR(std::stod(degrees[0]), 2, 1e-5);
    EXPECT_NEAR(std::stod(degrees[1]), 1.1, 1e-5);
    EXPECT_NEAR(std::stod(degrees[2]), 4.0 - M_PI, 1e-4) << "−2·sin(t + 4) = 2·sin(t + 4 − π)";
}

TEST_F(SinLogisticFits, BreakDuringTheSearchEndsTheFit)
{
    std::vector<double> x;
    for (int k = 0; k < 16; ++k) x.push_back(0.7 * k + 0.1 * (k % 3));
    const Texts y = Sinusoid(x, 0.75, 0.9, 2.5, 3);
    // Polls 1-3 come before the search, 4 is the sort; a break at any later
    // poll lands inside an evaluation of g.
    for (int at : {6, 9, 14, 25}) {
        g_polls = 0;
        g_breakAt = at;
        SetBreakPollHook(PollAndBreak);
        EXPECT_EQ(Fit(true, AsTexts(x), y), Texts{"ERR 1"}) << at;
        SetBreakPollHook(nullptr);
        BreakDisable();
        KeyQueueReset();
        BreakRequest = 0;
    }
}

// ---- the logistic iteration with an S of the test's own

// S falls by one at every call, or stays above every value after `lowerings`
// calls; the derivatives are g = (1, 1, 1) with H = I (or 0: singular).
class ScriptedObjective : public LogisticObjective {
public:
    explicit ScriptedObjective(int lowerings, bool singular = false) : lowerings_(lowerings), singular_(singular) {}
    int Derivatives(const oneside_bcd*, oneside_bcd g[3], oneside_bcd h[9]) override
    {
        ++derivatives;
        for (int i = 0; i < 3; ++i) g[i] = Num("1");
        for (int i = 0; i < 9; ++i) h[i] = Num(!singular_ && i % 4 == 0 ? "1" : "0");
        return 0;
    }
    int SumOfSquares(const oneside_bcd p[3], oneside_bcd* s) override
    {
        ++sums;
        last = {p[0], p[1], p[2]};
        *s = Num(sums <= lowerings_ ? std::to_string(1000 - sums).c_str() : "5000");
        return 0;
    }
    int derivatives = 0, sums = 0;
    std::vector<oneside_bcd> last;

private:
    int lowerings_;
    bool singular_;
};

Texts Params(const oneside_bcd p[3]) { return {Show(p[0]), Show(p[1]), Show(p[2])}; }

TEST_F(SinLogisticFits, TenIterationsWithoutConvergenceKeepTheCurrentParameters)
{
    ScriptedObjective s(1000);
    oneside_bcd p[3] = {Num("100"), Num("50"), Num("20")};
    LogisticCounts counts;
    ASSERT_EQ(LogisticIterate(s, p, Num("1000"), &counts), 0);
    EXPECT_EQ(counts.iterations, 10);
    EXPECT_EQ(counts.trials, 10) << "every first trial is taken";
    EXPECT_EQ(Params(p), (Texts{Show("90"), Show("40"), Show("10")})) << "ten full Newton steps of −1";
}

TEST_F(SinLogisticFits, NoTrialThatLowersSKeepsTheAcceptedParameters)
{
    // The first iteration's first trial is taken; in the second neither the
    // six Newton nor the six steepest-descent trials lower S.
    ScriptedObjective s(1);
    oneside_bcd p[3] = {Num("100"), Num("50"), Num("20")};
    LogisticCounts counts;
    ASSERT_EQ(LogisticIterate(s, p, Num("1000"), &counts), 0);
    EXPECT_EQ(counts.iterations, 2);
    EXPECT_EQ(counts.trials, 1 + 12);
    EXPECT_EQ(Params(p), (Texts{Show("99"), Show("49"), Show("19")})) << "not the last rejected trial";
    EXPECT_NE(Params(s.last.data()), Params(p));
}

// S = c + a + b with g = (1, 1, 1) and H = −I: S curves down everywhere, so
// the Newton step (δ = g) climbs and every one of its trials is rejected.
class DownCurvedObjective : public LogisticObjective {
public:
    int Derivatives(const oneside_bcd*, oneside_bcd g[3], oneside_bcd h[9]) override
    {
        for (int i = 0; i < 3; ++i) g[i] = Num("1");
        for (int i = 0; i < 9; ++i) h[i] = Num(i % 4 == 0 ? "-1" : "0");
        return 0;
    }
    int SumOfSquares(const oneside_bcd p[3], oneside_bcd* s) override
    {
        oneside_bcd t{};
        RealAdd(&p[0], &p[1], &t);
        RealAdd(&t, &p[2], s);
        return 0;
    }
};

TEST_F(SinLogisticFits, SteepestDescentGoesDownhillWhereSCurvesDown)
{
    // gᵀHg = −3 < 0: the descent step along −g still lowers S (λ from the
    // size of the curvature), one unit per iteration, for all ten iterations.
    DownCurvedObjective s;
    oneside_bcd p[3] = {Num("100"), Num("50"), Num("20")};
    LogisticCounts counts;
    ASSERT_EQ(LogisticIterate(s, p, Num("170"), &counts), 0);
    EXPECT_EQ(counts.iterations, 10);
    EXPECT_EQ(counts.trials, 10 * (6 + 1)) << "six rejected Newton trials, then the first descent trial";
    EXPECT_EQ(Params(p), (Texts{Show("90"), Show("40"), Show("10")}));
}

TEST_F(SinLogisticFits, LogisticFitLeavesAStartWhereSCurvesDown)
{
    // A gap before the rise puts the start where S curves down along its
    // gradient; the fit must still move well below the start's S (about 22).
    const Texts x = {"0.204709", "0.453907", "0.757701", "7.65546", "8.18296", "8.23266", "9.58079", "10.7919"};
    const Texts y = {"1.055487947", "1.552969254", "1.416262559", "21.75176564",
                     "23.30163518", "23.82363743", "26.71008897", "28.42725245"};
    const Texts fit = Fit(false, x, y);
    ASSERT_EQ(fit.size(), 7u);
    const double a = std::stod(fit[0]), b = std::stod(fit[1]), c = std::stod(fit[2]);
    double sum = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        const double r = c / (1 + a * std::exp(-b * std::stod(x[k]))) - std::stod(y[k]);
        sum += r * r;
    }
    EXPECT_LT(sum, 1.0) << fit[0] << " " << fit[1] << " " << fit[2];
}

TEST_F(SinLogisticFits, ZeroPreviousAOrBMakesTheConvergenceTestMaError)
{
    // The relative change divides by the previous a and b: a 0 there is a
    // failed comparison, not a converged or unconverged step.
    for (const char* zeroAt : {"a", "b"}) {
        ScriptedObjective s(1000);
        const bool a = zeroAt[0] == 'a';
        oneside_bcd p[3] = {Num("100"), Num(a ? "0" : "50"), Num(a ? "20" : "0")};
        EXPECT_EQ(LogisticIterate(s, p, Num("1000"), nullptr), int{kErrMath}) << zeroAt;
    }
}

TEST_F(SinLogisticFits, SingularSystemIsMaError)
{
    ScriptedObjective s(1000, true);
    oneside_bcd p[3] = {Num("1"), Num("1"), Num("1")};
    EXPECT_EQ(LogisticIterate(s, p, Num("1000"), nullptr), int{kErrMath});
}

TEST_F(SinLogisticFits, LogisticSumOverflowIsMaError)
{
    const oneside_bcd x[3] = {Num("-300"), Num("0"), Num("300")};
    const oneside_bcd y[3] = {Num("1"), Num("2"), Num("3")};
    const oneside_bcd p[3] = {Num("3"), Num("1"), Num("1")};
    oneside_bcd s{};
    EXPECT_EQ(LogisticSum(x, y, 3, p, &s), int{kErrMath});
    const oneside_bcd small[3] = {Num("3"), Num("1"), Num("0.01")};
    EXPECT_EQ(LogisticSum(x, y, 3, small, &s), 0);
}

TEST_F(SinLogisticFits, LogisticRunsAreCountedInListOrder)
{
    // x = 1, 1, 2 has two runs and fails before anything is sorted; x = 1, 2, 1
    // has three and goes on to the sort, where a Break posted at the first
    // poll stops it.
    g_polls = 0;
    g_breakAt = 1;
    SetBreakPollHook(PollAndBreak);
    EXPECT_EQ(Fit(false, {"1", "1", "2"}, {"1", "2", "3"}), Texts{"ERR 3"});
    EXPECT_EQ(g_polls, 0);
    EXPECT_EQ(Fit(false, {"1", "2", "1"}, {"1", "2", "3"}), Texts{"ERR 1"});
    SetBreakPollHook(nullptr);
    BreakRequest = 0;
    BreakDisable();
    KeyQueueReset();
    EXPECT_EQ(Fit(false, {"1", "2"}, {"1", "2"}), Texts{"ERR 3"});
    EXPECT_EQ(Fit(false, {"1", "2", "3"}, {"1", "2"}), Texts{"ERR 9"});
}

TEST_F(SinLogisticFits, LogisticIgnoresTheAngleSetup)
{
    const Texts x = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const Texts y = {"1.2", "2.6", "4.5", "7.4", "10.6", "13.9", "16.1", "17.6", "18.6", "19.2"};
    SetupSetByte(SETUP_ANGLE, 0);
    const Texts degrees = Fit(false, x, y);
    SetupSetByte(SETUP_ANGLE, 2);
    EXPECT_EQ(Fit(false, x, y), degrees);
    ASSERT_EQ(degrees.size(), 7u);
    EXPECT_NEAR(std::stod(degrees[2]), 20, 1.0) << "the plateau c";
}

} // namespace

} // namespace sin_logistic_fits_test
