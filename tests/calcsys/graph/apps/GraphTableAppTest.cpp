// The graph and table application started from the main menu through the
// rig: typing a function, the list keys (select, delete, types, conversions,
// styles, graph memories), the draw keys reaching the table-screen stand-in,
// the hidden figure check, the table application's menus, Func Type clamp
// and table range screen; and the entry's start modes.
#include "calcsys/graph/apps/GraphTableApp.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/StorageVolume.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GraphFuncList.h"
#include "calcsys/shell/TaskSwitch.h"
#include "tests/calcsys/memory/StorageTestImage.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace graph_table_app_test {

namespace {

// Runs the graph and table application mostly as a user reaches it: the calculator system starts,
// the menu key and a digit choose the application, and the script's further keys work on its lists
// and screens. Functions and settings outlive a run, so a test can prepare them beforehand, act on
// them in several runs and inspect them in between, while the list cursor starts at function 1
// again. The last tests call the range screen, the entry and the Func Type setter directly to
// check results that the menu route does not hand back.
constexpr int kConditionError = 30;

std::string Text(int n)
{
    const TokByte* t = GraphFuncGetText(n);
    return t == nullptr ? "<none>" : reinterpret_cast<const char*>(t);
}

int Flags(int n)
{
    std::uint8_t header[4];
    return GraphFuncGetHeader(n, header)[2];
}

class GraphTableAppTest : public ::testing::Test {
protected:
    // The volume is formatted before it is mounted, so each test starts on an empty file system. A
    // failing ASSERT in SetUp keeps the test body from running.
    void SetUp() override
    {
        ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
        ASSERT_EQ(FsMount(), 0);
        ErrorBoxResetRecord();
    }
    // From the main menu: 4 is the graph application, 6 the table application.
    ShellRig::Run Graph(const std::string& keys)
    {
        // The caller's keys are added after the menu choice. When they run out inside the
        // application the run ends there, and the screen can be read as the last key left it.
        return rig.RunScreen([] { return RunCalculatorSystem(0); }, KeyScript().Keys("MENU 4 " + keys));
    }
    ShellRig::Run Table(const std::string& keys)
    {
        return rig.RunScreen([] { return RunCalculatorSystem(0); }, KeyScript().Keys("MENU 6 " + keys));
    }
    // Sets type, flags and colour directly through the header bytes, so a test can begin with bits
    // and styles that typing a function would not give.
    static void Store(int n, int type, const char* text, int flags, int colour = 2)
    {
        FuncItem header{static_cast<std::uint16_t>(type), static_cast<std::uint8_t>(flags),
                        static_cast<std::uint8_t>(colour)};
        std::uint8_t bytes[4];
        std::memcpy(bytes, &header, sizeof bytes);
        ASSERT_EQ(GraphFuncStore(n, bytes, reinterpret_cast<const TokByte*>(text)), 0);
    }

    // Members are built in this order and destroyed in reverse, so the storage image exists for
    // the whole life of the rig.
    StorageTestImage image;
    ShellRig rig;
};

// Each bar of the lists and the table screen names its own commands.
TEST_F(GraphTableAppTest, EveryBarOfTheListsAndTheTableNamesItsCommands)
{
    SetupSet(SETUP_FUNC_TYPE, 0);
    SetupSet(SETUP_DUAL_SCREEN, 3);
    // 0xA0 joins the graph bit 0x80 and the table bit 0x20, so the one function counts as selected
    // in both applications. The table rows that press F6 need it to get a table.
    Store(1, GRAPH_TYPE_Y, "X", 0xA0);
    const struct {
        bool table;
        const char* keys;
        std::vector<std::string> bar;
    } cases[] = {
        {false, "", {"SEL", "DEL", "TYPE", "STYL", "MEM", "DRAW"}},
        {false, "F3", {"Y=", "r=", "Parm", "X=c", "CONV", ">"}},
        {false, "F4", {"-Nm", "Thck", "Brkn", "SDot", "", ""}},
        {false, "F5", {"STO", "RCL", "", "", "", ""}},
        {true, "", {"SEL", "DEL", "TYPE", "STYL", "SET", "TABL"}},
        {true, "F6", {"FORM", "DEL", "Row", "Edit", "G-CN", "G-PL"}},
        {true, "F6 F3", {"Del", "INS", "Add", "", "", ""}},
    };
    for (const auto& c : cases) {
        if (c.table)
            Table(c.keys);
        else
            Graph(c.keys);
        EXPECT_EQ(ReadMenuBar(), c.bar) << c.table << " " << c.keys;
        EXPECT_EQ(ErrorBoxCount(), 0) << c.keys;
    }
}

TEST_F(GraphTableAppTest, TypingAFunctionStoresItSelectedAndDrawShowsItsGraph)
{
    SetupSet(SETUP_FUNC_TYPE, 0);
    SetupSet(SETUP_DUAL_SCREEN, 3);
    Graph("XTHETAT SQUARE - 2 EXE");
    EXPECT_EQ(Text(1), "X\x8B\x99" "2");
    EXPECT_EQ(Flags(1), 0x80);
    EXPECT_EQ(ReadTextLine(1), "Graph Func:Y=");
    EXPECT_EQ(ReadTextLine(2).substr(0, 6), "{E5B4}");
    EXPECT_EQ(ReadMenuBar()[0], "SEL");
    EXPECT_EQ(ErrorBoxCount(), 0);
    // F6 draws the selected functions (graph-screen mode 7); EXIT comes back.
    Graph("F6 EXIT UP");
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(GrpModeGet(), 7);
    EXPECT_EQ(ReadTextLine(1), "Graph Func:Y=");
}

TEST_F(GraphTableAppTest, SelectTogglesOnlyFunctionsWithATextAndClearsBothHalves)
{
    Store(1, GRAPH_TYPE_Y, "X", 0x80);
    Store(2, GRAPH_TYPE_Y, "X", 0xC0);
    // Function 2 starts with 0xC0, so the key has to clear 0x40 along with 0x80. The third F1
    // falls on the empty function 3 and must not create an item there. Selecting function 1 again
    // sets 0x80 alone.
    Graph("F1 DOWN F1 DOWN F1");
    EXPECT_EQ(Flags(1), 0);
    EXPECT_EQ(Flags(2), 0);
    EXPECT_EQ(Text(3), "<none>");
    Graph("F1");
    EXPECT_EQ(Flags(1), 0x80);
}

TEST_F(GraphTableAppTest, DeleteAsksAndResetsTheCursorPartWhenTheTypeChanges)
{
    SetupSet(SETUP_FUNC_TYPE, 0);
    Store(1, GRAPH_TYPE_PARAM, "T\xF6" "2T", 0x80);
    Store(3, GRAPH_TYPE_Y, "X", 0x80);
    // On the Yt line of function 1: delete, then the cursor is on a Y= line.
    Graph("DOWN F2 F1 DOWN F1");
    EXPECT_EQ(Text(1), "<none>");
    EXPECT_EQ(Flags(3), 0x80);
    EXPECT_EQ(GraphFuncGetTextSize(2), 0u);
    Graph("DOWN DOWN F2 F6");
    EXPECT_EQ(Text(3), "X");
}

TEST_F(GraphTableAppTest, TypeKeysSetTheFuncTypeAndConversionsKeepStylesButSpareParametrics)
{
    SetupSet(SETUP_FUNC_TYPE, 0);
    Graph("F3 F2");
    EXPECT_EQ(SetupGet(SETUP_FUNC_TYPE), 1);
    Graph("F3 F6 F4");
    EXPECT_EQ(SetupGet(SETUP_FUNC_TYPE), 7);
    // The flags start as 0xB0 and the conversion leaves 0x80, while style 5 stays. That differs
    // from storing a new Y> function, which takes style 8.
    Store(1, GRAPH_TYPE_Y, "X", 0x80 | 0x20 | 0x10, 5);
    Store(2, GRAPH_TYPE_PARAM, "T\xF6" "T", 0x80);
    Graph("F3 F5 F2");
    EXPECT_EQ(GraphFuncGetType(1), GRAPH_TYPE_Y_GREATER);
    EXPECT_EQ(GraphFuncGetColor(1), 5);
    EXPECT_EQ(Flags(1), 0x80);
    // The cursor is on the parametric function 2, and the same conversion menu leaves its type
    // alone.
    Graph("DOWN F3 F5 F3");
    EXPECT_EQ(GraphFuncGetType(2), GRAPH_TYPE_PARAM);
    EXPECT_EQ(ConvertFunctionType(5, 0x188), 0); // empty
}

TEST_F(GraphTableAppTest, StylesChangeOnlyFunctionsWithAText)
{
    Store(1, GRAPH_TYPE_Y, "X", 0x80);
    Graph("F4 F2");
    EXPECT_EQ(GraphFuncGetColor(1), 3);
    Graph("F4 F4");
    EXPECT_EQ(GraphFuncGetColor(1), 8);
    // A style key on the empty function 2 must not create an item just to hold the style.
    Graph("DOWN F4 F3");
    EXPECT_EQ(GraphFuncGetTextSize(2), 0u);
}

TEST_F(GraphTableAppTest, GraphMemoriesStoreAndRecallAllFunctions)
{
    Store(1, GRAPH_TYPE_Y, "X", 0x80);
    Graph("F5 F1 1 EXE");
    // The function is deleted between the two runs, so the text found afterwards can only come
    // from the graph memory.
    GraphFuncDelete(1);
    EXPECT_EQ(Text(1), "<none>");
    Graph("F5 F2 1 EXE");
    EXPECT_EQ(Text(1), "X");
    EXPECT_EQ(ErrorBoxCount(), 0);
    // The two digits make one number, 25. The error record outlasts the box, so it can still be
    // read after the EXIT keys.
    Graph("F5 F2 2 5 EXE EXIT EXIT");
    EXPECT_EQ(ErrorBoxLastError(), 8); // Argument ERROR for 25
}

TEST_F(GraphTableAppTest, TheHiddenCheckOpensTheFigureScreenInsteadOfDrawing)
{
    Store(7, GRAPH_TYPE_Y, "QBRTN", 0x80);
    Graph("F6");
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_NE(ReadTextLine(1), "Graph Func:Y=");
}

TEST_F(GraphTableAppTest, TheTableApplicationClampsItsFuncTypeAndHasItsOwnMenus)
{
    // Func Type 3 is not kept by the table application: entering it resets the setting to 0, and
    // the title then shows Y=.
    SetupSet(SETUP_FUNC_TYPE, 3);
    SetupSet(49, 1);
    Table("");
    EXPECT_EQ(SetupGet(SETUP_FUNC_TYPE), 0);
    EXPECT_EQ(ReadTextLine(1), "Table Func:Y=");
    const std::vector<std::string> bar = ReadMenuBar();
    EXPECT_EQ(bar[0], "SEL");
    EXPECT_EQ(bar[1], "DEL");
    Store(1, GRAPH_TYPE_Y, "X", 0);
    Table("F1");
    // The same F1 key sets 0x20 here, the table's own selection bit, where the graph application
    // sets 0x80.
    EXPECT_EQ(Flags(1), 0x20);
    // F6 shows the table of the default range 1 to 5.
    Table("F6 EXIT");
    EXPECT_EQ(ErrorBoxCount(), 0);
    int rows = 0;
    int columns = 0;
    // From 1 to 5 in steps of 1 gives five rows; the two columns are X and the one selected
    // function.
    ASSERT_EQ(MatGetSize(kGraphTableMatrix, &rows, &columns), 0);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(columns, 2);
}

TEST_F(GraphTableAppTest, TheTableRangeIsWrittenWithItsDefaultsAndTakesAFractionAsADecimal)
{
    SetCurrentFolder("@TABLE");
    // With the stored range gone, the screen has to supply the defaults. End 5 and Step 1 below
    // are those defaults, as only Start is typed.
    McsDeleteByKind(MCS_KIND_LIST, "RANGE");
    // The first EXE enters 1/4 as Start and the second passes over End without changing it.
    Table("F5 1 FRAC 4 EXE EXE");
    range r{};
    ASSERT_EQ(TableRangeGet(&r), 0);
    EXPECT_EQ(Show(r.start), Show(Num("0.25")));
    EXPECT_EQ(Show(r.end), Show(Num("5")));
    EXPECT_EQ(Show(r.step), Show(Num("1")));
    const ShellRig::Run run = rig.RunScreen([] { return TableRangeScreen(); }, KeyScript().Keys("EXIT"));
    EXPECT_EQ(run.value, -2);
    const ShellRig::Run quit = rig.RunScreen([] { return TableRangeScreen(); }, KeyScript().Keys("SHIFT EXIT"));
    EXPECT_EQ(quit.value, -1);
    rig.RunScreen([] { return TableRangeScreen(); }, KeyScript());
    EXPECT_EQ(ReadTextLine(2), "X");
    // Ten bytes are compared: two for the reversal mark and eight for " Start:0". The decimals of
    // 0.25 lie beyond them.
    EXPECT_EQ(ReadTextLine(4).substr(0, 10), "\xC2\xAB Start:0");
}

TEST_F(GraphTableAppTest, TheEntryStartsWithTheGraphOnlyForTheNotebooksGraphStrip)
{
    SetupSet(SETUP_DUAL_SCREEN, 3);
    for (int sub : {0, 1, 2}) {
        for (int first : {0, 1}) {
            ErrorBoxResetRecord();
            rig.RunScreen(
                [first, sub] {
                    SetCurrentFolder("@GRAPH");
                    return GraphTableEntry(first, static_cast<std::uint16_t>(sub));
                },
                KeyScript().Keys("EXIT"));
            // No function is stored, so an attempt to draw has to end in error 30. That makes the
            // error record tell which of the six combinations start with the graph: only first 0
            // with sub 0.
            const bool drew = first == 0 && sub == 0;
            // Drawing without a selected function is Condition ERROR.
            EXPECT_EQ(ErrorBoxLastError(), drew ? kConditionError : 0) << first << sub;
        }
    }
}

TEST_F(GraphTableAppTest, SetupAndViewWindowChangesDropTheKeptGraph)
{
    // Mode 2 stands for a kept graph. Changing the Func Type has to bring the mode back to 0, so
    // that an outdated picture is not shown again.
    ASSERT_EQ(GrpModeSet(2), 0);
    SetFuncTypeSetting(2);
    EXPECT_EQ(SetupGet(SETUP_FUNC_TYPE), 2);
    EXPECT_EQ(GrpModeGet(), 0);
}

} // namespace

} // namespace graph_table_app_test
