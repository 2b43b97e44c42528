// The stat-graph screen's steps around the calculations: choosing a graph
// (one on, or picked among three), the middle point of each graph type, the
// overlay flag in list and sheet form, the calculation step without a result
// keeping the screen, the redraw and the zoom and sketch commands' results.
#include "../../graph/GraphTestSupport.h"

#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/graph/StatGraphCalcShare.h"
#include "calcsys/stat/graph/StatGraphCommands.h"
#include "calcsys/stat/graph/StatGraphData.h"
#include "tests/support/MainMemoryFill.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace stat_graph_calc_share_test {

namespace {

void StoreList(int file, int number, const std::vector<const char*>& values)
{
    ListDelete(file, number);
    for (std::size_t i = 0; i < values.size(); ++i) {
        complex_bcd v{};
        v.re = Num(values[i]);
        ASSERT_EQ(ListInsertElement(file, number, static_cast<int>(i) + 1, &v), 0);
    }
}

StatGraphRecord Graph(int type, int x, int y = 0) { return {1, std::uint16_t(type), std::uint16_t(x), std::uint16_t(y), 0, 1, 0}; }

class StatGraphCalcShare : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        SetCurrentFolder("@STAT");
        std::memset(&ctx, 0, sizeof ctx);
        ctx.window = Window("0", "126", "0", "62");
    }
    void TearDown() override
    {
        DeleteStatGraphWorkLists();
        for (int m = 1; m <= 4; ++m) ListDelete(0, m);
    }
    ShellRig rig;
    GraphContext ctx{};
    StatGraphRecord records[kStatGraphRecords] = {};
};

TEST_F(StatGraphCalcShare, MiddlePointPerType)
{
    StoreList(0, 1, {"10", "20", "30", "40"});
    StoreList(0, 2, {"5", "6", "7", "8"});
    StoreList(kStatWorkListFile, 10, {"1", "2", "3", "4", "5"});
    StoreList(kStatWorkListFile, 11, {"2", "4", "6", "8", "10"});
    const oneside_bcd start = Num("0"), width = Num("2");
    ASSERT_EQ(WriteHistogramRange(&start, &width), 0);
    StoreList(kStatWorkListFile, 20, {"10", "20", "30", "40", "50", "60", "70"});
    StoreList(kStatWorkListFile, 30, {"1", "2"});  // y = x + 2 at x = 63: 65 is above
    const struct {
        int k;
        StatGraphRecord record;
        int x, y;
    } cases[] = {
        {1, Graph(kStatGraphScatter, 1, 2), 31, 56},     // point 3: (30, 7)
        {1, Graph(kStatGraphNPPlot, 1), 4, 57},          // element 3: (3, 6)
        {1, Graph(kStatGraphHistogram, 1), 5, 57},       // class 3: 3 + 1 at 6
        {2, Graph(kStatGraphMedBox, 1), 31, 30},         // Med element 3, row 30
        {2, Graph(kStatGraphMeanBox, 1), 41, 30},        // Med element 4
        {3, Graph(kStatGraphLinear, 1, 2), -1, -1},      // off the top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.graphType);
        int x = 0, y = 0;
        ASSERT_EQ(GraphMiddlePoint(c.k, &c.record, &ctx, &x, &y), 0);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    StoreList(kStatWorkListFile, 30, {"1", "-10"});  // y = x - 10 at x = 63: row 10
    int x = 0, y = 0;
    const StatGraphRecord line = Graph(kStatGraphLinear, 1, 2);
    ASSERT_EQ(GraphMiddlePoint(3, &line, &ctx, &x, &y), 0);
    EXPECT_EQ(x, 64);
    EXPECT_EQ(y, 10);
}

TEST_F(StatGraphCalcShare, ChoosingAGraph)
{
    StoreList(0, 1, {"10", "20", "30"});
    StoreList(0, 2, {"5", "6", "7"});
    records[2] = Graph(kStatGraphScatter, 1, 2);
    int k = 0;
    EXPECT_EQ(ChooseCalcGraph(records, &k, &ctx), 0);
    EXPECT_EQ(k, 2);
    // Three on: the pick starts at StatGraph1; down 2, down 3, down 1, up 3, EXE.
    records[1] = records[3] = records[2];
    int result = -9;
    rig.RunScreen(
        [&] {
            result = ChooseCalcGraph(records, &k, &ctx);
            return result;
        },
        KeyScript().Press("DOWN").Press("DOWN").Press("DOWN").Press("UP").Press("EXE"));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(k, 3);
    rig.RunScreen([&] { return result = PickGraphScreen(&k, records, &ctx); }, KeyScript().Press("DOWN"));
    EXPECT_EQ(ReadTextLine(1), "StatGraph1");
    rig.RunScreen([&] { return result = PickGraphScreen(&k, records, &ctx); }, KeyScript().Press("EXIT"));
    EXPECT_EQ(result, -2);
    rig.RunScreen([&] { return result = PickGraphScreen(&k, records, &ctx); }, KeyScript().Press("SHIFT").Press("EXIT"));
    EXPECT_EQ(result, -1);
    // With StatGraph2 off the steps skip it.
    records[2].draw = 0;
    k = 1;
    rig.RunScreen([&] { return result = PickGraphScreen(&k, records, &ctx); }, KeyScript().Press("DOWN").Press("EXE"));
    EXPECT_EQ(k, 3);
}

TEST_F(StatGraphCalcShare, OverlayFlagInListAndSheetForm)
{
    ASSERT_EQ(InitStatGraphSettings(), 0);
    ASSERT_EQ(ReadStatGraphRecords(records), 0);
    ASSERT_EQ(SetGraphOverlayFlag(1, records), 0);
    StatGraphRecord stored[kStatGraphRecords];
    ASSERT_EQ(ReadStatGraphRecords(stored), 0);
    EXPECT_EQ(stored[4].draw, 1);
    EXPECT_EQ(records[4].draw, 1);
    SetCurrentFolder("@SSHEET");
    SheetStatGraphRecord sheet[kStatGraphRecords] = {};
    ASSERT_EQ(WriteSheetStatGraphRecords(sheet), 0);
    ASSERT_EQ(SetGraphOverlayFlag(1, records), 0);
    ASSERT_EQ(ReadSheetStatGraphRecords(sheet), 0);
    EXPECT_EQ(sheet[4].draw, 1);
    SetCurrentFolder("@STAT");
    ASSERT_EQ(SetGraphOverlayFlag(0, records), 0);
    ASSERT_EQ(ReadStatGraphRecords(stored), 0);
    EXPECT_EQ(stored[4].draw, 0);
}

TEST_F(StatGraphCalcShare, CalcStepWithoutAResultKeepsTheScreen)
{
    ctx.planes[100] = 0x5A;
    int pending = 0, code = 1;
    EXPECT_EQ(GraphCalcStep(&pending, 1, 9, records, &ctx, &code), 0);
    EXPECT_EQ(code, -23);
    std::uint8_t kept[2048] = {};
    ASSERT_EQ(ScreenGet(kept), 0);
    EXPECT_EQ(kept[100], 0x5A);
    // With a result pending the result screen comes again; its EXIT (-21)
    // ends the graph screen with that code, and the graph-text key (-23)
    // keeps it going.
    pending = 1;
    int result = -9;
    rig.RunScreen([&] { return result = GraphCalcStep(&pending, 1, 9, records, &ctx, &code); },
                  KeyScript().Press("EXIT"));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(code, -21);
    EXPECT_EQ(pending, 1);
    rig.RunScreen([&] { return result = GraphCalcStep(&pending, 1, 9, records, &ctx, &code); },
                  KeyScript().Control(30039));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(pending, 1);
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(StatGraphCalcShare, CalcStepWithAFailedStoreStillLeavesWithMinus23)
{
    // No SCREEN item to keep the picture in: Memory ERROR, the work lists
    // deleted, and the screen still leaves for the list editor with -23.
    StoreList(0, 1, {"1", "2", "3"});
    StoreList(0, 2, {"1", "2", "3"});
    records[1] = Graph(kStatGraphNPPlot, 1);
    ASSERT_EQ(NormalProbabilityLists(1, &records[1]), 0);
    ASSERT_GT(ListGetSize(kStatWorkListFile, 10), 0);
    ScreenDelete();
    ASSERT_GT(FillMainMemory(), 0u);
    int pending = 0, code = 1;
    const int step = GraphCalcStep(&pending, 1, 9, records, &ctx, &code);
    McsDeleteByKind(MCS_KIND_FMEM, "FILLER");
    EXPECT_EQ(step, 0);
    EXPECT_EQ(code, -23);
    EXPECT_EQ(ErrorBoxLastError(), 4);
    EXPECT_EQ(ListGetSize(kStatWorkListFile, 10), 0);
}

TEST_F(StatGraphCalcShare, RedrawAndWindowCommand)
{
    VWinSetInit(1);
    StoreList(0, 1, {"1", "2"});
    StoreList(0, 2, {"1", "2"});
    records[1] = Graph(kStatGraphScatter, 1, 2);
    LoadGraphSettings(&ctx);
    EXPECT_EQ(RedrawStatGraphs(records, &ctx), 0);
    // The overlay with no function selected: Condition ERROR.
    records[4].draw = 1;
    EXPECT_EQ(RedrawStatGraphs(records, &ctx), 30);
    records[4].draw = 0;
    // 30220 only redraws: -30, the key loop's "nothing to do".
    EXPECT_EQ(StatGraphWindowCommand(30220, records, &ctx), -30);
    EXPECT_EQ(RedrawGraphBase(&ctx), 0);
    EXPECT_EQ(ctx.mode0 & kMode0Dual, 0);
}

} // namespace

} // namespace stat_graph_calc_share_test
