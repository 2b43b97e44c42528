// The function table's key loop and the screens that run it: the table
// (31), the table graphs (32, 33), the graphs of the table's functions
// (34), the table of Graph to Table (36), a program's table display, the
// list-store popup and the table trace of Table+Graph.
#include "calcsys/graph/FunctionTable.h"
#include "calcsys/graph/FunctionTableScreen.h"

#include "calcsys/eval/apps/MatrixGrid.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphMenuBar.h"
#include "calcsys/graph/GraphPointer.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/TableScreenMenus.h"
#include "calcsys/shell/TextLine.h"
#include "calcsys/graph/TraceFrame.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"

#include <cstdlib>

namespace function_table_keys {

// Runs the key loop of the function table and the drawing screens around it. FunctionTableScreen
// picks a screen by code; that screen loads the functions into the context, makes or reuses the
// table matrix, prepares the graph planes and then enters a key loop. FunctionTableKeyLoop passes
// each key to Dispatch, which either goes on with kNext or ends the loop with a result for the
// caller. The context carries the shared state: matrix number, view and cursor position, and
// arrangement 0 to 3. Functions must be loaded before a table is generated, and planes prepared
// before graphs are drawn.
constexpr int kEditX = KEY_CTRL_TABLE_EDIT_X;
constexpr int kBackToList = KEY_CTRL_TABLE_BACK;
constexpr int kDeleteTable = KEY_CTRL_TABLE_DELETE;
constexpr int kTableY = KEY_CTRL_TABLE_GRAPH_CONNECTED;
constexpr int kTablePlot = KEY_CTRL_TABLE_GRAPH_PLOTTED;
constexpr int kRecurWeb = KEY_CTRL_RECUR_WEB;
constexpr int kRecurSumPlot = KEY_CTRL_RECUR_SUM_PLOTTED;
constexpr int kRecurSumY = KEY_CTRL_RECUR_SUM_CONNECTED;
// What one key of the loop does: kNext goes on, any other value ends the
// loop with it.
constexpr int kNext = 1 << 20;
constexpr int kValueLine = 7;
constexpr std::uint16_t kTableMenuMask = 68;
constexpr std::uint16_t kGraphToTableMask = 198;
constexpr std::uint16_t kProgramMask = 214;
constexpr int kOptionTable = 11;
constexpr int kOptionTableKept = 13;
constexpr int kOptionGraphToTable = 8;
constexpr int kShiftKept = 6;
constexpr int kShiftPlain = 2;
constexpr int kListPopup = 5;
constexpr int kListFrame = 4;
constexpr int kListLine = 5;
constexpr int kListDigitsColumn = 17;
constexpr int kMessageStoreIn = 4;
constexpr int kMessageListMemory = 22;
constexpr int kMessageBlank = 23;
constexpr int kTableGraphMode = 7;
constexpr int kPlotMode = 5;
constexpr int kConnectedMode = 6;
// Mode byte 1 bit of the recursion application that keeps EXE from drawing.
constexpr std::uint8_t kRecurNoGraph = 0x02;

using namespace menu_item;

// Item 3 leads to the second record, whose three commands Dispatch hands to RowCommand. The other
// items carry codes that Dispatch handles in cases of their own.
const MenuRecord kTableMenus[2] = {
    {{Ctl(136, kBackToList), Ctl(56, kDeleteTable), Sub(262, 1), Ctl(42, kEditX), Ctl(138, kTableY),
      Ctl(139, kTablePlot)}},
    {{Ctl(9, kTableDeleteRow), Ctl(11, kTableInsertRow), Ctl(140, kTableAddRow), None, None, None}},
};
// Offers no X editing, in line with MayEditX, which refuses arrangement 2.
const MenuRecord kGraphToTableMenu = {
    {Ctl(282, kTableDeleteRow), Ctl(260, kDeleteTable), None, None, None, None}};
const MenuRecord kEmptyMenu = {{None, None, None, None, None, None}};

int Arrangement(const GraphContext* ctx) { return GraphArrangement(ctx); }

bool InCalculation() { return IsCurrentFolder("@RUNMAT") != 0 || IsCurrentFolder("@PROG") != 0; }

// A matrix that cannot be read counts as 0 by 0, so callers treat a missing table like an empty
// one.
void Size(const GraphContext* ctx, int* rows, int* columns)
{
    *rows = 0;
    *columns = 0;
    if (MatGetSize(ctx->tableMatrix, rows, columns) != 0)
        *rows = *columns = 0;
}

// Top row and cursor row both count from 1, hence the minus 1: top 5 with cursor row 3 is matrix
// row 7.
int CursorRow(const GraphContext* ctx) { return static_cast<int>(ctx->tableTop + ctx->tableCursorRow) - 1; }

int CursorColumn(const GraphContext* ctx)
{
    // The variable column stays in place while the value columns scroll: with offset 2, screen
    // column 3 is matrix column 4, but screen column 1 is still matrix column 1.
    return ctx->tableCursorColumn == 1 ? 1 : static_cast<int>(ctx->tableLeft + ctx->tableCursorColumn) - 1;
}

void Redraw(GraphContext* ctx, int mode)
{
    ShowFunctionTableScreen(ctx, mode);
    DisplayUpdate();
}

void SetArrangement(GraphContext* ctx, int arrangement)
{
    // Replaces only the dual-screen bits of mode byte 0. The half-screen flag below has to follow
    // the same value, as other code tests the two separately.
    ctx->mode0 = static_cast<std::uint8_t>((ctx->mode0 & ~kMode0Dual) | (arrangement << kMode0DualShift));
    if (arrangement != 0)
        ctx->arrangement |= kArrHalf;
    else
        ctx->arrangement &= static_cast<std::uint8_t>(~kArrHalf);
}

// Graph+Graph and Graph to Table show the table as Table+Graph.
void SwitchToTableGraph(GraphContext* ctx)
{
    // SET UP stores this arrangement as 2 while the context counts it as 3. Both are written so
    // that the setting and the running screen agree.
    SetupSet(SETUP_DUAL_SCREEN, 2);
    SetArrangement(ctx, 3);
}

int Leave(int error)
{
    ShowErrorBox(error);
    return kScreenLeave;
}

// For failures after drawing may have begun: the graph state is reset before the error box, so
// that a half-finished graph is not taken for a kept one.
int LeaveDropped(int error)
{
    GraphResetState();
    return Leave(error);
}

// A new X for the cursor row: the row computed again. 0 to go on, or the
// loop's result.
int EditX(GraphContext* ctx, bool firstIsCharacter, int key)
{
    // Started by a character, the input begins from zero and takes that character as its first
    // key; otherwise the row's present X is offered for editing.
    oneside_bcd value{};
    if (!firstIsCharacter) {
        complex_bcd v{};
        MatGetElement(ctx->tableMatrix, CursorRow(ctx), 1, &v);
        value = v.re;
    }
    const int r = InputRealValueBlankMenu(firstIsCharacter, key, kValueLine, &value, "");
    if (r == kScreenQuit)
        return kScreenQuit;
    // Any other way out of the input leaves the row as it was; the table is redrawn over the input
    // line.
    if (r != INPUT_ACCEPTED) {
        Redraw(ctx, kTableShowValue);
        return 0;
    }
    // An error here means that ComputeTableRow has already deleted the table, so the loop must end
    // instead of redrawing it.
    if (const int error = ComputeTableRow(&value, ctx, CursorRow(ctx)); error != 0)
        return Leave(error);
    // The changed row no longer matches a graph drawn from the table. The shift set goes back to
    // the one RunTableMenus uses when no graph is kept.
    GraphResetInTableModes();
    SetShiftMenuSet(kShiftPlain);
    Redraw(ctx, kTableShowValue);
    return 0;
}

bool MayEditX(const GraphContext* ctx)
{
    // Three conditions together: the ordinary table matrix and not the recursion one, no Graph to
    // Table arrangement, and the table application as current folder. Elsewhere the edit key does
    // nothing.
    return ctx->tableMatrix == kGraphTableMatrix && Arrangement(ctx) != 2 && IsCurrentFolder("@TABLE") != 0;
}

// 349: the table deleted after the confirmation; on Graph to Table an
// empty one of the same columns stays for the graph's points.
int DeleteTable(GraphContext* ctx)
{
    // Nonzero means the deletion was not confirmed; the redraw removes the question from the
    // screen.
    if (ConfirmDeleteTable() != 0) {
        Redraw(ctx, kTableShowValue);
        return kNext;
    }
    int rows = 0;
    int columns = 0;
    // The column count has to be read before the deletion, because the empty replacement is made
    // with it. Two Y= functions without Derivative, for example, give a new matrix of 0 rows and 3
    // columns.
    Size(ctx, &rows, &columns);
    MatDelete(ctx->tableMatrix);
    GraphResetState();
    if (Arrangement(ctx) == 2) {
        MatCreate(ctx->tableMatrix, 0, columns);
        return kGraphScreenKept;
    }
    return kGraphScreenDone;
}

void StoreColumn(GraphContext* ctx)
{
    // Number 0 means the popup was left without a choice, so nothing is stored. The redraw follows
    // in either case, since the popup has covered the table.
    const int n = AskListNumber();
    if (n != 0 && StoreTableColumnToList(n, CursorColumn(ctx), ctx->tableMatrix) != 0)
        ShowErrorBox(kErrMemory);
    Redraw(ctx, kTableShowValue);
}

// Shows the cursor cell in another number form without touching the stored value. Nothing
// remembers the form: the next redraw with the value shows the default one again. A cell that
// cannot be read leaves the line empty.
void ShowValueForm(const GraphContext* ctx, int key)
{
    complex_bcd v{};
    char text[kNumberTextBufferSize] = {};
    if (MatGetElement(ctx->tableMatrix, CursorRow(ctx), CursorColumn(ctx), &v) == 0)
        FormatBottomForKey(&v, key, text);
    ClearTextLine(kValueLine - 1);
    ClearTextLine(kValueLine);
    DrawBottomValue(text);
    DisplayUpdate();
}

bool IsCursorKey(int key)
{
    return key == KEY_CTRL_UP || key == KEY_CTRL_DOWN || key == KEY_CTRL_LEFT || key == KEY_CTRL_RIGHT;
}

int Exe(GraphContext* ctx)
{
    // Inside a calculation or program EXE belongs to the caller, so it ends the loop with its own
    // code. Elsewhere it plots the table, except on Graph to Table and in a recursion whose mode
    // bit forbids it.
    if (InCalculation())
        return kScreenExe;
    if (Arrangement(ctx) == 2)
        return kNext;
    if (IsCurrentFolder("@RECUR") && (ctx->mode1 & kRecurNoGraph))
        return kNext;
    Redraw(ctx, kTableShowPlain);
    return kGraphScreenTablePlot;
}

int Ac(const GraphContext* ctx)
{
    // On arrangements 0 and 1 AC matters only to a running calculation. On the others it goes back
    // to the graph, provided one is kept.
    const int arrangement = Arrangement(ctx);
    if (arrangement <= 1)
        return InCalculation() ? kScreenAc : kNext;
    return GrpModeGet() != 0 ? kGraphScreenKept : kNext;
}

int GraphText(const GraphContext* ctx)
{
    // A calculation has no graph screen to switch to, so the key is ignored there. The dual
    // screens with a table are left; the single screen goes to the kept graph.
    if (InCalculation())
        return kNext;
    return Arrangement(ctx) >= 2 ? kScreenLeave : kGraphScreenKept;
}

// Draws the table once more without its cursor before leaving, because the table may stay visible
// beside the graph that takes over the keys.
int EndWithoutCursor(GraphContext* ctx, int result)
{
    Redraw(ctx, kTableShowPlain);
    return result;
}

int RowCommand(GraphContext* ctx, int code)
{
    // The result can be dropped because TableRowCommand shows its own error box.
    TableRowCommand(code, ctx);
    Redraw(ctx, kTableShowValue);
    // On Graph to Table the graph comes from the functions and not from the rows, so it stays
    // kept. On the other arrangements the changed rows outdate it, and the shift set is changed to
    // match.
    if (Arrangement(ctx) != 2) {
        GraphResetInTableModes();
        SetShiftMenuSet(kShiftPlain);
    }
    return kNext;
}

int Dispatch(GraphContext* ctx, int key)
{
    int rows = 0;
    int columns = 0;
    // Read anew for every key, since row commands change the row count between keys.
    Size(ctx, &rows, &columns);
    if (IsCursorKey(key)) {
        TableCursorMove(ctx, key, rows, columns);
        Redraw(ctx, kTableShowValue);
        return kNext;
    }
    if (IsBottomFormatKey(key)) {
        ShowValueForm(ctx, key);
        return kNext;
    }
    switch (key) {
    case kEditX: {
        if (!MayEditX(ctx))
            return kNext;
        // The cursor-right code serves as the opening key, so the input starts on the existing
        // value instead of replacing it.
        const int r = EditX(ctx, false, KEY_CTRL_RIGHT);
        return r == 0 ? kNext : r;
    }
    case kBackToList: return EndWithoutCursor(ctx, kScreenExit);
    case kDeleteTable: return DeleteTable(ctx);
    case kTableY: return EndWithoutCursor(ctx, kGraphScreenTableY);
    case kTablePlot: return EndWithoutCursor(ctx, kGraphScreenTablePlot);
    case kRecurWeb: return EndWithoutCursor(ctx, 41);
    case kRecurSumPlot: return EndWithoutCursor(ctx, 40);
    case kRecurSumY: return EndWithoutCursor(ctx, 38);
    case KEY_CTRL_GRAPH_AC: return GrpModeGet() != 0 ? EndWithoutCursor(ctx, kGraphScreenKept) : kNext;
    case kTableDeleteRow:
    case kTableInsertRow:
    case kTableAddRow: return RowCommand(ctx, key);
    case KEY_CTRL_EXIT: return EndWithoutCursor(ctx, kScreenExit);
    case KEY_CTRL_QUIT: return kScreenQuit;
    case KEY_CTRL_EXE: return Exe(ctx);
    case KEY_CTRL_AC: return Ac(ctx);
    case KEY_CTRL_GRAPH_TEXT: return GraphText(ctx);
    case KEY_CTRL_VWINDOW:
        // A nonzero result means the caller has to build its screen again. With zero the table
        // only has to be redrawn over the settings screen.
        if (RunViewWindowScreen(Arrangement(ctx)) != 0)
            return kScreenChanged;
        Redraw(ctx, kTableShowValue);
        return kNext;
    case KEY_CTRL_SETUP:
        if (RunSetupScreen() != 0)
            return kScreenChanged;
        Redraw(ctx, kTableShowValue);
        return kNext;
    case KEY_CTRL_STORE_LIST: StoreColumn(ctx); return kNext;
    case 0: return kNext;
    default: break;
    }
    // Typing on the variable column starts a new X with the typed character. EditX returns 0 to go
    // on, which must be turned into kNext, because 0 would end the loop.
    if (key > 0 && key < KEY_CTRL_RANGE_FIRST && MayEditX(ctx) && ctx->tableCursorColumn == 1) {
        const int r = EditX(ctx, true, key);
        return r == 0 ? kNext : r;
    }
    // Codes of this range that no case has taken are swallowed; whatever is left ends the loop and
    // is handed back as its result.
    if (key >= KEY_CTRL_RANGE_FIRST && key < KEY_CTRL_COMMAND_FIRST)
        return kNext;
    return key;
}

// The menus of ShowFunctionTable: with a kept graph the shift set of the
// graph commands, on a dual screen the option set without the table forms.
int RunTableMenus(GraphContext* ctx, int firstKey)
{
    const bool kept = GrpModeGet() != 0;
    const bool dual = Arrangement(ctx) >= 2;
    // The menus object spans the key loop and is destroyed only after the loop's result is known.
    // The option set changes only when a dual screen and a kept graph come together; the shift set
    // depends on the kept graph alone.
    const TableScreenMenus menus(kTableMenuMask, dual && kept ? kOptionTableKept : kOptionTable,
                      kept ? kShiftKept : kShiftPlain, kTableMenus, 2);
    return FunctionTableKeyLoop(ctx, firstKey);
}

// The half-screen graph beside the table: prepared when nothing is kept,
// else the kept planes.
int ShowGraphBeside(GraphContext* ctx)
{
    // With no graph mode set there are no kept planes to fetch, so the view window is loaded and
    // the planes prepared afresh. A failed preparation is reported as Break.
    if (GrpModeGet() == 0) {
        if (const int error = LoadViewWindow(ctx, 1); error != 0)
            return error;
        if (PrepareGraphPlanes(ctx) != 0)
            return kErrBreak;
    } else {
        ScreenGet(ctx->planes);
    }
    RefreshGraphScreenWithTable(ctx);
    return 0;
}

int EnsureScreenItem(GraphContext* ctx)
{
    // An existing picture item is enough; only a missing one is created, and failing that counts
    // as Memory ERROR.
    if (ScreenGet(ctx->planes) == 0)
        return 0;
    return ScreenCreate(ctx->planes) == 0 ? 0 : kErrMemory;
}

bool TableEmpty(const GraphContext* ctx)
{
    int rows = 0;
    int columns = 0;
    Size(ctx, &rows, &columns);
    return rows == 0;
}

// The functions of purpose, or Condition ERROR; inside the notebook with
// sub-mode 0 an empty selection is allowed.
int LoadOrCondition(GraphContext* ctx, int purpose)
{
    if (LoadGraphFunctionTable(ctx, purpose) != 0)
        return 0;
    // Reached only when the load found no function.
    if (AppIsNotebook() != 0) {
        std::int32_t first = 0;
        std::uint16_t sub = 0;
        GetAppSubMode(&first, &sub);
        if (sub == 0)
            return 0;
    }
    return kErrCondition;
}

int GraphsSingle(GraphContext* ctx, int firstKey)
{
    if (const int error = LoadOrCondition(ctx, kPurposeGraph); error != 0)
        return Leave(error);
    GrpModeSet(kTableGraphMode);
    // A nonzero result goes to the caller as it is, without an error box here, unlike the error
    // numbers passed to Leave.
    if (const int r = RedrawGraphs(ctx, 0); r != 0)
        return r;
    return GraphKeysSingle(ctx, firstKey);
}

int GraphsGraphGraph(GraphContext* ctx, int firstKey)
{
    // Condition ERROR comes only when both halves have no function: the left selection is tested
    // just when the right one is empty.
    if (LoadGraphFunctionTable(ctx, kPurposeRightGraph) == 0)
        if (const int error = LoadOrCondition(ctx, kPurposeGraph); error != 0)
            return Leave(error);
    // Loaded again in any case, because the test above may have left the right half's functions in
    // the context, and the drawing starts from the left ones.
    LoadGraphFunctionTable(ctx, kPurposeGraph);
    GrpModeSet(kTableGraphMode);
    if (const int r = RedrawGraphs(ctx, 0); r != 0)
        return r;
    return GraphKeysGraphGraph(ctx, firstKey);
}

int DrawPrepared(GraphContext* ctx)
{
    if (const int error = LoadViewWindow(ctx, 1); error != 0)
        return error;
    if (PrepareGraphPlanes(ctx) != 0)
        return kErrBreak;
    return 0;
}

int GraphsGraphToTable(GraphContext* ctx, int firstKey)
{
    if (const int error = LoadOrCondition(ctx, kPurposeGraph); error != 0)
        return Leave(error);
    int count = 0;
    if (const int error = CheckAllGraphSyntax(ctx, &count); error != 0)
        return Leave(error);
    // Counts the functions up to the end mark or the size of the table. A function with list
    // values, its own range or a substitution is refused, as one table row holds one value per
    // function cell.
    int n = 0;
    for (; n < kGraphTableEntries && ctx->table[n].style != kPenEnd; ++n)
        if (ctx->table[n].type & (kGraphListValued | kGraphOwnRange | kGraphSubstitution))
            return Leave(kErrSyntax);
    // Column 1 is the variable, followed by a block for each function. Two parametric functions
    // with Derivative on need 1 + 5 * 2 = 11 columns. The block size is taken from the first
    // function, so all must be of one kind. The matrix starts without rows; points are added while
    // tracing.
    const int k = TableColumnsPerFunction(ctx->table[0].type, (ctx->mode1 & kMode1Derivative) != 0);
    if (MatCreateReplace(ctx->tableMatrix, 0, 1 + k * n) != 0)
        return Leave(kErrMemory);
    if (const int error = DrawPrepared(ctx); error != 0)
        return Leave(error);
    ShowGraphPlanes(ctx, 0);
    if (const int error = DrawGraphs(ctx); error != 0)
        return LeaveDropped(error);
    GrpModeSet(kTableGraphMode);
    return GraphKeysGraphToTable(ctx, firstKey);
}

int GraphsTableGraph(GraphContext* ctx, int firstKey)
{
    if (LoadGraphFunctionTable(ctx, kPurposeTable) == 0)
        return Leave(kErrCondition);
    // Generated on every call, unlike ShowFunctionTable, which may reuse existing rows, so the
    // graph and the table beside it come from the same functions.
    if (const int error = GenerateFunctionTable(ctx); error != 0)
        return Leave(error);
    if (const int error = DrawPrepared(ctx); error != 0)
        return Leave(error);
    // Clearing has to come first, as the table half and the graph half are drawn into the same
    // screen memory one after the other.
    ClearVram();
    ShowFunctionTableScreen(ctx, kTableShowPlain);
    ShowHalfGraphClearText(ctx);
    if (const int error = DrawGraphs(ctx); error != 0)
        return LeaveDropped(error);
    // Set only after the drawing has succeeded; a break or error above leaves through LeaveDropped
    // without this mode.
    GrpModeSet(kTableGraphMode);
    return GraphKeysTableGraph(ctx, firstKey);
}


// Up and down as in the table, left and right over the value columns only.
void TraceMove(GraphContext* ctx, int key, int rows, int columns)
{
    if (key == KEY_CTRL_UP || key == KEY_CTRL_DOWN) {
        TableCursorMove(ctx, key, rows, columns);
        return;
    }
    // The cursor stays on its screen column and the offset moves beneath it. With 3 matrix columns
    // the offset runs from 1 to 2, so screen column 2 shows matrix columns 2 and 3.
    auto& f = ctx->tableLeft;
    const int row = CursorRow(ctx);
    if (key == KEY_CTRL_LEFT) {
        // At the first value column the step wraps to the last one of the row above; on row 1 it
        // does nothing. The right key mirrors this, wrapping to the first value column of the next
        // row and stopping on the last row.
        if (f > 1) {
            --f;
        } else if (row > 1) {
            f = static_cast<std::uint32_t>(columns - 1);
            TableCursorMove(ctx, KEY_CTRL_UP, rows, columns);
        }
        return;
    }
    if (static_cast<int>(f) < columns - 1) {
        ++f;
    } else if (row < rows) {
        f = 1;
        TableCursorMove(ctx, KEY_CTRL_DOWN, rows, columns);
    }
}

// The pointer on the graph at the cursor row's point of the cursor column's
// function, and the read-out with Coord on.
void ShowTracePoint(GraphContext* ctx, GraphPointer* pointer)
{
    // TableColumnFunction counts the variable column as 0, so matrix column 3 is passed as 2.
    const int index = TableColumnFunction(CursorColumn(ctx) - 1, ctx);
    const int row = CursorRow(ctx);
    TracePointCells v{};
    TableRowPoint(row, &v.x, &v.y, ctx, index);
    pointer->status = 1;
    const GraphFunctionEntry& e = ctx->table[index];
    complex_bcd t{};
    MatGetElement(ctx->tableMatrix, row, 1, &t);
    // The parameter from column 1 is tested against the function's range only while the functions
    // themselves are drawn. In the plots of the table every row is a drawn point. A point outside
    // gets no pointer, but its coordinates can still be read out.
    const bool outside =
        GrpModeGet() == kTableGraphMode && (e.type & kGraphCurve) != 0 && TRangeTest(&t.re, ctx, index) != 0;
    RefreshGraphScreen(ctx);
    ShowFunctionTableScreen(ctx, kTableShowCursor);
    if (!outside)
        PlaceTracePointer(ctx, &v.x, &v.y, pointer);
    if (ctx->mode1 & kMode1Coord) {
        // The record points to fields of v itself, so v has to live until ShowCoordinates has
        // returned. A read-out that fails shows no coordinates.
        GraphPointRecord& r = v.record;
        r.type = static_cast<std::uint16_t>(e.type);
        r.components = e.components;
        r.showDerivative = (ctx->mode1 & kMode1Derivative) != 0;
        r.x = &v.x;
        r.y = &v.y;
        r.parameter = &v.t;
        r.value = &v.r;
        if (TableRowReadout(&r, ctx, index, row) == 0)
            ShowCoordinates(&r);
    }
    DisplayUpdate();
}

} // namespace function_table_keys

int FunctionTableKeyLoop(GraphContext* ctx, int firstKey)
{
    using namespace function_table_keys;
    Redraw(ctx, kTableShowValue);
    // The key that led here is handled once before any waiting; 0 means there is none, and the
    // loop starts with GetKey.
    int pending = firstKey;
    for (;;) {
        DrawMenuBar();
        DisplayUpdate();
        std::int32_t key = 0;
        if (pending != 0) {
            key = pending;
            pending = 0;
        } else {
            GetKey(&key);
        }
        const int r = Dispatch(ctx, key);
        if (r != kNext)
            return r;
    }
}

int AskListNumber()
{
    using namespace function_table_keys;
    PopupOpen(kListPopup);
    DrawPopupFrame(kListFrame);
    PrintMessageAt(1, 2, kMessageStoreIn);
    PrintMessageAt(1, 3, kMessageListMemory);
    PrintMessageAt(1, 4, kMessageBlank);
    LocateText(3, kListLine);
    PrintText("  List[1~26]:    ");
    // Stays 0 when the popup is left with EXIT or QUIT, which callers read as no list chosen.
    int n = 0;
    for (;;) {
        char digits[8] = {};
        const int result = TwoDigitInput(digits, kListDigitsColumn, kListLine);
        if (result == kScreenQuit || result == kScreenExit)
            break;
        if (result != 0)
            continue;
        // An empty input converts to 0 and is refused like 27 or 99: the Argument ERROR is shown
        // and the question asked again, with the digit buffer cleared on each round.
        const int v = std::atoi(digits);
        if (v >= 1 && v <= 26) {
            n = v;
            break;
        }
        ShowErrorBox(kErrArgument);
    }
    PopupClose(kListPopup);
    return n;
}

int ShowFunctionTable(GraphContext* ctx, int firstKey)
{
    using namespace function_table_keys;
    if (LoadGraphFunctionTable(ctx, kPurposeTable) == 0)
        return Leave(kErrCondition);
    const int arrangement = Arrangement(ctx);
    // Existing rows are reused only on arrangements 0 and 3. Generating comes before the switch
    // below, so an error leaves the arrangement as it was.
    if (TableEmpty(ctx) || arrangement == 1 || arrangement == 2)
        if (const int error = GenerateFunctionTable(ctx); error != 0)
            return Leave(error);
    if (arrangement == 1 || arrangement == 2) {
        GraphResetState();
        SwitchToTableGraph(ctx);
    }
    // The arrangement is read again because the switch above may have changed it to 3, which needs
    // the graph half.
    if (Arrangement(ctx) == 0) {
        ClearVram();
    } else if (const int error = ShowGraphBeside(ctx); error != 0) {
        return Leave(error);
    }
    return RunTableMenus(ctx, firstKey);
}

int DrawTableGraph(int code, GraphContext* ctx, int firstKey)
{
    using namespace function_table_keys;
    const int mode = code == kGraphScreenTablePlot ? kPlotMode : kConnectedMode;
    // The same kind of table graph is already drawn and kept, so nothing is computed again.
    if (GrpModeGet() == mode)
        return kGraphScreenKept;
    const int arrangement = Arrangement(ctx);
    // The old table is deleted along with the old arrangement, so the emptiness test that follows
    // generates one for the new arrangement.
    if (arrangement == 1 || arrangement == 2) {
        SwitchToTableGraph(ctx);
        GraphTableDelete();
    }
    if (TableEmpty(ctx)) {
        if (LoadGraphFunctionTable(ctx, kPurposeTable) == 0)
            return Leave(kErrCondition);
        if (const int error = GenerateFunctionTable(ctx); error != 0)
            return Leave(error);
    }
    if (const int error = EnsureScreenItem(ctx); error != 0)
        return Leave(error);
    // Loaded for drawing, after the table itself was checked or generated with the table purpose;
    // the two purposes select differently, so this load must come last.
    LoadGraphFunctionTable(ctx, code == kGraphScreenTablePlot ? kPurposeTablePlot : kPurposeTableY);
    if (const int error = DrawPrepared(ctx); error != 0)
        return LeaveDropped(error);
    RefreshGraphScreenWithTable(ctx);
    if (const int error = DrawGraphs(ctx); error != 0)
        return LeaveDropped(error);
    GrpModeSet(mode);
    // Saved before the key loop, so the picture exists for screens opened from it, and once more
    // afterwards to keep what the loop has changed.
    ScreenSet(ctx->planes);
    const int r = Arrangement(ctx) >= 2 ? GraphKeysTableGraph(ctx, firstKey) : GraphKeysTablePlot(ctx, firstKey);
    ScreenSet(ctx->planes);
    return r;
}

int DrawTableFunctionGraphs(GraphContext* ctx, int firstKey)
{
    using namespace function_table_keys;
    if (GrpModeGet() == kTableGraphMode)
        return kGraphScreenKept;
    if (const int error = EnsureScreenItem(ctx); error != 0)
        return Leave(error);
    // Read before any drawing and used for the whole call. All but the single screen set the
    // half-screen flag before the view window and planes are prepared.
    const int arrangement = Arrangement(ctx);
    if (arrangement == 1)
        LoadViewWindow(ctx, 0);
    PlotDelete();
    if (arrangement != 0)
        ctx->arrangement |= kArrHalf;
    int r = 0;
    switch (arrangement) {
    case 0: r = GraphsSingle(ctx, firstKey); break;
    case 1: r = GraphsGraphGraph(ctx, firstKey); break;
    case 2: r = GraphsGraphToTable(ctx, firstKey); break;
    default: r = GraphsTableGraph(ctx, firstKey); break;
    }
    ScreenSet(ctx->planes);
    return r;
}

int ShowGraphToTableTable(GraphContext* ctx, int firstKey)
{
    using namespace function_table_keys;
    // Without a stored point there is nothing to show, so control goes back to the graph.
    if (TableEmpty(ctx))
        return kGraphScreenKept;
    ctx->arrangement |= kArrHalf;
    // The graph selection and not the table selection, since GraphsGraphToTable laid out the
    // columns from it.
    LoadGraphFunctionTable(ctx, kPurposeGraph);
    const TableScreenMenus menus(kGraphToTableMask, kOptionGraphToTable, kShiftKept, &kGraphToTableMenu, 1);
    return FunctionTableKeyLoop(ctx, firstKey);
}

int ShowFuncTableFromProgram(int* key)
{
    using namespace function_table_keys;
    // The program's display uses its own context and function list, gone on return. Arrangement 0
    // is forced in this context only, and SET UP keeps its value.
    GraphFunctionEntry table[kGraphTableBuffer]{};
    GraphContext ctx{};
    ctx.table = table;
    LoadGraphSettings(&ctx);
    SetArrangement(&ctx, 0);
    ctx.tableMatrix = kGraphTableMatrix;
    if (LoadGraphFunctionTable(&ctx, kPurposeTable) == 0)
        return kErrCondition;
    // The table is only shown here and not generated, so the program must have made it before.
    // Both error returns leave *key untouched.
    if (TableEmpty(&ctx))
        return kErrMemory;
    int r = 0;
    {
        // The block ends the menus before the result is converted. *key goes in as the first key
        // of the loop and comes out as the key that ended it.
        const TableScreenMenus menus(kProgramMask, kOptionTable, kShiftPlain, &kEmptyMenu, 1);
        r = FunctionTableKeyLoop(&ctx, *key);
    }
    TableResultAsKey(r, key);
    return 0;
}

int TableTraceLoop(GraphContext* ctx)
{
    using namespace function_table_keys;
    MenuDropSubmenus();
    int rows = 0;
    int columns = 0;
    Size(ctx, &rows, &columns);
    if (rows == 0)
        return kScreenNothing;
    // The variable column belongs to no function, so tracing starts on the first value column at
    // the least.
    if (ctx->tableCursorColumn == 1)
        ctx->tableCursorColumn = 2;
    // Declared outside the loop so that the pointer's state lasts from one point to the next.
    GraphPointer pointer{};
    for (;;) {
        ShowTracePoint(ctx, &pointer);
        if (IsListStoreMenuShown())
            return kScreenNothing;
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        if (IsCursorKey(key)) {
            TraceMove(ctx, key, rows, columns);
            continue;
        }
        switch (key) {
        case KEY_CTRL_EXIT: return kScreenExit;
        case KEY_CTRL_AC:
        case KEY_CTRL_GRAPH_TEXT: Redraw(ctx, kTableShowPlain); return kScreenLeave;
        case KEY_CTRL_QUIT: return kScreenQuit;
        case KEY_CTRL_VWINDOW:
            if (RunViewWindowScreen(Arrangement(ctx)) != 0)
                return kScreenChanged;
            continue;
        case KEY_CTRL_SETUP:
            if (RunSetupScreen() != 0)
                return kScreenChanged;
            continue;
        case KEY_CTRL_STORE_LIST:
        case 0: continue;
        default: break;
        }
        // Characters were skipped above; a command code is handed back.
        if (key >= KEY_CTRL_RANGE_FIRST && key < KEY_CTRL_COMMAND_FIRST)
            continue;
        return key;
    }
}

int FunctionTableScreen(int code, GraphContext* ctx, int firstKey)
{
    switch (code) {
    case kGraphScreenTable: return ShowFunctionTable(ctx, firstKey);
    case kGraphScreenTablePlot:
    case kGraphScreenTableY: return DrawTableGraph(code, ctx, firstKey);
    case kGraphScreenTableGraphs: return DrawTableFunctionGraphs(ctx, firstKey);
    case kGraphScreenGraphToTable: return ShowGraphToTableTable(ctx, firstKey);
    default: return kScreenNothing;
    }
}

void RedrawFunctionTable(GraphContext* ctx)
{
    ShowFunctionTableScreen(ctx, kTableShowPlain);
}

// The result of a program's table as the key the interpreter's graph
// display hands back.
void TableResultAsKey(int r, int* key)
{
    // The codes are grouped by what the program should do next; a deleted table goes on like EXE.
    // A result not listed leaves *key as it was.
    switch (r) {
    case kScreenChanged:
    case kScreenNothing:
    case kScreenExit: *key = KEY_CTRL_EXIT; break;
    case kScreenAc: *key = KEY_CTRL_AC; break;
    case kScreenExe:
    case kGraphScreenDone: *key = KEY_CTRL_EXE; break;
    case kScreenLeave: *key = KEY_CTRL_GRAPH_TEXT; break;
    case kScreenQuit: *key = KEY_CTRL_QUIT; break;
    default: break;
    }
}
