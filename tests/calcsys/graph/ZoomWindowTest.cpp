// The zoom commands as the graph screen runs them: the pointer stand-in,
// the factor popup, refused and silent failures, previous twice, Graph+Graph,
// auto on a drawn parabola and its Break, the scrolls dropping the kept
// zoom state; the window check; and the pixel test of the kept screen.
#include "GraphTestSupport.h"

#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/ZoomWindow.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/KeyQueue.h"

namespace zoom_window_test {

namespace {

constexpr int kRangeError = 28;

// Goes through Window() so that the dots fit the edges: -6.3..6.3 gives an xdot of 12.6 / 126 =
// 0.1, which the expected numbers below build on.
ViewWindow Stored(const char* xmin, const char* xmax, const char* ymin, const char* ymax)
{
    const GraphWindow g = Window(xmin, xmax, ymin, ymax);
    ViewWindow w{};
    w.xmin = g.xmin;
    w.xmax = g.xmax;
    w.xscale = g.xscl;
    w.xdot = g.xdot;
    w.ymin = g.ymin;
    w.ymax = g.ymax;
    w.yscale = g.yscl;
    w.tmin = g.tmin;
    w.tmax = g.tmax;
    w.tpitch = g.tpitch;
    w.halfXdot = g.xdotDual;
    return w;
}

// Gives "-" when the item cannot be read. Dots, scales and the T range are left out; a test that
// needs a dot reads the window itself.
std::string Edges(int (*get)(ViewWindow*))
{
    ViewWindow w{};
    if (get(&w) != 0)
        return "-";
    return Shown(w.xmin) + ".." + Shown(w.xmax) + " " + Shown(w.ymin) + ".." + Shown(w.ymax);
}

// "a..b c..d" with each number in the form Edges gives.
std::string Span(const std::string& text)
{
    if (text == "-")
        return text;
    const auto dots1 = text.find("..");
    const auto blank = text.find(' ');
    // Searched from the blank on, or it would find the first pair of dots again. In "-6.3..6.3
    // -3.1..3.1" the three positions are 4, 9 and 14, so the second number is the 3 characters
    // from 6 and the third the 4 characters from 10.
    const auto dots2 = text.find("..", blank);
    return Shown(Num(text.substr(0, dots1).c_str())) + ".." +
           Shown(Num(text.substr(dots1 + 2, blank - dots1 - 2).c_str())) + " " +
           Shown(Num(text.substr(blank + 1, dots2 - blank - 1).c_str())) + ".." +
           Shown(Num(text.substr(dots2 + 2).c_str()));
}

class Zooming : public GraphTest {
protected:
    GraphContext ctx{};
    GraphFunctionEntry table[kGraphTableBuffer]{};
    // Kept in the fixture because table[0].text points into it until the test is over.
    EvalText parabola;

    void SetUp() override
    {
        GraphTest::SetUp();
        ctx.table = table;
        const ViewWindow w = Stored("-6.3", "6.3", "-3.1", "3.1");
        ASSERT_EQ(VWinSet(&w), 0);
        ErrorBoxResetRecord();
    }
    void KeepBoxAndPlot()
    {
        const std::uint8_t box[16] = {1};
        const std::uint8_t point[8] = {2};
        ASSERT_EQ(BoxZoomSet(box), 0);
        ASSERT_EQ(PlotPush(point), 0);
    }
    bool HasBox()
    {
        std::uint8_t box[16];
        return BoxZoomGet(box) == 0;
    }
    bool HasPlot()
    {
        std::uint8_t points[16];
        // BoxZoomGet reports a kept box with 0, PlotGet kept points with a nonzero value, hence
        // the opposite comparisons.
        return PlotGet(points) != 0;
    }
    void DrawParabola()
    {
        parabola = Tokens("X^2");
        table[0].text = parabola.data();
        table[0].type = kGraphKindY;
        table[0].style = kPenNormal;
        table[0].number = 1;
        table[0].label = kLabelY;
        table[0].components = 1;
        // Up to here only the entry is prepared; the evaluating is left to the auto command. The
        // flag is added after the settings are loaded, so that loading them cannot take it away
        // again.
        LoadGraphSettings(&ctx);
        ctx.arrangement |= kArrNoScreen;
        ASSERT_EQ(LoadViewWindow(&ctx, 1), 0);
    }
};

TEST_F(Zooming, TheEdgeCasesOfTheCommands)
{
    // The window is 126 dots wide and 62 high, the pointer stands at c0, c2, and the factors are
    // 2. Zoom in: 6.3 / 2 = 3.15. Integer: the dot becomes 1 and the centre 2.5, -2.5 is rounded
    // to 3, -2, so x runs from 3 - 63 to 3 + 63 and y from -2 - 31 to -2 + 31. Square: the height
    // 6.2 stays and the width becomes 12.4.
    struct Case {
        int code;
        const char* c0;
        const char* c2;
        const char* expected;
    } cases[] = {
        {KEY_CTRL_ZOOM_IN, "0", "0", "-3.15..3.15 -1.55..1.55"},
        {KEY_CTRL_ZOOM_OUT, "0", "0", "-12.6..12.6 -6.2..6.2"},
        {KEY_CTRL_ZOOM_INTEGER, "2.5", "-2.5", "-60..66 -33..29"},
        {KEY_CTRL_ZOOM_SQUARE, "0", "0", "-6.2..6.2 -3.1..3.1"},
    };
    for (const Case& c : cases) {
        const ViewWindow w = Stored("-6.3", "6.3", "-3.1", "3.1");
        ASSERT_EQ(VWinSet(&w), 0);
        ctx.work[0] = Num(c.c0);
        ctx.work[2] = Num(c.c2);
        EXPECT_EQ(ComputeZoomWindow(c.code, &ctx), 0) << c.code;
        EXPECT_EQ(Edges(VWinGet), Span(c.expected)) << c.code;
    }
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    // Still the window of the last case, the square one: its width 12.4 divided by 126.
    EXPECT_EQ(Shown(w.xdot), Shown(Num("0.0984126984126984")));

    const ViewWindow odd = Stored("1.234567", "7", "-3", "3");
    ASSERT_EQ(VWinSet(&odd), 0);
    ASSERT_EQ(ComputeZoomWindow(KEY_CTRL_ZOOM_ROUND, &ctx), 0);
    ASSERT_EQ(VWinGet(&w), 0);
    EXPECT_EQ(Shown(w.xmin), Shown(Num("1.2346")));
}

TEST_F(Zooming, ZoomInWithFactorTwoHalvesTheWindowAndItsDot)
{
    ctx.work[0] = Num("0");
    ctx.work[2] = Num("0");
    ASSERT_EQ(ComputeZoomWindow(KEY_CTRL_ZOOM_IN, &ctx), 0);
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    EXPECT_EQ(Shown(w.xmin), Shown(Num("-3.15")));
    EXPECT_EQ(Shown(w.xdot), Shown(Num("0.05")));
}

TEST_F(Zooming, PreviousTwiceReturnsToTheZoomedWindow)
{
    ctx.work[0] = Num("0");
    ctx.work[2] = Num("0");
    ASSERT_EQ(ComputeZoomWindow(KEY_CTRL_ZOOM_IN, &ctx), 0);
    // Previous exchanges VWIN and PREVWIN rather than just reading the kept window; that is why a
    // second call leads back to the zoomed one.
    ASSERT_EQ(ComputeZoomWindow(KEY_CTRL_ZOOM_PREVIOUS, &ctx), 0);
    EXPECT_EQ(Edges(VWinGet), Span("-6.3..6.3 -3.1..3.1"));
    ASSERT_EQ(ComputeZoomWindow(KEY_CTRL_ZOOM_PREVIOUS, &ctx), 0);
    EXPECT_EQ(Edges(VWinGet), Span("-3.15..3.15 -1.55..1.55"));
}

TEST_F(Zooming, GraphGraphZoomsIntoTheRightWindowAndKeepsTheLeft)
{
    const ViewWindow right = Stored("-1", "1", "-1", "1");
    ASSERT_EQ(VWinRSet(&right), 0);
    ctx.mode0 = 1 << kMode0DualShift;
    ctx.arrangement = kArrHalf;
    ctx.work[0] = Num("0");
    ctx.work[2] = Num("0");
    ASSERT_EQ(ComputeZoomWindow(KEY_CTRL_ZOOM_OUT, &ctx), 0);
    EXPECT_EQ(Edges(VWinGet), Span("-6.3..6.3 -3.1..3.1"));
    // Twice the left window, not twice the right one, which would be -2..2: the zoom starts from
    // VWIN and stores its result in VWINR. PREVWIN keeps the window it started from.
    EXPECT_EQ(Edges(VWinRGet), Span("-12.6..12.6 -6.2..6.2"));
    EXPECT_EQ(Edges(PrevWinGet), Span("-6.3..6.3 -3.1..3.1"));
}

TEST_F(Zooming, ARefusedWindowShowsRangeErrorAndChangesNothing)
{
    const ViewWindow before = Stored("-5", "5", "-5", "5");
    ASSERT_EQ(VWinSet(&before), 0);
    ASSERT_EQ(PrevWinSave(0), 0);
    ASSERT_EQ(VWinSet(&before), 0);
    // Doubled, these edges become 1.8E98, beyond what the window check accepts, while PREVWIN
    // still holds -5..5 from the save above.
    const ViewWindow huge = Stored("-9E97", "9E97", "-1", "1");
    ASSERT_EQ(VWinSet(&huge), 0);
    ctx.work[0] = Num("0");
    ctx.work[2] = Num("0");
    KeepBoxAndPlot();
    EXPECT_EQ(ComputeZoomWindow(KEY_CTRL_ZOOM_OUT, &ctx), kRangeError);
    EXPECT_EQ(Edges(VWinGet), Span("-9E97..9E97 -1..1"));
    EXPECT_EQ(Edges(PrevWinGet), Span("-5..5 -5..5"));
    // With no height, the square window would have a width of 0 as well, and so a dot of 0.
    // ZoomCommand answers -6 and leaves the error number in the error box, where ComputeZoomWindow
    // above returned it.
    const ViewWindow flat = Stored("-1", "1", "2", "2");
    ASSERT_EQ(VWinSet(&flat), 0);
    EXPECT_EQ(ZoomCommand(KEY_CTRL_ZOOM_SQUARE, &ctx), -6);
    EXPECT_EQ(ErrorBoxLastError(), kRangeError);
    EXPECT_FALSE(HasBox());
    EXPECT_FALSE(HasPlot());
    EXPECT_EQ(Edges(VWinGet), Span("-1..1 2..2"));
}

TEST_F(Zooming, PreviousWithoutAKeptWindowDoesNothingSilently)
{
    PrevWinDelete();
    // The same -6 as for a refused window; only the error count tells that nothing was shown.
    EXPECT_EQ(ZoomCommand(KEY_CTRL_ZOOM_PREVIOUS, &ctx), -6);
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(Edges(VWinGet), Span("-6.3..6.3 -3.1..3.1"));
}

TEST_F(Zooming, PointerCommandsLeftWithExitAndTheFactorPopupChangeNoWindow)
{
    for (int code : {KEY_CTRL_ZOOM_BOX, KEY_CTRL_ZOOM_IN, KEY_CTRL_ZOOM_OUT, KEY_CTRL_ZOOM_INTEGER}) {
        ErrorBoxResetRecord();
        KeepBoxAndPlot();
        // Leaving the pointer gives -2 and drops the kept box; the factor popup below returns -6
        // and keeps both box and plot.
        EXPECT_EQ(ZoomCommand(code, &ctx), -2) << code;
        EXPECT_EQ(ErrorBoxCount(), 0);
        EXPECT_FALSE(HasBox());
        EXPECT_EQ(Edges(VWinGet), Span("-6.3..6.3 -3.1..3.1"));
    }
    KeepBoxAndPlot();
    EXPECT_EQ(ZoomCommand(KEY_CTRL_ZOOM_FACTOR, &ctx), -6);
    EXPECT_TRUE(HasBox());
    EXPECT_TRUE(HasPlot());
    EXPECT_EQ(Edges(VWinGet), Span("-6.3..6.3 -3.1..3.1"));
}

TEST_F(Zooming, InitialWindowTakesOrigvwinAndStaysWithoutIt)
{
    const ViewWindow orig = Stored("-2", "2", "-1", "1");
    const ViewWindow now = Stored("-6.3", "6.3", "-3.1", "3.1");
    OrigVWinDelete();
    // Without ORIGVWIN the command still returns 0, so a zero result does not mean that the window
    // changed.
    EXPECT_EQ(ComputeZoomWindow(KEY_CTRL_ZOOM_ORIGINAL, &ctx), 0);
    EXPECT_EQ(Edges(VWinGet), Span("-6.3..6.3 -3.1..3.1"));
    ASSERT_EQ(VWinSet(&orig), 0);
    ASSERT_EQ(OrigVWinSave(), 0);
    ASSERT_EQ(VWinSet(&now), 0);
    EXPECT_EQ(ComputeZoomWindow(KEY_CTRL_ZOOM_ORIGINAL, &ctx), 0);
    EXPECT_EQ(Edges(VWinGet), Span("-2..2 -1..1"));
    EXPECT_EQ(Edges(PrevWinGet), Span("-6.3..6.3 -3.1..3.1"));
}

TEST_F(Zooming, AutoFitsTheYRangeOfTheDrawnParabola)
{
    DrawParabola();
    ASSERT_EQ(ComputeZoomWindow(KEY_CTRL_ZOOM_AUTO, &ctx), 0);
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    EXPECT_EQ(Shown(w.xmin), Shown(Num("-6.3")));
    EXPECT_EQ(Shown(w.xmax), Shown(Num("6.3")));
    // The dot of 0.1 puts a pixel exactly on x = 0, since -6.3 + 63 * 0.1 = 0, so the lowest point
    // is met. The highest is 6.3 * 6.3 = 39.69 at the edges.
    EXPECT_EQ(Shown(w.ymin), Shown(Num("0")));
    EXPECT_EQ(Shown(w.ymax), Shown(Num("39.69")));
    EXPECT_EQ(ctx.arrangement & kArrExtents, 0);
}

TEST_F(Zooming, BreakDuringAutoIsShownAndStoresNothing)
{
    DrawParabola();
    BreakEnable();
    // Pending before the command starts, so the evaluation is cut short and neither VWIN nor
    // PREVWIN may be written.
    BreakRequest = 1;
    EXPECT_EQ(ZoomCommand(KEY_CTRL_ZOOM_AUTO, &ctx), -6);
    EXPECT_EQ(ErrorBoxLastError(), 1);
    EXPECT_EQ(Edges(VWinGet), Span("-6.3..6.3 -3.1..3.1"));
    EXPECT_EQ(Edges(PrevWinGet), Span("-"));
    BreakDisable();
}

TEST_F(Zooming, ScrollsMoveByTwelvePixelsOrEightDotsAndDropTheKeptZoomState)
{
    const ViewWindow w = Stored("-6.3", "6.3", "-3.1", "3.1");
    // Dots are 0.1, so 12 pixels move an edge by 1.2 (-6.3 to -5.1) and 8 dots by 0.8 (-6.3 to
    // -5.5). The key codes do not mean the same to both functions: 30018 moves the window up in
    // the plain scroll, but left in the trace's.
    struct Case {
        int key;
        bool trace;
        const char* expected;
    } cases[] = {
        {30021, false, "-5.1..7.5 -3.1..3.1"},
        {30020, false, "-7.5..5.1 -3.1..3.1"},
        {30018, false, "-6.3..6.3 -1.9..4.3"},
        {30023, false, "-6.3..6.3 -4.3..1.9"},
        {30021, true, "-5.5..7.1 -3.1..3.1"},
        {30018, true, "-7.1..5.5 -3.1..3.1"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(VWinSet(&w), 0);
        ASSERT_EQ(PrevWinSave(0), 0);
        KeepBoxAndPlot();
        EXPECT_EQ(c.trace ? ScrollViewWindowForTrace(c.key) : ScrollViewWindow(c.key), 0);
        EXPECT_EQ(Edges(VWinGet), Span(c.expected)) << c.key;
        EXPECT_EQ(Edges(PrevWinGet), Span("-"));
        // Both scrolls drop PREVWIN, but only the plain one drops the box and the plot as well.
        EXPECT_EQ(HasBox(), c.trace);
        EXPECT_EQ(HasPlot(), c.trace);
    }
}

TEST_F(Zooming, TheCheckRefusesLimitsZeroDotsAndErrorValues)
{
    ViewWindow w = Stored("-6.3", "6.3", "-3.1", "3.1");
    EXPECT_EQ(CheckViewWindow(&w), 0);
    w.tpitch = Num("0");
    EXPECT_EQ(CheckViewWindow(&w), kRangeError);
    w = Stored("-6.3", "6.3", "-3.1", "3.1");
    MakeErrorValue(3, &w.halfXdot);
    EXPECT_EQ(CheckViewWindow(&w), kRangeError);
    w = Stored("-6.3", "6.3", "-3.1", "3.1");
    w.yscale = Num("1E98");
    EXPECT_EQ(CheckViewWindow(&w), kRangeError);
    // Xmin above Xmax is not the check's business.
    w = Stored("6.3", "-6.3", "-3.1", "3.1");
    EXPECT_EQ(CheckViewWindow(&w), 0);
}

TEST_F(Zooming, ThePixelTestsReadEitherPlaneAndTheKeptScreen)
{
    // Rows are 16 bytes and bit 7 is the leftmost pixel: x = 9 is byte 1, mask 0x80 >> 1 = 0x40.
    // The second plane follows the first, and a pixel counts as set if either plane has it.
    std::uint8_t planes[kGraphPlanesBytes] = {};
    planes[3 * 16 + 1] = 0x40;                    // (9, 3) in the first plane
    planes[kGraphPlaneBytes + 63 * 16 + 15] = 1;  // (127, 63) in the second
    EXPECT_EQ(TestPlanePixel(planes, 9, 3), 1);
    EXPECT_EQ(TestPlanePixel(planes, 8, 3), 0);
    EXPECT_EQ(TestPlanePixel(planes, 127, 63), 1);
    EXPECT_EQ(TestPlanePixel(planes, 126, 63), 0);

    EXPECT_EQ(TestGraphScreenPixel(9, 3), -1); // no mode, no SCREEN
    ASSERT_EQ(ScreenCreate(planes), 0);
    EXPECT_EQ(TestGraphScreenPixel(9, 3), -1); // mode 0
    // The kept screen is read only once there is both a SCREEN item and a mode other than 0; until
    // then the answer is -1, as distinct from 0 for a clear pixel. Deleting the item brings -1
    // back although the mode is still 2.
    ASSERT_EQ(GrpModeSet(2), 0);
    EXPECT_EQ(TestGraphScreenPixel(9, 3), 1);
    EXPECT_EQ(TestGraphScreenPixel(127, 63), 1);
    EXPECT_EQ(TestGraphScreenPixel(0, 0), 0);
    ASSERT_EQ(ScreenDelete(), 0);
    EXPECT_EQ(TestGraphScreenPixel(9, 3), -1);
}

} // namespace

} // namespace zoom_window_test
