// The trace loop of parametric and polar graphs: T (or theta) moves by the
// pitch from the start of the graph's T range, always computed from the step
// index so that rounding never piles up.
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/Sketch.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/GraphTrace.h"
#include "calcsys/graph/TraceFrame.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenResults.h"

namespace trace_curve {
namespace {

// start + k * pitch, cleaned and snapped to 0 when tiny against the pitch.
oneside_bcd StepValue(const oneside_bcd& start, int k, const oneside_bcd& pitch)
{
    oneside_bcd t{};
    GraphStepValue(&t, &start, k, &pitch, &pitch);
    return t;
}

// State of one trace. index and element point at the caller's variables, so the caller sees which
// function the trace ended on. k is the step index belonging to cells.t and must be renewed
// whenever t is set another way.
struct CurveTrace {
    GraphContext* ctx;
    int code;
    int* index;
    int* element;
    int k;
    TracePointCells cells;
    GraphPointer pointer;
};

// Computes the point at cells.t, places the pointer and shows the values. An error in either part
// goes through GraphErrorReturn, and a nonzero result ends the trace.
int Evaluate(CurveTrace* c)
{
    TracePointCells& v = c->cells;
    const int error = EvalCurvePoint(&v.t, &v.x, &v.y, &v.r, c->ctx, *c->index, *c->element);
    if (error != 0)
        return GraphErrorReturn(error, &c->pointer);
    PlaceTracePointer(c->ctx, &v.x, &v.y, &c->pointer);
    if (const int e = ShowTracePoint(c->ctx, c->code, *c->index, *c->element, &v); e != 0)
        return GraphErrorReturn(e, &c->pointer);
    return 0;
}

int Exe(CurveTrace* c)
{
    if (c->code == kTraceToTable)
        return StoreTracePointInTable(&c->cells.t, c->ctx);
    if (c->code != KEY_CTRL_SKETCH_TANGENT && c->code != KEY_CTRL_SKETCH_NORMAL)
        return 0;
    FillTracePointRecord(c->ctx, *c->index, true, &c->cells);
    GraphPointRecord& r = c->cells.record;
    int error = EvalPointRecord(&r, c->ctx, *c->index, *c->element);
    // The code is passed by address because drawing switches it to its drawn state, which
    // ResumeSketchCode later looks for.
    if (error == 0)
        error = DrawTangentOrNormal(&c->code, &c->cells.x, &c->cells.y, &r, c->ctx);
    if (error != 0) {
        ShowErrorBox(error);
        // A Math ERROR at this point gives kScreenNothing, other errors kScreenToggle; either one
        // ends the trace loop.
        return error == kErrMath ? kScreenNothing : kScreenToggle;
    }
    ShowTraceLabel(c->ctx, *c->index);
    ShowTangentReadout(&r, c->ctx);
    return 0;
}

// Once a tangent or normal is drawn, the next left, right or EXE returns to the command's own code
// and clears its readout by a refresh.
void ResumeSketchCode(CurveTrace* c)
{
    if (c->code != kTraceTangentDrawn && c->code != kTraceNormalDrawn)
        return;
    c->code = c->code == kTraceTangentDrawn ? KEY_CTRL_SKETCH_TANGENT : KEY_CTRL_SKETCH_NORMAL;
    RefreshGraphScreen(c->ctx);
    ShowTraceLabel(c->ctx, *c->index);
}

} // namespace
} // namespace trace_curve

// Moves t to the neighbouring step and returns its index. t may lie between steps after a typed
// value, so k changes only if step k isn't already ahead of t. With start 0, pitch 0.5, t 0.7 and
// k 1, right gives k 2 and t 1.0, while left keeps k 1 and gives t 0.5.
int CurveTraceStep(int key, int k, oneside_bcd* t, GraphContext* ctx, int index)
{
    oneside_bcd start{};
    oneside_bcd end{};
    oneside_bcd current = *t;
    ClampToTRange(&current, &start, &end, ctx, index);
    const oneside_bcd pitch = ctx->window.tpitch;
    const oneside_bcd c = trace_curve::StepValue(start, k, pitch);
    oneside_bcd zero{};
    RealZero(&zero);
    const bool own = (ctx->table[index].type & kGraphOwnRange) != 0;
    const bool falling = RealIsLess(&pitch, &zero) == 1;
    const bool atOrPast = RealIsGreaterEqual(t, &c) == 1;
    const bool atOrBefore = RealIsLessEqual(t, &c) == 1;
    if (key == KEY_CTRL_RIGHT) {
        // With a falling pitch the right key normally follows the pitch, so t falls. A function
        // with its own range is the exception: there right always raises t, which means a smaller
        // k.
        if (!falling ? atOrPast : !own ? atOrBefore : false)
            ++k;
        else if (falling && own && atOrPast)
            --k;
    } else {
        if (!falling ? atOrBefore : !own ? atOrPast : false)
            --k;
        else if (falling && own && atOrBefore)
            ++k;
    }
    *t = trace_curve::StepValue(start, k, pitch);
    // The index is taken again from the clamped t, so k can't run on past the end of the range
    // while the key is held.
    ClampToTRange(t, &start, &end, ctx, index);
    return TStepIndex(t, ctx, index);
}

int TraceCurve(int code, GraphContext* ctx, int* index, int* element)
{
    using namespace trace_curve;
    CurveTrace c{ctx, code, index, element, 0, {}, {}};
    oneside_bcd start{};
    oneside_bcd end{};
    // Called here for the range it fills in; the trace then begins at its start, which matches k
    // 0.
    ClampToTRange(&c.cells.t, &start, &end, ctx, *index);
    c.cells.t = start;
    ShowTraceLabel(ctx, *index);
    if (const int r = Evaluate(&c); r != 0)
        return r;
    for (;;) {
        std::int32_t key = 0;
        bool character = false;
        if (TraceReadKey(ctx, &c.pointer, false, &key, &character) != 0)
            return kScreenNothing;
        const TraceKeyStep step = TraceFrameKey(ctx, key, character, c.code, false, *index);
        if (step.kind == TraceKeyStep::Return)
            return step.value;
        if (step.kind == TraceKeyStep::Ignore)
            continue;
        if (character) {
            // The prompt works on a copy, so abandoning it leaves t and k as they were.
            oneside_bcd value = c.cells.t;
            const int r = AskTraceValue(key, c.code, &value, ctx, *index);
            if (r == kScreenNothing)
                continue;
            if (r != 0)
                return r;
            c.cells.t = value;
            c.k = TStepIndex(&value, ctx, *index);
        } else if (key == KEY_CTRL_LEFT || key == KEY_CTRL_RIGHT) {
            ResumeSketchCode(&c);
            c.k = CurveTraceStep(key, c.k, &c.cells.t, ctx, *index);
        } else if (key == KEY_CTRL_UP || key == KEY_CTRL_DOWN) {
            const int wrap = StepTraceFunction(c.code, index, element, key, ctx);
            // When resumed, stepping past the first or last function ends the trace, so that the
            // caller can move on to something else. Other codes continue with the function wrapped
            // to.
            if (wrap != 0 && c.code == kTraceResume)
                return key == KEY_CTRL_UP ? kTraceWrappedUp : kTraceWrappedDown;
            const std::uint32_t type = ctx->table[*index].type;
            // This loop can't trace other kinds of graph. It returns 0 with index and element
            // already set to the new function.
            if ((type & kGraphCurve) == 0 || (type & kGraphFromTable) != 0)
                return 0;
            ShowTraceLabel(ctx, *index);
            // T is carried over to the new function but held to that function's range, so its step
            // index must be found anew.
            ClampToTRange(&c.cells.t, &start, &end, ctx, *index);
            c.k = TStepIndex(&c.cells.t, ctx, *index);
        } else if (key == KEY_CTRL_EXE) {
            ResumeSketchCode(&c);
            if (const int r = Exe(&c); r != 0)
                return r;
            // Skips Evaluate, which would show the point's values over the tangent readout.
            continue;
        }
        if (const int r = Evaluate(&c); r != 0)
            return r;
    }
}
