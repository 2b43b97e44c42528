// The sketch drawing routines on a drawn scene: tangent and normal lines,
// the inverse graph, circles and text on the graph.
#include "GraphScene.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/Sketch.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "tests/support/ShellRig.h"

#include <cstring>

#include <string>

namespace sketch_draw_test {

namespace {

// Checks the sketch routines by their return codes, the values they leave in the context and the
// pixels they set. Each test draws a Scene first and then calls the routine on its context.
// Expected points are given in window coordinates; the fixture converts them with the graph code's
// own conversions and looks for the pixel in either plane.
class SketchDrawTest : public GraphTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first; if the view window call then fails, the fatal assertion
        // keeps the test body from running.
        GraphTest::SetUp();
        ASSERT_EQ(VWinSetInit(1), 0);
    }
    static int Column(GraphContext& ctx, const char* x)
    {
        // The status is dropped, so an x for which no column is written reads as column 0. Use
        // points inside the window.
        int column = 0;
        const oneside_bcd v = Num(x);
        WindowToPixelX(&v, &column, &ctx.window, ctx.arrangement);
        return column;
    }
    static int Row(GraphContext& ctx, const char* y)
    {
        int row = 0;
        const oneside_bcd v = Num(y);
        WindowToPixelY(&v, &row, &ctx.window);
        return row;
    }
    static bool Set(const GraphContext& ctx, int x, int y)
    {
        // A row takes 16 bytes and the leftmost pixel is the top bit: (10, 2) is byte 33, mask
        // 0x20. The second plane starts 1024 bytes on, so x must be 0 to 127 and y 0 to 63.
        const int at = y * 16 + x / 8;
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
        return ((ctx.planes[at] | ctx.planes[1024 + at]) & bit) != 0;
    }
};

TEST_F(SketchDrawTest, ATangentAtOneOnXSquaredLeavesSlopeTwoAndInterceptMinusOne)
{
    Scene s;
    s.Add("X*X");
    s.Draw();
    s.ctx.sketchPen = kPenNormal;
    SetLetter('X', "7");
    SetLetter('Y', "8");
    oneside_bcd x = Num("1");
    oneside_bcd y = Num("1");
    GraphPointRecord r{};
    r.type = kGraphKindY;
    r.x = &x;
    r.y = &y;
    ASSERT_EQ(EvalPointRecord(&r, &s.ctx, 0, 0), 0);
    EXPECT_EQ(Shown(r.slope), Shown(Num("2")));
    // Set again so that the later check covers the drawing call alone, whatever the evaluation did
    // to X and Y.
    SetLetter('X', "7");
    SetLetter('Y', "8");
    // The code goes in as the key and comes back as the result, so it must be set before every
    // call.
    int code = KEY_CTRL_SKETCH_TANGENT;
    ASSERT_EQ(DrawTangentOrNormal(&code, &x, &y, &r, &s.ctx), 0);
    EXPECT_EQ(code, kTraceTangentDrawn);
    EXPECT_EQ(Shown(s.ctx.work[0]), Shown(Num("2")));
    // The intercept is y - slope * x = 1 - 2 * 1 = -1.
    EXPECT_EQ(Shown(s.ctx.work[1]), Shown(Num("-1")));
    EXPECT_EQ(ShownLetter('X'), Shown(Num("7")));
    EXPECT_EQ(ShownLetter('Y'), Shown(Num("8")));
    // The line y = 2x - 1 passes (2, 3).
    EXPECT_TRUE(Set(s.ctx, Column(s.ctx, "2"), Row(s.ctx, "3")));
}

TEST_F(SketchDrawTest, TheNormalOfAHorizontalTangentIsVertical)
{
    Scene s;
    s.Add("X*X");
    s.Draw();
    s.ctx.sketchPen = kPenNormal;
    oneside_bcd x = Num("2");
    oneside_bcd y = Num("4");
    GraphPointRecord r{};
    r.slope = Num("0");
    int code = KEY_CTRL_SKETCH_NORMAL;
    ASSERT_EQ(DrawTangentOrNormal(&code, &x, &y, &r, &s.ctx), 0);
    EXPECT_EQ(code, kTraceNormalDrawn);
    // A vertical line has no slope, so work[0] holds error value 3 and work[1] holds the x
    // position instead of an intercept.
    EXPECT_EQ(ValueErrorCode(&s.ctx.work[0]), 3u);
    EXPECT_EQ(Shown(s.ctx.work[1]), Shown(Num("2")));
    const int column = Column(s.ctx, "2");
    for (int row : {1, 20, 63})
        EXPECT_TRUE(Set(s.ctx, column, row)) << row;

    // The normal's slope is -1 / 0.5 = -2, and through (2, 4) its intercept is 4 + 2 * 2 = 8.
    r.slope = Num("0.5");
    code = KEY_CTRL_SKETCH_NORMAL;
    ASSERT_EQ(DrawTangentOrNormal(&code, &x, &y, &r, &s.ctx), 0);
    EXPECT_EQ(Shown(s.ctx.work[0]), Shown(Num("-2")));
    EXPECT_EQ(Shown(s.ctx.work[1]), Shown(Num("8")));

    // An error value as slope comes back as the return code.
    MakeErrorValue(3, &r.slope);
    code = KEY_CTRL_SKETCH_TANGENT;
    EXPECT_EQ(DrawTangentOrNormal(&code, &x, &y, &r, &s.ctx), 3);
}

TEST_F(SketchDrawTest, TheInverseOfXSquaredIsItsMirrorImage)
{
    const FuncItem header{static_cast<std::uint16_t>(kFuncTypeY), 0x80, 2};
    std::uint8_t bytes[4];
    std::memcpy(bytes, &header, sizeof bytes);
    const EvalText square = Tokens("X*X");
    ASSERT_EQ(GraphFuncStore(1, bytes, square.data()), 0);
    Scene s;
    s.Add("X*X");
    s.Draw();
    s.ctx.sketchPen = kPenNormal;
    // Ties the drawn entry to function 1, stored above with the same expression.
    s.table[0].type = kFuncTypeY;
    s.table[0].number = 1;
    const GSolveSelection chosen{0, 1, 0, 0};
    ASSERT_EQ(DrawInverseGraph(&s.ctx, &chosen), 0);
    // x = y^2 passes (4, 2) and (4, -2).
    EXPECT_TRUE(Set(s.ctx, Column(s.ctx, "4"), Row(s.ctx, "2")));
    // Both points are needed, since x = 4 has a y on each branch of the inverse.
    EXPECT_TRUE(Set(s.ctx, Column(s.ctx, "4"), Row(s.ctx, "-2")));
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/graph/golden", "inverse_of_square"));
}

TEST_F(SketchDrawTest, AnInverseOfACallbackWithoutTextIsRefused)
{
    Scene s;
    s.Add("X");
    s.Draw();
    // Changed only after the scene is drawn, so the error comes from the inverse call itself.
    s.table[0].type = kGraphKindY | kGraphCallback;
    const GSolveSelection chosen{0, 1, 0, 0};
    EXPECT_EQ(DrawInverseGraph(&s.ctx, &chosen), kErrArgument);
}

TEST_F(SketchDrawTest, ACircleOfAGivenRadiusAndOneThroughAPoint)
{
    Scene s;
    s.Draw();
    s.ctx.sketchPen = kPenNormal;
    // With 1 as the second argument, work[0] and work[2] hold the centre and work[1] the radius.
    s.ctx.work[0] = Num("0");
    s.ctx.work[2] = Num("0");
    s.ctx.work[1] = Num("2");
    const GraphWindow before = s.ctx.window;
    ASSERT_EQ(DrawCircle(&s.ctx, 1), 0);
    EXPECT_TRUE(Set(s.ctx, Column(s.ctx, "2"), Row(s.ctx, "0")));
    EXPECT_TRUE(Set(s.ctx, Column(s.ctx, "0"), Row(s.ctx, "-2")));
    EXPECT_EQ(Shown(s.ctx.window.tmax), Shown(before.tmax)) << "the T range is put back";
    EXPECT_EQ(Shown(s.ctx.window.tpitch), Shown(before.tpitch));

    // With 0, work[1] and work[3] give a point on the circle. The centre is still the one set
    // above, so (3, 0) means radius 3 and the circle also crosses (-3, 0).
    s.ctx.work[1] = Num("3");
    s.ctx.work[3] = Num("0");
    ASSERT_EQ(DrawCircle(&s.ctx, 0), 0);
    EXPECT_TRUE(Set(s.ctx, Column(s.ctx, "-3"), Row(s.ctx, "0")));
}

TEST_F(SketchDrawTest, TextStopsAtTheEdgeAndIsNotDrawnLow)
{
    Scene s;
    s.Draw();
    // The literal is split because "\x0DC" would be read as a single hex escape.
    const EvalText text = Tokens("AB\x0D" "C");
    std::uint8_t before[2048];
    std::memcpy(before, s.ctx.planes, sizeof before);
    // At row 59 nothing is drawn and the starting column comes back unchanged.
    EXPECT_EQ(DrawTextOnGraph(text.data(), 0, 10, 59, s.ctx.planes, 0), 10);
    EXPECT_EQ(std::memcmp(before, s.ctx.planes, sizeof before), 0);
    const int end = DrawTextOnGraph(text.data(), 0, 10, 20, s.ctx.planes, 0);
    EXPECT_EQ(end, 22) << "three glyphs of four columns, the line break dropped";
    EXPECT_NE(std::memcmp(before, s.ctx.planes, sizeof before), 0);
    // Two glyphs fit, 118 + 2 * 4 = 126; a third would cover 126 to 129.
    EXPECT_EQ(DrawTextOnGraph(text.data(), 0, 118, 30, s.ctx.planes, 0), 126) << "C would pass column 127";
    // With kArrHalf only one glyph fits from 58, giving 62; a second would reach column 65.
    EXPECT_EQ(DrawTextOnGraph(text.data(), 0, 58, 30, s.ctx.planes, kArrHalf), 62);
}

} // namespace

} // namespace sketch_draw_test
