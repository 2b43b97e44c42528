// Window-to-pixel conversions and their edges, the range behind a graph
// function, and the evaluation of one graph expression.
#include "GraphTestSupport.h"

#include "calcsys/eval/LetterOperands.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/apps/DynaGraph.h"
#include "tests/support/NoiseDigitTexts.h"

#include <string>
#include <vector>

namespace graph_coords_test {

namespace {

using GraphCoordinates = GraphTest;

// Status and column are checked separately because a value off the screen may still get a column:
// 999.4 reports 1024 and writes 1000.
struct ColumnCase {
    const char* what;
    const char* x;
    int arrangement;
    unsigned status;
    int column; // -9999: not written
};

TEST_F(GraphCoordinates, ColumnsOfWindowValues)
{
    // Columns are one unit wide from Xmin 0, so x is the quotient.
    GraphWindow w = Window("0", "126", "0", "62");
    // Set by hand so that the kArrHalf cases count one unit per column too: 62 gives column 62 + 1
    // = 63.
    w.xdotDual = Num("1");
    // The column is the rounded quotient plus 1. Halves go towards the larger number: 2.5 becomes
    // 3, column 4, and -2.5 becomes -2, column -1, while -2.51 becomes -3, column -2. Status 1024
    // means right of the screen, 2048 left of it.
    const ColumnCase cases[] = {
        {"Xmin is column 1", "0", 0, 0, 1},
        {"Xmax is column 127", "126", 0, 0, 127},
        {"a half goes right", "2.5", 0, 0, 4},
        {"-2.5 rounds up", "-2.5", 0, 2048, -1},
        {"-2.51 rounds down", "-2.51", 0, 2048, -2},
        {"999.4 is written", "999.4", 0, 1024, 1000},
        {"1000 is far right", "1000", 0, 1024, -9999},
        {"-1000 is far left", "-1000", 0, 2048, -9999},
        {"half screen ends at 63", "62", kArrHalf, 0, 63},
        {"past the half screen", "63", kArrHalf, 1024, 64},
    };
    for (const ColumnCase& c : cases) {
        const oneside_bcd x = Num(c.x);
        // Reset for each case to a number no conversion here yields, so an untouched output shows
        // as such.
        int column = -9999;
        EXPECT_EQ(WindowToPixelX(&x, &column, &w, c.arrangement), c.status) << c.what;
        EXPECT_EQ(column, c.column) << c.what;
    }
}

// The first of the steps counted out from a start typed (a table's start, a
// Tmin, a dynamic graph's start) is that start, every digit of it: no noise
// clean makes 100000000000.001 1E11 and no snap makes 1E-20 beside a step of
// 1 zero. The next step is the sum, cleaned as before.
TEST_F(GraphCoordinates, TheFirstStepIsTheStartTyped)
{
    // The next values show the cleaning of the sum: 0.999999999999991 + 1E-15 is
    // 0.999999999999992, which becomes 1, and 1.00000000000009E-99 + 1E-99 becomes 2E-99.
    const struct {
        const char *start, *step, *next;
    } cases[] = {
        {"100000000000.001", "0.001", "100000000000"},    {"1E-20", "1", "1"},
        {"-9.99999999999991E97", "1E83", "-9.9999999999999E97"}, {"0.999999999999991", "1E-15", "1"},
        {"1.00000000000009E-99", "1E-99", "2E-99"},
    };
    std::vector<std::string> texts;
    for (const auto& c : cases) texts.push_back(c.start);
    // The shared noise texts have no step or next value of their own, so they join only the check
    // of step 0, with a step of 1.
    for (const std::string& t : noise_digit_texts::Texts()) texts.push_back(t);
    for (const std::string& text : texts) {
        const oneside_bcd start = Num(text.c_str()), step = Num("1");
        oneside_bcd out{};
        // Index 0 must return the start unchanged; index 1, used in the second loop, is the first
        // value that is added and cleaned.
        GraphStepValue(&out, &start, 0, &step, &step);
        EXPECT_EQ(Show(out), Show(start)) << text;
        const DynaCond cond{start, start, step, 3, 1, 0, 0};
        DynaLetterValue(&cond, 0, &out);
        EXPECT_EQ(Show(out), Show(start)) << "dynamic graph " << text;
    }
    for (const auto& c : cases) {
        const oneside_bcd start = Num(c.start), step = Num(c.step);
        oneside_bcd out{};
        GraphStepValue(&out, &start, 1, &step, &step);
        EXPECT_EQ(Show(out), Show(c.next)) << c.start;
    }
}

TEST_F(GraphCoordinates, WideLimitsReachAScreenBeyondEachEdge)
{
    // One unit per dot again, so the limits read directly as dots. Full-width columns reach 128
    // beyond each edge: 126 + 128 = 254 and 0 - 128 = -128 are accepted, one more is not.
    // Half-screen columns and rows reach 64: 62 + 64 = 126 and -64.
    GraphWindow w = Window("0", "126", "0", "62");
    w.xdotDual = Num("1");
    struct Case {
        const char* v;
        bool rows;
        int arrangement;
        unsigned status;
    } cases[] = {
        {"254", false, 0, 0},    {"255", false, 0, 1024},       {"-128", false, 0, 0},
        {"-129", false, 0, 2048}, {"126", false, kArrHalf, 0},   {"127", false, kArrHalf, 1024},
        {"-64", false, kArrHalf, 0}, {"-65", false, kArrHalf, 2048},
        {"126", true, 0, 0},      {"127", true, 0, 256},         {"-64", true, 0, 0},
        {"-65", true, 0, 512},
    };
    for (const Case& c : cases) {
        const oneside_bcd v = Num(c.v);
        int at = 0;
        // Only the column conversion takes the arrangement. Too far up gives 256 and too far down
        // 512, against 1024 and 2048 for right and left.
        const unsigned status = c.rows ? WindowToPixelYWide(&v, &at, &w) : WindowToPixelXWide(&v, &at, &w, c.arrangement);
        EXPECT_EQ(status, c.status) << c.v << (c.rows ? " row" : " column");
    }
}

TEST_F(GraphCoordinates, RowsOfTheWindowEdges)
{
    // The height of 6.2 over 62 steps makes a dot 0.1 high. Rows count downwards from 1 at Ymax to
    // 63 at Ymin, so 3.2, one dot above the top, is written as row 0 along with status 256.
    const GraphWindow w = Window("-6.3", "6.3", "-3.1", "3.1");
    const oneside_bcd top = w.ymax;
    const oneside_bcd bottom = w.ymin;
    const oneside_bcd above = Num("3.2");
    int row = -1;
    EXPECT_EQ(WindowToPixelY(&top, &row, &w), 0u);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(WindowToPixelY(&bottom, &row, &w), 0u);
    EXPECT_EQ(row, 63);
    EXPECT_EQ(WindowToPixelY(&above, &row, &w), 256u);
    EXPECT_EQ(row, 0);
}

TEST_F(GraphCoordinates, AZeroDotWidthGivesTheErrorBitsAndWritesNothing)
{
    GraphWindow w = Window("-6.3", "6.3", "-3.1", "3.1");
    // Zeroed after Window has filled the structure, so the conversions meet a zero divisor while
    // the limits stay ordinary.
    w.xdot = Num("0");
    w.ydot = Num("0");
    const oneside_bcd v = Num("1");
    // Both calls share this marker, so one check at the end proves that neither wrote to it.
    int at = 77;
    EXPECT_EQ(WindowToPixelX(&v, &at, &w, 0), 8192u);
    EXPECT_EQ(WindowToPixelY(&v, &at, &w), 4096u);
    EXPECT_EQ(at, 77);
}

TEST_F(GraphCoordinates, TheLastColumnIsXmaxExactlyAndTheMiddleSnapsToZero)
{
    // The dot width 10/126 has no finite decimal form, so adding 126 rounded steps could miss 10.
    // The last column, 127 or 63 on the half screen, must therefore give Xmax itself.
    const GraphWindow w = Window("0", "10", "-3.1", "3.1");
    oneside_bcd x{};
    PixelToWindowX(&x, 127, &w, 0);
    EXPECT_EQ(Shown(x), Shown(w.xmax));
    PixelToWindowX(&x, 63, &w, kArrHalf);
    EXPECT_EQ(Shown(x), Shown(w.xmax));

    // Here a dot is 12.6/126 = 0.1 wide, so column 64 is -6.3 + 63 * 0.1 = 0 and row 32 is 3.1 -
    // 31 * 0.1 = 0.
    const GraphWindow centred = Window("-6.3", "6.3", "-3.1", "3.1");
    PixelToWindowX(&x, 64, &centred, 0);
    EXPECT_EQ(Shown(x), Shown(Num("0")));
    PixelToWindowX(&x, 65, &centred, 0);
    EXPECT_EQ(Shown(x), Shown(Num("0.1")));
    PixelToWindowY(&x, 32, &centred);
    EXPECT_EQ(Shown(x), Shown(Num("0")));

    // Snapping is relative to the dot width: beside 0.1, 1E-15 counts as rounding residue and
    // becomes zero, while 1E-9 is a real coordinate and must survive.
    oneside_bcd residue = Num("1E-15");
    SnapNearZero(&residue, &centred.xdot);
    EXPECT_EQ(Shown(residue), Shown(Num("0")));
    oneside_bcd kept = Num("1E-9");
    SnapNearZero(&kept, &centred.xdot);
    EXPECT_EQ(Shown(kept), Shown(Num("1E-9")));
}

TEST_F(GraphCoordinates, PolarPointsInTheAngleUnit)
{
    const oneside_bcd r = Num("2");
    const oneside_bcd theta = Num("90");
    oneside_bcd x{};
    oneside_bcd y{};
    // An angle of 90 must land on the y axis at (0, 2), so it is read in degrees here, and the x
    // part must show as zero with no residue from the cosine.
    PolarToRectangular(&r, &theta, &x, &y, 0);
    EXPECT_EQ(Shown(x), Shown(Num("0")));
    EXPECT_EQ(Shown(y), Shown(Num("2")));
}

// Entry 0 of a one-entry table over the text.
struct OneEntry {
    // Owns the tokens that table[0].text points into, so the object must stay alive and in place
    // while its table is in use.
    EvalText text;
    // The second entry stays zeroed behind the filled one.
    GraphFunctionEntry table[2]{};
    explicit OneEntry(const char* t, std::uint32_t type = kGraphKindY) : text(Tokens(t))
    {
        table[0].text = text.data();
        table[0].type = type;
        table[0].style = kPenNormal;
    }
};

TEST_F(GraphCoordinates, EmptyRangeBoundsAreTheLargestValues)
{
    // The first argument picks the bound, 0 for the lower and 1 for the upper. A bound left out
    // becomes the largest negative or positive value. One that is given is evaluated as an
    // expression, so "[1+1," has a lower bound of 2 and, with nothing after the comma, an open
    // upper bound.
    oneside_bcd v{};
    OneEntry both("X,[,]");
    GetGraphFunctionRange(0, both.table, 0, &v);
    EXPECT_EQ(Shown(v), Shown(Num("-9.99999999999999E99")));
    GetGraphFunctionRange(1, both.table, 0, &v);
    EXPECT_EQ(Shown(v), Shown(Num("9.99999999999999E99")));
    OneEntry open("X,[1+1,");
    GetGraphFunctionRange(0, open.table, 0, &v);
    EXPECT_EQ(Shown(v), Shown(Num("2")));
    GetGraphFunctionRange(1, open.table, 0, &v);
    EXPECT_EQ(Shown(v), Shown(Num("9.99999999999999E99")));
    OneEntry given("X,[~1,3]");
    GetGraphFunctionRange(1, given.table, 0, &v);
    EXPECT_EQ(Shown(v), Shown(Num("3")));
}

TEST_F(GraphCoordinates, BodiesThatAreNotRealNumbers)
{
    // The two outcomes are separate: a syntax error returns 2, while a math error such as 1/0
    // returns 0 and shows only in the value's error code. A caller that tests the return alone
    // would take it for a number. The closing bracket is accepted in range mode, but a stray
    // parenthesis in a body is not.
    struct Case {
        const char* text;
        int mode;
        int result;
        unsigned error;
    } cases[] = {
        {"{1,2}", kExprBody, 2, kErrSyntax},
        {"{1,2}", kExprRange, 2, kErrSyntax},
        {"1+\x7F\x50", kExprBody, 0, kErrMath},
        {"1/0", kExprBody, 0, kErrMath},
        {"1)", kExprBody, 2, kErrSyntax},
        {"1]", kExprRange, 0, 0},
        {"2X", kExprBody | kPurposeY, 0, 0},
        // An X= body is a constant: no graph variable is open to it.
        {"2Y", kExprBody | kPurposeX, 2, kErrSyntax},
        {"2X", kExprBody | kPurposeX, 2, kErrSyntax},
    };
    for (const Case& c : cases) {
        // The upper bits are set before every call so that the last check shows two things: the
        // evaluator keeps them, and it leaves no low bit set, even after a failed evaluation.
        SetupSetByte(SETUP_GRAPH_EVAL, 0xE0);
        const EvalText text = Tokens(c.text);
        // A fresh pointer for each case, since the evaluator takes its address and can move it.
        const TokByte* p = text.data();
        oneside_bcd out = Scratch();
        EXPECT_EQ(EvalGraphExpression(&p, &out, c.mode), c.result) << c.text;
        EXPECT_EQ(ValueErrorCode(&out), c.error) << c.text;
        EXPECT_EQ(SetupGetByte(SETUP_GRAPH_EVAL), 0xE0) << c.text << ": the low bits are clear again";
    }
}

} // namespace

}  // namespace graph_coords_test
