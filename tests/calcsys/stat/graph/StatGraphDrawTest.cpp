// The statistical graph drawers: pictures of the graph types and their edge
// cases (bars and boxes beyond the window, curves undefined or leaving the
// top), the pixels of marks and window edges, the title line and the errors.
#include "../../graph/GraphTestSupport.h"

#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/graph/StatGraphData.h"
#include "calcsys/stat/graph/StatGraphDraw.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace stat_graph_draw_test {

namespace {

constexpr const char* kGolden = KES_SOURCE_DIR "/tests/calcsys/stat/golden";
constexpr int kSetupGraphFunc = 33;

void StoreList(int number, const std::vector<const char*>& values)
{
    ListDelete(0, number);
    for (std::size_t i = 0; i < values.size(); ++i) {
        complex_bcd v{};
        v.re = Num(values[i]);
        ASSERT_EQ(ListInsertElement(0, number, static_cast<int>(i) + 1, &v), 0);
    }
}

void StoreWorkList(int number, const std::vector<const char*>& values)
{
    ListDelete(kStatWorkListFile, number);
    for (std::size_t i = 0; i < values.size(); ++i) {
        complex_bcd v{};
        v.re = Num(values[i]);
        ASSERT_EQ(ListInsertElement(kStatWorkListFile, number, static_cast<int>(i) + 1, &v), 0);
    }
}

StatGraphRecord Graph(int type, int x, int y = 0, int mark = 1)
{
    return {1, std::uint16_t(type), std::uint16_t(x), std::uint16_t(y), 0, std::uint16_t(mark), 0};
}

class StatGraphDraw : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        UseWindow("0", "126", "0", "62");
    }
    void TearDown() override
    {
        DeleteStatGraphWorkLists();
        for (int m = 1; m <= 6; ++m) ListDelete(0, m);
        SetupResetItem(kSetupGraphFunc);
        GraphTest::TearDown();
    }
    void UseWindow(const char* xmin, const char* xmax, const char* ymin, const char* ymax)
    {
        std::memset(&ctx, 0, sizeof ctx);
        ctx.window = Window(xmin, xmax, ymin, ymax);
    }
    int Draw() { return DrawStatGraphs(records, &ctx); }
    // The pixels of a rectangle as one string, rows one after another.
    static std::string Flat(std::string s)
    {
        std::erase(s, '\n');
        return s;
    }
    // Whether any pixel of the screen's rectangle is set.
    static bool Any(int x, int y, int w, int h) { return Pixels(x, y, w, h).find('#') != std::string::npos; }

    GraphContext ctx{};
    StatGraphRecord records[kStatGraphRecords] = {};
};

TEST_F(StatGraphDraw, ThreeGraphsTogether)
{
    StoreList(1, {"10", "20", "30", "40"});
    StoreList(2, {"50", "55", "60", "58"});
    StoreList(3, {"20", "40", "60", "80", "100"});
    StoreList(4, {"100", "120", "140"});
    StoreList(5, {"5", "10", "15"});
    records[1] = Graph(kStatGraphScatter, 1, 2, 1);
    records[2] = Graph(kStatGraphMedBox, 3);
    records[3] = Graph(kStatGraphXyLine, 4, 5, 2);
    ASSERT_EQ(BoxPlotFiveNumbers(2, &records[2]), 0);
    ASSERT_EQ(Draw(), 0);
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "stat_graphs_three"));
    // StatGraph2's box: Q1 30 and Q3 90 on columns 31 and 91, rows 24-36; the
    // ticks at minX and maxX on rows 27-33; the whiskers on row 30.
    EXPECT_EQ(Flat(Pixels(31, 23, 1, 15)), ".#############.");
    EXPECT_EQ(Flat(Pixels(21, 26, 1, 9)), ".#######.");
    EXPECT_EQ(Flat(Pixels(101, 26, 1, 9)), ".#######.");
    EXPECT_EQ(Flat(Pixels(22, 30, 9, 1)), "#########");
    // The xyLine's second segment runs to the right edge.
    EXPECT_TRUE(Any(127, 40, 1, 14));
}

TEST_F(StatGraphDraw, MarkTypesAndWindowEdges)
{
    const struct {
        int mark;
        const char* picture;
    } cases[] = {
        {0, "...\n.#.\n..."},
        {1, "#.#\n.#.\n#.#"},
        {2, "###\n#.#\n###"},
        {3, "###\n#.#\n###"},
    };
    StoreList(1, {"60"});
    StoreList(2, {"31"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark);
        ClearVram();
        std::memset(ctx.planes, 0, sizeof ctx.planes);
        records[1] = Graph(kStatGraphScatter, 1, 2, c.mark);
        ASSERT_EQ(Draw(), 0);
        EXPECT_EQ(Pixels(60, 31, 3, 3), c.picture);
    }
    // x 0 and 126 are the edge columns 1 and 127; -1 and 127 lie one column beyond.
    std::memset(ctx.planes, 0, sizeof ctx.planes);
    ClearVram();
    StoreList(1, {"0", "126", "-1", "127"});
    StoreList(2, {"31", "31", "20", "20"});
    records[1] = Graph(kStatGraphScatter, 1, 2, 0);
    ASSERT_EQ(Draw(), 0);
    EXPECT_EQ(Flat(Pixels(0, 32, 2, 1)), ".#");
    EXPECT_EQ(Flat(Pixels(126, 32, 2, 1)), ".#");
    EXPECT_FALSE(Any(0, 43, 128, 1));
}

TEST_F(StatGraphDraw, HistogramBarRunningOffTheRight)
{
    UseWindow("0", "126", "0", "6.2");
    StoreList(1, {"10", "70", "100"});
    const oneside_bcd start = Num("0"), width = Num("80");
    ASSERT_EQ(WriteHistogramRange(&start, &width), 0);
    records[1] = Graph(kStatGraphHistogram, 1);
    ASSERT_EQ(HistogramClasses(1, &records[1], &start, &width), 0);
    ASSERT_EQ(Draw(), 0);
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "stat_histogram_off_right"));
    // Second bar: 80 to 160 with count 1 (row 53): its top and base run to the
    // edge, and there is no right side.
    EXPECT_EQ(Flat(Pixels(127, 52, 1, 12)), ".#.........#");
    EXPECT_EQ(Flat(Pixels(81, 42, 1, 22)), ".#####################");
}

TEST_F(StatGraphDraw, BrokenLineThroughTheBarMiddles)
{
    UseWindow("0", "126", "0", "6.2");
    StoreList(1, {"10", "20", "30", "50", "70", "100"});
    const oneside_bcd start = Num("0"), width = Num("20");
    ASSERT_EQ(WriteHistogramRange(&start, &width), 0);
    records[1] = Graph(kStatGraphBroken, 1);
    ASSERT_EQ(HistogramClasses(1, &records[1], &start, &width), 0);
    ASSERT_EQ(Draw(), 0);
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "stat_broken_line"));
    // Middles 10, 30, 50 .. 110 on columns 11, 31, ..; counts 1, 2, 0, 1, 0, 1.
    EXPECT_EQ(Flat(Pixels(11, 53, 1, 1)), "#");
    EXPECT_EQ(Flat(Pixels(31, 43, 1, 1)), "#");
}

TEST_F(StatGraphDraw, BoxPlotWithOutliers)
{
    StoreList(1, {"2", "40", "42", "44", "46", "48", "50", "52", "54", "56", "110", "120"});
    records[1] = Graph(kStatGraphMeanBox, 1, 0, 0);
    ASSERT_EQ(BoxPlotOutliers(1, &records[1]), 0);
    ASSERT_EQ(Draw(), 0);
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "stat_box_outliers"));
    // Squares on row 15 at minX 2, at the outlier 110 and at maxX 120, whatever the Mark Type.
    for (int column : {3, 111, 121}) EXPECT_EQ(Pixels(column - 1, 14, 3, 3), "###\n#.#\n###") << column;
    // Whisker ends 40 and 56 carry the ticks.
    EXPECT_EQ(Flat(Pixels(41, 11, 1, 9)), ".#######.");
    EXPECT_EQ(Flat(Pixels(57, 11, 1, 9)), ".#######.");
}

TEST_F(StatGraphDraw, NormalDistributionCurve)
{
    UseWindow("0", "126", "0", "0.05");
    StoreList(1, {"50", "55", "60", "63", "63", "66", "70", "75", "80"});
    records[1] = Graph(kStatGraphNormalDist, 1);
    oneside_bcd minX{}, maxX{};
    ASSERT_EQ(NormalDistParams(1, &records[1], &minX, &maxX), 0);
    ASSERT_EQ(Draw(), 0);
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "stat_normal_curve"));
}

TEST_F(StatGraphDraw, LogCurveStartsWithOnePixelWhereItIsDefined)
{
    UseWindow("-63", "63", "-5", "5");
    StoreList(1, {"1", "2", "3"});
    StoreList(2, {"1", "2", "3"});
    StoreWorkList(10, {"0", "1"});
    records[1] = Graph(kStatGraphLog, 1, 2);
    ASSERT_EQ(Draw(), 0);
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "stat_log_curve"));
    // Columns 1-64 are x <= 0: blank. Column 65 (x 1, y 0) starts on row 32,
    // joined upwards to column 66 (y ln 2, row 28).
    EXPECT_FALSE(Any(0, 0, 65, 64));
    EXPECT_EQ(Flat(Pixels(65, 29, 1, 5)), ".###.");
    EXPECT_EQ(Flat(Pixels(66, 26, 1, 5)), ".###.");
}

TEST_F(StatGraphDraw, QuadraticLeavesTheTopAndComesBack)
{
    UseWindow("-63", "63", "-5", "5");
    StoreList(1, {"1", "2", "3"});
    StoreList(2, {"1", "2", "3"});
    StoreWorkList(10, {"0.01", "0", "-4"});
    records[1] = Graph(kStatGraphQuad, 1, 2);
    ASSERT_EQ(Draw(), 0);
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "stat_quadratic_top"));
    // y = 0.01x² - 4 reaches the top (5) at |x| = 30: the curve meets row 1
    // on both sides and the columns further out stay blank.
    EXPECT_TRUE(Any(30, 1, 5, 1));
    EXPECT_TRUE(Any(94, 1, 5, 1));
    EXPECT_FALSE(Any(1, 1, 25, 63));
    EXPECT_FALSE(Any(103, 1, 25, 63));
}

TEST_F(StatGraphDraw, TitleLineUnlessGraphFuncIsOn)
{
    ClearVram();
    ShowStatGraphTitle(2);
    EXPECT_EQ(ReadTextLine(1), "StatGraph2");
    ShowStatGraphTitle(0);
    EXPECT_EQ(ReadTextLine(1), "Regression");
    ClearVram();
    SetupSetByte(kSetupGraphFunc, 1);
    ShowStatGraphTitle(3);
    EXPECT_EQ(ReadTextLine(1), "");
}

TEST_F(StatGraphDraw, ErrorsStopTheDrawingAndTheScreenIsStillShown)
{
    // An empty YList: Dimension ERROR.
    StoreList(1, {"60", "70"});
    records[1] = Graph(kStatGraphScatter, 1, 2, 0);
    EXPECT_EQ(Draw(), kErrDimension);
    // A complex element after one point: that point is shown.
    StoreList(2, {"31", "31"});
    complex_bcd c{};
    c.re = Num("1");
    c.re.b[0] |= kValueComplexFlag;
    c.im = Num("1");
    ASSERT_EQ(ListSetElement(0, 2, 2, &c), 0);
    ClearVram();
    EXPECT_EQ(Draw(), kErrComplexInList);
    EXPECT_EQ(Flat(Pixels(61, 32, 1, 1)), "#");
    // The later graphs are not drawn after an error.
    StoreList(3, {"20", "40", "60", "80", "100"});
    records[2] = Graph(kStatGraphMedBox, 3);
    ASSERT_EQ(BoxPlotFiveNumbers(2, &records[2]), 0);
    ClearVram();
    EXPECT_EQ(Draw(), kErrComplexInList);
    EXPECT_FALSE(Any(31, 24, 1, 13));
    // Missing work lists of a box plot: the element read fails.
    records[1].draw = 0;
    DeleteGraphWorkLists(2);
    EXPECT_EQ(Draw(), kErrMemory);
}

TEST_F(StatGraphDraw, AcDuringTheDrawingGivesBreak)
{
    ShellRig rig;
    std::vector<const char*> xs, ys;
    for (int i = 0; i < 50; ++i) {
        xs.push_back("10");
        ys.push_back("10");
    }
    StoreList(1, xs);
    StoreList(2, ys);
    records[1] = Graph(kStatGraphScatter, 1, 2, 0);
    int result = -1;
    rig.RunScreen(
        [&] {
            result = Draw();
            return 0;
        },
        KeyScript().WhileRunning("AC", 5));
    EXPECT_EQ(result, kErrBreak);
    EXPECT_EQ(Flat(Pixels(11, 53, 1, 1)), "#");
}

TEST_F(StatGraphDraw, CurveRowsForTheTrace)
{
    UseWindow("-63", "63", "-5", "5");
    oneside_bcd log[5] = {Num("0"), Num("1"), Num("0"), Num("0"), Num("0")};
    oneside_bcd up[5] = {Num("1"), Num("0"), Num("0"), Num("0"), Num("0")};
    oneside_bcd down[5] = {Num("-1"), Num("0"), Num("0"), Num("0"), Num("0")};
    EXPECT_EQ(RegressionCurveRow(kStatGraphLog, log, &ctx, 65), 32);
    EXPECT_EQ(RegressionCurveRow(kStatGraphLog, log, &ctx, 64), -1);  // ln 0: undefined
    EXPECT_EQ(RegressionCurveRow(kStatGraphQuad, up, &ctx, 1), -1);   // above
    EXPECT_EQ(RegressionCurveRow(kStatGraphQuad, down, &ctx, 1), 65); // below
    StoreWorkList(10, {"0", "1"});
    const oneside_bcd one = Num("1");
    EXPECT_EQ(RegressionRowAtValue(1, kStatGraphLog, &ctx, &one), 32);
    DeleteGraphWorkLists(1);
    EXPECT_EQ(RegressionRowAtValue(1, kStatGraphLog, &ctx, &one), -1);
}

TEST_F(StatGraphDraw, BoxEndThatIsAnErrorValueIsLeftOut)
{
    oneside_bcd values[5] = {Num("10"), Num("30"), Num("60"), Num("90"), Num("100")};
    MakeErrorValue(kErrMath, &values[0]);
    DrawBoxFigure(1, values, &ctx);
    RefreshGraphScreen(&ctx);
    // The box (rows 9-21 at columns 31 and 91), the median and the right end
    // stand; the left tick and whisker are missing.
    EXPECT_EQ(Flat(Pixels(31, 8, 1, 15)), ".#############.");
    EXPECT_EQ(Flat(Pixels(61, 8, 1, 15)), ".#############.");
    EXPECT_EQ(Flat(Pixels(101, 11, 1, 9)), ".#######.");
    EXPECT_EQ(Flat(Pixels(92, 15, 9, 1)), "#########");
    EXPECT_FALSE(Any(0, 0, 31, 64));
}

} // namespace

} // namespace stat_graph_draw_test
