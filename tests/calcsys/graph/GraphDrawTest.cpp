// The drawing driver: syntax limits, list-valued functions, ranges and
// substitution lists, T ranges, inequalities, areas, table-drawn entries,
// simultaneous drawing, extents mode and the function labels.
#include "GraphTestSupport.h"

#include "tests/support/ShellRig.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphSyntax.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"

#include <string>
#include <vector>

namespace graph_draw_test {

namespace {

// A Func Type word for an entry filled by hand: its text is not re-read from
// a graph function item.
constexpr std::uint32_t Own(std::uint32_t type)
{
    return type & ~static_cast<std::uint32_t>(kGraphFromFunction);
}

// A context on the INIT window with a table of texts.
class GraphDrawing : public GraphTest {
protected:
    GraphContext ctx{};
    GraphFunctionEntry table[kGraphTableBuffer]{};
    std::vector<EvalText> texts;

    void SetUp() override
    {
        GraphTest::SetUp();
        texts.reserve(kGraphTableBuffer);
        ctx.table = table;
        LoadGraphSettings(&ctx);
        ASSERT_EQ(LoadViewWindow(&ctx, 1), 0);
        ctx.arrangement |= kArrNoScreen;
    }
    GraphFunctionEntry& Add(const char* text, std::uint32_t type, std::uint8_t style = kPenNormal)
    {
        texts.push_back(Tokens(text));
        int i = 0;
        while (table[i].style != kPenEnd)
            ++i;
        table[i].text = texts.back().data();
        table[i].type = type;
        table[i].style = style;
        table[i].number = static_cast<std::uint32_t>(i + 1);
        return table[i];
    }
    bool Pixel(int x, int y) const { return (ctx.planes[y * 16 + x / 8] & (0x80 >> (x % 8))) != 0; }
    int Plane1Pixels() const { return Count(ctx.planes); }
    int Plane2Pixels() const { return Count(ctx.planes + kGraphPlaneBytes); }
    static int Count(const std::uint8_t* plane)
    {
        int n = 0;
        for (int i = 0; i < kGraphPlaneBytes; ++i)
            n += __builtin_popcount(plane[i]);
        return n;
    }
    // Shading of the second plane around a window point (the checkerboard
    // leaves every other pixel, so a 2 by 1 neighbourhood is looked at).
    bool Shaded(const char* x, const char* y) const
    {
        const oneside_bcd vx = Num(x);
        const oneside_bcd vy = Num(y);
        int column = 0;
        int row = 0;
        WindowToPixelX(&vx, &column, &ctx.window, ctx.arrangement);
        WindowToPixelY(&vy, &row, &ctx.window);
        const std::uint8_t* plane = ctx.planes + kGraphPlaneBytes;
        auto at = [plane](int c, int r) { return (plane[r * 16 + c / 8] & (0x80 >> (c % 8))) != 0; };
        return at(column, row) || at(column + 1, row);
    }
};

TEST_F(GraphDrawing, SyntaxLimits)
{
    struct Case {
        const char* text;
        int result;
        int length;
    } cases[] = {
        {"(((((((((((((((((((((((((((X", 7, 0}, // 27 brackets
        {"((((((((((((((((((((((((((X", 0, 0},  // 26
        {"X{1,2}+{1,2,3}", 9, 0},
        {"X{1,2,3}", 0, 3},
        {"\x80X,1)", 0, 2}, // Pol(
        {"\x80X)", 2, 0},
        {"\x7F\x28X,X,0,1)", 2, 0},             // Solve(
        {"\x8DX,0,1)", 2, 0},                    // the integral
        {"X:Y", 2, 0},                           // a statement end outside RUN and PRGM
    };
    for (const Case& c : cases) {
        const EvalText text = Tokens(c.text);
        const TokByte* p = text.data();
        int length = -1;
        EXPECT_EQ(CheckExprSyntax(&p, &length), c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(length, c.length) << c.text;
        }
    }
}

TEST_F(GraphDrawing, SolveOrAnIntegralIsASyntaxErrorWhenDrawn)
{
    Add("\x7F\x28X,X,0,1)", kGraphKindY);
    EXPECT_EQ(DrawGraphs(&ctx), 2);
    table[0] = GraphFunctionEntry{};
    texts.clear();
    Add("\x8DX,0,1)", kGraphKindY);
    EXPECT_EQ(DrawGraphs(&ctx), 2);
    EXPECT_EQ(Plane1Pixels(), 0);
}

TEST_F(GraphDrawing, TwoHundredFiftySixGraphsAreRefusedBeforeDrawing)
{
    ASSERT_EQ(ListCreate(0, 1, 255), 0);
    Add("X", kGraphKindY);
    Add("\x7F\x51" "1X", kGraphKindY);
    EXPECT_EQ(DrawGraphs(&ctx), 2);
    EXPECT_EQ(Plane1Pixels(), 0);
}

TEST_F(GraphDrawing, AListLiteralDrawsOneGraphPerElement)
{
    Add("X{1,2,3}", kGraphKindY);
    int count = 0;
    ASSERT_EQ(CheckAllGraphSyntax(&ctx, &count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(table[0].count, 3u);
    EXPECT_NE(table[0].type & kGraphListValued, 0u);
    ASSERT_EQ(DrawGraphs(&ctx), 0);
    // Y = X, 2X and 3X at x = 1 (column 74): rows 22, 12 and 2.
    EXPECT_TRUE(Pixel(74, 22));
    EXPECT_TRUE(Pixel(74, 12));
    EXPECT_TRUE(Pixel(74, 2));
}

TEST_F(GraphDrawing, RangesBehindAFunction)
{
    Add("X,[3,1]", kGraphKindY);
    EXPECT_EQ(DrawGraphs(&ctx), 2);
    table[0] = GraphFunctionEntry{};
    texts.clear();
    Add("X,[2,2]", kGraphKindY);
    ASSERT_EQ(DrawGraphs(&ctx), 0);
    EXPECT_LE(Plane1Pixels(), 1);
    table[0] = GraphFunctionEntry{};
    texts.clear();
    Add("0,[~1,1]", kGraphKindY);
    std::memset(ctx.planes, 0, sizeof ctx.planes);
    ASSERT_EQ(DrawGraphs(&ctx), 0);
    EXPECT_EQ(Plane1Pixels(), 21); // columns of x = -1 .. 1 at a 0.1 step
}

std::vector<std::string> g_tValues;

int RecordT(const oneside_bcd* t, oneside_bcd* x, oneside_bcd* y)
{
    g_tValues.push_back(Show(*t));
    *x = *t;
    *y = *t;
    return 0;
}

TEST_F(GraphDrawing, TRangeStepsEndExactlyAtTmax)
{
    table[0].parametric = RecordT;
    table[0].type = kGraphKindParam | kGraphCallback;
    table[0].style = kPenNormal;
    ctx.window.tmin = Num("0");
    ctx.window.tmax = Num("10.5");
    ctx.window.tpitch = Num("1");
    g_tValues.clear();
    ASSERT_EQ(DrawGraphs(&ctx), 0);
    ASSERT_EQ(g_tValues.size(), 12u);
    EXPECT_EQ(g_tValues[10], Show(Num("10")));
    EXPECT_EQ(g_tValues[11], Show(Num("10.5")));

    ctx.window.tmax = Num("40000");
    EXPECT_EQ(DrawGraphs(&ctx), 28);
}

TEST_F(GraphDrawing, TwoInequalitiesLeaveTheirCommonRegionShaded)
{
    Add("X", Own(kFuncTypeYGreater));
    Add("~X", Own(kFuncTypeYLess));
    ASSERT_EQ(DrawGraphs(&ctx), 0);
    EXPECT_TRUE(Shaded("-3", "0"));
    EXPECT_TRUE(Shaded("-5", "2"));
    EXPECT_FALSE(Shaded("3", "0"));     // below Y = X
    EXPECT_FALSE(Shaded("0", "2"));     // above Y = -X
    EXPECT_FALSE(Shaded("-2", "-2.8")); // below Y = X
}

struct AreaCase {
    std::uint32_t form;
    bool reversed;
    const char* expect; // shaded columns as ranges of window x
};

TEST_F(GraphDrawing, AreaFormsOnANormalAndAReversedAxis)
{
    const oneside_bcd bounds[2] = {Num("-2"), Num("3")};
    const AreaCase cases[] = {
        {kAreaLeftOf, false, "left of -2"},     {kAreaRightOf, false, "right of -2"},
        {kAreaBetween, false, "-2 to 3"},       {kAreaOutside, false, "outside -2 and 3"},
        {kAreaLeftOf, true, "left of -2"},      {kAreaRightOf, true, "right of -2"},
        {kAreaBetween, true, "-2 to 3"},        {kAreaOutside, true, "outside -2 and 3"},
    };
    for (const AreaCase& c : cases) {
        std::memset(ctx.planes, 0, sizeof ctx.planes);
        table[0] = GraphFunctionEntry{};
        texts.clear();
        GraphFunctionEntry& e = Add("1", kGraphKindY | kGraphArea | c.form);
        e.bounds = bounds;
        if (c.reversed) {
            std::swap(ctx.window.xmin, ctx.window.xmax);
            RealNegate(&ctx.window.xdot, &ctx.window.xdot);
            ctx.arrangement |= kArrXReversed;
        }
        ASSERT_EQ(DrawGraphs(&ctx), 0) << c.expect;
        // Which of the sample x values lie under shading, in screen order.
        std::string shaded;
        for (const char* x : {"-5", "-1", "2", "5"})
            shaded += Shaded(x, "0.5") ? '#' : '.';
        const std::string screenOrder = c.reversed ? std::string(shaded.rbegin(), shaded.rend()) : shaded;
        // Left of and right of the first bound: on a reversed axis the screen's
        // left holds the larger x, so -2 cuts the samples elsewhere.
        std::string want;
        if (c.form == kAreaLeftOf) want = c.reversed ? "###." : "#...";
        if (c.form == kAreaRightOf) want = c.reversed ? "...#" : ".###";
        if (c.form == kAreaBetween) want = ".##.";
        if (c.form == kAreaOutside) want = "#..#";
        EXPECT_EQ(screenOrder, want) << c.expect << (c.reversed ? " reversed" : "");
        if (c.reversed) {
            std::swap(ctx.window.xmin, ctx.window.xmax);
            RealNegate(&ctx.window.xdot, &ctx.window.xdot);
            ctx.arrangement &= static_cast<std::uint8_t>(~kArrXReversed);
        }
    }
}

TEST_F(GraphDrawing, ATableDrawnEntryMarksItsRows)
{
    ASSERT_EQ(MatCreate(kGraphTableMatrix, 2, 2), 0);
    const char* cells[2][2] = {{"-1", "1"}, {"2", "-1"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            complex_bcd v{};
            v.re = Num(cells[r][c]);
            ASSERT_EQ(MatSetElement(kGraphTableMatrix, r + 1, c + 1, &v), 0);
        }
    ctx.tableMatrix = kGraphTableMatrix;
    table[0].type = kGraphKindY | kGraphTableMark;
    table[0].rows = 2;
    table[0].count = 0x0100; // square marks, connected
    table[0].style = kPenNormal;
    ASSERT_EQ(DrawGraphs(&ctx), 0);
    // Square marks around (-1, 1) and (2, -1), the points themselves drawn
    // and joined by a line.
    EXPECT_EQ(PlanePicture(ctx.planes, 53, 21, 3, 3), "###\n###\n###\n");
    EXPECT_EQ(PlanePicture(ctx.planes, 83, 41, 3, 3), "###\n###\n###\n");
    EXPECT_TRUE(Pixel(69, 32)); // on the line half-way
    table[0].count = 0x0001; // single pixels, not connected
    std::memset(ctx.planes, 0, sizeof ctx.planes);
    ASSERT_EQ(DrawGraphs(&ctx), 0);
    EXPECT_EQ(Plane1Pixels(), 2);
}

std::vector<int> g_calls;

int First(const oneside_bcd* v, oneside_bcd* out, GraphContext*, int)
{
    g_calls.push_back(1);
    *out = *v;
    return 0;
}

int Second(const oneside_bcd* v, oneside_bcd* out, GraphContext*, int)
{
    g_calls.push_back(2);
    RealNegate(v, out);
    return 0;
}

TEST_F(GraphDrawing, SimulGraphDrawsColumnByColumnToTheSamePicture)
{
    table[0].function = First;
    table[1].function = Second;
    for (int i = 0; i < 2; ++i) {
        table[i].type = kGraphKindY | kGraphCallback;
        table[i].style = i == 0 ? kPenNormal : kPenBroken;
    }
    g_calls.clear();
    ASSERT_EQ(DrawGraphs(&ctx), 0);
    const std::vector<std::uint8_t> oneByOne(ctx.planes, ctx.planes + kGraphPlanesBytes);
    EXPECT_EQ(std::vector<int>(g_calls.begin(), g_calls.begin() + 3), (std::vector<int>{1, 1, 1}));

    std::memset(ctx.planes, 0, sizeof ctx.planes);
    ctx.mode1 |= kMode1Simul;
    g_calls.clear();
    ASSERT_EQ(DrawGraphs(&ctx), 0);
    EXPECT_EQ(std::vector<int>(g_calls.begin(), g_calls.begin() + 4), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(std::vector<std::uint8_t>(ctx.planes, ctx.planes + kGraphPlanesBytes), oneByOne);
}

TEST_F(GraphDrawing, ExtentsModeCollectsTheRangeOfYXAndParametricGraphs)
{
    ctx.arrangement |= kArrExtents;
    Add("X\x8B", Own(kFuncTypeY));     // 0 .. 39.69 over x -6.3 .. 6.3
    Add("10", Own(kFuncTypeX));        // x = 10 over y -3.1 .. 3.1
    Add("T\xF6~50", kGraphKindParam);  // y = -50
    ctx.window.tmin = Num("0");
    ctx.window.tmax = Num("1");
    ctx.window.tpitch = Num("0.5");
    ASSERT_EQ(DrawGraphs(&ctx), 0);
    EXPECT_EQ(Shown(ctx.work[0]), Shown(Num("-6.3")));
    EXPECT_EQ(Shown(ctx.work[1]), Shown(Num("10")));
    EXPECT_EQ(Shown(ctx.work[2]), Shown(Num("-50")));
    EXPECT_EQ(Shown(ctx.work[3]), Shown(Num("39.69")));
    EXPECT_EQ(Plane1Pixels(), 0);
}

TEST_F(GraphDrawing, GraphFuncShowsTheNameAndTextOnTheTopLine)
{
    ctx.mode0 = static_cast<std::uint8_t>((ctx.mode0 & ~kMode0GraphFunc) | 0x40);
    Add("X+1", Own(kFuncTypeY)).label = kLabelY;
    table[0].number = 3;
    Add("X", Own(kFuncTypeYGreaterEqual)).label = kLabelSketchY;
    ctx.arrangement &= static_cast<std::uint8_t>(~kArrNoScreen);
    ASSERT_EQ(DrawGraphs(&ctx), 0);
    EXPECT_EQ(ReadTextLine(1).substr(0, 6), "Y{12}X"); // the curve may cross the line's end
    FormatGraphFuncLabel(&ctx, 0, 2);
    EXPECT_EQ(ReadTextLine(2), "Y3=X+1");
}

const char* PlainLabel(std::uint32_t count)
{
    return count == 7 ? "Reg" : nullptr;
}

TEST_F(GraphDrawing, LabelKindsReadAsTheirNames)
{
    struct Case {
        std::uint8_t label;
        std::uint32_t number;
        std::uint32_t type;
        std::uint32_t count;
        const char* expected;
    } cases[] = {
        {kLabelX, 2, Own(kFuncTypeX), 0, "X2=X+1"},
        {kLabelParam, 4, Own(kFuncTypeY), 0, "f4=X+1"},
        {kLabelR, 5, Own(kFuncTypeR), 0, "r5=X+1"},
        {kLabelSketchR, 5, Own(kFuncTypeYLess), 0, "r<X+1"},
        {kLabelY, 1, Own(kFuncTypeYGreater), 0, "Y1>X+1"},
        {kLabelY, 1, Own(kFuncTypeYLessEqual), 0, "Y1{10}X+1"},
        {kLabelText, 1, Own(kFuncTypeY), 7, "Reg"},
        {kLabelText, 1, Own(kFuncTypeY), 8, ""}, // not known to the lookup
        {kLabelTitle, 1, Own(kFuncTypeY), 0, ""}, // no pictures registered
        {kLabelNone, 1, Own(kFuncTypeY), 0, ""},
    };
    SetGraphLabelTexts(PlainLabel);
    Add("X+1", 0);
    for (const Case& c : cases) {
        ShellRig rig;
        table[0].label = c.label;
        table[0].number = c.number;
        table[0].type = c.type;
        table[0].count = c.count;
        FormatGraphFuncLabel(&ctx, 0, 2);
        EXPECT_EQ(ReadTextLine(2), c.expected) << int{c.label};
    }
    SetGraphLabelTexts(nullptr);
    // The recursion names: the letter by the number, n, n+1 or n+2 below.
    std::vector<std::string> names;
    for (std::uint8_t kind : {kLabelRecurN, kLabelRecurN1, kLabelRecurN2}) {
        ShellRig rig;
        table[0].label = kind;
        table[0].number = 2;
        FormatGraphFuncLabel(&ctx, 0, 2);
        names.push_back(ReadTextLine(2));
        EXPECT_EQ(names.back().substr(0, 1), "b");
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[1], names[2]);
}

// A session that ends in the middle of a drawing (no key will come, and the
// drawing polls on) unwinds it: its plot records are freed (the leak check
// sees them otherwise) and the context is left holding none.
TEST_F(GraphDrawing, ASessionEndingMidDrawingFreesThePlotRecords)
{
    Add("X", kGraphKindY);
    ShellRig rig;
    rig.SetBreakPollLimit(3);
    const ShellRig::Run run = rig.RunScreen([&] { return DrawGraphs(&ctx); }, KeyScript());
    EXPECT_FALSE(run.returned);
    EXPECT_GT(rig.BreakPolls(), 0u);
    EXPECT_EQ(ctx.plot, nullptr);
}

TEST_F(GraphDrawing, ATextWithoutItsTerminatorStopsWithMemoryError)
{
    const std::uint8_t item[] = {0x08, 0x01, 0x10, 0x02, 'X', '+', '1', '2'};
    ASSERT_EQ(McsCreateByKind(MCS_KIND_GRAPH_FUNC, "1", sizeof item, item), MCS_OK);
    table[0].type = kFuncTypeY;
    table[0].number = 1;
    table[0].style = kPenNormal;
    EXPECT_EQ(DrawGraphs(&ctx), 4);
    EXPECT_EQ(table[0].text, nullptr);
    EXPECT_EQ(GraphFuncGetTextSize(1), 4u); // the item stays as it is
    EXPECT_EQ(Plane1Pixels(), 0);
}

// A text is accepted only with its terminator at a token start inside its item: the zero of a
// two-byte token (0x7F00 is Xmin) ends nothing, so a Y= item ending in Xmin is read no further.
TEST_F(GraphDrawing, ATerminatorIsFoundOnlyAtATokenStartInsideTheItem)
{
    const std::uint8_t unterminated[] = {0x08, 0x01, 0x10, 0x02, 'X', 0x89, 0x7F, 0x00};
    const std::uint8_t terminated[] = {0x08, 0x01, 0x10, 0x02, 'X', 0x89, 0x7F, 0x00, 0x00, 0, 0, 0};
    const std::uint8_t next[] = {0x08, 0x01, 0x10, 0x02, '2', 0, 0, 0};
    ASSERT_EQ(McsCreateByKind(MCS_KIND_GRAPH_FUNC, "1", sizeof unterminated, unterminated), MCS_OK);
    ASSERT_EQ(McsCreateByKind(MCS_KIND_GRAPH_FUNC, "2", sizeof terminated, terminated), MCS_OK);
    ASSERT_EQ(McsCreateByKind(MCS_KIND_GRAPH_FUNC, "3", sizeof next, next), MCS_OK);
    for (int i = 0; i < 2; ++i) {
        table[i].type = kFuncTypeY;
        table[i].number = static_cast<std::uint32_t>(i + 1);
        table[i].style = kPenNormal;
    }
    RefreshGraphTextPointers(table);
    EXPECT_EQ(table[0].text, nullptr);
    ASSERT_NE(table[1].text, nullptr);
    EXPECT_EQ(table[1].text[4], 0x00); // X + Xmin, then the terminator
    EXPECT_EQ(DrawGraphs(&ctx), 4);
    EXPECT_EQ(table[0].text, nullptr);
}

// The skip over a list element's index goes token by token: a second byte that is 0, ']' or ','
// ends nothing, and what follows the element is still looked at.
TEST_F(GraphDrawing, SecondBytesOfTwoByteTokensEndNoListElement)
{
    using namespace std::string_literals;
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"Xmin (7F 00)", "\x7F\x51" "1[\x7F\x00]+{1,2}"s},
        {"RowNorm (F9 5D)", "\x7F\x51" "1[\xF9\x5D" "1]+{1,2}"s},
        {"one-byte tokens", "\x7F\x51" "1[2]+{1,2}"s},
    };
    for (const auto& c : cases) {
        const EvalText text = Tokens(c.text);
        const TokByte* p = text.data();
        int length = -1;
        EXPECT_EQ(CheckExprSyntax(&p, &length), 0) << c.what;
        EXPECT_EQ(length, 2) << c.what;
        EXPECT_EQ(*p, 0) << c.what;
    }
}

} // namespace

}  // namespace graph_draw_test
