// The test and distribution graphs drawn through DrawTestGraph in the rig:
// the pictures, the shaded sides, the window they leave in VWIN, the kept
// picture and the failures that draw nothing.
#include "calcsys/stat/TestGraphs.h"

#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/stat/DistRecord.h"
#include "calcsys/stat/StatTestAccess.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace test_graphs_test {

namespace {

// Setup item that, at 1, makes the distribution graphs keep the window already in VWIN. The test
// graphs ignore it.
constexpr int kSetupStatWind = 32;

::testing::AssertionResult Golden(const std::string& name)
{
    // Judges the screen as the last draw left it, so call it before anything else is drawn.
    return MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/stat/golden", name);
}

// Byte-for-byte, so it fits values that are copied or exactly representable, such as the window
// edges. A bound found by a search is checked by comparison instead.
bool SameValue(const oneside_bcd& got, const char* want)
{
    const oneside_bcd w = Num(want);
    return std::memcmp(got.b, w.b, 12) == 0;
}

oneside_bcd Letter(char letter)
{
    complex_bcd c{};
    AlphaGet(static_cast<unsigned>(letter), &c);
    return c.re;
}

// The lit pixels of screen column x over rows 1..55 (above the menu bar).
int ColumnPixels(int x)
{
    // Curve and axis pixels count as well as shading, so an unshaded column is rarely 0. The tests
    // therefore compare against small limits (2, 3 or 5) instead of asking for an empty column.
    int n = 0;
    for (int y = 1; y <= 55; ++y)
        n += GraphTestPixel(x, y);
    return n;
}

// outP is the two-sided p of z = 1.5 and stays the same whatever z is passed, because the graph
// takes its numbers from the record and does not check them against each other.
OneSampleZTestRecord ZTest(const char* z, std::int32_t tail)
{
    OneSampleZTestRecord r{};
    r.tail = tail;
    r.outZ = Num(z);
    r.outP = Num("0.1336144");
    return r;
}

void List(int n, const std::vector<const char*>& cells)
{
    ASSERT_EQ(StatListCreate(n, int(cells.size())), 0);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const oneside_bcd v = Num(cells[i]);
        ASSERT_EQ(StatListSet(n, int(i) + 1, &v), 0);
    }
}

// 2 by 3 levels with two values a cell: cell means 4 7 2 / 8 5 10.
TwoWayAnovaRecord Anova()
{
    // The same position in the three lists is one observation: the third entries say A = 1, B = 2,
    // value 6.
    List(1, {"1", "1", "1", "1", "1", "1", "2", "2", "2", "2", "2", "2"});
    List(2, {"1", "1", "2", "2", "3", "3", "1", "1", "2", "2", "3", "3"});
    List(3, {"3", "5", "6", "8", "2", "2", "9", "7", "4", "6", "8", "12"});
    TwoWayAnovaRecord r{};
    r.aList = 1;
    r.bList = 2;
    r.dependentList = 3;
    return r;
}

// Two-sided, with the bounds left at zero so that a fresh drawing has to work them out.
FTestGraphRecord FTest()
{
    FTestGraphRecord r{};
    r.test.tail = 0;
    r.test.n1 = Num("10");
    r.test.n2 = Num("12");
    r.test.outF = Num("2.5");
    r.test.outP = Num("0.1530");
    return r;
}

class TestGraphs : public ::testing::Test {
protected:
    void SetUp() override { ErrorBoxResetRecord(); }

    // With the default empty script the graph is drawn and then waits for a key that never comes,
    // so the run does not return and the finished picture stays on the screen for the checks.
    ShellRig::Run Draw(TestGraphKind kind, void* record, const KeyScript& keys = KeyScript(), int data = 0,
                       int mode = kTestGraphDrawFresh)
    {
        return rig.RunScreen([=] { return DrawTestGraph(kind, data, record, mode); }, keys);
    }

    ShellRig rig;
};

} // namespace

TEST_F(TestGraphs, OneSampleZPicturesShadeTheSideOfTheCondition)
{
    // Columns of x = -1.8, 0.5 and 1.8 in the preset window -3.2 .. 3.2.
    struct Case {
        // 0 shades both sides, -1 the right of z and 1 the left. With z = 1.5 and tail 1, both
        // -1.8 and 0.5 lie in the shaded part.
        std::int32_t tail;
        const char* golden;
        bool left, middle, right;
    } cases[] = {
        {0, "ztest_z15_ne", true, false, true},
        {-1, "ztest_z15_gt", false, false, true},
        {1, "ztest_z15_lt", true, true, false},
    };
    for (const Case& c : cases) {
        OneSampleZTestRecord r = ZTest("1.5", c.tail);
        const ShellRig::Run run = Draw(kTestGraphOneSampleZ, &r);
        EXPECT_FALSE(run.returned) << c.golden;
        // The columns fit 126 steps across the window: x = -1.8 is 1.4 from the left edge, 1.4 /
        // 6.4 * 126 = 27.6, which is column 29 counted from 1. Changing the preset window moves
        // all three columns.
        EXPECT_EQ(ColumnPixels(29) > 5, c.left) << c.golden << " x = -1.8";
        EXPECT_EQ(ColumnPixels(74) > 5, c.middle) << c.golden << " x = 0.5";
        EXPECT_EQ(ColumnPixels(99) > 5, c.right) << c.golden << " x = 1.8";
        EXPECT_EQ(ReadMenuBar()[0], "Z") << c.golden;
        EXPECT_EQ(ReadMenuBar()[1], "P") << c.golden;
        EXPECT_TRUE(Golden(c.golden));
    }
}

TEST_F(TestGraphs, ZeroStatisticUnderTwoSidesShadesNothingButTheBoundsAtZero)
{
    // Both bounds fall on 0. The lower bound is the negative of the statistic, yet the letter must
    // come back as the plain 0, byte for byte.
    OneSampleZTestRecord r = ZTest("0", 0);
    Draw(kTestGraphOneSampleZ, &r, KeyScript().Press("F1"));
    EXPECT_TRUE(SameValue(Letter('Z'), "0"));
    EXPECT_TRUE(Golden("ztest_z0_ne"));
}

TEST_F(TestGraphs, ConditionWithoutCurveDrawsOnlyTheAxes)
{
    // 7 is none of the three conditions -1, 0 and 1. The same column has more than 5 lit pixels
    // when tail is 1, so at most 2 means that neither curve nor shading was drawn.
    OneSampleZTestRecord r = ZTest("1.5", 7);
    Draw(kTestGraphOneSampleZ, &r);
    EXPECT_LE(ColumnPixels(74), 2) << "no curve above x = 0.5";
}

TEST_F(TestGraphs, ChiSquareIsShadedRightOfTheStatistic)
{
    ChiSquareTestRecord r{};
    r.outChi2 = Num("4");
    r.outP = Num("0.2614");
    r.outDf = Num("3");
    Draw(kTestGraphChiSquare, &r);
    // Preset 0 .. 11.5: x = 2 at column 23, x = 6 at column 67.
    EXPECT_LE(ColumnPixels(23), 3);
    // The statistic 4 lies between the two columns, so the left one holds little more than curve
    // and axis while the right one is filled.
    EXPECT_GT(ColumnPixels(67), 3);
    EXPECT_EQ(ReadMenuBar()[0], "CHI");
    EXPECT_TRUE(Golden("chi_square_test"));
}

// The record supplies only one bound, F itself. The one for the other tail is found while drawing
// and written back into the caller's record, so r is an output here too.
TEST_F(TestGraphs, TwoSidedFTestShadesBothComputedBoundsAndKeepsThemInTheRecord)
{
    FTestGraphRecord r = FTest();
    Draw(kTestGraphTwoSampleF, &r);
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_TRUE(SameValue(r.upperBound, "2.5")) << "F above 1 is the upper bound";
    const oneside_bcd one = Num("1");
    EXPECT_EQ(RealIsLess(&r.lowerBound, &one), 1) << "the other tail's bound lies below 1";
    EXPECT_TRUE(Golden("f_test_two_sided"));
    // Shown again, the bounds come from the record, not from a new search.
    FTestGraphRecord kept = r;
    // A different p would lead a new search to a different lower bound. Unchanged bytes therefore
    // show that the stored bounds were used.
    kept.test.outP = Num("0.9");
    Draw(kTestGraphTwoSampleF, &kept, KeyScript(), 0, kTestGraphShowAgain);
    EXPECT_EQ(std::memcmp(&kept.lowerBound, &r.lowerBound, sizeof r.lowerBound), 0);
}

TEST_F(TestGraphs, FTestWithHugeSampleShowsMaErrorAndEndsAsAFailure)
{
    FTestGraphRecord r = FTest();
    r.test.n2 = Num("1E13");
    // EXIT only closes the error box, and the drawing then returns by itself. On a finished graph
    // the same key would give -11.
    const ShellRig::Run run = Draw(kTestGraphTwoSampleF, &r, KeyScript().Press("EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, -2) << "a failure shown in the error box, so the driver keeps no graph";
    EXPECT_EQ(ErrorBoxLastError(), 3);
}

TEST_F(TestGraphs, StudentTCurveOfTheDistribution)
{
    TDistRecord r{};
    r.c4 = Num("5");
    Draw(kTestGraphStudentTPd, &r);
    EXPECT_TRUE(Golden("student_t_pd"));
}

TEST_F(TestGraphs, AnovaMeansArePlottedWithMarksAndWidenTheWindow)
{
    TwoWayAnovaRecord r = Anova();
    Draw(kTestGraphAnovaMeans, &r);
    EXPECT_EQ(ErrorBoxCount(), 0);
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    // The A levels 1 and 2 get 0.05 on each side, a twentieth of their span. The y range 0 to 12
    // leaves 2 below the smallest mean, 2, and 2 above the largest, 10.
    EXPECT_TRUE(SameValue(w.xmin, "0.95"));
    EXPECT_TRUE(SameValue(w.xmax, "2.05"));
    EXPECT_TRUE(SameValue(w.ymin, "0"));
    EXPECT_TRUE(SameValue(w.ymax, "12"));
    EXPECT_TRUE(Golden("anova_means"));
}

TEST_F(TestGraphs, NormalPdWindowAndStatWind)
{
    NormalDistRecord r{};
    r.c4 = Num("1");
    r.c5 = Num("0");
    Draw(kTestGraphNormalPd, &r);
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    EXPECT_TRUE(SameValue(w.xmin, "-4.4"));
    EXPECT_TRUE(SameValue(w.xmax, "4.4"));
    // Stat Wind 1 keeps the user's window for the distributions...
    ASSERT_EQ(VWinSetInit(1), 0);
    // The INIT window starts at -6.3 and the graph's own at -4.4, so xmin alone tells whether the
    // drawing replaced the window.
    SetupSet(kSetupStatWind, 1);
    Draw(kTestGraphNormalPd, &r);
    ASSERT_EQ(VWinGet(&w), 0);
    EXPECT_TRUE(SameValue(w.xmin, "-6.3"));
    // ...never for the tests.
    OneSampleZTestRecord z = ZTest("1", 0);
    // The setting is still 1 here, yet the preset -3.2 replaces the -6.3 left by the draw before.
    Draw(kTestGraphOneSampleZ, &z);
    ASSERT_EQ(VWinGet(&w), 0);
    EXPECT_TRUE(SameValue(w.xmin, "-3.2"));
}

TEST_F(TestGraphs, ShowAgainDrawsTheKeptPictureAndFailsWithoutIt)
{
    OneSampleZTestRecord r = ZTest("1.5", 0);
    Draw(kTestGraphOneSampleZ, &r);
    const std::string drawn = VramToPbm();
    // Leaving the graph keeps its planes as SCREEN.
    ASSERT_EQ(Draw(kTestGraphOneSampleZ, &r, KeyScript().Press("EXIT")).value, -11);
    // Another input: the kept picture is still this drawing's, not recomputed.
    OneSampleZTestRecord other = ZTest("-2.5", 1);
    // Drawn afresh, z = -2.5 with tail 1 would be shaded only at the far left, so an identical
    // picture can only be the kept one.
    Draw(kTestGraphOneSampleZ, &other, KeyScript(), 0, kTestGraphShowAgain);
    EXPECT_EQ(VramToPbm(), drawn);
    ASSERT_EQ(ScreenDelete(), 0);
    // The record is still good, only the kept picture is gone. The drawing does not fall back to a
    // fresh one, and EXIT just closes the error box.
    const ShellRig::Run run = Draw(kTestGraphOneSampleZ, &r, KeyScript().Press("EXIT"), 0, kTestGraphShowAgain);
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(ErrorBoxLastError(), 4) << "Memory ERROR";
}

TEST_F(TestGraphs, BreakWhilePlottingShowsBreakAndEndsAsAFailure)
{
    TDistRecord t{};
    t.c4 = Num("5");
    TwoWayAnovaRecord anova = Anova();
    // The polls of the whole drawing: the t curve takes some 142, the means
    // plot 583 (the cell means' fits first, the plot's own three last).
    struct Case {
        TestGraphKind kind;
        void* record;
        // The poll at which AC is seen. Both numbers lie close to the end of their drawing, so a
        // change in how often the plotting polls can move the key past the end and needs new
        // numbers here.
        std::uint32_t poll;
    } cases[] = {{kTestGraphStudentTPd, &t, 130}, {kTestGraphAnovaMeans, &anova, 582}};
    for (const Case& c : cases) {
        // Otherwise the second case could pass on the error recorded by the first.
        ErrorBoxResetRecord();
        const ShellRig::Run run = Draw(c.kind, c.record, KeyScript().WhileRunning("AC", c.poll).Press("EXIT"));
        ASSERT_TRUE(run.returned) << c.kind;
        EXPECT_EQ(run.value, -2) << c.kind;
        EXPECT_EQ(ErrorBoxLastError(), 1) << c.kind;
    }
}

TEST_F(TestGraphs, EqualAnovaMeansAreRangeError)
{
    List(1, {"1", "1", "2", "2"});
    List(2, {"1", "2", "1", "2"});
    // One value a cell and all alike, so the means have no spread from which a y range could be
    // made.
    List(3, {"5", "5", "5", "5"});
    TwoWayAnovaRecord r{};
    r.aList = 1;
    r.bList = 2;
    r.dependentList = 3;
    ViewWindow before{};
    // Puts a known window in VWIN, so the comparison after the failed draw has something definite
    // to hold on to.
    ASSERT_EQ(VWinSetInit(1), 0);
    ASSERT_EQ(VWinGet(&before), 0);
    const ShellRig::Run run = Draw(kTestGraphAnovaMeans, &r, KeyScript().Press("EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, -2);
    EXPECT_NE(ErrorBoxLastError(), 0);
    ViewWindow after{};
    ASSERT_EQ(VWinGet(&after), 0);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "VWIN stays as it was after an error";
}

TEST_F(TestGraphs, MissingViewWindowIsMadeInitFirst)
{
    ASSERT_EQ(VWinSetInit(1), 0);
    // The window was created one step earlier so that this delete has an item to remove and can be
    // required to succeed.
    ASSERT_EQ(McsDeleteByKind(MCS_KIND_LIST, "VWIN"), MCS_OK);
    TDistRecord r{};
    r.c3 = Num("3");
    SetupSet(kSetupStatWind, 1);
    // Stat Wind keeps the window: what is left is the INIT window made for
    // the drawing.
    Draw(kTestGraphChiSquarePd, &r);
    EXPECT_EQ(ErrorBoxCount(), 0);
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    // The left edge of the INIT window, the same as after VWinSetInit(1).
    EXPECT_TRUE(SameValue(w.xmin, "-6.3"));
}

} // namespace test_graphs_test
