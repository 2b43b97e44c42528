// Plotting primitives shown as pictures, and the evaluation of one table
// entry at one point: substitution lists, callbacks and Break.
#include "GraphTestSupport.h"

#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphPlot.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "tests/support/ShellRig.h"

namespace graph_point_test {

namespace {

using GraphPoints = GraphTest;

// PlotMark takes the centre of the mark and its kind: kind 0 sets one pixel, kind 1 a hollow 3 by
// 3 square, kind 2 a diagonal cross of five pixels. With its centre at x = 6 the square covers
// columns 5 to 7 and rows 1 to 3.
TEST_F(GraphPoints, MarksAreThePixelTheSquareAndTheCross)
{
    GraphContext ctx{};
    PlotMark(2, 2, 0, ctx.planes, 0, kArrNoScreen);
    PlotMark(6, 2, 1, ctx.planes, 0, kArrNoScreen);
    PlotMark(10, 2, 2, ctx.planes, 0, kArrNoScreen);
    // Kind 3 leaves no pixel, which is why columns 13 to 15 stay blank in the picture.
    PlotMark(14, 2, 3, ctx.planes, 0, kArrNoScreen);
    PlotMark(0, 0, 1, ctx.planes, 0, kArrNoScreen); // clipped: only (1, 1) lies in the area
    EXPECT_EQ(PlanePicture(ctx.planes, 0, 0, 16, 4), "................\n"
                                                     ".#...###.#.#....\n"
                                                     "..#..#.#..#.....\n"
                                                     ".....###.#.#....\n");
}

TEST_F(GraphPoints, BrokenPenDrawsEveryThirdPointAndScreenGetsTheCopy)
{
    GraphContext ctx{};
    // The counter is shared state that runs on from one line to the next, so it has to start at 0
    // for the broken pattern to begin on the first point. The nine points x = 2 to 10 then leave
    // it at 9.
    GraphStyleCounter = 0;
    // Arrangement 0 lets the line reach the screen too, unlike kArrNoScreen in the other plane
    // tests. Each block is two by two pixels, the point with its left and upper neighbours: the
    // point (5, 5) sets columns 4 and 5 in rows 4 and 5.
    PlotGraphLine(2, 5, 10, 5, ctx.planes, kPenBroken, 0);
    EXPECT_EQ(GraphStyleCounter, 9);
    // Blocks at counts 0, 3 and 6: the points x = 2, 5 and 8.
    EXPECT_EQ(PlanePicture(ctx.planes, 0, 3, 12, 3), "............\n"
                                                     ".##.##.##...\n"
                                                     ".##.##.##...\n");
    EXPECT_EQ(PlanePicture(Vram, 0, 3, 12, 3), PlanePicture(ctx.planes, 0, 3, 12, 3));
}

TEST_F(GraphPoints, AJumpOverTheTopIsAColumnUpFromTheLastInsidePoint)
{
    GraphContext ctx{};
    GraphFunctionEntry table[2]{};
    PlotPointRecord plot[2]{};
    table[0].style = kPenNormal;
    ctx.table = table;
    ctx.plot = plot;
    ctx.arrangement = kArrNoScreen;
    // Record 1 is the point inside the area and record 0 the one beyond the top. The column
    // therefore stands at x = 3, not at 4, and fills rows 3 up to 1. The inside point's own pixel
    // at row 4 is not set by this call.
    plot[1] = {3, 4, 0, 0};
    plot[0] = {4, 0, kPixAbove, 0};
    PlotGraphSegment(&ctx, 0, 1);
    EXPECT_EQ(PlanePicture(ctx.planes, 0, 0, 6, 5), "......\n"
                                                    "...#..\n"
                                                    "...#..\n"
                                                    "...#..\n"
                                                    "......\n");
}

TEST_F(GraphPoints, ScreenLinesGoToTheScreenOnly)
{
    GraphContext ctx{};
    // With both half bits the line starts at x = 65 and runs to the right edge, so of the pixels
    // 62 to 65 just the last is set.
    DrawScreenHLine(5, kArrHalf | kArrRightHalf);
    DrawScreenVLine(3);
    DrawScreenLine(10, 10, 13, 12);
    EXPECT_EQ(Pixels(62, 5, 4, 1), "...#");
    EXPECT_EQ(Pixels(126, 5, 2, 1), "##");
    EXPECT_EQ(Pixels(3, 0, 1, 3), ".\n#\n#");
    EXPECT_EQ(Pixels(10, 10, 4, 3), "#...\n.##.\n...#");
    for (std::uint8_t b : ctx.planes)
        ASSERT_EQ(b, 0);
}

// One table entry with its context and window, ready to evaluate. The entry points into text and
// ctx.table at entries, both inside the same object, so a Table must stay where it was built: a
// copy would still point into the old one.
struct Table {
    EvalText text;
    GraphFunctionEntry entries[2]{};
    GraphContext ctx{};
    Table(const char* t, std::uint32_t type) : text(Tokens(t))
    {
        entries[0].text = text.data();
        entries[0].type = type;
        entries[0].style = kPenNormal;
        ctx.table = entries;
        ctx.window = Window("-6.3", "6.3", "-3.1", "3.1");
    }
};

TEST_F(GraphPoints, SubstitutionListGivesTheLetterEachValueInTurn)
{
    Table t("AX,[A=1,2,3]", kGraphKindY | kGraphSubstitution);
    // rangeState carries the letter that the list replaces. Elements count from 1, so element 2
    // puts 2 into A, and AX at X = 5 gives 10.
    t.entries[0].rangeState = 'A';
    const oneside_bcd x = Num("5");
    for (int element = 1; element <= 3; ++element) {
        oneside_bcd y = Scratch();
        ASSERT_EQ(EvalGraphFunction(&x, &y, &t.ctx, 0, element), 0);
        EXPECT_EQ(Shown(y), Shown(Num(std::to_string(5 * element).c_str()))) << element;
        complex_bcd a{};
        AlphaGet('A', &a);
        EXPECT_EQ(Shown(a.re), Shown(Num(std::to_string(element).c_str())));
        // The next points keep the value chosen at the first one.
        ASSERT_EQ(EvalGraphFunctionNext(&x, &y, &t.ctx, 0, element), 0);
        // After the follow-up evaluation the variable Y holds the same result that was handed back
        // through y.
        complex_bcd stored{};
        AlphaGet('Y', &stored);
        EXPECT_EQ(Shown(stored.re), Shown(y));
    }
}

// A pair written in parentheses (as a drawn command writes it) ends at its
// ")": the substitution list and the own range lie one step further on.
TEST_F(GraphPoints, BracketedPairStepsOverItsClosingParenthesis)
{
    Table t("AT\xF6T+A),[A=2,3]", kGraphBracketedPair | kGraphSubstitution);
    t.entries[0].rangeState = 'A';
    const oneside_bcd tv = Num("5");
    // The pair is AT and T+A at T = 5. Element 1 takes A = 2 and gives (10, 7), element 2 takes A
    // = 3 and gives (15, 8).
    for (int element = 1; element <= 2; ++element) {
        oneside_bcd x = Scratch();
        oneside_bcd y = Scratch();
        ASSERT_EQ(EvalCurvePoint(&tv, &x, &y, nullptr, &t.ctx, 0, element), 0) << element;
        EXPECT_EQ(Shown(x), Shown(Num(std::to_string(5 * (element + 1)).c_str())));
        EXPECT_EQ(Shown(y), Shown(Num(std::to_string(6 + element).c_str())));
    }

    Table range("T\xF6T),[-2,4]", kGraphBracketedPair | kGraphOwnRange);
    oneside_bcd bound = Scratch();
    // The first argument picks the bound: 0 reads the start of the own range, 1 its end.
    GetGraphFunctionRange(0, range.entries, 0, &bound);
    EXPECT_EQ(Shown(bound), Shown(Num("-2")));
    GetGraphFunctionRange(1, range.entries, 0, &bound);
    EXPECT_EQ(Shown(bound), Shown(Num("4")));
}

// A callback in the form a table entry expects: the result goes out through the pointer, and 0
// reports success.
int Doubling(const oneside_bcd* v, oneside_bcd* out, GraphContext*, int)
{
    oneside_bcd two{};
    DecMultiply(v, RealTwo(&two), out);
    return 0;
}

TEST_F(GraphPoints, CallbackEntriesStopOnAPendingBreak)
{
    GraphFunctionEntry table[2]{};
    table[0].function = Doubling;
    table[0].type = kGraphKindY | kGraphCallback;
    table[0].style = kPenNormal;
    GraphContext ctx{};
    ctx.table = table;
    const oneside_bcd x = Num("4");
    oneside_bcd y{};
    ASSERT_EQ(EvalGraphFunction(&x, &y, &ctx, 0, 1), 0);
    EXPECT_EQ(Shown(y), Shown(Num("8")));
    BreakEnable();
    BreakRequest = 1;
    // A pending Break ends the evaluation with 1 and turns y into an error value of code 1. The
    // request is not set again before the follow-up call, which stops in the same way.
    EXPECT_EQ(EvalGraphFunction(&x, &y, &ctx, 0, 1), 1);
    EXPECT_EQ(ValueErrorCode(&y), 1u);
    EXPECT_EQ(EvalGraphFunctionNext(&x, &y, &ctx, 0, 1), 1);
}

TEST_F(GraphPoints, ParametricAndPolarPointsLeaveXAndY)
{
    Table param("2T\xF6T+1", kGraphKindParam);
    const oneside_bcd t = Num("3");
    oneside_bcd x{}, y{};
    ASSERT_EQ(EvalCurvePoint(&t, &x, &y, nullptr, &param.ctx, 0, 1), 0);
    EXPECT_EQ(Shown(x), Shown(Num("6")));
    EXPECT_EQ(Shown(y), Shown(Num("4")));

    Table polar("2", kGraphKindPolar);
    // The angle unit decides the polar conversion: r = 2 at 90 degrees is the point (0, 2), and
    // that 0 must also arrive in the variable X.
    polar.ctx.mode0 = 0; // degrees
    const oneside_bcd theta = Num("90");
    oneside_bcd r{};
    ASSERT_EQ(EvalCurvePoint(&theta, &x, &y, &r, &polar.ctx, 0, 1), 0);
    EXPECT_EQ(Shown(r), Shown(Num("2")));
    EXPECT_EQ(Shown(y), Shown(Num("2")));
    complex_bcd stored{};
    AlphaGet('X', &stored);
    EXPECT_EQ(Shown(stored.re), Shown(Num("0")));
}

TEST_F(GraphPoints, TRangesWithAndWithoutAnOwnRange)
{
    Table curve("T\xF6T,[1,1]", kGraphKindParam | kGraphOwnRange);
    curve.entries[0].rangeState = kRangeSingle;
    curve.ctx.window.tpitch = Num("0.5");
    const oneside_bcd one = Num("1");
    const oneside_bcd near = Num("1.2");
    // The order of these three checks matters. The strict test refuses 1.2 for the range [1,1],
    // while the drawing test accepts it, as 0.2 is less than half of 0.5. That acceptance uses up
    // the single point, so afterwards even T = 1 is refused.
    EXPECT_EQ(TRangeTest(&near, &curve.ctx, 0), 0x3000u);
    EXPECT_EQ(TRangeTestDraw(&near, &curve.ctx, 0), 0u); // within half a pitch
    EXPECT_EQ(TRangeTestDraw(&one, &curve.ctx, 0), 0x3000u); // a one-point range gives one point

    Table plain("T\xF6T", kGraphKindParam);
    // The range runs downwards, from 10 to 0 with a negative pitch, so the comparisons must follow
    // the sign of the pitch. 5 lies inside; 11 is a whole pitch before the start, too far for the
    // half-pitch allowance.
    plain.ctx.window.tmin = Num("10");
    plain.ctx.window.tmax = Num("0");
    plain.ctx.window.tpitch = Num("-1");
    const oneside_bcd five = Num("5");
    const oneside_bcd eleven = Num("11");
    EXPECT_EQ(TRangeTest(&five, &plain.ctx, 0), 0u);
    EXPECT_EQ(TRangeTestDraw(&eleven, &plain.ctx, 0), 0x3000u);
}

TEST_F(GraphPoints, PickListElementTakesTheElementAndFreesTheList)
{
    const EvalText text = Tokens("{4,5,6}");
    const EvalOutcome o = Evaluate(text);
    ASSERT_EQ(o.ok, 1);
    oneside_bcd out = Scratch();
    // The evaluated list occupies heap slots and picking an element releases them, so o.value must
    // not be used as a list after this call.
    PickListElement(&o.value.re, &out, 2);
    EXPECT_EQ(Shown(out), Shown(Num("5")));
    EXPECT_EQ(HeapSlotsInUse(), 0);
    const oneside_bcd seven = Num("7");
    // A plain number is passed through unchanged, whatever element is asked for.
    PickListElement(&seven, &out, 2);
    EXPECT_EQ(Shown(out), Shown(seven));
}

} // namespace

}  // namespace graph_point_test
