// The graph screen's state: the ring of drawn commands, the plotted point,
// the command values and the rule that drops the state.
#include "McsArenaChecker.h"

#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/KeyMenuSets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace graph_screen_state_test {

namespace {

const TokByte* T(const char* s) { return reinterpret_cast<const TokByte*>(s); }

// Looks among the APLWORK items only; an item of the same name under another kind does not count.
bool Exists(const char* name)
{
    std::uint32_t size = 0;
    return McsSelectByKind(MCS_KIND_APLWORK, name, &size) == MCS_OK;
}

// Position 1 is the newest command. Positions from 2 upwards run from the oldest to the second
// newest, so with 30 commands position 2 is the oldest and position 30 the one added just before
// the newest.
std::string Name(int k)
{
    char buffer[12] = {};
    return GraphCmdName(k, buffer) == 0 ? std::string(buffer) : std::string("none");
}

std::string Text(int k)
{
    const TokByte* p = nullptr;
    return GraphCmdGetText(k, &p) == 0 ? std::string(reinterpret_cast<const char*>(p)) : std::string("none");
}

// The first two bytes of "COMGRAPH": the slot of the oldest command, then the number of commands.
// The result is empty while the item does not exist.
std::vector<std::uint8_t> Ring()
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByKind(MCS_KIND_APLWORK, "COMGRAPH", &size, &data) != MCS_OK)
        return {};
    return {data[0], data[1]};
}

class GraphScreenStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test needs an empty memory, because several begin by checking what a missing item
        // gives.
        ASSERT_EQ(McsInitialize(), MCS_OK);
        SetCurrentFolder("");
        std::memset(KeyMenuSets, 0, sizeof KeyMenuSets);
    }
    void TearDown() override
    {
        // The arena is checked while the items of the test are still in place; the handle heap is
        // freed only after that.
        EXPECT_EQ(McsArenaCheck(), "");
        SetCurrentFolder("");
        std::memset(KeyMenuSets, 0, sizeof KeyMenuSets);
        HandleHeapFreeAll();
    }
};

TEST_F(GraphScreenStateTest, RingOverwritesTheOldestOnlyWhenFull)
{
    EXPECT_EQ(Name(1), "none");
    // An empty text is refused with 2 before anything is stored, so not even the ring item
    // appears.
    EXPECT_EQ(GraphCmdAdd(T(""), 264, 1), 2);
    EXPECT_FALSE(Exists("COMGRAPH"));
    for (int i = 1; i <= 30; ++i)
        ASSERT_EQ(GraphCmdAdd(T(("Y" + std::to_string(i)).c_str()), 264, i % 7), 0) << i;
    // Thirty commands fill every slot; none was overwritten, the oldest is still slot 1.
    EXPECT_EQ(Ring(), (std::vector<std::uint8_t>{1, 30}));
    EXPECT_EQ(Name(1), "COM30");
    EXPECT_EQ(Name(2), "COM1");
    EXPECT_EQ(Name(30), "COM29");
    EXPECT_EQ(Name(31), "none");

    ASSERT_EQ(GraphCmdAdd(T("Y31"), 264, 3), 0);
    // Command 31 goes into slot 1, the oldest one. The oldest mark moves to slot 2 and the count
    // stays 30.
    EXPECT_EQ(Ring(), (std::vector<std::uint8_t>{2, 30}));
    EXPECT_EQ(Name(1), "COM1");
    // Position 0 gives the newest command, just as position 1 does.
    EXPECT_EQ(Name(0), "COM1");
    EXPECT_EQ(Name(2), "COM2");
    EXPECT_EQ(Text(1), "Y31");
    EXPECT_EQ(Text(2), "Y2");
    EXPECT_EQ(Text(30), "Y30");
    EXPECT_EQ(GraphCmdCount(), 30);

    ASSERT_EQ(GraphCmdAdd(T("Y32"), 264, 3), 0);
    EXPECT_EQ(Ring(), (std::vector<std::uint8_t>{3, 30}));
    EXPECT_EQ(Text(1), "Y32");
    EXPECT_EQ(Text(2), "Y3");
    EXPECT_EQ(Text(29), "Y30");
    // The oldest is now slot 3, so position 30 is slot 3 + 28 = 31, which wraps to slot 1, where
    // Y31 lies.
    EXPECT_EQ(Text(30), "Y31");
}

TEST_F(GraphScreenStateTest, RingWrapsTheOldestSlotPastThirty)
{
    for (int i = 1; i <= 59; ++i)
        ASSERT_EQ(GraphCmdAdd(T(("Y" + std::to_string(i)).c_str()), 264, 1), 0);
    // 59 commands are 29 more than the ring holds, so slots 1 to 29 were overwritten. Slot 30
    // still has Y30 and is the oldest.
    EXPECT_EQ(Ring(), (std::vector<std::uint8_t>{30, 30}));
    EXPECT_EQ(Text(2), "Y30");
    ASSERT_EQ(GraphCmdAdd(T("Y60"), 264, 1), 0);
    // Y60 takes slot 30. The oldest mark would become 31 and wraps to 1, whose text is Y31.
    EXPECT_EQ(Ring(), (std::vector<std::uint8_t>{1, 30}));
    EXPECT_EQ(Name(1), "COM30");
    EXPECT_EQ(Text(1), "Y60");
    EXPECT_EQ(Text(2), "Y31");
}

TEST_F(GraphScreenStateTest, CommandsKeepTheirFirstStatementColourAndType)
{
    ASSERT_EQ(GraphCmdAdd(T("X+1:Y"), 264, 4), 0);
    EXPECT_EQ(Text(1), "X+1");
    EXPECT_EQ(GraphCmdGetColor(1), 4);
    EXPECT_EQ(GraphCmdGetType(1), 264);
    // Three characters and the terminator; the part from the colon on is not stored.
    EXPECT_EQ(GraphCmdGetTextSize(1), 4u);
    // A position without a command gives 0 for colour and size instead of an error.
    EXPECT_EQ(GraphCmdGetColor(2), 0);
    EXPECT_EQ(GraphCmdGetTextSize(2), 0u);
}

TEST_F(GraphScreenStateTest, TwoExpressionCommandsAreMarked)
{
    // The comma that ends the first expression becomes the join.
    ASSERT_EQ(GraphCmdAdd(T("X,Y"), 1033, 1), 0);
    const TokByte* p = nullptr;
    ASSERT_EQ(GraphCmdGetText(1, &p), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(p, p + 4), (std::vector<std::uint8_t>{'X', 0xF6, 'Y', 0}));
    // A pair written in brackets is joined at its comma too; a single
    // expression gets the join at its end.
    ASSERT_EQ(GraphCmdAdd(T("(X,Y)"), 1033, 1), 0);
    // The text pointer is fetched again after each add, because position 1 now means another item.
    ASSERT_EQ(GraphCmdGetText(1, &p), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(p, p + 6), (std::vector<std::uint8_t>{'(', 'X', 0xF6, 'Y', ')', 0}));
    ASSERT_EQ(GraphCmdAdd(T("sin X"), 1033, 1), 0);
    ASSERT_EQ(GraphCmdGetText(1, &p), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(p, p + 7), (std::vector<std::uint8_t>{'s', 'i', 'n', ' ', 'X', 0xF6, 0}));
    // Type 264 takes a single expression, so no join byte is added.
    ASSERT_EQ(GraphCmdAdd(T("X"), 264, 1), 0);
    EXPECT_EQ(Text(1), "X");
}

TEST_F(GraphScreenStateTest, ReplaceLastNeedsTheSameArea)
{
    // The area is the text with its terminator, rounded up to a multiple of 4: 5 + 1 = 6 gives 8.
    // "VWXYZ12" (8) and "1234" (5, rounded to 8) fit it, while "Q" needs 4 and "12345678" needs
    // 12, and both are refused.
    ASSERT_EQ(GraphCmdAdd(T("ABCDE"), 264, 1), 0); // area 8
    EXPECT_EQ(GraphCmdReplaceLast(T("VWXYZ12")), 0);
    EXPECT_EQ(Text(1), "VWXYZ12");
    EXPECT_EQ(GraphCmdReplaceLast(T("Q")), kErrMemory);
    EXPECT_EQ(GraphCmdReplaceLast(T("12345678")), kErrMemory);
    EXPECT_EQ(GraphCmdReplaceLast(T("1234")), 0);
    EXPECT_EQ(Text(1), "1234");
}

TEST_F(GraphScreenStateTest, PlotKeepsAPointAndItsPredecessor)
{
    std::uint8_t points[16];
    EXPECT_EQ(PlotGet(points), 0);
    EXPECT_EQ(PlotUndo(), kErrMemory);
    const std::uint8_t a[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    const std::uint8_t b[8] = {2, 2, 2, 2, 2, 2, 2, 2};
    ASSERT_EQ(PlotPush(a), 0);
    EXPECT_EQ(PlotGet(points), 1);
    // Undo right after the first point deletes "PLOT".
    EXPECT_EQ(PlotUndo(), 0);
    EXPECT_FALSE(Exists("PLOT"));

    ASSERT_EQ(PlotPush(a), 0);
    ASSERT_EQ(PlotPush(b), 0);
    // The result is the number of points kept. The newest fills the first 8 bytes and its
    // predecessor the next 8.
    EXPECT_EQ(PlotGet(points), 2);
    EXPECT_EQ(std::memcmp(points, b, 8), 0);
    EXPECT_EQ(std::memcmp(points + 8, a, 8), 0);
    EXPECT_EQ(PlotUndo(), 0);
    EXPECT_EQ(PlotGet(points), 1);
    EXPECT_EQ(std::memcmp(points, a, 8), 0);
    // Undo moves the predecessor to the front and marks the second place as empty with 0xFF bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(points + 8, points + 16), std::vector<std::uint8_t>(8, 0xFF));
}

TEST_F(GraphScreenStateTest, CommandValuesStartAsMemoryErrors)
{
    oneside_bcd v{};
    EXPECT_EQ(ComObcdGet(&v, 0), kErrMemory);
    oneside_bcd seven{};
    IntToValue(7, &seven);
    // The first set creates all six cells. Those not written hold a memory error as their value,
    // so reading them succeeds but using the value reports the error.
    ASSERT_EQ(ComObcdSet(&seven, 2), 0);
    ASSERT_EQ(ComObcdGet(&v, 2), 0);
    EXPECT_EQ(std::memcmp(&v, &seven, sizeof v), 0);
    for (int i : {0, 1, 3, 4, 5}) {
        ASSERT_EQ(ComObcdGet(&v, i), 0);
        EXPECT_EQ(ValueErrorCode(&v), unsigned(kErrMemory)) << i;
    }
    // Valid indexes are 0 to 5; one past the end and a negative one are both refused.
    EXPECT_EQ(ComObcdSet(&seven, 6), kErrMemory);
    EXPECT_EQ(ComObcdGet(&v, -1), kErrMemory);
}

TEST_F(GraphScreenStateTest, TangentAndModeRecords)
{
    std::uint8_t record[56];
    EXPECT_EQ(TangentGet(record), kErrMemory);
    std::uint8_t in[56];
    for (int i = 0; i < 56; ++i)
        in[i] = std::uint8_t(i * 3);
    ASSERT_EQ(TangentSet(in), 0);
    ASSERT_EQ(TangentGet(record), 0);
    EXPECT_EQ(std::memcmp(record, in, 56), 0);

    EXPECT_EQ(GrpModeGet(), 0);
    // Setting the sub-mode of a missing record creates it with mode 0, and setting either value
    // later leaves the other alone.
    ASSERT_EQ(GrpModeSetSub(3), 0);
    EXPECT_EQ(GrpModeGet(), 0);
    EXPECT_EQ(GrpModeGetSub(), 3);
    ASSERT_EQ(GrpModeSet(9), 0);
    EXPECT_EQ(GrpModeGet(), 9);
    EXPECT_EQ(GrpModeGetSub(), 3);
    // Creating the record when it already exists keeps its values.
    ASSERT_EQ(GrpModeCreate(), 0);
    EXPECT_EQ(GrpModeGet(), 9);
}

TEST_F(GraphScreenStateTest, ResetDropsTheStateAndSelectsTheShiftMenu)
{
    struct Case {
        const char* folder;
        int menu;
    };
    for (const Case c : {Case{"@RUNMAT", 1}, Case{"@PROG", 14}, Case{"@GRAPH", 0}}) {
        // Cleared for each folder, so that a menu chosen in the previous round cannot pass for
        // this one's.
        std::memset(KeyMenuSets, 0, sizeof KeyMenuSets);
        SetCurrentFolder(c.folder);
        ASSERT_EQ(GrpModeSet(2), 0);
        ASSERT_EQ(GraphCmdAdd(T("X"), 264, 1), 0);
        oneside_bcd v{};
        ASSERT_EQ(ComObcdSet(IntToValue(1, &v), 0), 0);
        const std::uint8_t t[56] = {};
        ASSERT_EQ(TangentSet(t), 0);
        const std::uint8_t p[8] = {};
        ASSERT_EQ(PlotPush(p), 0);
        GraphResetState();
        for (const char* name : {"GRPMODE", "COMGRAPH", "COM1", "COMOBCD", "TANGENT"})
            EXPECT_FALSE(Exists(name)) << c.folder << " " << name;
        // The plotted point is not part of the graph state.
        EXPECT_TRUE(Exists("PLOT"));
        // The shift menu follows the current folder: 1 in @RUNMAT, 14 in @PROG and 0 in @GRAPH.
        EXPECT_EQ(KeyMenuSets[KEY_MENU_SHIFT], c.menu) << c.folder;
        // The reset leaves "PLOT" in place, so it is removed here; otherwise the next round would
        // push onto an old point.
        PlotDelete();
    }
}

TEST_F(GraphScreenStateTest, TableModesDropTheState)
{
    for (int mode = 0; mode <= 15; ++mode) {
        // Set anew in each round, since a table mode in the round before has deleted the record.
        ASSERT_EQ(GrpModeSet(mode), 0);
        GraphResetInTableModes();
        const bool table = mode == 5 || mode == 6 || mode == 8 || mode == 9 || mode == 10 || mode == 13 || mode == 14;
        EXPECT_EQ(Exists("GRPMODE"), !table) << mode;
    }
    ASSERT_EQ(MatCreate(3, 1, 1), 0);
    // Mode 1 is not a table mode, yet deleting the matrix through this call drops the state all
    // the same.
    ASSERT_EQ(GrpModeSet(1), 0);
    EXPECT_EQ(MatDeleteResetGraph(3), 0);
    EXPECT_FALSE(Exists("GRPMODE"));
}

} // namespace

}  // namespace graph_screen_state_test
