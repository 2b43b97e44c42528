// Trace through the rig: the loops of each graph kind on graphs drawn into a
// context, the keys every loop shares, typed values, the integral bounds,
// scrolling, the graph choice of G-Solve and the statistics-graph hooks.
#include "GraphScene.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/GraphTrace.h"
#include "calcsys/graph/StatGraphHooks.h"
#include "calcsys/memory/GraphCursor.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ScreenResults.h"
#include "tests/support/ShellRig.h"

#include <cstring>
#include <functional>
#include <vector>

namespace graph_trace_test {

namespace {

// What the error box records when a typed value is refused for lying outside the window.
constexpr int kArgumentError = 8;

// Each test gets its own rig, which runs a screen function against a key script. The graph is
// drawn inside that function, so the trace starts on the shell state of the run.
class GraphTraceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Error number and box count start from zero, since some tests check how many boxes were
        // shown.
        ErrorBoxResetRecord();
        ASSERT_EQ(VWinSetInit(1), 0);
    }
    // Runs a screen as the graph application. If the loop still waits when the keys are used up,
    // returned is false, and the display can be read as the last key left it.
    ShellRig::Run Run(const std::function<int()>& screen, const KeyScript& keys)
    {
        return rig.RunScreen(
            [&] {
                SetCurrentFolder("@GRAPH");
                return screen();
            },
            keys);
    }
    ShellRig rig;
};

TEST_F(GraphTraceTest, YTraceStartsAtColumn64AndMovesOneColumnPerKey)
{
    Scene s;
    s.Add("X*X", kGraphKindY);
    const ShellRig::Run run = Run(
        [&] {
            s.Draw();
            return TraceByType(KEY_CTRL_TRACE, &s.ctx);
        },
        KeyScript().Keys("RIGHT RIGHT"));
    EXPECT_FALSE(run.returned);
    // From column 64, which is X = 0, two steps of 0.1 lead to column 66 and X = 0.2. The square
    // gives the 0.04 on the right.
    EXPECT_EQ(GraphCursor.x, 66u);
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "X=0.2");
    EXPECT_EQ(ReadMiniLine(8, 17), "Y=0.04");
    EXPECT_EQ(ReadMiniLine(7, 17).find("dY/dX"), std::string::npos);
}

TEST_F(GraphTraceTest, DerivativeOnShowsTheSlopeExceptInTheLowerBoundCode)
{
    Scene s;
    s.Add("X*X", kGraphKindY);
    Run(
        [&] {
            s.Draw(kMode1Coord | kMode1Derivative);
            return TraceByType(KEY_CTRL_TRACE, &s.ctx);
        },
        KeyScript().Keys("LEFT"));
    // One step left is X = -0.1, where the slope 2X is -0.2. The reader shows the minus sign as
    // {87}.
    EXPECT_EQ(ReadMiniLine(7, 17), "dY/dX={87}0.2");
    Run(
        [&] {
            s.Draw(kMode1Coord | kMode1Derivative);
            int index = 0;
            int element = 1;
            // The bound code goes straight to TraceRectangular, and the caller gives the starting
            // function and list element.
            return TraceRectangular(kTraceLowerBound, &s.ctx, &index, &element);
        },
        KeyScript().Keys("LEFT"));
    EXPECT_EQ(ReadMiniLine(7, 27), "LOWER");
    // The derivative is still switched on here, so it is the lower bound code that suppresses it.
    EXPECT_EQ(ReadMiniLine(7, 17).find("dY/dX"), std::string::npos);
    // Coord off: no read-out at all.
    Run(
        [&] {
            s.Draw(0);
            return TraceByType(KEY_CTRL_TRACE, &s.ctx);
        },
        KeyScript().Keys("LEFT"));
    EXPECT_EQ(ReadMiniLine(8).find("X="), std::string::npos);
}

TEST_F(GraphTraceTest, TheKeyFrameEndsOrIgnoresKeysAsItsTableSays)
{
    // In rows with returned false the key is ignored and the loop goes on, so the 0 behind it is
    // not checked. Some keys depend on the folder: 30004 ends the trace in run-matrix and program
    // but not in graph.
    struct Case {
        int key;
        const char* folder;
        bool returned;
        int result;
    } cases[] = {
        {30002, "@GRAPH", true, -2},     {30015, "@GRAPH", true, 31062}, {30029, "@GRAPH", true, -1},
        {30039, "@GRAPH", true, -11},    {30036, "@GRAPH", true, 365},   {30036, "@TABLE", false, 0},
        {30210, "@GRAPH", true, -6},     {30004, "@RUNMAT", true, -12},  {30004, "@PROG", true, -12},
        {1234, "@GRAPH", true, 1234},    {30300, "@GRAPH", true, 30300}, {30100, "@GRAPH", false, 0},
        {31063, "@GRAPH", false, 0},     {30004, "@GRAPH", false, 0},
    };
    for (const Case& c : cases) {
        Scene s;
        s.Add("X", kGraphKindY);
        // Calls the rig directly, because the helper Run would set the folder to the graph
        // application and override the case.
        const ShellRig::Run run = rig.RunScreen(
            [&] {
                SetCurrentFolder(c.folder);
                s.Draw();
                return TraceByType(KEY_CTRL_TRACE, &s.ctx);
            },
            KeyScript().Control(static_cast<std::uint16_t>(c.key)));
        EXPECT_EQ(run.returned, c.returned) << c.key << " " << c.folder;
        if (c.returned) {
            EXPECT_EQ(run.value, c.result) << c.key << " " << c.folder;
        }
    }
}

TEST_F(GraphTraceTest, ResumeCodeWrapsPastTheFirstAndLastFunction)
{
    // Two graphs are drawn and the trace starts on the first. UP leaves at once, while DOWN moves
    // to the second graph and needs another DOWN to run past the end.
    for (auto [key, result] : {std::pair{"UP", kTraceWrappedUp}, std::pair{"DOWN DOWN", kTraceWrappedDown}}) {
        Scene s;
        s.Add("X", kGraphKindY);
        s.Add("2*X", kGraphKindY);
        oneside_bcd x1 = Scratch();
        const ShellRig::Run run = Run(
            [&] {
                s.Draw(kMode1Coord | kMode1Derivative);
                // Hands the trace its X in the resume code. It is set after Draw, directly before
                // the loop starts from it.
                s.ctx.work[0] = Num("1");
                const int r = TraceByType(kTraceResume, &s.ctx);
                // The same slot brings the X back out, so that the caller can go on with its own
                // graphs at the same place.
                x1 = s.ctx.work[0];
                return r;
            },
            KeyScript().Keys(key));
        EXPECT_TRUE(run.returned);
        EXPECT_EQ(run.value, result) << key;
        EXPECT_EQ(Shown(x1), Shown(Num("1")));
        EXPECT_EQ(ReadMiniLine(7, 17).find("dY/dX"), std::string::npos) << "no derivative in the resume code";
    }
}

TEST_F(GraphTraceTest, ChangingFunctionShowsItsLabelWhenGraphFuncIsOn)
{
    Scene s;
    s.Add("X", kGraphKindY);
    s.Add("2*X", kGraphKindY);
    Run(
        [&] {
            s.Draw();
            // Added after Draw, which assigns mode0 anew and would wipe the bit.
            s.ctx.mode0 |= 0x40;
            return TraceByType(KEY_CTRL_TRACE, &s.ctx);
        },
        KeyScript().Keys("DOWN"));
    // Both graphs are 0 at X = 0, so the read-out does not show the change of function; the label
    // does.
    EXPECT_EQ(ReadMiniLine(8, 17), "Y=0");
    EXPECT_NE(ReadTextLine(1), "") << "the function label";
}

TEST_F(GraphTraceTest, ATypedValueOutsideTheWindowIsRefusedAndAskedAgain)
{
    Scene s;
    s.Add("X*X", kGraphKindY);
    const ShellRig::Run run = Run(
        [&] {
            s.Draw();
            return TraceByType(KEY_CTRL_TRACE, &s.ctx);
        },
        KeyScript().Keys("9 EXE EXIT"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ErrorBoxLastError(), kArgumentError);

    // Without this the 8 from the first run would still be on record and the check for 0 would
    // fail.
    ErrorBoxResetRecord();
    Run(
        [&] {
            s.Draw();
            return TraceByType(KEY_CTRL_TRACE, &s.ctx);
        },
        KeyScript().Keys("1 . 5 EXE"));
    EXPECT_EQ(ErrorBoxLastError(), 0);
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "X=1.5");
    EXPECT_EQ(ReadMiniLine(8, 17), "Y=2.25");
    // The cursor jumps to the typed value: 1.5 is 15 dots of 0.1 to the right of column 64.
    EXPECT_EQ(GraphCursor.x, 79u);
}

// The input opens again on the refused text: EXE at once refuses it again.
TEST_F(GraphTraceTest, ARefusedValueStaysInTheInputThatOpensAgain)
{
    Scene s;
    s.Add("X*X", kGraphKindY);
    const ShellRig::Run run = Run(
        [&] {
            s.Draw();
            return TraceByType(KEY_CTRL_TRACE, &s.ctx);
        },
        KeyScript().Keys("9 EXE EXIT EXE"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ErrorBoxLastError(), kArgumentError);
    // The second EXE is pressed without typing anything, so a second box can come only from the 9
    // still standing in the input.
    EXPECT_EQ(ErrorBoxCount(), 2);
}

// EXE at 3 then at 1: the area from 1 to 3 under Y = X is shaded.
TEST_F(GraphTraceTest, IntegralBoundsShadeBetweenThemInEitherOrder)
{
    Scene s;
    s.Add("X", kGraphKindY);
    GraphContext after{};
    const ShellRig::Run run = Run(
        [&] {
            s.Draw(0);
            int index = 0;
            int element = 1;
            const int r = TraceRectangular(kTraceLowerBound, &s.ctx, &index, &element);
            // A copy of the context as the trace left it, taken before another run draws into the
            // same scene.
            after = s.ctx;
            return r;
        },
        KeyScript().Keys("3 EXE 1 EXE"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, 0);
    // The bounds are put in order where the shading reads them.
    EXPECT_EQ(Shown(after.work[0]), Shown(Num("1")));
    EXPECT_EQ(Shown(after.work[1]), Shown(Num("3")));
    // Column of x = 2 (85): shaded between the axis (row 32) and y = 2 (row 12);
    // column of x = 4 (105) is not.
    EXPECT_EQ(TestPlanePixel(after.planes, 85, 20), 1);
    EXPECT_EQ(TestPlanePixel(after.planes, 105, 25), 0);
    // This dot is at X = -1.4, between the axis and the graph but left of both bounds, so it must
    // stay clear.
    EXPECT_EQ(TestPlanePixel(after.planes, 50, 36), 0);
    EXPECT_TRUE(MatchesGolden("trace_integral_1_3"));

    const ShellRig::Run same = Run(
        [&] {
            s.Draw(0);
            int index = 0;
            int element = 1;
            return TraceRectangular(kTraceLowerBound, &s.ctx, &index, &element);
        },
        KeyScript().Keys("1 EXE 1 EXE"));
    // The script runs out while the loop still waits, which shows that the second bound was not
    // accepted as an end.
    EXPECT_FALSE(same.returned) << "equal bounds shade nothing and the trace goes on";
}

// A list graph: only the traced element's area is shaded, whichever it is.
TEST_F(GraphTraceTest, IntegralOfAListGraphShadesOnlyTheTracedElement)
{
    // Both elements use the bounds 1 and 3. The rows are chosen so that shading the wrong element
    // lights a dot that should be clear or leaves one empty.
    struct Case {
        int element;
        int shadedRow;  // at the column of x = 2
        int clearRow;
    } cases[] = {
        {1, 26, 14},  // Y = 0.5X reaches row 22 there; the shading takes every other row
        {2, 18, 8},   // Y = X reaches row 12
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        Scene s;
        s.Add("X{0.5,1}", kGraphKindY);
        GraphContext after{};
        const ShellRig::Run run = Run(
            [&] {
                s.Draw(0);
                int index = 0;
                // Tells the trace which element to follow, as if it had been chosen with the arrow
                // keys.
                int element = c.element;
                const int r = TraceRectangular(kTraceLowerBound, &s.ctx, &index, &element);
                after = s.ctx;
                return r;
            },
            KeyScript().Keys("1 EXE 3 EXE"));
        ASSERT_TRUE(run.returned);
        EXPECT_EQ(run.value, 0);
        EXPECT_EQ(ErrorBoxLastError(), 0);
        EXPECT_EQ(TestPlanePixel(after.planes, 85, c.shadedRow), 1);
        EXPECT_EQ(TestPlanePixel(after.planes, 85, c.clearRow), 0);
        // Row 16 is Y = 1.6. At X = 2 that is under Y = X but above Y = 0.5X, so the dot tells the
        // two areas apart.
        EXPECT_EQ(TestPlanePixel(after.planes, 85, 16), c.element == 2 ? 1 : 0);
    }
}

TEST_F(GraphTraceTest, ScrollingAtTheRightEdgeShiftsByEightDotsAndLandsOnColumn120)
{
    Scene s;
    s.Add("X*X", kGraphKindY);
    std::string keys;
    // From column 64 it takes 63 steps to the right edge, column 127 at X = 6.3. The 64th step
    // goes past it and triggers the scroll.
    for (int i = 0; i < 64; ++i)
        keys += "RIGHT ";
    const ShellRig::Run run = Run(
        [&] {
            s.Draw(kMode1Coord);
            return TraceByType(KEY_CTRL_TRACE, &s.ctx);
        },
        KeyScript().Keys(keys));
    // All keys were taken, so the read-out below belongs to the step after the scroll.
    EXPECT_EQ(run.keysLeft, 0);
    // Column 120 of the new window (the point itself lies above it).
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "X=6.4");
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    // Eight dots of 0.1 move both edges by 0.8. In the new window X = 6.4 is 119 dots from the
    // left edge at -5.5, and since that edge is column 1 it lands on column 120.
    EXPECT_EQ(Shown(w.xmin), Shown(Num("-5.5")));
    EXPECT_EQ(Shown(w.xmax), Shown(Num("7.1")));
    // The planes after the scroll match a full drawing of the new window.
    Scene full;
    full.Add("X*X", kGraphKindY);
    // The scroll has written the new window to the stored item, so this scene loads it and draws
    // everything from scratch for comparison.
    full.Draw(kMode1Coord);
    EXPECT_EQ(PlanePicture(s.ctx.planes, 0, 0, 128, 64), PlanePicture(full.ctx.planes, 0, 0, 128, 64));
}

TEST_F(GraphTraceTest, ScrollingIsOffOnAHalfScreenForTitlesAndInTheUpperBoundCode)
{
    // The context is built by hand and nothing is drawn, because the answer depends on the table,
    // the arrangement and the code. The last entry stays empty and closes the list.
    GraphFunctionEntry table[3]{};
    table[0] = {};
    table[0].type = kGraphKindY;
    table[0].style = kPenNormal;
    GraphContext ctx{};
    ctx.table = table;
    EXPECT_TRUE(TraceCanScroll(&ctx, KEY_CTRL_TRACE));
    EXPECT_FALSE(TraceCanScroll(&ctx, kTraceUpperBound));
    EXPECT_FALSE(TraceCanScroll(&ctx, kTraceResume));
    ctx.arrangement = kArrHalf;
    EXPECT_FALSE(TraceCanScroll(&ctx, KEY_CTRL_TRACE));
    // Each obstacle is taken away before the next is set, so every refusal has a single reason.
    ctx.arrangement = 0;
    table[0].label = kLabelTitle;
    EXPECT_FALSE(TraceCanScroll(&ctx, KEY_CTRL_TRACE));
    table[0].label = 0;
    table[1].type = kGraphKindParam;
    table[1].style = kPenNormal;
    // The first graph could scroll on its own; the parametric one beside it in the table rules it
    // out.
    EXPECT_FALSE(TraceCanScroll(&ctx, KEY_CTRL_TRACE));
}

TEST_F(GraphTraceTest, XEqualTraceStartsAtRow32AndAConstantXStays)
{
    Scene s;
    s.Add("2", kGraphKindXParam);
    Run(
        [&] {
            s.Draw();
            return TraceByType(KEY_CTRL_TRACE, &s.ctx);
        },
        KeyScript().Keys("LEFT LEFT"));
    // This trace walks along rows, not columns. Row 32 is Y = 0, and the two LEFT keys leave it
    // there.
    EXPECT_EQ(GraphCursor.y, 32u);
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "X=2");
    EXPECT_EQ(ReadMiniLine(8, 17), "Y=0");
}

TEST_F(GraphTraceTest, TableGraphTraceWalksTheRowsOfTheTable)
{
    // Column 1 of the matrix holds the X values and column 2 the Y values, one row for each point
    // of the graph.
    ASSERT_EQ(MatCreate(35, 3, 2), 0);
    const char* cells[3][2] = {{"1", "1"}, {"2", "-1"}, {"3", "2"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
            const complex_bcd v{Num(cells[r][c]), {}};
            ASSERT_EQ(MatSetElement(35, r + 1, c + 1, &v), 0);
        }
    Scene s;
    // The text is a placeholder: with the table mark the points come from the matrix, so its rows
    // and number are set by hand below.
    s.Add("0", kGraphKindY | kGraphTableMark);
    s.table[0].rows = 3;
    s.ctx.tableMatrix = 35;
    Run(
        [&] {
            s.Draw();
            return TraceByType(KEY_CTRL_TRACE, &s.ctx);
        },
        KeyScript().Keys("RIGHT RIGHT RIGHT LEFT"));
    // The trace starts at row 1. Two RIGHT keys reach row 3, the third stays there, and LEFT
    // returns to row 2. X = 2 is column 64 + 20 = 84.
    EXPECT_EQ(ReadMiniLine(8, 1, 16), "X=2");
    EXPECT_EQ(ReadMiniLine(8, 17), "Y={87}1");
    EXPECT_EQ(GraphCursor.x, 84u);
}

// After a drawn tangent (356) the next move or EXE turns the code back into
// 30221, so EXE draws again: through the stand-in, System ERROR and -11.
TEST_F(GraphTraceTest, TableGraphTraceTurnsTheDrawnTangentCodeBack)
{
    ASSERT_EQ(MatCreate(35, 3, 2), 0);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) {
            // All three rows hold the same point (1, 2), so moving along the table changes the row
            // but not the place on the screen.
            const complex_bcd v{Num(c == 1 ? "1" : "2"), {}};
            ASSERT_EQ(MatSetElement(35, r, c, &v), 0);
        }
    Scene s;
    s.Add("0", kGraphKindY | kGraphTableMark);
    s.table[0].rows = 3;
    s.ctx.tableMatrix = 35;
    // The code has to be turned back both after a move and when EXE is the first key, so both ways
    // are run. EXIT then closes the error box.
    for (const char* keys : {"RIGHT EXE EXIT", "EXE EXIT"}) {
        SCOPED_TRACE(keys);
        ErrorBoxResetRecord();
        int index = 0;
        int element = 1;
        const ShellRig::Run run = Run(
            [&] {
                s.Draw();
                // Enters with the code of an already drawn tangent, the state in which EXE must
                // not be taken as done.
                return TraceTableGraph(kTraceTangentDrawn, &s.ctx, &index, &element);
            },
            KeyScript().Keys(keys));
        ASSERT_TRUE(run.returned);
        EXPECT_EQ(run.value, kScreenLeave);
        EXPECT_EQ(ErrorBoxLastError(), 4); // no graph function 0 to take the slope of
    }
}

TEST_F(GraphTraceTest, CurveTraceStepsByThePitchAndStaysInItsRange)
{
    Scene s;
    s.Add("T\xF6T", kGraphKindParam);
    s.table[0].components = 3;
    Run(
        [&] {
            s.Draw();
            // The range is set after Draw, because Draw loads the window anew and would overwrite
            // it.
            s.ctx.window.tmin = Num("0");
            s.ctx.window.tmax = Num("1");
            s.ctx.window.tpitch = Num("0.5");
            return TraceByType(KEY_CTRL_TRACE, &s.ctx);
        },
        KeyScript().Keys("RIGHT RIGHT RIGHT"));
    // T goes 0, 0.5, 1. The third RIGHT would pass tmax and leaves T where it is.
    EXPECT_EQ(ReadMiniLine(7, 1, 16), "T=1");
    Run(
        [&] {
            s.Draw();
            // The range runs downward here, with a negative pitch. RIGHT still means one pitch
            // further, so T goes from 1 to 0.5.
            s.ctx.window.tmin = Num("1");
            s.ctx.window.tmax = Num("0");
            s.ctx.window.tpitch = Num("-0.5");
            return TraceByType(KEY_CTRL_TRACE, &s.ctx);
        },
        KeyScript().Keys("RIGHT"));
    EXPECT_EQ(ReadMiniLine(7, 1, 16), "T=0.5");
}

// A T range far from 0 with a pitch below its last digit: the search for a
// point on the screen still ends after the drawing's step count.
TEST_F(GraphTraceTest, FirstPointSearchEndsWhereTheStepLeavesTUnchanged)
{
    Scene s;
    s.Add("T\xF6T", kGraphKindParam);
    s.Draw();
    // With 15 digits the last digit of 1E15 is worth 10. Adding 0.01 changes nothing, so a search
    // that waits for T to reach tmax would not end.
    s.ctx.window.tmin = Num("1E15");
    s.ctx.window.tmax = Num("1.00000000000001E15");
    s.ctx.window.tpitch = Num("0.01");
    int px = 0;
    int py = 0;
    unsigned status = 0;
    // A return of 0 with a nonzero status means that a point could be computed but lies outside
    // the window.
    EXPECT_EQ(TracePoint(&px, &py, &status, &s.ctx, 0, 1), 0);
    EXPECT_NE(status, 0u) << "only a point off the window";
}

// The first point of a Y= graph on the screen lies on the row of its value: a graph below another
// starts lower on the screen.
TEST_F(GraphTraceTest, FirstPointOfAYGraphLiesOnTheRowOfItsValue)
{
    int rows[2] = {};
    const char* const values[2] = {"1", "-1"};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(values[k]);
        Scene s;
        s.Add(values[k], kGraphKindY);
        s.Draw();
        int px = 0;
        int py = 0;
        // Starts at 1, so the 0 expected below must have been written by TracePoint.
        unsigned status = 1;
        ASSERT_EQ(TracePoint(&px, &py, &status, &s.ctx, 0, 1), 0);
        EXPECT_EQ(status, 0u);
        const oneside_bcd y = Num(values[k]);
        int row = -1;
        // The expected row comes from the window's own conversion. The comparison after the loop
        // then checks the direction without it: Y = 1 is row 22, and Y = -1 is row 42.
        ASSERT_EQ(WindowToPixelY(&y, &row, &s.ctx.window), 0u);
        EXPECT_EQ(py, row);
        rows[k] = py;
    }
    EXPECT_GT(rows[1], rows[0]);
}

TEST_F(GraphTraceTest, SelectionWithOneTwoAndThreeGraphs)
{
    {
        Scene s;
        s.Add("X", kGraphKindY);
        // Filled with 9, so an index1 of 0 afterwards shows that the choice was stored.
        GSolveSelection sel{9, 9, 9, 9};
        const ShellRig::Run run = Run(
            [&] {
                s.Draw();
                return SelectGraphFunction(&sel, 30240, &s.ctx);
            },
            KeyScript());
        // With a single candidate there is nothing to choose, so the function returns without a
        // key.
        EXPECT_TRUE(run.returned);
        EXPECT_EQ(run.value, 0);
        EXPECT_EQ(sel.index1, 0u);
    }
    {
        Scene s;
        s.Add("X", kGraphKindY);
        s.Add("2*X", kGraphKindY);
        GSolveSelection sel{};
        const ShellRig::Run run = Run(
            [&] {
                s.Draw();
                // An intersection needs two graphs. With exactly two candidates both are taken at
                // once, again without asking.
                return SelectGraphFunction(&sel, KEY_CTRL_GSOLVE_ISECT, &s.ctx);
            },
            KeyScript());
        EXPECT_EQ(run.value, 0);
        EXPECT_EQ(sel.index1, 0u);
        EXPECT_EQ(sel.index2, 1u);
    }
    {
        Scene s;
        s.Add("X", kGraphKindY);
        s.Add("2*X", kGraphKindY);
        s.Add("X+1", kGraphKindY);
        GSolveSelection sel{};
        const ShellRig::Run run = Run(
            [&] {
                s.Draw();
                return SelectGraphFunction(&sel, 30241, &s.ctx);
            },
            KeyScript().Keys("DOWN DOWN EXE"));
        EXPECT_EQ(run.value, 0);
        // The choice starts on the first graph, so two DOWN keys and EXE select the third, which
        // has index 2.
        EXPECT_EQ(sel.index1, 2u);
    }
}

// The intersection needs a second graph with a point on the screen.
TEST_F(GraphTraceTest, IntersectionWithOneVisibleGraphIsRefused)
{
    Scene s;
    s.Add("X", kGraphKindY);
    // A division by zero at each X leaves this graph without a single point, so it does not count
    // as a second candidate.
    s.Add("X/0", kGraphKindY);
    GSolveSelection sel{7, 7, 7, 7};
    const ShellRig::Run run = Run(
        [&] {
            s.Draw();
            return SelectGraphFunction(&sel, KEY_CTRL_GSOLVE_ISECT, &s.ctx);
        },
        KeyScript());
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, -6);
    // The refusal leaves the second index at its old value, so after -6 a caller must not read the
    // selection.
    EXPECT_EQ(sel.index2, 7u);
}

TEST_F(GraphTraceTest, IntersectionChoosesTwoGraphsAndRefusesTheFirstAgain)
{
    Scene s;
    s.Add("X", kGraphKindY);
    s.Add("2*X", kGraphKindY);
    s.Add("X+1", kGraphKindY);
    // Both indexes start at 0, so the 2 expected in index2 has to come from the second choice.
    GSolveSelection sel{};
    const ShellRig::Run run = Run(
        [&] {
            s.Draw();
            return SelectGraphFunction(&sel, KEY_CTRL_GSOLVE_ISECT, &s.ctx);
        },
        KeyScript().Keys("EXE UP EXE DOWN EXE"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, 0);
    EXPECT_EQ(sel.index1, 0u);
    EXPECT_EQ(sel.index2, 2u);
}

TEST_F(GraphTraceTest, SelectionWithoutAVisibleGraphOrWithAnError)
{
    {
        Scene s;
        // No point can be computed, so none lies even just off the window.
        s.Add("1/0", kGraphKindY);
        s.Add("X/0", kGraphKindY);
        GSolveSelection sel{};
        const ShellRig::Run run = Run(
            [&] {
                s.Draw();
                return SelectGraphFunction(&sel, 30240, &s.ctx);
            },
            KeyScript());
        EXPECT_EQ(run.value, -6);
    }
    {
        Scene s;
        s.Add("2", kGraphKindXParam);
        GSolveSelection sel{};
        const ShellRig::Run run = Run(
            [&] {
                s.Draw();
                return SelectGraphFunction(&sel, 30240, &s.ctx);
            },
            KeyScript());
        EXPECT_EQ(run.value, -6) << "an X= graph is no G-Solve candidate";
    }
}

TEST_F(GraphTraceTest, TypeMaskOfEachCode)
{
    // Each code has a mask of graph types to include and one to exclude. The slope and trace codes
    // take a wide set, while 30223 and 30247 take Y= graphs with many exclusions.
    struct Case {
        int code;
        std::uint32_t include;
        std::uint32_t exclude;
    } cases[] = {
        {30221, 0x0F00, 0x200}, {30222, 0x0F00, 0x200}, {30223, 0x100, 0xE080}, {345, 0x100, 0x800},
        {30240, 0x100, 0x800},  {30244, 0x100, 0x800},  {30245, 0x500, 0x800},  {30246, 0x500, 0x801},
        {30247, 0x100, 0xA880}, {30210, 0x0F00, 0},     {361, 0x0F00, 0},
    };
    for (const Case& c : cases) {
        const GraphTypeMask m = GSolveTypeMask(c.code);
        EXPECT_EQ(m.include, c.include) << c.code;
        EXPECT_EQ(m.exclude, c.exclude) << c.code;
    }
    // A ranged Y= entry marked past its range, and an entry of no kind, are never candidates.
    GraphFunctionEntry table[3]{};
    table[0].type = kGraphKindY | kGraphOwnRange;
    table[0].rangeState = kRangePast;
    table[0].style = kPenNormal;
    // The value 0x0008 shares no bit with any include mask in the table above.
    table[1].type = 0x0008;
    // Both entries have a normal pen, so it is the range state and the type that rule them out.
    table[1].style = kPenNormal;
    GraphContext ctx{};
    ctx.table = table;
    int index = -1;
    int element = 0;
    // The return value 1 says that no function was found to start on.
    EXPECT_EQ(FindFirstTraceFunction(KEY_CTRL_TRACE, &index, &element, &ctx), 1);
}

// A graph with its own range on a window with the X axis reversed: the
// search runs over the range's columns from the right-hand start.
TEST_F(GraphTraceTest, FirstPointOfARangedGraphOnAReversedXAxis)
{
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    // Exchanging the edges alone is not enough: the stored dot widths must change sign as well, so
    // that xmin plus 126 dots still ends at xmax.
    std::swap(w.xmin, w.xmax);
    DecNegate(&w.xdot, &w.xdot);
    DecNegate(&w.halfXdot, &w.halfXdot);
    ASSERT_EQ(VWinSet(&w), 0);
    Scene s;
    s.Add("X,[1,2]", kGraphKindY);
    s.Draw();
    // Makes sure that loading has recognised the reversed axis; otherwise the rest would test the
    // ordinary direction.
    ASSERT_NE(s.ctx.arrangement & kArrXReversed, 0);
    int px = 0;
    int py = 0;
    unsigned status = 1;
    EXPECT_EQ(TracePoint(&px, &py, &status, &s.ctx, 0, 1), 0);
    EXPECT_EQ(status, 0u);
    // x = 2 lies on column 44, x = 1 on column 54.
    EXPECT_GE(px, 44);
    EXPECT_LE(px, 54);
}

TEST_F(GraphTraceTest, DomainOfTypedValuesFollowsTheReversedBits)
{
    Scene s;
    s.Add("X", kGraphKindY);
    s.Add("2", kGraphKindXParam);
    s.Draw();
    // Six lies inside the X range, which ends at 6.3, but outside the Y range, which ends at 3.1.
    // For the Y= graph at index 0 the X range counts.
    const oneside_bcd six = Num("6");
    EXPECT_EQ(IsOutsideGraphDomain(&six, &s.ctx, 0), 0u);
    const oneside_bcd seven = Num("7");
    const oneside_bcd three = Num("3");
    const oneside_bcd two = Num("2");
    EXPECT_EQ(IsOutsideGraphDomain(&seven, &s.ctx, 0), 0x3000u);
    // For the X= graph at index 1 the typed value is a Y, so it is measured against the edges at
    // 3.1: 3 and 2 are accepted and 7 is not.
    EXPECT_EQ(IsOutsideGraphDomain(&three, &s.ctx, 1), 0u);
    EXPECT_EQ(IsOutsideGraphDomain(&two, &s.ctx, 1), 0u);
    EXPECT_EQ(IsOutsideGraphDomain(&seven, &s.ctx, 1), 0x3000u);
    // Only Y reversed: the X= family still accepts what the window shows.
    std::swap(s.ctx.window.ymin, s.ctx.window.ymax);
    // Edges and direction bit are changed together, as loading such a window would do. If the
    // check read the bit of the other axis, 2 would wrongly count as outside.
    s.ctx.arrangement |= kArrYReversed;
    EXPECT_EQ(IsOutsideGraphDomain(&two, &s.ctx, 1), 0u);
    EXPECT_EQ(IsOutsideGraphDomain(&two, &s.ctx, 0), 0u);
}

TEST_F(GraphTraceTest, StatisticsHooksPutTheTableAndModeBack)
{
    // The caller's table. The hooks work on a table of their own, so after each call the context
    // must point here again.
    GraphFunctionEntry own[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = own;
    // An arbitrary pattern with several bits set, so that a mode the hook changed and did not
    // restore would show.
    ctx.mode1 = 0x5F;
    ASSERT_EQ(LoadViewWindow(&ctx, 1), 0);
    // No function is stored yet, so there is nothing to lay over the statistics graph and the hook
    // returns 30.
    EXPECT_EQ(DrawStatOverlayGraphs(&ctx), 30);
    EXPECT_EQ(ctx.table, own);
    EXPECT_EQ(ctx.mode1, 0x5F);
    oneside_bcd position = Num("1");
    // With no graph to enter, the hook answers at once with a code that depends on the arrow key.
    EXPECT_EQ(TraceFromStatGraph(&ctx, KEY_CTRL_UP, &position), -24);
    EXPECT_EQ(TraceFromStatGraph(&ctx, KEY_CTRL_RIGHT, &position), -25);
    EXPECT_EQ(ctx.table, own);

    const EvalText x = Tokens("X");
    // The flags 0x08 make the stored function one that the overlay picks up, so the same call now
    // draws and returns 0.
    FuncItem header{0x0108, 0x08, 2};
    std::uint8_t bytes[4];
    std::memcpy(bytes, &header, sizeof bytes);
    ASSERT_EQ(GraphFuncStore(1, bytes, x.data()), 0);
    EXPECT_EQ(DrawStatOverlayGraphs(&ctx), 0);
    EXPECT_EQ(ctx.table, own);
    EXPECT_EQ(ctx.mode1, 0x5F);
    EXPECT_EQ(TestPlanePixel(ctx.planes, 64, 32), 1) << "Y = X drawn through the middle";

    const ShellRig::Run run = rig.RunScreen(
        [&] {
            SetCurrentFolder("@STAT");
            return TraceFromStatGraph(&ctx, KEY_CTRL_RIGHT, &position);
        },
        KeyScript().Keys("RIGHT EXIT"));
    EXPECT_EQ(run.value, -21);
    // The position goes in as X = 1 and comes back one dot of 0.1 further, which is how the
    // statistics trace learns where to continue.
    EXPECT_EQ(Shown(position), Shown(Num("1.1")));
    EXPECT_EQ(ctx.table, own);
    EXPECT_EQ(ctx.mode1, 0x5F);
}

TEST_F(GraphTraceTest, StatisticsTraceResultsMap)
{
    // The statistics part has its own codes for how a trace ended. Results without one, such as -6
    // and 365 here, pass through unchanged.
    const std::pair<int, int> map[] = {{-14, -27}, {-11, -23}, {-2, -21}, {-1, -22}, {0, -30},
                                       {42, -24},  {43, -25},  {-6, -6},  {365, 365}};
    for (auto [from, to] : map)
        EXPECT_EQ(StatTraceResultCode(from), to) << from;
}

} // namespace

} // namespace graph_trace_test
