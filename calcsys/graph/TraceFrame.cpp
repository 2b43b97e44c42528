/*
 * Surrounds each key press of a trace or graph-choice loop and turns a computed point into what
 * the user sees. A loop waits in TraceReadKey, then hands the key to TraceFrameKey, whose answer
 * tells it to act on the key itself, read another one or leave with a result. Once the point has
 * moved, ShowTracePoint works out any slopes and prints the coordinates, while the label and
 * pointer helpers draw the rest. The numbers stay in the caller's TracePointCells; the record
 * inside only points at them, so it must be filled again if the cells are copied elsewhere.
 */
#include "calcsys/graph/TraceFrame.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphMenuBar.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/GraphTrace.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenResults.h"

namespace trace_frame {
namespace {

constexpr int kPastePassed = KEY_CTRL_GRAPH_PASTE;

bool IsOwn(std::int32_t key)
{
    return key == KEY_CTRL_UP || key == KEY_CTRL_DOWN || key == KEY_CTRL_LEFT || key == KEY_CTRL_RIGHT ||
           key == KEY_CTRL_EXE;
}

} // namespace
} // namespace trace_frame

int TraceReadKey(GraphContext* ctx, GraphPointer* pointer, bool selectionMark, std::int32_t* key, bool* character)
{
    std::uint8_t bar[kMenuBarAreaBytes];
    // The bar is saved before the redraw and put back after the key, so the bar drawn here lasts
    // only for the wait. The pointer, too, is on the screen only while GetKey runs.
    SaveMenuBarArea(bar);
    RedrawMenuBarIfChanged();
    if (selectionMark)
        DrawSelectionMark(pointer);
    else
        DrawGraphPointer(pointer);
    *key = 0;
    *character = GetKey(key) == 1;
    RefreshGraphTextPointers(ctx->table);
    EraseGraphPointer(pointer);
    RestoreMenuBarArea(bar);
    // The trace loops test this result before looking at the key, so a key read while that menu is
    // on top is dropped.
    return IsListStoreMenuShown() ? kScreenNothing : 0;
}

TraceKeyStep TraceFrameKey(GraphContext* ctx, std::int32_t key, bool character, int code, bool selection, int index)
{
    using namespace trace_frame;
    // Characters leave first, so a character code that equals a control key is not mistaken for it
    // in the switch.
    if (character)
        return {TraceKeyStep::Own, 0};
    const int arrangement = GraphArrangement(ctx);
    switch (key) {
    case KEY_CTRL_EXIT: return {TraceKeyStep::Return, kScreenExit};
    case KEY_CTRL_AC: return {TraceKeyStep::Return, KEY_CTRL_GRAPH_AC};
    case KEY_CTRL_QUIT: return {TraceKeyStep::Return, kScreenQuit};
    case KEY_CTRL_VWINDOW:
        return RunViewWindowScreen(arrangement) != 0 ? TraceKeyStep{TraceKeyStep::Return, kScreenChanged}
                                                     : TraceKeyStep{TraceKeyStep::Ignore, 0};
    case KEY_CTRL_SETUP:
        return RunSetupScreen() != 0 ? TraceKeyStep{TraceKeyStep::Return, kScreenChanged}
                                     : TraceKeyStep{TraceKeyStep::Ignore, 0};
    case KEY_CTRL_GRAPH_TEXT: return {TraceKeyStep::Return, kScreenToggle};
    case KEY_CTRL_PASTE:
        return IsCurrentFolder("@GRAPH") != 0 && arrangement == 0 ? TraceKeyStep{TraceKeyStep::Return, kPastePassed}
                                                                   : TraceKeyStep{TraceKeyStep::Ignore, 0};
    case KEY_CTRL_EXE:
        // Outside a selection, EXE ends the loop in these two folders. Elsewhere it goes back to
        // the loop, which may need it, for instance to fix an integral bound.
        if (!selection && (IsCurrentFolder("@RUNMAT") != 0 || IsCurrentFolder("@PROG") != 0))
            return {TraceKeyStep::Return, kScreenExe};
        return {TraceKeyStep::Own, 0};
    case KEY_CTRL_PICT_STORE:
    case KEY_CTRL_PICT_RECALL:
        PictStoreRecall(key, ctx);
        // Only a recall needs the graph refreshed, and the label has to be drawn again after that.
        if (key == KEY_CTRL_PICT_RECALL) {
            RefreshGraphScreen(ctx);
            ShowTraceLabel(ctx, index);
        }
        return {TraceKeyStep::Ignore, 0};
    case KEY_CTRL_STORE_LIST: return {TraceKeyStep::Ignore, 0};
    case KEY_CTRL_TRACE:
        if (selection || code == kTraceLowerBound || code == kTraceUpperBound)
            return {TraceKeyStep::Return, KEY_CTRL_TRACE};
        return {TraceKeyStep::Return, kScreenNothing};
    default: break;
    }
    if (IsOwn(key))
        return {TraceKeyStep::Own, 0};
    // The loop's own keys are sorted out before this range test. What is left after it goes to the
    // caller as its own result, for the caller to carry out.
    if (key == 0 || (key >= KEY_CTRL_RANGE_FIRST && key < KEY_CTRL_COMMAND_FIRST))
        return {TraceKeyStep::Ignore, 0};
    return {TraceKeyStep::Return, key};
}

void ShowTraceLabel(GraphContext* ctx, int index)
{
    if ((ctx->mode0 & kMode0GraphFunc) != 0)
        ShowGraphFuncLabel(ctx, index);
}

void PlaceTracePointer(GraphContext* ctx, const oneside_bcd* x, const oneside_bcd* y, GraphPointer* pointer)
{
    int px = 0;
    int py = 0;
    unsigned status = WindowToPixelX(x, &px, &ctx->window, ctx->arrangement);
    // The two status words are merged, so zero means that neither axis reported a problem.
    status |= WindowToPixelY(y, &py, &ctx->window);
    pointer->x = px;
    pointer->y = py;
    pointer->status = status;
}

void FillTracePointRecord(const GraphContext* ctx, int index, bool derivative, TracePointCells* cells)
{
    const GraphFunctionEntry& e = ctx->table[index];
    GraphPointRecord& r = cells->record;
    r.type = static_cast<std::uint16_t>(e.type);
    r.components = e.components;
    r.showDerivative = derivative ? 1 : 0;
    r.x = &cells->x;
    r.y = &cells->y;
    r.parameter = &cells->t;
    r.value = &cells->r;
}

int ShowTracePoint(GraphContext* ctx, int code, int index, int element, TracePointCells* cells)
{
    if ((ctx->mode1 & kMode1Coord) == 0)
        return 0;
    const GraphFunctionEntry& e = ctx->table[index];
    FillTracePointRecord(ctx, index,
                         (ctx->mode1 & kMode1Derivative) != 0 && code != kTraceLowerBound && code != kTraceResume,
                         cells);
    GraphPointRecord& r = cells->record;
    int error = 0;
    if (r.showDerivative != 0 && (e.type & kGraphFromTable) == 0) {
        // The X family is tested before the parametric bit because an X= entry can carry that bit
        // as well.
        if (e.type & (kGraphYFamily | kGraphXFamily))
            error = GraphPointSlope(&r, ctx, index, element);
        else if (e.type & kGraphParametric)
            error = ParametricPointSlopes(&r, ctx, index, element);
        else
            error = PolarPointSlopes(&r, ctx, index, element);
    }
    // After a failed slope nothing is printed; the caller gets the error and reports it.
    if (error == 0)
        ShowCoordinates(&r);
    return error;
}
