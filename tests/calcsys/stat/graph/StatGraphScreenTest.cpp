// The stat-graph screen: its entry errors, the one-variable menu, the ways
// out, the popup cancelled, cursor keys scrolling, the kept picture resumed,
// the menus and mask put back, and a calculation key opening its result screen.
#include "../../graph/GraphTestSupport.h"

#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/graph/StatGraphScreen.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace stat_graph_screen_test {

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

class StatGraphScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        SetCurrentFolder("@STAT");
        VWinSetInit(1);
        StoreList(1, {"1", "2", "3", "4", "5"});
        StoreList(2, {"2", "4", "6", "8", "10"});
    }
    void TearDown() override
    {
        DeleteStatGraphWorkLists();
        for (int m = 1; m <= 2; ++m) ListDelete(0, m);
        SetupResetItem(kSetupStatWind);
        SetupResetItem(SETUP_ANGLE);
    }
    ShellRig::Run Run(const KeyScript& keys, int mode = 1)
    {
        return rig.RunScreen(
            [this, mode] {
                result = StatGraphScreen(&error, records, mode);
                return result;
            },
            keys);
    }
    ShellRig rig;
    StatGraphRecord records[kStatGraphRecords] = {};
    int result = -99;
    int error = -99;
};

TEST_F(StatGraphScreenTest, EntryErrors)
{
    // Nothing on, and a two-variable graph with a one-variable one: Condition ERROR.
    Run(KeyScript().Press("EXIT"));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(error, 30);
    records[1] = Graph(kStatGraphScatter, 1, 2);
    records[2] = Graph(kStatGraphHistogram, 1);
    ErrorBoxResetRecord();
    Run(KeyScript().Press("EXIT"));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(error, 30);
    EXPECT_EQ(ErrorBoxLastError(), 30);
}

TEST_F(StatGraphScreenTest, WaysOutAndMenus)
{
    records[1] = Graph(kStatGraphScatter, 1, 2);
    const std::uint16_t mask = GetKeyMenuMask();
    Run(KeyScript().Press("EXIT"));
    EXPECT_EQ(result, -21);
    EXPECT_EQ(GetKeyMenuMask(), mask);
    Run(KeyScript().Press("AC"));
    EXPECT_EQ(result, -21);
    Run(KeyScript().Press("SHIFT").Press("EXIT"));
    EXPECT_EQ(result, -22);
    // The two-variable bar: CALC and the overlay key.
    Run(KeyScript());
    EXPECT_EQ(ReadMenuBar()[0], "CALC");
    // One variable: only the 1Var calculation.
    records[1] = Graph(kStatGraphHistogram, 1);
    SetupSetByte(kSetupStatWind, 0);
    Run(KeyScript().Press("EXE"));
    EXPECT_EQ(ReadMenuBar()[0], "1Var");
    EXPECT_EQ(ReadMenuBar()[1], "");
}

TEST_F(StatGraphScreenTest, PopupCancelLeavesBeforeDrawing)
{
    records[1] = Graph(kStatGraphHistogram, 1);
    Run(KeyScript().Press("EXIT"));
    EXPECT_EQ(result, -21);
}

TEST_F(StatGraphScreenTest, CursorKeysScrollTheWindow)
{
    records[1] = Graph(kStatGraphScatter, 1, 2);
    const ShellRig::Run run = Run(KeyScript().Press("RIGHT"));
    EXPECT_FALSE(run.returned);
    ViewWindow w{};
    VWinGet(&w);
    // Auto window: Xmin 1 - 4/6, then one scroll step to the right.
    EXPECT_NE(Show(w.xmin), Show("0.333333333333333"));
}

TEST_F(StatGraphScreenTest, ModeZeroResumesTheKeptPicture)
{
    records[1] = Graph(kStatGraphScatter, 1, 2);
    std::uint8_t planes[2048] = {};
    planes[16 * 20 + 5] = 0xFF;  // row 20, columns 40-47
    ASSERT_EQ(ScreenCreate(planes), 0);
    ASSERT_EQ(ScreenSet(planes), 0);
    Run(KeyScript(), 0);
    EXPECT_EQ(Pixels(40, 20, 8, 1), "########");
}

TEST_F(StatGraphScreenTest, CalculationKeyOpensItsResultScreen)
{
    // CALC, then its first key (2VAR): the two-variable result of
    // StatGraph1's lists; EXIT from the result screen ends the graph screen
    // with -21.
    records[1] = Graph(kStatGraphScatter, 1, 2);
    Run(KeyScript().Press("F1").Press("F1").Press("EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 0);
    EXPECT_EQ(result, -21);
    complex_bcd n{};
    EXPECT_EQ(GetStatResult(1, &n), 21);
}

TEST_F(StatGraphScreenTest, ShiftMenuReachesTraceValueAndZoom)
{
    records[1] = Graph(kStatGraphScatter, 1, 2);
    // Trace: its EXIT ends the screen with -21.
    Run(KeyScript().Press("SHIFT").Press("F1").Press("EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 0);
    EXPECT_EQ(result, -21);
    // The value of a regression: with no regression graph on it does
    // nothing, and EXIT then ends the screen.
    ErrorBoxResetRecord();
    Run(KeyScript().Press("SHIFT").Press("F5").Press("EXIT"));
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(result, -21);
    // Zoom ORIG (second zoom page, F1) changes nothing visible but redraws:
    // -30, and the screen waits for the next key.
    result = -99;
    const ShellRig::Run run = Run(KeyScript().Press("SHIFT").Press("F2").Press("F6").Press("F1"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(result, -99);
}

TEST_F(StatGraphScreenTest, OverlayWithNothingSelected)
{
    records[1] = Graph(kStatGraphScatter, 1, 2);
    // F2 opens the list; EXE draws the selected functions: none, Condition ERROR,
    // and the screen ends with 0.
    Run(KeyScript().Press("F2").Press("EXE").Press("EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 30);
    EXPECT_EQ(result, 0);
}

// The keys that leave for another screen and come back: a change made there
// ends the stat-graph screen with -27 (the caller draws anew); none keeps it.
TEST_F(StatGraphScreenTest, SetUpAndViewWindowEndTheScreenOnlyAfterAChange)
{
    struct Case {
        const char* keys;
        bool returned;
        int result;
    } cases[] = {
        {"SHIFT MENU F2 EXIT", true, -27}, // SET UP: the first item changed
        {"SHIFT MENU EXIT", false, 0},     // SET UP left as it was
        {"SHIFT F3 F3 EXE", true, -27},    // V-Window from the shift page: INIT
        {"SHIFT F3 EXE", false, 0},        // V-Window left as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        records[1] = Graph(kStatGraphScatter, 1, 2);
        ErrorBoxResetRecord();
        result = -99;
        const ShellRig::Run run = Run(KeyScript().Keys(c.keys));
        EXPECT_EQ(run.returned, c.returned);
        if (c.returned) {
            EXPECT_EQ(result, c.result);
        }
        EXPECT_EQ(ErrorBoxLastError(), 0);
        SetupResetItem(kSetupStatWind);
    }
}

TEST_F(StatGraphScreenTest, ShiftPagesReachSketchAndGraphText)
{
    records[1] = Graph(kStatGraphScatter, 1, 2);
    // Sketch Cls only redraws: the screen waits for the next key.
    result = -99;
    ShellRig::Run run = Run(KeyScript().Keys("SHIFT F4 F1"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ErrorBoxLastError(), 0);
    // The graph/text key with no calculation result: the picture is kept as
    // SCREEN and the screen leaves for the list editor with -23.
    run = Run(KeyScript().Keys("SHIFT F6"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(result, -23);
    std::uint8_t kept[2048] = {};
    ASSERT_EQ(ScreenGet(kept), 0);
    int lit = 0;
    for (std::uint8_t b : kept) lit += b != 0;
    EXPECT_GT(lit, 0);
}

// Y1 = X as a Y= function of the statistics selection bit, or not selected.
void StoreY1(bool selected)
{
    const FuncItem header{0x108, static_cast<std::uint8_t>(selected ? 0x08 : 0), 2};
    std::uint8_t bytes[4];
    std::memcpy(bytes, &header, sizeof bytes);
    const TokByte text[] = {'X', 0};
    ASSERT_EQ(GraphFuncStore(1, bytes, text), 0);
}

TEST_F(StatGraphScreenTest, OverlaySelectStyleAndDraw)
{
    records[1] = Graph(kStatGraphScatter, 1, 2);
    ASSERT_EQ(WriteStatGraphRecords(records), 0);
    StoreY1(false);
    // F1 selects Y1; F4 then F2 sets its line style 3; EXE draws it: the
    // overlay flag is written and the screen goes on.
    const ShellRig::Run run = Run(KeyScript().Press("F2").Press("F1").Press("F4").Press("F2").Press("EXE"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(GraphFuncIsSelected(1, 0x08), 1);
    EXPECT_EQ(GraphFuncGetColor(1), 3);
    EXPECT_EQ(records[4].draw, 1);
    StatGraphRecord stored[kStatGraphRecords];
    ASSERT_EQ(ReadStatGraphRecords(stored), 0);
    EXPECT_EQ(stored[4].draw, 1);
    // F1 again deselects; EXIT leaves the list, EXIT the screen.
    Run(KeyScript().Press("F2").Press("F1").Press("EXIT").Press("EXIT"));
    EXPECT_EQ(GraphFuncIsSelected(1, 0x08), 0);
    EXPECT_EQ(result, -21);
    GraphFuncDelete(1);
}

TEST_F(StatGraphScreenTest, OverlayDeleteAndEdit)
{
    records[1] = Graph(kStatGraphScatter, 1, 2);
    ASSERT_EQ(WriteStatGraphRecords(records), 0);
    StoreY1(true);
    // F2 deletes after "Delete Formula?" is answered with F1.
    Run(KeyScript().Press("F2").Press("F2").Press("F1").Press("EXIT").Press("EXIT"));
    EXPECT_EQ(GraphFuncGetText(1) == nullptr || GraphFuncGetText(1)[0] == 0, true);
    // Typing 2 EXE stores Y1 = 2 in the statistics form.
    Run(KeyScript().Press("F2").Press("2").Press("EXE").Press("EXIT").Press("EXIT"));
    ASSERT_NE(GraphFuncGetText(1), nullptr);
    EXPECT_EQ(GraphFuncGetText(1)[0], '2');
    EXPECT_EQ(GraphFuncIsSelected(1, 0x08), 1);
    GraphFuncDelete(1);
}

} // namespace

} // namespace stat_graph_screen_test
