// The graph statements of programs, each run on its own token text: the
// state it leaves in the kept graph screen, or its error.
#include "GraphTestSupport.h"

#include "../eval/ProgramText.h"

#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/GraphStatements.h"
#include "calcsys/memory/DynaCond.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/ErrorBox.h"
#include "tests/support/ShellRig.h"

#include <cstring>
#include <string>

namespace graph_statements_test {

namespace {

// The error of a statement that finds nothing to work on, such as drawing with no function
// selected or zooming with no graph kept.
constexpr int kConditionError = 30;
// The stored value runs against intuition: with 0 the sum graphs can be drawn, with 1 they are
// refused with Memory ERROR.
constexpr int kSetupSigmaDisplay = 37;

// The result of one statement: ok is what ExecGraphStatement returned, with 1 for success, and
// error is 0 in that case.
struct Outcome {
    int ok;
    unsigned error;
};

class GraphStatementsTest : public GraphTest {
protected:
    void SetUp() override
    {
        // The base fixture resets memory and shell, so it has to run before the window and the
        // angle are set.
        GraphTest::SetUp();
        ASSERT_EQ(VWinSetInit(1), 0);
        SetupSet(SETUP_ANGLE, 1);
    }
    // Runs one statement outside a program. The source is turned into tokens, with backquotes
    // around a command name or a token code after #. The token buffer must outlive the call, since
    // pos points into it.
    static Outcome Exec(const std::string& source)
    {
        const ProgramBytes text = ProgramSource(source);
        const TokByte* pos = text.data();
        TokenCell cell{};
        cell.lead = ' ';
        complex_bcd result{};
        int key = 0;
        const int ok = ExecGraphStatement(&pos, &cell, &result, &key);
        if (ok == 1) {
            // Checked here for all tests at once: a statement that succeeds must have stopped at a
            // statement end and not in the middle of its arguments.
            EXPECT_TRUE(IsStatementEnd(&cell)) << "the statement is read to its end";
        }
        // On failure the error travels inside the real part of the result value, so it is unpacked
        // only when ok is not 1.
        return {ok, ok == 1 ? 0u : ValueErrorCode(&result.re)};
    }
    // Stores function n with its type and selection flags. The default 0xA0 selects it for the
    // graph statements and the table statements alike; with 0 it is stored but not selected.
    static void Store(int n, int type, const char* text, std::uint8_t flags = 0xA0)
    {
        const FuncItem header{static_cast<std::uint16_t>(type), flags, 2};
        std::uint8_t bytes[4];
        // GraphFuncStore takes the header as four raw bytes, so the struct is copied into a byte
        // array first.
        std::memcpy(bytes, &header, sizeof bytes);
        const EvalText tokens = Tokens(text);
        ASSERT_EQ(GraphFuncStore(n, bytes, tokens.data()), 0);
    }
    // Reads a stored graph result as text. "missing" cannot equal a shown number, so an absent
    // slot fails a comparison with a readable message.
    static std::string ComObcd(int i)
    {
        oneside_bcd v{};
        if (ComObcdGet(&v, i) != 0)
            return "missing";
        return Shown(v);
    }
    // Reads one dot of the kept graph screen, column first, while the pixel statements take the
    // row first. The answer is also false when no screen is kept.
    static bool KeptPixel(int x, int y)
    {
        std::uint8_t planes[2048];
        return ScreenGet(planes) == 0 && TestPlanePixel(planes, x, y) != 0;
    }
};

TEST_F(GraphStatementsTest, SyntaxAndArgumentErrorsOfTheStatements)
{
    // Both functions are stored unselected. Tangent and Inverse can still name them by number,
    // while drawing the selected functions finds none and gives 30.
    Store(1, kFuncTypeYGreater, "X", 0);
    Store(2, kFuncTypeY, "X,[0,1]", 0);
    // The cases share one memory. The zoom case relies on this: the failed statements before it
    // must not have kept a graph.
    struct Case {
        const char* source;
        unsigned error;
    } cases[] = {
        {"`Cls`1", kErrSyntax},
        {"`#F78C``Cls`", kErrSyntax},       // no pen before Cls
        {"`#F78D``#F793`1", kErrSyntax},    // nor before StoPict
        {"`#F7AB`64,1", kErrArgument},      // PxlOn: row at most 63
        {"`#F7AB`1,128", kErrArgument},     // column at most 127
        {"`#F7AB`1", kErrSyntax},           // the comma
        {"`#F7AB`1,1,1", kErrSyntax},       // trailing tokens
        {"`#F7A8`1", kErrSyntax},           // PlotOn without y
        {"`#F7A0``#7FF4`1,1", kErrArgument}, // Tangent of X
        {"`#F7A0`A1,1", kErrSyntax},        // not a function token
        {"`#F7A2``#7FF0`1", kErrArgument},  // Inverse of an inequality
        {"`#F7A2``#7FF1`1", kErrArgument},  // Inverse of r
        {"`#F7A2``#7FF0`2", kErrArgument},  // Inverse of a Y= with a range
        {"`#F7A0``#7FF0`2,0", kErrSyntax},  // its tangent
        {"`#F7A0``#7FF0`21,1", kErrArgument},
        {"`#F7AB`{1,2},1", kErrSyntax},     // a list argument
        {"`#F720`1", kErrSyntax},
        {"`#F720`", kConditionError},       // no function selected for the graph
        {"`#F726`", kErrMemory},            // no recursion table
        {"`#F72A``#7FA1`,256", kErrArgument},
        {"`#F72A`1", kErrSyntax},
        {"`#F920`", kConditionError},       // nothing kept to zoom
        {"`#F793`21", kErrArgument},
        {"`#F794`3", kErrMemory},           // no picture 3
        {"`#F7A5`1,1", kErrSyntax},         // Text without its item
        {"`#F7A5`1,1,{1,2}", kErrSyntax},
        {"`#F7A6`0,0", kErrSyntax},         // Circle without r
    };
    for (const Case& c : cases) {
        const Outcome o = Exec(c.source);
        EXPECT_EQ(o.ok, 0) << c.source;
        EXPECT_EQ(o.error, c.error) << c.source;
    }
}

TEST_F(GraphStatementsTest, ClsAndClrGraphDropWhatTheyOwn)
{
    // One graph command and one plotted point, so Cls has both kinds of content to drop.
    ASSERT_EQ(Exec("`#EE`X").ok, 1);
    ASSERT_EQ(Exec("`#E0`1,1").ok, 1);
    ASSERT_EQ(Exec("`Cls`").ok, 1);
    std::uint8_t points[16];
    // PlotGet returns the number of points kept, so 0 means they are gone.
    EXPECT_EQ(PlotGet(points), 0);
    EXPECT_EQ(GraphCmdCount(), 0);
    EXPECT_EQ(GrpModeGet(), 0);
    ViewWindow w{};
    EXPECT_EQ(VWinGet(&w), 0) << "Cls keeps the window";
    std::uint8_t planes[2048];
    // The kept screen itself still exists after Cls. ClrGraph below goes further and removes the
    // screen and the window.
    EXPECT_EQ(ScreenGet(planes), 0);
    ASSERT_EQ(Exec("`ClrGraph`").ok, 1);
    EXPECT_NE(VWinGet(&w), 0);
    EXPECT_NE(ScreenGet(planes), 0);
}

TEST_F(GraphStatementsTest, GraphYSinAloneTakesItsPresetWindow)
{
    // The function token stands without an argument. That short form selects the preset window,
    // and the statement supplies the X itself.
    const Outcome sin = Exec("`#EE``#81`");
    ASSERT_EQ(sin.ok, 1) << sin.error;
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    ViewWindow preset{};
    VWinFromPreset(&preset, 305);
    EXPECT_EQ(Shown(w.xmax), Shown(preset.xmax));
    EXPECT_EQ(GrpModeGet(), 1);
    const TokByte* text = nullptr;
    ASSERT_EQ(GraphCmdGetText(1, &text), 0);
    // The kept command holds the sine token followed by the added X, so a redraw can evaluate it
    // like any typed graph.
    EXPECT_EQ(text[0], 0x81);
    EXPECT_EQ(text[1], 'X');

    // INIT is put back so that the preset window of the first graph cannot pass for one kept by
    // the second.
    ASSERT_EQ(VWinSetInit(1), 0);
    ASSERT_EQ(Exec("`#EE``#81`X").ok, 1);
    ASSERT_EQ(VWinGet(&w), 0);
    EXPECT_EQ(Shown(w.xmax), Shown(Num("6.3"))) << "sin X keeps the window";
    EXPECT_EQ(GraphCmdCount(), 2) << "mode 1 keeps the drawn commands";
}

TEST_F(GraphStatementsTest, TwoInequalitiesInARowShadeAsFirstAndSecond)
{
    ASSERT_EQ(Exec("`#F0`X").ok, 1);
    // The counter is read before the second inequality, because that one moves it on from 1 to 2.
    const int first = GrpModeGetSub();
    ASSERT_EQ(Exec("`#F0`~X").ok, 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(GrpModeGetSub(), 2);
    // Command 1 is the newest one. Without a pen token this inequality is kept with the dotted
    // pen.
    EXPECT_EQ(GraphCmdGetColor(1), kPenDot);
    // A pen token in front of the statement sets the style of the new command, which is then
    // number 1.
    ASSERT_EQ(Exec("`#F78D``#EE`X").ok, 1);
    EXPECT_EQ(GraphCmdGetColor(1), kPenThick);
}

TEST_F(GraphStatementsTest, TangentStoresItsPointSlopeAndMode)
{
    Store(1, kFuncTypeY, "X*X");
    complex_bcd x{};
    // X starts at 9, so the 1 read at the end must have come from the statement.
    x.re = Num("9");
    AlphaSet('X', &x);
    ASSERT_EQ(Exec("`#F7A0``#7FF0`1,1").ok, 1);
    EXPECT_EQ(GrpModeGet(), 19);
    // Slots 0 and 1 hold the point, 4 the slope and 5 the intercept. For X*X at 1 the point is (1,
    // 1) and the slope 2, and the line Y = 2X - 1 gives the -1.
    EXPECT_EQ(ComObcd(0), Shown(Num("1")));
    EXPECT_EQ(ComObcd(1), Shown(Num("1")));
    EXPECT_EQ(ComObcd(4), Shown(Num("2")));
    EXPECT_EQ(ComObcd(5), Shown(Num("-1")));
    std::uint8_t record[56];
    EXPECT_EQ(TangentGet(record), 0);
    EXPECT_EQ(ShownLetter('X'), Shown(Num("1")));

    // At 0 the parabola's tangent is horizontal, so its normal is vertical. The statement still
    // succeeds and draws the line.
    ASSERT_EQ(Exec("`#F7A1``#7FF0`1,0").ok, 1);
    EXPECT_EQ(GrpModeGet(), 20);
    oneside_bcd slope{};
    // Slot 4 does exist, so reading it returns 0. The missing slope shows only as an error code
    // inside the value.
    ASSERT_EQ(ComObcdGet(&slope, 4), 0);
    EXPECT_EQ(ValueErrorCode(&slope), 3u) << "the normal of a horizontal tangent has no slope";
}

TEST_F(GraphStatementsTest, TheIntegralGraphKeepsXAndStoresTheArea)
{
    complex_bcd x{};
    // The integral is computed by running through values of X; the 7 stored here must be back
    // afterwards.
    x.re = Num("7");
    AlphaSet('X', &x);
    ASSERT_EQ(Exec("`#EF`X,2,0").ok, 1);
    EXPECT_EQ(GrpModeGet(), 15);
    // The bounds are stored in the order they were written, 2 and then 0. The signed integral from
    // 2 to 0 would be -2, while slot 2 holds the area 2 as a positive number.
    EXPECT_EQ(ComObcd(0), Shown(Num("2")));
    EXPECT_EQ(ComObcd(1), Shown(Num("0")));
    EXPECT_EQ(ComObcd(2), Shown(Num("2")));
    EXPECT_EQ(ShownLetter('X'), Shown(Num("7")));
}

TEST_F(GraphStatementsTest, NormalDistributionGraphsSetTheirModes)
{
    // The three distribution functions after Graph Y= each lead to a mode of their own, not to the
    // 1 of an ordinary graph.
    struct Case {
        const char* source;
        int mode;
    } cases[] = {{"`#EE``#FB`0)", 16}, {"`#EE``#FC`1)", 17}, {"`#EE``#FD`0)", 18}};
    for (const Case& c : cases) {
        ASSERT_EQ(Exec(c.source).ok, 1) << c.source;
        EXPECT_EQ(GrpModeGet(), c.mode) << c.source;
    }
    // Slot 0 now holds the result of the last case. It is 0.5, since half of the standard normal
    // distribution lies on either side of 0.
    EXPECT_EQ(ComObcd(0), Shown(Num("0.5")));
}

TEST_F(GraphStatementsTest, PlotOutsideTheWindowFixesThePreviousPoint)
{
    ASSERT_EQ(Exec("`#E0`1,1").ok, 1);
    EXPECT_EQ(GrpModeGet(), 12);
    EXPECT_EQ(ShownLetter('Y'), Shown(Num("1")));
    // Far outside the INIT window, where X ends at 6.3. The statement succeeds all the same and
    // still sets its point.
    ASSERT_EQ(Exec("`#E0`100,100").ok, 1);
    std::uint8_t points[16];
    // The record is two pairs of 32-bit numbers, the current point first and the previous one from
    // byte 8.
    ASSERT_NE(PlotGet(points), 0);
    std::int32_t current[2];
    std::memcpy(current, points, 8);
    // An off-window point is kept as -1, -1 and not as a column and row.
    EXPECT_EQ(current[0], -1);
    EXPECT_EQ(current[1], -1);
    std::int32_t previous[2];
    std::memcpy(previous, points + 8, 8);
    // The first point was replaced as the current one, and by then it has to be a fixed dot of the
    // kept screen.
    EXPECT_TRUE(KeptPixel(previous[0], previous[1]));
}

TEST_F(GraphStatementsTest, LineJoinsTheLastTwoPlottedPoints)
{
    ASSERT_EQ(Exec("`#E0`0,0").ok, 1);
    ASSERT_EQ(Exec("`#E0`2,0").ok, 1);
    ASSERT_EQ(Exec("`#E1`").ok, 1);
    std::uint8_t points[16];
    // Both points must still be on record, because the line takes its ends from them and has no
    // arguments.
    ASSERT_EQ(PlotGet(points), 2);
    std::int32_t a[2];
    std::int32_t b[2];
    std::memcpy(a, points, 8);
    std::memcpy(b, points + 8, 8);
    // The points have the same Y, so averaging the columns gives a dot in the middle of the line.
    EXPECT_TRUE(KeptPixel((a[0] + b[0]) / 2, a[1]));
}

TEST_F(GraphStatementsTest, PixelsChangeInBothPlanesAndSetTheLetters)
{
    // The first argument is the row and the second the column, so 5,10 is checked as x = 10 and y
    // = 5.
    ASSERT_EQ(Exec("`#F7AB`5,10").ok, 1);
    EXPECT_TRUE(KeptPixel(10, 5));
    // This statement inverts the dot: off the first time, on again the second. The one after it
    // clears the dot.
    ASSERT_EQ(Exec("`#F7AD`5,10").ok, 1);
    EXPECT_FALSE(KeptPixel(10, 5));
    ASSERT_EQ(Exec("`#F7AD`5,10").ok, 1);
    EXPECT_TRUE(KeptPixel(10, 5));
    ASSERT_EQ(Exec("`#F7AC`5,10").ok, 1);
    EXPECT_FALSE(KeptPixel(10, 5));
    EXPECT_EQ(GrpModeGet(), 11);
    // Plotting by coordinates also leaves its X in the letter variable, as Plot does above with Y.
    ASSERT_EQ(Exec("`#F7A8`0,0").ok, 1);
    EXPECT_EQ(ShownLetter('X'), Shown(Num("0")));
}

TEST_F(GraphStatementsTest, TablesAndDrawingsOfTheSelectedFunctions)
{
    Store(1, kFuncTypeY, "X*X");
    // The order of the statements matters from here on: the graph is kept first, then the table is
    // built, then the table is drawn.
    ASSERT_EQ(Exec("`#F720`").ok, 1);
    EXPECT_EQ(GrpModeGet(), 2);
    const Outcome table = Exec("`#F72E`");
    ASSERT_EQ(table.ok, 1) << table.error;
    EXPECT_EQ(GrpModeGet(), 11) << "a kept graph under a table display";
    int rows = 0;
    int columns = 0;
    ASSERT_EQ(MatGetSize(kGraphTableMatrix, &rows, &columns), 0);
    // The test sets no table range, so the 5 rows come from the range in force after the reset.
    EXPECT_EQ(rows, 5);
    ASSERT_EQ(Exec("`#F724`").ok, 1);
    EXPECT_EQ(GrpModeGet(), 6);
    // Zooming works on the kept mode, here 6, which the statement just before has left.
    ASSERT_EQ(Exec("`#F920`").ok, 1) << "auto zoom of the kept table graph";
}

TEST_F(GraphStatementsTest, ZoomAutoRedrawsWhatTheKeptModeShows)
{
    // The kept mode decides what the zoom draws again, so the function has to be selected for both
    // graph and table.
    Store(1, kFuncTypeY, "X*X");
    struct Case {
        const char* before;
        int mode;
        bool dropTable;
        unsigned error;
    } cases[] = {
        {"`#EE`X*X", 1, false, 0},              // the drawn commands
        {"`#F720`", 2, false, 0},               // the selected functions
        {"`#F725`", 5, false, 0},               // the plotted table graph
        {"`#F725`", 5, true, kErrSyntax},       // ... whose table has gone
        {"`#E0`1,1", 12, false, kConditionError}, // a plotted point has nothing to zoom to
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // The zoom of the case before has changed the window and Cls does not reset it, so INIT is
        // written again for each case.
        ASSERT_EQ(VWinSetInit(1), 0);
        ASSERT_EQ(Exec("`Cls`").ok, 1);
        ASSERT_EQ(Exec(c.before).ok, 1);
        ASSERT_EQ(GrpModeGet(), c.mode);
        // Deleted after the drawing: the kept mode still says table graph, but there is no data
        // left to fit the window to.
        if (c.dropTable)
            MatDelete(kGraphTableMatrix);
        const Outcome o = Exec("`#F920`");
        EXPECT_EQ(o.ok, c.error == 0 ? 1 : 0);
        EXPECT_EQ(o.error, c.error);
        ViewWindow w{};
        ASSERT_EQ(VWinGet(&w), 0);
        if (c.error == 0) {
            // 3.1 is the top edge of INIT. The Y values of X*X go well past it, so a fitted window
            // has to differ.
            EXPECT_NE(Shown(w.ymax), Shown(Num("3.1"))) << "Y fitted to the graph";
        }
    }
}

TEST_F(GraphStatementsTest, RecursionAndStatisticsStatementsWithoutTheirData)
{
    // A matrix takes the place of the recursion table, so the refusals below come from the SET UP
    // or the missing formula and not from a missing table.
    ASSERT_EQ(MatCreate(36, 2, 3), 0);
    SetupSet(kSetupSigmaDisplay, 1);
    struct Case {
        const char* source;
        unsigned error;
    } cases[] = {
        // The sums need the sum display; DispR-Tbl and DrawWeb need a
        // selected formula (30).
        {"`#F728`", kErrMemory}, {"`#F729`", kErrMemory}, {"`#F72F`", 30},
        // DrawStat with StatGraph1 on two empty lists: Dimension ERROR.
        {"`#F72A``#7FA1`", 30}, {"`#F723`", kErrDimension},
    };
    for (const Case& c : cases) {
        const Outcome o = Exec(c.source);
        EXPECT_EQ(o.ok, 0) << c.source;
        EXPECT_EQ(o.error, c.error) << c.source;
    }
}

TEST_F(GraphStatementsTest, RecursionStatementsDrawTheTableAndTheWeb)
{
    SetupSet(SETUP_RECUR_TYPE, 1);
    SetupSet(kSetupSigmaDisplay, 0);
    ASSERT_EQ(RecurFuncSetText(1, Tokens("0.5*\x7F\xA0+1").data()), 0);
    ASSERT_EQ(RecurFuncSetColor(1, 2), 0);
    // Formula 1 is the selected one. Formula 2 is stored but left out, and the test ends by asking
    // for its web.
    ASSERT_EQ(RecurFuncSelect(1, 1), 0);
    ASSERT_EQ(RecurFuncSetText(2, Tokens("\x7F\xA7+1").data()), 0);
    ASSERT_EQ(RecurFuncSelect(2, 0), 0);
    // Without a table the graphs of the table are Memory ERROR.
    EXPECT_EQ(Exec("`#F726`").error, kErrMemory);
    // This builds the table in matrix 36 that the graph statements of the loop read, so it has to
    // come first.
    ASSERT_EQ(Exec("`#F72F`").ok, 1);
    int rows = 0;
    int columns = 0;
    ASSERT_EQ(MatGetSize(36, &rows, &columns), 0);
    EXPECT_EQ(columns, 3);
    struct Case {
        const char* source;
        int mode;
    } cases[] = {{"`#F726`", 14}, {"`#F727`", 13}, {"`#F728`", 9}, {"`#F729`", 8},
                 {"`#F72A``#7FA1`", 11}, {"`#F72A``#7FA1`,5", 11}};
    for (const Case& c : cases) {
        // Cls removes the drawing and its mode but not the table, so each case starts from a blank
        // screen with the data still there.
        ASSERT_EQ(Exec("`Cls`").ok, 1);
        const Outcome o = Exec(c.source);
        EXPECT_EQ(o.ok, 1) << c.source << " " << o.error;
        EXPECT_EQ(GrpModeGet(), c.mode) << c.source;
    }
    // The b formula is not selected: no web of it.
    EXPECT_EQ(Exec("`#F72A``#7FA8`").error, 30u);
    // The sum graphs need the sum display.
    SetupSet(kSetupSigmaDisplay, 1);
    // The table is still present, and the same statement succeeded in the loop. The refusal comes
    // from the changed SET UP alone.
    EXPECT_EQ(Exec("`#F729`").error, kErrMemory);
}

TEST_F(GraphStatementsTest, RecursionStatementsLeaveTheInequalityCounterAlone)
{
    // The table must exist, or the statements would stop with Memory ERROR before reaching the
    // point under test.
    ASSERT_EQ(MatCreate(36, 2, 3), 0);
    SetupSet(kSetupSigmaDisplay, 0);
    for (const char* source : {"`#F726`", "`#F729`"}) {
        SCOPED_TRACE(source);
        ASSERT_EQ(Exec("`Cls`").ok, 1);
        // Sets the counter to 1. It has to stay there when the recursion statement draws nothing,
        // so that a following inequality still counts as the second.
        ASSERT_EQ(Exec("`#F0`X").ok, 1);
        ASSERT_EQ(GrpModeGetSub(), 1);
        // No formula is selected: nothing more is drawn.
        EXPECT_EQ(Exec(source).ok, 1);
        EXPECT_EQ(GrpModeGetSub(), 1);
    }
}

TEST_F(GraphStatementsTest, DrawDynaKeepsItsLastFrameOrBreaksOnAc)
{
    // Selects the stored function for the dynamic graph in place of the default graph and table
    // flags.
    constexpr std::uint8_t kDynamicFlag = 0x10;
    ShellRig rig;
    Store(1, kFuncTypeY, "A*X", kDynamicFlag);
    DynaCond cond{Num("1"), Num("2"), Num("1"), 3, 1, 0, 0};
    ASSERT_EQ(DynaWriteCond(&cond), 0);
    // Lives outside the lambdas because RunScreen hands back just one int; the statement's outcome
    // gets out through the capture.
    Outcome o{};
    const auto run = [&](const KeyScript& keys) {
        return rig.RunScreen(
            [&] {
                o = Exec("`#F722`");
                return 0;
            },
            keys);
    };
    // No keys are given, so the animation has to end by itself.
    ASSERT_TRUE(run(KeyScript()).returned);
    EXPECT_EQ(o.ok, 1) << o.error;
    EXPECT_EQ(GrpModeGet(), 11) << "the last frame kept for the program's graph display";

    // AC comes while the frames are running. The first run's graph is still kept at that point,
    // which is what lets the mode check below show that it was dropped.
    ASSERT_TRUE(run(KeyScript().WhileRunning("AC", 2)).returned);
    EXPECT_EQ(o.ok, 0);
    EXPECT_EQ(o.error, 1u) << "Break ERROR";
    EXPECT_EQ(GrpModeGet(), 0) << "the kept graph dropped";
}

TEST_F(GraphStatementsTest, CircleAndTextDrawIntoTheKeptScreen)
{
    // In the INIT window the circle covers columns 34 to 94, so it cannot light the corner
    // examined below.
    ASSERT_EQ(Exec("`#F7A6`0,0,3").ok, 1);
    ASSERT_EQ(Exec("`#F7A5`1,1,\"A\"").ok, 1);
    ASSERT_EQ(Exec("`#F7A5`10,1,12").ok, 1);
    std::uint8_t planes[2048];
    ASSERT_EQ(ScreenGet(planes), 0);
    // Looks for any dot in the small block where the letter begins, without tying the test to the
    // shape of the font.
    bool any = false;
    for (int y = 1; y < 6; ++y)
        for (int x = 1; x < 5; ++x)
            any = any || TestPlanePixel(planes, x, y) != 0;
    EXPECT_TRUE(any) << "the A at row 1, column 1";
}

TEST(GraphStatementRuns, AProgramShowsItsTableAndEndsWithExit)
{
    // No graph fixture here: the rig provides the shell, and the statement runs inside a whole
    // program, unlike in Exec.
    ShellRig rig;
    ASSERT_EQ(VWinSetInit(1), 0);
    // The flag 0x20 selects the function for the table without selecting it for the graph.
    const FuncItem header{static_cast<std::uint16_t>(kFuncTypeY), 0x20, 2};
    std::uint8_t bytes[4];
    std::memcpy(bytes, &header, sizeof bytes);
    const EvalText square = Tokens("X*X");
    ASSERT_EQ(GraphFuncStore(1, bytes, square.data()), 0);
    // Starts at -1, so a run that ended before the program finished cannot look like a result.
    int ok = -1;
    unsigned error = 0;
    const ShellRig::Run run = rig.RunScreen(
        [&ok, &error] {
            const ProgramOutcome o = RunLine("`DispF-Tbl`");
            ok = o.ok;
            error = o.error;
            return 0;
        },
        KeyScript().Keys("DOWN EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(ok, 1) << error;
    int rows = 0;
    int columns = 0;
    ASSERT_EQ(MatGetSize(kGraphTableMatrix, &rows, &columns), 0);
    EXPECT_EQ(rows, 5);
    // One column for X and one for the single selected function.
    EXPECT_EQ(columns, 2);
}

// The kept planes on the screen, for a golden picture.
void ShowKeptScreen()
{
    GraphContext ctx{};
    // A failed ASSERT ends this helper but not the test that called it; the golden comparison
    // afterwards still runs.
    ASSERT_EQ(ScreenGet(ctx.planes), 0);
    ShowGraphPlanes(&ctx, 0);
}

TEST_F(GraphStatementsTest, PicturesOfSinInItsPresetWindowAndTwoShadedInequalities)
{
    ASSERT_EQ(Exec("`#EE``#81`").ok, 1);
    ShowKeptScreen();
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/graph/golden", "statement_sin_preset"));
    ASSERT_EQ(Exec("`Cls`").ok, 1);
    // Cls keeps the preset window of the sine graph, so INIT has to be restored for the second
    // picture.
    ASSERT_EQ(VWinSetInit(1), 0);
    // Drawn directly one after the other, so the counter gives the two areas their first and
    // second shading.
    ASSERT_EQ(Exec("`#F0`X").ok, 1);
    ASSERT_EQ(Exec("`#F1`X*X-2").ok, 1);
    ShowKeptScreen();
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/graph/golden", "statement_two_inequalities"));
}

} // namespace

} // namespace graph_statements_test
