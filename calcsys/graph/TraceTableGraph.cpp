// Trace entry and the loop of table graphs: TraceByType picks the loop for
// the current function's kind and starts it again when a loop moved to a
// function of another kind; table graphs are traced row by row.
#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/Sketch.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/GraphTrace.h"
#include "calcsys/graph/TraceFrame.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenResults.h"

#include <algorithm>

namespace trace_table_graph {
namespace {

// Runs a trace from the first function the command accepts until a key, an error or an empty
// choice ends it. TraceByType redraws the screen and hands the function to the loop for its type;
// a loop that answers 0 has moved to a function of another kind, so the next loop is picked. Index
// and element belong to TraceByType and are changed through pointers, which is how the next loop
// learns where to start. Inside the table loop this struct carries the row, the command code and
// the cells of the current point from key to key.
struct TableTrace {
    GraphContext* ctx;
    int code;
    int* index;
    int row;
    TracePointCells cells;
    GraphPointer pointer;
};

// Reads the count through the index pointer, so it follows the current function after an up or
// down key.
int Rows(const TableTrace& t)
{
    return static_cast<int>(t.ctx->table[*t.index].rows);
}

int Evaluate(TableTrace* t)
{
    GraphContext* ctx = t->ctx;
    TracePointCells& v = t->cells;
    const int error = TablePointValue(t->row, &v.x, &v.y, ctx, *t->index);
    if (error != 0)
        return GraphErrorReturn(error, &t->pointer);
    PlaceTracePointer(ctx, &v.x, &v.y, &t->pointer);
    // With coordinates switched off the pointer has been placed but no readout is built.
    if ((ctx->mode1 & kMode1Coord) == 0)
        return 0;
    const GraphFunctionEntry& e = ctx->table[*t->index];
    GraphPointRecord& r = v.record;
    r = GraphPointRecord{};
    r.type = static_cast<std::uint16_t>(e.type);
    r.components = e.components;
    r.showDerivative = (ctx->mode1 & kMode1Derivative) != 0 && t->code != kTraceLowerBound && t->code != kTraceResume;
    // The record holds addresses of cells in the same struct, so it is valid only while this
    // TableTrace stays where it is; a copy would still point into the original.
    r.x = &v.x;
    r.y = &v.y;
    r.parameter = &v.t;
    r.value = &v.r;
    if (e.type & kGraphRelationAbove) {
        if (const int e2 = TableRowReadout(&r, ctx, *t->index, t->row); e2 != 0)
            return GraphErrorReturn(e2, &t->pointer);
    } else {
        r.showDerivative = 0;
    }
    ShowCoordinates(&r);
    return 0;
}

// EXE draws only for the tangent and normal commands; for other codes it answers 0 and the trace
// goes on. An error is shown here and ends the trace, with kScreenNothing for a math error and
// kScreenToggle for the others.
int Exe(TableTrace* t)
{
    if (t->code != KEY_CTRL_SKETCH_TANGENT && t->code != KEY_CTRL_SKETCH_NORMAL)
        return 0;
    FillTracePointRecord(t->ctx, *t->index, true, &t->cells);
    GraphPointRecord& r = t->cells.record;
    int error = EvalTableGraphPointRecord(&r, t->ctx, *t->index);
    // The code goes in by address, so the drawing can change it; ResumeSketchCode later maps the
    // two drawn codes back.
    if (error == 0)
        error = DrawTangentOrNormal(&t->code, &t->cells.x, &t->cells.y, &r, t->ctx);
    if (error != 0) {
        ShowErrorBox(error);
        return error == kErrMath ? kScreenNothing : kScreenToggle;
    }
    ShowTraceLabel(t->ctx, *t->index);
    ShowTangentReadout(&r, t->ctx);
    return 0;
}

// Codes 356 and 357 turn back into the tangent and normal commands.
void ResumeSketchCode(TableTrace* t)
{
    if (t->code != kTraceTangentDrawn && t->code != kTraceNormalDrawn)
        return;
    t->code = t->code == kTraceTangentDrawn ? KEY_CTRL_SKETCH_TANGENT : KEY_CTRL_SKETCH_NORMAL;
    RefreshGraphScreen(t->ctx);
    ShowTraceLabel(t->ctx, *t->index);
}

} // namespace
} // namespace trace_table_graph

int TraceTableGraph(int code, GraphContext* ctx, int* index, int* element)
{
    using namespace trace_table_graph;
    // Rows count from 1, and each entry into this loop begins at the first row.
    TableTrace t{ctx, code, index, 1, {}, {}};
    ShowTraceLabel(ctx, *index);
    if (const int r = Evaluate(&t); r != 0)
        return r;
    for (;;) {
        std::int32_t key = 0;
        bool character = false;
        if (TraceReadKey(ctx, &t.pointer, false, &key, &character) != 0)
            return kScreenNothing;
        if (character)
            continue;
        const TraceKeyStep step = TraceFrameKey(ctx, key, false, t.code, false, *index);
        if (step.kind == TraceKeyStep::Return)
            return step.value;
        if (step.kind == TraceKeyStep::Ignore)
            continue;
        if (key == KEY_CTRL_RIGHT) {
            ResumeSketchCode(&t);
            // The row stops at the ends and does not wrap: with 5 rows, right on row 5 gives
            // min(6, 5) = 5. The inner max keeps row 1 for a table without rows.
            t.row = std::min(t.row + 1, std::max(Rows(t), 1));
        } else if (key == KEY_CTRL_LEFT) {
            ResumeSketchCode(&t);
            t.row = std::max(t.row - 1, 1);
        } else if (key == KEY_CTRL_UP || key == KEY_CTRL_DOWN) {
            const int wrap = StepTraceFunction(t.code, index, element, key, ctx);
            // Only a resumed trace reports the wrap to its caller; for other codes the wrapped
            // function is simply traced.
            if (wrap != 0 && t.code == kTraceResume)
                return key == KEY_CTRL_UP ? kTraceWrappedUp : kTraceWrappedDown;
            if ((ctx->table[*index].type & kGraphFromTable) == 0)
                return 0;
            // The new table can be shorter: row 8 moving to a table of 3 rows becomes row 3, and
            // an empty table gives row 1.
            t.row = std::max(1, std::min(t.row, Rows(t)));
            ShowTraceLabel(ctx, *index);
        } else {
            // Must come before Exe, which does nothing while the code is still one of the drawn
            // codes.
            ResumeSketchCode(&t);
            if (const int r = Exe(&t); r != 0)
                return r;
            continue;
        }
        if (const int r = Evaluate(&t); r != 0)
            return r;
    }
}

// Each new loop gets the command code as it was passed in, not a code changed inside the previous
// loop.
int TraceByType(int code, GraphContext* ctx)
{
    MenuDropSubmenus();
    RefreshGraphTextPointers(ctx->table);
    int index = 0;
    int element = 1;
    if (FindFirstTraceFunction(code, &index, &element, ctx) != 0)
        return kScreenNothing;
    for (;;) {
        RefreshGraphScreen(ctx);
        const std::uint32_t type = ctx->table[index].type;
        // Stays in place for a type that matches no branch, so the loop ends instead of repeating
        // without a key being read.
        int r = kScreenNothing;
        // The table bit is tested first, so a table function that also has a family bit is still
        // traced by rows.
        if (type & kGraphFromTable)
            r = TraceTableGraph(code, ctx, &index, &element);
        else if (type & kGraphYFamily)
            r = TraceRectangular(code, ctx, &index, &element);
        else if (type & kGraphCurve)
            r = TraceCurve(code, ctx, &index, &element);
        else if (type & kGraphXFamily)
            r = TraceXEqual(code, ctx, &index, &element);
        if (r != 0)
            return r;
    }
}
