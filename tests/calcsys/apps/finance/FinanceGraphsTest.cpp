// The finance graphs: their pictures, windows and errors, the bar bound of a
// huge n, the graph screen's keys and the four traces' read-outs.
#include "calcsys/apps/finance/FinanceGraphs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/Amortization.h"
#include "calcsys/apps/finance/CashFlow.h"
#include "calcsys/apps/finance/FinanceDays.h"
#include "calcsys/apps/finance/FinanceFamilies.h"
#include "calcsys/apps/finance/FinanceScreen.h"
#include "calcsys/apps/finance/SimpleFormulas.h"
#include "calcsys/graph/GraphContext.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphPlot.h"
#include "calcsys/graph/GraphPointer.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/ShellRig.h"

namespace finance_graphs_test {

namespace {

// Result codes a graph function hands back when it refuses its input or is stopped. The tests
// compare them with the fixture's result, where 0 means the graph was left by a key and -1 that it
// has not returned.
constexpr int kBreakError = 1;
constexpr int kMaError = 3;
constexpr int kMemoryError = 4;
constexpr int kDimensionError = 9;
constexpr int kComplexInList = 25;
constexpr int kRangeError = 28;
// Setup item for the axis labels. The value 0 draws them and 1 leaves them out, so a test that
// compares a whole picture sets it first.
constexpr int kSetupLabel = 30;
constexpr const char* kGolden = KES_SOURCE_DIR "/tests/calcsys/apps/golden";

// Field values by field number.
using Fields = std::vector<std::pair<int, const char*>>;

// Fixture that puts finance values into memory, runs a graph screen on a key script and leaves the
// screen, the state and the result for checking. SetUp empties the finance folder, so a test
// starts without values from the test before it.
class FinanceGraphsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBoxResetRecord();
        SetCurrentFolder("@FINANCE");
        McsDeleteDirItems("@FINANCE");
        // Payment setting 1 is End mode and 0 is Begin mode. Tests that don't set it themselves
        // count on End.
        SetupSetByte(kSetupFinancePayment, 1);
    }
    void TearDown() override
    {
        SetupResetItem(kSetupFinancePayment);
        SetupResetItem(kSetupLabel);
        ListDelete(0, 1);
    }
    // Writes the finance memory by reading the present image, laying the given fields over it and
    // writing it back. Fields not named keep what the read brought in, so a case that depends on a
    // value has to name it. A failing ASSERT leaves this helper alone and the calling test goes
    // on.
    static void Store(const Fields& fields, int listWord = 1)
    {
        ASSERT_EQ(InitFinanceMemory(), kFinanceMemoryReady);
        std::uint8_t image[kFinanceMemorySize];
        ReadFinanceMemory(image);
        for (const auto& [field, text] : fields) {
            const oneside_bcd v = Num(text);
            // Values lie one after another, each kFinanceValueSize bytes long, so field 3 starts
            // at 3 * kFinanceValueSize.
            std::memcpy(image + field * kFinanceValueSize, v.b, kFinanceValueSize);
        }
        // The list number is a 16-bit word with its low byte first. 257 is stored as 1 and 1, and
        // a reader taking just the low byte would mistake it for list 1.
        image[kFinanceCashFlowList] = static_cast<std::uint8_t>(listWord & 0xFF);
        image[kFinanceCashFlowList + 1] = static_cast<std::uint8_t>(listWord >> 8);
        ASSERT_TRUE(FinanceWriteSucceeded(WriteFinanceMemory(image)));
    }
    static std::vector<std::uint8_t> Image()
    {
        std::vector<std::uint8_t> image(kFinanceMemorySize);
        ReadFinanceMemory(image.data());
        return image;
    }
    // Replaces list 1 by the given flows. The old list is deleted first, so its length can't carry
    // over into the new one.
    static void Flows(const std::vector<const char*>& flows)
    {
        ListDelete(0, 1);
        ASSERT_EQ(ListCreate(0, 1, static_cast<int>(flows.size())), 0);
        for (std::size_t k = 0; k < flows.size(); ++k) {
            // Zeroing the element clears the imaginary half and leaves a plain real number. List
            // elements count from 1, hence k + 1 below.
            complex_bcd v{};
            v.re = Num(flows[k]);
            ASSERT_EQ(ListSetElement(0, 1, static_cast<int>(k + 1), &v), 0);
        }
    }
    // A graph screen on its own, as its result screen opens it.
    ShellRig::Run Graph(int (*graph)(FinanceScreenState*), const KeyScript& keys)
    {
        // The result is assigned when the graph function returns. If the keys run out while the
        // screen is still waiting, the assignment is not reached and result keeps its former
        // value, -1 in a new fixture.
        return rig.RunScreen(
            [this, graph] {
                // A run that ran out of keys may have left SHIFT on.
                SetInputMode(INPUT_MODE_NORMAL);
                // A new state for each run, so that a key or trace value from an earlier graph
                // can't satisfy a later check.
                state = FinanceScreenState{};
                BeginFinanceCalc(&state);
                result = graph(&state);
                return result;
            },
            keys);
    }
    // Runs the whole finance application from its menu, for tests of where a graph returns to. The
    // scripts must therefore begin with the menu keys that lead to the graph.
    ShellRig::Run Main(const KeyScript& keys)
    {
        return rig.RunScreen(
            [] {
                SetCurrentFolder("@FINANCE");
                return FinancialMain(1, 0);
            },
            keys);
    }
    // A loan of 12 monthly payments: PM1 1, PM2 2.
    static void Loan() { Store({{0, "12"}, {1, "12"}, {2, "1000"}, {3, "-88.85"}, {4, "0"}, {5, "12"}, {6, "12"}, {7, "1"}, {8, "2"}}); }
    // PV is negative and FV positive, so bars stand on both sides of the zero line. With pmt "0"
    // the same graph comes out without payment bars, which the huge-n test uses as its background.
    static void Compound(const char* n, const char* pmt = "200")
    {
        Store({{0, n}, {1, "5"}, {2, "-1000"}, {3, pmt}, {4, "500"}, {5, "1"}, {6, "1"}});
    }
    static void Simple() { Store({{0, "90"}, {1, "7"}, {2, "1000"}}); }
    // Whether column x has a set pixel between rows top and bottom.
    static bool ColumnHasPixels(int x, int top, int bottom)
    {
        // Both rows are included, hence the + 1: rows 24 to 31 are 8 rows high.
        return Pixels(x, top, 1, bottom - top + 1).find('#') != std::string::npos;
    }

    ShellRig rig;
    FinanceScreenState state{};
    int result = -1;
};

// The text a read-out of the value reads back as: printed alone on a cleared
// screen (so compute it before the screen under test is drawn).
std::string Readout(const char* label, const oneside_bcd& value)
{
    // The expected text goes through the same printing and reading back as the screen under test,
    // so rounding and special characters come out alike on both sides.
    ClearVram();
    PrintTraceReadout(1, 1, label, &value);
    return ReadMiniLine(1, 1, 16);
}

TEST_F(FinanceGraphsTest, CompoundInterestEndModeBarsAndPicture)
{
    SetupSetByte(kSetupLabel, 0);
    Compound("3.5");
    Graph(CompoundGraph, KeyScript());
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "finance_compound_end"));
    // n = 3.5: 126 columns over 3.5, PMT bars at 1.5, 2.5 and 3.5 above the zero line (row 32).
    for (const int x : {55, 91, 127}) EXPECT_TRUE(ColumnHasPixels(x, 24, 31)) << x;
    // A time t falls on column 1 + 36t, as 126 / 3.5 = 36: 1.5 gives 55, 2.5 gives 91, 3.5 gives
    // 127. The empty neighbours show that a bar is one pixel wide, and 19, time 0.5, is free
    // because End mode pays at the end of a period.
    for (const int x : {19, 54, 56, 90, 92}) EXPECT_FALSE(ColumnHasPixels(x, 24, 31)) << x;
    EXPECT_TRUE(ColumnHasPixels(1, 33, 63)); // PV -1000 below
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    EXPECT_EQ(Show(w.xmin), Show("0"));
    EXPECT_EQ(Show(w.xmax), Show("3.5"));
    // The largest amount, PV with 1000, sets both limits. The window is symmetric, which puts zero
    // on row 32, midway between rows 1 and 63.
    EXPECT_EQ(Show(w.ymin), Show("-1000"));
    EXPECT_EQ(Show(w.ymax), Show("1000"));
    EXPECT_EQ(Show(w.xscale), Show("0"));
    EXPECT_EQ(SetupGetByte(34), 3);
    EXPECT_EQ(SetupGetByte(29), 1);
}

TEST_F(FinanceGraphsTest, CompoundInterestBeginModeBars)
{
    // With Label off: no "CASH" and "TIME".
    SetupSetByte(kSetupLabel, 1);
    // Begin mode moves each payment one period earlier, to 0.5, 1.5 and 2.5, which are columns 19,
    // 55 and 91.
    SetupSetByte(kSetupFinancePayment, 0);
    Compound("3.5");
    Graph(CompoundGraph, KeyScript());
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "finance_compound_bgn"));
    for (const int x : {19, 55, 91}) EXPECT_TRUE(ColumnHasPixels(x, 24, 31)) << x;
    for (const int x : {18, 20, 54, 90, 92, 126}) EXPECT_FALSE(ColumnHasPixels(x, 24, 31)) << x;
}

TEST_F(FinanceGraphsTest, CashFlowDiagram)
{
    SetupSetByte(kSetupLabel, 0);
    Store({{1, "10"}});
    Flows({"-1000", "500", "500", "500"});
    Graph(CashFlowGraph, KeyScript());
    EXPECT_EQ(result, -1); // still on the graph
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "finance_cash_flow"));
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    // Four flows give a window 4 wide, although the last flow belongs to time 3.
    EXPECT_EQ(Show(w.xmax), Show("4"));
}

TEST_F(FinanceGraphsTest, AmortizationLineAndInterestPixels)
{
    SetupSetByte(kSetupLabel, 0);
    Loan();
    Graph(AmortGraph, KeyScript());
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "finance_amortization"));
    // Row 1 is the top of the window, and ymax is the size of the payment, 88.85. The level
    // payment line therefore fills the row from column 1 to 127.
    EXPECT_EQ(Pixels(1, 1, 127, 1), std::string(127, '#')); // the payment level
    ViewWindow w{};
    ASSERT_EQ(VWinGet(&w), 0);
    EXPECT_EQ(Show(w.xmax), Show("12"));
    EXPECT_EQ(Show(w.ymin), Show("0"));
    EXPECT_EQ(Show(w.ymax), Show("88.85"));
}

TEST_F(FinanceGraphsTest, SimpleInterestThreeBars)
{
    SetupSetByte(kSetupLabel, 0);
    Simple();
    Graph(SimpleInterestGraph, KeyScript());
    EXPECT_TRUE(MatchesGoldenIn(kGolden, "finance_simple_interest"));
    EXPECT_TRUE(ColumnHasPixels(1, 1, 31));    // PV 1000 up
    EXPECT_TRUE(ColumnHasPixels(127, 33, 63)); // SFV down
    const std::vector<std::uint8_t> image = Image();
    oneside_bcd si{}, sfv{};
    // The graph leaves its computed SI and SFV in the state, and they must agree with the formulas
    // run directly on the same memory image. This call also fills si, which the last check reads.
    EXPECT_EQ(Show(state.firstGraphValue), Show(*SimpleInterest(image.data(), &si)));
    EXPECT_EQ(Show(state.secondGraphValue), Show(*SimpleFutureValue(image.data(), &sfv)));
    // 1000 * 7 % * 90 / 365 is 17.26027397..., negative because PV is positive. The literal stops
    // after ten digits, so the comparison stops after its 12 characters.
    EXPECT_EQ(Show(si).substr(0, 12), Show("-17.26027397").substr(0, 12));
}

TEST_F(FinanceGraphsTest, AxisLabelsFollowTheLabelSetting)
{
    // The test relies on End mode. In Begin mode the payment bar at time 0.5 would stand in column
    // 19 and reach up to about row 26, inside the first area checked below.
    Compound("3.5");
    SetupSetByte(kSetupLabel, 0);
    Graph(CompoundGraph, KeyScript());
    // The two areas where the labels stand, one above the zero line at the left and one below it
    // at the right. Nothing else of this graph reaches into them, so a set pixel there means a
    // label.
    const std::string labelled = Pixels(4, 12, 22, 16) + Pixels(104, 38, 23, 16);
    EXPECT_NE(labelled.find('#'), std::string::npos);
    SetupSetByte(kSetupLabel, 1);
    Graph(CompoundGraph, KeyScript());
    EXPECT_EQ(Pixels(4, 12, 22, 16).find('#'), std::string::npos);
    EXPECT_EQ(Pixels(104, 38, 23, 16).find('#'), std::string::npos);
}

TEST_F(FinanceGraphsTest, Errors)
{
    struct Case {
        const char* what;
        std::function<void()> setUp;
        int (*graph)(FinanceScreenState*);
        int error;
    };
    // Rows that look alike differ in the check they reach. List words 0, 27 and 257 are refused
    // although list 1 exists, and 257 shows that both bytes count. For the amortization graph,
    // payments of the wrong sign, a zero payment and n = 10000 give the Ma error, while n = 0.5
    // gives the range error.
    const Case cases[] = {
        {"all flows zero", [] { Store({}); Flows({"0", "0", "0"}); }, CashFlowGraph, kRangeError},
        {"no list", [] { Store({}); ListDelete(0, 1); }, CashFlowGraph, kDimensionError},
        {"list word 0", [] { Store({}, 0); Flows({"1", "2"}); }, CashFlowGraph, kDimensionError},
        {"list word 27", [] { Store({}, 27); Flows({"1", "2"}); }, CashFlowGraph, kDimensionError},
        {"list word 257", [] { Store({}, 257); Flows({"1", "2"}); }, CashFlowGraph, kDimensionError},
        {"n = 0", [] { Compound("0"); }, CompoundGraph, kRangeError},
        {"n < 0", [] { Compound("-2"); }, CompoundGraph, kRangeError},
        {"n past the window limit", [] { Compound("1E99"); }, CompoundGraph, kRangeError},
        {"one sign", [] { Store({{0, "12"}, {2, "1000"}, {3, "100"}, {7, "1"}, {8, "2"}}); }, AmortGraph, kMaError},
        {"no payment", [] { Store({{0, "12"}, {2, "1000"}, {3, "0"}, {7, "1"}, {8, "2"}}); }, AmortGraph, kMaError},
        {"n 10000", [] { Store({{0, "10000"}, {2, "1000"}, {3, "-1"}, {7, "1"}, {8, "2"}}); }, AmortGraph, kMaError},
        {"n 0.5", [] { Store({{0, "0.5"}, {2, "1000"}, {3, "-1"}, {7, "1"}, {8, "2"}}); }, AmortGraph, kRangeError},
        {"simple n = 0", [] { Store({{0, "0"}, {1, "7"}, {2, "1000"}}); }, SimpleInterestGraph, kRangeError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the window left by the case before, so each case starts without one.
        VWinDelete();
        c.setUp();
        Graph(c.graph, KeyScript());
        EXPECT_EQ(result, c.error);
    }
    // Before anything is drawn: the view window is not even written.
    VWinDelete();
    Store({{0, "12"}, {2, "1000"}, {3, "100"}, {7, "1"}, {8, "2"}});
    Graph(AmortGraph, KeyScript());
    ViewWindow w{};
    // A nonzero return means that there is no window to read, so the graph refused the values
    // before storing one.
    EXPECT_NE(VWinGet(&w), 0);
}

TEST_F(FinanceGraphsTest, CashFlowListErrors)
{
    Store({});
    ListDelete(0, 1);
    ASSERT_EQ(ListCreate(0, 1, 2), 0);
    complex_bcd v{};
    v.re = Num("1");
    v.im = Num("2");
    // The flag in the first byte of the real part marks the element as complex, so it is set along
    // with the imaginary part.
    v.re.b[0] |= kValueComplexFlag;
    ASSERT_EQ(ListSetElement(0, 1, 1, &v), 0);
    Graph(CashFlowGraph, KeyScript());
    EXPECT_EQ(result, kComplexInList);
}

TEST_F(FinanceGraphsTest, AmortizationWalkErrorIsShownAndGivesZero)
{
    // PM1 0 is no payment number: the walk refuses it after the line is drawn.
    Store({{0, "12"}, {1, "12"}, {2, "1000"}, {3, "-88.85"}, {5, "12"}, {6, "12"}, {7, "0"}, {8, "2"}});
    // EXIT is pressed once, for the error box. The graph function then returns 0 rather than the
    // error number, since the error has already been shown, and the caller sees an ordinary leave
    // by EXIT.
    Graph(AmortGraph, KeyScript().Press("EXIT"));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ErrorBoxLastError(), 8);
    EXPECT_EQ(state.key, static_cast<std::uint32_t>(KEY_CTRL_EXIT));
}

TEST_F(FinanceGraphsTest, BreakWhileDrawingBars)
{
    Compound("100");
    // AC is given while the program is computing, not while it waits for a key, so it has to be
    // noticed inside the drawing. An n of 100 gives that loop enough bars to be interrupted.
    const ShellRig::Run run = Graph(CompoundGraph, KeyScript().WhileRunning("AC", 20));
    // No dropped key means that AC was taken up while drawing. Otherwise the break result below
    // would prove nothing.
    EXPECT_EQ(run.runKeysDropped, 0);
    EXPECT_EQ(result, kBreakError);
}

// The PMT bars of a huge n: at most one per column, the picture of drawing
// every bar, and the drawing ends.
TEST_F(FinanceGraphsTest, HugeNDrawsEachColumnOnce)
{
    // Limit for drawing the reference bar by bar. From 123456789.25 upwards the values are checked
    // for the bar count alone, as a loop over each payment would take far too long.
    const oneside_bcd drawable = Num("1000");
    const char* const ns[] = {"9.99999999999999E97", "1E50", "1E97", "123456789.25", "300",
                              "127",                 "126.5", "126", "100",          "7.25"};
    for (const char* n : ns) {
        for (int bgn = 0; bgn <= 1; ++bgn) {
            SCOPED_TRACE(std::string(n) + (bgn ? " Bgn" : " End"));
            // The setup value runs opposite to bgn: 1 for End, 0 for Begin.
            SetupSetByte(kSetupFinancePayment, static_cast<std::uint8_t>(1 - bgn));
            Compound(n);
            GraphContext ctx{};
            int bars = 0;
            // Draws straight into a context without the screen's key loop, which gives access to
            // the bar count and the pixel planes.
            ASSERT_EQ(DrawCompoundGraph(Image().data(), &ctx, &bars), 0);
            // The graph is 127 columns wide, and the count may exceed that by two. For 1E50 this
            // shows that the loop goes by columns and not by payments.
            EXPECT_LE(bars, 127 + 2);
            oneside_bcd whole{};
            RealInt(&ctx.window.xmax, &whole);
            if (RealIsGreater(&whole, &drawable) == 1) continue;
            // The same graph without PMT bars, then every bar drawn one by one.
            Compound(n, "0");
            // Since PMT 200 is smaller than PV 1000, leaving it out does not change the window.
            // The reference has the same axes and the same PV and FV bars, and just the payments
            // are missing.
            GraphContext reference{};
            ASSERT_EQ(DrawCompoundGraph(Image().data(), &reference, &bars), 0);
            // Works out the bar positions on its own. For n = 7.25 the fraction is 0.25, the span
            // 7, the whole part 7 and the step 1. Begin mode starts at 0.25 and ends at 6.25, End
            // mode adds one step and runs from 1.25 to 7.25.
            oneside_bcd fraction{}, span{}, step{}, first{};
            RealFrac(&ctx.window.xmax, &fraction);
            RealSubtract(&ctx.window.xmax, &fraction, &span);
            RealDivide(&span, &whole, &step);
            first = fraction;
            if (!bgn) RealAdd(&first, &step, &first);
            const oneside_bcd pmt = Num("200"), zero = Num("0");
            int zeroRow = 0, row = 0;
            WindowToPixelY(&zero, &zeroRow, &reference.window);
            WindowToPixelY(&pmt, &row, &reference.window);
            // Each position is the first plus k times the step, not a running sum, so rounding
            // errors don't pile up over hundreds of bars. With n = 300 a step is 126 / 300 = 0.42
            // columns, so several bars fall on one column, which is where skipping repeats could
            // lose or shift a bar.
            for (int k = 0; k < ValueToLong(&whole); ++k) {
                oneside_bcd index{}, offset{}, at{};
                LongToValue(k, &index);
                RealMultiply(&index, &step, &offset);
                RealAdd(&first, &offset, &at);
                int column = 0;
                ASSERT_EQ(WindowToPixelX(&at, &column, &reference.window, 0), 0u);
                PlotGraphLine(column, zeroRow, column, row, reference.planes, kPenNormal, kArrNoScreen);
            }
            // Compares the pixel planes byte for byte, so one missing, extra or shifted bar fails
            // the test.
            EXPECT_EQ(std::memcmp(reference.planes, ctx.planes, sizeof ctx.planes), 0);
        }
    }
}

TEST_F(FinanceGraphsTest, QuitReturnsToTheMenuPageAndExitToTheInputScreen)
{
    Compound("3.5");
    // F2 and F5 lead to a compound interest result and F6 there opens the graph. EXIT on the graph
    // goes back to the input screen, past the result screen.
    Main(KeyScript().Keys("F2 F5 F6 EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Compound Interest:End");
    // SHIFT EXIT is QUIT, and it has to pass through the result and input screens up to the menu
    // page.
    Main(KeyScript().Keys("F2 F5 F6 SHIFT EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Financial(1/2)");
    // F6 on the graph itself acts like EXIT.
    Main(KeyScript().Keys("F2 F5 F6 F6"));
    EXPECT_EQ(ReadTextLine(1), "Compound Interest:End");
    Simple();
    Main(KeyScript().Keys("F1 F1 F6 EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Simple Interest:365");
    Store({{1, "10"}});
    Flows({"-1000", "500", "500", "500"});
    Main(KeyScript().Keys("F3 F1 F6 SHIFT EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Financial(1/2)");
    Loan();
    Main(KeyScript().Keys("F4 F1 F6 EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Amortization:End");
    // An error of the graph shows over the result screen, which then closes.
    Compound("0");
    Main(KeyScript().Keys("F2 F5 F6"));
    EXPECT_EQ(ErrorBoxLastError(), kRangeError);
}

TEST_F(FinanceGraphsTest, ShiftAndOptionShowAndHideTheBar)
{
    Compound("3.5");
    Graph(CompoundGraph, KeyScript());
    // The picture without a menu bar is the reference. The bar covers the bottom of the graph, so
    // hiding it must bring back the pixels beneath.
    const std::string graph = VramToPbm();
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"", "", "", "", "", ""}));
    // The script ends with the bar showing, so the run stops there and the bar can be read from
    // the screen.
    Graph(CompoundGraph, KeyScript().Press("SHIFT"));
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"", "", "VWin", "", "", "G<>T"}));
    Graph(CompoundGraph, KeyScript().Keys("SHIFT SHIFT"));
    EXPECT_EQ(VramToPbm(), graph);
    Graph(CompoundGraph, KeyScript().Press("OPTN"));
    EXPECT_EQ(ReadMenuBar()[0], "PICT");
    Graph(CompoundGraph, KeyScript().Keys("OPTN OPTN EXIT"));
    EXPECT_EQ(VramToPbm(), graph);
    // F6 of the shift bar leaves the graph; the menus are as they were.
    const int shown = ShownMenuId();
    std::int16_t modes[6] = {};
    SaveMenuModes(modes);
    // A mask other than 8, so that the 8 found afterwards must have been set by the graph.
    SetKeyMenuMask(231);
    Graph(CompoundGraph, KeyScript().Keys("SHIFT F6"));
    EXPECT_EQ(GetKeyMenuMask(), 8);
    std::int16_t after[6] = {};
    SaveMenuModes(after);
    EXPECT_EQ(std::memcmp(modes, after, sizeof modes), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(state.key, static_cast<std::uint32_t>(KEY_CTRL_EXIT));
    EXPECT_EQ(ShownMenuId(), shown);
    EXPECT_EQ(MenuBarDrawing, 1);
}

// Every way out of a graph screen leaves the key-menu mask at 8 and puts the
// set selectors, menu slot 0 and the bar drawing back, whatever the mask was
// on the way in.
TEST_F(FinanceGraphsTest, EveryWayOutLeavesMaskEightAndRestoresTheMenus)
{
    constexpr std::uint32_t kExit = KEY_CTRL_EXIT;
    constexpr std::uint32_t kQuit = KEY_CTRL_QUIT;
    struct Case {
        const char* n;
        const char* keys;
        int result;
        std::uint32_t key; // the state's key when the graph returned
    };
    // QUIT is passed on when pressed on the graph itself, but within a trace it ends the trace and
    // the graph leaves with EXIT. In the rows with -1 the graph function does not return, and the
    // menus must be put back all the same.
    const Case cases[] = {
        {"3.5", "EXIT", 0, kExit},
        {"3.5", "SHIFT EXIT", 0, kQuit},
        {"3.5", "F6", 0, kExit},
        {"3.5", "SHIFT F6", 0, kExit},
        {"3.5", "F1 EXIT", 0, kExit},
        {"3.5", "F1 RIGHT SHIFT EXIT", 0, kExit},
        {"3.5", "OPTN EXIT EXIT", 0, kExit},
        {"0", "", kRangeError, 0},
        // Unwound by a task switch: on the graph, its bar, its trace.
        {"3.5", "", -1, 0},
        {"3.5", "OPTN", -1, 0},
        {"3.5", "F1 RIGHT", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.n) + " / " + c.keys);
        Compound(c.n);
        std::int16_t modes[6] = {};
        SaveMenuModes(modes);
        // Takes the record pointer of slot 0. The later comparison is by address, so the same
        // record has to be back in the slot, not one with equal contents.
        const MenuRecord* slot = nullptr;
        SaveMenuSlots(0, 0, &slot);
        const int shown = ShownMenuId();
        SetKeyMenuMask(231);
        // Graph does not reset result, so without this the rows expecting -1 would see the 0 of an
        // earlier row.
        result = -1;
        Graph(CompoundGraph, KeyScript().Keys(c.keys));
        EXPECT_EQ(result, c.result);
        // The key has a meaning just for a graph left by a key. The 0 in the other rows is a
        // filler and is not compared.
        if (c.result == 0) {
            EXPECT_EQ(state.key, c.key);
        }
        EXPECT_EQ(GetKeyMenuMask(), 8);
        std::int16_t after[6] = {};
        SaveMenuModes(after);
        EXPECT_EQ(std::memcmp(modes, after, sizeof modes), 0);
        const MenuRecord* slotAfter = nullptr;
        SaveMenuSlots(0, 0, &slotAfter);
        EXPECT_EQ(slotAfter, slot);
        EXPECT_EQ(ShownMenuId(), shown);
        EXPECT_EQ(MenuBarDrawing, 1);
    }
}

TEST_F(FinanceGraphsTest, PictureStoreAndRecall)
{
    Compound("3.5");
    Graph(CompoundGraph, KeyScript().Keys("OPTN F1 F1 3 EXE EXIT"));
    // A picture row takes 16 bytes, with the leftmost pixel in the highest bit. Row 28, column 55
    // is byte 28 * 16 + 6 = 454, and 55 % 8 = 7 gives the mask 0x01.
    const std::uint8_t* picture = PictGetPointer(3);
    ASSERT_NE(picture, nullptr);
    // The PMT bar at 1.5 (column 55) is in the picture.
    EXPECT_NE(picture[28 * 16 + 55 / 8] & (0x80 >> (55 % 8)), 0);
    Simple();
    Graph(SimpleInterestGraph, KeyScript());
    // The simple interest graph has nothing in column 55 by itself, so pixels found there after
    // the recall come from the stored picture.
    EXPECT_FALSE(ColumnHasPixels(55, 24, 31));
    Graph(SimpleInterestGraph, KeyScript().Keys("OPTN F1 F2 3 EXE"));
    EXPECT_TRUE(ColumnHasPixels(55, 24, 31));
}

// The points lie in the upper half, so the pointer leaves the read-outs alone.
TEST_F(FinanceGraphsTest, CompoundTraceReadouts)
{
    // PV is positive here, unlike in Compound, which makes the three bars point upwards.
    Store({{0, "3.5"}, {1, "5"}, {2, "1000"}, {3, "200"}, {4, "500"}, {5, "1"}, {6, "1"}});
    struct Case {
        const char* keys;
        std::string line;
    };
    // The trace has three points, PV, PMT and FV, although n = 3.5 draws three payment bars: PMT
    // counts as one point. It wraps at both ends, so LEFT from PV gives FV and a third RIGHT gives
    // PV again.
    const std::vector<Case> cases = {
        {"F1", Readout("   PV=", Num("1000"))},
        {"F1 RIGHT", Readout("  PMT=", Num("200"))},
        {"F1 RIGHT RIGHT", Readout("   FV=", Num("500"))},
        {"F1 LEFT", Readout("   FV=", Num("500"))},
        {"F1 RIGHT RIGHT RIGHT", Readout("   PV=", Num("1000"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Graph(CompoundGraph, KeyScript().Keys(c.keys));
        EXPECT_EQ(ReadMiniLine(8, 1, 16), c.line);
        EXPECT_EQ(ReadMiniLine(8, 17, 32), ""); // the right half blanked
    }
    // QUIT ends the trace, and the graph leaves with EXIT.
    Graph(CompoundGraph, KeyScript().Keys("F1 SHIFT EXIT"));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(state.key, static_cast<std::uint32_t>(KEY_CTRL_EXIT));
}

TEST_F(FinanceGraphsTest, CashFlowAndSimpleInterestTraceReadouts)
{
    const std::string last = Readout("   CF=", Num("250"));
    const std::string second = Readout("   CF=", Num("500"));
    // Both literals are the values rounded to ten digits, which read out the same as the longer
    // computed values.
    const std::string si = Readout("   SI=", Num("-17.26027397"));
    const std::string sfv = Readout("  SFV=", Num("-1017.260274"));
    Store({{1, "10"}});
    Flows({"-1000", "500", "250"});
    Graph(CashFlowGraph, KeyScript().Keys("F1 RIGHT RIGHT"));
    EXPECT_EQ(ReadMiniLine(8, 1, 16), last);
    // The first LEFT wraps from flow 1 to flow 3, the second goes on to flow 2, which is 500.
    Graph(CashFlowGraph, KeyScript().Keys("F1 LEFT LEFT"));
    EXPECT_EQ(ReadMiniLine(8, 1, 16), second);
    Simple();
    Graph(SimpleInterestGraph, KeyScript().Keys("F1 RIGHT"));
    EXPECT_EQ(ReadMiniLine(8, 1, 16), si);
    Graph(SimpleInterestGraph, KeyScript().Keys("F1 LEFT"));
    EXPECT_EQ(ReadMiniLine(8, 1, 16), sfv);
    // Leaving the trace leaves the graph with EXIT.
    Graph(SimpleInterestGraph, KeyScript().Keys("F1 EXIT"));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(state.key, static_cast<std::uint32_t>(KEY_CTRL_EXIT));
}

// The trace's continued and restarted walks give what direct walks give. At
// 50 % a month the interest stays high on the graph, clear of the read-outs.
TEST_F(FinanceGraphsTest, AmortizationTraceMatchesDirectWalks)
{
    // 600 % a year with 12 payments is 50 % a month. The first interest is 500 of the 503.88 paid,
    // so repayment starts with just 3.88.
    const auto loan = [] {
        Store({{0, "12"}, {1, "600"}, {2, "1000"}, {3, "-503.88"}, {4, "0"}, {5, "12"}, {6, "12"}, {7, "1"}, {8, "2"}});
    };
    // Gives the interest or principal of one payment by a walk of its own from the start of the
    // loan, without the trace's intermediate state.
    const auto direct = [&loan](int period, std::uint32_t command) {
        loan();
        std::vector<std::uint8_t> image = Image();
        const oneside_bcd pm1 = Num(std::to_string(period).c_str());
        // PM1 is changed in the local copy alone; the stored loan, which the graph will read,
        // keeps PM1 at 1.
        std::memcpy(image.data() + kFinanceFirstPaymentField * kFinanceValueSize, pm1.b, kFinanceValueSize);
        TvmWork work{};
        work.command = command;
        oneside_bcd r{};
        EXPECT_EQ(Amortize(image.data(), &r, &work, nullptr), 0);
        return r;
    };
    struct Case {
        const char* keys;
        int period;
    };
    // RIGHT can carry on from the payment already reached, while LEFT and the wrap from 12 to 1
    // need a walk from the beginning. The mixed rows check that a step forward is still right
    // after such a restart.
    const Case cases[] = {{"F1", 1},          {"F1 RIGHT", 2},      {"F1 RIGHT RIGHT RIGHT", 4},
                          {"F1 LEFT", 12},    {"F1 LEFT LEFT", 11}, {"F1 RIGHT RIGHT LEFT", 2},
                          {"F1 LEFT RIGHT", 1}, {"F1 LEFT RIGHT RIGHT", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const std::string interest = Readout("  INT=", direct(c.period, kFinanceInterestPart));
        const std::string principal = Readout("  PRN=", direct(c.period, kFinancePrincipal));
        const std::string n = Readout("    n=", Num(std::to_string(c.period).c_str()));
        loan();
        Graph(AmortGraph, KeyScript().Keys(c.keys));
        EXPECT_EQ(ReadMiniLine(7, 1, 16), n);
        EXPECT_EQ(ReadMiniLine(8, 1, 16), interest);
        // The right half ends short of the last column, above the x axis.
        std::string right = ReadMiniLine(8, 17, 32);
        while (!right.empty() && (right.back() == '?' || right.back() == ' ')) right.pop_back();
        EXPECT_EQ(right, principal);
    }
}

// Read-outs by their literal text: the label, the value without its leading
// blanks, the minus sign its own character ({87} as read back), "ERROR" for
// an error value, in the left or right half of the line,
// and the 16 cells padded so that a longer read-out under it is wiped.
TEST_F(FinanceGraphsTest, ReadoutTexts)
{
    // The read-out shows the plain word ERROR for an error value, without its number.
    oneside_bcd error{};
    MakeErrorValue(kMaError, &error);
    struct Case {
        int column;
        const char* label;
        oneside_bcd value;
        const char* text;
    };
    // Rows without a text have long values whose exact form is left open. They check that the
    // print stays within its 16 cells.
    const Case cases[] = {
        {1, "   PV=", Num("1000"), "   PV=1000"},     {1, "  PMT=", Num("-200"), "  PMT={87}200"},
        {17, "  PRN=", Num("12.5"), "  PRN=12.5"},    {1, "   FV=", error, "   FV=ERROR"},
        {17, "  SFV=", Num("0"), "  SFV=0"},          {1, "    n=", Num("7"), "    n=7"},
        // Values in exponent form: their texts stay in their own half.
        {1, "  INT=", Num("-1.23456789E-99"), nullptr},  {17, "  PRN=", Num("-987654321.123"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ClearVram();
        // Fills the 16 cells with eights first. A read-out that failed to pad its text would leave
        // some of them behind, and they would show up after the value.
        PrintMiniAt(c.column, 8, "8888888888888888", 0);
        PrintTraceReadout(c.column, 8, c.label, &c.value);
        if (c.text != nullptr) {
            EXPECT_EQ(ReadMiniLine(8, c.column, c.column + 15), c.text);
        }
        // The other half of the line is untouched.
        EXPECT_EQ(ReadMiniLine(8, c.column == 1 ? 17 : 1, c.column == 1 ? 32 : 16), "");
    }
}

// Points run from 1 to the count. 30020 steps back and 30021 forward, wrapping at the ends: 1 of 3
// goes back to 3, and 3 of 3 goes on to 1. With a single point a step stays on it.
TEST(FinanceGraphsHelpersTest, StepTracePointWraps)
{
    EXPECT_EQ(StepTracePoint(1, 3, 30020), 3);
    EXPECT_EQ(StepTracePoint(3, 3, 30021), 1);
    EXPECT_EQ(StepTracePoint(2, 3, 30021), 3);
    EXPECT_EQ(StepTracePoint(2, 3, 30020), 1);
    EXPECT_EQ(StepTracePoint(1, 1, 30021), 1);
    // A key that is neither of the two steps leaves the point where it is.
    EXPECT_EQ(StepTracePoint(2, 3, 30004), 2);
}

} // namespace
} // namespace finance_graphs_test
