// The value calculation of the statistical graph screen.
#include "calcsys/stat/graph/StatGraphValueCalc.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphMenuBar.h"
#include "calcsys/graph/GraphPointer.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/GraphTrace.h"
#include "calcsys/memory/GraphTypes.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/stat/StatSharedRoutines.h"
#include "calcsys/stat/graph/StatGraphCalcShare.h"
#include "calcsys/stat/graph/StatGraphRegression.h"

#include <cstring>
#include <utility>

namespace stat_graph_value_calc {
namespace {

using Cell = oneside_bcd;

// Each starting x is this pixel column turned into a window x by PixelToWindowX, so the start
// follows the current view window.
constexpr int kMiddleColumn = 64;
constexpr int kShiftMenuFirstPage = MENU_ID_SHIFT;
constexpr int kPopupSize = 5, kPopupFrame = 3, kInputLine = 5;
// Message 443 and the one after it, 444, are the two prompt lines on text rows 3 and 4, which
// leaves row 5 for the input.
constexpr int kMessageEnterX = 443;
constexpr int kTitleColumns = 21;
constexpr int kTraceSearchCode = KEY_CTRL_TRACE_RESUME;
// Results of the key wait that are not results of the screen.
constexpr int kOpenInput = 1, kShowAgain = 2, kIgnored = 3;

// Graph 0 keeps the title Regression; any other k is appended as one character, so k = 2 gives
// StatGraph2. The sum with '0' gives a digit only for k up to 9; the title then takes 11 of the 16
// bytes.
void PrintTitle(int k)
{
    char title[16] = "Regression";
    if (k != 0) {
        std::strcpy(title, "StatGraph");
        const char digit[2] = {static_cast<char>('0' + k), 0};
        std::strcat(title, digit);
    }
    LocateText(1, 1);
    PrintTextWidth(title, kTitleColumns);
}

// The pointer at a window point; hidden when the point is not on the screen.
GraphPointer PointerAt(const GraphContext* ctx, const Cell* x, const Cell* y)
{
    // The tests run left to right and stop at the first failure, so y is not converted when it
    // carries an error or when x is off the window. A coordinate that was not reached stays at -1.
    int column = -1, row = -1;
    const bool onScreen = ValueErrorCode(y) == 0 && WindowToPixelX(x, &column, &ctx->window, ctx->arrangement) == 0 &&
                          WindowToPixelY(y, &row, &ctx->window) == 0;
    return GraphPointer{column, row, static_cast<std::uint32_t>(onScreen ? 0 : 1), {}};
}

// One key with the bar saved and the pointer drawn. *typed gets the
// character that opens the input (0: an empty one).
int WaitKey(GraphPointer* pointer, GraphContext* ctx, int* typed)
{
    std::uint8_t bar[kMenuBarAreaBytes];
    SaveMenuBarArea(bar);
    RedrawMenuBarIfChanged();
    DrawGraphPointer(pointer);
    std::int32_t key = 0;
    const bool character = GetKey(&key) == 1;
    // The pointer is erased before the bar comes back, undoing the two drawings in reverse order.
    // The picture store further down therefore runs with both already undone.
    EraseGraphPointer(pointer);
    RestoreMenuBarArea(bar);
    // The list-store menu is tested for before the key is looked at, and *typed keeps its old
    // value on this path.
    if (IsListStoreMenuShown()) return kStatFlowStay;
    *typed = 0;
    if (character) {
        // A character that cannot stand in a formula is dropped; one that can is handed on in
        // *typed, to become the first key of the input line.
        if (IsFormulaChar(static_cast<unsigned>(key)) == 0) return kIgnored;
        *typed = key;
        return kOpenInput;
    }
    switch (key) {
    case KEY_CTRL_EXE:
    case KEY_CTRL_XTT: return kOpenInput;
    case KEY_CTRL_EXIT: return kStatFlowBack;
    case KEY_CTRL_QUIT: return kStatFlowQuit;
    case KEY_CTRL_AC: return KEY_CTRL_GRAPH_AC;
    case KEY_CTRL_UP: return kStatFlowUp;
    case KEY_CTRL_DOWN: return kStatFlowDown;
    // A nonzero result from either screen ends the wait with -27, which the callers pass on; with
    // 0 the wait goes on over the same picture.
    case KEY_CTRL_VWINDOW: return RunViewWindowScreen(0) != 0 ? -27 : kIgnored;
    case KEY_CTRL_SETUP: return RunSetupScreen() != 0 ? -27 : kIgnored;
    case KEY_CTRL_GRAPH_TEXT: return kStatFlowGraphKept;
    // Storing asks for no redraw, while recalling returns kShowAgain so that the caller refreshes
    // the graph screen.
    case KEY_CTRL_PICT_STORE: PictStoreRecall(key, ctx); return kIgnored;
    case KEY_CTRL_PICT_RECALL: PictStoreRecall(key, ctx); return kShowAgain;
    default: break;
    }
    // Codes outside the control range go back raw and end the caller's loop. Codes inside it that
    // have no case above are ignored, and so is 0.
    if (key != 0 && (key < KEY_CTRL_RANGE_FIRST || key > KEY_CTRL_RANGE_LAST)) return key;
    return kIgnored;
}

// An entry qualifies when its type has at least one include bit and no exclude bit. With include 6
// and exclude 8, type 2 passes, type 10 fails on the exclude bit and type 1 has no include bit.
bool Visits(const GraphContext* ctx, int index)
{
    const GraphTypeMask mask = GSolveTypeMask(kTraceSearchCode);
    const std::uint32_t type = ctx->table[index].type;
    return (type & mask.include) != 0 && (type & mask.exclude) == 0;
}

// The context's function table, put back when the call ends.
class BorrowedTable {
public:
    // The switch to the zeroed local table lasts as long as this object, and the destructor undoes
    // it on every return path. The context must therefore outlive the object.
    explicit BorrowedTable(GraphContext* ctx) : m_ctx(ctx), m_table(ctx->table) { ctx->table = m_local; }
    ~BorrowedTable() { m_ctx->table = m_table; }
    // Copying is barred because ctx->table points into this very object, and a second destructor
    // would restore the pointer again.
    BorrowedTable(const BorrowedTable&) = delete;
    BorrowedTable& operator=(const BorrowedTable&) = delete;

private:
    GraphContext* m_ctx;
    GraphFunctionEntry* m_table;
    GraphFunctionEntry m_local[kGraphTableBuffer]{};
};

// Function index at the trace x: the column (clamped into the function's
// own range), y evaluated, the read-out. 0 or the evaluation's error.
int EvaluateAt(GraphContext* ctx, int index, bool label, int* column, Cell* y)
{
    // This is a reference to the trace x in the context, so clamping below changes work[0] itself
    // and the callers place the pointer at the clamped x.
    Cell& x = ctx->work[0];
    if (label) ShowGraphFuncLabel(ctx, index);
    WindowToPixelX(&x, column, &ctx->window, ctx->arrangement);
    if ((ctx->table[index].type & kGraphOwnRange) != 0) ClampToFunctionRange(column, &x, ctx, index);
    // An evaluation error leaves before the letters are stored, so X and Y keep their earlier
    // values.
    if (const int rc = EvalGraphFunction(&x, y, ctx, index, 1); rc != 0) return rc;
    StoreLetter('X', &x);
    StoreLetter('Y', y);
    if ((ctx->mode1 & kMode1Coord) != 0) ShowXYReadout(&x, y);
    return 0;
}

} // namespace
} // namespace stat_graph_value_calc

int ValueCalcInput(int key, int k, const StatGraphRecord* record, GraphContext* ctx, oneside_bcd* x)
{
    using namespace stat_graph_value_calc;
    int typed = key;
    // Each round is one popup and the key waits after it. When WaitKey returns kOpenInput the
    // inner loop ends and control comes back here, with typed as the first key of the next input.
    for (;;) {
        PopupOpen(kPopupSize);
        DrawPopupFrame(kPopupFrame);
        char text[64] = "";
        for (int i = 0; i < 2; ++i) {
            GetMessage(kMessageEnterX + i, text);
            LocateText(1, 3 + i);
            PrintTextWidth(text, kTitleColumns);
        }
        const int input = InputGraphX(typed, kInputLine, x);
        PopupClose(kPopupSize);
        if (input == kScreenExit) return kStatFlowBack;
        if (input == kScreenQuit) return kStatFlowQuit;
        Cell y{};
        GraphRegressionValue(k, record, x, &y);
        StoreLetter('X', x);
        StoreLetter('Y', &y);
        GraphPointer pointer{};
        // Starting with kShowAgain forces the first drawing. An ignored key waits again on the
        // same picture, without a redraw and with the same pointer.
        for (int wait = kShowAgain; wait == kShowAgain || wait == kIgnored;) {
            if (wait == kShowAgain) {
                RefreshGraphScreen(ctx);
                PrintTitle(k);
                if (SetupGet(SETUP_COORD) == 0) ShowXYReadout(x, &y);
                pointer = PointerAt(ctx, x, &y);
            }
            wait = WaitKey(&pointer, ctx, &typed);
            if (wait != kOpenInput && wait != kShowAgain && wait != kIgnored) return wait;
        }
    }
}

int ValueCalcGraph(StatGraphRecord records[kStatGraphRecords], int k, GraphContext* ctx)
{
    using namespace stat_graph_value_calc;
    GraphPointer pointer{};
    for (int wait = kShowAgain;;) {
        if (wait == kShowAgain) {
            RefreshGraphScreen(ctx);
            PrintTitle(k);
            int column = -1, row = -1;
            if (const int rc = GraphMiddlePoint(k, &records[k], ctx, &column, &row); rc != 0) {
                ShowErrorBox(rc);
                return kStatFlowBack;
            }
            // A negative column or row means that the middle point has no place on the screen, so
            // the pointer is hidden. The position is worked out again only after a redraw.
            pointer = GraphPointer{column, row, static_cast<std::uint32_t>(column < 0 || row < 0 ? 1 : 0), {}};
        }
        int typed = 0;
        wait = WaitKey(&pointer, ctx, &typed);
        if (wait == kOpenInput) {
            Cell x{};
            PixelToWindowX(&x, kMiddleColumn, &ctx->window, ctx->arrangement);
            // The input takes over from here and its result is returned unchanged, so Up and Down
            // reach StatGraphValueCalc the same way whether or not an x was typed.
            return ValueCalcInput(typed, k, &records[k], ctx, &x);
        }
        if (wait != kShowAgain && wait != kIgnored) return wait;
    }
}

int FindValueCalcFunction(GraphContext* ctx, int* index)
{
    using namespace stat_graph_value_calc;
    RefreshGraphTextPointers(ctx->table);
    int count = 0;
    CheckAllGraphSyntax(ctx, &count);
    // A style of 0 marks the end of the table, so the entries behind it are not looked at.
    for (int i = 0; ctx->table[i].style != 0; ++i) {
        if (Visits(ctx, i)) {
            *index = i;
            return 0;
        }
    }
    return 1;
}

void ValueCalcLastFunction(GraphContext* ctx, int* index)
{
    using namespace stat_graph_value_calc;
    int element = 1;
    // The walk uses a copy, so *index keeps the first function when no step lands on one that may
    // be visited. The guard limits the walk to one step for each table slot.
    int at = *index;
    // Backwards from the first: the step wraps to the end of the table.
    for (int guard = 0; guard < kGraphTableBuffer; ++guard) {
        TraceNextFunction(&at, &element, KEY_CTRL_UP, ctx);
        if (Visits(ctx, at)) {
            *index = at;
            return;
        }
    }
}

int ValueCalcFunctionInput(int key, GraphContext* ctx, int index, oneside_bcd* x)
{
    using namespace stat_graph_value_calc;
    PopupOpen(kPopupSize);
    DrawPopupFrame(kPopupFrame);
    char text[64] = "";
    for (int i = 0; i < 2; ++i) {
        GetMessage(kMessageEnterX + i, text);
        LocateText(1, 3 + i);
        PrintTextWidth(text, kTitleColumns);
    }
    // The input line edits a copy, and *x changes only after an accepted value. EXIT and QUIT
    // leave the caller's x as it was.
    Cell typed = *x;
    int first = key;
    int r = 0;
    for (;;) {
        r = InputGraphX(first, kInputLine, &typed);
        if (r != 0) break;
        if ((ctx->table[index].type & kGraphOwnRange) == 0) break;
        Cell start{}, end{};
        GetGraphFunctionRange(0, ctx->table, index, &start);
        GetGraphFunctionRange(1, ctx->table, index, &end);
        // The ends may come in reverse order, so they are sorted before the test. A range given as
        // 5 to 2 becomes 2 to 5; then 2 and 5 themselves are accepted, and 1.9 is refused and
        // asked for again.
        if (RealIsGreater(&start, &end) != 0) std::swap(start, end);
        if (RealIsLess(&typed, &start) == 0 && RealIsGreater(&typed, &end) == 0) break;
        ShowErrorBox(kErrArgument);
        // InputGraphX opens the line again on the refused text.
        first = KEY_CTRL_RIGHT;
    }
    PopupClose(kPopupSize);
    if (r == 0) *x = typed;
    return r;
}

int ValueCalcFunctionKeys(GraphContext* ctx, int* index)
{
    using namespace stat_graph_value_calc;
    // The x at entry is kept because typing and moving between functions replace work[0]. When the
    // walk leaves at either end it is put back, so the caller gets the x it came with.
    const Cell saved = ctx->work[0];
    int column = kMiddleColumn;
    Cell y{};
    GraphPointer pointer{};
    bool computed = false;
    if (const int rc = EvaluateAt(ctx, *index, true, &column, &y); rc != 0) {
        pointer = stat_graph_value_calc::PointerAt(ctx, &ctx->work[0], &y);
        return GraphErrorReturn(rc, &pointer);
    }
    pointer = PointerAt(ctx, &ctx->work[0], &y);
    for (;;) {
        int typed = 0;
        const int wait = WaitKey(&pointer, ctx, &typed);
        if (wait == kStatFlowStay) return kScreenNothing;
        if (wait == kIgnored) continue;
        if (wait == kShowAgain) {
            RefreshGraphScreen(ctx);
            continue;
        }
        if (wait == kOpenInput) {
            Cell x = ctx->work[0];
            if (const int r = ValueCalcFunctionInput(typed, ctx, *index, &x); r != 0) return r;
            ctx->work[0] = x;
            RefreshGraphScreen(ctx);
            // With SETUP_GRAPH_FUNC nonzero the label is drawn for the first x typed on a function
            // but not for the following ones. Moving to another function clears computed, so the
            // label appears again there.
            const bool label = !(SetupGetByte(SETUP_GRAPH_FUNC) != 0 && computed);
            if (const int rc = EvaluateAt(ctx, *index, label, &column, &y); rc != 0)
                return GraphErrorReturn(rc, &pointer);
            computed = true;
            pointer = PointerAt(ctx, &ctx->work[0], &y);
            continue;
        }
        switch (wait) {
        case kStatFlowUp:
        case kStatFlowDown: {
            int element = 1;
            const int key = wait == kStatFlowUp ? KEY_CTRL_UP : KEY_CTRL_DOWN;
            if (TraceNextFunction(index, &element, key, ctx) != 0) {
                ctx->work[0] = saved;
                return wait == kStatFlowUp ? kTraceWrappedUp : kTraceWrappedDown;
            }
            const std::uint32_t type = ctx->table[*index].type;
            // This loop goes on only with functions of the Y family that do not come from a table.
            // Any other ends it with 0, which ValueCalcFunctions turns into kStatFlowStay.
            if ((type & kGraphYFamily) == 0 || (type & kGraphFromTable) != 0) return 0;
            // The next function starts from the middle column again, not from the x typed on the
            // one before.
            PixelToWindowX(&ctx->work[0], kMiddleColumn, &ctx->window, ctx->arrangement);
            RefreshGraphScreen(ctx);
            if (const int rc = EvaluateAt(ctx, *index, true, &column, &y); rc != 0)
                return GraphErrorReturn(rc, &pointer);
            computed = false;
            pointer = PointerAt(ctx, &ctx->work[0], &y);
            continue;
        }
        case kStatFlowBack: return kScreenExit;
        case kStatFlowQuit: return kScreenQuit;
        case kStatFlowDropMenus: return kScreenChanged;
        case kStatFlowGraphKept: return kScreenToggle;
        default: return wait;
        }
    }
}

int ValueCalcFunctions(GraphContext* ctx, int direction, oneside_bcd* x)
{
    using namespace stat_graph_value_calc;
    // The object must exist before the load, so that the load and all the steps after it work on
    // the local table and not on the one the context came with.
    BorrowedTable borrowed(ctx);
    if (LoadGraphFunctionTable(ctx, kPurposeStatistics) == 0) return 0;
    int index = 0;
    if (FindValueCalcFunction(ctx, &index) != 0) return 0;
    if (direction == kStatFlowUp) ValueCalcLastFunction(ctx, &index);
    RefreshGraphScreen(ctx);
    ctx->work[0] = *x;
    const int r = ValueCalcFunctionKeys(ctx, &index);
    *x = ctx->work[0];
    switch (r) {
    case kTraceWrappedUp: return kStatFlowUp;
    case kTraceWrappedDown: return kStatFlowDown;
    case kScreenChanged: return kStatFlowDropMenus;
    case kScreenAc:
    case kScreenToggle: return kStatFlowGraphKept;
    case kScreenNothing:
    // A 0 from the key loop must not be passed on as it is, because 0 from this function tells
    // StatGraphValueCalc that there was nothing to visit.
    case 0: return kStatFlowStay;
    case kScreenExit: return kStatFlowBack;
    case kScreenQuit: return kStatFlowQuit;
    default: return r;
    }
}

int StatGraphValueCalc(StatGraphRecord records[kStatGraphRecords], GraphContext* ctx)
{
    using namespace stat_graph_value_calc;
    MenuDropSubmenus();
    int k = NextRegressionGraph(-1, records, 1);
    if (k < 0) return kStatFlowStay;
    // This comes after the test for a graph, so a call that finds none returns without replacing
    // the base menu.
    ReplaceBaseMenu(kShiftMenuFirstPage);
    int direction = 1;
    for (;;) {
        // The functions take one place in the cycle of graphs: leaving them downwards leads to the
        // search from the start, leaving them upwards to the search backwards from their own
        // place.
        if (k == kRegressionWalkFunctions) {
            Cell x{};
            PixelToWindowX(&x, kMiddleColumn, &ctx->window, ctx->arrangement);
            const int r = ValueCalcFunctions(ctx, direction < 0 ? kStatFlowUp : kStatFlowDown, &x);
            if (r == kStatFlowDown) {
                k = NextRegressionGraph(-1, records, 1);
            } else if (r == kStatFlowUp) {
                k = NextRegressionGraph(kRegressionWalkFunctions, records, -1);
            } else if (r == 0) {
                // Nothing to visit there: on from the other end.
                k = direction > 0 ? NextRegressionGraph(-1, records, 1)
                                  : NextRegressionGraph(kRegressionWalkFunctions, records, -1);
                // Without this test, a cycle holding only an empty function list would run round
                // for ever without waiting for a key.
                if (k < 0 || k == kRegressionWalkFunctions) return kStatFlowBack;
            } else {
                return r;
            }
            continue;
        }
        const int r = ValueCalcGraph(records, k, ctx);
        // Up and Down alone move to another graph; any other result ends the value calculation and
        // goes to the caller.
        if (r != kStatFlowUp && r != kStatFlowDown) return r;
        direction = r == kStatFlowUp ? -1 : 1;
        k = NextRegressionGraph(k, records, direction);
        if (k < 0) return kStatFlowBack;
    }
}
