// The tests and intervals on their edge cases: the list summary and the sum of
// cross deviations, the bounded interval ends, the p-value rules under every
// tail, the regression test's perfect fits, the chi-square table with its
// expected matrix and both branches of the F test.
#include "../memory/McsMemoryTest.h"
#include "../numbers/RealCells.h"

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/stat/ChiSquareFTests.h"
#include "calcsys/stat/MeanTests.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TestIntervals.h"
#include "calcsys/stat/TestSummaries.h"
#include "tests/support/DecimalCellValue.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace stat_test_edges_test {

namespace {

using Texts = std::vector<std::string>;

// |got - want| <= 1E-9 |want| (or 1E-9 when want is 0).
bool Near(const oneside_bcd& got, const char* want, int digits = 9)
{
    const oneside_bcd w = Num(want), zero = Num("0");
    oneside_bcd d = Num("0"), bound = Num("0");
    RealSubtract(&got, &w, &d);
    RealAbs(&d, &d);
    RealAbs(&w, &bound);
    // A wanted 0 would make the bound 0 and accept only an exact 0. With 1 in its place the bound
    // becomes absolute, 1E-9 for nine digits.
    if (RealIsEqual(&bound, &zero) == 1) bound = Num("1");
    // The bound is relative: for a wanted 12 and nine digits it is 1.2E-8.
    RealScalePow10(&bound, &bound, -digits);
    // The error check comes first, because an error value is no number and must fail whatever the
    // comparison says.
    return ValueErrorCode(&got) == 0 && RealIsLessEqual(&d, &bound) == 1;
}

bool Same(const oneside_bcd& got, const char* want)
{
    // Stricter than Near: the 12 bytes must be identical, so a value with the right size but
    // another coding fails. Used where the result has to be exact or is a fixed marker.
    const oneside_bcd w = Num(want);
    return std::memcmp(got.b, w.b, 12) == 0;
}

// Gives a record in which every byte is 0x5A except the angle unit. Output fields that a call does
// not write keep that pattern and can be recognised, and an input the test forgets to set does not
// pass for a 0. The memset needs Record to stay a plain struct without constructors or owning
// members.
template <typename Record>
Record Fresh()
{
    Record r;
    std::memset(&r, 0x5A, sizeof r);
    r.angleUnit = 0;
    return r;
}

// A cell with the same fill as Fresh. The two patterns must stay equal, or Untouched would fail on
// fields that nobody wrote.
const oneside_bcd kUntouched = [] {
    oneside_bcd c;
    std::memset(c.b, 0x5A, sizeof c.b);
    return c;
}();

bool Untouched(const oneside_bcd& c) { return std::memcmp(c.b, kUntouched.b, 12) == 0; }

class StatTests : public McsMemoryTest {
protected:
    void TearDown() override
    {
        // Checked after every test, so the paths that end in an error must release their buffers
        // as well as the successful ones. It runs before the base class takes the memory down.
        EXPECT_EQ(HandleHeapBlocksInUse(), 0) << "a summary buffer was left on the handle heap";
        McsMemoryTest::TearDown();
    }
    static void List(int n, const Texts& cells)
    {
        ASSERT_EQ(StatListCreate(n, int(cells.size())), 0);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const oneside_bcd v = Num(cells[i].c_str());
            // List elements count from 1, the texts from 0.
            ASSERT_EQ(StatListSet(n, int(i) + 1, &v), 0);
        }
    }
    static void Matrix(int m, int rows, int columns, const Texts& cells)
    {
        ASSERT_EQ(StatMatCreate(m, rows, columns), 0);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // The cells are given row by row: in a 2 by 2 matrix the text at index 2 goes to
                // row 2, column 1.
                const oneside_bcd v = Num(cells[std::size_t(r * columns + c)].c_str());
                ASSERT_EQ(StatMatSet(m, r + 1, c + 1, &v), 0);
            }
    }
};

TEST_F(StatTests, ListSummaryFollowsItsEdgeList)
{
    // Each list brings one edge: list 2 has a single element, list 3 is a frequency list with a 0
    // in it, list 4 has a fraction among its frequencies, list 5 is shorter than list 1, and list
    // 6 is empty. List 7 is never made.
    List(1, {"2", "4", "6"});
    List(2, {"5"});
    List(3, {"1", "0", "2"});
    List(4, {"1", "1.5", "1"});
    List(5, {"1", "1"});
    ASSERT_EQ(StatListCreate(6, 0), 0);
    oneside_bcd n = Num("0"), mean = Num("0"), sx = Num("0");
    ASSERT_EQ(TestListSummary(&n, 1, 0, &mean, &sx), 0);
    // For 2, 4, 6 the squared deviations add up to 8, and sqrt(8 / 2) = 2 shows that sx divides by
    // n - 1.
    EXPECT_TRUE(Same(n, "3") && Same(mean, "4") && Same(sx, "2"));
    // One element leaves n - 1 = 0, so there is no sample deviation. That is error 3, while empty,
    // missing or unequal lists give 9.
    EXPECT_EQ(TestListSummary(&n, 2, 0, &mean, &sx), 3);
    EXPECT_EQ(TestListSummary(&n, 6, 0, &mean, &sx), 9);
    EXPECT_EQ(TestListSummary(&n, 7, 0, &mean, &sx), 9) << "a missing list";
    ASSERT_EQ(TestListSummary(&n, 1, 3, &mean, &sx), 0);
    // Weighted by 1, 0 and 2: (2 + 0 + 12) / 3 = 14 / 3. The count is the sum of the frequencies,
    // and a frequency of 0 is allowed.
    EXPECT_TRUE(Same(n, "3") && Near(mean, "4.66666666666667", 12));
    EXPECT_EQ(TestListSummary(&n, 1, 4, &mean, &sx), 3) << "a frequency of 1.5";
    EXPECT_EQ(TestListSummary(&n, 1, 5, &mean, &sx), 9) << "a frequency list of another length";
    // A refused test list number holds no elements, which the summary reports as an empty list.
    EXPECT_EQ(TestListSummary(&n, 50, 0, &mean, &sx), 9);
}

complex_bcd ComplexValue()
{
    complex_bcd z{Num("3"), Num("2")};
    // The top bit of the real part's first byte marks the pair as complex; without it the value
    // would count as real.
    z.re.b[0] |= 0x80;
    return z;
}

TEST_F(StatTests, ComplexElementsAreRefused)
{
    List(1, {"2", "4", "6"});
    List(2, {"1", "1", "1"});
    const complex_bcd z = ComplexValue();
    // StatListSet takes a real cell only, so the complex value goes in through the general list
    // call. List 2 of file 0 is the same list that the helper filled.
    ASSERT_EQ(ListSetElement(0, 2, 2, &z), 0);
    oneside_bcd n = Num("0"), mean = Num("0"), sx = Num("0");
    // The same list serves once as frequencies and once as data, so both roles are checked for
    // complex elements. Lists report 25 and the matrix below reports 26.
    EXPECT_EQ(TestListSummary(&n, 1, 2, &mean, &sx), 25) << "in the frequency list";
    EXPECT_EQ(TestListSummary(&n, 2, 0, &mean, &sx), 25) << "in the data list";
    Matrix(1, 2, 2, {"1", "2", "3", "4"});
    ASSERT_LE(MatSetElement(1, 2, 1, &z), 2);
    auto r = Fresh<ChiSquareTestRecord>();
    r.observed = 1;
    EXPECT_EQ(ChiSquareTest(&r), 26);
}

TEST_F(StatTests, SumCrossDeviations)
{
    List(1, {"1", "2", "3"});
    List(2, {"2", "4", "6"});
    List(3, {"1", "1.5", "1"});
    List(4, {"1", "2"});
    oneside_bcd s = Num("0");
    // The means are handed in, not worked out here: (1 - 2)(2 - 4) + (2 - 2)(4 - 4) + (3 - 2)(6 -
    // 4) = 2 + 0 + 2 = 4.
    ASSERT_EQ(SumCrossDeviations(1, 2, 0, Num("2"), Num("4"), &s), 0);
    EXPECT_TRUE(Same(s, "4"));
    EXPECT_EQ(SumCrossDeviations(1, 2, 3, Num("2"), Num("4"), &s), 3);
    EXPECT_EQ(SumCrossDeviations(1, 4, 0, Num("2"), Num("4"), &s), 9);
}

TEST_F(StatTests, OneSampleZIntervalAndItsBounds)
{
    auto r = Fresh<OneSampleZIntervalRecord>();
    r.level = Num("0.95");
    r.sigma = Num("3");
    r.mean = Num("10");
    r.n = Num("36");
    ASSERT_EQ(OneSampleZInterval(0, &r), 0);
    // The half width is 1.959964 * 3 / sqrt(36) = 0.979982, taken to both sides of 10.
    EXPECT_TRUE(Near(r.outLeft, "9.02001800772997"));
    EXPECT_TRUE(Near(r.outRight, "10.97998199227"));
    // With the sample typed in as values there is no deviation to report, and -1 marks that. The
    // mean and the count are not written at all.
    EXPECT_TRUE(Same(r.outSx, "-1"));
    EXPECT_TRUE(Untouched(r.outMean) && Untouched(r.outN));
    for (const char* level : {"1", "-0.1", "1.5"}) {
        auto bad = Fresh<OneSampleZIntervalRecord>();
        bad.level = Num(level);
        bad.sigma = Num("3");
        EXPECT_EQ(OneSampleZInterval(0, &bad), 3) << level;
        // The level is checked before any output is written, so not even the -1 in outSx appears.
        // A valid level is at least 0 and below 1.
        EXPECT_TRUE(Untouched(bad.outLeft) && Untouched(bad.outSx));
    }
    r.level = Num("0");
    EXPECT_EQ(OneSampleZInterval(0, &r), 0) << "C-Level 0 passes the check";
    r.level = Num("0.95");
    // The half width would be about 1.76E100, beyond the largest number. The ends are cut to
    // -9.99E99 and 9.99E99 instead of giving an error.
    r.sigma = Num("9E99");
    r.n = Num("1");
    ASSERT_EQ(OneSampleZInterval(0, &r), 0);
    EXPECT_TRUE(Same(r.outLeft, "-9.99E99") && Same(r.outRight, "9.99E99"));
}

TEST_F(StatTests, IntervalsInListModeWriteTheSampleFields)
{
    List(1, {"2", "4", "6"});
    auto z = Fresh<OneSampleZIntervalRecord>();
    z.level = Num("0.9");
    z.sigma = Num("1");
    z.dataList = 1;
    z.freqList = 0;
    ASSERT_EQ(OneSampleZInterval(1, &z), 0);
    // In list mode the count is written back into the input field n as well as outN, and outSx
    // holds the real deviation instead of -1.
    EXPECT_TRUE(Same(z.n, "3") && Same(z.outN, "3") && Same(z.outMean, "4") && Same(z.outSx, "2"));
    auto t = Fresh<OneSampleTIntervalRecord>();
    t.level = Num("0.9");
    t.mean = Num("1");
    t.sx = Num("1");
    t.n = Num("5");
    ASSERT_EQ(OneSampleTInterval(0, &t), 0);
    // The t interval leaves outSx alone in value mode, where the z interval writes -1. A caller
    // cannot treat the two records alike.
    EXPECT_TRUE(Untouched(t.outSx) && Untouched(t.outMean) && Untouched(t.outN));
    t.dataList = 1;
    t.freqList = 0;
    ASSERT_EQ(OneSampleTInterval(1, &t), 0);
    // The record still holds the typed mean 1, deviation 1 and count 5, so these outputs show that
    // list mode takes the sample from the list.
    EXPECT_TRUE(Same(t.outSx, "2") && Same(t.outMean, "4") && Same(t.outN, "3"));
    auto two = Fresh<TwoSampleZIntervalRecord>();
    two.level = Num("0.9");
    two.sigma1 = two.sigma2 = Num("1");
    two.mean1 = Num("1");
    two.mean2 = Num("2");
    two.n1 = two.n2 = Num("4");
    ASSERT_EQ(TwoSampleZInterval(0, &two), 0);
    // Both deviations get the -1 marker, while the means stay unwritten as in the one-sample
    // interval.
    EXPECT_TRUE(Same(two.outSx1, "-1") && Same(two.outSx2, "-1") && Untouched(two.outMean1));
}

TEST_F(StatTests, ProportionIntervals)
{
    auto r = Fresh<OnePropZIntervalRecord>();
    r.level = Num("0.95");
    r.x = Num("0");
    r.n = Num("10");
    ASSERT_EQ(OnePropZInterval(&r), 0);
    // With x = 0 the standard error sqrt(0 * 1 / 10) is 0, so the interval shrinks to the single
    // point 0 and is not refused.
    EXPECT_TRUE(Same(r.outPhat, "0") && Same(r.outLeft, "0") && Same(r.outRight, "0"));
    r.x = Num("11");
    // More successes than trials is refused.
    EXPECT_EQ(OnePropZInterval(&r), 3);
    auto two = Fresh<TwoPropZIntervalRecord>();
    two.level = Num("0.95");
    two.x1 = Num("5");
    two.n1 = Num("10");
    two.x2 = Num("5");
    two.n2 = Num("10");
    ASSERT_EQ(TwoPropZInterval(&two), 0);
    // The difference is 0, and the standard error sqrt(0.25 / 10 + 0.25 / 10) = 0.223607 times
    // 1.959964 gives 0.438261 on either side.
    EXPECT_TRUE(Near(two.outRight, "0.438261270288") && Near(two.outLeft, "-0.438261270288"));
}

TEST_F(StatTests, TwoSampleTInterval)
{
    auto r = Fresh<TwoSampleTIntervalRecord>();
    r.level = Num("0.95");
    r.mean1 = Num("5");
    r.mean2 = Num("3");
    r.sx1 = r.sx2 = Num("2");
    // One element gives that sample 0 degrees of freedom, so its variance term cannot be formed.
    r.n1 = Num("1");
    r.n2 = Num("5");
    r.pooled = 0;
    EXPECT_EQ(TwoSampleTInterval(0, &r), 3);
    r.n1 = r.n2 = Num("6");
    ASSERT_EQ(TwoSampleTInterval(0, &r), 0);
    // With equal deviations and equal counts the separate-variance formula gives 5 + 5 = 10, the
    // same as the pooled 6 + 6 - 2. Both branches must therefore give exactly 10.
    EXPECT_TRUE(Same(r.outDf, "10"));
    r.pooled = 1;
    ASSERT_EQ(TwoSampleTInterval(0, &r), 0);
    EXPECT_TRUE(Same(r.outDf, "10") && Same(r.outSp, "2"));
    r.pooled = 0;
    r.sx1 = Num("9E99");
    r.n1 = r.n2 = Num("2");
    EXPECT_EQ(TwoSampleTInterval(0, &r), 3) << "the two-sample t interval refuses unbounded ends";
    // The separate-variance df lies between min(n1, n2) - 1 and n1 + n2 - 2.
    const char* cases[][4] = {{"1", "8", "5", "12"}, {"7", "0.5", "30", "4"}, {"3", "3", "2", "40"}};
    for (auto& c : cases) {
        r.sx1 = Num(c[0]);
        r.sx2 = Num(c[1]);
        r.n1 = Num(c[2]);
        r.n2 = Num(c[3]);
        ASSERT_EQ(TwoSampleTInterval(0, &r), 0);
        const int n1 = std::atoi(c[2]), n2 = std::atoi(c[3]);
        // For the first case, with counts 5 and 12, the limits are 4 and 15. The check needs no
        // reference value for a df that is not whole.
        const oneside_bcd lo = Num(std::to_string(std::min(n1, n2) - 1).c_str());
        const oneside_bcd hi = Num(std::to_string(n1 + n2 - 2).c_str());
        EXPECT_TRUE(RealIsGreaterEqual(&r.outDf, &lo) == 1 && RealIsLessEqual(&r.outDf, &hi) == 1) << c[0];
    }
}

struct PCase {
    // 0 stands for "not equal", 1 for "less than" and -1 for "greater than".
    std::int32_t tail;
    const char* p;
};

TEST_F(StatTests, OneSampleZTestUnderEveryTail)
{
    // A z of 0 lies in the middle of the curve: each one-sided area is 0.5 and the two-sided p is
    // 1.
    for (const PCase& c : {PCase{0, "1"}, PCase{1, "0.5"}, PCase{-1, "0.5"}}) {
        auto r = Fresh<OneSampleZTestRecord>();
        r.tail = c.tail;
        r.mu0 = Num("0");
        r.sigma = Num("1");
        r.mean = Num("0");
        r.n = Num("1");
        ASSERT_EQ(OneSampleZTest(0, &r), 0);
        EXPECT_TRUE(Same(r.outZ, "0") && Near(r.outP, c.p, 12)) << c.tail;
        // The test reports the mean even when it was typed in, but leaves outSx unwritten; the z
        // interval does the opposite with both.
        EXPECT_TRUE(Same(r.outMean, "0") && Untouched(r.outSx));
    }
}

TEST_F(StatTests, ProportionTests)
{
    auto r = Fresh<OnePropZTestRecord>();
    r.tail = 0;
    r.x = Num("5");
    r.n = Num("5");
    for (const char* p0 : {"0", "1"}) {
        r.p0 = Num(p0);
        // The standard error is sqrt(p0 (1 - p0) / n), which is 0 for p0 = 0 and p0 = 1, so z has
        // no value there.
        EXPECT_EQ(OnePropZTest(&r), 3) << p0;
    }
    r.p0 = Num("0.5");
    ASSERT_EQ(OnePropZTest(&r), 0);
    EXPECT_TRUE(Same(r.outPhat, "1"));
    auto two = Fresh<TwoPropZTestRecord>();
    two.tail = 0;
    two.x1 = Num("3");
    two.n1 = Num("10");
    two.x2 = Num("6");
    two.n2 = Num("20");
    ASSERT_EQ(TwoPropZTest(&two), 0);
    // 3 of 10 and 6 of 20 are both 0.3, so z and p have to come out exactly, not just nearly.
    EXPECT_TRUE(Same(two.outZ, "0") && Same(two.outP, "1"));
    two.x1 = two.x2 = Num("0");
    // With no successes in either sample the pooled proportion is 0 and so is the standard error.
    EXPECT_EQ(TwoPropZTest(&two), 3);
}

// The two-sample Z tests far out in a tail: the p of "not equal" and
// "greater than" is the upper tail itself (twice it), not 1 minus a central
// or lower area near 1, which was 0 here and kept 3 digits at z = 7. The
// tails are erfc(z / sqrt 2) / 2 from mpmath at 40 digits.
TEST_F(StatTests, TwoSampleZTestsFarInATailGiveTheTailsDigits)
{
    struct Case {
        const char* mean1;
        std::int32_t tail;
        const char* p;
    } cases[] = {
        {"5", 0, "1.52397060483210521E-23"},   // z = 10
        {"5", -1, "7.61985302416052607E-24"},
        {"5", 1, "1"},
        {"3.5", 0, "2.55962508777167001E-12"}, // z = 7
        {"3.5", -1, "1.279812543885835E-12"},
    };
    for (const Case& c : cases) {
        auto r = Fresh<TwoSampleZTestRecord>();
        r.tail = c.tail;
        r.sigma1 = r.sigma2 = Num("1");
        r.mean1 = Num(c.mean1);
        r.mean2 = Num("0");
        // Both sigmas are 1, so the standard error is sqrt(1 / 8 + 1 / 8) = 0.5. A mean of 5 gives
        // z = 10 and a mean of 3.5 gives z = 7.
        r.n1 = r.n2 = Num("8");
        ASSERT_EQ(TwoSampleZTest(0, &r), 0) << c.mean1 << " tail " << c.tail;
        EXPECT_TRUE(Near(r.outP, c.p, 12)) << c.mean1 << " tail " << c.tail;
    }
    // x1 90 of 100 against x2 10 of 100: z = 0.8 / sqrt 0.005 = 11.3137...
    for (const auto& [tail, p] : {std::pair<std::int32_t, const char*>{0, "1.12242971729829271E-29"},
                                  {-1, "5.61214858649146354E-30"}}) {
        auto two = Fresh<TwoPropZTestRecord>();
        two.tail = tail;
        // The pooled proportion is 100 / 200 = 0.5, and the variance 0.5 * 0.5 * (1 / 100 + 1 /
        // 100) = 0.005. Separate variances would give 0.0018 and another z.
        two.x1 = Num("90");
        two.n1 = Num("100");
        two.x2 = Num("10");
        two.n2 = Num("100");
        ASSERT_EQ(TwoPropZTest(&two), 0) << tail;
        EXPECT_TRUE(Near(two.outP, p, 12)) << tail;
    }
}

// A t far out in a tail: its p is the tail itself, not 0 or the few digits
// left of a difference from 1. t = -70.24 / (41 / sqrt 41) with 40 degrees of
// freedom; the tail 0.5 I(40 / (40 + t^2); 20, 1/2) from mpmath's betainc at
// 40 digits: 6.2639072488215764014E-14.
TEST_F(StatTests, TTestsFarInATailGiveTheTailsDigits)
{
    struct Case {
        const char* mean;
        std::int32_t tail;
        const char* p;
    } cases[] = {
        {"-70.24", 1, "6.2639072488215764E-14"},  // less than
        {"70.24", -1, "6.2639072488215764E-14"},  // greater than
        {"-70.24", 0, "1.25278144976431528E-13"}, // two-sided: twice the tail
        {"-70.24", -1, "1"},                      // the other side: the rule's own p
    };
    for (const Case& c : cases) {
        auto one = Fresh<OneSampleTTestRecord>();
        one.tail = c.tail;
        one.mu0 = Num("0");
        one.mean = Num(c.mean);
        // The deviation and the count are both 41, so the standard error is sqrt(41) = 6.403 and t
        // is about 10.97 in size, with its sign taken from the mean.
        one.sx = Num("41");
        one.n = Num("41");
        ASSERT_EQ(OneSampleTTest(0, &one), 0) << c.mean << " tail " << c.tail;
        EXPECT_TRUE(Near(one.outP, c.p)) << c.mean << " tail " << c.tail;
    }
}

TEST_F(StatTests, TTests)
{
    List(1, {"4", "4", "4"});
    List(2, {"4"});
    auto one = Fresh<OneSampleTTestRecord>();
    one.tail = 0;
    one.mu0 = Num("0");
    one.dataList = 1;
    one.freqList = 0;
    EXPECT_EQ(OneSampleTTest(1, &one), 3) << "no spread";
    one.dataList = 2;
    EXPECT_EQ(OneSampleTTest(1, &one), 3) << "one element";
    auto two = Fresh<TwoSampleTTestRecord>();
    two.tail = 0;
    two.mean1 = Num("1");
    two.mean2 = Num("2");
    two.sx1 = two.sx2 = Num("0");
    two.n1 = two.n2 = Num("5");
    two.pooled = 0;
    // Two deviations of 0 make the standard error 0, and t cannot be formed.
    EXPECT_EQ(TwoSampleTTest(0, &two), 3);
    two.sx1 = two.sx2 = Num("1.5");
    ASSERT_EQ(TwoSampleTTest(0, &two), 0);
    // Equal deviations and counts again give 4 + 4 = 8 for both the separate and the pooled df.
    EXPECT_TRUE(Same(two.outDf, "8"));
    two.pooled = 1;
    ASSERT_EQ(TwoSampleTTest(0, &two), 0);
    EXPECT_TRUE(Same(two.outDf, "8") && Same(two.outSp, "1.5"));
}

TEST_F(StatTests, RegressionTestOfPerfectFits)
{
    // Lists 2 and 3 lie exactly on y = 2x + 1 and y = -2x + 5, so the residuals are 0.
    List(1, {"1", "2", "3"});
    List(2, {"3", "5", "7"});
    List(3, {"3", "1", "-1"});
    List(4, {"1", "2"});
    struct Case {
        int y;
        std::int32_t tail;
        const char* t;
        const char* p;
    };
    // With s = 0 the t value would be infinite. It is given as 9.99E99 with the sign of the slope,
    // and p becomes exactly 0 or 1: a rising line tested for "less than" gives 1, a falling one
    // gives 0.
    for (const Case& c : {Case{2, -1, "9.99E99", "0"}, Case{2, 1, "9.99E99", "1"}, Case{2, 0, "9.99E99", "0"},
                          Case{3, 1, "-9.99E99", "0"}, Case{3, -1, "-9.99E99", "1"}}) {
        auto r = Fresh<LinRegTTestRecord>();
        r.tail = c.tail;
        r.xList = 1;
        r.yList = c.y;
        r.freqList = 0;
        ASSERT_EQ(LinRegTTest(&r), 0) << c.y << " " << c.tail;
        EXPECT_TRUE(Same(r.outT, c.t) && Same(r.outP, c.p)) << c.y << " " << c.tail;
        // Three points less the two fitted coefficients leave 1 degree of freedom.
        EXPECT_TRUE(Same(r.outDf, "1") && Same(r.outS, "0") && Same(r.outR2, "1"));
        EXPECT_TRUE(Same(r.outB, c.y == 2 ? "2" : "-2") && Same(r.outR, c.y == 2 ? "1" : "-1"));
    }
    auto r = Fresh<LinRegTTestRecord>();
    r.tail = 0;
    r.xList = 1;
    r.yList = 4;
    r.freqList = 0;
    EXPECT_EQ(LinRegTTest(&r), 9);
    r.xList = 4;
    List(5, {"5", "1"});
    r.yList = 5;
    // Two points leave 0 degrees of freedom. This is error 3, while lists of different lengths
    // give 9.
    EXPECT_EQ(LinRegTTest(&r), 3) << "two points";
}

// The regression t test is exact at every scale of the data (references from exact fractions):
// s of y near 3.6E-49, whose s^2 lies below 1E-99, was shown as 0; data past 1E50 gave Ma ERROR.
TEST_F(StatTests, RegressionTestAtTheEndsOfTheNumbers)
{
    struct Want {
        const char* a;
        const char* b;
        const char* s;
        const char* r;
        const char* r2;
        const char* t;
    };
    // Compares to ten digits relative to the wanted value, as the wanted numbers run from 1E-64 to
    // 1E60 and no fixed bound would suit them all. None of them is 0, which would allow no
    // difference at all.
    const auto near = [](const oneside_bcd& got, const char* want) {
        const long double w = std::strtold(want, nullptr);
        return std::fabs(DecimalCellValue(got) - w) <= 1e-10L * std::fabs(w);
    };
    struct Case {
        std::vector<std::string> x, y;
        Want want;
    };
    // In the first case y strays from 3.6E-49 by 0, 1, -1, 2 and 0 units of 1E-63, so the slope is
    // a tenth of a unit, 1E-64, and the squares fall far below the smallest number. In the second
    // the sums of products are 19.9 and 10 in units of 1E120, above the largest number, yet their
    // ratio is the slope 1.99.
    const Case cases[] = {
        {{"1", "2", "3", "4", "5"},
         {"3.6E-49", "3.60000000000001E-49", "3.59999999999999E-49", "3.60000000000002E-49", "3.6E-49"},
         {"3.600000000000001E-49", "1E-64", "1.30384048104053E-63", "0.1386750490563073", "0.01923076923076923",
          "0.242535625036333"}},
        {{"1E60", "2E60", "3E60", "4E60", "5E60"},
         {"2E60", "3.9E60", "6.1E60", "8E60", "9.9E60"},
         {"1E58", "1.99", "9.486832980505138E58", "0.9996592737384135", "0.9993186635712123", "66.33333333333333"}},
    };
    for (const Case& c : cases) {
        List(1, c.x);
        List(2, c.y);
        auto r = Fresh<LinRegTTestRecord>();
        r.xList = 1;
        r.yList = 2;
        r.freqList = 0;
        ASSERT_EQ(LinRegTTest(&r), 0) << c.y[0];
        EXPECT_TRUE(near(r.outA, c.want.a)) << c.y[0] << " a " << Show(r.outA);
        EXPECT_TRUE(near(r.outB, c.want.b)) << c.y[0] << " b " << Show(r.outB);
        EXPECT_TRUE(near(r.outS, c.want.s)) << c.y[0] << " s " << Show(r.outS);
        EXPECT_TRUE(near(r.outR, c.want.r)) << c.y[0] << " r " << Show(r.outR);
        EXPECT_TRUE(near(r.outR2, c.want.r2)) << c.y[0] << " r2 " << Show(r.outR2);
        EXPECT_TRUE(near(r.outT, c.want.t)) << c.y[0] << " t " << Show(r.outT);
        EXPECT_TRUE(Same(r.outDf, "3"));
    }
}

TEST_F(StatTests, ChiSquareTestLeavesTheExpectedCounts)
{
    Matrix(1, 2, 2, {"10", "20", "30", "40"});
    auto r = Fresh<ChiSquareTestRecord>();
    r.observed = 1;
    ASSERT_EQ(ChiSquareTest(&r), 0);
    // The deviations from the expected counts are all 2 in size: 4/12 + 4/18 + 4/28 + 4/42 =
    // 0.79365. The df is (2 - 1)(2 - 1) = 1.
    EXPECT_TRUE(Near(r.outChi2, "0.793650793650794", 12) && Same(r.outDf, "1"));
    int rows = 0, cols = 0;
    // The expected counts are left in matrix 0, which takes the size of the observed matrix.
    ASSERT_EQ(StatMatSize(0, &rows, &cols), 0);
    ASSERT_EQ(rows * 10 + cols, 22);
    // Row total times column total over the grand total: 30 * 40 / 100 = 12, 30 * 60 / 100 = 18,
    // and in the second row 28 and 42.
    const char* want[] = {"12", "18", "28", "42"};
    for (int i = 0; i < 4; ++i) {
        oneside_bcd e{};
        ASSERT_EQ(StatMatGet(0, i / 2 + 1, i % 2 + 1, &e), 0);
        EXPECT_TRUE(Near(e, want[i], 13)) << i;
    }
    // A single row leaves no degrees of freedom. It counts as a wrong size, error 9, and not as a
    // wrong value.
    Matrix(2, 1, 3, {"1", "2", "3"});
    r.observed = 2;
    EXPECT_EQ(ChiSquareTest(&r), 9);
    Matrix(3, 2, 2, {"1", "2", "2.5", "1"});
    r.observed = 3;
    // The counts must be whole numbers, so 2.5 is refused.
    EXPECT_EQ(ChiSquareTest(&r), 3);
    Matrix(4, 2, 2, {"1", "2", "0", "0"});
    r.observed = 4;
    // An empty row makes its expected counts 0, and the statistic would divide by them.
    EXPECT_EQ(ChiSquareTest(&r), 3);
    // A zero column fails after the row totals were written into the last column.
    Matrix(5, 2, 2, {"0", "2", "0", "3"});
    r.observed = 5;
    EXPECT_EQ(ChiSquareTest(&r), 3);
    // Matrix 0 is changed even when the test fails: its last column still holds the row totals 0 +
    // 2 and 0 + 3.
    oneside_bcd e{};
    ASSERT_EQ(StatMatGet(0, 1, 2, &e), 0);
    EXPECT_TRUE(Same(e, "2"));
    ASSERT_EQ(StatMatGet(0, 2, 2, &e), 0);
    EXPECT_TRUE(Same(e, "3"));
}

TEST_F(StatTests, FTestThroughBothBranches)
{
    auto r = Fresh<TwoSampleFTestRecord>();
    // Equal deviations give F = 1, and with equal degrees of freedom half of the area lies on
    // either side of 1.
    r.sx1 = r.sx2 = Num("2");
    r.n1 = r.n2 = Num("8");
    for (const PCase& c : {PCase{0, "1"}, PCase{1, "0.5"}, PCase{-1, "0.5"}}) {
        r.tail = c.tail;
        ASSERT_EQ(TwoSampleFTest(0, &r), 0);
        EXPECT_TRUE(Same(r.outF, "1") && Near(r.outP, c.p, 11)) << c.tail;
    }
    r.sx2 = Num("0");
    // sx2 is the divisor, so 0 is refused there, while 0 for sx1 below is a valid F of 0 with no
    // area under it.
    EXPECT_EQ(TwoSampleFTest(0, &r), 3);
    r.sx1 = Num("0");
    r.sx2 = Num("2");
    r.tail = 0;
    ASSERT_EQ(TwoSampleFTest(0, &r), 0);
    EXPECT_TRUE(Same(r.outF, "0") && Same(r.outP, "0"));
    r.tail = -1;
    ASSERT_EQ(TwoSampleFTest(0, &r), 0);
    EXPECT_TRUE(Same(r.outP, "1"));
    // P below 0.5 (F = 1/9) and above (F = 9), with 4 and 4 degrees of freedom,
    // where P(F <= x) = t²(3 - 2t) with t = x / (x + 1): the lower area of 1/9
    // is 0.028 exactly, and F = 9 reaches it through the swapped ratio.
    struct BranchCase {
        const char *sx1, *sx2;
        std::int32_t tail;
        const char* p;
    };
    // Five values each give the 4 and 4 degrees of freedom. For F = 1/9, t is 0.1 and 0.01 * (3 -
    // 0.2) = 0.028; the upper area is 0.972, and the two-sided p is twice the smaller one, 0.056.
    r.n1 = r.n2 = Num("5");
    for (const BranchCase& c : {BranchCase{"1", "3", 1, "0.028"}, BranchCase{"1", "3", -1, "0.972"},
                                BranchCase{"1", "3", 0, "0.056"}, BranchCase{"3", "1", -1, "0.028"},
                                BranchCase{"3", "1", 1, "0.972"}, BranchCase{"3", "1", 0, "0.056"}}) {
        r.sx1 = Num(c.sx1);
        r.sx2 = Num(c.sx2);
        r.tail = c.tail;
        ASSERT_EQ(TwoSampleFTest(0, &r), 0) << c.sx1 << "/" << c.sx2 << " tail " << c.tail;
        EXPECT_TRUE(Near(r.outP, c.p, 10)) << c.sx1 << "/" << c.sx2 << " tail " << c.tail;
    }
}

TEST_F(StatTests, FTestRatioLimitIsTheRootOfTheBoundToNineDigits)
{
    const oneside_bcd k = Num("9.99499875E+49");
    const std::uint8_t bytes[12] = {0x14, 0x99, 0x99, 0x49, 0x98, 0x75, 0, 0, 0, 0, 0, 0};
    // Makes sure the text is read as exactly the cell meant, so that the checks below test the
    // limit and not the reading of a number.
    EXPECT_EQ(std::memcmp(k.b, bytes, 12), 0);
    auto r = Fresh<TwoSampleFTestRecord>();
    r.tail = 0;
    r.sx2 = Num("1");
    r.n1 = r.n2 = Num("5");
    // F is the square of the ratio. 9.99499875E49 squared is about 9.99000000125E99, just over
    // 9.99E99, while 9.99499874E49 squared is about 9.98999998E99 and still fits.
    r.sx1 = Num("9.99499875E+49");
    EXPECT_EQ(TwoSampleFTest(0, &r), 3) << "a ratio of K cannot be squared";
    r.sx1 = Num("9.99499874E+49");
    EXPECT_EQ(TwoSampleFTest(0, &r), 0);
    EXPECT_EQ(ValueErrorCode(&r.outF), 0u) << "just below K the square stays below the bound";
    // sx1 alone is now ten times below K, but divided by 0.1 it gives K again, so the limit
    // applies to the ratio and not to sx1.
    r.sx1 = Num("9.99499875E+48");
    r.sx2 = Num("0.1");
    EXPECT_EQ(TwoSampleFTest(0, &r), 3) << "sx2 below 1 with sx1 at K times sx2";
}

} // namespace

} // namespace stat_test_edges_test
