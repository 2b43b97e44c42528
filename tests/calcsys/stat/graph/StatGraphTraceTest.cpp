// The trace of the statistical graphs through the stat-graph screen (SHIFT F1)
// and by direct calls: the point walk and its bounds, the graph walk with the
// nearest point, the read-outs of scatter, histogram, box plot and curve, the
// Coord setting, the overlaid functions, and the key results.
#include "../../graph/GraphTestSupport.h"

#include "calcsys/graph/GraphContext.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/memory/GraphCursor.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/graph/StatGraphCalcShare.h"
#include "calcsys/stat/graph/StatGraphDraw.h"
#include "calcsys/stat/graph/StatGraphScreen.h"
#include "calcsys/stat/graph/StatGraphTrace.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace stat_graph_trace_test {

namespace {

constexpr int kSetupStatWind = 32;
constexpr int kSetupCoord = 27;

void StoreList(int number, const std::vector<const char*>& values)
{
    ListDelete(0, number);
    for (std::size_t i = 0; i < values.size(); ++i) {
        complex_bcd v{};
        v.re = Num(values[i]);
        ASSERT_EQ(ListInsertElement(0, number, static_cast<int>(i) + 1, &v), 0);
    }
}

StatGraphRecord Graph(int type, int x, int y = 0)
{
    return {1, std::uint16_t(type), std::uint16_t(x), std::uint16_t(y), 0, 1, 0};
}

// The two halves of the bottom read-out line.
std::string Left() { return ReadMiniLine(8, 1, 16); }
std::string Right() { return ReadMiniLine(8, 17, 32); }

struct OuterMenus {
    OuterMenus() { PushMenuContext(0); }
    ~OuterMenus() { PopMenuContext(); }
    OuterMenus(const OuterMenus&) = delete;
    OuterMenus& operator=(const OuterMenus&) = delete;
};

class StatGraphTraceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        SetCurrentFolder("@STAT");
        VWinSetInit(1);
        SetupSetByte(kSetupStatWind, 0);
    }
    void TearDown() override
    {
        DeleteStatGraphWorkLists();
        for (int m = 1; m <= 4; ++m) ListDelete(0, m);
        SetupResetItem(kSetupStatWind);
        SetupResetItem(kSetupCoord);
        GraphFuncDelete(1);
    }
    // The stat-graph screen, then the keys (trace is SHIFT F1).
    ShellRig::Run Screen(const std::string& keys)
    {
        return rig.RunScreen(
            [this] {
                // The screen opens its menu context over the one of the
                // application that started it.
                const OuterMenus outer;
                int error = 0;
                result = StatGraphScreen(&error, records, 1);
                return result;
            },
            KeyScript().Keys(keys));
    }
    // The trace called on the drawn graphs in the given folder.
    ShellRig::Run Trace(const std::string& keys)
    {
        return rig.RunScreen(
            [this] {
                GraphContext ctx{};
                if (RedrawGraphBase(&ctx) != 0 || DrawStatGraphs(records, &ctx) != 0) return result = -99;
                result = StatGraphTrace(records, &ctx);
                return result;
            },
            KeyScript().Keys(keys));
    }
    ShellRig rig;
    StatGraphRecord records[kStatGraphRecords] = {};
    int result = -99;
};

TEST_F(StatGraphTraceTest, ScatterStopsAtBothEnds)
{
    StoreList(1, {"1", "2", "3", "4", "5"});
    StoreList(2, {"2", "4", "6", "8", "10"});
    records[1] = Graph(kStatGraphScatter, 1, 2);
    const ShellRig::Run run = Screen("SHIFT F1 LEFT");
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadTextLine(1), "StatGraph1");
    EXPECT_EQ(Left(), "X=1");
    EXPECT_EQ(Right(), "Y=2");
    EXPECT_EQ(ShownLetter('X'), Shown(Num("1")));
    EXPECT_EQ(ShownLetter('Y'), Shown(Num("2")));
    Screen("SHIFT F1 RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT");
    EXPECT_EQ(Left(), "X=5");
    EXPECT_EQ(Right(), "Y=10");
    EXPECT_EQ(ShownLetter('Y'), Shown(Num("10")));
    EXPECT_EQ(GraphCursorShown(), 1);
}

TEST_F(StatGraphTraceTest, DownLandsOnTheNearestPointOfTheNextGraph)
{
    StoreList(1, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    StoreList(2, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    StoreList(3, {"1", "9", "5"});
    StoreList(4, {"7", "8", "9"});
    records[1] = Graph(kStatGraphScatter, 1, 2);
    records[2] = Graph(kStatGraphScatter, 3, 4);
    // Point 8 of StatGraph1, then down: x = 9 (point 2) is nearest to 8.
    Screen("SHIFT F1 RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT DOWN");
    EXPECT_EQ(ReadTextLine(1), "StatGraph2");
    EXPECT_EQ(Left(), "X=9");
    EXPECT_EQ(Right(), "Y=8");
    // Right from there: point 3, the last; once more stays on it.
    Screen("SHIFT F1 RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT DOWN RIGHT RIGHT");
    EXPECT_EQ(Left(), "X=5");
    // Up goes back to StatGraph1 at the point nearest to 5.
    Screen("SHIFT F1 RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT RIGHT DOWN RIGHT UP");
    EXPECT_EQ(ReadTextLine(1), "StatGraph1");
    EXPECT_EQ(Left(), "X=5");
}

TEST_F(StatGraphTraceTest, TheOnlyGraphStaysWithoutTheOverlay)
{
    StoreList(3, {"1", "2", "3"});
    StoreList(4, {"4", "5", "6"});
    records[2] = Graph(kStatGraphScatter, 3, 4);
    for (const char* keys : {"SHIFT F1 RIGHT UP", "SHIFT F1 RIGHT DOWN", "SHIFT F1 RIGHT DOWN DOWN UP"}) {
        SCOPED_TRACE(keys);
        const ShellRig::Run run = Screen(keys);
        EXPECT_FALSE(run.returned);
        EXPECT_EQ(ReadTextLine(1), "StatGraph2");
        EXPECT_EQ(Left(), "X=2");
    }
}

TEST_F(StatGraphTraceTest, BoxPlotWithTheHighOutlierOnly)
{
    // Q1 3, Q3 8: the upper fence 15.5 leaves maxX 30 outside, minX 1 inside.
    StoreList(1, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "30"});
    records[1] = Graph(kStatGraphMeanBox, 1);
    struct Case {
        int rights;
        const char* readout;
        const char* x;
    } cases[] = {
        {0, "minX=1", "1"}, {1, "Q1   =3", "3"},  {2, "Med  =5.5", "5.5"}, {3, "Q3   =8", "8"},
        {4, "X     =9", "9"}, {5, "maxX =30", "30"}, {6, "maxX =30", "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        std::string keys = "EXE SHIFT F1";
        for (int i = 0; i < c.rights; ++i) keys += " RIGHT";
        Screen(keys);
        EXPECT_EQ(ReadMiniLine(8), c.readout);
        EXPECT_EQ(ShownLetter('X'), Shown(Num(c.x)));
    }
    Screen("EXE SHIFT F1 RIGHT RIGHT RIGHT RIGHT");
    EXPECT_TRUE(MatchesGolden("stat_graph_trace_box_whisker"));
}

TEST_F(StatGraphTraceTest, BoxPlotWalksOutliersOnBothSides)
{
    // Q1 1.5, Q3 8.5, fences -9 and 19: -40 and -20 below, 25 and 30 above;
    // minX and maxX are the outermost and are not walked twice.
    StoreList(1, {"-40", "-20", "1", "2", "3", "4", "5", "6", "7", "8", "9", "25", "30"});
    records[1] = Graph(kStatGraphMeanBox, 1);
    const char* readouts[] = {"minX={87}40", "X     ={87}20", "X     =1", "Q1   =1.5", "Med  =5",
                              "Q3   =8.5",   "X     =9",      "X     =25", "maxX =30",  "maxX =30"};
    for (int rights = 0; rights < 10; ++rights) {
        SCOPED_TRACE(rights);
        std::string keys = "EXE SHIFT F1";
        for (int i = 0; i < rights; ++i) keys += " RIGHT";
        Screen(keys);
        EXPECT_EQ(ReadMiniLine(8), readouts[rights]);
    }
}

TEST_F(StatGraphTraceTest, BoxPlotLabelsByIndex)
{
    StoreList(1, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "30"});
    records[1] = Graph(kStatGraphMedBox, 1);
    Screen("EXE SHIFT F1 RIGHT RIGHT RIGHT RIGHT RIGHT");
    EXPECT_EQ(ReadMiniLine(8), "maxX =30");
    Screen("EXE SHIFT F1 RIGHT RIGHT");
    EXPECT_EQ(ReadMiniLine(8), "Med  =5.5");
}

TEST_F(StatGraphTraceTest, HistogramShowsTheLowerBoundWithThePointerMidBar)
{
    StoreList(1, {"1", "2", "2", "3", "3", "3"});
    records[1] = Graph(kStatGraphHistogram, 1);
    const oneside_bcd start = Num("1"), width = Num("1");
    ASSERT_EQ(WriteHistogramRange(&start, &width), 0);
    // The window as it is (-6.3 to 6.3 by -3.1 to 3.1); EXE draws from the
    // popup with Start 1 and Width 1.
    SetupSetByte(kSetupStatWind, 1);
    Screen("EXE SHIFT F1 RIGHT");
    EXPECT_EQ(Left(), "X=2");
    EXPECT_EQ(Right(), "f=2");
    EXPECT_EQ(ShownLetter('X'), Shown(Num("2")));
    EXPECT_EQ(ShownLetter('F'), Shown(Num("2")));
    // The pointer at x = 2.5, the middle of the bar [2, 3).
    oneside_bcd middle = Num("2.5");
    GraphContext ctx{};
    LoadGraphSettings(&ctx);
    ASSERT_EQ(LoadViewWindow(&ctx, 1), 0);
    int column = -1;
    ASSERT_EQ(WindowToPixelX(&middle, &column, &ctx.window, ctx.arrangement), 0u);
    EXPECT_EQ(GraphCursor.x, static_cast<std::uint32_t>(column));
    EXPECT_TRUE(MatchesGolden("stat_graph_trace_histogram"));
}

TEST_F(StatGraphTraceTest, CoordOffShowsOnlyTheTitle)
{
    StoreList(1, {"1", "2", "3"});
    StoreList(2, {"1", "2", "3"});
    records[1] = Graph(kStatGraphScatter, 1, 2);
    SetupSetByte(kSetupCoord, 1);
    SetLetter('X', "77");
    Screen("SHIFT F1 RIGHT");
    EXPECT_EQ(ReadTextLine(1), "StatGraph1");
    EXPECT_EQ(ReadMiniLine(8).find('='), std::string::npos) << ReadMiniLine(8);
    EXPECT_EQ(ShownLetter('X'), Shown(Num("77")));
}

TEST_F(StatGraphTraceTest, CurveTracedColumnByColumn)
{
    StoreList(1, {"1", "2", "3", "4", "5"});
    records[1] = Graph(kStatGraphNormalDist, 1);
    SetupSetByte(kSetupStatWind, 1);  // the window as it is: Xmin -6.3, Xmax 6.3
    VWinSetInit(1);
    Screen("SHIFT F1");
    EXPECT_EQ(ShownLetter('X'), Shown(Num("0")));  // column 64
    EXPECT_EQ(GraphCursor.x, 64u);
    Screen("SHIFT F1 RIGHT RIGHT LEFT LEFT LEFT");
    EXPECT_EQ(ShownLetter('X'), Shown(Num("-0.1")));
    EXPECT_EQ(GraphCursor.x, 63u);
    EXPECT_EQ(Left(), "X={87}0.1");
    // The density at -0.1 with mean 3 and deviation sqrt(2): about 0.0254.
    EXPECT_EQ(Right().substr(0, 6), "Y=0.02");
}

// A curve below the window hides the pointer: left then leaves the x as it
// is, right still moves column by column from the current x.
TEST_F(StatGraphTraceTest, CurveBelowTheWindowStillMoves)
{
    StoreList(1, {"1", "2", "3", "4", "5"});
    records[1] = Graph(kStatGraphNormalDist, 1);
    SetupSetByte(kSetupStatWind, 1);
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    w.ymin = Num("3.1");  // the initial window moved up, its dot height kept
    w.ymax = Num("9.3");
    ASSERT_EQ(VWinSet(&w), 0);
    GraphCursor.shown = 0;
    Screen("SHIFT F1 LEFT LEFT RIGHT LEFT");
    EXPECT_EQ(ShownLetter('X'), Shown(Num("0.1")));
    EXPECT_EQ(Left(), "X=0.1");
    EXPECT_EQ(GraphCursor.shown, 0);
    Screen("SHIFT F1 RIGHT RIGHT RIGHT LEFT");
    EXPECT_EQ(ShownLetter('X'), Shown(Num("0.3")));
    EXPECT_EQ(Left(), "X=0.3");
}

TEST_F(StatGraphTraceTest, OverlaidFunctionsAndBack)
{
    StoreList(1, {"1", "2", "3"});
    StoreList(2, {"1", "2", "3"});
    records[1] = Graph(kStatGraphScatter, 1, 2);
    records[4].draw = 1;
    const FuncItem header{0x108, 0x08, 2};
    std::uint8_t bytes[4];
    std::memcpy(bytes, &header, sizeof bytes);
    const TokByte text[] = {'X', 0};
    ASSERT_EQ(GraphFuncStore(1, bytes, text), 0);
    // Down from StatGraph1 goes on into Y1 at the same x, down again back.
    Screen("SHIFT F1 RIGHT DOWN");
    EXPECT_NE(ReadTextLine(1), "StatGraph1");
    EXPECT_EQ(ShownLetter('X'), Shown(Num("2")));
    Screen("SHIFT F1 RIGHT DOWN DOWN");
    EXPECT_EQ(ReadTextLine(1), "StatGraph1");
}

TEST_F(StatGraphTraceTest, KeyResults)
{
    StoreList(1, {"1", "2", "3"});
    StoreList(2, {"1", "2", "3"});
    records[1] = Graph(kStatGraphScatter, 1, 2);
    struct Case {
        const char* folder;
        const char* keys;
        int result;
    } cases[] = {
        {"@STAT", "EXIT", -21},         {"@STAT", "SHIFT EXIT", -22}, {"@STAT", "AC", 31062},
        {"@RUNMAT", "EXE", -12},
        {"@prog", "EXE", -12},          {"@STAT", "SHIFT MENU F2 EXIT", -27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        SetCurrentFolder(c.folder);
        result = -99;
        const ShellRig::Run run = Trace(c.keys);
        EXPECT_TRUE(run.returned);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(GraphCursor.shown, 0);
        SetupResetItem(kSetupStatWind);
        SetupSetByte(kSetupStatWind, 0);
    }
    // EXE elsewhere does nothing.
    SetCurrentFolder("@STAT");
    EXPECT_FALSE(Trace("EXE").returned);
}

// The trace's own bar is the first shift page: F6 leaves the screen for the
// list editor with the picture kept (-23), F1 (TRACE) ends the trace and the
// screen goes on without the read-out.
TEST_F(StatGraphTraceTest, PageKeysThroughTheScreen)
{
    StoreList(1, {"1", "2", "3"});
    StoreList(2, {"1", "2", "3"});
    records[1] = Graph(kStatGraphScatter, 1, 2);
    ShellRig::Run run = Screen("SHIFT F1 F6");
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(result, -23);
    EXPECT_EQ(GraphCursor.shown, 0);
    run = Screen("SHIFT F1 RIGHT F1");
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(Left().find("X="), std::string::npos);
    // The screen's own bar again.
    EXPECT_EQ(ReadMenuBar()[0], "CALC");
    EXPECT_EQ(ShownLetter('X'), Shown(Num("2")));
    EXPECT_EQ(ErrorBoxLastError(), 0);
}

// The list-store page opened over the trace's bar ends the trace with -30;
// the pointer is hidden.
TEST_F(StatGraphTraceTest, TheListStoreMenuOnTopEndsTheTrace)
{
    StoreList(1, {"1", "2", "3"});
    StoreList(2, {"1", "2", "3"});
    records[1] = Graph(kStatGraphScatter, 1, 2);
    // The trace's bar (the first shift page) opens the list-store page on F1.
    static MenuRecord bar{};
    bar.items[0] = {635, MENU_ACTION_SUBMENU, MENU_ID_SHIFT + 1};
    static MenuRecord store{};
    store.items[0] = {635, MENU_ACTION_CONTROL, 1};
    const ShellRig::Run run = rig.RunScreen(
        [this] {
            GraphContext ctx{};
            if (RedrawGraphBase(&ctx) != 0 || DrawStatGraphs(records, &ctx) != 0) return result = -99;
            RegisterMenu(MENU_ID_SHIFT, &bar);
            RegisterMenu(MENU_ID_SHIFT + 1, &store);
            const OuterMenus outer;
            result = StatGraphTrace(records, &ctx);
            RegisterMenu(MENU_ID_SHIFT + 1, nullptr);
            RegisterMenu(MENU_ID_SHIFT, nullptr);
            MenuSystemReset();
            return result;
        },
        KeyScript().Keys("RIGHT F1"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(result, -30);
    EXPECT_EQ(GraphCursor.shown, 0);
}

// A graph whose data cannot be read ends the trace at its start: the error
// box with 4 and -22, before any key is read.
TEST_F(StatGraphTraceTest, UnreadableDataAtTheStart)
{
    records[1] = Graph(kStatGraphScatter, 1, 2);  // lists 1 and 2 do not exist
    const ShellRig::Run run = rig.RunScreen(
        [this] {
            GraphContext ctx{};
            if (RedrawGraphBase(&ctx) != 0) return result = -99;
            result = StatGraphTrace(records, &ctx);
            return result;
        },
        KeyScript().Keys("EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(result, -22);
    EXPECT_EQ(ErrorBoxLastError(), 4);
}

TEST_F(StatGraphTraceTest, NearestPointTakesTheFirstAmongEquals)
{
    StoreList(1, {"1", "3", "3", "2"});
    StoreList(2, {"1", "1", "1", "1"});
    const StatGraphRecord r = Graph(kStatGraphScatter, 1, 2);
    struct Case {
        const char* x;
        int index;
    } cases[] = {{"2.9", 2}, {"3", 2}, {"2.5", 2}, {"1.4", 1}, {"2", 4}, {"-5", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const oneside_bcd x = Num(c.x);
        int index = 99;
        EXPECT_EQ(TraceNearestPoint(1, &r, &x, &index, nullptr), 0);
        EXPECT_EQ(index, c.index);
    }
}

} // namespace

} // namespace stat_graph_trace_test
