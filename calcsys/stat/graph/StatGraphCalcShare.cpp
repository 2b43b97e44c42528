// The stat-graph screen's steps around the calculations from a graph.
#include "calcsys/stat/graph/StatGraphCalcShare.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphPointer.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/stat/RegressionCurve.h"
#include "calcsys/stat/StatListAccess.h"
#include "calcsys/stat/StatReals.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/graph/StatGraphData.h"
#include "calcsys/stat/graph/StatGraphDraw.h"
#include "calcsys/stat/apps/StatResultScreens.h"

#include <algorithm>

namespace stat_graph_calc_share {

using Cell = oneside_bcd;
constexpr int kMiddleColumn = 64;

// Reads element i of two lists as one point. If x cannot be read, y is left untouched.
int ReadPoint(int file, int xs, int ys, int i, Cell* x, Cell* y)
{
    if (const int rc = StatListValue(file, xs, i, x); rc != 0) return rc;
    return StatListValue(file, ys, i, y);
}

int HistogramMiddle(int k, Cell* x, Cell* y)
{
    // Elements count from 1, so the middle of 7 classes is the 4th, and of 6 also the 4th.
    const int i = GraphListLength(k) / 2 + 1;
    Cell start{}, width{}, lower{};
    if (ReadHistogramRange(&start, &width) != 0) return kErrMemory;
    if (const int rc = GraphListValue(i, k, &lower); rc != 0) return rc;
    if (const int rc = GraphList2Value(i, k, y); rc != 0) return rc;
    // The list gives the lower limit of the class, and half a width moves the point to the middle
    // of the bar: limit 10 and width 4 give 12.
    const Cell half = real_cell::Of(RealDivide, width, real_cell::Small(2));
    StatRealAdd(&lower, &half, x);
    return 0;
}

int CurveMiddle(int k, int type, const GraphContext* ctx, Cell* x, Cell* y)
{
    Cell coefficients[5]{};
    if (const int rc = ReadCurveCoefficients(k, type, coefficients); rc != 0) return rc;
    // A curve has no middle element, so the point is taken on it at a fixed pixel column,
    // converted to x through the current window.
    PixelToWindowX(x, kMiddleColumn, &ctx->window, ctx->arrangement);
    return EvalRegressionModel(type, coefficients, x, y);
}

int MiddleValues(int k, const StatGraphRecord* r, const GraphContext* ctx, Cell* x, Cell* y)
{
    switch (r->graphType) {
    case kStatGraphScatter:
    case kStatGraphXyLine: {
        // The shorter list decides, so that the index does not run past the other one.
        const int n = std::min(ListGetSize(0, r->xList), ListGetSize(0, r->yList));
        return ReadPoint(0, r->xList, r->yList, n / 2 + 1, x, y);
    }
    // Each graph has its work lists in its own group of ten: graph 2 reads x from list 20 and y
    // from list 21.
    case kStatGraphNPPlot: return ReadPoint(kStatWorkListFile, 10 * k, 10 * k + 1, GraphListLength(k) / 2 + 1, x, y);
    case kStatGraphHistogram:
    case kStatGraphBroken: return HistogramMiddle(k, x, y);
    case kStatGraphMedBox:
    case kStatGraphMeanBox:
        // A box has no y data. Its height is pixel row 15 times k, row 30 for graph 2, and x is
        // the middle element, 3 of 5 or 4 of 7.
        PixelToWindowY(y, 15 * k, &ctx->window);
        return GraphListValue(r->graphType == kStatGraphMedBox ? 3 : 4, k, x);
    default: return CurveMiddle(k, r->graphType, ctx, x, y);
    }
}

bool IsOn(const StatGraphRecord& r) { return r.draw == 1; }

// The next (step 1) or previous (-1) graph of 1-3 that is on after k, wrapping.
int StepGraph(const StatGraphRecord records[kStatGraphRecords], int k, int step)
{
    for (int i = 0; i < 3; ++i) {
        // Adding 3 keeps the remainder from going negative: from graph 1 a step of -1 gives 2 % 3
        // + 1 = 3, and from graph 3 a step of 1 gives 1.
        k = (k - 1 + step + 3) % 3 + 1;
        if (IsOn(records[k])) return k;
    }
    // Three steps lead back to the start, so k is unchanged when no graph is on.
    return k;
}

void ShowPickTitle(int k)
{
    char title[] = "StatGraph0";
    title[9] = static_cast<char>('0' + k);
    LocateText(1, 1);
    PrintTextWidth(title, 21);
}

} // namespace stat_graph_calc_share

int RedrawGraphBase(GraphContext* ctx)
{
    LoadGraphSettings(ctx);
    if (const int rc = LoadViewWindow(ctx, 1); rc != 0) return rc;
    // The dual flag must be cleared before the planes are prepared from ctx.
    ctx->mode0 = static_cast<std::uint8_t>(ctx->mode0 & ~kMode0Dual);
    if (const int rc = PrepareGraphPlanes(ctx); rc != 0) return rc;
    RefreshGraphScreen(ctx);
    return 0;
}

int SetGraphOverlayFlag(int flag, StatGraphRecord records[kStatGraphRecords])
{
    // The overlay flag is kept in the draw field of record 4, beyond graphs 1-3. The caller's copy
    // changes even if storing fails afterwards.
    records[4].draw = static_cast<std::uint16_t>(flag);
    if (IsCurrentFolder("@SSHEET") != 0) {
        SheetStatGraphRecord sheet[kStatGraphRecords];
        // The sheet's records are read afresh so that only the flag changes in them; the list
        // records are not written in this case.
        if (const int rc = ReadSheetStatGraphRecords(sheet); rc != 0) return rc;
        sheet[4].draw = static_cast<std::uint16_t>(flag);
        return WriteSheetStatGraphRecords(sheet);
    }
    return WriteStatGraphRecords(records);
}

int GraphMiddlePoint(int k, const StatGraphRecord* record, const GraphContext* ctx, int* x, int* y)
{
    oneside_bcd wx{}, wy{};
    RealZero(&wx);
    RealZero(&wy);
    if (const int rc = stat_graph_calc_share::MiddleValues(k, record, ctx, &wx, &wy); rc != 0) return rc;
    if (const unsigned code = ValueErrorCode(&wy); code != 0) return static_cast<int>(code);
    int column = 0, row = 0;
    // A point without a pixel position is no failure: both coordinates become -1 with result 0,
    // and the caller shows no pointer.
    if (WindowToPixelX(&wx, &column, &ctx->window, ctx->arrangement) != 0 ||
        WindowToPixelY(&wy, &row, &ctx->window) != 0) {
        *x = *y = -1;
        return 0;
    }
    *x = column;
    *y = row;
    return 0;
}

int ChooseCalcGraph(const StatGraphRecord records[kStatGraphRecords], int* k, GraphContext* ctx)
{
    int on = 0;
    *k = 0;
    for (int i = 1; i <= 3; ++i)
        if (stat_graph_calc_share::IsOn(records[i])) {
            // Keeps the first graph that is on, which is the answer if it is the only one and the
            // first offer if there are more. With none on, k stays 0 and the result is still 0.
            if (on++ == 0) *k = i;
        }
    if (on <= 1) return 0;
    return PickGraphScreen(k, records, ctx);
}

int PickGraphScreen(int* k, const StatGraphRecord records[kStatGraphRecords], GraphContext* ctx)
{
    using namespace stat_graph_calc_share;
    for (;;) {
        // Each round redraws the picture, so the title and pointer of the graph chosen before do
        // not remain.
        RefreshGraphScreen(ctx);
        ShowPickTitle(*k);
        int x = -1, y = -1;
        if (const int rc = GraphMiddlePoint(*k, &records[*k], ctx, &x, &y); rc != 0) {
            ShowErrorBox(rc);
            return kScreenExit;
        }
        GraphPointer pointer{x, y, static_cast<std::uint32_t>(x < 0 ? 1 : 0), {}};
        if (x >= 0) DrawGraphPointer(&pointer);
        std::int32_t code = 0;
        GetKey(&code);
        // The pointer is up only while waiting for the key and is erased with the same position,
        // before k can change.
        if (x >= 0) EraseGraphPointer(&pointer);
        switch (code) {
        case KEY_CTRL_UP: *k = StepGraph(records, *k, -1); break;
        case KEY_CTRL_DOWN: *k = StepGraph(records, *k, 1); break;
        case KEY_CTRL_EXE: return 0;
        case KEY_CTRL_EXIT: return kScreenExit;
        case KEY_CTRL_QUIT: return kScreenQuit;
        default: break;
        }
    }
}

// Returns 1 to keep the graph screen going and 0 to leave it with the result in code, which is set
// only in that case.
int GraphCalcStep(int* pending, int k, int kind, StatGraphRecord records[kStatGraphRecords], GraphContext* ctx,
                  int* code)
{
    if (*pending == 1) {
        const int r = CalcFromGraph(1, k, kind, records, ctx);
        if (r == kStatFlowDropMenus || r == kStatFlowQuit || r == kStatFlowBack) {
            *code = r;
            return 0;
        }
        // Only a finished calculation clears pending. After another result that stays on the
        // screen, the next call starts the calculation again.
        if (r == 0) *pending = 0;
        return 1;
    }
    // The screen leaves for the list editor with -23 whether or not the
    // picture could be kept; a failed store is shown and the work lists go.
    if (ScreenSet(ctx->planes) != 0) {
        DeleteStatGraphWorkLists();
        ShowErrorBox(kErrMemory);
    }
    *code = kStatFlowGraphKept;
    return 0;
}
