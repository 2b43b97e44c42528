/*
 * Each pass of the loop refreshes the screen, takes a pending key or reads a new one, and turns it
 * into a step that leaves the loop, queues another key or goes round again. Results of command
 * handlers pass through a second mapping, so a handler can hand back a key that the loop then
 * runs. The loop runs inside a scoped menu context that puts the caller's menus back on the way
 * out. The redraws and the Graph+Graph commands share the graph context, which holds one window
 * and one function table at a time, so work on the right graph has to load its own and then bring
 * the main ones back.
 */
#include "calcsys/graph/GraphKeyLoop.h"

#include "calcsys/graph/ConicAnalysis.h"
#include "calcsys/graph/GSolveScreen.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphKeptScreen.h"
#include "calcsys/graph/GraphMenuBar.h"
#include "calcsys/graph/FunctionTableScreen.h"
#include "calcsys/graph/Sketch.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/GraphTrace.h"
#include "calcsys/graph/ZoomWindow.h"
#include "calcsys/graph/apps/Recursion.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/ScreenResults.h"

#include <cstdint>
#include <utility>

namespace graph_key_loop {

constexpr int kTraceSplit = 303;
constexpr int kSketchResume = KEY_CTRL_SKETCH_RESUME;
constexpr int kReadout = KEY_CTRL_SHOW_READOUT;
constexpr int kPastePassed = KEY_CTRL_GRAPH_PASTE;
constexpr int kTableY = KEY_CTRL_TABLE_GRAPH_CONNECTED;
constexpr int kTablePlot = KEY_CTRL_TABLE_GRAPH_PLOTTED;
constexpr int kWebMode = 10;
constexpr std::uint16_t kGraphMenuMask = 198;
constexpr int kMaxPages = 16;
// Selection bits of a function item; one function can carry both and is then drawn on both sides.
constexpr int kLeftFlag = 0x80;
constexpr int kRightFlag = 0x40;
constexpr int kHalfRowBytes = 8;

// In these modes the cursor keys do not scroll the window, and a graph brought back gets shift set
// 14 instead of 8.
bool IsStillMode(int mode)
{
    return mode == 0 || mode == 11 || mode == 12 || mode == 19 || mode == 20;
}

bool IsCursorKey(int key)
{
    return key == KEY_CTRL_UP || key == KEY_CTRL_LEFT || key == KEY_CTRL_RIGHT || key == KEY_CTRL_DOWN;
}

// What a key asks of the loop.
struct Step {
    // Next goes round again, Return leaves with value as it stands, and End leaves through Ending,
    // which may replace it. Handler sends value through FromHandler first, and Pending runs value
    // as the next key.
    enum Kind { Next, Return, End, Handler, Pending } kind;
    int value;
};

// Arrangements 2 and 3 leave with their own table results and bypass Ending; for the others
// kScreenAc goes through it.
Step Ac(int arrangement)
{
    if (arrangement == 2)
        return {Step::Return, kGraphScreenGraphToTable};
    if (arrangement == 3)
        return {Step::Return, kGraphScreenTable};
    return {Step::End, kScreenAc};
}

// Runs the command of one key and says how the loop goes on. Single keys are matched first, then
// the ranges of command keys, and the last test decides what happens to a key that nothing has
// claimed.
Step Dispatch(GraphContext* ctx, int key)
{
    const int arrangement = GraphArrangement(ctx);
    // The paste key counts only in @GRAPH with a single graph; KEY_CTRL_GRAPH_PASTE below pastes
    // without either test.
    if (key == KEY_CTRL_PASTE)
        return IsCurrentFolder("@GRAPH") && arrangement == 0 ? Step{Step::Handler, PasteClipFunction(ctx)}
                                                               : Step{Step::Next, 0};
    if (key == kPastePassed)
        return {Step::Handler, PasteClipFunction(ctx)};
    if (key == KEY_CTRL_EXE) {
        if (IsCurrentFolder("@RUNMAT") || IsCurrentFolder("@PROG"))
            return {Step::Return, kScreenExe};
        // Outside those two folders EXE acts only in mode 10, where it is queued as the web walk
        // key and handled on the next pass.
        return GrpModeGet() == kWebMode ? Step{Step::Pending, KEY_CTRL_WEB_WALK} : Step{Step::Next, 0};
    }
    if (key == KEY_CTRL_AC || key == KEY_CTRL_GRAPH_AC)
        return Ac(arrangement);
    if (IsCursorKey(key)) {
        if (IsStillMode(GrpModeGet()) || ScrollViewWindow(key) != 0)
            return {Step::Next, 0};
        // Redraws the main graph only, also in Graph+Graph. It is reached only when
        // ScrollViewWindow gave 0.
        const int r = RedrawGraphs(ctx, 1);
        return r != 0 ? Step{Step::Return, r} : Step{Step::Next, 0};
    }
    switch (key) {
    case KEY_CTRL_QUIT: return {Step::Return, kScreenQuit};
    case KEY_CTRL_VWINDOW:
        return RunViewWindowScreen(arrangement) != 0 ? Step{Step::Return, kScreenChanged} : Step{Step::Next, 0};
    case KEY_CTRL_SETUP: return RunSetupScreen() != 0 ? Step{Step::Return, kScreenChanged} : Step{Step::Next, 0};
    case KEY_CTRL_GRAPH_TEXT: return {Step::End, kScreenToggle};
    case KEY_CTRL_EXIT: return {Step::End, kScreenExit};
    case kTraceSplit:
    // The arrangement, not the key pressed, picks the kind of trace: either key becomes 303 in
    // arrangement 2 and KEY_CTRL_TRACE elsewhere.
    case KEY_CTRL_TRACE: return {Step::Handler, TraceByType(arrangement == 2 ? kTraceSplit : KEY_CTRL_TRACE, ctx)};
    case kTableY: return {Step::Return, kGraphScreenTableY};
    case kTablePlot: return {Step::Return, kGraphScreenTablePlot};
    // The key that ended the read-out is dispatched on the next pass as if it had just been
    // pressed, so it does not go through FromHandler.
    case kReadout: return {Step::Pending, ShowLastReadout(ctx)};
    case KEY_CTRL_WEB_WALK: return {Step::Handler, RecurWebWalk(ctx)};
    case KEY_CTRL_PICT_STORE:
    case KEY_CTRL_PICT_RECALL: PictStoreRecall(key, ctx); return {Step::Next, 0};
    case KEY_CTRL_COPY_LEFT:
        CopyLeftGraphSelection();
        BoxZoomDelete();
        return {Step::Handler, RedrawGraphs(ctx, 2)};
    case KEY_CTRL_SWAP:
        // No graph is drawn again here: the pixels themselves change sides, and the refresh at the
        // top of the loop shows them.
        SwapDualGraphs(ctx);
        BoxZoomDelete();
        return {Step::Next, 0};
    case KEY_CTRL_TABLE_TRACE: return {Step::Handler, TableTraceLoop(ctx)};
    case 0: return {Step::Next, 0};
    default: break;
    }
    if (key == kSketchResume || (key >= KEY_CTRL_SKETCH_CLEAR && key <= KEY_CTRL_SKETCH_LINE))
        return {Step::Handler, SketchCommand(key, ctx)};
    if (key >= KEY_CTRL_COMMAND_FIRST && key <= KEY_CTRL_ZOOM_PREVIOUS) {
        int r = ZoomCommand(key, ctx);
        if (r == 0) {
            // In Graph+Graph the right graph first takes the left graph's functions, and the
            // redraw with 2 then touches only the right half. In the other arrangements 2 means
            // the main graph.
            if (arrangement == 1)
                ResetRightGraphSelection();
            r = RedrawGraphs(ctx, 2);
        }
        return {Step::Handler, r};
    }
    if (key >= KEY_CTRL_GSOLVE_ROOT && key <= KEY_CTRL_GSOLVE_INTEGRAL)
        return {Step::Handler, GSolveMain(key, ctx)};
    if (key >= KEY_CTRL_CONIC_FOCUS && key <= KEY_CTRL_CONIC_ASYMPTOTES)
        return {Step::Handler, ConicAnalysisMain(key, ctx)};
    // An unclaimed key from KEY_CTRL_RANGE_FIRST up to just below KEY_CTRL_COMMAND_FIRST is
    // ignored; one outside that range becomes the loop's result for the caller.
    if (key < KEY_CTRL_RANGE_FIRST || key >= KEY_CTRL_COMMAND_FIRST)
        return {Step::Return, key};
    return {Step::Next, 0};
}

// A handler's result as a step of the loop.
Step FromHandler(int r, int arrangement)
{
    // The named results are compared before the ranges, because the first range test would send a
    // low one straight back to the caller and skip Ac and Ending.
    if (r == kScreenNothing || r == kGraphScreenDone)
        return {Step::Next, 0};
    if (r == kScreenAc || r == KEY_CTRL_GRAPH_AC)
        return Ac(arrangement);
    if (r == kScreenToggle || r == kScreenExit)
        return {Step::End, r};
    if (r < KEY_CTRL_RANGE_FIRST)
        return {Step::Return, r};
    if (r < KEY_CTRL_COMMAND_FIRST)
        return {Step::Next, 0};
    // What remains is a command key, which the loop runs next; this is how one command leads
    // directly into another.
    return {Step::Pending, r};
}

// With a single graph in @TABLE or @RECUR, every End step leads to the table, whatever r was.
int Ending(const GraphContext* ctx, int r)
{
    if (GraphArrangement(ctx) == 0 && (IsCurrentFolder("@TABLE") || IsCurrentFolder("@RECUR")))
        return kGraphScreenTable;
    return r;
}

// The menus of one run of the key loop: the option and shift sets, the mask
// and the shift pages as screen menus under a menu context; the caller's
// menu state comes back however the loop is left, also when the session
// unwinds it while it waits for a key (with the given shift set, when not 0,
// as the one to put back).
class ContextMenus {
public:
    // The state is saved in the initialiser, before any of the calls below can change it.
    ContextMenus(int optionSet, int shiftSet, int restoreShift) : m_saved(SaveMenuState())
    {
        SetOptionMenuSet(optionSet);
        SetShiftMenuSet(shiftSet);
        SetKeyMenuMask(kGraphMenuMask);
        const int count = BuildMenuTable(shiftSet, m_pages);
        // RegisterMenu is given addresses inside this object, so the object has to stay in place
        // while the menus are in use.
        for (int i = 0; i < count && i < SavedMenuState::kSlots; ++i)
            RegisterMenu(i, &m_pages[i]);
        PushMenuContext(0);
        // Only the saved copy is changed, so this run keeps its own shift set and the other one
        // arrives with the restore.
        if (restoreShift != 0)
            m_saved.modes[4] = static_cast<std::int16_t>(restoreShift);
    }
    // Undoes the constructor in reverse: the context is popped before the state saved ahead of its
    // push comes back.
    ~ContextMenus()
    {
        PopMenuContext();
        RestoreMenuState(m_saved);
    }
    // A copy would restore the menu state a second time, and the registered pages would still
    // point into the first object.
    ContextMenus(const ContextMenus&) = delete;
    ContextMenus& operator=(const ContextMenus&) = delete;

private:
    SavedMenuState m_saved;
    MenuRecord m_pages[kMaxPages]{};
};

int RunUnder(GraphContext* ctx, int firstKey, int optionSet, int shiftSet, bool blockOption = false,
             int restoreShift = 0)
{
    const ContextMenus menus(optionSet, shiftSet, restoreShift);
    // The extra bit has to be added after the constructor, which sets the whole mask.
    if (blockOption)
        OrKeyMenuMask(KEY_MASK_OPTION);
    return GraphKeyLoop(ctx, firstKey);
}

// The right-half bit is set only around work on the right graph; the redraws clear it again after
// an error too.
void SetRightSide(GraphContext* ctx, bool right)
{
    if (right)
        ctx->arrangement |= kArrRightHalf;
    else
        ctx->arrangement &= static_cast<std::uint8_t>(~kArrRightHalf);
}

// The error number goes to the box only; the caller gets kScreenToggle.
int Fail(int error)
{
    GraphResetState();
    ShowErrorBox(error);
    return kScreenToggle;
}

// main is 1 for the main window and 0 for the right one. Any non-zero result of preparing the
// planes is reported as a break.
int Prepare(GraphContext* ctx, int main)
{
    if (const int error = LoadViewWindow(ctx, main); error != 0)
        return error;
    return PrepareGraphPlanes(ctx) != 0 ? kErrBreak : 0;
}

int RedrawBoth(GraphContext* ctx)
{
    // Both halves are prepared before either is drawn, so an error in the right window is found
    // before the planes are shown.
    int error = Prepare(ctx, 1);
    if (error == 0) {
        SetRightSide(ctx, true);
        error = Prepare(ctx, 0);
        SetRightSide(ctx, false);
    }
    if (error != 0)
        return error;
    ShowGraphPlanes(ctx, 0);
    // Preparing the right half left its window loaded, so the main one is needed again before the
    // left graph is drawn.
    LoadViewWindow(ctx, 1);
    LoadGraphFunctionTable(ctx, kPurposeGraph);
    error = DrawGraphs(ctx);
    if (error == 0) {
        LoadViewWindow(ctx, 0);
        LoadGraphFunctionTable(ctx, kPurposeRightGraph);
        SetRightSide(ctx, true);
        error = DrawGraphs(ctx);
        SetRightSide(ctx, false);
        // The main window and table come back even when drawing the right graph failed; the error
        // is returned afterwards.
        LoadViewWindow(ctx, 1);
        LoadGraphFunctionTable(ctx, kPurposeGraph);
    }
    return error;
}

int RedrawRight(GraphContext* ctx)
{
    SetRightSide(ctx, true);
    int error = Prepare(ctx, 0);
    if (error == 0) {
        ShowGraphPlanes(ctx, 0);
        DrawBoxZoomFrame();
        LoadGraphFunctionTable(ctx, kPurposeRightGraph);
        error = DrawGraphs(ctx);
    }
    // These steps stand outside the test so that the main side is current again after a failed
    // preparation as well.
    SetRightSide(ctx, false);
    LoadGraphFunctionTable(ctx, kPurposeGraph);
    LoadViewWindow(ctx, 1);
    return error;
}

// Moves the functions with exactly one of the two graph flags to the other.
void SwapSelections()
{
    char name[12];
    for (int n = 1; n <= kGraphFuncCount; ++n) {
        const bool left = GraphFuncIsSelected(n, kLeftFlag) != 0;
        const bool right = GraphFuncIsSelected(n, kRightFlag) != 0;
        // With both flags or neither, a swap changes nothing. A function with only the left flag
        // has left true and right false, so its left flag is set to 0 and its right flag to 1.
        if (left == right)
            continue;
        GraphFuncName(n, name);
        FuncItemSetFlags(MCS_KIND_GRAPH_FUNC, name, right ? 1 : 0, kLeftFlag);
        FuncItemSetFlags(MCS_KIND_GRAPH_FUNC, name, left ? 1 : 0, kRightFlag);
    }
}

} // namespace graph_key_loop

int GraphKeyLoop(GraphContext* ctx, int firstKey)
{
    using namespace graph_key_loop;
    int pending = firstKey;
    for (;;) {
        RefreshGraphScreen(ctx);
        RedrawMenuBarIfChanged();
        std::int32_t key = 0;
        if (pending != 0) {
            // The key is taken out before it is dispatched, so it runs once. Zero means nothing is
            // waiting, so a first key of 0 starts by reading the keyboard.
            key = pending;
            pending = 0;
        } else if (GetKey(&key) == 1) {
            continue;
        }
        Step step = Dispatch(ctx, key);
        // The arrangement is read after the handler has run, so an AC result is judged by the
        // current one.
        if (step.kind == Step::Handler)
            step = FromHandler(step.value, GraphArrangement(ctx));
        switch (step.kind) {
        case Step::Return: return step.value;
        case Step::End: return Ending(ctx, step.value);
        case Step::Pending: pending = step.value; break;
        default: break;
        }
    }
}

int GraphKeysSingle(GraphContext* ctx, int firstKey) { return graph_key_loop::RunUnder(ctx, firstKey, 5, 4); }

int GraphKeysGraphGraph(GraphContext* ctx, int firstKey) { return graph_key_loop::RunUnder(ctx, firstKey, 7, 4); }

int GraphKeysGraphToTable(GraphContext* ctx, int firstKey)
{
    int rows = 0;
    int columns = 0;
    // A failed size query counts as an empty table, and the option key is then masked for the
    // whole run.
    const bool empty = MatGetSize(kGraphTableMatrix, &rows, &columns) != 0 || rows == 0;
    return graph_key_loop::RunUnder(ctx, firstKey, 10, 4, empty);
}

int GraphKeysWithSets(GraphContext* ctx, int firstKey, int optionSet, int shiftSet)
{
    return graph_key_loop::RunUnder(ctx, firstKey, optionSet, shiftSet);
}

int GraphKeysTableGraph(GraphContext* ctx, int firstKey) { return graph_key_loop::RunUnder(ctx, firstKey, 12, 3); }

int GraphKeysTablePlot(GraphContext* ctx, int firstKey) { return graph_key_loop::RunUnder(ctx, firstKey, 5, 3); }

int GraphKeysFromLastGraph(GraphContext* ctx, int firstKey)
{
    using namespace graph_key_loop;
    const bool still = IsStillMode(GrpModeGet());
    int restoreShift = 0;
    // Zero keeps the caller's own shift set; otherwise a graph left in @RUNMAT puts back set 15
    // and one in @PROG set 8.
    if (!still)
        restoreShift = IsCurrentFolder("@RUNMAT") ? 15 : IsCurrentFolder("@PROG") ? 8 : 0;
    return RunUnder(ctx, firstKey, 5, still ? 14 : 8, false, restoreShift);
}

int RedrawGraphs(GraphContext* ctx, int which)
{
    using namespace graph_key_loop;
    // Cleared on every redraw, so a mark left by an earlier drawing does not carry over.
    ctx->mode0 &= static_cast<std::uint8_t>(~kMode0Inequality);
    const int arrangement = GraphArrangement(ctx);
    int error = 0;
    // These arrangements show one graph beside a table, so which plays no part.
    if (arrangement == 2 || arrangement == 3) {
        error = Prepare(ctx, 1);
        if (error == 0) {
            ShowHalfGraphClearText(ctx);
            error = DrawGraphs(ctx);
        }
    } else if (arrangement == 1 && which == 0) {
        error = RedrawBoth(ctx);
    } else if (arrangement == 1 && which == 2) {
        error = RedrawRight(ctx);
    } else {
        // Reached by a single graph for any value of which, and by Graph+Graph when only the main
        // graph is wanted.
        error = Prepare(ctx, 1);
        if (error == 0) {
            ShowGraphPlanes(ctx, 0);
            error = DrawGraphs(ctx);
        }
    }
    if (error != 0)
        return Fail(error);
    RefreshGraphScreen(ctx);
    return 0;
}

void SwapDualGraphs(GraphContext* ctx)
{
    using namespace graph_key_loop;
    MenuDropSubmenus();
    for (int plane = 0; plane < 2; ++plane) {
        std::uint8_t* p = ctx->planes + plane * kGraphPlaneBytes;
        // A row is 16 bytes, 8 for each half. In row 2, byte 3 of the left half is p[35] and
        // changes places with p[43].
        for (int row = 0; row < 64; ++row)
            for (int b = 0; b < kHalfRowBytes; ++b)
                std::swap(p[row * 16 + b], p[row * 16 + kHalfRowBytes + b]);
    }
    // The swap moves the dividing line to the left edge of the screen. Clearing bit 7 there and
    // setting it in the first byte of the right half puts the line back in the middle; only the
    // first plane is touched.
    for (int row = 0; row < 64; ++row) {
        ctx->planes[row * 16] &= 0x7F;
        ctx->planes[row * 16 + kHalfRowBytes] |= 0x80;
    }
    ViewWindow left{};
    ViewWindow right{};
    const bool haveLeft = VWinGet(&left) == 0;
    const bool haveRight = VWinRGet(&right) == 0;
    // Both windows must have been read before either is written, otherwise one side would receive
    // an empty window.
    if (haveLeft && haveRight) {
        VWinSet(&right);
        VWinRSet(&left);
    }
    // The context still holds the old left window and functions, so the window is loaded after the
    // exchange and the table after the flags have moved.
    LoadViewWindow(ctx, 1);
    SwapSelections();
    LoadGraphFunctionTable(ctx, kPurposeGraph);
}

// Only adds right flags; a function selected for the right graph alone stays selected.
void CopyLeftGraphSelection()
{
    MenuDropSubmenus();
    char name[12];
    for (int n = 1; n <= kGraphFuncCount; ++n)
        if (GraphFuncIsSelected(n, graph_key_loop::kLeftFlag) != 0)
            FuncItemSetFlags(MCS_KIND_GRAPH_FUNC, GraphFuncName(n, name), 1, graph_key_loop::kRightFlag);
}

// Clears every right flag first, because the copy that follows never removes one.
void ResetRightGraphSelection()
{
    char name[12];
    for (int n = 1; n <= kGraphFuncCount; ++n)
        FuncItemSetFlags(MCS_KIND_GRAPH_FUNC, GraphFuncName(n, name), 0, graph_key_loop::kRightFlag);
    CopyLeftGraphSelection();
}
