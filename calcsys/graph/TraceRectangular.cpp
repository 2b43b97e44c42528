// The trace loops of the graphs stepped by pixels: Y= graphs column by
// column (with the integral bounds, Graph to Table, tangents and scrolling)
// and X= graphs row by row.
#include "calcsys/graph/GSolveLabels.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/Sketch.h"
#include "calcsys/graph/GraphPlot.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/GraphTrace.h"
#include "calcsys/graph/TraceFrame.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ScreenResults.h"

#include <algorithm>

namespace trace_rectangular {
namespace {
// The loops start in the middle: 64 is halfway between columns 1 and 127, 32 between 1 and 63, and
// the same holds for rows.
constexpr int kStartColumn = 64;
constexpr int kStartColumnHalf = 32;
constexpr int kStartRow = 32;
constexpr int kLastRow = 63;

// State of one Y= trace. The index and element belong to the caller, who therefore sees a change
// of function, while the code is a copy that changes as the loop moves from one stage to the next.
// The column and cells.x are kept apart because a typed X may lie between two columns.
struct YTrace {
    GraphContext* ctx;
    int code;
    int* index;
    int* element;
    int px;
    TracePointCells cells;
    GraphPointer pointer;
};

int LastColumn(const GraphContext* ctx)
{
    return LastGraphColumn(ctx->arrangement);
}

bool Ranged(const YTrace& t)
{
    return (t.ctx->table[*t.index].type & kGraphOwnRange) != 0;
}

// Y at the current X, the pointer and the read-out: 0 or GraphErrorReturn's -2.
int Evaluate(YTrace* t)
{
    // Expects cells.x and px to be set already; it derives only Y, the pointer and the read-out
    // from them.
    const int error = EvalGraphFunction(&t->cells.x, &t->cells.y, t->ctx, *t->index, *t->element);
    if (error != 0)
        return GraphErrorReturn(error, &t->pointer);
    // The current X is kept in work[0] at each evaluation, which is where a trace entered again
    // with this code picks it up.
    if (t->code == kTraceResume)
        t->ctx->work[0] = t->cells.x;
    GraphPointer& p = t->pointer;
    int py = 0;
    p.x = t->px;
    p.status = WindowToPixelY(&t->cells.y, &py, &t->ctx->window);
    p.y = py;
    if (const int e = ShowTracePoint(t->ctx, t->code, *t->index, *t->element, &t->cells); e != 0)
        return GraphErrorReturn(e, &t->pointer);
    return 0;
}

// X of the pointer column, clamped into the function's range.
void XOfColumn(YTrace* t)
{
    PixelToWindowX(&t->cells.x, t->px, &t->ctx->window, t->ctx->arrangement);
    if (Ranged(*t))
        ClampToFunctionRange(&t->px, &t->cells.x, t->ctx, *t->index);
}

// Left and right: one column when the typed X allows it, scrolling at the edge.
int MoveColumn(YTrace* t, std::int32_t key)
{
    GraphContext* ctx = t->ctx;
    oneside_bcd c{};
    PixelToWindowX(&c, t->px, &ctx->window, ctx->arrangement);
    const bool reversed = (ctx->arrangement & kArrXReversed) != 0;
    // A typed X may lie beside its column's own X. If the column stands for 1.0 and 1.04 was
    // typed, Right goes on to the next column, but Left fails its test and stays, so that X first
    // falls back to 1.0. On a reversed axis the two tests change places.
    const bool atOrPast = RealIsGreaterEqual(&t->cells.x, &c) == 1;
    const bool atOrBefore = RealIsLessEqual(&t->cells.x, &c) == 1;
    if (key == KEY_CTRL_RIGHT && (reversed ? atOrBefore : atOrPast))
        ++t->px;
    else if (key == KEY_CTRL_LEFT && (reversed ? atOrPast : atOrBefore))
        --t->px;
    const int last = LastColumn(ctx);
    if (t->px < 1 || t->px > last) {
        // The column is brought back to the edge before scrolling, so it is valid even when the
        // graph cannot scroll.
        t->px = t->px < 1 ? 1 : last;
        if (TraceCanScroll(ctx, t->code)) {
            if (const int r = ScrollTraceGraph(&t->px, key, ctx); r != 0)
                return r;
            // Keys that piled up during the scroll are dropped, so the pointer does not run on
            // after the user has let go.
            KeyQueueFlush();
            ShowTraceLabel(ctx, *t->index);
        }
    }
    XOfColumn(t);
    return Evaluate(t);
}

// EXE of the integral codes: 0 to go on, or with *finished the result of
// the shading.
int IntegralExe(YTrace* t, bool* finished)
{
    GraphContext* ctx = t->ctx;
    // A point without a value cannot be a bound, so EXE does nothing there.
    if (ValueErrorCode(&t->cells.y) != 0)
        return 0;
    // The first EXE stores the lower bound, marks it with a line over the full height and switches
    // the code. The loop then goes on, and the next EXE comes to the upper bound below.
    if (t->code == kTraceLowerBound) {
        ctx->work[0] = t->cells.x;
        t->code = kTraceUpperBound;
        GSolveLabels(kTraceUpperBound);
        DrawScreenLine(t->px, 1, t->px, kLastRow);
        return 0;
    }
    ctx->work[1] = t->cells.x;
    // Equal bounds enclose nothing, so the loop keeps waiting for another upper bound.
    if (RealIsEqual(&ctx->work[0], &ctx->work[1]) == 1)
        return 0;
    *finished = true;
    return ShadeIntegralRegion(ctx, *t->index, *t->element);
}

// EXE of the tangent and normal codes.
int TangentExe(GraphContext* ctx, int* code, int index, int element, TracePointCells* cells)
{
    FillTracePointRecord(ctx, index, true, cells);
    GraphPointRecord& r = cells->record;
    int error = EvalPointRecord(&r, ctx, index, element);
    // The code is passed by pointer so that drawing can change it; ResumeSketchCode later looks
    // for the two drawn codes.
    if (error == 0)
        error = DrawTangentOrNormal(code, &cells->x, &cells->y, &r, ctx);
    if (error != 0) {
        ShowErrorBox(error);
        // After an error the trace ends in either case, but a math error leaves with a different
        // result from the others.
        return error == kErrMath ? kScreenNothing : kScreenToggle;
    }
    ShowTraceLabel(ctx, index);
    ShowTangentReadout(&r, ctx);
    return 0;
}

// Codes 356 and 357 turn back into the tangent and normal commands.
void ResumeSketchCode(GraphContext* ctx, int* code, int index)
{
    // Does nothing unless a tangent or normal has just been drawn. Otherwise the graph is
    // refreshed before the next move or EXE, and the code goes back to the command so that EXE can
    // draw again.
    if (*code != kTraceTangentDrawn && *code != kTraceNormalDrawn)
        return;
    *code = *code == kTraceTangentDrawn ? KEY_CTRL_SKETCH_TANGENT : KEY_CTRL_SKETCH_NORMAL;
    RefreshGraphScreen(ctx);
    ShowTraceLabel(ctx, index);
}

int YExe(YTrace* t, bool* finished)
{
    switch (t->code) {
    case kTraceLowerBound:
    case kTraceUpperBound: return IntegralExe(t, finished);
    case kTraceToTable: return StoreTracePointInTable(&t->cells.x, t->ctx);
    case KEY_CTRL_SKETCH_TANGENT:
    case KEY_CTRL_SKETCH_NORMAL: return TangentExe(t->ctx, &t->code, *t->index, *t->element, &t->cells);
    default: return 0;
    }
}

// Up and down: the loop's result, or 0 to go on with the new function.
int ChangeFunction(YTrace* t, std::int32_t key, bool* leave)
{
    GraphContext* ctx = t->ctx;
    const int wrap = StepTraceFunction(t->code, t->index, t->element, key, ctx);
    // Passing either end of the table under this code leaves the loop and tells the caller the
    // direction, with X saved for whoever continues.
    if (wrap != 0 && t->code == kTraceResume) {
        ctx->work[0] = t->cells.x;
        *leave = true;
        return key == KEY_CTRL_UP ? kTraceWrappedUp : kTraceWrappedDown;
    }
    const std::uint32_t type = ctx->table[*t->index].type;
    // This loop handles only evaluated Y= graphs. For another kind it leaves with 0, and the index
    // already names the new function.
    if ((type & kGraphYFamily) == 0 || (type & kGraphFromTable) != 0) {
        *leave = true;
        return 0;
    }
    ShowTraceLabel(ctx, *t->index);
    // X carries over to the new function and changes only if that function's own range does not
    // contain it.
    if (Ranged(*t))
        ClampToFunctionRange(&t->px, &t->cells.x, ctx, *t->index);
    return Evaluate(t);
}

int TypedValue(YTrace* t, std::int32_t key, bool* exe)
{
    oneside_bcd value = t->cells.x;
    const int r = AskTraceValue(key, t->code, &value, t->ctx, *t->index);
    // A key that opens no popup is simply ignored, so the loop goes on.
    if (r == kScreenNothing)
        return 0;
    if (r != 0)
        return r;
    // The typed X is kept exactly, and only the pointer moves to a column. For an integral bound,
    // acceptance also counts as EXE, so the value fixes the bound without a further key.
    t->cells.x = value;
    int px = t->px;
    WindowToPixelX(&value, &px, &t->ctx->window, t->ctx->arrangement);
    t->px = px;
    *exe = t->code == kTraceLowerBound || t->code == kTraceUpperBound;
    return Evaluate(t);
}

} // namespace
} // namespace trace_rectangular

int TraceRectangular(int code, GraphContext* ctx, int* index, int* element)
{
    using namespace trace_rectangular;
    YTrace t{ctx, code, index, element, (ctx->arrangement & kArrHalf) != 0 ? kStartColumnHalf : kStartColumn, {}, {}};
    PixelToWindowX(&t.cells.x, t.px, &ctx->window, ctx->arrangement);
    // Continues at the X left in work[0] instead of the middle column.
    if (code == kTraceResume) {
        t.cells.x = ctx->work[0];
        WindowToPixelX(&t.cells.x, &t.px, &ctx->window, ctx->arrangement);
    }
    if (Ranged(t))
        ClampToFunctionRange(&t.px, &t.cells.x, ctx, *index);
    ShowTraceLabel(ctx, *index);
    // The first point must be evaluated before any key is read, since TraceReadKey draws the
    // pointer from it.
    if (const int r = Evaluate(&t); r != 0)
        return r;
    if (code == kTraceLowerBound)
        GSolveLabels(kTraceLowerBound);
    for (;;) {
        std::int32_t key = 0;
        bool character = false;
        if (TraceReadKey(ctx, &t.pointer, false, &key, &character) != 0)
            return kScreenNothing;
        const TraceKeyStep step = TraceFrameKey(ctx, key, character, t.code, false, *index);
        if (step.kind == TraceKeyStep::Return)
            return step.value;
        if (step.kind == TraceKeyStep::Ignore)
            continue;
        int r = 0;
        bool exe = key == KEY_CTRL_EXE && !character;
        if (character) {
            r = TypedValue(&t, key, &exe);
        } else if (key == KEY_CTRL_LEFT || key == KEY_CTRL_RIGHT) {
            ResumeSketchCode(ctx, &t.code, *index);
            r = MoveColumn(&t, key);
        } else if (key == KEY_CTRL_UP || key == KEY_CTRL_DOWN) {
            bool leave = false;
            r = ChangeFunction(&t, key, &leave);
            // Leave is tested before the result because 0 also ends the loop here, when the new
            // function is of another kind.
            if (leave)
                return r;
        }
        if (r != 0)
            return r;
        if (exe) {
            ResumeSketchCode(ctx, &t.code, *index);
            bool finished = false;
            const int done = YExe(&t, &finished);
            // Finished is tested besides the result, since a successful shading returns 0 and
            // still ends the trace.
            if (done != 0 || finished)
                return done;
        }
    }
}

// Here Y is the variable and X the result, so the pointer walks over rows and a typed value is a
// Y.
int TraceXEqual(int code, GraphContext* ctx, int* index, int* element)
{
    int row = trace_rectangular::kStartRow;
    TracePointCells cells{};
    GraphPointer pointer{};
    PixelToWindowY(&cells.y, row, &ctx->window);
    ShowTraceLabel(ctx, *index);
    auto evaluate = [&]() {
        // The cells go in with their roles exchanged: cells.y is the input and cells.x receives
        // the result.
        const int error = EvalGraphFunction(&cells.y, &cells.x, ctx, *index, *element);
        if (error != 0)
            return GraphErrorReturn(error, &pointer);
        PlaceTracePointer(ctx, &cells.x, &cells.y, &pointer);
        if (const int e = ShowTracePoint(ctx, code, *index, *element, &cells); e != 0)
            return GraphErrorReturn(e, &pointer);
        return 0;
    };
    if (const int r = evaluate(); r != 0)
        return r;
    for (;;) {
        std::int32_t key = 0;
        bool character = false;
        if (TraceReadKey(ctx, &pointer, false, &key, &character) != 0)
            return kScreenNothing;
        const TraceKeyStep step = TraceFrameKey(ctx, key, character, code, false, *index);
        if (step.kind == TraceKeyStep::Return)
            return step.value;
        if (step.kind == TraceKeyStep::Ignore)
            continue;
        // An X= entry with this bit does not react to Left and Right, though a Y can still be
        // typed.
        const bool constant = (ctx->table[*index].type & kGraphParametric) != 0;
        if (character) {
            oneside_bcd value = cells.y;
            const int r = AskTraceValue(key, code, &value, ctx, *index);
            if (r == kScreenNothing)
                continue;
            if (r != 0)
                return r;
            cells.y = value;
            WindowToPixelY(&value, &row, &ctx->window);
        } else if (key == KEY_CTRL_LEFT || key == KEY_CTRL_RIGHT) {
            if (constant)
                continue;
            // Left adds a row and Right takes one off. The row stops at 1 and 63, and this loop
            // does not scroll.
            row = key == KEY_CTRL_LEFT ? std::min(row + 1, trace_rectangular::kLastRow) : std::max(row - 1, 1);
            PixelToWindowY(&cells.y, row, &ctx->window);
        } else if (key == KEY_CTRL_UP || key == KEY_CTRL_DOWN) {
            const int wrap = StepTraceFunction(code, index, element, key, ctx);
            // As in the Y= loop, a wrap under this code is reported to the caller, and a function
            // of another kind ends the loop with 0.
            if (wrap != 0 && code == kTraceResume)
                return key == KEY_CTRL_UP ? kTraceWrappedUp : kTraceWrappedDown;
            const std::uint32_t type = ctx->table[*index].type;
            if ((type & kGraphXFamily) == 0 || (type & kGraphFromTable) != 0)
                return 0;
            ShowTraceLabel(ctx, *index);
        } else {
            continue;
        }
        if (const int r = evaluate(); r != 0)
            return r;
    }
}
