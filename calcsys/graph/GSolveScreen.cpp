/*
 * Runs one analysis command on a displayed graph, from the choice of the graph to the key that
 * leaves. GSolveMain selects the graph once and repeats RunOnce as long as it asks for a restart.
 * RunOnce refreshes the screen, lets FirstStep find and place the first solution, shows it, and
 * hands keys to HandleKey until one gives a result. They share one Run, whose selection, position
 * and current value carry a search from one key press to the next. In the helpers 0 means carry
 * on, and a non-zero value travels up as the result of the run.
 */
#include "calcsys/graph/GSolveScreen.h"

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/eval/LetterOperands.h"
#include "calcsys/graph/GSolveLabels.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphMenuBar.h"
#include "calcsys/graph/GraphPointer.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/TraceFrame.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/eval/methods/MethodCommands.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"

#include <cstring>

namespace gsolve_screen {
namespace {

constexpr int kPastePassed = KEY_CTRL_GRAPH_PASTE;
constexpr int kReadoutLine = 7;
constexpr int kIntegralLine = 8;
constexpr int kHalfCells = 16;
constexpr int kWholeCells = 32;
constexpr std::uint8_t kIntegralFlag = 0x01;

// The solution of one run and what its read-outs point at.
struct Run {
    int code;
    GraphContext* ctx;
    GSolveSelection selection;
    // Where the last search stopped. Both search functions continue from it, so it has to survive
    // between key presses.
    oneside_bcd position;
    oneside_bcd current;
    // The y asked for by X-CAL; it stays 0 for the other commands.
    oneside_bcd target;
    oneside_bcd x;      // the solution (or parameter)
    oneside_bcd y;      // its value (r for a polar graph)
    oneside_bcd pointX; // X and Y of a parametric or polar graph
    oneside_bcd pointY;
    GraphPointer pointer;
    // Holds pointers to x, y, pointX and pointY of this same Run, so a Run must not be copied or
    // moved once BuildRecord has filled it.
    GraphPointRecord record;
    oneside_bcd integral;
};

int Index(const Run& r)
{
    return static_cast<int>(r.selection.index1);
}

int Element(const Run& r)
{
    return static_cast<int>(r.selection.element1);
}

bool IsCurve(const Run& r)
{
    return (r.ctx->table[Index(r)].type & kGraphCurve) != 0;
}

// Decides, with IsExtremum, which search function runs. FirstStep and NextSolution both rely on
// it, so a command moved between the two groups changes in both places.
bool IsCrossing(int code)
{
    return code == KEY_CTRL_GSOLVE_ROOT || code == KEY_CTRL_GSOLVE_ISECT || code == KEY_CTRL_GSOLVE_X_CAL;
}

bool IsExtremum(int code)
{
    return code == KEY_CTRL_GSOLVE_MAX || code == KEY_CTRL_GSOLVE_MIN;
}

// The searches read an error value as "no solution so far"; a plain 0 would pass for a solution at
// 0.
void NoneYet(oneside_bcd* cell)
{
    MakeErrorValue(kErrMath, cell);
}

void SetLetter(unsigned letter, const oneside_bcd* value)
{
    complex_bcd c{};
    c.re = *value;
    AlphaSet(letter, &c);
}

// The error box and the run's end.
int Fail(int error)
{
    // The error number ends here in the box. Callers see only the non-zero kScreenToggle, which
    // makes each of their tests return at once.
    ShowErrorBox(error);
    return kScreenToggle;
}

// Stores addresses instead of values, so a later change of x, y or the point shows up in the next
// read-out without building the record again. It can therefore run before FirstStep has found
// anything.
void BuildRecord(Run* r)
{
    const GraphFunctionEntry& e = r->ctx->table[Index(*r)];
    GraphPointRecord& rec = r->record;
    rec = GraphPointRecord{};
    rec.type = static_cast<std::uint16_t>(e.type);
    rec.components = e.components;
    rec.showDerivative = 0;
    if ((e.type & kGraphCurve) != 0) {
        rec.x = &r->pointX;
        rec.y = &r->pointY;
    } else {
        rec.x = &r->x;
        rec.y = &r->y;
    }
    // These two are the same for both kinds of graph: the searched variable and its value, even
    // where X and Y are held apart in pointX and pointY.
    rec.parameter = &r->x;
    rec.value = &r->y;
}

// The pointer over the solution: the column from x (or X), the row from y
// (or Y), their statuses ORed.
void PlacePointer(Run* r)
{
    const bool curve = IsCurve(*r);
    int px = 0;
    int py = 0;
    unsigned status = WindowToPixelX(curve ? &r->pointX : &r->x, &px, &r->ctx->window, r->ctx->arrangement);
    status |= WindowToPixelY(curve ? &r->pointY : &r->y, &py, &r->ctx->window);
    r->pointer.x = px;
    r->pointer.y = py;
    r->pointer.status = status;
}

// The point of a root, intersection or X-CAL solution: 0 or -11.
int CrossingPoint(Run* r)
{
    r->x = r->current;
    if (IsCurve(*r)) {
        oneside_bcd radius{};
        if (const int e = EvalCurvePoint(&r->x, &r->pointX, &r->pointY, &radius, r->ctx, Index(*r), Element(*r));
            e != 0)
            return Fail(e);
        r->y = r->target;
    } else if (r->code == KEY_CTRL_GSOLVE_ISECT) {
        // An intersection has no target height, so y is computed from the first selected graph at
        // the x found.
        if (const int e = EvalGraphFunction(&r->x, &r->y, r->ctx, Index(*r), Element(*r)); e != 0)
            return Fail(e);
    } else {
        // Nothing is evaluated here: y takes the target itself, so a root reads exactly 0 and
        // X-CAL asked for 2 reads exactly 2. The letters X and Y are therefore set by hand.
        SetLetter(kLetterX, &r->x);
        r->y = r->target;
        SetLetter(kLetterY, &r->y);
    }
    PlacePointer(r);
    return 0;
}

// The point at x for an extremum, the y-intercept and Y-CAL: 0 or -11.
int PointAt(Run* r)
{
    // Expects r->x to be set already. A result of 0 means the evaluation ran, yet the point may
    // still hold an error value; PointHasError tests for that.
    if (IsCurve(*r)) {
        if (const int e = EvalCurvePoint(&r->x, &r->pointX, &r->pointY, &r->y, r->ctx, Index(*r), Element(*r));
            e != 0)
            return Fail(e);
    } else if (const int e = EvalGraphFunction(&r->x, &r->y, r->ctx, Index(*r), Element(*r)); e != 0) {
        return Fail(e);
    }
    PlacePointer(r);
    return 0;
}

bool PointHasError(const Run& r)
{
    if (IsCurve(r))
        return ValueErrorCode(&r.pointX) != 0 || ValueErrorCode(&r.pointY) != 0;
    return ValueErrorCode(&r.y) != 0;
}

// The first search of the command and its point: 0, or the run's result.
int FirstStep(Run* r)
{
    GraphContext* ctx = r->ctx;
    // Clears what an earlier pass of the same run left, so a restarted X-CAL searches without the
    // old target and solution.
    RealZero(&r->target);
    NoneYet(&r->current);
    if (IsCrossing(r->code)) {
        if (r->code == KEY_CTRL_GSOLVE_X_CAL && AskTraceValue(0, r->code, &r->target, ctx, Index(*r)) != 0)
            return kScreenExit;
        // The position starts at the lower end and the search goes right, so solutions come in
        // order: with roots at -2 and 3, -2 is shown first. The bound has to be set before the
        // search, which starts from it.
        GSolveSearchBound(r->code, ctx, &r->selection, KEY_CTRL_LEFT, &r->position);
        if (const int e = GSolveFindCrossing(ctx, &r->selection, KEY_CTRL_RIGHT, &r->target, &r->position,
                                             &r->current, r->code);
            e != 0)
            return Fail(e);
        return CrossingPoint(r);
    }
    if (IsExtremum(r->code)) {
        GSolveSearchBound(r->code, ctx, &r->selection, KEY_CTRL_LEFT, &r->position);
        if (const int e = GSolveFindExtremum(r->code, ctx, &r->selection, KEY_CTRL_RIGHT, &r->position, &r->current);
            e != 0)
            return Fail(e);
        r->x = r->current;
        return PointAt(r);
    }
    if (r->code == KEY_CTRL_GSOLVE_Y_ICPT) {
        RealZero(&r->x);
        // No search is needed, only the value at x = 0. A graph not defined there and one whose
        // value there is an error both end as "not found".
        if (IsOutsideGraphDomain(&r->x, ctx, Index(*r)) != 0)
            return Fail(kGSolveNotFound);
        if (const int e = PointAt(r); e != 0)
            return e;
        return PointHasError(*r) ? Fail(kGSolveNotFound) : 0;
    }
    if (r->code == KEY_CTRL_GSOLVE_Y_CAL) {
        if (AskTraceValue(0, r->code, &r->x, ctx, Index(*r)) != 0)
            return kScreenExit;
        return PointAt(r);
    }
    // The integral: the limits chosen with the integral trace.
    int index = Index(*r);
    // The trace works on int copies of the selection. They are written back afterwards, so the
    // label and the integrated text belong to the graph the trace ended on.
    int element = Element(*r);
    if (const int t = TraceRectangular(kTraceLowerBound, ctx, &index, &element); t != 0)
        return t;
    r->selection.index1 = static_cast<std::uint32_t>(index);
    r->selection.element1 = static_cast<std::uint32_t>(element);
    oneside_bcd tolerance{};
    RealZero(&tolerance);
    // The trace leaves the limits in work[0] and work[1]. ShowAgain reads the same two cells
    // later, so they must stay intact while the run lasts.
    const oneside_bcd lower = ctx->work[0];
    const oneside_bcd upper = ctx->work[1];
    // A graph computed by a function has no text to integrate.
    const GraphFunctionEntry& e = ctx->table[index];
    // The text shares a union with the callback pointers; reading it for a callback entry would
    // take a function address for tokens. Null makes GSolveIntegral answer with a syntax error.
    const TokByte* text = (e.type & kGraphCallback) != 0 ? nullptr : e.text;
    if (const int error = GSolveIntegral(ctx, &lower, &upper, &tolerance, text, &r->integral); error != 0)
        return Fail(error);
    // PlacePointer is not called for an integral, so only the status is set and the pointer's
    // column and row stay as RunOnce reset them.
    r->pointer.status = 1;
    return 0;
}

// Left or right: the same search again from the kept position. 0 (a new
// solution, or none further), or -11.
int NextSolution(Run* r, int key)
{
    RefreshGraphScreenWithTable(r->ctx);
    const int e = IsExtremum(r->code)
                      ? GSolveFindExtremum(r->code, r->ctx, &r->selection, key, &r->position, &r->current)
                      : GSolveFindCrossing(r->ctx, &r->selection, key, &r->target, &r->position, &r->current, r->code);
    // x, y and the point are untouched so far, so the record still describes the previous solution
    // and that one is shown again.
    if (e == kGSolveNotFound) {
        GSolveShowResult(r->ctx, r->code, &r->selection, &r->record);
        return 0;
    }
    if (e != 0)
        return Fail(e);
    if (IsExtremum(r->code)) {
        r->x = r->current;
        RealZero(&r->record.slope);
        if (const int f = PointAt(r); f != 0)
            return f;
    } else if (const int f = CrossingPoint(r); f != 0) {
        return f;
    }
    GSolveShowResult(r->ctx, r->code, &r->selection, &r->record);
    return 0;
}

void ShowAgain(Run* r)
{
    RefreshGraphScreen(r->ctx);
    // GSolveShowResult prints only labels for an integral, so its limits and value are printed
    // separately.
    if (r->code == KEY_CTRL_GSOLVE_INTEGRAL)
        GSolveShowIntegral(r->ctx, &r->ctx->work[0], &r->ctx->work[1], &r->integral);
    GSolveShowResult(r->ctx, r->code, &r->selection, &r->record);
}

// A result that leaves the run; an intersection shows the graph screen again first.
int Leave(const Run& r, int result)
{
    if (r.code == KEY_CTRL_GSOLVE_ISECT)
        RefreshGraphScreenWithTable(r.ctx);
    return result;
}

// What the key does: -1000 go on, -2000 restart the run, else the result.
constexpr int kGoOn = -1000;
constexpr int kRestart = -2000;

int HandleKey(Run* r, std::int32_t key)
{
    GraphContext* ctx = r->ctx;
    switch (key) {
    case KEY_CTRL_XTT:
        // A new y needs a new search from the lower end, so the whole run starts over and
        // FirstStep asks for it. Y-CAL needs just one evaluation and is handled in place.
        if (r->code == KEY_CTRL_GSOLVE_X_CAL)
            return kRestart;
        if (r->code == KEY_CTRL_GSOLVE_Y_CAL) {
            if (AskTraceValue(0, r->code, &r->x, ctx, Index(*r)) != 0)
                return kScreenExit;
            RefreshGraphScreen(ctx);
            if (const int e = PointAt(r); e != 0)
                return e;
            GSolveShowResult(ctx, r->code, &r->selection, &r->record);
        }
        return kGoOn;
    case KEY_CTRL_EXIT: return Leave(*r, kScreenExit);
    case KEY_CTRL_AC: return Leave(*r, kScreenAc);
    case KEY_CTRL_QUIT: return Leave(*r, kScreenQuit);
    case KEY_CTRL_GRAPH_TEXT: return Leave(*r, kScreenToggle);
    case KEY_CTRL_EXE:
        // A mode byte of 0x24 gives (0x24 & 0x30) >> 4 = 2 and passes the test. An integral has no
        // single x to store.
        if (((ctx->mode0 & kMode0Dual) >> kMode0DualShift) == 2 && r->code != KEY_CTRL_GSOLVE_INTEGRAL)
            StoreTracePointInTable(&r->x, ctx);
        return kGoOn;
    case KEY_CTRL_LEFT:
    case KEY_CTRL_RIGHT:
        // The y-intercept, Y-CAL and the integral have a single result, so both keys do nothing
        // there.
        if (IsCrossing(r->code) || IsExtremum(r->code)) {
            if (const int e = NextSolution(r, key); e != 0)
                return e;
        }
        return kGoOn;
    // A change ends the run, because the solution and the search position belong to the old window
    // or set-up.
    case KEY_CTRL_VWINDOW: return RunViewWindowScreen(GraphArrangement(ctx)) != 0 ? kScreenChanged : kGoOn;
    case KEY_CTRL_SETUP: return RunSetupScreen() != 0 ? kScreenChanged : kGoOn;
    case KEY_CTRL_PICT_STORE:
    case KEY_CTRL_PICT_RECALL:
        PictStoreRecall(key, ctx);
        if (key == KEY_CTRL_PICT_RECALL)
            ShowAgain(r);
        return kGoOn;
    case KEY_CTRL_PASTE:
        return IsCurrentFolder("@GRAPH") != 0 && GraphArrangement(ctx) == 0 ? kPastePassed : kGoOn;
    case KEY_CTRL_STORE_LIST:
    case 0: return kGoOn;
    default: break;
    }
    // Codes from KEY_CTRL_RANGE_FIRST up to, but not including, KEY_CTRL_COMMAND_FIRST are
    // ignored; a code outside that range ends the run and is passed to the caller as its result.
    if (key < KEY_CTRL_RANGE_FIRST || key >= KEY_CTRL_COMMAND_FIRST)
        return key;
    return kGoOn;
}

int RunOnce(Run* r, bool* restart)
{
    *restart = false;
    RefreshGraphScreen(r->ctx);
    r->pointer = GraphPointer{};
    BuildRecord(r);
    if (const int first = FirstStep(r); first != 0)
        return first;
    GSolveShowResult(r->ctx, r->code, &r->selection, &r->record);
    for (;;) {
        std::int32_t key = 0;
        bool character = false;
        if (TraceReadKey(r->ctx, &r->pointer, false, &key, &character) != 0) {
            if (r->code == KEY_CTRL_GSOLVE_ISECT)
                RefreshGraphScreenWithTable(r->ctx);
            return kScreenNothing;
        }
        // Characters are dropped before HandleKey, which would return a code below
        // KEY_CTRL_RANGE_FIRST as a result and so end the run.
        if (character)
            continue;
        const int result = HandleKey(r, key);
        if (result == kGoOn)
            continue;
        // The 0 carries no meaning here; GSolveMain looks at the flag before the result.
        if (result == kRestart) {
            *restart = true;
            return 0;
        }
        return result;
    }
}

void PrintPadded(int column, int line, const char* head, const oneside_bcd* value, bool wide, int cells)
{
    // Wide enough for 32 cells of two bytes and the terminator, 65 bytes. The padding lets a short
    // value cover a longer one printed earlier.
    char text[80];
    ComposeReadout(text, head, value, wide);
    PadTextToWidth(text, cells);
    PrintMiniAt(column, line, text, 0);
}

} // namespace
} // namespace gsolve_screen

int GSolveMain(int code, GraphContext* ctx)
{
    using namespace gsolve_screen;
    MenuDropSubmenus();
    Run run{};
    run.code = code;
    run.ctx = ctx;
    // Done once, outside the loop, so a restarted X-CAL keeps the chosen graph and does not ask
    // again.
    if (const int r = SelectGraphFunction(&run.selection, code, ctx); r != 0)
        return r;
    for (;;) {
        bool restart = false;
        const int r = RunOnce(&run, &restart);
        if (!restart)
            return r;
    }
}

void GSolveShowResult(GraphContext* ctx, int code, const GSolveSelection* selection, const GraphPointRecord* record)
{
    using namespace gsolve_screen;
    if ((ctx->mode0 & kMode0GraphFunc) != 0) {
        ShowGraphFuncLabel(ctx, static_cast<int>(selection->index1));
        if (code == KEY_CTRL_GSOLVE_ISECT)
            ShowGraphFuncLabelLine2(ctx, static_cast<int>(selection->index2));
    }
    // Relies on the command codes being consecutive from root to X-CAL; the integral comes right
    // after them and is left out.
    if ((ctx->mode1 & kMode1Coord) != 0 && code >= KEY_CTRL_GSOLVE_ROOT && code <= KEY_CTRL_GSOLVE_X_CAL) {
        if (IsExtremum(code) && (ctx->mode1 & kMode1Derivative) != 0) {
            // The derivative is printed as a constant 0, which is its value at a smooth maximum or
            // minimum, and is not computed.
            oneside_bcd zero{};
            RealZero(&zero);
            PrintPadded(1, kReadoutLine, "dy/dx=", &zero, false, kHalfCells);
        }
        ShowCoordinates(record);
    }
    GSolveLabels(code);
}

int GSolveIntegral(GraphContext* ctx, const oneside_bcd* lower, const oneside_bcd* upper,
                   const oneside_bcd* tolerance, const TokByte* text, oneside_bcd* out)
{
    using namespace gsolve_screen;
    if (text == nullptr) {
        GraphResetState();
        GraphCmdClearAll();
        return kErrSyntax;
    }
    ShowBusy();
    BreakEnable();
    ValueStack values{};
    // EvalStacks only points to these three, so they have to live until the integration returns.
    OperatorStack operators{};
    CallStack calls{};
    EvalStacks stacks{&values, &operators, &calls};
    const TokByte* position = text;
    TokenCell cell{'1', 0};
    // Reads the first token and moves the position past it; the integrator receives both, the
    // token in the cell and the place where the next one starts.
    NextToken(&cell, &position);
    complex_bcd result{};
    int ok = 0;
    {
        // The inner block limits the flag to the integration, so it no longer applies when errors
        // are handled or the screen is redrawn.
        const GraphVariableBitsScope bits(kIntegralFlag);
        ok = IntegrateGaussKronrod(lower, upper, tolerance, &result, &position, &cell, &stacks);
    }
    // Failure shows in two ways: a 0 return or an error value as the result. The value's own code
    // is preferred, and kErrSyntax stands in when there is none. The output is left unwritten
    // then.
    if (ok == 0 || ValueErrorCode(&result.re) != 0) {
        const unsigned code = ValueErrorCode(&result.re);
        const int error = code != 0 ? static_cast<int>(code) : kErrSyntax;
        GraphResetState();
        GraphCmdClearAll();
        return error;
    }
    *out = result.re;
    // The graph is redrawn before the read-outs are printed, since a later refresh would wipe
    // them.
    RefreshGraphScreen(ctx);
    GSolveShowIntegral(ctx, lower, upper, out);
    return 0;
}

void GSolveShowIntegral(GraphContext*, const oneside_bcd* lower, const oneside_bcd* upper, const oneside_bcd* value)
{
    using namespace gsolve_screen;
    // Two fields of 16 cells share the line: columns 1 to 16 and 17 to 32. The value gets all 32
    // cells of the next line and the wide form.
    PrintPadded(1, kReadoutLine, "LOWER=", lower, false, kHalfCells);
    PrintPadded(17, kReadoutLine, "UPPER=", upper, false, kHalfCells);
    PrintPadded(1, kIntegralLine, "\xE6\xBB" "dx=", value, true, kWholeCells);
}
