// What trace does to the graph and the table: scrolling the window under the
// pointer with only the uncovered strip drawn, the integral shading between
// two traced bounds, and the traced point appended to the function table.
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/FunctionTable.h"
#include "calcsys/graph/FunctionTableScreen.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/GraphTrace.h"
#include "calcsys/graph/ZoomWindow.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ScreenResults.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace trace_actions {
namespace {

constexpr int kPointerShift = 7;
// Counts the rows of all planes together, at 16 bytes or 128 pixels a row.
constexpr int kPlaneRows = kGraphPlanesBytes / 16;
constexpr int kRowBytes = 16;
constexpr int kTableRowsMax = 255;
constexpr int kVisibleRows = 5;
constexpr std::uint8_t kTitleLabel = kLabelTitle;

// Common way out for errors after which the graph can't be kept: shows the error, resets the graph
// state and makes the trace leave the screen.
int Fail(int error)
{
    ShowErrorBox(error);
    GraphResetState();
    return kScreenLeave;
}

} // namespace
} // namespace trace_actions

// Moves the picture sideways by one byte, or 8 pixels. All planes move as one run, so a byte
// crosses from each row into its neighbour and the loops must clear it.
void ShiftGraphPlanes(int key, std::uint8_t* planes)
{
    using namespace trace_actions;
    // The byte pushed past either end is dropped; nothing outside the planes moves.
    if (key == KEY_CTRL_RIGHT) {
        std::memmove(planes, planes + 1, kGraphPlanesBytes - 1);
        for (int row = 0; row < kPlaneRows; ++row) {
            std::uint8_t* r = planes + row * kRowBytes;
            // After the move r[14] holds the row's old last byte and r[15] the first byte of the
            // next row, which is wiped. The masks also clear one bit at each old edge, so that it
            // is drawn afresh.
            r[0] &= 0x7F;
            r[14] &= 0xFE;
            r[15] = 0;
        }
        return;
    }
    std::memmove(planes + 1, planes, kGraphPlanesBytes - 1);
    for (int row = 0; row < kPlaneRows; ++row) {
        std::uint8_t* r = planes + row * kRowBytes;
        // Here r[0] came from the end of the row before and r[1] is the row's old first byte,
        // which loses its two top bits.
        r[0] = 0;
        r[1] &= 0x3F;
    }
}

// Scrolling redraws every graph in the strip, so a single unsuitable entry rules it out for the
// whole table. The table must end with a kPenEnd entry.
bool TraceCanScroll(const GraphContext* ctx, int code)
{
    if ((ctx->arrangement & kArrHalf) != 0 || code == kTraceUpperBound || code == kTraceResume)
        return false;
    for (int i = 0; ctx->table[i].style != kPenEnd; ++i) {
        const GraphFunctionEntry& e = ctx->table[i];
        if ((e.type & kGraphYFamily) == 0 || (e.type & kGraphFromTable) != 0 || e.label == trace_actions::kTitleLabel)
            return false;
    }
    return true;
}

int ScrollTraceGraph(int* px, int key, GraphContext* ctx)
{
    // If the view window doesn't scroll, *px stays as it is and the trace goes on. Otherwise the
    // pointer moves against the key: 120 becomes 113 for the right key.
    if (ScrollViewWindowForTrace(key) != 0)
        return 0;
    const bool right = key == KEY_CTRL_RIGHT;
    *px += right ? -trace_actions::kPointerShift : trace_actions::kPointerShift;
    // The new window must be loaded before anything is drawn, since background and graphs are
    // placed by it.
    if (const int error = LoadViewWindow(ctx, 1); error != 0)
        return trace_actions::Fail(error);
    ShiftGraphPlanes(key, ctx->planes);
    if (DrawGraphBackground(&ctx->window, GraphSetupAxes() | GraphSetupGrid(), ctx->planes, ctx->arrangement) != 0)
        return trace_actions::Fail(kErrBreak);
    // The strip flags confine the drawing to the uncovered part. The old arrangement comes back
    // before the error is looked at, so a failed drawing doesn't leave them set.
    const std::uint8_t saved = ctx->arrangement;
    ctx->arrangement |= kArrStrip;
    if (right)
        ctx->arrangement |= kArrRightStrip;
    const int error = DrawGraphs(ctx);
    ctx->arrangement = saved;
    if (error != 0)
        return trace_actions::Fail(error);
    ShowGraphPlanes(ctx, 0);
    int count = 0;
    CheckAllGraphSyntax(ctx, &count);
    return 0;
}

int ShadeIntegralRegion(GraphContext* ctx, int index, int element)
{
    RefreshGraphScreen(ctx);
    // The area entry points at the bounds in the work rectangle itself, put
    // in ascending order first.
    if (RealIsLess(&ctx->work[1], &ctx->work[0]) == 1)
        std::swap(ctx->work[0], ctx->work[1]);
    // A private copy of the traced entry gets the area bits, so the real table is never altered.
    // The context's table pointer is put back before the result is judged.
    GraphFunctionEntry table[2]{};
    table[0] = ctx->table[index];
    table[0].type |= kGraphArea;
    table[0].type |= kAreaBetween;
    table[0].style = kPenNone;
    table[0].label = kLabelNone;
    table[0].bounds = ctx->work;
    GraphFunctionEntry* own = ctx->table;
    ctx->table = table;
    // Only the traced graph is shaded: the column plotter runs for the
    // traced element of a list graph alone, after the check that sets the
    // area's starting state.
    BreakEnable();
    RefreshGraphTextPointers(table);
    int count = 0;
    int error = CheckAllGraphSyntax(ctx, &count);
    if (error == 0) {
        // The plot records are held only inside this block; without them nothing is plotted and
        // the result is kErrMemory.
        const PlotRecordsInUse plot(ctx, count);
        error = plot.Held() ? PlotRectGraph(ctx, 0, element < 1 ? 1 : element) : kErrMemory;
    }
    ctx->table = own;
    return error != 0 ? trace_actions::Fail(error) : 0;
}

// A table that already has 255 rows is left alone without a message. Failing to insert a row shows
// the error but lets the trace go on; failing to compute it leaves the screen.
int StoreTracePointInTable(const oneside_bcd* value, GraphContext* ctx)
{
    const int m = ctx->tableMatrix;
    int rows = 0;
    int columns = 0;
    MatGetSize(m, &rows, &columns);
    if (rows >= trace_actions::kTableRowsMax)
        return 0;
    if (MatInsertRows(m, rows + 1, 1) != 0) {
        ShowErrorBox(kErrMemory);
        return 0;
    }
    const int n = rows + 1;
    if (const int error = ComputeTableRow(value, ctx, n); error != 0) {
        ShowErrorBox(error);
        return kScreenLeave;
    }
    // The new row gets the cursor and stays in view. Row 3 gives top 1 and cursor 3; row 10 gives
    // top 7 and cursor 4, which is row 10 again.
    if (n < trace_actions::kVisibleRows) {
        ctx->tableTop = 1;
        ctx->tableCursorRow = static_cast<std::uint32_t>(n);
    } else {
        ctx->tableCursorRow = 4;
        ctx->tableTop = static_cast<std::uint32_t>(n - 3);
    }
    ctx->tableCursorColumn = 1;
    ctx->tableLeft = 1;
    RedrawFunctionTable(ctx);
    SetKeyMenuMask(static_cast<std::uint16_t>(GetKeyMenuMask() & ~KEY_MASK_OPTION));
    return 0;
}
