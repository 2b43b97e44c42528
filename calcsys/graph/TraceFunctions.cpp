// The functions trace and the graph choice move over: the command masks,
// stepping from function to function, the first point on the screen, the
// domain tests and clamps of typed values, and the value popup.
#include "calcsys/graph/GraphTrace.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/memory/GraphCursor.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/stat/StatSharedRoutines.h"

#include <utility>

namespace trace_functions {
namespace {

constexpr std::uint32_t kAllKinds = kGraphYFamily | kGraphXFamily | kGraphCurve | kGraphFromTable;
constexpr std::uint32_t kListGraph = kGraphListValued | kGraphSubstitution;
constexpr std::uint32_t kRangedY = kGraphOwnRange | kGraphYFamily;
constexpr int kPopupSize = 5;
constexpr int kFrame = 3;
constexpr int kFirstMessageLine = 3;
constexpr int kInputLine = 5;
constexpr int kMessageColumn = 1;
constexpr int kLastColumn = 21;
constexpr std::uint32_t kConstantX = 0x209;
constexpr int kFullLast = 127;
constexpr int kHalfLast = 63;

// The table has no stored length: the entry whose style is kPenEnd closes it and is not counted.
int Count(const GraphContext* ctx)
{
    int n = 0;
    while (ctx->table[n].style != kPenEnd)
        ++n;
    return n;
}

// A list graph counts once for each of its elements, and an empty list still counts as 1, so every
// entry has at least one position to stop at. A plain function followed by a list of three makes
// four positions.
int Elements(const GraphFunctionEntry* e)
{
    if ((e->type & kListGraph) == 0 || e->count == 0)
        return 1;
    return static_cast<int>(e->count);
}

int LastColumn(const GraphContext* ctx)
{
    return (ctx->arrangement & kArrHalf) != 0 ? kHalfLast : kFullLast;
}

// The popup's two messages and prompt for the code and graph kind; false
// when the value may not be typed.
struct Prompt {
    // Number of the first message; the second is the one after it, so 451 shows 451 and 452.
    int message;
    const char* prompt;
};

// The codes are tested before the graph kind because they override it: a bound asks for X, and the
// X-CAL code asks for the result, Y or r, instead of the variable the graph runs over.
bool PromptFor(int code, std::uint32_t type, Prompt* p)
{
    static const char kTheta[] = {' ', ' ', ' ', static_cast<char>(0xE6), 0x47, ':', 0};
    if (code == kTraceLowerBound)
        *p = {451, "   X:"};
    else if (code == kTraceUpperBound)
        *p = {453, "   X:"};
    else if (code == KEY_CTRL_GSOLVE_X_CAL)
        *p = (type & kGraphYFamily) != 0 ? Prompt{449, "   Y:"} : Prompt{455, "   r:"};
    else if (type & kGraphYFamily)
        *p = {443, "   X:"};
    else if (type & kGraphXFamily)
        *p = {449, "   Y:"};
    else if ((type & kGraphKindMask) == kGraphKindParam)
        *p = {447, "   T:"};
    else if ((type & kGraphKindMask) == kGraphKindPolar)
        *p = {445, kTheta};
    else
        return false;
    return true;
}

void ShowMessages(int message)
{
    char text[kMessageBufferBytes] = "";
    for (int i = 0; i < 2; ++i) {
        GetMessage(message + i, text);
        LocateText(kMessageColumn, kFirstMessageLine + i);
        PrintTextWidth(text, kLastColumn);
    }
}

// Reads values until one lies in the graph's domain: 0 or -2.
int ReadValue(int firstChar, int code, oneside_bcd* value, GraphContext* ctx, int index, const Prompt& p)
{
    bool character = firstChar != 0;
    // The first round opens the line with the typed character, or with KEY_CTRL_AC when there is
    // none. After a refusal it opens with KEY_CTRL_RIGHT and no character. The caller's value is
    // written only on acceptance, so leaving the popup keeps the old one.
    int key = character ? firstChar : KEY_CTRL_AC;
    // A refused value stays in the line that opens again.
    oneside_bcd typed = *value;
    for (;;) {
        const int r = InputRealValueIndented(character, key, kInputLine, &typed, p.prompt);
        if (r != INPUT_ACCEPTED)
            return kScreenExit;
        const std::uint32_t type = ctx->table[index].type;
        unsigned outside = 0;
        // With the X-CAL code the typed number is a Y or r, not a position on the graph's own
        // variable, so no domain applies to it.
        if (code != KEY_CTRL_GSOLVE_X_CAL)
            outside = (type & kGraphCurve) != 0 ? TRangeTest(&typed, ctx, index) : IsOutsideGraphDomain(&typed, ctx, index);
        if (outside == 0) {
            *value = typed;
            return 0;
        }
        ShowErrorBox(kErrArgument);
        character = false;
        key = KEY_CTRL_RIGHT;
    }
}

// Outside lo..hi (taken the other way round when reversed).
bool OutsideBounds(const oneside_bcd* v, const oneside_bcd* lo, const oneside_bcd* hi, bool reversed)
{
    // With bounds 10 and -10, the value 3 would count as below the lower bound. After the swap it
    // is tested against -10..10 and passes. Both ends belong to the inside.
    if (reversed)
        std::swap(lo, hi);
    return RealIsLess(v, lo) == 1 || RealIsGreater(v, hi) == 1;
}

// The first point on the screen among columns first..last of a Y= graph.
struct Search {
    // State carried through a search: the best point so far, its pixel status, and whether that
    // point is merely off the window.
    int px;
    int py;
    unsigned status;
    bool offWindow; // a point lay only off the window
};

// Records the point: true when it lies on the screen.
bool Consider(Search* s, int px, int py, unsigned status)
{
    if (status == 0) {
        *s = {px, py, 0, false};
        return true;
    }
    // A point that has a position but lies off the window is kept as a fallback, and the search
    // goes on. A later one replaces it, and the first visible point replaces either. A point whose
    // conversion failed changes nothing.
    if ((status & (kPixXError | kPixYError)) == 0) {
        s->px = px;
        s->py = py;
        s->status = status;
        s->offWindow = true;
    }
    return false;
}

int SearchTable(Search* s, GraphContext* ctx, int index)
{
    // Table rows count from 1, so the last row is included.
    for (std::uint32_t row = 1; row <= ctx->table[index].rows; ++row) {
        oneside_bcd x{};
        oneside_bcd y{};
        if (const int error = TablePointValue(static_cast<int>(row), &x, &y, ctx, index); error != 0)
            return error;
        int px = 0;
        int py = 0;
        unsigned status = WindowToPixelX(&x, &px, &ctx->window, ctx->arrangement);
        status |= WindowToPixelY(&y, &py, &ctx->window);
        if (Consider(s, px, py, status))
            return 0;
    }
    return 0;
}

// Columns of a Y= graph's own range: false when it leaves none.
bool RangeColumns(GraphContext* ctx, int index, int* first, int* last)
{
    oneside_bcd start{};
    oneside_bcd end{};
    // Selector 0 reads the start of the range and 1 its end. They may be stored in either order,
    // hence the swap below.
    GetGraphFunctionRange(0, ctx->table, index, &start);
    GetGraphFunctionRange(1, ctx->table, index, &end);
    if (RealIsGreater(&start, &end) == 1)
        std::swap(start, end);
    const int lastColumn = LastColumn(ctx);
    auto column = [&](const oneside_bcd* v) {
        int px = 0;
        const unsigned status = WindowToPixelX(v, &px, &ctx->window, ctx->arrangement);
        // An end beyond the window is brought to the nearest edge column. A range that starts left
        // of the window and ends at column 40 gives columns 1 to 40.
        if (status & kPixLeft)
            return 1;
        if (status & (kPixRight | kPixXError))
            return lastColumn;
        return px;
    };
    *first = column(&start);
    *last = column(&end);
    // A reversed X axis puts the start on the right.
    if ((ctx->arrangement & kArrXReversed) != 0)
        std::swap(*first, *last);
    return *last >= *first;
}

int SearchY(Search* s, GraphContext* ctx, int index, int element)
{
    int first = 1;
    int last = LastColumn(ctx);
    if ((ctx->table[index].type & kGraphOwnRange) != 0 && !RangeColumns(ctx, index, &first, &last))
        return 0;
    for (int px = first; px <= last; ++px) {
        oneside_bcd x{};
        oneside_bcd y{};
        // X is derived from the column, so only Y has to be converted back to a pixel below.
        PixelToWindowX(&x, px, &ctx->window, ctx->arrangement);
        if (const int error = EvalGraphFunction(&x, &y, ctx, index, element); error != 0)
            return error;
        // The row first: Consider takes it by value.
        int py = 0;
        const unsigned status = WindowToPixelY(&y, &py, &ctx->window);
        if (Consider(s, px, py, status))
            return 0;
    }
    return 0;
}

// T from the start by the step, at most the step count of the drawing.
int SearchCurve(Search* s, GraphContext* ctx, int index, int element)
{
    const GraphWindow& w = ctx->window;
    CurveSteps steps{w.tmin, w.tmax, w.tpitch, w.tpitch};
    // A range of the function's own replaces the window's T limits, and the step loses its sign,
    // since ClampToTRange also takes such a range as running upwards. Without one, the window's
    // pitch keeps its sign and T may run downwards.
    if (ctx->table[index].type & kGraphOwnRange) {
        GetGraphFunctionRange(0, ctx->table, index, &steps.start);
        GetGraphFunctionRange(1, ctx->table, index, &steps.end);
        DecAbs(&w.tpitch, &steps.step);
    }
    // Steps that cannot be set up count as no point found, not as an error, so the search state
    // stays as it was.
    if (steps.Init() != 0)
        return 0;
    oneside_bcd t = steps.start;
    // The first round uses the start itself without asking At. From then on At supplies T for each
    // step and ends the loop when it returns false.
    for (int i = 0; i == 0 || steps.At(i, &t); ++i) {
        oneside_bcd x{};
        oneside_bcd y{};
        oneside_bcd r{};
        if (const int error = EvalCurvePoint(&t, &x, &y, &r, ctx, index, element); error != 0)
            return error;
        int px = 0;
        int py = 0;
        unsigned status = WindowToPixelX(&x, &px, &ctx->window, ctx->arrangement);
        status |= WindowToPixelY(&y, &py, &ctx->window);
        if (Consider(s, px, py, status))
            return 0;
    }
    return 0;
}

} // namespace
} // namespace trace_functions

// An entry fits when it has at least one bit of the first mask and none of the second. The root
// code, for example, takes Y= graphs but refuses those drawn from a table.
GraphTypeMask GSolveTypeMask(int code)
{
    switch (code) {
    case KEY_CTRL_SKETCH_TANGENT:
    case KEY_CTRL_SKETCH_NORMAL: return {trace_functions::kAllKinds, kGraphXFamily};
    case KEY_CTRL_SKETCH_INVERSE: return {kGraphYFamily, 0xE080};
    case kSelectIsectSecond:
    case KEY_CTRL_GSOLVE_ROOT:
    case KEY_CTRL_GSOLVE_MAX:
    case KEY_CTRL_GSOLVE_MIN:
    case KEY_CTRL_GSOLVE_Y_ICPT:
    case KEY_CTRL_GSOLVE_ISECT: return {kGraphYFamily, kGraphFromTable};
    case KEY_CTRL_GSOLVE_Y_CAL: return {kGraphYFamily | kGraphCurve, kGraphFromTable};
    case KEY_CTRL_GSOLVE_X_CAL: return {kGraphYFamily | kGraphCurve, kGraphFromTable | kGraphParametric};
    case KEY_CTRL_GSOLVE_INTEGRAL: return {kGraphYFamily, 0xA880};
    default: return {trace_functions::kAllKinds, 0};
    }
}

bool IsTraceCandidate(const GraphContext* ctx, int index, int code)
{
    const GraphFunctionEntry& e = ctx->table[index];
    const GraphTypeMask mask = GSolveTypeMask(code);
    if ((e.type & trace_functions::kAllKinds) == 0 || (e.type & mask.include) == 0 || (e.type & mask.exclude) != 0)
        return false;
    // A Y= graph with its own range is also passed over when kRangePast is set.
    // ClampToFunctionRange turns down entries with that flag too, so there would be no column to
    // put the pointer on.
    return !((e.type & trace_functions::kRangedY) == trace_functions::kRangedY && (e.rangeState & kRangePast) != 0);
}

// Returns 0 with the first fitting entry, or 1 when there is none; in that case the index is left
// untouched although the element has already become 1.
int FindFirstTraceFunction(int code, int* index, int* element, GraphContext* ctx)
{
    *element = 1;
    for (int i = 0; ctx->table[i].style != kPenEnd; ++i)
        if (IsTraceCandidate(ctx, i, code)) {
            *index = i;
            return 0;
        }
    return 1;
}

// Moves one position through the whole table, fitting or not, and returns 1 after passing the end,
// -1 after passing the start and 0 otherwise. With a plain function and a list of three, going
// down from the function visits elements 1, 2 and 3 of the list and then the function again, with
// 1. Every key but Up counts as down.
int TraceNextFunction(int* index, int* element, int key, GraphContext* ctx)
{
    const int n = trace_functions::Count(ctx);
    if (n == 0)
        return 0;
    if (key != KEY_CTRL_UP) {
        if ((ctx->table[*index].type & trace_functions::kListGraph) != 0 && *element < trace_functions::Elements(&ctx->table[*index])) {
            ++*element;
            return 0;
        }
        *element = 1;
        if (++*index < n)
            return 0;
        *index = 0;
        return 1;
    }
    if ((ctx->table[*index].type & trace_functions::kListGraph) != 0 && *element > 1) {
        --*element;
        return 0;
    }
    int wrapped = 0;
    if (--*index < 0) {
        *index = n - 1;
        wrapped = -1;
    }
    // Going up enters a list at its last element, so that Up retraces the path of Down backwards.
    const GraphFunctionEntry* e = &ctx->table[*index];
    *element = (e->type & trace_functions::kListGraph) != 0 ? trace_functions::Elements(e) : 1;
    return wrapped;
}

int StepTraceFunction(int code, int* index, int* element, int key, GraphContext* ctx)
{
    // Both integral bounds must lie on one function, so it cannot be changed while they are being
    // chosen.
    if (code == kTraceLowerBound || code == kTraceUpperBound)
        return 0;
    // The total is the number of steps in one full round. It bounds the search: if nothing else
    // fits, the walk ends where it began.
    int total = 0;
    for (int i = 0; ctx->table[i].style != kPenEnd; ++i)
        total += trace_functions::Elements(&ctx->table[i]);
    int wrapped = 0;
    for (int step = 0; step < total; ++step) {
        const int w = TraceNextFunction(index, element, key, ctx);
        // A wrap is remembered even if it happened on an entry that was skipped. With three
        // functions of which the last does not fit, Down from the second passes the third, stops
        // at the first and returns 1.
        if (w != 0)
            wrapped = w;
        if (IsTraceCandidate(ctx, *index, code))
            break;
    }
    return wrapped;
}

// Returns 0 with a point, 1 when none was found and -1 after an error that has already been shown.
// The outputs are written only for 0, and even then the status can be nonzero, for a point off the
// window.
int TracePoint(int* px, int* py, unsigned* status, GraphContext* ctx, int index, int element)
{
    using namespace trace_functions;
    BreakEnable();
    RefreshGraphTextPointers(ctx->table);
    // The status starts as an error, so a search that records nothing is recognised below as
    // having found no point.
    Search s{0, 0, kPixXError, false};
    const std::uint32_t type = ctx->table[index].type;
    int error = 0;
    // Table graphs are sorted out first because they can carry a family bit as well, and their
    // points are read from rows, not evaluated.
    if (type & kGraphFromTable)
        error = SearchTable(&s, ctx, index);
    else if (type & kGraphYFamily)
        error = SearchY(&s, ctx, index, element);
    else
        error = SearchCurve(&s, ctx, index, element);
    if (error != 0) {
        ShowErrorBox(error);
        return -1;
    }
    if (s.status != 0 && !s.offWindow)
        return 1;
    *px = s.px;
    *py = s.py;
    *status = s.status;
    return 0;
}

// Returns 0 inside and two error bits outside. For a Y= graph the value is an X and has to pass
// both the function's own range and the window: with a range of 0 to 5 and a window of -3 to 3,
// the value 4 is outside. For other graphs it is a Y, tested against the window alone.
unsigned IsOutsideGraphDomain(const oneside_bcd* value, GraphContext* ctx, int index)
{
    const GraphFunctionEntry& e = ctx->table[index];
    const GraphWindow& w = ctx->window;
    if (e.type & kGraphYFamily) {
        if (e.type & kGraphOwnRange) {
            oneside_bcd start{};
            oneside_bcd end{};
            GetGraphFunctionRange(0, ctx->table, index, &start);
            GetGraphFunctionRange(1, ctx->table, index, &end);
            if (trace_functions::OutsideBounds(value, &start, &end, RealIsGreater(&start, &end) == 1))
                return kPixXError | kPixYError;
        }
        const bool reversed = (ctx->arrangement & kArrXReversed) != 0;
        return trace_functions::OutsideBounds(value, &w.xmin, &w.xmax, reversed) ? kPixXError | kPixYError : 0;
    }
    const bool reversed = (ctx->arrangement & kArrYReversed) != 0;
    return trace_functions::OutsideBounds(value, &w.ymin, &w.ymax, reversed) ? kPixXError | kPixYError : 0;
}

int ClampToFunctionRange(int* px, oneside_bcd* value, GraphContext* ctx, int index)
{
    const GraphFunctionEntry& e = ctx->table[index];
    // On -1 neither the column nor the value has been changed.
    if (e.rangeState & kRangePast)
        return -1;
    oneside_bcd start{};
    oneside_bcd end{};
    GetGraphFunctionRange(0, ctx->table, index, &start);
    GetGraphFunctionRange(1, ctx->table, index, &end);
    if (RealIsGreater(&start, &end) == 1)
        std::swap(start, end);
    // The value is clamped first and the column follows from it, so the two agree afterwards.
    if (RealIsLess(value, &start) == 1)
        *value = start;
    else if (RealIsGreater(value, &end) == 1)
        *value = end;
    const int last = trace_functions::LastColumn(ctx);
    int column = *px;
    const unsigned status = WindowToPixelX(value, &column, &ctx->window, ctx->arrangement);
    if (status & kPixLeft)
        column = 1;
    else if (status & (kPixRight | kPixXError))
        column = last;
    *px = column;
    // The range may reach beyond the window, so the value can still lie outside it. With a range
    // from -10 and xmin at -3, the value -12 is first raised to -10, which lands on column 1, and
    // then to -3. At the right edge the X of the last column is taken, not xmax.
    if (column == 1 && RealIsLess(value, &ctx->window.xmin) == 1)
        *value = ctx->window.xmin;
    else if (column == last && RealIsGreater(value, &ctx->window.xmax) == 1)
        PixelToWindowX(value, column, &ctx->window, ctx->arrangement);
    return 0;
}

// Also hands the limits back through start and end, which TStepIndex relies on.
void ClampToTRange(oneside_bcd* value, oneside_bcd* start, oneside_bcd* end, GraphContext* ctx, int index)
{
    const bool own = (ctx->table[index].type & kGraphOwnRange) != 0;
    if (own) {
        GetGraphFunctionRange(0, ctx->table, index, start);
        GetGraphFunctionRange(1, ctx->table, index, end);
    } else {
        *start = ctx->window.tmin;
        *end = ctx->window.tmax;
    }
    oneside_bcd zero{};
    RealZero(&zero);
    // With a negative pitch T runs down from start to end, so the comparisons are turned round.
    // For T from 6 to 0, the value 8 becomes 6 and -1 becomes 0.
    if (!own && RealIsLess(&ctx->window.tpitch, &zero) == 1) {
        if (RealIsGreater(value, start) == 1)
            *value = *start;
        else if (RealIsLess(value, end) == 1)
            *value = *end;
        return;
    }
    if (RealIsGreater(value, end) == 1)
        *value = *end;
    else if (RealIsLess(value, start) == 1)
        *value = *start;
}

int TStepIndex(const oneside_bcd* t, GraphContext* ctx, int index)
{
    oneside_bcd v = *t;
    oneside_bcd start{};
    oneside_bcd end{};
    ClampToTRange(&v, &start, &end, ctx, index);
    const oneside_bcd pitch = ctx->window.tpitch;
    oneside_bcd q{};
    oneside_bcd half{};
    // Adding one half before the integer part rounds to the nearest step: with start 0 and pitch
    // 0.1, T = 0.37 gives 3.7, then 4.2, then step 4.
    DecSubtract(t, &start, &q);
    DecDivide(&q, &pitch, &q);
    DecAdd(&q, RealHalf(&half), &q);
    RealIntg(&q, &q);
    // A quotient that is an error value, as a zero pitch would give, counts as step 0.
    if (ValueErrorCode(&q) != 0)
        return 0;
    return ValueToInt(&q);
}

// kScreenNothing means that no popup was opened and the key can be ignored, kScreenExit that the
// user left it, and 0 that value holds an accepted number.
int AskTraceValue(int firstChar, int code, oneside_bcd* value, GraphContext* ctx, int index)
{
    using namespace trace_functions;
    const std::uint32_t type = ctx->table[index].type;
    if ((type & 0xFFFF) == kConstantX || code == kTraceResume || IsCurrentFolder("@CONICS") != 0)
        return kScreenNothing;
    if (firstChar != 0 && IsFormulaChar(static_cast<unsigned>(firstChar)) == 0)
        return kScreenNothing;
    Prompt p{};
    // Everything that can refuse the key is settled before the popup opens, so a refusal leaves
    // the screen alone.
    if (!PromptFor(code, type, &p))
        return kScreenNothing;
    GraphCursorState cursor{};
    // The cursor state is saved around the popup and restored for either outcome; the popup must
    // be closed with the size it was opened with.
    GraphCursorSave(&cursor);
    PopupOpen(kPopupSize);
    DrawPopupFrame(kFrame);
    ShowMessages(p.message);
    const int r = ReadValue(firstChar, code, value, ctx, index, p);
    PopupClose(kPopupSize);
    GraphCursorRestore(&cursor);
    return r;
}

// The pointer may be null when there is none to erase. The result is the same for every error, so
// callers can return it directly to leave their loop.
int GraphErrorReturn(int error, GraphPointer* pointer)
{
    if (pointer != nullptr && GraphCursorShown() != 0)
        EraseGraphPointer(pointer);
    ShowErrorBox(error);
    GraphResetState();
    return kScreenExit;
}
