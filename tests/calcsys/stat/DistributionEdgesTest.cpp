// The cases of the distributions that the reference vectors cannot show: the
// range checks on an exact fraction, Break typed during the long loops, list
// mode's refusals, and a few results read as numbers.
#include "../../support/DecimalCellValue.h"
#include "../../support/ShellRig.h"
#include "../../support/StackLeftovers.h"

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/DensityCallbacks.h"
#include "calcsys/stat/DiscreteDistributions.h"
#include "calcsys/stat/NormalDistribution.h"
#include "calcsys/stat/SpecialFunctions.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TDistributions.h"
#include "calcsys/stat/TestChecks.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace distribution_edges_test {

namespace {

oneside_bcd Num(const char* text)
{
    oneside_bcd c;
    RealZero(&c);
    return *TextToValue(text, &c);
}

// A result read as a number (NaN for an error or any other form).
double Approx(const oneside_bcd& c) { return static_cast<double>(DecimalCellValue(c)); }

TEST(DistributionChecks, EachCheckPassesOrRefusesTheTableOfValues)
{
    oneside_bcd half{}, one{}, two{};
    RealOne(&one);
    RealTwo(&two);
    RealDivideExact(&one, &two, &half);
    ASSERT_EQ(IsFraction(&half), 1);
    oneside_bcd error{};
    MakeErrorValue(9, &error);
    struct Row {
        oneside_bcd v;
        int positiveInteger, nonNegInteger, nonNegative, positive, level, probability;
    };
    const Row rows[] = {
        {Num("0"), 3, 0, 0, 3, 0, 0},     {Num("1"), 0, 0, 0, 0, 3, 0},
        {Num("0.999"), 3, 3, 0, 0, 0, 0}, {Num("-0.1"), 3, 3, 3, 3, 3, 3},
        {Num("2.5"), 3, 3, 0, 0, 3, 3},   {Num("-1"), 3, 3, 3, 3, 3, 3},
        {half, 3, 3, 0, 0, 0, 0},         {error, 9, 9, 9, 9, 9, 9},
        {Num("0.999999999999999"), 3, 3, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CheckPositiveInteger(&r.v), r.positiveInteger);
        EXPECT_EQ(CheckNonNegInteger(&r.v), r.nonNegInteger);
        EXPECT_EQ(CheckNonNegative(&r.v), r.nonNegative);
        EXPECT_EQ(CheckPositive(&r.v), r.positive);
        EXPECT_EQ(CheckLevel(&r.v), r.level);
        EXPECT_EQ(CheckProbability(&r.v), r.probability);
    }
}

TEST(DistributionResults, KnownValuesComeOutToTheirDigits)
{
    NormalDistRecord n{};
    n.tail = -1;
    n.c3 = Num("0.975");
    n.c4 = Num("1");
    n.c5 = Num("0");
    const oneside_bcd level = Num("0.95");
    ASSERT_EQ(InvNormalCore(0, &n, &level, 1), 0);
    EXPECT_NEAR(Approx(n.c8), 1.95996398454, 1e-10);

    TDistRecord t{};
    t.c3 = Num("0.95");
    t.c4 = Num("5");
    ASSERT_EQ(InvStudentT(0, &t), 0);
    EXPECT_NEAR(Approx(t.c8), 2.57058183563, 1e-10);
    EXPECT_NEAR(Approx(t.c7), -2.57058183563, 1e-10);

    // At level 0.999999 with 8 or 9 degrees of freedom the start lies so far above the root that a
    // Newton step crosses 0 (it gave Ma ERROR, and before that the 3.31 or 2.78 the steps walked to
    // from there); the step on ln T against ln t lands near the root instead. The quantiles are
    // mpmath's (gen_far_tail_vectors.py). 4 degrees of freedom converge (t 49.46).
    const struct {
        const char* df;
        double t;
    } crossing[] = {{"8", 13.257135102228194202}, {"9", 11.63678202732888998}};
    for (const auto& c : crossing) {
        TDistRecord far{};
        far.c3 = Num("0.999999");
        far.c4 = Num(c.df);
        ASSERT_EQ(InvStudentT(0, &far), 0) << "df " << c.df;
        EXPECT_NEAR(Approx(far.c8), c.t, 1e-10 * c.t) << "df " << c.df;
    }
    TDistRecord four{};
    four.c3 = Num("0.999999");
    four.c4 = Num("4");
    ASSERT_EQ(InvStudentT(0, &four), 0);
    EXPECT_NEAR(Approx(four.c8), 49.46, 0.1);

    // Left with area 0.9999 and σ = 5E99: the true result is positive, so is the clamp.
    NormalDistRecord far{};
    far.tail = -1;
    far.c3 = Num("0.9999");
    far.c4 = Num("5E99");
    far.c5 = Num("0");
    ASSERT_EQ(InvNormal(0, &far), 0);
    const oneside_bcd bound = Num("9.99E99");
    EXPECT_EQ(std::memcmp(far.c8.b, bound.b, 12), 0);
    // Right with the same area clamps to the negative bound; area 1 gives the bounds themselves.
    far.tail = 1;
    ASSERT_EQ(InvNormal(0, &far), 0);
    const oneside_bcd negBound = Num("-9.99E99");
    EXPECT_EQ(std::memcmp(far.c8.b, negBound.b, 12), 0);
    far.tail = 0;
    far.c3 = Num("1");
    ASSERT_EQ(InvNormal(0, &far), 0);
    EXPECT_EQ(std::memcmp(far.c8.b, bound.b, 12), 0);
    EXPECT_EQ(std::memcmp(far.c9.b, negBound.b, 12), 0);
}

// Far in the tail t keeps its digits: the finite series (and tan(p·π/2) for
// df 1) kept only 8 or 9 of them at level 0.999999 (df 4 gave 49.4586367070,
// df 5 28.4784731641) and 10 to 11 a little nearer. At 0.9999999996 with
// df 20, z ≈ 6.254 lies between 0.9875·√40 and √40, where the first start
// is the root of a negative number; the curve's start takes its place (it
// ended with Ma ERROR). The quantiles solve
// betainc(df/2, 1/2, 0, df/(df + t²), regularized) = 1 - level with mpmath's
// findroot at 50 digits.
TEST(DistributionResults, InverseTFarInTheTailKeepsTheQuantilesDigits)
{
    struct Case {
        const char* level;
        const char* df;
        double t;
    } cases[] = {
        {"0.999999", "1", 636619.7723670577443}, {"0.999999", "3", 130.15458955835795082},
        {"0.999999", "4", 49.458636756934634533}, {"0.999999", "5", 28.478473462984209564},
        {"0.999999", "20", 6.9270313814232956215}, {"0.999999", "100", 5.2137275742300773956},
        {"0.99999", "7", 11.214849796476559191},   {"0.99998", "50", 4.7110081125447467903},
        {"0.9999999996", "20", 11.283991846331718076},
    };
    for (const Case& c : cases) {
        TDistRecord r{};
        r.c3 = Num(c.level);
        r.c4 = Num(c.df);
        ASSERT_EQ(InvStudentT(0, &r), 0) << c.level << " df " << c.df;
        EXPECT_NEAR(Approx(r.c8), c.t, 2e-13 * c.t) << c.level << " df " << c.df;
        EXPECT_NEAR(Approx(r.c7), -c.t, 2e-13 * c.t) << c.level << " df " << c.df;
    }
}

// An upper bound past the distribution's reach gives the tail above the
// lower bound: P(chi-square with 5 df > 60) = Q(2.5, 30), from mpmath's
// gammainc at 40 digits: 1.21545697771830E-11 (the upper tail itself, not
// the difference 1 - P(60), which kept its first five digits).
TEST(DistributionResults, ChiSquareUpToAFarBoundGivesTheTail)
{
    for (const char* upper : {"1E30", "1E51", "1E99", "9.99E99"}) {
        TDistRecord r{};
        r.c1 = Num("60");
        r.c2 = Num(upper);
        r.c3 = Num("5");
        ASSERT_EQ(ChiSquareCd(0, &r), 0) << upper;
        EXPECT_NEAR(Approx(r.c5) / 1.215456977718304e-11, 1.0, 1e-10) << upper;
    }
}

// The results are whole cells, bytes 9-11 zero, whatever the stack held: the
// steps of the distributions keep their cells in locals of their own.
TEST(DistributionResults, ResultCellsHoldNoLeftoverBytes)
{
    const auto run = [](std::uint8_t fill) {
        NormalDistRecord n{};
        n.tail = -1;
        n.c3 = Num("0.975");
        n.c4 = Num("1");
        n.c5 = Num("0");
        const oneside_bcd level = Num("0.95");
        LeaveOnStack(fill);
        EXPECT_EQ(InvNormalCore(0, &n, &level, 1), 0);
        TDistRecord t{};
        t.c3 = Num("0.95");
        t.c4 = Num("5");
        LeaveOnStack(fill);
        EXPECT_EQ(InvStudentT(0, &t), 0);
        return std::vector<oneside_bcd>{n.c8, t.c7, t.c8};
    };
    const std::vector<oneside_bcd> a = run(0xA5), b = run(0x5A);
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(std::memcmp(a[k].b, b[k].b, 12), 0) << k;
        EXPECT_EQ(a[k].b[9] | a[k].b[10] | a[k].b[11], 0) << k;
    }
}

TEST(DistributionResults, StdNormalDensityAtZeroIsTheConstantItself)
{
    const oneside_bcd zero = Num("0");
    oneside_bcd out{};
    EXPECT_EQ(StdNormalDensity(&zero, &out, nullptr, 0), 0);
    const oneside_bcd c = Num("0.398942280401432");
    EXPECT_EQ(std::memcmp(out.b, c.b, 12), 0);
}

class DistributionBreak : public ::testing::Test {
protected:
    int Run(const std::function<int()>& body, const KeyScript& keys)
    {
        BreakDisable();
        const ShellRig::Run run = rig.RunScreen(
            [&body] {
                BreakEnable();
                return body();
            },
            keys);
        return run.returned ? run.value : -1;
    }
    ShellRig rig;
};

TEST_F(DistributionBreak, AcDuringALongIncompleteBetaGivesBreakInWAndLeavesW1)
{
    const oneside_bcd a = Num("2000"), b = Num("3000"), x = Num("0.4"), y = Num("0.6");
    oneside_bcd w{}, w1 = Num("7");
    const int code = Run(
        [&] {
            RegIncompleteBeta(&a, &b, &x, &y, &w, &w1);
            return static_cast<int>(ValueErrorCode(&w));
        },
        KeyScript().WhileRunning("AC", 5));
    EXPECT_EQ(code, 1);
    const oneside_bcd seven = Num("7");
    EXPECT_EQ(std::memcmp(w1.b, seven.b, 12), 0);
}

TEST_F(DistributionBreak, AcDuringTheTSeriesGivesBreak)
{
    TDistRecord r{};
    r.c1 = Num("0.5");
    r.c2 = Num("1");
    r.c4 = Num("499");
    EXPECT_EQ(Run([&] { return StudentTCd(0, &r); }, KeyScript().WhileRunning("AC", 10)), 1);
}

TEST_F(DistributionBreak, ListModeStopsAtAcWithTheResultsSoFar)
{
    DiscreteDistRecord r{};
    r.xList = 1;
    r.c0 = Num("3");
    const int count = 40;
    ASSERT_EQ(StatListCreate(1, count), 0);
    for (int i = 1; i <= count; ++i) {
        oneside_bcd v;
        RealZero(&v);
        IntToValue(static_cast<std::int16_t>(i), &v);
        ASSERT_EQ(StatListSet(1, i, &v), 0);
    }
    EXPECT_EQ(Run([&] { return PoissonPd(1, &r); }, KeyScript().WhileRunning("AC", 3)), 1);
    ASSERT_EQ(StatListSize(0), count);
    oneside_bcd third{}, fourth{};
    StatListGet(0, 3, &third);
    StatListGet(0, 4, &fourth);
    EXPECT_GT(Approx(third), 0.2);
    EXPECT_EQ(Approx(fourth), 0.0);
}

TEST_F(DistributionBreak, ListModeRefusesAnEmptyOrRefusedXList)
{
    DiscreteDistRecord r{};
    r.c0 = Num("0.5");
    r.xList = 2; // missing
    EXPECT_EQ(GeometricCd(1, &r), 9);
    r.xList = 27; // refused numbers have no elements either
    EXPECT_EQ(GeometricCd(1, &r), 9);
    r.xList = 5;
    r.c1 = Num("2");
    EXPECT_EQ(GeometricCd(0, &r), 0); // any mode but 1 takes the one x
    EXPECT_NEAR(Approx(r.c2), 0.75, 1e-14);
}

} // namespace

} // namespace distribution_edges_test
