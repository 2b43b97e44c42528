// The preparation before a stat-graph drawing and its automatic view window:
// the histogram range shared by two histograms, their empty classes, the
// margins, the Range ERROR of one point, box plots keeping Y, Manual leaving
// the window, and the "Histogram Setting" popup's keys.
#include "../../graph/GraphTestSupport.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/graph/HistogramSettingPopup.h"
#include "calcsys/stat/graph/StatGraphAutoWindow.h"
#include "calcsys/stat/graph/StatGraphData.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stat_graph_auto_window_test {

namespace {

constexpr int kSetupStatWind = 32;

void StoreList(int number, const std::vector<const char*>& values)
{
    ListDelete(0, number);
    for (std::size_t i = 0; i < values.size(); ++i) {
        complex_bcd v{};
        v.re = Num(values[i]);
        ASSERT_EQ(ListInsertElement(0, number, static_cast<int>(i) + 1, &v), 0);
    }
}

StatGraphRecord Graph(int type, int x, int y = 0) { return {1, std::uint16_t(type), std::uint16_t(x), std::uint16_t(y), 0, 1, 0}; }

class StatGraphAutoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        SetupSetByte(kSetupStatWind, 0);
        VWinSetInit(1);
        VWinGet(&window);
    }
    void TearDown() override
    {
        DeleteStatGraphWorkLists();
        for (int m = 1; m <= 6; ++m) ListDelete(0, m);
        SetupResetItem(kSetupStatWind);
        SetupResetItem(SETUP_ANGLE);
    }
    int Auto(int interactive = 1) { return StatGraphAutoWindow(interactive, records, &window, &cancelled); }
    // The work list's elements against decimal texts.
    static bool SameValues(int number, const std::vector<const char*>& texts)
    {
        if (ListGetSize(kStatWorkListFile, number) != static_cast<int>(texts.size())) return false;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            complex_bcd v{};
            ListGetElement(kStatWorkListFile, number, static_cast<int>(i) + 1, &v);
            if (Show(v.re) != Show(texts[i])) return false;
        }
        return true;
    }
    ShellRig rig;
    StatGraphRecord records[kStatGraphRecords] = {};
    ViewWindow window{};
    int cancelled = 1;
};

TEST_F(StatGraphAutoWindowTest, EdgeCases)
{
    // Two histograms from start 0 width 2 and start 1 width 3 share start 0 and width 3.
    StoreList(1, {"0", "18"});
    StoreList(3, {"1", "28"});
    records[1] = Graph(kStatGraphHistogram, 1);
    records[2] = Graph(kStatGraphBroken, 3);
    ASSERT_EQ(Auto(), 0);
    oneside_bcd start{}, width{};
    ASSERT_EQ(ReadHistogramRange(&start, &width), 0);
    EXPECT_EQ(Show(start), Show("0"));
    EXPECT_EQ(Show(width), Show("3"));
    // The second graph's last class starts at 30 (the first bound reaching 28),
    // so its right end is 33; the first graph's data end at 18 and it gets
    // empty classes up to 30.
    EXPECT_TRUE(SameValues(10, {"0", "3", "6", "9", "12", "15", "18", "21", "24", "27", "30"}));
    EXPECT_TRUE(SameValues(11, {"1", "0", "0", "0", "0", "0", "1", "0", "0", "0", "0"}));
    // x 0 .. 33 widened by a sixth of the span.
    EXPECT_EQ(Show(window.xmin), Show("-5.5"));
    EXPECT_EQ(Show(window.xmax), Show("38.5"));
    // y 0 .. 1 widened by a third.
    EXPECT_EQ(Show(window.ymax), Show("1.33333333333333"));
    EXPECT_EQ(SetupGetByte(SETUP_ANGLE), 1);
}

TEST_F(StatGraphAutoWindowTest, ScatterMarginsAndOnePoint)
{
    StoreList(1, {"1", "2", "3", "4", "5"});
    StoreList(2, {"2", "4", "6", "8", "10"});
    records[1] = Graph(kStatGraphScatter, 1, 2);
    ASSERT_EQ(Auto(), 0);
    // Xmin 1 - 4/6, Xmax 5 + 4/6, Ymin 2 - 8/3, Ymax 10 + 8/3.
    EXPECT_EQ(Show(window.xmin), Show("0.333333333333333"));
    EXPECT_EQ(Show(window.xmax), Show("5.66666666666667"));
    EXPECT_EQ(Show(window.ymin), Show("-0.66666666666667"));
    EXPECT_EQ(Show(window.ymax), Show("12.6666666666667"));
    StoreList(1, {"4"});
    StoreList(2, {"4"});
    EXPECT_EQ(Auto(), 28);
}

TEST_F(StatGraphAutoWindowTest, BoxPlotsKeepYAndManualKeepsAll)
{
    StoreList(1, {"1", "2", "3", "4", "100"});
    records[1] = Graph(kStatGraphMedBox, 1);
    records[3] = Graph(kStatGraphMeanBox, 1);
    ASSERT_EQ(Auto(), 0);
    EXPECT_EQ(Show(window.ymin), Show("-3.1"));
    EXPECT_EQ(Show(window.ymax), Show("3.1"));
    EXPECT_EQ(Show(window.xmin), Show("-15.5"));
    EXPECT_TRUE(SameValues(30, {"1", "1", "1.5", "3", "52", "100", "100"}));
    // Manual: the lists are built, the window stays.
    SetupSetByte(kSetupStatWind, 1);
    VWinSetInit(1);
    VWinGet(&window);
    DeleteStatGraphWorkLists();
    ASSERT_EQ(Auto(), 0);
    ViewWindow stored{};
    VWinGet(&stored);
    EXPECT_EQ(Show(stored.xmin), Show("-6.3"));
    EXPECT_TRUE(SameValues(10, {"1", "1.5", "3", "52", "100"}));
}

TEST_F(StatGraphAutoWindowTest, FailureShownWithTheListsDeletedWhenInteractive)
{
    StoreList(1, {"1", "2", "3", "4", "100"});
    StoreList(3, {"1"});
    records[1] = Graph(kStatGraphMedBox, 1);
    records[2] = Graph(kStatGraphScatter, 3, 4);
    rig.RunScreen([&] { return Auto(0); }, KeyScript().Press("EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 9);
    EXPECT_EQ(ListGetSize(kStatWorkListFile, 10), 0);
}

TEST_F(StatGraphAutoWindowTest, ExitInThePopupCancels)
{
    StoreList(1, {"0", "18"});
    records[1] = Graph(kStatGraphHistogram, 1);
    int result = -9;
    rig.RunScreen(
        [&] {
            result = Auto(0);
            return result;
        },
        KeyScript().Press("EXIT"));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(cancelled, -2);
    EXPECT_EQ(ListGetSize(kStatWorkListFile, 10), 0);
}

TEST_F(StatGraphAutoWindowTest, PopupKeys)
{
    oneside_bcd start = Num("0"), width = Num("1");
    ASSERT_EQ(WriteHistogramRange(&start, &width), 0);
    int result = -9;
    // Type 5 on Start (the cursor moves to Width), type 0 there: Range ERROR,
    // closed with EXIT and edited on the old text (the cursor on its first
    // character: right, then 2 gives 12); up to Start, right, DEL, 7: 7; EXE.
    const ShellRig::Run run = rig.RunScreen(
        [&] {
            result = HistogramSettingPopup(&start, &width);
            return result;
        },
        KeyScript()
            .Press("5").Press("EXE")
            .Press("0").Press("EXE").Press("EXIT")
            .Press("RIGHT").Press("2").Press("EXE")
            .Press("UP").Press("RIGHT").Press("DEL").Press("7").Press("EXE")
            .Press("EXE"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Show(start), Show("7"));
    EXPECT_EQ(Show(width), Show("12"));
    EXPECT_EQ(ErrorBoxLastError(), 28);
    oneside_bcd s{}, w{};
    ASSERT_EQ(ReadHistogramRange(&s, &w), 0);
    EXPECT_EQ(Show(s), Show("7"));
    EXPECT_EQ(Show(w), Show("12"));
}

TEST_F(StatGraphAutoWindowTest, PopupShowsItsLines)
{
    oneside_bcd start = Num("2"), width = Num("0.5");
    ASSERT_EQ(WriteHistogramRange(&start, &width), 0);
    std::string lines[5];
    rig.RunScreen(
        [&] {
            return HistogramSettingPopup(&start, &width);
        },
        KeyScript().Press("DOWN"));
    for (int i = 0; i < 5; ++i) lines[i] = ReadTextLine(i + 2);
    EXPECT_NE(lines[0].find("Histogram Setting"), std::string::npos) << lines[0];
    EXPECT_NE(lines[2].find("Start:2"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("«Width:0.5"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find("Draw:[EXE]"), std::string::npos) << lines[4];
}

} // namespace

} // namespace stat_graph_auto_window_test
