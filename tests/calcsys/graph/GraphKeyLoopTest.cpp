// The graph screen's key loop and its menu contexts through the rig, the
// kept graph brought back from other applications, the redraw and the
// dual-screen commands, pasting from the clipboard and the read-out.
#include "GraphTestSupport.h"

#include "calcsys/graph/GraphKeptScreen.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphMenuBar.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/stat/DensityCallbacks.h"
#include "tests/support/ShellRig.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace graph_key_loop_test {

namespace {

// The number the error box records when conic analysis (key 30250) runs with no conic drawn. Both
// the key table and the menu-state test compare against it.
constexpr int kMaError = 3;

// Stores a graph function as the selection tests need it. The flags carry the selection: 0x80 for
// the left graph, 0x40 for the right, 0xC0 for both. A failed ASSERT here leaves just this helper,
// and the calling test goes on.
void StoreFunction(int n, int type, const char* text, int flags)
{
    FuncItem header{static_cast<std::uint16_t>(type), static_cast<std::uint8_t>(flags), 2};
    std::uint8_t bytes[4];
    // GraphFuncStore takes the item header as raw bytes, so the struct is copied rather than cast.
    // The copy reads four bytes, so FuncItem must never be smaller than that.
    std::memcpy(bytes, &header, sizeof bytes);
    ASSERT_EQ(GraphFuncStore(n, bytes, reinterpret_cast<const TokByte*>(text)), 0);
}

// Runs key loops on a fresh rig per test, with an empty error record and an initialised view
// window. The scroll test depends on that window's limits, so a change to SetUp moves its expected
// numbers.
class GraphKeyLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        ASSERT_EQ(VWinSetInit(1), 0);
    }
    // The loop on a context of the arrangement, in the folder.
    ShellRig::Run Loop(int firstKey, int arrangement, const char* folder, const char* keys = "")
    {
        // RunScreen executes the lambda against the scripted keys. If the loop returns, its result
        // is in the run's value; if the script runs dry while the loop waits, the run reports
        // returned as false.
        return rig.RunScreen(
            [=] {
                SetCurrentFolder(folder);
                // The context only points at the table, so both live in the lambda and last as
                // long as the loop that uses them.
                GraphFunctionEntry table[kGraphTableBuffer]{};
                GraphContext ctx{};
                ctx.table = table;
                LoadGraphSettings(&ctx);
                // The arrangement goes in after LoadGraphSettings, because the settings may
                // already carry dual-screen bits. The old field is cleared first; otherwise OR-ing
                // arrangement 1 onto a set 2 would give 3.
                ctx.mode0 = static_cast<std::uint8_t>((ctx.mode0 & ~kMode0Dual) | (arrangement << kMode0DualShift));
                // Each dual arrangement (1 to 3) also needs the half-screen flag. It is OR-ed in
                // so that the other arrangement bits from the settings survive.
                if (arrangement != 0)
                    ctx.arrangement |= kArrHalf;
                LoadViewWindow(&ctx, 1);
                return GraphKeyLoop(&ctx, firstKey);
            },
            KeyScript().Keys(keys));
    }

    ShellRig rig;
};

TEST_F(GraphKeyLoopTest, KeysAndCodesEndTheLoopAsTheTableSays)
{
    // One row is a first key, the state it meets (arrangement, folder, kept graph mode) and what
    // must come out: the loop's result and the recorded error number. The same key can end
    // differently: 30002 gives -2 in @GRAPH but 31 in @TABLE, and -2 again in @TABLE with
    // arrangement 3.
    struct Case {
        int key;
        int arrangement;
        const char* folder;
        int mode;
        int result;
        int box;
    } cases[] = {
        {30029, 0, "@GRAPH", 2, -1, 0},
        {30002, 0, "@GRAPH", 2, -2, 0},
        {30002, 0, "@TABLE", 2, 31, 0},
        {30002, 0, "@RECUR", 2, 31, 0},
        {30002, 3, "@TABLE", 2, -2, 0},
        {30039, 0, "@GRAPH", 2, -11, 0},
        {30015, 0, "@GRAPH", 2, -13, 0},
        {31062, 0, "@TABLE", 2, 31, 0},
        {30015, 2, "@GRAPH", 2, 36, 0},
        {30015, 3, "@GRAPH", 2, 31, 0},
        {350, 0, "@GRAPH", 2, 33, 0},
        {351, 0, "@GRAPH", 2, 32, 0},
        {30004, 0, "@RUNMAT", 2, -12, 0},
        {30004, 0, "@PROG", 2, -12, 0},
        {1234, 0, "@GRAPH", 2, 1234, 0},
        {-5, 0, "@GRAPH", 2, -5, 0},
        {30300, 0, "@GRAPH", 2, 30300, 0},
        {30210, 0, "@GRAPH", 2, -2, 0}, // no graph to trace: the EXIT after it ends
        {303, 2, "@GRAPH", 2, -2, 0},
        {362, 0, "@GRAPH", 12, -2, 0},               // Plot resumed, then EXIT
        {30225, 0, "@GRAPH", 2, -2, 0},              // no two points: nothing, then EXIT
        {30240, 0, "@GRAPH", 2, -2, 0}, // G-Solve without a graph to choose: the EXIT after it ends
        {30250, 0, "@GRAPH", 2, -2, kMaError}, // conic analysis with no conic drawn: the run ends
        {30211, 0, "@GRAPH", 10, -2, 0}, // no web drawn: the walk has nothing to step, then EXIT
        {30004, 0, "@GRAPH", 10, -2, 0}, // EXE in mode 10 walks the web, as 30211
        {31064, 3, "@TABLE", 2, -2, 0},             // no table to trace: the EXIT after it ends
        {30210, 0, "@TABLE", 2, 31, 0},              // an ending result in the table folder
        {30200, 0, "@GRAPH", 2, -2, 0},              // box zoom: the pointer left with EXIT
    };
    for (const Case& c : cases) {
        // The record is emptied for each row; otherwise the error left by the 30250 row would be
        // read as the result of the rows after it.
        ErrorBoxResetRecord();
        ASSERT_EQ(GrpModeSet(c.mode), 0);
        // EXIT is scripted for every row. A key that ends the loop at once leaves it unread, while
        // a command that waits or does nothing needs it to finish, which is why those rows expect
        // -2.
        const ShellRig::Run run = Loop(c.key, c.arrangement, c.folder, "EXIT");
        // Without this check a loop still waiting when the script ran out could be confused with
        // one that ended.
        EXPECT_TRUE(run.returned) << c.key;
        EXPECT_EQ(run.value, c.result) << c.key << " " << c.folder;
        EXPECT_EQ(ErrorBoxLastError(), c.box) << c.key;
    }
}

TEST_F(GraphKeyLoopTest, CharactersAndIgnoredControlsWaitForTheNextKey)
{
    // Mode 11 is the plain picture, where 30004 has nothing to do. In mode 10 the same key walks
    // the web, so the mode has to be set for the key to count as ignored.
    ASSERT_EQ(GrpModeSet(11), 0);
    for (int key : {30004, 30100, 30199, 0}) {
        const ShellRig::Run run = Loop(key, 0, "@GRAPH", "1 + UP");
        EXPECT_FALSE(run.returned) << key; // the keys ran out with the loop waiting
    }
    // The counterpart of the runs above: after the same kind of ignored keys, EXIT still ends the
    // loop with -2, so the loop was waiting for input and had not stopped reading it.
    const ShellRig::Run run = Loop(0, 0, "@GRAPH", "1 UP LEFT EXIT");
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, -2);
}

TEST_F(GraphKeyLoopTest, CursorKeysOnADrawnGraphScrollTheWindowByTwelvePixels)
{
    ASSERT_EQ(GrpModeSet(2), 0);
    // The content of the box record does not matter here. It and the previous window are stored
    // only so that the scroll has something to discard.
    const std::uint8_t box[16] = {1};
    ASSERT_EQ(BoxZoomSet(box), 0);
    ASSERT_EQ(PrevWinSave(0), 0);
    const ShellRig::Run run = Loop(0, 0, "@GRAPH", "RIGHT EXIT");
    EXPECT_EQ(run.value, -2);
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    // Twelve pixels of 0.1 move the window by 1.2, so limits of -6.3 and 6.3 become -5.1 and 7.5.
    // The width of 12.6 stays the same.
    EXPECT_EQ(Shown(w.xmin), Shown(Num("-5.1")));
    EXPECT_EQ(Shown(w.xmax), Shown(Num("7.5")));
    std::uint8_t record[16];
    // A nonzero return means there is no record. Scrolling drops both the zoom box and the
    // previous window, which were stored for the window before the move.
    EXPECT_NE(BoxZoomGet(record), 0);
    EXPECT_NE(PrevWinGet(&w), 0);
}

// The function keys of each graph screen lead to the commands of its key
// menus: the screen's own bar is the shift set's first page, SHIFT opens the
// same set, OPTN the option set.
TEST_F(GraphKeyLoopTest, TheFunctionKeyMenusReachTheirCommands)
{
    using Wrapper = int (*)(GraphContext*, int);
    // One row names the menu context to enter, the arrangement and mode it starts in, and the key
    // path through its menus. A result of 0 means that the returned value is not compared for that
    // row.
    struct Case {
        Wrapper wrapper;
        int arrangement;
        int mode;
        const char* keys;
        int result;
        int box;
    } cases[] = {
        {GraphKeysSingle, 0, 2, "F1", -2, 0},                          // trace: no graph, EXIT ends
        {GraphKeysSingle, 0, 2, "F2 F1", -2, 0},                      // box zoom: the pointer, EXIT
        {GraphKeysSingle, 0, 2, "F2 F6 F4", -2, 0},                   // integer zoom: the pointer, EXIT
        {GraphKeysSingle, 0, 2, "F5 F1", -2, 0},                       // G-Solve root: no graph, EXIT ends
        {GraphKeysSingle, 0, 2, "F5 F6 F3", -2, 0},                    // G-Solve 30247: no graph, EXIT ends
        {GraphKeysSingle, 0, 2, "SHIFT F4 F6 F5", -2, 0},             // sketch pen, EXIT
        {GraphKeysSingle, 0, 2, "F4 F1", -2, 0},                      // sketch clear redraws, EXIT
        {GraphKeysSingle, 0, 2, "F6", -11, 0},                         // graph/text
        {GraphKeysGraphGraph, 1, 2, "OPTN F3 EXIT", -2, 0},            // swap
        {GraphKeysGraphGraph, 1, 2, "OPTN F1 F2 EXIT", -2, 0},         // picture recall: none stored
        {GraphKeysTableGraph, 3, 2, "F5 F1", 33, 0},                   // connected table graph
        {GraphKeysTableGraph, 3, 2, "F5 F2", 32, 0},                   // plotted table graph
        {GraphKeysTableGraph, 3, 2, "OPTN F3", -2, 0},                // table trace: no table, EXIT ends
        {GraphKeysTableGraph, 3, 2, "F4 F6 F6 F5", -2, 0},            // sketch line between points, EXIT
        {GraphKeysFromLastGraph, 0, 2, "F2 F5", 0, 0},                 // auto zoom on no graph, then EXIT
        {GraphKeysFromLastGraph, 0, 11, "F1", -2, 0},                 // plot on a plain picture, EXIT
        {GraphKeysFromLastGraph, 0, 11, "F2 F5", -2, 0},              // text, EXIT
        {GraphKeysFromLastGraph, 0, 11, "F2 F6 F1", -2, 0},           // pixel on on the third page, EXIT
        {GraphKeysFromLastGraph, 0, 11, "F2 F6 F2", -2, 0},           // pixel off, EXIT
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ErrorBoxResetRecord();
        ASSERT_EQ(GrpModeSet(c.mode), 0);
        const ShellRig::Run run = rig.RunScreen(
            [&c] {
                SetCurrentFolder("@GRAPH");
                GraphFunctionEntry table[kGraphTableBuffer]{};
                GraphContext ctx{};
                ctx.table = table;
                LoadGraphSettings(&ctx);
                // The same set-up as in Loop, but the run enters through the menu context instead
                // of GraphKeyLoop, because the F keys, SHIFT and OPTN reach their commands through
                // the menus it installs.
                ctx.mode0 = static_cast<std::uint8_t>((ctx.mode0 & ~kMode0Dual) | (c.arrangement << kMode0DualShift));
                if (c.arrangement != 0)
                    ctx.arrangement |= kArrHalf;
                LoadViewWindow(&ctx, 1);
                // First key 0 is no command, so the first thing acted on is the scripted key path.
                // The EXIT appended to each script then closes whatever that path opened.
                return c.wrapper(&ctx, 0);
            },
            KeyScript().Keys(c.keys).Keys("EXIT"));
        EXPECT_TRUE(run.returned);
        // For the auto zoom row with result 0, only the return of the screen and the error record
        // are checked.
        if (c.result != 0) {
            EXPECT_EQ(run.value, c.result);
        }
        EXPECT_EQ(ErrorBoxLastError(), c.box);
    }
}

TEST_F(GraphKeyLoopTest, TheMenuContextsPutTheMenuStateBack)
{
    using Wrapper = int (*)(GraphContext*, int);
    const Wrapper wrappers[] = {GraphKeysSingle, GraphKeysGraphGraph, GraphKeysGraphToTable,
                                GraphKeysTableGraph, GraphKeysTablePlot, GraphKeysFromLastGraph};
    // Static, so that the record outlives the lambda in which it is registered.
    static MenuRecord mine{};
    // Icon 55 serves as a marker. Finding it in slots 0 and 19 afterwards proves that the caller's
    // records are back in place.
    mine.items[0] = {55, MENU_ACTION_CONTROL, 1};
    for (Wrapper wrapper : wrappers) {
        ASSERT_EQ(GrpModeSet(11), 0);
        const ShellRig::Run run = rig.RunScreen(
            [wrapper] {
                SetCurrentFolder("@GRAPH");
                // The caller's state is given recognisable values before the context starts: mask
                // 0x44, option and shift set 2, and marked records in slots 0 and 19. A context
                // that changes one of them must undo that before it returns.
                SetKeyMenuMask(0x44);
                SetOptionMenuSet(2);
                SetShiftMenuSet(2);
                RegisterMenu(0, &mine);
                RegisterMenu(19, &mine);
                GraphFunctionEntry table[kGraphTableBuffer]{};
                GraphContext ctx{};
                ctx.table = table;
                LoadGraphSettings(&ctx);
                LoadViewWindow(&ctx, 1);
                // An error box inside: the conic analysis with no conic drawn.
                const int r = wrapper(&ctx, 30250);
                std::int16_t modes[6];
                // The saved modes are an array of six. Index 2 holds the option set and index 4
                // the shift set, which is why those two are compared below.
                SaveMenuModes(modes);
                MenuRecord slot0{};
                MenuRecord slot19{};
                GetMenuRecord(0, &slot0);
                GetMenuRecord(19, &slot19);
                const bool same = GetKeyMenuMask() == 0x44 && modes[2] == 2 && modes[4] == 2 &&
                                  slot0.items[0].icon == 55 && slot19.items[0].icon == 55;
                // The state can only be read inside the run, so the verdict travels out in the
                // return value. 9999 stands for a state that was not put back and cannot be
                // mistaken for the expected -2.
                return same ? r : 9999;
            },
            KeyScript().Keys("EXIT"));
        EXPECT_EQ(run.value, -2);
        EXPECT_EQ(ErrorBoxLastError(), kMaError);
    }
}

// A session that ends while the graph screen waits for a key unwinds the
// screen: its menu context goes with it, so any number of such runs leave
// the menu stacks as the first left them (eighteen runs filled the 32
// entries of the menu stack when each left its context behind).
TEST_F(GraphKeyLoopTest, ARunEndingWhileTheScreenWaitsLeavesNoMenuEntry)
{
    using Wrapper = int (*)(GraphContext*, int);
    const Wrapper wrappers[] = {GraphKeysSingle, GraphKeysGraphGraph, GraphKeysGraphToTable,
                                GraphKeysTableGraph, GraphKeysTablePlot, GraphKeysFromLastGraph};
    // Folds both stack depths into one number, so a single comparison covers them: depth 2 with a
    // base count of 3 gives 203. The two parts stay distinct while the base count is below 100.
    const auto depth = [] { return MenuStackDepth() * 100 + BaseMenuStack.count; };
    // A depth cannot be negative, so -1 marks that no run has been measured yet. The first run
    // sets the level and the other seventeen are held to it.
    int first = -1; // what the first run leaves
    for (Wrapper wrapper : wrappers) {
        // The empty script stops in the key loop itself. F2 and OPTN stop with a key menu opened
        // on top, so the unwinding has to remove that menu as well as the context.
        for (const char* keys : {"", "F2", "OPTN"}) {
            ASSERT_EQ(GrpModeSet(11), 0);
            const ShellRig::Run run = rig.RunScreen(
                [wrapper] {
                    SetCurrentFolder("@GRAPH");
                    GraphFunctionEntry table[kGraphTableBuffer]{};
                    GraphContext ctx{};
                    ctx.table = table;
                    LoadGraphSettings(&ctx);
                    LoadViewWindow(&ctx, 1);
                    return wrapper(&ctx, 0);
                },
                KeyScript().Keys(keys));
            // The run must end by running out of keys. If the screen returned normally, its
            // ordinary exit would do the cleaning up and the unwinding would go untested.
            EXPECT_FALSE(run.returned);
            if (first < 0)
                first = depth();
            EXPECT_EQ(depth(), first) << keys;
        }
    }
}

TEST_F(GraphKeyLoopTest, TheLastGraphRestoresTheShiftSetOfTheCallingApplication)
{
    // For a drawn graph (mode 2) the calling folder decides the shift set: 15 for @RUNMAT and 8
    // for @PROG. The plain picture and the @STAT folder leave the set as it was, so they expect
    // the 2 given before the call.
    struct Case {
        const char* folder;
        int mode;
        int shift;
    } cases[] = {{"@RUNMAT", 2, 15}, {"@PROG", 2, 8}, {"@RUNMAT", 11, 2}, {"@STAT", 2, 2}};
    for (const Case& c : cases) {
        ASSERT_EQ(GrpModeSet(c.mode), 0);
        const ShellRig::Run run = rig.RunScreen(
            [c] {
                SetCurrentFolder(c.folder);
                SetShiftMenuSet(2);
                GraphFunctionEntry table[kGraphTableBuffer]{};
                GraphContext ctx{};
                ctx.table = table;
                LoadGraphSettings(&ctx);
                LoadViewWindow(&ctx, 1);
                // 30002 as the first key ends the loop at once, so the script can stay empty. The
                // value of interest is the shift set left behind, not the loop's result.
                GraphKeysFromLastGraph(&ctx, 30002);
                std::int16_t modes[6];
                SaveMenuModes(modes);
                return static_cast<int>(modes[4]);
            },
            KeyScript());
        EXPECT_EQ(run.value, c.shift) << c.folder << c.mode;
    }
}

TEST_F(GraphKeyLoopTest, NothingKeptShowsAClearedScreenAndKeepsAPlainPicture)
{
    // With both the graph mode and the original window deleted, there is nothing to bring back,
    // which is the condition for the cleared screen.
    GrpModeDelete();
    OrigVWinDelete();
    int key = 0;
    const ShellRig::Run run = rig.RunScreen(
        [&key] {
            SetCurrentFolder("@RUNMAT");
            return SwitchToGraphScreen(&key);
        },
        KeyScript().Keys("EXE"));
    EXPECT_EQ(run.value, 0);
    // EXE leaves the plain picture here, and its code comes back through the pointer while the
    // return value stays 0 for success.
    EXPECT_EQ(key, 30004);
    // Showing the cleared screen also stores it: the mode becomes 11, an original window exists
    // and the kept picture is blank, so a later call finds a plain picture to redraw.
    EXPECT_EQ(GrpModeGet(), 11);
    ViewWindow w{};
    EXPECT_EQ(OrigVWinGet(&w), 0);
    std::uint8_t planes[kGraphPlanesBytes];
    ASSERT_EQ(ScreenGet(planes), 0);
    for (std::uint8_t b : planes)
        ASSERT_EQ(b, 0);
}

TEST_F(GraphKeyLoopTest, TheLoopResultBecomesTheCallersKey)
{
    // The loop's own results are turned into key codes for the caller: -2 becomes 30002, -13
    // becomes 30015, -1 becomes 30029 and -12 becomes 30004.
    struct Case {
        const char* keys;
        int mode;
        int key;
        int endMode;
    } cases[] = {
        {"EXIT", 11, 30002, 11}, {"AC", 12, 30015, 11}, {"AC", 11, 30015, 11},
        {"SHIFT EXIT", 11, 30029, 11}, {"EXE", 11, 30004, 11},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(GrpModeSet(c.mode), 0);
        int key = c.mode == 12 ? 30002 : 0; // a pending key spares mode 12 its Plot
        rig.RunScreen(
            [&key] {
                // The folder matters for the EXE row: 30004 ends the loop in @RUNMAT, whereas in
                // @GRAPH the plain picture ignores it.
                SetCurrentFolder("@RUNMAT");
                return RedrawLastGraph(&key, 0);
            },
            KeyScript().Keys(c.keys));
        if (c.mode == 12)
            continue;
        EXPECT_EQ(key, c.key) << c.keys;
        EXPECT_EQ(GrpModeGet(), c.endMode);
    }
    // An unmapped result leaves the key as it was.
    ASSERT_EQ(GrpModeSet(11), 0);
    // 1234 goes in as the pending key, and the loop hands it back unchanged at once, so no
    // scripted key is needed. It has no entry among the translated results, hence the caller's
    // variable keeps its value.
    int key = 1234;
    rig.RunScreen([&key] { return RedrawLastGraph(&key, 0); }, KeyScript());
    EXPECT_EQ(key, 1234);
}

TEST_F(GraphKeyLoopTest, PlotAndReadoutModesResumeTheirCommandsOrFallBack)
{
    // Mode 12 resumes Plot (left with EXIT), 19 without the read-out
    // becomes a plain picture, 15 without it the drawn commands.
    struct Case {
        int mode;
        int withReadout;
        int endMode;
        int box;
    } cases[] = {{12, 0, 12, 0}, {19, 0, 11, 0}, {20, 0, 11, 0}, {15, 0, 1, 0}, {18, 0, 1, 0}};
    for (const Case& c : cases) {
        ErrorBoxResetRecord();
        ASSERT_EQ(GrpModeSet(c.mode), 0);
        int key = 0;
        rig.RunScreen([&key, c] { return RedrawLastGraph(&key, c.withReadout); }, KeyScript().Keys("EXIT"));
        // The fallback is written to the stored mode and not just used for this redraw, so the
        // next redraw starts from 11 or 1 instead of asking for the read-out again.
        EXPECT_EQ(GrpModeGet(), c.endMode) << c.mode;
        EXPECT_EQ(ErrorBoxLastError(), c.box) << c.mode;
    }
}

TEST_F(GraphKeyLoopTest, AReadoutModeWithTheReadoutEndsByItsKeys)
{
    // Mode 17 keeps its mode with the read-out; a missing COMOBCD is no
    // failure (its values read as errors).
    ASSERT_EQ(GrpModeSet(17), 0);
    ComObcdDelete();
    // The middle script puts a character before EXIT: the read-out must pass over it and go on
    // waiting, not end with it.
    for (const char* keys : {"EXIT", "1 EXIT", "AC"}) {
        int key = 0;
        const ShellRig::Run run = rig.RunScreen([&key] { return RedrawLastGraph(&key, 1); }, KeyScript().Keys(keys));
        EXPECT_EQ(run.value, 0) << keys;
        // AC is the one script that starts with 'A', so the first letter is enough to choose the
        // expected key.
        EXPECT_EQ(key, keys[0] == 'A' ? 30015 : 30002) << keys;
        EXPECT_EQ(GrpModeGet(), 17);
    }
    EXPECT_EQ(ErrorBoxCount(), 0);
}

// Mode 15 brings back the integral read-out from values 1, 2 and 0.
TEST_F(GraphKeyLoopTest, TheIntegralModeShowsItsLimitsAndValue)
{
    ASSERT_EQ(GrpModeSet(15), 0);
    // The storage order differs from the display order: value 0 is the integral, value 1 the lower
    // limit and value 2 the upper limit. Swapping entries here would put 8.25 in the place of a
    // limit.
    const oneside_bcd values[3] = {Num("8.25"), Num("-1"), Num("2.5")};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(ComObcdSet(&values[i], i), 0);
    const ShellRig::Run run = rig.RunScreen(
        [] {
            static GraphFunctionEntry table[kGraphTableBuffer]{};
            GraphContext ctx{};
            ctx.table = table;
            LoadViewWindow(&ctx, 1);
            return ShowLastReadout(&ctx);
        },
        KeyScript().Keys("EXIT"));
    // ShowLastReadout returns the key that ended it directly, unlike RedrawLastGraph, which
    // returns 0 and passes the key through its pointer.
    EXPECT_EQ(run.value, 30002);
    // The helper prints the byte 87 as {87}; it is the minus sign of the lower limit -1. Lower and
    // upper limit share row 7, in columns 1 to 16 and 17 to 29.
    EXPECT_EQ(ReadMiniLine(7, 1, 16), "LOWER={87}1");
    EXPECT_EQ(ReadMiniLine(7, 17, 29), "UPPER=2.5");
    EXPECT_NE(ReadMiniLine(8).find("dx=8.25"), std::string::npos) << ReadMiniLine(8);
}

TEST_F(GraphKeyLoopTest, TheZoomFactorKeyOpensOnlyThePopup)
{
    ASSERT_EQ(GrpModeSet(2), 0);
    // The key is pending on entry, so the zoom factor popup opens directly. EXIT closes just the
    // popup: the key is still 30201 afterwards and the mode still 2, where an EXIT from the graph
    // itself would have returned 30002.
    int key = 30201;
    const ShellRig::Run run = rig.RunScreen([&key] { return RedrawLastGraph(&key, 0); }, KeyScript().Keys("EXIT"));
    EXPECT_EQ(run.value, 0);
    EXPECT_EQ(key, 30201);
    EXPECT_EQ(GrpModeGet(), 2);
}

// A kept statistics graph runs the statistics keys; how it ended comes back
// as the key the application sees.
TEST_F(GraphKeyLoopTest, AKeptStatisticsGraphEndsWithTheApplicationsKey)
{
    const struct {
        const char* keys;
        int key;
    } cases[] = {{"EXIT", 30002}, {"EXE", 30004}, {"AC", 30015}, {"SHIFT EXIT", 30029}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_EQ(GrpModeSet(4), 0);
        int key = 0;
        const ShellRig::Run run =
            rig.RunScreen([&key] { return RedrawLastGraph(&key, 0); }, KeyScript().Keys(c.keys));
        EXPECT_TRUE(run.returned);
        EXPECT_EQ(run.value, 0);
        EXPECT_EQ(key, c.key);
    }
}

TEST_F(GraphKeyLoopTest, TableModesWithoutATableBecomeAPlainPicture)
{
    // The rig holds no table for these modes to draw from, so each one is stored back as mode 11,
    // and EXIT then leaves the plain picture as usual.
    for (int mode : {5, 6, 8, 13}) {
        ASSERT_EQ(GrpModeSet(mode), 0);
        int key = 0;
        rig.RunScreen([&key] { return RedrawLastGraph(&key, 0); }, KeyScript().Keys("EXIT"));
        EXPECT_EQ(GrpModeGet(), 11) << mode;
        EXPECT_EQ(key, 30002);
    }
}

TEST_F(GraphKeyLoopTest, SwappingTwiceRestoresPlanesWindowsAndFlags)
{
    // Function 1 is selected for the left graph, 2 for the right and 3 for both, so the swap has
    // to exchange two single selections and leave the double one alone.
    StoreFunction(1, 0x108, "X", 0x80);
    StoreFunction(2, 0x108, "X", 0x40);
    StoreFunction(3, 0x108, "X", 0xC0);
    // The right window is a copy of the main one with a different xmin. That one limit is enough
    // to tell later which of the two windows is where.
    const ViewWindow right = [] {
        ViewWindow w{};
        VWinGet(&w);
        w.xmin = Num("-1");
        return w;
    }();
    ASSERT_EQ(VWinRSet(&right), 0);
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = table;
    LoadGraphSettings(&ctx);
    for (int i = 0; i < kGraphPlanesBytes; ++i)
        ctx.planes[i] = static_cast<std::uint8_t>(i * 7);
    // The swap keeps the divider in column 64 and column 0 blank, so the test pattern must start
    // that way. Otherwise the second swap could not give back the starting bytes. Byte 8 of a
    // 16-byte row begins at column 64, and 0x80 is its leftmost pixel.
    for (int row = 0; row < 64; ++row) {
        ctx.planes[row * 16] &= 0x7F;   // the divider stays in column 64
        ctx.planes[row * 16 + 8] |= 0x80;
    }
    std::uint8_t before[kGraphPlanesBytes];
    std::memcpy(before, ctx.planes, sizeof before);
    SwapDualGraphs(&ctx);
    EXPECT_TRUE(GraphFuncIsSelected(1, 0x40));
    EXPECT_FALSE(GraphFuncIsSelected(1, 0x80));
    EXPECT_TRUE(GraphFuncIsSelected(2, 0x80));
    EXPECT_TRUE(GraphFuncIsSelected(3, 0xC0));
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    // The right window, with xmin -1, has become the main one. After the second swap the same
    // value is read back from the right window.
    EXPECT_EQ(Shown(w.xmin), Shown(Num("-1")));
    // Although the halves have changed places, the divider has not moved to the left edge: column
    // 0 is still blank and column 64 still set.
    EXPECT_EQ(PlanePicture(ctx.planes, 0, 0, 1, 2), ".\n.\n");
    EXPECT_EQ(PlanePicture(ctx.planes, 64, 0, 1, 2), "#\n#\n");
    SwapDualGraphs(&ctx);
    EXPECT_EQ(std::memcmp(before, ctx.planes, sizeof before), 0);
    EXPECT_TRUE(GraphFuncIsSelected(1, 0x80));
    EXPECT_FALSE(GraphFuncIsSelected(1, 0x40));
    ASSERT_EQ(VWinRGet(&w), 0);
    EXPECT_EQ(Shown(w.xmin), Shown(Num("-1")));
}

TEST_F(GraphKeyLoopTest, CopyAndResetOfTheRightSelection)
{
    StoreFunction(1, 0x108, "X", 0x80);
    StoreFunction(2, 0x108, "X", 0x40);
    CopyLeftGraphSelection();
    EXPECT_TRUE(GraphFuncIsSelected(1, 0xC0));
    // The copy adds to the right selection and does not replace it: function 2 was selected on the
    // right alone and keeps its 0x40 until the reset below.
    EXPECT_TRUE(GraphFuncIsSelected(2, 0x40));
    ResetRightGraphSelection();
    EXPECT_TRUE(GraphFuncIsSelected(1, 0xC0));
    EXPECT_FALSE(GraphFuncIsSelected(2, 0x40));
}

TEST_F(GraphKeyLoopTest, PastingDrawsTheClipboardsFunctionAndKeepsItAsACommand)
{
    // The part after the equals sign is stored unchanged. Leading spaces, a small y and the
    // two-byte left side 7F F0 are accepted too. The literals are split after \x89 because the
    // compiler would otherwise read the following 1 as part of the hex escape.
    struct Case {
        const char* clip;
        const char* stored;
    } cases[] = {{"Y=X", "X"}, {"  y=X\x89" "1", "X\x89" "1"}, {"\x7F\xF0=2", "2"}};
    for (const Case& c : cases) {
        // Clearing first makes the pasted function command number 1, which is how it is looked up
        // below.
        GraphCmdClearAll();
        ASSERT_EQ(ClipStore(reinterpret_cast<const TokByte*>(c.clip), std::strlen(c.clip)), 0);
        GraphFunctionEntry table[kGraphTableBuffer]{};
        GraphContext ctx{};
        ctx.table = table;
        LoadGraphSettings(&ctx);
        // Pasting is refused in a dual arrangement, so those bits are cleared whatever the
        // settings contain.
        ctx.mode0 &= static_cast<std::uint8_t>(~kMode0Dual);
        ctx.arrangement |= kArrNoScreen;
        ASSERT_EQ(LoadViewWindow(&ctx, 1), 0);
        EXPECT_EQ(PasteClipFunction(&ctx), 0) << c.clip;
        ASSERT_EQ(GraphCmdCount(), 1);
        // The bit 0x04 means that the text is read from the command itself. Functions in graph
        // function memory carry 0x108 here, with 0x08 in its place.
        EXPECT_EQ(GraphCmdGetType(1), 0x104);
        const TokByte* text = nullptr;
        ASSERT_EQ(GraphCmdGetText(1, &text), 0);
        EXPECT_STREQ(reinterpret_cast<const char*>(text), c.stored);
        EXPECT_EQ(table[0].type, 0x104u);
        // An entry with kPenEnd closes the table, so adding a function also has to move the end
        // mark one entry on.
        EXPECT_EQ(table[1].style, kPenEnd);
    }
}

TEST_F(GraphKeyLoopTest, PastingIntoAFullTableDrawsButStoresNothingAndAnEmptyClipIsRefused)
{
    GraphCmdClearAll();
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = table;
    LoadGraphSettings(&ctx);
    ctx.mode0 &= static_cast<std::uint8_t>(~kMode0Dual);
    ctx.arrangement |= kArrNoScreen;
    ASSERT_EQ(LoadViewWindow(&ctx, 1), 0);
    EXPECT_EQ(PasteClipFunction(&ctx), -6); // no clip
    const char* clip = "Y=1";
    ASSERT_EQ(ClipStore(reinterpret_cast<const TokByte*>(clip), 3), 0);
    // The entries point into this token text, so it has to stay alive as long as the table is
    // used.
    const EvalText x = Tokens("X");
    // Every usable entry is taken, so the pasted function finds no place. It is still drawn and
    // the call returns 0, but no command may be kept for it.
    for (int i = 0; i < kGraphTableEntries; ++i) {
        table[i].text = x.data();
        table[i].type = kGraphKindY;
        table[i].style = kPenNormal;
        table[i].components = 1;
    }
    EXPECT_EQ(PasteClipFunction(&ctx), 0);
    EXPECT_EQ(GraphCmdCount(), 0);
    int drawn = 0;
    for (int c = 0; c < 128; ++c)
        for (int r = 0; r < 64; ++r)
            drawn += TestPlanePixel(ctx.planes, c, r);
    // The planes start out empty, so the counted pixels come from this paste. A horizontal line at
    // 1 crosses nearly all of the 128 columns, which puts it above 100 with some margin.
    EXPECT_GT(drawn, 100);
    // The clip is still stored at this point, so the -6 now comes from the dual arrangement, not
    // from a missing clip as in the first call.
    ctx.mode0 |= 1 << kMode0DualShift;
    EXPECT_EQ(PasteClipFunction(&ctx), -6);
}

TEST_F(GraphKeyLoopTest, DrawnCommandsBecomeEntriesWithTheirKinds)
{
    GraphCmdClearAll();
    const TokByte* x = reinterpret_cast<const TokByte*>("X");
    ASSERT_EQ(GraphCmdAdd(x, 0x104, 2), 0);
    ASSERT_EQ(GraphCmdAdd(x, 0x40C, 3), 0);
    ASSERT_EQ(GraphCmdAdd(x, 0x1104, 2), 0);
    GraphFunctionEntry table[kGraphTableBuffer]{};
    EXPECT_EQ(LoadDrawnGraphCommands(table), 3);
    int callbacks = 0;
    // Entries are recognised by type and not by position, so the test does not depend on the order
    // in which the commands are loaded.
    for (int i = 0; i < 3; ++i) {
        if (table[i].type == 0x1104u) {
            ++callbacks;
            EXPECT_EQ(table[i].label, kLabelNone);
            EXPECT_EQ(table[i].components, 1);
        } else if (table[i].type == 0x40Cu) {
            EXPECT_EQ(table[i].label, kLabelNone);
            EXPECT_EQ(table[i].components, 2);
        } else {
            EXPECT_EQ(table[i].label, kLabelSketchY);
        }
    }
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(table[3].style, kPenEnd);
}

// A stored type word never makes an entry call through its text: a drawn
// command is a text of one family or the statistics density, a Y= callback,
// its text read from the command (0x04); anything else (a file or backup may
// carry any word) is left out. A word that reads its text from graph function
// n instead (0x08 alone) would leave the entry without a text once n is gone.
TEST_F(GraphKeyLoopTest, DrawnCommandsOfNoKnownKindAreLeftOut)
{
    GraphCmdClearAll();
    const TokByte* x = reinterpret_cast<const TokByte*>("X");
    // Only 0x104 and 0x1144 may survive. Among the rest, 0x100 and 0x1140 lack the 0x04 that says
    // where the text is, 0x108 refers to a graph function instead, and 0x0004 names no family.
    for (const int type : {0x104, 0x340F, 0x1144, 0x1304, 0x1504, 0x0004, 0x1904, 0x108, 0x100, 0x1140})
        ASSERT_EQ(GraphCmdAdd(x, type, 2), 0);
    const auto check = [](const GraphFunctionEntry* table, int count) {
        std::vector<std::uint32_t> types;
        for (int i = 0; i < count; ++i) {
            types.push_back(table[i].type);
            // A callback entry is called through its function pointer, so that must be the known
            // density. A text entry must point at the command's own text.
            if (table[i].type & kGraphCallback)
                EXPECT_EQ(table[i].function, &StdNormalDensity);
            else
                EXPECT_EQ(table[i].text[0], 'X');
        }
        std::sort(types.begin(), types.end());
        EXPECT_EQ(types, (std::vector<std::uint32_t>{0x104, 0x1144}));
        // The end mark directly follows the kept entries: rejected commands must not leave gaps or
        // count towards the result.
        EXPECT_EQ(table[count].style, kPenEnd);
    };
    GraphFunctionEntry table[kGraphTableBuffer]{};
    check(table, LoadDrawnGraphCommands(table));
    // The graph screen's table adds them after the selected functions.
    SetCurrentFolder("@GRAPH");
    // No function is selected in this test, so the screen's table holds just the drawn commands
    // and the same check applies. A separate zeroed table keeps entries of the first load from
    // passing for new ones.
    GraphFunctionEntry screen[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = screen;
    LoadGraphSettings(&ctx);
    check(screen, LoadGraphFunctionTable(&ctx, kPurposeGraph));
}

TEST_F(GraphKeyLoopTest, TheMenuBarAreaAndTheListStoreMenu)
{
    rig.RunScreen(
        [] {
            std::uint8_t bar[kMenuBarAreaBytes];
            // The menu bar is the bottom eight rows: it starts at row 56, and eight rows of 16
            // bytes make 128. The pattern 0xA5 is 10100101 in binary, which reads back as
            // #.#..#.#.
            std::memset(GetVram() + 56 * 16, 0xA5, 128);
            SaveMenuBarArea(bar);
            // The rows are wiped between saving and restoring, so the pattern can only return from
            // the saved copy.
            std::memset(GetVram() + 56 * 16, 0, 128);
            RestoreMenuBarArea(bar);
            return GetVram()[60 * 16 + 3] == 0xA5 ? 1 : 0;
        },
        KeyScript());
    EXPECT_EQ(Pixels(0, 56, 8, 1), "#.#..#.#");
    static MenuRecord store{};
    store.items[0] = {635, MENU_ACTION_CONTROL, 1};
    static MenuRecord other{};
    other.items[0] = {636, MENU_ACTION_CONTROL, 1};
    // The menu stack is shared state, so the test starts from an empty one and resets it again at
    // the end to leave no pushed menu behind.
    MenuSystemReset();
    EXPECT_FALSE(IsListStoreMenuShown());
    RegisterMenu(200, &store);
    PushMenu(200);
    EXPECT_TRUE(IsListStoreMenuShown());
    // The same record under number 5 does not count as the list store menu, so the record's
    // content alone does not decide the answer.
    RegisterMenu(5, &store);
    PushMenu(5);
    EXPECT_FALSE(IsListStoreMenuShown());
    MenuSystemReset();
}

TEST_F(GraphKeyLoopTest, TheAxisLettersAndTheHalfScreen)
{
    rig.RunScreen(
        [] {
            GraphContext ctx{};
            ctx.mode1 = kMode1Label;
            ctx.mode0 = 1 << kMode0DualShift;
            // Draws the divider in column 64 by hand, since nothing else is drawn into these
            // planes. The last check then shows that the letters leave it intact.
            for (int row = 0; row < 64; ++row)
                ctx.planes[row * 16 + 8] = 0x80;
            RefreshGraphScreen(&ctx);
            return 0;
        },
        KeyScript());
    // The letters are compared with a blank patch of the same size at column 100 instead of exact
    // pixels, so the font may change. The right graph's letter sits 64 columns further on, at 65
    // instead of 1.
    EXPECT_NE(Pixels(1, 17, 4, 6), Pixels(100, 17, 4, 6)); // "Y" at the left
    EXPECT_NE(Pixels(65, 17, 4, 6), Pixels(100, 17, 4, 6)); // and at the right graph
    EXPECT_NE(Pixels(60, 43, 4, 6), Pixels(100, 43, 4, 6)); // "X" of the left graph
    EXPECT_EQ(Pixels(64, 0, 1, 3), "#\n#\n#");
}

} // namespace

} // namespace graph_key_loop_test

namespace graph_key_loop_test {

namespace {

// Runs the graph and table screens with the dual-screen setup at 3, the table beside graph
// arrangement, and with an empty error record for each test.
class KeptScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        ASSERT_EQ(VWinSetInit(1), 0);
        SetupSet(SETUP_DUAL_SCREEN, 3);
    }
    ShellRig::Run Run(int code, const KeyScript& keys)
    {
        return rig.RunScreen(
            [code] {
                SetCurrentFolder("@GRAPH");
                // Starts at a value other than 0, so that an output left unwritten is noticed.
                // RunGraphTableScreens must set it to 0 even when it fails; otherwise Run reports
                // 9999 in place of the result.
                int out = 5;
                const int r = RunGraphTableScreens(code, &out);
                return out == 0 ? r : 9999;
            },
            keys);
    }
    ShellRig rig;
};

TEST_F(KeptScreens, TheKeptScreenNeedsATableGraphMode)
{
    // Code 35 asks for the kept screen. In these modes it is refused with -6 before a key is read,
    // so the script is empty.
    for (int mode : {0, 2, 11}) {
        ASSERT_EQ(GrpModeSet(mode), 0);
        EXPECT_EQ(Run(35, KeyScript()).value, -6) << mode;
    }
    std::uint8_t planes[kGraphPlanesBytes] = {};
    // Byte 5 of the top row covers columns 40 to 47, and 0x81 sets its first and last pixel.
    // Seeing them there proves that the kept picture was shown.
    planes[5] = 0x81;
    ASSERT_EQ(ScreenCreate(planes), 0);
    ASSERT_EQ(GrpModeSet(7), 0);
    const ShellRig::Run run = Run(35, KeyScript().Keys("EXIT"));
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(Pixels(40, 0, 8, 1), "#......#");
}

TEST_F(KeptScreens, AnUnlistedCodeComesBackOnceAndTheScreenThenWaitsForAKey)
{
    std::uint8_t planes[kGraphPlanesBytes] = {};
    ASSERT_EQ(ScreenCreate(planes), 0);
    ASSERT_EQ(GrpModeSet(7), 0);
    // 30212 is not a code the screen handles. It must be used up once and not taken up again, so
    // that EXIT is the next key read; no keys left over confirms that both were consumed.
    const ShellRig::Run run = Run(35, KeyScript().Control(30212).Keys("EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(run.keysLeft, 0);
}

TEST_F(KeptScreens, TheTableScreensNeedAFunctionToShow)
{
    GrpModeDelete();
    // No function has been stored, so each of these screens reports error 30 and returns -11. Code
    // 36 below meets the same lack without an error box and returns -6.
    for (int code : {31, 32, 33, 34}) {
        ErrorBoxResetRecord();
        EXPECT_EQ(Run(code, KeyScript().Keys("EXIT")).value, -11) << code;
        EXPECT_EQ(ErrorBoxLastError(), 30) << code; // Condition ERROR
    }
    // Graph to Table's table without rows goes back to the kept screen,
    // which has no table graph to show.
    ErrorBoxResetRecord();
    EXPECT_EQ(Run(36, KeyScript().Keys("EXIT")).value, -6);
    EXPECT_EQ(ErrorBoxCount(), 0);
    ViewWindow w{};
    EXPECT_EQ(OrigVWinGet(&w), 0);
}

} // namespace

} // namespace graph_key_loop_test

namespace graph_key_loop_test {

namespace {

::testing::AssertionResult MatchesGraphGolden(const std::string& name)
{
    // The directory is joined by literal concatenation, so KES_SOURCE_DIR has to be a string
    // literal, not a variable.
    return MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/graph/golden", name);
}

// Draws the functions (text, flags) in the arrangement through RedrawGraphs.
int DrawArranged(int arrangement, int which)
{
    SetCurrentFolder("@GRAPH");
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = table;
    LoadGraphSettings(&ctx);
    // Set after the settings are loaded, as in Loop. The callers pass only arrangements 1 and 2,
    // so the half-screen flag below needs no condition.
    ctx.mode0 = static_cast<std::uint8_t>((ctx.mode0 & ~kMode0Dual) | (arrangement << kMode0DualShift));
    ctx.mode1 |= kMode1Label;
    ctx.arrangement |= kArrHalf;
    LoadGraphFunctionTable(&ctx, kPurposeGraph);
    // The second argument chooses what is drawn: the tests pass 0 for both halves and 1 for the
    // left half alone.
    return RedrawGraphs(&ctx, which);
}

// Initialises both view windows and gives each half its own function: 1 on the left and 2 on the
// right. Because the curves differ, a picture with the halves mixed up cannot match its golden
// file.
class GraphPicturesOfArrangements : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(VWinSetInit(1), 0);
        ASSERT_EQ(VWinSetInit(0), 0);
        StoreFunction(1, 0x108, "X", 0x80);
        StoreFunction(2, 0x108, "X\x8B", 0x40);
    }
    ShellRig rig;
};

TEST_F(GraphPicturesOfArrangements, GraphPlusGraphShowsBothHalvesWithDividerAndLetters)
{
    const ShellRig::Run run = rig.RunScreen([] { return DrawArranged(1, 0); }, KeyScript());
    EXPECT_EQ(run.value, 0);
    EXPECT_TRUE(MatchesGraphGolden("graph_plus_graph"));
}

TEST_F(GraphPicturesOfArrangements, GraphToTableShowsTheLeftHalfGraph)
{
    // Function 2 is selected for the right graph only, so it must not appear in this picture,
    // where the left half alone is drawn.
    const ShellRig::Run run = rig.RunScreen([] { return DrawArranged(2, 1); }, KeyScript());
    EXPECT_EQ(run.value, 0);
    EXPECT_TRUE(MatchesGraphGolden("graph_to_table_half"));
}

} // namespace

} // namespace graph_key_loop_test

namespace graph_key_loop_test {

namespace {

using BoxZoomFrame = GraphKeyLoopTest;

// The alias gives these cases a test suite name of their own while they keep the fixture and
// set-up of GraphKeyLoopTest.
TEST_F(BoxZoomFrame, IsDrawnInGraphPlusGraphOnlyForARectangleOnTheScreen)
{
    // A corner off the screen, such as row -1 or column 1 << 30, must suppress the whole frame and
    // not clip it.
    struct Case {
        std::int32_t corners[4]; // right column, lower row, left column, upper row
        const char* top;
    } cases[] = {
        {{100, 40, 90, 20}, "###########"},
        {{100, 40, 90, -1}, "..........."},
        {{1 << 30, 40, 90, 20}, "..........."},
    };
    for (const Case& c : cases) {
        std::uint8_t record[16];
        // The record is 16 bytes, exactly four 32-bit corners, so the copy fills it completely.
        // Their order is fixed: right, lower, left, upper.
        std::memcpy(record, c.corners, sizeof record);
        ASSERT_EQ(BoxZoomSet(record), 0);
        rig.RunScreen(
            [] {
                GraphContext ctx{};
                ctx.mode0 = 1 << kMode0DualShift;
                RefreshGraphScreen(&ctx);
                return 0;
            },
            KeyScript());
        // Columns 90 to 100 are eleven pixels, the full upper edge in the first case. With the
        // upper row at -1, the two sides would still cross row 20, so eleven dots also rule out a
        // partly drawn frame.
        EXPECT_EQ(Pixels(90, 20, 11, 1), c.top);
    }
}

} // namespace

} // namespace graph_key_loop_test
