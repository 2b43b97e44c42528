// Screen preparation: loading the V-Window, the planes of each arrangement,
// axes, ticks and grid, the SET UP readers, and the helpers around SET UP,
// the table matrix and "Delete Table?".
#include "GraphTestSupport.h"

#include "tests/support/ShellRig.h"

#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ScreenBuffer.h"

#include <cstring>

namespace graph_prepare_test {

namespace {

using GraphPreparation = GraphTest;

// Stores the INIT window and returns a copy read back from the item, so a test can change single
// fields and write the whole window back with VWinSet. A call also undoes whatever an earlier case
// left in the stored window.
ViewWindow InitWindow()
{
    ViewWindow v{};
    VWinSetInit(1);
    VWinGet(&v);
    return v;
}

TEST_F(GraphPreparation, WindowsThatCannotBeDrawnGiveRangeError)
{
    // The last two cases bracket the precision limit. Both have a Y span of 1: at 1E12 that is a
    // 1E-12 part of the edges and is refused, at 1E11 it is a 1E-11 part and still passes.
    struct Case {
        const char* what;
        void (*change)(ViewWindow&);
        int result;
    } cases[] = {
        {"INIT", [](ViewWindow&) {}, 0},
        {"Xmin = Xmax", [](ViewWindow& v) { v.xmax = v.xmin; }, 28},
        {"pitch 0 for a Y= graph too", [](ViewWindow& v) { v.tpitch = Num("0"); }, 28},
        {"Ymin = Ymax", [](ViewWindow& v) { v.ymax = v.ymin; }, 28},
        {"1E12 + 1", [](ViewWindow& v) { v.ymin = Num("1E12"); v.ymax = Num("1000000000001"); }, 28},
        {"1E11 + 1", [](ViewWindow& v) { v.ymin = Num("1E11"); v.ymax = Num("100000000001"); }, 0},
    };
    for (const Case& c : cases) {
        // A fresh INIT window for each case keeps the changes from adding up, so a refusal has one
        // cause.
        ViewWindow v = InitWindow();
        c.change(v);
        // The store itself takes a window that cannot be drawn; the refusal has to come from
        // LoadViewWindow below.
        ASSERT_EQ(VWinSet(&v), 0) << c.what;
        GraphContext ctx{};
        EXPECT_EQ(LoadViewWindow(&ctx, 1), c.result) << c.what;
    }
}

TEST_F(GraphPreparation, PitchAndScalesAreMadeToPointTheRightWay)
{
    ViewWindow v = InitWindow();
    v.tmin = Num("0");
    v.tmax = Num("360");
    // The T range runs upward from 0 to 360, so a negative pitch points away from tmax. Loading
    // has to turn -3.6 into 3.6.
    v.tpitch = Num("-3.6");
    // Xmin above Xmax is a valid window, drawn mirrored, and not an error like the equal edges of
    // the test before.
    v.xmin = Num("5");
    v.xmax = Num("-5");
    ASSERT_EQ(VWinSet(&v), 0);
    GraphContext ctx{};
    ASSERT_EQ(LoadViewWindow(&ctx, 1), 0);
    EXPECT_EQ(Shown(ctx.window.tpitch), Shown(Num("3.6")));
    // The mask leaves just the two direction bits. The Y edges are still those of INIT, so the X
    // bit must stand alone.
    EXPECT_EQ(ctx.arrangement & (kArrXReversed | kArrYReversed), kArrXReversed);
    ViewWindow stored{};
    ASSERT_EQ(VWinGet(&stored), 0);
    // The corrected pitch is written back to the stored item too, so a later reader of the
    // V-Window sees the same sign as the context.
    EXPECT_EQ(Shown(stored.tpitch), Shown(Num("3.6")));
    EXPECT_EQ(Shown(ctx.window.ydot), Shown(Num("0.1")));
}

TEST_F(GraphPreparation, AMissingWindowIsCreatedWithInit)
{
    // With the item gone, loading must create it and return 0 instead of failing.
    VWinDelete();
    GraphContext ctx{};
    ASSERT_EQ(LoadViewWindow(&ctx, 1), 0);
    EXPECT_EQ(Shown(ctx.window.xmin), Shown(Num("-6.3")));
    // The working copy of the T range starts out equal to the range that was loaded.
    EXPECT_EQ(Shown(ctx.window.tminWork), Shown(ctx.window.tmin));
}

// The INIT window's context, planes cleared.
GraphContext InitContext()
{
    // Zeroing the context is what leaves the planes blank; the background is drawn when a test
    // calls DrawGraphBackground or PrepareGraphPlanes itself.
    GraphContext ctx{};
    ViewWindow v = InitWindow();
    VWinSet(&v);
    LoadViewWindow(&ctx, 1);
    return ctx;
}

TEST_F(GraphPreparation, TicksGoSolidWhenTheScaleIsBelowADotAndVanishWithoutScale)
{
    GraphContext ctx = InitContext();
    // Changed in the context after loading, so the stored window stays INIT. A tick every 0.5 at 1
    // per dot puts two ticks on each column, and they merge into a line.
    ctx.window.xdot = Num("1");
    ctx.window.xscl = Num("0.5");
    ASSERT_EQ(DrawGraphBackground(&ctx.window, 0, ctx.planes, 0), 0);
    // The tick row above the x axis (row 32) is a solid line.
    EXPECT_EQ(PlanePicture(ctx.planes, 1, 31, 8, 1), "########\n");

    GraphContext none = InitContext();
    // A scale of 0 gives a step that gets nowhere, so the drawing has to leave out ticks and grid
    // instead of stepping. The axis itself, the third row of the picture, stays.
    none.window.xscl = Num("0");
    ASSERT_EQ(DrawGraphBackground(&none.window, kBackgroundGrid, none.planes, 0), 0);
    // Around x = 1 (column 74): no tick above the axis, no grid.
    EXPECT_EQ(PlanePicture(none.planes, 70, 30, 9, 3), ".........\n"
                                                       ".........\n"
                                                       "#########\n");
    EXPECT_EQ(Vram[0], 0); // the planes only
}

TEST_F(GraphPreparation, TheRightHalfGetsItsDividerAndTheLeftHalfKeepsItsPicture)
{
    GraphContext ctx = InitContext();
    // Both planes start full, so a byte that was cleared can be told from one that was left alone.
    std::memset(ctx.planes, 0xFF, sizeof ctx.planes);
    ctx.arrangement = kArrHalf | kArrRightHalf;
    // With the axes off nothing but the divider is drawn in the right half, which makes its
    // expected bytes simple.
    SetupSet(29, 1); // axes off
    ASSERT_EQ(PrepareGraphPlanes(&ctx), 0);
    for (int row = 0; row < 64; ++row) {
        // Byte 7 of a row holds columns 56 to 63, the last ones of the left half, and has to
        // survive.
        EXPECT_EQ(ctx.planes[row * 16 + 7], 0xFF) << row;
        // Byte 8 starts at column 64. The 0x80 is its leftmost dot, the divider; the other seven
        // dots were cleared.
        EXPECT_EQ(ctx.planes[row * 16 + 8], 0x80) << row;
        // The second plane begins at byte 1024, which is 64 rows of 16 bytes. The divider is not
        // drawn there, but the old content is cleared.
        EXPECT_EQ(ctx.planes[1024 + row * 16 + 8], 0x00) << row;
    }
}

// Counts the calls of the poll hook below. It outlives a single drawing, so it has to be zeroed
// before the hook is installed.
int GridPolls = 0;

// AC typed at the fifth poll, while the grid is being drawn.
void TypeAcAtFifthPoll()
{
    // Testing for equality types the key once, even if the drawing went on polling after the fifth
    // call.
    if (++GridPolls == 5)
        PushKeyEvent(1, 1, 0);
}

TEST_F(GraphPreparation, BreakDuringADenseGridReturnsOne)
{
    GraphContext ctx = InitContext();
    // At 0.1 per dot a scale of 0.2 puts a grid point on every second dot, which makes the drawing
    // long enough to poll several times.
    ctx.window.xscl = Num("0.2");
    ctx.window.yscl = Num("0.2");
    BreakEnable();
    // First way to break: the request is already pending when the drawing starts.
    BreakRequest = 1;
    EXPECT_EQ(DrawGraphBackground(&ctx.window, kBackgroundGrid | kBackgroundAxesOff, ctx.planes, 0), 1);

    // The second drawing can reach its fifth poll only if no request is left over from the first,
    // hence the off and on before it.
    BreakDisable();
    BreakEnable();
    GridPolls = 0;
    SetBreakPollHook(TypeAcAtFifthPoll);
    EXPECT_EQ(DrawGraphBackground(&ctx.window, kBackgroundGrid | kBackgroundAxesOff, ctx.planes, 0), 1);
    // Exactly five polls: the drawing stops at the poll that sees AC and does not finish the grid
    // first.
    EXPECT_EQ(GridPolls, 5);
    // The hook is global and would otherwise go on typing into later tests.
    SetBreakPollHook(nullptr);
}

TEST_F(GraphPreparation, AStepThatLeavesTheGridValueUnchangedEndsTheGrid)
{
    // A window no V-Window would pass: its scale is lost in the digits of x.
    GraphContext ctx = InitContext();
    // With the 15 digits written here the last digit of 1E20 is worth 1E6. Adding the scale of
    // 10000 therefore gives 1E20 again, and a loop that waits for xmax would not end.
    ctx.window.xmin = Num("1E20");
    ctx.window.xmax = Num("1.00000000000001E20");
    // The dot width that fits these edges: their span of 1E6 divided by 126.
    ctx.window.xdot = Num("7936.50793650794");
    ctx.window.xscl = Num("10000");
    EXPECT_EQ(DrawGraphBackground(&ctx.window, kBackgroundGrid | kBackgroundAxesOff, ctx.planes, 0), 0);
    // The ticks on the axes step by the same scale and have to end as well, so the axes are drawn
    // once without the grid.
    EXPECT_EQ(DrawGraphBackground(&ctx.window, 0, ctx.planes, 0), 0);
}

TEST_F(GraphPreparation, SetupReadersFollowTheirItems)
{
    // The readers translate the stored choice into the code the graph part uses, and the two often
    // differ. Item 34, for example, stores 0, 1, 2, 3 and reads as 1, 2, 3, 0.
    struct Case {
        const char* name;
        int (*get)();
        int item;
        int value;
        int expected;
    } cases[] = {
        {"background", GraphSetupBackground, 44, 3, 3},  {"background none", GraphSetupBackground, 44, 0, 0},
        {"axes off", GraphSetupAxes, 29, 1, 1},          {"axes on", GraphSetupAxes, 29, 0, 0},
        {"derivative", GraphSetupDerivative, 26, 0, 1},  {"coord off", GraphSetupCoord, 27, 1, 0},
        {"coord on", GraphSetupCoord, 27, 0, 1},         {"grid", GraphSetupGrid, 28, 0, 2},
        {"grid off", GraphSetupGrid, 28, 1, 0},          {"simul", GraphSetupSimul, 35, 0, 1},
        {"label", GraphSetupLabel, 30, 0, 1},            {"graph func off", GraphSetupGraphFunc, 33, 1, 0},
        {"plot", GraphSetupDrawType, 25, 1, 1},          {"connect", GraphSetupDrawType, 25, 0, 0},
        {"G+G", GraphSetupDualScreen, 34, 0, 1},         {"G to T", GraphSetupDualScreen, 34, 1, 2},
        {"T+G", GraphSetupDualScreen, 34, 2, 3},         {"dual off", GraphSetupDualScreen, 34, 3, 0},
        {"locus", GraphSetupLocus, 84, 0, 1},            {"high speed", GraphSetupDrawSpeed, 85, 1, 1},
        {"thick", GraphSetupSketchLine, 86, 1, 3},       {"broken", GraphSetupSketchLine, 86, 2, 5},
        {"dot", GraphSetupSketchLine, 86, 3, 8},         {"normal", GraphSetupSketchLine, 86, 0, 2},
    };
    for (const Case& c : cases) {
        // Back to the initial SET UP first, so that a case does not depend on the item set by the
        // one before.
        SetupInitAll();
        SetupSet(c.item, c.value);
        EXPECT_EQ(c.get(), c.expected) << c.name;
    }
    // In the table application the dual screen is read from item 49 instead of 34: 0 gives 3, the
    // code T+G had above, and 1 gives 0 for off.
    SetCurrentFolder("@TABLE");
    SetupSet(49, 0);
    EXPECT_EQ(GraphSetupDualScreen(), 3);
    SetupSet(49, 1);
    EXPECT_EQ(GraphSetupDualScreen(), 0);
    SetCurrentFolder("main");
}

TEST_F(GraphPreparation, BaseNRunMatrixOpensNoSetup)
{
    // Both calls run without a ShellRig, so there is no key script: RunSetupScreen must return 0
    // before it would wait for a key.
    SetCurrentFolder("@RUNMAT");
    SetupSet(SETUP_MODE, 1);
    EXPECT_EQ(RunSetupScreen(), 0);
    SetCurrentFolder("@PROG");
    SetupSet(SETUP_MODE, 0);
    EXPECT_EQ(RunSetupScreen(), 0);
    SetCurrentFolder("main");
}

TEST_F(GraphPreparation, AChangedSetupDropsTheTablesOfTheApplication)
{
    // A result of 1 reports a changed SET UP. Only then are tables dropped, and which ones depends
    // on the application: its own in graph, recursion and table, both in run-matrix, none in
    // conics.
    struct Case {
        const char* folder;
        const char* keys;
        int result;
        bool graphTable; // still there afterwards
        bool recurTable;
    } cases[] = {
        {"@GRAPH", "EXIT", 0, true, true},   {"@GRAPH", "F2 EXIT", 1, false, true},
        {"@RECUR", "F2 EXIT", 1, true, false},
        // The table SET UP opens on Variable, where F2 asks for a list number.
        {"@TABLE", "F2 3 EXE EXIT", 1, false, true},
        {"@RUNMAT", "F2 EXIT", 1, false, false}, {"@CONICS", "F2 EXIT", 1, true, true},
    };
    for (const Case& c : cases) {
        ShellRig rig;
        // Matrices of 1 by 1 are enough to stand for the tables, because the test looks only at
        // whether they still exist.
        ASSERT_EQ(MatCreate(kGraphTableMatrix, 1, 1), 0);
        ASSERT_EQ(MatCreate(kRecurTableMatrix, 1, 1), 0);
        SetCurrentFolder(c.folder);
        SetupSet(SETUP_INPUT_MODE, 0); // the run-matrix SET UP opens in linear input only
        const ShellRig::Run run = rig.RunScreen(RunSetupScreen, KeyScript().Keys(c.keys));
        ASSERT_TRUE(run.returned) << c.folder;
        EXPECT_EQ(run.value, c.result) << c.folder << " " << c.keys;
        int rows = 0;
        int columns = 0;
        // MatGetSize returns 0 for a matrix that exists, so the comparison turns its result into
        // "still there".
        EXPECT_EQ(MatGetSize(kGraphTableMatrix, &rows, &columns) == 0, c.graphTable) << c.folder;
        EXPECT_EQ(MatGetSize(kRecurTableMatrix, &rows, &columns) == 0, c.recurTable) << c.folder;
        SetCurrentFolder("main");
    }
}

TEST_F(GraphPreparation, MatPutElementWritesOnlyInsideTheMatrix)
{
    ASSERT_EQ(MatCreate(kGraphTableMatrix, 2, 2), 0);
    ASSERT_EQ(MatCreate(1, 1, 1), 0); // the item behind it
    const oneside_bcd seven = Num("7");
    EXPECT_EQ(MatPutElement(kGraphTableMatrix, 2, 2, &seven), 0);
    complex_bcd got{};
    ASSERT_EQ(MatGetElement(kGraphTableMatrix, 2, 2, &got), 0);
    EXPECT_EQ(Shown(got.re), Shown(seven));
    // Rows and columns count from 1. One past the end in either direction and row 0 are all
    // refused with 4.
    EXPECT_EQ(MatPutElement(kGraphTableMatrix, 3, 1, &seven), 4);
    EXPECT_EQ(MatPutElement(kGraphTableMatrix, 1, 3, &seven), 4);
    EXPECT_EQ(MatPutElement(kGraphTableMatrix, 0, 1, &seven), 4);
    // Matrix 36 was not created in this test, and a missing matrix gives the same 4 as a bad
    // position.
    EXPECT_EQ(MatPutElement(36, 1, 1, &seven), 4);
    // The neighbour still holds the 0 it was created with, so no refused write ran over into it.
    ASSERT_EQ(MatGetElement(1, 1, 1, &got), 0);
    EXPECT_EQ(Shown(got.re), Shown(Num("0")));
}

TEST_F(GraphPreparation, DeleteTableAnswersByKey)
{
    // F1 confirms with 0, while F6 and EXIT both decline with -2. In the last case 1 and F2 are
    // passed over and the box waits for the F1 after them.
    struct Case {
        const char* keys;
        int result;
    } cases[] = {{"F1", 0}, {"F6", -2}, {"EXIT", -2}, {"1 F2 F1", 0}};
    for (const Case& c : cases) {
        ShellRig rig;
        const ShellRig::Run run = rig.RunScreen(ConfirmDeleteTable, KeyScript().Keys(c.keys));
        ASSERT_TRUE(run.returned) << c.keys;
        EXPECT_EQ(run.value, c.result) << c.keys;
    }
    ShellRig rig;
    // Without keys nothing answers the box, so its text is still on the screen to be read.
    rig.RunScreen(ConfirmDeleteTable, KeyScript());
    EXPECT_EQ(ReadTextLine(2), "Delete Table?");
}

} // namespace

}  // namespace graph_prepare_test
