// The statistics commands of programs: the calculation statement's settings
// and results, its key codes and its result screen from the run screen, and
// DrawStat's drawing with its checks, its records and its keys.
#include "GraphTestSupport.h"

#include "calcsys/eval/ProgramOutput.h"
#include "calcsys/eval/ProgramRunState.h"
#include "calcsys/stat/StatCommands.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/memory/StatWorkLists.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stat_commands_test {

namespace {

constexpr int kSetupStatWind = 32;

// How the result screen of the stored calculation is left, and the key
// code the statement hands back for it.
struct ScreenEnd {
    const char* name;
    const char* folder;
    KeyScript keys;
    int key;
};

std::vector<ScreenEnd> ScreenEnds()
{
    return {
        {"EXE", "@RUNMAT", KeyScript().Press("EXE"), KEY_CTRL_EXE},
        {"AC", "@RUNMAT", KeyScript().Press("AC"), KEY_CTRL_AC},
        {"EXIT", "@RUNMAT", KeyScript().Press("EXIT"), KEY_CTRL_EXIT},
        {"QUIT", "@RUNMAT", KeyScript().Press("SHIFT").Press("EXIT"), KEY_CTRL_QUIT},
        // The scrolling keys keep the screen.
        {"DOWN UP EXE", "@RUNMAT", KeyScript().Keys("DOWN UP EXE"), KEY_CTRL_EXE},
        // V-Window left after a change: -21.
        {"V-Window", "@RUNMAT", KeyScript().Control(KEY_CTRL_VWINDOW).Keys("5 EXE EXIT"), KEY_CTRL_EXIT},
        // The graph-text key outside the run and program applications: -11.
        {"graph-text", "@STAT", KeyScript().Control(KEY_CTRL_GRAPH_TEXT), KEY_CTRL_GRAPH_TEXT},
        // In the run application it shows the graph screen; leaving that
        // with EXIT comes back to the result screen.
        {"graph-text EXIT AC", "@RUNMAT", KeyScript().Control(KEY_CTRL_GRAPH_TEXT).Press("EXIT").Press("AC"),
         KEY_CTRL_AC},
    };
}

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

int StoredKind()
{
    complex_bcd out{};
    return GetStatResult(0, &out);
}

std::string StoredValue(int code)
{
    complex_bcd out{};
    if (GetStatResult(code, &out) < 0) return "none";
    return Shown(out.re);
}

class StatCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        SetCurrentFolder("@RUNMAT");
        VWinSetInit(1);
        SetupSetByte(kSetupStatWind, 0);
        ClearStatResults();
        ClearStatListResult();
        StoreList(1, {"1", "2", "3", "4"});
        StoreList(2, {"3", "5", "7", "9"});
        StoreList(3, {"1", "1", "2", "2"});
        ASSERT_EQ(InitStatCalcSettings(), 0);
        ASSERT_EQ(InitStatGraphSettings(), 0);
    }
    void TearDown() override
    {
        DeleteStatGraphWorkLists();
        ClearStatResults();
        ClearStatListResult();
        for (int m = 1; m <= 4; ++m) ListDelete(0, m);
        SetupResetItem(kSetupStatWind);
        GraphResetState();
    }
    void WriteGraphs()
    {
        ASSERT_EQ(WriteStatGraphRecords(records), 0);
    }
    // StatGraphCommand under the rig; the result value's error kept.
    int Command(int mode, const KeyScript& keys)
    {
        int ok = -99;
        rig.RunScreen(
            [&] {
                oneside_bcd value{};
                ok = StatGraphCommand(mode, &value, &key);
                error = ValueErrorCode(&value);
                return ok;
            },
            keys);
        return ok;
    }
    ShellRig rig;
    StatGraphRecord records[kStatGraphRecords] = {};
    int key = 0;
    unsigned error = 0;
};

TEST_F(StatCommandsTest, ModeZeroStoresTheListsAndComputesEachKind)
{
    struct Case {
        int kind;
        int list1, list2, frequency;
        StatCalcSettings stored;
    } cases[] = {
        {20, 2, 0, 3, {20, 2, 3, 1, 2, 0}},
        {21, 2, 1, 3, {21, 1, 0, 2, 1, 3}},
        {9, 1, 2, 0, {9, 1, 0, 1, 2, 0}},
        {11, 1, 2, 3, {11, 1, 0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(InitStatCalcSettings(), 0);
        int k = 0;
        EXPECT_EQ(StatCalcCommand(0, c.kind, c.list1, c.list2, c.frequency, &k), 0);
        EXPECT_EQ(k, KEY_CTRL_EXE);
        StatCalcSettings s{};
        ASSERT_EQ(ReadStatCalcSettings(&s), 0);
        EXPECT_EQ(s.kind, c.stored.kind);
        EXPECT_EQ(s.oneVarX, c.stored.oneVarX);
        EXPECT_EQ(s.oneVarFreq, c.stored.oneVarFreq);
        EXPECT_EQ(s.twoVarX, c.stored.twoVarX);
        EXPECT_EQ(s.twoVarY, c.stored.twoVarY);
        EXPECT_EQ(s.twoVarFreq, c.stored.twoVarFreq);
        EXPECT_EQ(StoredKind(), c.kind);
    }
    // The linear regression of lists 1 and 2: y = 2x + 1.
    int k = 0;
    ASSERT_EQ(StatCalcCommand(0, 9, 1, 2, 0, &k), 0);
    complex_bcd a{};
    ASSERT_GE(GetStatResult(kStatA, &a), 0);
    EXPECT_EQ(Shown(a.re), Shown(Num("2")));
    // The one-variable n of list 2 with the frequencies of list 3: 6.
    ASSERT_EQ(StatCalcCommand(0, 20, 2, 0, 3, &k), 0);
    EXPECT_EQ(StoredValue(1), Shown(Num("6")));
}

TEST_F(StatCommandsTest, MinusOneKeepsAListAndOtherKindsDoNothing)
{
    const StatCalcSettings before{20, 4, 5, 1, 2, 3};
    ASSERT_EQ(WriteStatCalcSettings(&before), 0);
    int k = 0;
    EXPECT_EQ(StatCalcCommand(0, 9, -1, -1, -1, &k), 0);
    StatCalcSettings s{};
    ASSERT_EQ(ReadStatCalcSettings(&s), 0);
    EXPECT_EQ(s.kind, 9);
    EXPECT_EQ(s.twoVarX, 1);
    EXPECT_EQ(s.twoVarY, 2);
    EXPECT_EQ(s.twoVarFreq, 3);
    EXPECT_EQ(s.oneVarX, 4);
    EXPECT_EQ(s.oneVarFreq, 5);
    EXPECT_EQ(StatCalcCommand(0, 21, 2, -1, 0, &k), 0);
    ASSERT_EQ(ReadStatCalcSettings(&s), 0);
    EXPECT_EQ(s.twoVarX, 2);
    EXPECT_EQ(s.twoVarY, 2);
    EXPECT_EQ(s.twoVarFreq, 0);
    // Kind 19 stores nothing and answers with EXIT; 8 and 22 do nothing.
    ClearStatResults();
    k = 0;
    EXPECT_EQ(StatCalcCommand(0, 19, 3, 3, 3, &k), 0);
    EXPECT_EQ(k, KEY_CTRL_EXIT);
    StatCalcSettings after{};
    ASSERT_EQ(ReadStatCalcSettings(&after), 0);
    EXPECT_EQ(after.kind, 21);
    EXPECT_EQ(after.twoVarX, 2);
    EXPECT_LT(StoredKind(), 0);
    for (const int kind : {8, 22}) {
        k = 1234;
        EXPECT_EQ(StatCalcCommand(0, kind, 3, 3, 3, &k), 0);
        EXPECT_EQ(k, 1234);
    }
}

TEST_F(StatCommandsTest, AnErrorLeavesNoResult)
{
    int k = 0;
    ASSERT_EQ(StatCalcCommand(0, 20, 1, 0, 0, &k), 0);
    ASSERT_EQ(StoredKind(), 20);
    // List 4 is empty: the calculation fails and nothing stays stored.
    EXPECT_NE(StatCalcCommand(0, 21, 1, 4, 0, &k), 0);
    EXPECT_EQ(k, KEY_CTRL_EXIT);
    EXPECT_LT(StoredKind(), 0);
    int kind = 0;
    EXPECT_EQ(GetStatResultInfo(&kind), 0);
}

TEST_F(StatCommandsTest, ModeOneBeforeAnyCalculationIsMemoryError)
{
    int k = 0;
    EXPECT_EQ(StatCalcCommand(1, 0, 0, 0, 0, &k), kErrMemory);
    // Without the settings too.
    McsDeleteByName("@STAT", "C_CND");
    EXPECT_EQ(StatCalcCommand(1, 0, 0, 0, 0, &k), kErrMemory);
    // Mode 0 makes them again.
    EXPECT_EQ(StatCalcCommand(0, 20, 1, 0, 0, &k), 0);
    StatCalcSettings s{};
    EXPECT_EQ(ReadStatCalcSettings(&s), 0);
}

TEST_F(StatCommandsTest, ModeOneShowsTheResultScreenAndMapsItsEnd)
{
    int k = 0;
    ASSERT_EQ(StatCalcCommand(0, 20, 1, 0, 0, &k), 0);
    for (const ScreenEnd& c : ScreenEnds()) {
        SCOPED_TRACE(c.name);
        SetCurrentFolder(c.folder);
        k = 0;
        int rc = -99;
        const ShellRig::Run run = rig.RunScreen([&] { return rc = StatCalcCommand(1, 0, 0, 0, 0, &k); }, c.keys);
        ASSERT_TRUE(run.returned);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(k, c.key);
        EXPECT_EQ(run.keysLeft, 0);
        // The stored result stays.
        EXPECT_EQ(StoredKind(), 20);
    }
    // The screen is the stored kind's.
    rig.RunScreen([&] { return StatCalcCommand(1, 0, 0, 0, 0, &k); }, KeyScript());
    EXPECT_EQ(ReadTextLine(1).rfind("1-Variable", 0), 0u) << ReadTextLine(1);
}

TEST_F(StatCommandsTest, RunOutputModeTenShowsTheStoredResult)
{
    int k = 0;
    ASSERT_EQ(StatCalcCommand(0, 9, 1, 2, 0, &k), 0);
    struct Case {
        const char* keys;
        int lead;  // 0: the program's text has ended
        int returned;
        int outputMode;
        unsigned error;
    } cases[] = {
        {"EXIT", 0, 1, kRunOutputText, 0},
        {"SHIFT EXIT", 1, 1, kRunOutputText, 0},
        {"EXE", 0, 1, kRunOutputText, 0},
        {"AC", 0, 1, kRunOutputText, 0},
        // AC inside the program: Break.
        {"AC", 1, 0, kRunOutputStatResult, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + (c.lead != 0 ? " inside" : " at the end"));
        ProgramRunState state{};
        state.outputMode = kRunOutputStatResult;
        TokenCell cell{static_cast<std::uint8_t>(c.lead), 0};
        complex_bcd value{};
        int rc = -99;
        const ShellRig::Run run =
            rig.RunScreen([&] { return rc = ShowRunResultScreen(&cell, &value, &state); }, KeyScript().Keys(c.keys));
        ASSERT_TRUE(run.returned);
        EXPECT_EQ(rc, c.returned);
        EXPECT_EQ(state.outputMode, c.outputMode);
        EXPECT_EQ(ValueErrorCode(&value.re), c.error);
    }
    // The screen the mode shows is the regression's page.
    ProgramRunState state{};
    state.outputMode = kRunOutputStatResult;
    TokenCell cell{0, 0};
    complex_bcd value{};
    rig.RunScreen([&] { return ShowRunResultScreen(&cell, &value, &state); }, KeyScript());
    EXPECT_EQ(ReadTextLine(1).rfind("LinearReg", 0), 0u) << ReadTextLine(1);
    EXPECT_EQ(ReadTextLine(2).rfind("   a =2", 0), 0u) << ReadTextLine(2);
}

TEST_F(StatCommandsTest, DrawStatChecksTheGraphsThatAreOn)
{
    struct Case {
        const char* name;
        StatGraphRecord first, second;
        unsigned error;
    } cases[] = {
        {"scatter with histogram", Graph(kStatGraphScatter, 1, 2), Graph(kStatGraphHistogram, 1), 30},
        {"all off", StatGraphRecord{}, StatGraphRecord{}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        records[1] = c.first;
        records[2] = c.second;
        WriteGraphs();
        EXPECT_EQ(Command(0, KeyScript()), 0);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(StatCommandsTest, DrawStatDrawsKeepsTheScreenAndClearsRecordsZeroAndFour)
{
    records[0] = Graph(kStatGraphLinear, 1, 2);
    records[1] = Graph(kStatGraphScatter, 1, 2);
    records[4].draw = 1;
    WriteGraphs();
    GraphResetState();
    ScreenDelete();
    key = 99;
    EXPECT_EQ(Command(0, KeyScript()), 1);
    EXPECT_EQ(key, 0);
    std::uint8_t planes[kGraphPlanesBytes];
    EXPECT_EQ(ScreenGet(planes), 0);
    StatGraphRecord stored[kStatGraphRecords]{};
    ASSERT_EQ(ReadStatGraphRecords(stored), 0);
    EXPECT_EQ(stored[0].draw, 0);
    EXPECT_EQ(stored[0].graphType, kStatGraphLinear);
    EXPECT_EQ(stored[4].draw, 0);
    EXPECT_EQ(stored[1].draw, 1);
    EXPECT_EQ(ErrorBoxCount(), 0);
    // The picture is the scatter's alone: the regression in record 0 is not
    // drawn over it.
    std::vector<std::uint8_t> withRecordZero(planes, planes + kGraphPlanesBytes);
    records[0].draw = 0;
    records[4].draw = 0;
    WriteGraphs();
    GraphResetState();
    ScreenDelete();
    ASSERT_EQ(Command(0, KeyScript()), 1);
    ASSERT_EQ(ScreenGet(planes), 0);
    EXPECT_EQ(withRecordZero, std::vector<std::uint8_t>(planes, planes + kGraphPlanesBytes));
}

// With a kept graph and the window as it is (Stat Wind manual) DrawStat
// draws over the kept screen, so that a program's statements build one
// picture; with none, or when the automatic window drops the kept graph,
// it starts on fresh planes.
TEST_F(StatCommandsTest, DrawStatDrawsOverAKeptGraph)
{
    records[1] = Graph(kStatGraphScatter, 1, 2);
    WriteGraphs();
    SetupSetByte(kSetupStatWind, 1);
    for (const int mode : {4, 0}) {
        SCOPED_TRACE(mode);
        std::uint8_t planes[kGraphPlanesBytes] = {};
        planes[0] = 0xA5;
        ASSERT_EQ(ScreenSet(planes), 0);
        GrpModeSet(mode);
        ASSERT_EQ(Command(0, KeyScript()), 1);
        ASSERT_EQ(ScreenGet(planes), 0);
        EXPECT_EQ(planes[0] == 0xA5, mode != 0) << int(planes[0]);
    }
    SetupSetByte(kSetupStatWind, 0);
    std::uint8_t planes[kGraphPlanesBytes] = {};
    planes[0] = 0xA5;
    ASSERT_EQ(ScreenSet(planes), 0);
    GrpModeSet(4);
    ASSERT_EQ(Command(0, KeyScript()), 1);
    ASSERT_EQ(ScreenGet(planes), 0);
    EXPECT_NE(planes[0], 0xA5);
}

TEST_F(StatCommandsTest, ModeOneKeys)
{
    records[1] = Graph(kStatGraphScatter, 1, 2);
    WriteGraphs();
    struct Case {
        const char* keys;
        int key;
    } cases[] = {
        {"EXIT", -2}, {"EXE", -12}, {"AC", -13}, {"SHIFT EXIT", -1},
        {"LEFT EXIT", -2},  // the window scrolled and the graphs drawn again
        // The trace and the box zoom left with EXIT end the command as drawn.
        {"SHIFT F1 EXIT", 0}, {"SHIFT F2 F1 EXIT", 0},
        // The sketch page's Cls (30220) draws the graphs again; the screen
        // goes on.
        {"SHIFT F4 F1 EXIT", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        key = 0;
        ASSERT_EQ(Command(0, KeyScript()), 1);
        key = 0;
        EXPECT_EQ(Command(1, KeyScript().Keys(c.keys)), 1);
        EXPECT_EQ(key, c.key);
    }
    // The pending key runs first: the graph-text key keeps the screen.
    ASSERT_EQ(Command(0, KeyScript()), 1);
    key = KEY_CTRL_GRAPH_TEXT;
    EXPECT_EQ(Command(1, KeyScript()), 1);
    EXPECT_EQ(key, -11);
    std::uint8_t planes[kGraphPlanesBytes];
    EXPECT_EQ(ScreenGet(planes), 0);
    // V-Window changed: -14, and the graph state is dropped.
    ASSERT_EQ(Command(0, KeyScript()), 1);
    GrpModeSet(4);
    key = 0;
    EXPECT_EQ(Command(1, KeyScript().Keys("SHIFT F3 2 EXE EXIT")), 1);
    EXPECT_EQ(key, -14);
    EXPECT_EQ(GrpModeGet(), 0);
}

// A box plot keeps its five numbers in work list 10: the V-Window left with
// a change deletes it and drops the graph state; the other ends keep both.
TEST_F(StatCommandsTest, ModeOneViewWindowDeletesTheWorkLists)
{
    records[1] = Graph(kStatGraphMedBox, 1);
    WriteGraphs();
    struct Case {
        const char* keys;
        int key;
        bool kept;
    } cases[] = {
        {"SHIFT F3 2 EXE EXIT", -14, false},
        {"SHIFT F3 EXIT EXIT", -2, true},
        {"EXE", -12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_EQ(Command(0, KeyScript()), 1) << error;
        ASSERT_EQ(ListGetSize(kStatWorkListFile, 10), 5);
        GrpModeSet(4);
        key = 0;
        EXPECT_EQ(Command(1, KeyScript().Keys(c.keys)), 1);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(ListGetSize(kStatWorkListFile, 10) == 5, c.kept);
        EXPECT_EQ(GrpModeGet() == 4, c.kept);
    }
}

} // namespace

} // namespace stat_commands_test
