// The function handlers of the evaluator: calculus functions, calls of
// function memories and graph functions, list functions, Pol(, Rec(,
// logab(, RndFix(, PxlTest( and the spreadsheet's CellIf( and range
// functions, each through EvalExpression on a token text.
#include "EvalText.h"

#include "calcsys/eval/CalculusFunctions.h"
#include "calcsys/eval/EvalStacks.h"
#include "calcsys/graph/GraphContext.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/GraphFuncList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace function_handlers_test {

namespace {

// Two-byte tokens of the texts below.
#define MAXF "\x7F\x20"
// Each token is a literal of its own, so its hex escape ends there: in MAT "A,2)" the A is not
// taken as another hex digit of \x40, because escapes are resolved before neighbouring literals
// are joined.
#define MINF "\x7F\x2D"
#define MEANF "\x7F\x2E"
#define MEDIANF "\x7F\x2F"
#define DDX "\x7F\x26"
#define D2DX "\x7F\x27"
#define SOLVE "\x7F\x28"
#define SIGMA "\x7F\x29"
#define FMIN "\x7F\x2A"
#define FMAX "\x7F\x2B"
#define SEQ "\x7F\x2C"
#define AUGMENT "\x7F\x49"
#define LIST2MAT "\x7F\x4A"
#define MAT2LIST "\x7F\x4B"
#define DLIST "\x7F\x52"
#define MAT "\x7F\x40"
#define LIST "\x7F\x51"
#define LIST1 "\x7F\x6A"
#define LIST2 "\x7F\x6B"
#define IMAG "\x7F\x50"
#define LOGAB "\x7F\x85"
#define RNDFIX "\x7F\x86"
#define CELLSUM "\x7F\xE9"
#define CELLIF "\x7F\xEF"
#define PXLTEST "\xF7\xAF"
#define GRAPH_Y "\x7F\xF0"
#define GRAPH_R "\x7F\xF1"
#define GRAPH_XT "\x7F\xF2"
#define GRAPH_YT "\x7F\xF3"
#define GRAPH_X "\x7F\xF4"
#define FN "\xF9\x1B"

// A pointer cannot be joined to a literal like the macros above, so texts with this token are
// built through std::string.
constexpr const char* kIntegral = "\x8D";
constexpr int kSetupComplexMode = 42;

// Each test starts in folder main with X = 2 and must end with no slot of the handle heap in use.
// A test that evaluates to a list or matrix without going through Show has to release the result
// itself.
class FunctionHandlers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs on an evaluator
        // that was not reset.
        ASSERT_TRUE(ResetEvaluatorState());
        SetCurrentFolder("main");
        SetupSetByte(kSetupComplexMode, 1);
        // Some expected values depend on this X, such as the graph call that names another letter
        // in GraphFunctionTypes.
        SetLetter('X', 2);
    }
    void TearDown() override
    {
        EXPECT_EQ(HeapSlotsInUse(), 0) << "a temporary was left in the handle heap";
        // The spreadsheet test switches to the folder @SSHEET and does not switch back itself.
        SetCurrentFolder("main");
        // Tests change setup bytes that SetUp does not set again, such as SETUP_ANGLE, which
        // OtherFunctions leaves at 1.
        SetupInitAll();
    }
    // Stores values as List n; imag may be shorter than values, and an element without an entry
    // there is real. {3,3} with {4,0} gives 3+4i and 3. A failed ASSERT leaves this helper only,
    // and the calling test goes on.
    static void StoreList(int n, const std::vector<double>& values, const std::vector<double>& imag = {})
    {
        ASSERT_EQ(ListCreate(0, n, static_cast<int>(values.size())), 0);
        for (std::size_t i = 0; i < values.size(); ++i) {
            complex_bcd v{};
            char text[40];
            // The value travels as decimal text of 15 significant digits, so 0.1 would arrive as
            // 0.1 and not as its nearest binary fraction.
            std::snprintf(text, sizeof text, "%.15g", values[i]);
            TextToValue(text, &v.re);
            // A zero entry leaves the element real, without the complex flag, just like a missing
            // one.
            if (i < imag.size() && imag[i] != 0) {
                std::snprintf(text, sizeof text, "%.15g", imag[i]);
                TextToValue(text, &v.im);
                // The flag shares its byte with the real part, so it is OR-ed in after TextToValue
                // has written that part.
                v.re.b[0] |= kValueComplexFlag;
            }
            ASSERT_EQ(ListSetElement(0, n, static_cast<int>(i) + 1, &v), 0);
        }
    }
};

// One array element as doubles; im is 0 for a real element.
struct Element {
    double re;
    double im;
};

// Splits a value into doubles by placing each part in turn as the real part of a zeroed
// complex_bcd, which AsDouble can then read as a plain real number.
Element ElementOf(const complex_bcd& v)
{
    complex_bcd d = v;
    // The flag decides whether the imaginary cell counts at all; for a real value its contents are
    // ignored.
    const bool complex = ValueIsComplex(&d.re) == 1;
    complex_bcd re{};
    re.re = d.re;
    // Clears just the flag bit, since the rest of the byte belongs to the number.
    re.re.b[0] &= static_cast<std::uint8_t>(~kValueComplexFlag);
    Element e{AsDouble(re), 0};
    if (complex) {
        complex_bcd im{};
        im.re = d.im;
        e.im = AsDouble(im);
    }
    return e;
}

// The elements of a list or matrix result (row by row), and its temporary freed.
std::vector<Element> Elements(const complex_bcd& value)
{
    const ArrayOperand op = SnapshotOperand(&value);
    std::vector<Element> out;
    for (int k = 0; k < op.Elements(); ++k) out.push_back(ElementOf(OperandElement(op, k, true)));
    // The release comes last, once the elements have been copied out as doubles, so nothing in the
    // returned vector refers to the temporary.
    ValueReleaseTemp(&value);
    return out;
}

// A result as text: a number, {a,b} for a list, [r×c:a,b,...] for a matrix,
// a+bi for complex elements, "E n" for an error.
std::string Show(const EvalOutcome& o)
{
    // An error code in the value counts as a failure even if the evaluation itself reported
    // success.
    if (!o.ok || ValueErrorCode(&o.value) != 0) return "E" + std::to_string(ValueErrorCode(&o.value));
    // Twelve significant digits hide differences in the last places: the root of 2 shows as
    // 1.41421356237. An imaginary part of 0 is left out, otherwise it carries its sign, as in
    // 0-4i.
    auto number = [](const Element& e) {
        char text[80];
        if (e.im != 0)
            std::snprintf(text, sizeof text, "%.12g%+.12gi", e.re, e.im);
        else
            std::snprintf(text, sizeof text, "%.12g", e.re);
        return std::string(text);
    };
    const int kind = ValueKind(&o.value);
    if (kind == 1) return number(ElementOf(o.value));
    // The dimensions are taken before Elements runs, because Elements releases the temporary that
    // the value refers to.
    const int rows = RefCellCount(&o.value.re), columns = RefCellColumns(&o.value.re);
    std::string out = kind == 2 ? "{" : "[" + std::to_string(rows) + "x" + std::to_string(columns) + ":";
    const std::vector<Element> elements = Elements(o.value);
    for (std::size_t k = 0; k < elements.size(); ++k) out += (k ? "," : "") + number(elements[k]);
    return out + (kind == 2 ? "}" : "]");
}

// Show releases a list or matrix result, so the caller can check the heap directly afterwards.
std::string Shown(const std::string& text) { return Show(Evaluate(Tokens(text))); }

// Both pointers are borrowed, so the strings behind them must live until RunCases has returned.
struct Case {
    const char* text;
    const char* shown;
};

void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Shown(c.text), c.shown);
        // Checking after each text ties a leftover temporary to the text that caused it; TearDown
        // alone could only name the test.
        EXPECT_EQ(HeapSlotsInUse(), 0) << "a temporary was left in the handle heap";
    }
}

// The sum from 1 to 10 in steps of 2 is 1+3+5+7+9 = 25. A fractional start or a start above the
// end gives E3, a step of 0 or below gives E8, and a number in place of the variable gives E2. The
// closing ')' may be missing at the end of the text. A number before d/dx( multiplies it: 2 times
// 6 is 12. The last argument of FMin( works at 9 but is refused at 0 and 10.
TEST_F(FunctionHandlers, CalculusFunctions)
{
    // The integral texts come from temporary strings. Their c_str() pointers stay valid because
    // the temporaries live until the full RunCases call ends; moving the list into a variable
    // first would leave the pointers dangling.
    RunCases({
        {SIGMA "K,K,1,10)", "55"},
        {SIGMA "K,K,1,10,2)", "25"},
        {SIGMA "K,K,1.5,10)", "E3"},
        {SIGMA "K,K,5,1)", "E3"},
        {SIGMA "K,K,1,10,0)", "E8"},
        {SIGMA "K,K,1,10,~1)", "E8"},
        {SIGMA "K,1,1,10)", "E2"},
        {SIGMA "K,K,1,10)+1", "56"},
        {SIGMA "K,K,1,10", "55"},
        {DDX "X^2,3)", "6"},
        {DDX "X^2,3", "6"},
        {DDX "X^2,3,0)", "E8"},
        {DDX "X^2,3,~1)", "E8"},
        {DDX "X^3,1,1e~5)", "3"},
        {DDX DDX "X^2,1),1)", "E2"},
        {D2DX "X^3,1)", "6"},
        {"2" DDX "X^2,3)", "12"},
        {FMIN "X^2,~1,1)", "{0,0}"},
        {FMAX "~X^2+1,~1,1)", "{0,1}"},
        {FMIN "X^2,1,1)", "E3"},
        {FMIN "X^2,~1,1,10)", "E8"},
        {FMIN "X^2,~1,1,0)", "E8"},
        {FMIN "X^2,~1,1,9)", "{0,0}"},
        {SEQ "K^2,K,1,4,1)", "{1,4,9,16}"},
        {SEQ "K^2,K,1,4)", "E2"},
        {std::string(kIntegral).append("2X,0,1)").c_str(), "1"},
        {std::string(kIntegral).append("2X,0)").c_str(), "E2"},
        {SOLVE "X^2-4,1)", "2"},
        {SOLVE "X^2-4,1,0,3)", "2"},
        {SOLVE "X^2-4,1,0)", "E2"},
        {SOLVE "X^2+1,1)", "E27"},
        // The search stops at its limits near a value it cannot confirm.
        {SOLVE "X^3-X+1,1)", "E29"},
        {DDX MAXF "{1,2}),1)", "E2"},
    });
}

TEST_F(FunctionHandlers, DerivativeWithoutPointRunsToTheStatementEnd)
{
    // With no point given, the derivative is taken at the current X: 2 times 3 is 6.
    SetLetter('X', 3);
    const EvalText text = Tokens(DDX "X^2");
    const EvalOutcome o = Evaluate(text);
    ASSERT_EQ(o.ok, 1) << ValueErrorCode(&o.value);
    EXPECT_NEAR(AsDouble(o.value), 6, 1e-9);
    // The reading ends on the last element of the token text, where the cell holds the closing 0.
    EXPECT_EQ(o.stop, text.size() - 1);
    EXPECT_EQ(o.cell.lead, 0);
}

TEST_F(FunctionHandlers, DerivativeAtAComplexXIsAnArgumentError)
{
    // X is 1+i, put together by hand from two cells and the flag, because SetLetter is used here
    // for real numbers.
    complex_bcd x{};
    LongToValue(1, &x.re);
    LongToValue(1, &x.im);
    x.re.b[0] |= kValueComplexFlag;
    AlphaSet('X', &x);
    EXPECT_EQ(Shown(DDX "X^2"), "E8");
}

TEST_F(FunctionHandlers, TokenAfterTheHandler)
{
    // The token after each handler with and without the closing ')'.
    struct After {
        // A handler leaves the cell on the first token it does not use: the one behind its ')' or,
        // where the ')' is missing, the separator that ended the argument.
        const char* text;
        std::uint8_t cell;
    } cases[] = {
        {SIGMA "K,K,1,3):", ':'},    {SIGMA "K,K,1,3:", ':'}, {FMIN "X^2,~1,1),", ','},
        {MAXF "{1,2}),", ','},       {MAXF "{1,2}:", ':'},    {"\x80" "1,1)\x0E", 0x0E},
        {RNDFIX "1.26,1):", ':'},    {DLIST "{1,2}:", ':'},
    };
    for (const After& c : cases) {
        SCOPED_TRACE(c.text);
        const EvalText text = Tokens(c.text);
        const TokByte* pos = text.data();
        TokenCell cell{};
        complex_bcd value{};
        // EvalExpression is called directly because the cell it leaves behind is what is being
        // checked.
        const int ok = EvalExpression(&pos, &cell, &value, 1);
        // EXPECT lets a failed text go on to the release below and to the remaining texts.
        EXPECT_EQ(ok, 1) << ValueErrorCode(&value);
        EXPECT_EQ(cell.lead, c.cell);
        // The list results do not pass through Show here, so they are released by hand.
        ValueReleaseTemp(&value);
    }
}

TEST_F(FunctionHandlers, SolveStartsFromItsPoint)
{
    // Two roots: the search from 1 finds the positive one, from -1 the negative.
    EXPECT_EQ(Shown(SOLVE "X^2-2X-3,2)"), "3");
    // The polynomial is (X-3)(X+1). A start at 2 leads to the root 3, and a start at -2, written
    // ~2, leads to the root -1.
    EXPECT_EQ(Shown(SOLVE "X^2-2X-3,~2)"), "-1");
}

class FunctionCalls : public FunctionHandlers {
protected:
    // The type goes into the header low byte first, so type 0x30A is stored as the bytes 0A 03.
    static void Graph(int n, int type, const char* text)
    {
        const std::uint8_t header[4] = {static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(type >> 8),
                                        0x80, 2};
        const EvalText t = Tokens(text);
        ASSERT_EQ(GraphFuncStore(n, header, t.data()), 0);
    }
    static void Memory(int n, const char* text)
    {
        const EvalText t = Tokens(text);
        ASSERT_EQ(FMemStore(n, t.data()), 0);
    }
    // Reads a letter back, to check that a call has restored the value its argument replaced.
    static double Letter(unsigned letter)
    {
        complex_bcd v{};
        AlphaGet(letter, &v);
        return AsDouble(v);
    }
};

TEST_F(FunctionCalls, FunctionMemoryWithArgument)
{
    // f1(3) works with X = 3 and gives 4, yet X is 10 again afterwards; without an argument it
    // uses that 10 and gives 11.
    Memory(1, "X+1");
    SetLetter('X', 10);
    EXPECT_EQ(Shown("\x14(3)"), "4");
    EXPECT_EQ(Letter('X'), 10);
    EXPECT_EQ(Shown("\x14"), "11");
    EXPECT_EQ(Shown("2\x14(3)+1"), "9");
    // The argument may name its letter: A=3 gives 9 and A returns to 5. Here the closing ')' is
    // required, unlike with the functions above.
    Memory(2, "A^2");
    SetLetter('A', 5);
    EXPECT_EQ(Shown("\x15(A=3)"), "9");
    EXPECT_EQ(Letter('A'), 5);
    EXPECT_EQ(Shown("\x15(1=3)"), "E2");
    EXPECT_EQ(Shown("\x15(3"), "E2");
    EXPECT_EQ(Shown("\x16"), "E4");
    // FN reaches a memory by number. 20 is the highest accepted; 21 and 0 give E8, whereas an
    // empty memory within the range gives E4.
    Memory(20, "7");
    EXPECT_EQ(Shown(FN "20"), "7");
    EXPECT_EQ(Shown(FN "21"), "E8");
    EXPECT_EQ(Shown(FN "0"), "E8");
}

TEST_F(FunctionCalls, GraphFunctionTypes)
{
    Graph(1, GRAPH_TYPE_Y, "X^2");
    Graph(2, GRAPH_TYPE_R, "2\xCE");
    // The byte F6 separates the X half from the Y half, so with T = 1 the halves give 2 and 3.
    Graph(3, GRAPH_TYPE_PARAM, "T+1\xF6T+2");
    Graph(4, GRAPH_TYPE_X, "Y+5");
    Graph(5, GRAPH_TYPE_Y_GREATER, "X+1");
    // Functions 6 and 7 each have one half only. Calling the absent half gives E4, the same as an
    // empty function.
    Graph(6, GRAPH_TYPE_PARAM, "\xF6T");
    Graph(7, GRAPH_TYPE_PARAM, "T");
    // A type outside those used above can be stored, but evaluating it gives E23.
    Graph(8, 0x30A, "1");
    // The argument goes to the variable of the type: X, T, Y or, for GRAPH_R, the token CE. A
    // token that does not fit the stored type gives E2, except that GRAPH_Y also takes the
    // Y_GREATER type. In the last case the argument sets CE and not X, so X^2 uses the X = 2 of
    // SetUp and gives 4.
    RunCases({
        {GRAPH_Y "1(3)", "9"},   {GRAPH_R "2(3)", "6"},   {GRAPH_XT "3(1)", "2"},  {GRAPH_YT "3(1)", "3"},
        {GRAPH_X "4(1)", "6"},   {GRAPH_Y "5(1)", "2"},   {GRAPH_R "1(3)", "E2"},  {GRAPH_Y "2(3)", "E2"},
        {GRAPH_X "1(3)", "E2"},  {GRAPH_XT "1(3)", "E2"}, {GRAPH_Y "9(3)", "E4"},  {GRAPH_XT "6(1)", "E4"},
        {GRAPH_YT "7(1)", "E4"}, {GRAPH_Y "8", "E23"},    {GRAPH_Y "21", "E8"},    {GRAPH_Y "10", "E4"},
        {GRAPH_Y "1(\xCE=3)", "4"},
    });
}

TEST_F(FunctionCalls, ElevenNestedCallsAreAStackError)
{
    // f1 calls itself without end, so the evaluation stops through the nesting limit. X must still
    // come back to 4 from the 7 of the outermost call.
    Memory(1, "\x14");
    SetLetter('X', 4);
    EXPECT_EQ(Shown("\x14(7)"), "E7");
    EXPECT_EQ(Letter('X'), 4);
    // Calls nest: f1 calls f2, which calls f3.
    Memory(1, "\x15+1");
    Memory(2, "\x16+1");
    Memory(3, "X");
    // From the inside out: f3 is X = 4, f2 is 5 and f1 is 6.
    EXPECT_EQ(Shown("\x14"), "6");
}

TEST_F(FunctionCalls, ErrorInsideACallPointsBackIntoTheCaller)
{
    Memory(1, "1/0");
    const EvalText text = Tokens("2+\x14");
    const EvalOutcome o = Evaluate(text);
    EXPECT_EQ(o.ok, 0);
    EXPECT_EQ(ValueErrorCode(&o.value), kErrMath);
    // The bytes are 2, + and the call at offsets 0 to 2, so offset 3 is the place behind the call
    // in the outer text, not a place in the stored 1/0.
    EXPECT_EQ(o.stop, 3u) << "the read position is not back behind the call";
    // The state bit must be cleared on the failing way out as well, or later evaluations would
    // seem to run inside a call.
    EXPECT_EQ(SetupGetByte(SETUP_EVAL_STATE) & kEvalInsideCall, 0);
}

TEST_F(FunctionCalls, UnterminatedStoredTextsAreAMemoryError)
{
    Memory(1, "X+1");
    Graph(1, GRAPH_TYPE_Y, "X+2");
    char name[9];
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    ASSERT_EQ(McsPointerByKind(MCS_KIND_FMEM, FMemItemName(1, name), &size, &data), MCS_OK);
    // Overwriting the full size also removes the closing 0, so the end of the text can be told by
    // the item's size only.
    std::memset(data, '1', size);
    TokByte* text = const_cast<TokByte*>(GraphFuncGetText(1));
    ASSERT_NE(text, nullptr);
    std::memset(text, '1', GraphFuncGetTextSize(1));
    EXPECT_EQ(Shown("\x14"), "E4");
    EXPECT_EQ(Shown(GRAPH_Y "1"), "E4");
    // The failed evaluation has left the first stored byte as it was.
    EXPECT_EQ(data[0], '1');
}

// Lists given to List->Mat( become columns, so {1,2} and {3,4} read row by row as 1,3,2,4. A bare
// number there means a stored list, and a bare letter in Mat->List( means a matrix. For the column
// number, 0, negative and fractional values give E8, while one beyond the matrix gives E9.
TEST_F(FunctionHandlers, ListFunctions)
{
    // Its differences are 5-1 = 4 and 3-5 = -2, as DLIST "1" expects.
    StoreList(1, {1, 5, 3});
    StoreList(2, {4, 2, 3});
    StoreList(3, {3, 3}, {4, 0});
    // One element has no neighbour to subtract, so DLIST on this list gives E9.
    StoreList(4, {1});
    // Mat A = [[1,2i][3,4]]: only its second column holds a complex element.
    ASSERT_EQ(MatCreate(1, 2, 2), 0);
    // k runs row by row: k = 1 is row 1, column 2 and becomes 0+2i, the other cells get k+1.
    for (int k = 0; k < 4; ++k) {
        complex_bcd v{};
        LongToValue(k == 1 ? 0 : k + 1, &v.re);
        if (k == 1) {
            LongToValue(2, &v.im);
            v.re.b[0] |= kValueComplexFlag;
        }
        ASSERT_EQ(MatSetElement(1, k / 2 + 1, k % 2 + 1, &v), 0);
    }
    // Once either list holds a complex element, Max( compares absolute values and a tie keeps the
    // first list's element: {~3,2} against {3,i} gives -3, although 3 is larger as a real number.
    // With two lists, the second holds the weights in Mean( and Median(: (1*3+2*1)/4 = 1.25, and
    // 1,2,2,2 has the median 2.
    RunCases({
        {MAXF "{1,3,2})", "3"},
        {MINF "{4,~3,2})", "-3"},
        {MAXF LIST1 ")", "5"},
        {MAXF LIST "1)", "5"},
        {MAXF "{1,5},{4,2})", "{4,5}"},
        {MINF "{1,5},{4,2})", "{1,2}"},
        {MAXF "{1,2},{1})", "E9"},
        {MAXF LIST "3)", "3+4i"},
        {MINF LIST "3)", "3"},
        {MAXF "{5," IMAG "},{~5,3})", "{5,3}"},
        {MAXF "{3,2},{~3,1})", "{3,2}"},
        {MAXF "{~3,2},{3," IMAG "})", "{-3,2}"},
        {MAXF "{1,2},{2" IMAG ",3})", "{0+2i,3}"},
        {MAXF "{1,2},{" IMAG ",3})", "{1,3}"},
        {MAXF "1)", "E8"},
        {MAXF LIST "9)", "E9"},
        {MEANF "{1,2,3,6})", "3"},
        {MEANF "{1,2},{3,1})", "1.25"},
        {MEDIANF "{5,1,3})", "3"},
        {MEDIANF "{1,2},{1,3})", "2"},
        {MAXF "{1,2})3", "E2"},
        {AUGMENT "{1,2},{3})", "{1,2,3}"},
        {AUGMENT "{1}," LIST "3)", "{1,3+4i,3}"},
        {AUGMENT "[[1][2]],[[3][4]])", "[2x2:1,3,2,4]"},
        {AUGMENT "{1},[[1]])", "E8"},
        {AUGMENT "1,{1})", "E2"},
        {LIST2MAT "{1,2},{3,4})", "[2x2:1,3,2,4]"},
        {LIST2MAT LIST1 ")", "[3x1:1,5,3]"},
        {LIST2MAT "1,2,{7,8,9})", "[3x3:1,4,7,5,2,8,3,3,9]"},
        {LIST2MAT "{1,2},{3})", "E9"},
        {LIST2MAT LIST "3)", "E3"},
        {LIST2MAT "{1}2", "E2"},
        {MAT2LIST "[[1,2][3,4]],2)", "{2,4}"},
        {MAT2LIST "[[1,2][3,4]],3)", "E9"},
        {MAT2LIST "[[1,2][3,4]],0)", "E8"},
        {MAT2LIST "[[1,2][3,4]],1.5)", "E8"},
        {MAT2LIST "[[1,2][3,4]],256)", "E9"},
        {MAT2LIST "[[1,2][3,4]])", "E2"},
        {MAT2LIST MAT "Z,1)", "E9"},
        {MAT2LIST "[[1,2][3,4]],10000)", "E9"},
        {MAT2LIST "[[1,2][3,4]],1" "\x0F" "50)", "E9"},
        {MAT2LIST "[[1,2][3,4]],~1)", "E8"},
        {MAT2LIST MAT "A,2)", "{0+2i,4}"},
        {MAT2LIST "A,1)", "{1,3}"},
        {DLIST "{1,4,9}", "{3,5}"},
        {DLIST "1", "{4,-2}"},
        {DLIST "4", "E9"},
        {DLIST "3", "{0-4i}"},
        {DLIST "{0.1,0.3}", "{0.2}"},
        {DLIST "27", "E8"},
        {DLIST "X", "E8"},
    });
}

TEST_F(FunctionHandlers, AugmentAndListToMatLimits)
{
    std::string a = "{", b = "{";
    for (int k = 0; k < 500; ++k) a += k ? ",1" : "1";
    for (int k = 0; k < 499; ++k) b += k ? ",2" : "2";
    // 500 + 499 = 999 elements; one more is a Dimension ERROR.
    const std::string augmented = Shown(AUGMENT + a + "}," + b + "})");
    // One brace, then 999 single digits each followed by a comma or the closing brace: 1 + 999 * 2
    // = 1999 characters.
    EXPECT_EQ(augmented.size(), 1 + 999 * 2);
    EXPECT_EQ(Shown(AUGMENT + a + "}," + b + ",2})"), "E9");

    std::string wide = "{";
    // A list becomes a column, so 256 elements would need 256 rows, which is refused just like 256
    // columns.
    for (int k = 0; k < 256; ++k) wide += k ? ",1" : "1";
    EXPECT_EQ(Shown(LIST2MAT + wide + "})"), "E9");

    // 255 lists give 255 columns; the 256th list is a Dimension ERROR.
    StoreList(1, {1, 2});
    // Each bare 1 stands for List 1, so one short list supplies all the columns.
    std::string lists = LIST2MAT;
    for (int k = 0; k < 255; ++k) lists += k ? ",1" : "1";
    const EvalOutcome o = Evaluate(Tokens(lists + ")"));
    ASSERT_EQ(o.ok, 1) << ValueErrorCode(&o.value);
    EXPECT_EQ(RefCellColumns(&o.value.re), 255);
    ValueReleaseTemp(&o.value);
    EXPECT_EQ(Shown(lists + ",1)"), "E9");
}

TEST_F(FunctionHandlers, OtherFunctions)
{
    // Angle setting 0 works in degrees, so Pol(1,1) gives 45; the setting 1 below gives pi/2 for
    // Pol(0,1).
    SetupSetByte(SETUP_ANGLE, 0);
    // RndFix( takes 0 to 9 decimals, and without that argument 2/3 keeps ten. The logarithm of -8
    // to base 2 is 3 + i*pi/ln 2, which is 3+4.53236014183i.
    RunCases({
        {"\x80" "1,1)", "{1.41421356237,45}"},
        {"\xA0" "2,90)", "{0,2}"},
        {"\x80" "1)", "E2"},
        {LOGAB "2,8)", "3"},
        {LOGAB "2,{4,8})", "{2,3}"},
        {LOGAB "2,~8)", "3+4.53236014183i"},
        {RNDFIX "1.2345,2)", "1.23"},
        {RNDFIX "1.25,0)", "1"},
        {RNDFIX "2/3,9)", "0.666666667"},
        {RNDFIX "2/3)", "0.6666666667"},
        {RNDFIX "1.5,10)", "E8"},
        {RNDFIX "1.5,~1)", "E8"},
        {RNDFIX "{1.26,2.35},1)", "{1.3,2.4}"},
    });
    SetupSetByte(SETUP_ANGLE, 1);
    EXPECT_EQ(Shown("\xA0" "2,0)"), "{2,0}");
    EXPECT_EQ(Shown("\x80" "0,1)"), "{1,1.57079632679}");
}

TEST_F(FunctionHandlers, PixelTest)
{
    // Lines end at 63 and columns at 127, and 0 is refused. The last case has a valid position but
    // no kept screen, so it gives E4 rather than the argument error E8.
    RunCases({{PXLTEST "64,1)", "E8"}, {PXLTEST "1,128)", "E8"}, {PXLTEST "0,1)", "E8"},
              {PXLTEST "{1},1)", "E2"}, {PXLTEST "1.5,1)", "E8"}, {PXLTEST "1 1)", "E2"},
              {PXLTEST "1,1)", "E4"}});
}

TEST_F(FunctionHandlers, PixelTestReadsEitherPlaneOfTheKeptScreen)
{
    std::uint8_t planes[kGraphPlanesBytes] = {};
    // A line takes 16 bytes and the highest bit is the leftmost column: byte 1 covers columns 8 to
    // 15, so 0x40 is column 9.
    planes[3 * 16 + 1] = 0x40;                   // column 9 of line 3 in the first plane
    // Byte 15 covers columns 120 to 127, and its lowest bit is the last of them.
    planes[kGraphPlaneBytes + 63 * 16 + 15] = 1; // column 127 of line 63 in the second
    ASSERT_EQ(ScreenCreate(planes), 0);
    ASSERT_EQ(GrpModeSet(2), 0);
    // The line comes first and the column second, so 9,3 reads another pixel than 3,9 and gives 0.
    RunCases({{PXLTEST "3,9)", "1"}, {PXLTEST "63,127)", "1"}, {PXLTEST "3,8)", "0"}, {PXLTEST "9,3)", "0"},
              {PXLTEST "1,1)+" PXLTEST "3,9", "1"}});
    ASSERT_EQ(GrpModeSet(0), 0);
    // The pixel that gave 1 above is now an error, although the screen was not deleted: the mode
    // decides whether it can be read.
    EXPECT_EQ(Shown(PXLTEST "3,9)"), "E4");
}

TEST_F(FunctionHandlers, SpreadsheetFunctionsOutsideTheSheet)
{
    // In the folder main the sheet functions are refused with E2 even when their arguments are
    // well formed.
    RunCases({{CELLIF "1,2,3)", "E2"}, {CELLSUM "A1:B2)", "E2"}});
}

TEST_F(FunctionHandlers, SpreadsheetFunctionsInsideTheSheet)
{
    SetCurrentFolder("@SSHEET");
    // CellIf( evaluates the branch it does not take as well: 0,1/0,2 ends in E3 and not in 2. Rows
    // 0 and 1000 are refused with E2, while a range down to row 999 is read but gives E4.
    RunCases({
        {CELLIF "1,2,3)", "2"},
        {CELLIF "0,2,3)", "3"},
        {CELLIF "0,1/0,2)", "E3"},
        {CELLIF "0,2)", "E2"},
        {CELLIF "0.5-0.5,2,3)+1", "4"},
        {CELLSUM "A1:B2)", "0"},
        {CELLSUM "$A$1:$B$999)", "E4"},
        {CELLSUM "A0:B2)", "E2"},
        {CELLSUM "A1:B1000)", "E2"},
        {CELLSUM "A1,B2)", "E2"},
        {CELLSUM "A1)", "E2"},
    });
}

// The model's vectors (gen_list_function_vectors.py): each token text
// evaluated and shown as the model shows it.
TEST_F(FunctionHandlers, ListFunctionVectors)
{
    std::ifstream file(std::string(KES_SOURCE_DIR) + "/tests/calcsys/eval/list_function_vectors.txt");
    ASSERT_TRUE(file.good());
    std::string line;
    int count = 0;
    while (std::getline(file, line)) {
        // Blank lines and lines starting with # are not counted as vectors.
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EvalText text;
        // The part before the tab is read as pairs of hex digits, so 7F20 becomes the two bytes 7F
        // and 20.
        for (std::size_t k = 0; k + 1 < tab; k += 2)
            text.push_back(static_cast<TokByte>(std::stoi(line.substr(k, 2), nullptr, 16)));
        // The file's texts have no end mark, and the evaluator needs the closing 0.
        text.push_back(0);
        SCOPED_TRACE(line);
        EXPECT_EQ(Show(Evaluate(text)), line.substr(tab + 1));
        EXPECT_EQ(HeapSlotsInUse(), 0);
        ++count;
    }
    // Without this, a file that is empty or cut short would pass with hardly a check made.
    EXPECT_GT(count, 200);
}

// These helpers work on number cells alone, so the test needs no fixture and no evaluator reset.
TEST(FunctionHandlerHelpers, BoundsAndPositiveReals)
{
    oneside_bcd cell{};
    MakeMaxBound(&cell);
    complex_bcd v{};
    v.re = cell;
    EXPECT_DOUBLE_EQ(AsDouble(v), 9.99999999999999e99);
    MakeMinBound(&v.re);
    EXPECT_DOUBLE_EQ(AsDouble(v), -9.99999999999999e99);
    struct Positive {
        const char* text;
        int positive;
    } cases[] = {{"1", 1}, {"0.5", 1}, {"0", 0}, {"-1", 0}, {"-0.5", 0}, {"1e-95", 0}, {"1e-50", 1}};
    // 1e-50 counts as positive but 1e-95 does not: a value that tiny is treated like 0.
    for (const Positive& c : cases) {
        SCOPED_TRACE(c.text);
        oneside_bcd x{};
        TextToValue(c.text, &x);
        EXPECT_EQ(IsPositiveReal(&x), c.positive);
    }
}

#undef MAXF
#undef MINF
#undef MEANF
#undef MEDIANF
#undef DDX
#undef D2DX
#undef SOLVE
#undef SIGMA
#undef FMIN
#undef FMAX
#undef SEQ
#undef AUGMENT
#undef LIST2MAT
#undef MAT2LIST
#undef DLIST
#undef MAT
#undef LIST
#undef LIST1
#undef LIST2
#undef IMAG
#undef LOGAB
#undef RNDFIX
#undef CELLSUM
#undef CELLIF
#undef PXLTEST
#undef GRAPH_Y
#undef GRAPH_R
#undef GRAPH_XT
#undef GRAPH_YT
#undef GRAPH_X
#undef FN

} // namespace
} // namespace function_handlers_test
