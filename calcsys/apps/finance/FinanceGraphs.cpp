// The finance graphs' windows and drawings, and the trace helpers.
#include "calcsys/apps/finance/FinanceGraphs.h"

#include <cstring>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/Amortization.h"
#include "calcsys/apps/finance/CashFlow.h"
#include "calcsys/apps/finance/FinanceDays.h"
#include "calcsys/apps/finance/FinanceScreen.h"
#include "calcsys/apps/finance/SimpleFormulas.h"
#include "calcsys/graph/GraphContext.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphPlot.h"
#include "calcsys/graph/GraphPointer.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/Sketch.h"
#include "calcsys/graph/ZoomWindow.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/TextGrid.h"

namespace finance_graphs {
namespace {

// Turns a finance memory image into a picture in the graph planes. Each drawing reads its fields
// from the image, derives a window that holds the values, stores it as the view window and only
// then prepares the context, because the preparation loads that stored window back. The pixel
// conversions read the context's window, so nothing can be plotted before this order is complete.
// Failures travel up as error codes, and a drawing stops at the first one with its earlier lines
// left in the planes. The trace helpers at the end serve the key loop that runs over a finished
// graph.
constexpr int kSetupAxes = 29;
constexpr int kSetupLabel = 30;
constexpr std::uint8_t kAxesOff = 1;
constexpr std::uint8_t kDualScreenOff = 3;
constexpr int kCurrentListFile = 0;
constexpr int kLastList = 26;
constexpr int kFirstColumn = 1;
constexpr int kLastColumn = 127;
constexpr int kReadoutCells = 16;
// The amortization walk runs at most this many payments.
constexpr int kLastPayment = 9999;

oneside_bcd Number(std::int32_t n)
{
    oneside_bcd v{};
    LongToValue(n, &v);
    return v;
}

oneside_bcd Zero()
{
    oneside_bcd v{};
    RealZero(&v);
    return v;
}

using real_cell::IsZeroForm;

// The larger of |a| and |b| (an error value wins, so the window refuses it).
oneside_bcd LargerMagnitude(const oneside_bcd& a, const oneside_bcd& b)
{
    oneside_bcd x{}, y{};
    RealAbs(&a, &x);
    RealAbs(&b, &y);
    if (ValueErrorCode(&x) != 0) return x;
    if (ValueErrorCode(&y) != 0) return y;
    // Magnitudes are compared, so -500 and 300 give 500; equal ones give the first.
    return RealIsLess(&x, &y) == 1 ? y : x;
}

// The window from 0 to xmax and from -m to m.
int SymmetricWindow(const oneside_bcd& xmax, const oneside_bcd& m)
{
    // m has to be a magnitude, since its negation becomes the lower bound. With m = 500 the window
    // runs from -500 to 500 and y = 0 lies halfway up; m = 0 leaves no height and SetFinanceWindow
    // refuses it.
    const oneside_bcd xmin = Zero();
    oneside_bcd low{};
    RealNegate(&m, &low);
    return SetFinanceWindow(&xmin, &xmax, &low, &m);
}

// The pixel of a window point; false when it is off the screen or no number.
bool Pixel(const GraphContext* ctx, const oneside_bcd& x, const oneside_bcd& y, int* column, int* row)
{
    // Error values are turned away before the conversions see them.
    if (ValueErrorCode(&x) != 0 || ValueErrorCode(&y) != 0) return false;
    // Both conversions give 0 for a point on the screen. When x fails, y is not converted, so *row
    // keeps its old content and callers must not use either output after false.
    return WindowToPixelX(&x, column, &ctx->window, ctx->arrangement) == 0 &&
           WindowToPixelY(&y, row, &ctx->window) == 0;
}

// A bar: the column line from y = 0 to y at x; 0, or the failure code when
// either end has no pixel.
int Bar(GraphContext* ctx, const oneside_bcd& x, const oneside_bcd& y, int failure)
{
    int column = 0, row = 0, zeroColumn = 0, zeroRow = 0;
    // The foot of the bar is converted separately to find the row of y = 0. A negative y puts its
    // end on the other side of that row, so money paid out and money received point in opposite
    // directions.
    if (!Pixel(ctx, x, y, &column, &row) || !Pixel(ctx, x, Zero(), &zeroColumn, &zeroRow)) return failure;
    PlotGraphLine(column, zeroRow, column, row, ctx->planes, kPenNormal, ctx->arrangement);
    return 0;
}

// The zero line across the graph, with SET UP's axes off.
int ZeroLine(GraphContext* ctx, int failure)
{
    int column = 0, row = 0;
    // Only the row is wanted here; xmin merely supplies an x that lies in the window. The line
    // then spans the fixed columns 1 to 127.
    if (!Pixel(ctx, ctx->window.xmin, Zero(), &column, &row)) return failure;
    PlotGraphLine(kFirstColumn, row, kLastColumn, row, ctx->planes, kPenNormal, ctx->arrangement);
    return 0;
}

int Prepare(GraphContext* ctx, bool axesOff)
{
    // This must come before the preparation, which loads the SET UP values into the context. The
    // amortization graph passes false and so keeps the user's own axes setting.
    if (axesOff) SetupSetByte(kSetupAxes, kAxesOff);
    return PrepareFinanceGraph(ctx);
}

// The compound-interest PMT bars: int(n) bars from `first`, one step apart.
// Every PMT bar has the same height, so bars that fall into a column already
// drawn add nothing: with a step narrower than a column every column between
// the first and the last bar's is drawn once, so a huge n draws at most 127
// bars and ends.
int PaymentBars(GraphContext* ctx, const oneside_bcd& first, const oneside_bcd& step, const oneside_bcd& count,
                const oneside_bcd& pmt, int* bars)
{
    int zeroColumn = 0, zeroRow = 0, row = 0, column = 0;
    // The top row and the zero row are found once from the first bar and serve all the bars.
    if (!Pixel(ctx, first, pmt, &column, &row) || !Pixel(ctx, first, Zero(), &zeroColumn, &zeroRow)) return kErrMath;
    // Rounding aside a step of a column or more means at most 126 bars; the
    // count check keeps the bound whatever the digits say.
    const oneside_bcd manyBars = Number(kLastColumn);
    // Chooses between filling columns and placing bars one by one. For n = 360 a column is
    // 360/126, about 2.86 wide, and the step is 1, so the columns are filled. For n = 12 a column
    // is about 0.095 wide and each bar gets its own place.
    if (RealIsLess(&step, &ctx->window.xdot) == 1 || RealIsGreater(&count, &manyBars) == 1) {
        oneside_bcd lastIndex{}, offset{}, last{};
        const oneside_bcd one = Number(1);
        // The last bar stands count - 1 steps after the first: with first = 1, step = 1 and count
        // = 360 it is at 1 + 359 = 360.
        RealSubtract(&count, &one, &lastIndex);
        RealMultiply(&lastIndex, &step, &offset);
        RealAdd(&first, &offset, &last);
        int lastColumn = 0, lastRow = 0;
        if (!Pixel(ctx, last, pmt, &lastColumn, &lastRow)) return kErrMath;
        for (int c = column; c <= lastColumn; ++c) {
            PlotGraphLine(c, zeroRow, c, row, ctx->planes, kPenNormal, ctx->arrangement);
            ++*bars;
            // AC is polled after each bar, so a break leaves the bars so far in the planes and
            // counted in *bars.
            if (BreakPressed() != 0) return kErrBreak;
        }
        return 0;
    }
    // The count is at most 127 here, because larger ones took the branch above, so the conversion
    // to an integer cannot overflow.
    const std::int32_t total = ValueToLong(&count);
    // No bar has column -1, so the first one is always drawn.
    int drawn = -1;
    for (std::int32_t k = 0; k < total; ++k) {
        oneside_bcd index = Number(k), offset{}, x{};
        // Each position is computed from its index instead of by repeated adding, which keeps
        // rounding errors from piling up along the axis.
        RealMultiply(&index, &step, &offset);
        RealAdd(&first, &offset, &x);
        if (!Pixel(ctx, x, pmt, &column, &row)) return kErrMath;
        if (column != drawn) {
            PlotGraphLine(column, zeroRow, column, row, ctx->planes, kPenNormal, ctx->arrangement);
            drawn = column;
            ++*bars;
        }
        if (BreakPressed() != 0) return kErrBreak;
    }
    return 0;
}

} // namespace
} // namespace finance_graphs

int SetFinanceWindow(const oneside_bcd* xmin, const oneside_bcd* xmax, const oneside_bcd* ymin,
                     const oneside_bcd* ymax)
{
    ViewWindow w{};
    // The INIT preset is written only when the first read fails, and the item is then read again.
    // Starting from the stored item matters because the members not assigned below keep its
    // values.
    if (VWinGet(&w) != 0 && (VWinSetInit(1) != 0 || VWinGet(&w) != 0)) return kErrMemory;
    w.xmin = *xmin;
    w.xmax = *xmax;
    RealZero(&w.xscale);
    w.ymin = *ymin;
    w.ymax = *ymax;
    RealZero(&w.yscale);
    oneside_bcd width{}, dot{};
    RealSubtract(xmax, xmin, &width);
    // 127 columns have 126 gaps between them, so a width of 12 gives a dot of 12/126, about
    // 0.0952.
    const oneside_bcd fullColumns = finance_graphs::Number(126);
    RealDivide(&width, &fullColumns, &dot);
    RealCleanNoise(&dot, &w.xdot);
    // The divisor 62 serves twice: for the dot of the half-width screen and, further down, for the
    // height of one row.
    const oneside_bcd columns = finance_graphs::Number(62);
    RealDivide(&width, &columns, &dot);
    RealCleanNoise(&dot, &w.halfXdot);
    oneside_bcd height{}, ydot{};
    RealSubtract(ymax, ymin, &height);
    RealDivide(&height, &columns, &ydot);
    // The row height is only tested, not stored. It is zero when the Y range is empty, for
    // instance when all the amounts are zero. Both tests precede VWinSet, so a refused window does
    // not replace the stored one.
    if (finance_graphs::IsZeroForm(ydot) || CheckViewWindow(&w) != 0) return kErrRange;
    return VWinSet(&w) != 0 ? static_cast<int>(kErrMemory) : 0;
}

int PrepareFinanceGraph(GraphContext* ctx)
{
    // Written before LoadGraphSettings so that the context picks up the single-screen setting.
    SetupSetByte(SETUP_DUAL_SCREEN, finance_graphs::kDualScreenOff);
    LoadGraphSettings(ctx);
    // Keeps the low four bits of the first mode byte; the next line clears three flags in the
    // second and leaves its other bits alone.
    ctx->mode0 = static_cast<std::uint8_t>(ctx->mode0 & 0x0F);
    ctx->mode1 = static_cast<std::uint8_t>(ctx->mode1 & ~(kMode1Derivative | kMode1Label | kMode1Simul));
    ctx->arrangement = 0;
    // Loads what SetFinanceWindow stored, so a caller must have set its window before coming here.
    if (const int e = LoadViewWindow(ctx, 1); e != 0) return e;
    if (PrepareGraphPlanes(ctx) != 0) return kErrBreak;
    RefreshGraphScreen(ctx);
    return 0;
}

int DrawCompoundGraph(const std::uint8_t* image, GraphContext* ctx, int* bars)
{
    using namespace finance_graphs;
    *bars = 0;
    const oneside_bcd n = FinanceFieldValue(image, kFinanceN);
    const oneside_bcd pv = FinanceFieldValue(image, kFinancePresentValue);
    const oneside_bcd pmt = FinanceFieldValue(image, kFinancePayment);
    const oneside_bcd fv = FinanceFieldValue(image, kFinanceFutureValue);
    const oneside_bcd zero = Zero();
    // n becomes xmax over an xmin of 0, so it has to be a number above zero.
    if (ValueErrorCode(&n) != 0 || RealIsLessEqual(&n, &zero) == 1) return kErrRange;
    // The largest of the three magnitudes bounds the window, so each bar fits: PV = -1000, PMT =
    // 50 and FV = 200 give -1000 to 1000.
    if (const int e = SymmetricWindow(n, LargerMagnitude(LargerMagnitude(pv, pmt), fv)); e != 0) return e;
    if (const int e = Prepare(ctx, true); e != 0) return e;
    if (const int e = ZeroLine(ctx, kErrMath); e != 0) return e;
    const GraphWindow& w = ctx->window;
    if (const int e = Bar(ctx, w.xmin, pv, kErrMath); e != 0) return e;
    ++*bars;
    const oneside_bcd one = Number(1);
    // Up to one period there is a single payment, at the right edge. The other branch divides by
    // int(n), which would be zero for n = 0.5.
    if (RealIsLessEqual(&n, &one) == 1) {
        if (const int e = Bar(ctx, w.xmax, pmt, kErrMath); e != 0) return e;
        ++*bars;
    } else {
        oneside_bcd whole{}, fraction{}, span{}, step{}, first{};
        // The broken part of n is placed at the start of the axis and the whole periods share the
        // rest. For n = 5.5 the span is 5, the step 1 and the first bar stands at 0.5.
        // CompoundGraph repeats this arithmetic for its trace, so both must change together.
        RealInt(&n, &whole);
        RealFrac(&n, &fraction);
        RealSubtract(&w.xmax, &w.xmin, &span);
        RealSubtract(&span, &fraction, &span);
        RealDivide(&span, &whole, &step);
        RealAdd(&w.xmin, &fraction, &first);
        // With the payment setting 1 the bars move one step right, in the example to 1.5 through
        // 5.5, and the last one shares its column with FV.
        if (SetupGet(kSetupFinancePayment) == 1) RealAdd(&first, &step, &first);
        if (const int e = PaymentBars(ctx, first, step, whole, pmt, bars); e != 0) return e;
    }
    if (const int e = Bar(ctx, w.xmax, fv, kErrMath); e != 0) return e;
    ++*bars;
    return 0;
}

int DrawCashFlowGraph(const std::uint8_t* image, GraphContext* ctx, int* bars)
{
    using namespace finance_graphs;
    *bars = 0;
    // A list number outside 1-26, as an image may hold it, names no list.
    const int word = image[kFinanceCashFlowList] | image[kFinanceCashFlowList + 1] << 8;
    if (word < 1 || word > kLastList) return kErrDimension;
    const int list = word;
    // Only the real parts are read below, so a complex list is refused first.
    if (ListIsReal(kCurrentListFile, list) == 0) return kErrComplexInList;
    const int count = ListGetSize(kCurrentListFile, list);
    if (count <= 0) return kErrDimension;
    complex_bcd element{};
    if (ListGetElement(kCurrentListFile, list, 1, &element) != 0) return kErrMemory;
    // The extremes start from the first element, not from zero, and the loop goes on with the
    // second. Taking both lets the larger magnitude win whatever its sign: -1000, 300 and 400 give
    // 1000.
    oneside_bcd largest = element.re, smallest = element.re;
    for (int k = 2; k <= count; ++k) {
        if (ListGetElement(kCurrentListFile, list, k, &element) != 0) return kErrMemory;
        if (RealIsGreater(&element.re, &largest) == 1) largest = element.re;
        if (RealIsLess(&element.re, &smallest) == 1) smallest = element.re;
        if (BreakPressed() != 0) return kErrBreak;
    }
    const oneside_bcd xmax = Number(count);
    if (const int e = SymmetricWindow(xmax, LargerMagnitude(largest, smallest)); e != 0) return e;
    if (const int e = Prepare(ctx, true); e != 0) return e;
    if (const int e = ZeroLine(ctx, kErrMemory); e != 0) return e;
    oneside_bcd step{};
    // The window is count wide but holds count - 1 intervals, so that the first bar stands on the
    // left edge and the last on the right: five flows give a step of 5/4 = 1.25 and bars at 0,
    // 1.25, 2.5, 3.75 and 5. A single flow uses one interval to avoid dividing by zero and stands
    // at 0.
    const oneside_bcd intervals = Number(count == 1 ? 1 : count - 1);
    RealDivide(&ctx->window.xmax, &intervals, &step);
    for (int k = 0; k < count; ++k) {
        // List elements count from 1 while the bar index counts from 0.
        if (ListGetElement(kCurrentListFile, list, k + 1, &element) != 0) return kErrMemory;
        oneside_bcd index = Number(k), x{};
        RealMultiply(&index, &step, &x);
        if (const int e = Bar(ctx, x, element.re, kErrMemory); e != 0) return e;
        ++*bars;
        if (BreakPressed() != 0) return kErrBreak;
    }
    return 0;
}

int DrawSimpleInterestGraph(const std::uint8_t* image, GraphContext* ctx, oneside_bcd* si, oneside_bcd* sfv,
                            int* bars)
{
    using namespace finance_graphs;
    *bars = 0;
    // The results go straight to the caller's cells, which the trace reads later. A failed formula
    // leaves its error code inside the value, and it is returned before the view window is
    // touched.
    SimpleInterest(image, si);
    if (const unsigned e = ValueErrorCode(si); e != 0) return static_cast<int>(e);
    SimpleFutureValue(image, sfv);
    if (const unsigned e = ValueErrorCode(sfv); e != 0) return static_cast<int>(e);
    const oneside_bcd n = FinanceFieldValue(image, kFinanceN);
    const oneside_bcd pv = FinanceFieldValue(image, kFinancePresentValue);
    if (const int e = SymmetricWindow(n, LargerMagnitude(LargerMagnitude(pv, *si), *sfv)); e != 0) return e;
    if (const int e = Prepare(ctx, true); e != 0) return e;
    if (const int e = ZeroLine(ctx, kErrMath); e != 0) return e;
    if (const int e = Bar(ctx, ctx->window.xmin, pv, kErrMath); e != 0) return e;
    ++*bars;
    // SFV and SI stand in the same column at n. With equal signs the shorter bar lies inside the
    // longer one, yet both are counted.
    if (const int e = Bar(ctx, n, *sfv, kErrMath); e != 0) return e;
    ++*bars;
    if (const int e = Bar(ctx, n, *si, kErrMath); e != 0) return e;
    ++*bars;
    return 0;
}

int DrawAmortGraph(const std::uint8_t* image, GraphContext* ctx, int* walkError)
{
    using namespace finance_graphs;
    *walkError = 0;
    const oneside_bcd n = FinanceFieldValue(image, kFinanceN);
    const oneside_bcd pv = FinanceFieldValue(image, kFinancePresentValue);
    const oneside_bcd pmt = FinanceFieldValue(image, kFinancePayment);
    oneside_bcd whole{};
    // The axis ends at the whole part of n, so n = 9999.5 passes the limit below and is drawn up
    // to 9999.
    RealInt(&n, &whole);
    const oneside_bcd one = Number(1);
    const oneside_bcd limit = Number(kLastPayment + 1);
    if (ValueErrorCode(&whole) != 0 || RealIsLess(&n, &one) == 1) return kErrRange;
    if (RealIsGreaterEqual(&n, &limit) == 1) return kErrMath;
    // A non-zero PV needs a payment of the opposite sign: PV = 1000 with PMT = -90 passes, with
    // PMT = 90 or 0 it does not. A zero PV skips the test.
    if (!IsZeroForm(pv) && (IsZeroForm(pmt) || FinanceValueNegative(pv) == FinanceValueNegative(pmt))) return kErrMath;
    oneside_bcd level{};
    RealAbs(&pmt, &level);
    const oneside_bcd zero = Zero();
    // The window's top is |PMT|, so the payment level runs along its upper edge. A zero payment
    // leaves no height and ends here with the range error.
    if (const int e = SetFinanceWindow(&zero, &whole, &zero, &level); e != 0) return e;
    if (const int e = Prepare(ctx, false); e != 0) return e;
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    if (!Pixel(ctx, zero, level, &x1, &y1) || !Pixel(ctx, ctx->window.xmax, level, &x2, &y2)) return kErrMath;
    PlotGraphLine(x1, y1, x2, y2, ctx->planes, kPenNormal, ctx->arrangement);
    // The walk gets the context so that it can draw into it. Its error goes to *walkError and not
    // to the return value, which lets AmortGraph tell it from a failure before drawing and show it
    // itself.
    TvmWork work{};
    work.command = kFinanceAmortizationGraph;
    oneside_bcd result{};
    *walkError = Amortize(image, &result, &work, ctx);
    return 0;
}

void DrawFinanceAxisLabels(GraphContext* ctx)
{
    if (SetupGet(finance_graphs::kSetupLabel) != 0) return;
    // The text goes into the planes, so GraphKeys refreshes the screen after this call.
    DrawTextOnGraph(reinterpret_cast<const TokByte*>("CASH"), 0, 5, 17, ctx->planes, ctx->arrangement);
    DrawTextOnGraph(reinterpret_cast<const TokByte*>("TIME"), 0, 107, 43, ctx->planes, ctx->arrangement);
}

int StepTracePoint(int point, int count, int key)
{
    // With count = 3, left from 1 gives 3 and right from 3 gives 1. A single point steps to
    // itself.
    if (key == KEY_CTRL_LEFT) return point <= 1 ? count : point - 1;
    if (key == KEY_CTRL_RIGHT) return point >= count ? 1 : point + 1;
    return point;
}

void PrintTraceReadout(int column, int line, const char* label, const oneside_bcd* value)
{
    char text[64];
    std::strcpy(text, label);
    if (ValueErrorCode(value) != 0) {
        std::strcat(text, "ERROR");
    } else {
        // The formatter takes a complex cell, so the value goes in as the real part with a zero
        // imaginary part.
        complex_bcd c{};
        c.re = *value;
        char number[48] = "";
        FormatValue6(&c, number);
        TrimLeadingBlanks(number);
        std::strncat(text, number, sizeof text - std::strlen(text) - 1);
    }
    // The padding overwrites the rest of a longer earlier read-out. At 16 cells the left half ends
    // just before the right one starts at 17.
    PadTextToWidth(text, finance_graphs::kReadoutCells);
    PrintMiniAt(column, line, text, 0);
}
