// The trace of the statistical graphs.
#include "calcsys/stat/graph/StatGraphTrace.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphMenuBar.h"
#include "calcsys/graph/GraphPointer.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/StatGraphHooks.h"
#include "calcsys/shell/TextLine.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/stat/RegressionCurve.h"
#include "calcsys/stat/StatListAccess.h"
#include "calcsys/stat/StatReals.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/stat/StatSharedRoutines.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/graph/StatGraphData.h"
#include "calcsys/stat/graph/StatGraphDraw.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace stat_graph_trace {
namespace {

using Cell = oneside_bcd;

constexpr int kMiddleColumn = 64;
constexpr int kLastColumn = 127;
// The first page of the screen's shift-menu set, where the shell registers it.
constexpr int kShiftMenuFirstPage = MENU_ID_SHIFT;
constexpr int kCoordOff = 1;
constexpr int kVWinXmin = 0, kVWinXmax = 1;
constexpr int kBoxCells = 26, kReadoutCells = 16;
constexpr int kTextBytes = 64;

bool IsOn(const StatGraphRecord& r) { return r.draw == 1; }
// The normal distribution is traced like the regressions: by pixel column, with y computed from
// coefficients, instead of by point index. The range test needs the regression types to stay
// consecutive.
bool IsCurve(int type) { return type == kStatGraphNormalDist || (type >= kStatGraphLinear && type <= kStatGraphLogistic); }
bool IsHistogram(int type) { return type == kStatGraphHistogram || type == kStatGraphBroken; }

// The first record of 0-3 that is on from `from` in the step's direction, or -1.
int FindOn(const StatGraphRecord records[kStatGraphRecords], int from, int step)
{
    // A start outside 0-3 is allowed and gives -1 at once, so callers can pass k + step unchecked:
    // from graph 3 downwards the start is 4. The step must be 1 or -1, since 0 would repeat the
    // same record without end.
    for (int k = from; k >= 0 && k <= 3; k += step)
        if (IsOn(records[k])) return k;
    return -1;
}

// The folder test of the EXE key, without regard to case.
bool IsCurrentFolderNoCase(const char* name)
{
    char folder[16] = {};
    GetCurrentFolder(folder);
    std::size_t i = 0;
    // A shorter folder name fails at its terminating zero, which differs from the next letter of
    // name; a longer one is refused by the final test. The whole name must match, not just its
    // beginning.
    for (; name[i] != 0; ++i)
        if (std::toupper(static_cast<unsigned char>(folder[i])) != std::toupper(static_cast<unsigned char>(name[i])))
            return false;
    return folder[i] == 0;
}

// Box plot with outliers: the numbers of points before the box and after it.
struct OutlierBox {
    int low = 0;   // 0, or 1 + low outliers when minX is an outlier
    int high = 0;  // likewise above
};

// The extra 1 stands for the whisker end, which becomes a point of its own once the extreme value
// is an outlier. With two further low outliers and none above, low is 3, high is 0 and the plot
// has 5 + 3 + 0 = 8 points.
OutlierBox OutlierCounts(int k)
{
    OutlierBox b;
    if (IsExtremeOutlier(k, 0) != 0) b.low = 1 + GraphList2Length(k);
    if (IsExtremeOutlier(k, 1) != 0) b.high = 1 + GraphList3Length(k);
    return b;
}

int PointCount(int k, const StatGraphRecord* r)
{
    switch (r->graphType) {
    case kStatGraphScatter:
    // A point needs both coordinates, so the shorter list sets the count: 10 x values and 8 y
    // values give 8 points.
    case kStatGraphXyLine: return std::min(ListGetSize(0, r->xList), ListGetSize(0, r->yList));
    case kStatGraphNPPlot:
    case kStatGraphHistogram:
    case kStatGraphBroken: return GraphListLength(k);
    case kStatGraphMedBox: return 5;
    case kStatGraphMeanBox: {
        const OutlierBox b = OutlierCounts(k);
        return 5 + b.low + b.high;
    }
    // Curves have no points to count and get 0.
    default: return 0;
    }
}

// The x of box point i with outliers: minX, low outliers, lower whisker end,
// Q1, Med, Q3, upper whisker end, high outliers, maxX (the seven numbers are
// minX, lower end, Q1, Med, Q3, upper end, maxX).
int OutlierBoxValue(int k, int i, Cell* x)
{
    // Traced with low = 3 and high = 0: point 1 is minX, 2 and 3 are entries 1 and 2 of the low
    // outliers, 4 is the lower whisker end, 5-7 are Q1, Med and Q3, and 8 is maxX.
    const OutlierBox b = OutlierCounts(k);
    const int count = 5 + b.low + b.high;
    // The two ends are tested first. Without low outliers point 1 is also b.low + 1, and it must
    // give minX, not the whisker end.
    if (i == 1) return GraphListValue(1, k, x);
    if (i == count) return GraphListValue(7, k, x);
    if (i <= b.low) return GraphList2Value(i - 1, k, x);
    if (i == b.low + 1) return GraphListValue(2, k, x);
    const int inBox = i - b.low - 1;  // 1 Q1, 2 Med, 3 Q3
    if (inBox <= 3) return GraphListValue(2 + inBox, k, x);
    if (inBox == 4) return GraphListValue(6, k, x);
    // Reached from inBox 5 on, since 4 is the upper whisker end; 5 becomes entry 1 of the high
    // outliers.
    return GraphList3Value(inBox - 4, k, x);
}

// The label of box point i.
const char* BoxLabel(int k, int type, int i)
{
    static constexpr const char* kLabels[] = {"minX=", "Q1   =", "Med  =", "Q3   =", "maxX ="};
    constexpr const char* kOther = "X     =";
    // This plot has no outlier points, so the index maps straight to the five labels; the range
    // test guards the array access.
    if (type == kStatGraphMedBox) return i >= 1 && i <= 5 ? kLabels[i - 1] : kOther;
    const OutlierBox b = OutlierCounts(k);
    const int count = 5 + b.low + b.high;
    if (i == 1) return kLabels[0];
    if (i == count) return kLabels[4];
    // The same numbering as in OutlierBoxValue, so label and value belong to the same point.
    // Whisker ends and outliers between the extremes get the neutral label.
    const int inBox = i - b.low - 1;
    if (i <= b.low || inBox < 1 || inBox > 3) return kOther;
    return kLabels[inBox];
}

// The x compared by the nearest-point search: a histogram's lower bound.
int SearchValue(int k, const StatGraphRecord* r, int i, Cell* x)
{
    switch (r->graphType) {
    case kStatGraphScatter:
    case kStatGraphXyLine: return StatListValue(0, r->xList, i, x);
    case kStatGraphMeanBox: return OutlierBoxValue(k, i, x);
    default: return GraphListValue(i, k, x);
    }
}

void StoreLetter(unsigned letter, const Cell* value)
{
    // Letters hold complex values; the zero initialisation leaves the imaginary part empty.
    complex_bcd c{};
    c.re = *value;
    AlphaSet(letter, &c);
}

// The x where the trace of graph k starts: the first datum, or the middle
// column's x for a curve.
int StartValue(int k, const StatGraphRecord* r, const GraphContext* ctx, Cell* x)
{
    if (IsCurve(r->graphType)) {
        PixelToWindowX(x, kMiddleColumn, &ctx->window, ctx->arrangement);
        return 0;
    }
    return SearchValue(k, r, 1, x);
}

void ClampToWindowX(Cell* x)
{
    Cell low{}, high{};
    // When either limit cannot be read, x is left as it is.
    if (VWinGetField(&low, kVWinXmin) != 0 || VWinGetField(&high, kVWinXmax) != 0) return;
    if (RealIsLess(x, &low) != 0)
        *x = low;
    else if (RealIsGreater(x, &high) != 0)
        *x = high;
}

int KeyWait(GraphPointer* pointer, std::int32_t* key, bool* character)
{
    std::uint8_t bar[kMenuBarAreaBytes];
    // The read-out shares the bottom of the screen with the menu bar, so the area is saved before
    // the bar may be redrawn and put back after the key. The pointer is drawn just for the wait
    // and erased first.
    SaveMenuBarArea(bar);
    RedrawMenuBarIfChanged();
    DrawGraphPointer(pointer);
    *key = 0;
    *character = GetKey(key) == 1;
    EraseGraphPointer(pointer);
    RestoreMenuBarArea(bar);
    // This answer does not depend on the key: it tells the caller that the list-store menu now
    // lies on top.
    return IsListStoreMenuShown() ? 1 : 0;
}

} // namespace
} // namespace stat_graph_trace

int TraceNearestPoint(int k, const StatGraphRecord* record, const oneside_bcd* x, int* index,
                      const GraphContext* /*ctx*/)
{
    using namespace stat_graph_trace;
    // *index also stays unchanged when the graph has no points, so the caller has to bring it into
    // range afterwards.
    if (IsCurve(record->graphType)) return 0;
    const int count = PointCount(k, record);
    Cell best{};
    // The points need not be sorted, so the search runs to the end unless x is met exactly. For
    // values 2, 5, 8 and x = 6 the distances are 4, 1 and 2, giving index 2.
    for (int i = 1; i <= count; ++i) {
        Cell value{}, distance{}, size{};
        if (const int rc = SearchValue(k, record, i, &value); rc != 0) return rc;
        StatRealSub(&value, x, &distance);
        DecAbs(&distance, &size);
        // The first point is taken unconditionally because best starts as zero, which no distance
        // can undercut. Replacing on strictly smaller distances keeps the earlier point on a tie:
        // x = 3.5 between 2 and 5 stays with 2.
        if (i == 1 || CompareRealValues(&size, &best) == -1) {
            best = size;
            *index = i;
        }
        if (CompareRealValues(&value, x) == 0) break;
    }
    return 0;
}

int TracePointPosition(int k, const StatGraphRecord* record, const GraphContext* ctx, int i, oneside_bcd* x,
                       oneside_bcd* y, int* column, int* row)
{
    using namespace stat_graph_trace;
    const int type = record->graphType;
    *column = *row = -1;
    // For a curve *x is input and i is not used; for the other kinds *x is output.
    if (IsCurve(type)) {
        Cell coefficients[5]{};
        if (const int rc = ReadCurveCoefficients(k, type, coefficients); rc != 0) return rc;
        EvalRegressionModel(type, coefficients, x, y);
        int c = 0, r = 0;
        if (WindowToPixelX(x, &c, &ctx->window, ctx->arrangement) != 0) return 0;
        *column = c;
        // The column is already set here, so a curve that is undefined or off the window
        // vertically returns 0 with a valid column and row -1. Point graphs set both or neither.
        if (ValueErrorCode(y) != 0 || WindowToPixelY(y, &r, &ctx->window) != 0) return 0;
        *row = r;
        return 0;
    }
    switch (type) {
    case kStatGraphScatter:
    case kStatGraphXyLine:
        if (const int rc = StatListValue(0, record->xList, i, x); rc != 0) return rc;
        if (const int rc = StatListValue(0, record->yList, i, y); rc != 0) return rc;
        break;
    case kStatGraphNPPlot:
        if (const int rc = GraphListValue(i, k, x); rc != 0) return rc;
        if (const int rc = GraphList2Value(i, k, y); rc != 0) return rc;
        break;
    case kStatGraphHistogram:
    case kStatGraphBroken: {
        Cell start{}, width{}, lower{}, halfSize{};
        // The pointer stands in the middle of the class: x is the lower bound plus half the size
        // of the width, so a class from 10 with width 4 gives 12. y is the frequency.
        if (ReadHistogramRange(&start, &width) != 0) return kErrMemory;
        if (const int rc = GraphListValue(i, k, &lower); rc != 0) return rc;
        if (const int rc = GraphList2Value(i, k, y); rc != 0) return rc;
        const Cell half = real_cell::Of(RealDivide, width, real_cell::Small(2));
        DecAbs(&half, &halfSize);
        StatRealAdd(&lower, &halfSize, x);
        break;
    }
    case kStatGraphMedBox:
        if (const int rc = GraphListValue(i, k, x); rc != 0) return rc;
        // Box plots have no y data. The height comes from the graph number, pixel row 15 * k, so
        // graph 2 is traced on row 30; it is turned into a window y because the shared code below
        // converts it back.
        PixelToWindowY(y, 15 * k, &ctx->window);
        break;
    case kStatGraphMeanBox:
        if (const int rc = OutlierBoxValue(k, i, x); rc != 0) return rc;
        PixelToWindowY(y, 15 * k, &ctx->window);
        break;
    default: return 0;
    }
    int c = 0, r = 0;
    if (WindowToPixelX(x, &c, &ctx->window, ctx->arrangement) != 0 || WindowToPixelY(y, &r, &ctx->window) != 0)
        return 0;
    *column = c;
    *row = r;
    return 0;
}

void ShowHistogramReadout(const oneside_bcd* x, const oneside_bcd* frequency)
{
    using namespace stat_graph_trace;
    char text[kTextBytes];
    ComposeReadout(text, "X=", x, true);
    // Padding to the full field wipes what a longer number left behind. The second field starts at
    // column 17, right after the 16 cells of the first.
    PadTextToWidth(text, kReadoutCells);
    PrintMiniAt(1, 8, text, 0);
    ComposeReadout(text, "f=", frequency, true);
    PadTextToWidth(text, kReadoutCells);
    PrintMiniAt(17, 8, text, 0);
}

void ShowBoxReadout(const char* label, const oneside_bcd* value)
{
    using namespace stat_graph_trace;
    ClearTextLine(8);
    char text[kTextBytes];
    ComposeReadout(text, label, value, false);
    PadTextToWidth(text, kBoxCells);
    PrintMiniAt(1, 8, text, 0);
}

void ShowTraceReadout(int k, int type, int i, const oneside_bcd* x, const oneside_bcd* y)
{
    using namespace stat_graph_trace;
    ShowStatGraphTitle(k);
    // With coordinates off the title is still shown, but the letter variables are not written
    // either.
    if (SetupGet(SETUP_COORD) == kCoordOff) return;
    switch (type) {
    case kStatGraphHistogram:
    case kStatGraphBroken:
        // TraceGraphKeys passes the class's lower bound as x, so the letter X gets 10 for a class
        // from 10 to 14, although the pointer stands at 12.
        StoreLetter('X', x);
        StoreLetter('F', y);
        ShowHistogramReadout(x, y);
        return;
    case kStatGraphMedBox:
    case kStatGraphMeanBox:
        StoreLetter('X', x);
        ShowBoxReadout(BoxLabel(k, type, i), x);
        return;
    default:
        StoreLetter('X', x);
        StoreLetter('Y', y);
        ShowXYReadout(x, y);
        return;
    }
}

int TraceGraphKeys(int k, const StatGraphRecord* record, GraphContext* ctx, int* index, int* pointerState,
                   oneside_bcd* x, int count)
{
    using namespace stat_graph_trace;
    const int type = record->graphType;
    const bool curve = IsCurve(type);
    for (;;) {
        // Works on a copy: for a curve *x must survive as the trace position, and for points it is
        // replaced below, after a successful read.
        Cell px = *x, py{};
        RealZero(&py);
        int column = -1, row = -1;
        if (const int rc = TracePointPosition(k, record, ctx, *index, &px, &py, &column, &row); rc != 0) {
            *pointerState = kStatTraceHidden;
            ShowErrorBox(rc);
            return kStatFlowBack;
        }
        // A point off the screen does not end the trace. Its values are still read out, and the
        // pointer is passed on as hidden.
        const bool shown = column >= 0 && row >= 0 && row <= 63;
        *pointerState = shown ? 0 : kStatTraceHidden;
        GraphPointer pointer{column, row, static_cast<std::uint32_t>(shown ? 0 : 1), {}};
        // The x kept for the next graph: a histogram's class lower bound.
        if (!curve) {
            *x = px;
            // TraceNearestPoint compares lower bounds, so the middle would mislead it: 12 is
            // equally far from the bounds 10 and 14, while 10 finds its own class in an equal
            // histogram.
            if (IsHistogram(type)) GraphListValue(*index, k, x);
        }
        // The graphs shown again under the read-out, without the screen's bar.
        RefreshGraphScreen(ctx);
        ShowTraceReadout(k, type, *index, x, &py);
        std::int32_t key = 0;
        bool character = false;
        const int listStore = KeyWait(&pointer, &key, &character);
        *pointerState = kStatTraceHidden;
        if (listStore != 0) return kStatFlowStay;
        // Typed characters are ignored; the loop draws the same position again.
        if (character) continue;
        switch (key) {
        case KEY_CTRL_LEFT:
            if (!curve) {
                // The index stops at 1 on the left and at count on the right, without wrapping
                // round.
                if (*index > 1) --*index;
            } else if (shown) {
                // Left moves only a pointer that is shown; right moves from
                // the current x's column in any case.
                int at = 0;
                // Curves move one pixel column at a time: x is turned into its column, shifted,
                // and turned back. Column 1 is the leftmost that can be reached, 127 the
                // rightmost; beyond them x stays.
                if (WindowToPixelX(x, &at, &ctx->window, ctx->arrangement) == 0 && at - 1 >= 1)
                    PixelToWindowX(x, at - 1, &ctx->window, ctx->arrangement);
            }
            continue;
        case KEY_CTRL_RIGHT:
            if (!curve) {
                if (*index < count) ++*index;
            } else {
                int at = 0;
                if (WindowToPixelX(x, &at, &ctx->window, ctx->arrangement) == 0 && at + 1 <= kLastColumn)
                    PixelToWindowX(x, at + 1, &ctx->window, ctx->arrangement);
            }
            continue;
        case KEY_CTRL_UP: return kStatFlowUp;
        case KEY_CTRL_DOWN: return kStatFlowDown;
        case KEY_CTRL_EXE:
            // Elsewhere EXE does nothing and the trace goes on.
            if (IsCurrentFolderNoCase("@RUNMAT") || IsCurrentFolderNoCase("@PROG")) return kScreenExe;
            continue;
        case KEY_CTRL_EXIT: return kStatFlowBack;
        case KEY_CTRL_AC: return KEY_CTRL_GRAPH_AC;
        case KEY_CTRL_QUIT: return kStatFlowQuit;
        case KEY_CTRL_VWINDOW:
            if (RunViewWindowScreen(0) != 0) return kStatFlowDropMenus;
            continue;
        case KEY_CTRL_SETUP:
            if (RunSetupScreen() != 0) return kStatFlowDropMenus;
            continue;
        case KEY_CTRL_GRAPH_TEXT: return kStatFlowGraphKept;
        case KEY_CTRL_TRACE: return kStatFlowStay;
        case KEY_CTRL_PICT_STORE: PictStoreRecall(key, ctx); continue;
        case KEY_CTRL_PICT_RECALL:
            PictStoreRecall(key, ctx);
            RefreshGraphScreen(ctx);
            continue;
        default: break;
        }
        // Remaining control keys are swallowed. Other codes go back to the screen, whose Dispatch
        // then handles them as if chosen there.
        if (key != 0 && (key < KEY_CTRL_RANGE_FIRST || key > KEY_CTRL_RANGE_LAST)) return key;
    }
}

int StatGraphTrace(StatGraphRecord records[kStatGraphRecords], GraphContext* ctx)
{
    using namespace stat_graph_trace;
    MenuDropSubmenus();
    int k = FindOn(records, 0, 1);
    if (k < 0) return kStatFlowStay;
    Cell x{};
    if (StartValue(k, &records[k], ctx, &x) != 0) {
        ShowErrorBox(kErrMemory);
        return kStatFlowQuit;
    }
    // The trace's own page is the bar under the graphs; the read-out line
    // stays clear of labels until a sub-menu is opened.
    ReplaceBaseMenu(kShiftMenuFirstPage);
    // The index and x live outside the loop so that a change of graph starts from the position
    // reached on the previous one.
    int index = 1;
    int pointerState = kStatTraceHidden;
    for (;;) {
        const StatGraphRecord* r = &records[k];
        int count = 0;
        if (IsCurve(r->graphType)) {
            // A curve is followed by pixel column, so an x carried over from a data point outside
            // the window is first brought to its edge.
            ClampToWindowX(&x);
        } else {
            // Changing graphs lands on the point nearest to the old x, not on the same index:
            // coming from x = 6 to values 2, 5, 8 selects point 2.
            if (const int rc = TraceNearestPoint(k, r, &x, &index, ctx); rc != 0) {
                ShowErrorBox(rc);
                return kStatFlowQuit;
            }
            count = PointCount(k, r);
            // The upper limit is applied first, so an empty graph brings the index to 0 and the
            // next line back to 1.
            if (index > count) index = count;
            if (index < 1) index = 1;
        }
        const int result = TraceGraphKeys(k, r, ctx, &index, &pointerState, &x, count);
        if (result != kStatFlowUp && result != kStatFlowDown) return result;
        const int step = result == kStatFlowUp ? -1 : 1;
        // A graph that is on is looked for beyond the current one in the direction of the key; -1
        // means the end of the records has been reached.
        int next = FindOn(records, k + step, step);
        if (next >= 0) {
            k = next;
            continue;
        }
        if (records[4].draw != 1) {
            // Without the functions the walk wraps round: down starts again at record 0, up at
            // record 3. The search cannot fail, since at the latest it meets the current graph,
            // which is on.
            k = FindOn(records, step < 0 ? 3 : 0, step);
            continue;
        }
        // Into the graph functions drawn over the graphs, and back.
        ClampToWindowX(&x);
        // x is passed by address, so the position is shared with the functions' trace and is used
        // for the graph entered afterwards.
        const int functions = TraceFromStatGraph(ctx, result == kStatFlowUp ? KEY_CTRL_UP : KEY_CTRL_DOWN, &x);
        // Leaving the functions downwards enters the first graph that is on, upwards the last,
        // which closes the ring. Both searches succeed because a graph was on when the functions
        // were entered; other results end the trace.
        if (functions == kStatFlowDown)
            k = FindOn(records, 0, 1);
        else if (functions == kStatFlowUp)
            k = FindOn(records, 3, -1);
        else
            return functions;
    }
}
