// Zoom and view-window commands. The window arithmetic is decimal; zoom in,
// zoom out, square and the scrolls clean the rounding noise of every step,
// auto of its differences and halved widths and of the new X edges, the
// other commands only their dot widths. Nothing is written until the new
// window has passed the check.
#include "calcsys/graph/ZoomWindow.h"

#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/Sketch.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FuncMemoryPopups.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/ScreenResults.h"

#include <initializer_list>

namespace zoom_window {

// Turns the current view window into a new one for a zoom command or a cursor scroll. A zoom first
// lets the user place the pointer where the command needs a point; ComputeZoomWindow then changes
// a local copy, derives the dot widths again, checks the result and only then saves the old window
// and stores the new one. Points and extents arrive in ctx->work, X in cells 0 and 1, Y in cells 2
// and 3. The scrolls move both edges of one axis and store through StoreScrolled, behind the same
// CheckViewWindow.
constexpr int kWholeSpan = 126;
constexpr int kHalfSpan = 62;
constexpr int kHeightSpan = 62;
constexpr int kScrollPixels = 12;
constexpr int kTraceScrollDots = 8;
// Significant digits kept by round: the edges, the dots.
constexpr int kRoundEdgeDigits = 5;
constexpr int kRoundDotDigits = 2;

oneside_bcd Int(int n)
{
    oneside_bcd c{};
    IntToValue(n, &c);
    return c;
}

// The noise-cleaned forms of the four operations.
oneside_bcd Add(const oneside_bcd& a, const oneside_bcd& b) { return real_cell::Cleaned(DecAdd, a, b); }
oneside_bcd Sub(const oneside_bcd& a, const oneside_bcd& b) { return real_cell::Cleaned(DecSubtract, a, b); }
oneside_bcd Mul(const oneside_bcd& a, const oneside_bcd& b) { return real_cell::Cleaned(DecMultiply, a, b); }
oneside_bcd Div(const oneside_bcd& a, const oneside_bcd& b) { return real_cell::Cleaned(DecDivide, a, b); }

using real_cell::IsZeroOrError;

// (Ymax - Ymin) / 62 without cleaning.
oneside_bcd HeightDot(const ViewWindow& w)
{
    // One cell holds the difference and then the quotient; equal Y edges give 0, which NewWindow
    // and ZoomRound refuse.
    oneside_bcd d{};
    const oneside_bcd n = Int(kHeightSpan);
    DecSubtract(&w.ymax, &w.ymin, &d);
    return *DecDivide(&d, &n, &d);
}

// Hands RealRoundDigits one more than the digits wanted: 6 for an edge, 3 for a dot.
oneside_bcd RoundDigits(const oneside_bcd& v, int digits)
{
    oneside_bcd r{};
    return *RealRoundDigits(&v, &r, digits + 1);
}

// Each axis gets a new half width around the chosen centre. With X from -6.3 to 6.3, centre 0 and
// factor 2, h is 6.3; zoom in makes it 3.15 and the edges -3.15 and 3.15, zoom out makes it 12.6.
void ZoomInOut(int code, const GraphContext* ctx, ViewWindow* w)
{
    const oneside_bcd two = Int(2);
    oneside_bcd factor{};
    struct Axis {
        oneside_bcd* low;
        oneside_bcd* high;
        int factorAxis;
        const oneside_bcd* centre;
    };
    const Axis axes[2] = {{&w->xmin, &w->xmax, 0, &ctx->work[0]}, {&w->ymin, &w->ymax, 1, &ctx->work[2]}};
    for (const Axis& a : axes) {
        FactorGet(a.factorAxis, &factor);
        // The half width has to be taken before the edges are written, because low and high point
        // into the window itself.
        oneside_bcd h = Div(Sub(*a.high, *a.low), two);
        h = code == KEY_CTRL_ZOOM_IN ? Div(h, factor) : Mul(h, factor);
        *a.low = Sub(*a.centre, h);
        *a.high = Add(*a.centre, h);
    }
}

// Fits each axis to the first and last values in ctx->work, X and Y independently.
void ZoomAuto(const GraphContext* ctx, ViewWindow* w)
{
    const oneside_bcd two = Int(2);
    struct Axis {
        oneside_bcd* low;
        oneside_bcd* high;
        const oneside_bcd* first;
        const oneside_bcd* last;
    };
    const Axis axes[2] = {{&w->xmin, &w->xmax, &ctx->work[0], &ctx->work[1]},
                          {&w->ymin, &w->ymax, &ctx->work[2], &ctx->work[3]}};
    for (const Axis& a : axes) {
        // An error value in the first cell means no usable extent, and the axis keeps its present
        // edges.
        if (ValueErrorCode(a.first) != 0)
            continue;
        // Equal extents would give an axis of no width, which the check refuses. The old width is
        // kept around the value instead: a constant 4 in a window from -3.1 to 3.1 gives h = 3.1
        // and edges 0.9 and 7.1.
        if (RealIsEqual(a.first, a.last) == 1) {
            const oneside_bcd h = Div(Sub(*a.high, *a.low), two);
            DecAdd(a.first, &h, a.high);
            DecSubtract(a.first, &h, a.low);
        } else {
            *a.low = *a.first;
            *a.high = *a.last;
        }
    }
    RealCleanNoise(&w->xmin, &w->xmin);
    RealCleanNoise(&w->xmax, &w->xmax);
}

void ZoomSquare(ViewWindow* w)
{
    const oneside_bcd two = Int(2);
    const oneside_bcd d = Sub(w->ymax, w->ymin);
    const oneside_bcd cx = Div(Add(w->xmax, w->xmin), two);
    w->xmax = Add(cx, d);
    w->xmin = Sub(cx, d);
}

// Rounds the lower edges and the dots, then builds the upper edges from them. X from -5 to 5 has a
// dot near 0.0794, rounded to 0.079, so Xmax becomes -5 + 126 * 0.079 = 4.954.
int ZoomRound(bool half, ViewWindow* w)
{
    const oneside_bcd xmin = RoundDigits(w->xmin, kRoundEdgeDigits);
    const oneside_bcd dx = RoundDigits(half ? w->halfXdot : w->xdot, kRoundDotDigits);
    const oneside_bcd ymin = RoundDigits(w->ymin, kRoundEdgeDigits);
    const oneside_bcd dy = RoundDigits(HeightDot(*w), kRoundDotDigits);
    // All four rounded values are tested before the window is touched, so a refusal leaves it as
    // it came.
    for (const oneside_bcd* v : {&xmin, &dx, &ymin, &dy})
        if (ValueErrorCode(v) != 0)
            return kErrRange;
    if (IsZeroOrError(dx) || IsZeroOrError(dy))
        return kErrRange;
    // The span must match the dot chosen above: halfXdot with 62, xdot with 126.
    const oneside_bcd xSpan = Int(half ? kHalfSpan : kWholeSpan);
    const oneside_bcd ySpan = Int(kHeightSpan);
    oneside_bcd t{};
    w->xmin = xmin;
    DecAdd(&xmin, DecMultiply(&dx, &xSpan, &t), &w->xmax);
    w->ymin = ymin;
    DecAdd(&ymin, DecMultiply(&dy, &ySpan, &t), &w->ymax);
    return 0;
}

// Makes every dot exactly 1 wide around a whole-number centre. A centre X of 2.7 becomes Intg(3.2)
// = 3, the edges are -60 and 66, and 126 / 126 gives 1; on a half screen 31 to each side gives 62
// / 62.
void ZoomInteger(bool half, const GraphContext* ctx, ViewWindow* w)
{
    oneside_bcd half5 = Int(5);
    const oneside_bcd ten = Int(10);
    // IntToValue takes whole numbers only, so the 0.5 for rounding is made as 5 / 10.
    DecDivide(&half5, &ten, &half5);
    oneside_bcd cx{};
    oneside_bcd cy{};
    RealIntg(DecAdd(&ctx->work[0], &half5, &cx), &cx);
    RealIntg(DecAdd(&ctx->work[2], &half5, &cy), &cy);
    const oneside_bcd xs = Int(half ? 31 : 63);
    const oneside_bcd ys = Int(31);
    DecSubtract(&cx, &xs, &w->xmin);
    DecAdd(&cx, &xs, &w->xmax);
    DecSubtract(&cy, &ys, &w->ymin);
    DecAdd(&cy, &ys, &w->ymax);
    w->xscale = ten;
    w->yscale = ten;
}

// The new window of one command, checked; 0 or the command's error.
int NewWindow(int code, GraphContext* ctx, ViewWindow* w)
{
    const bool half = (ctx->arrangement & kArrHalf) != 0;
    switch (code) {
    case KEY_CTRL_ZOOM_BOX:
        w->xmin = ctx->work[0];
        w->xmax = ctx->work[1];
        w->ymin = ctx->work[2];
        w->ymax = ctx->work[3];
        break;
    case KEY_CTRL_ZOOM_IN:
    case KEY_CTRL_ZOOM_OUT: ZoomInOut(code, ctx, w); break;
    case KEY_CTRL_ZOOM_AUTO: {
        const std::uint8_t saved = ctx->arrangement;
        ctx->arrangement |= kArrExtents;
        const int error = DrawGraphs(ctx);
        // Restored before the error is looked at, so a failed drawing does not leave the extents
        // bit set.
        ctx->arrangement = saved;
        if (error != 0)
            return error;
        ZoomAuto(ctx, w);
        break;
    }
    case KEY_CTRL_ZOOM_ORIGINAL: OrigVWinGet(w); break;
    case KEY_CTRL_ZOOM_SQUARE: ZoomSquare(w); break;
    case KEY_CTRL_ZOOM_ROUND:
        if (const int error = ZoomRound(half, w); error != 0)
            return error;
        break;
    case KEY_CTRL_ZOOM_INTEGER: ZoomInteger(half, ctx, w); break;
    case KEY_CTRL_ZOOM_PREVIOUS:
        if (PrevWinGet(w) != 0)
            return kErrNotFound;
        break;
    default: break;
    }
    // Commands change edges, so both dot widths are derived again here for all of them, including
    // a window read back from memory.
    const oneside_bcd span = Sub(w->xmax, w->xmin);
    w->xdot = Div(span, Int(kWholeSpan));
    w->halfXdot = Div(span, Int(kHalfSpan));
    // The height dot is not a field of the window, so CheckViewWindow cannot notice a flat Y
    // range; it is tested separately.
    if (IsZeroOrError(HeightDot(*w)) || CheckViewWindow(w) != 0)
        return kErrRange;
    return 0;
}

bool IsGraphGraph(const GraphContext* ctx)
{
    return ((ctx->mode0 & kMode0Dual) >> kMode0DualShift) == 1;
}

// Writes a scrolled window after the check: 0, or 1 after the error box.
int StoreScrolled(const ViewWindow& w)
{
    // VWinSet runs only when the check has passed, and either failure ends in the same error box.
    const int error = CheckViewWindow(&w) != 0 ? int(kErrRange) : VWinSet(&w);
    if (error != 0) {
        ShowErrorBox(error);
        return 1;
    }
    // After a scroll there is no previous window, so zoom previous then ends quietly with
    // kErrNotFound.
    PrevWinDelete();
    return 0;
}

} // namespace zoom_window

int CheckViewWindow(const ViewWindow* window)
{
    // Walks the record as an array of cells starting at xmin, so it depends on the order of the
    // fields: indexes 3, 9 and 10 below must remain the ones that may not be 0.
    const oneside_bcd* v = &window->xmin;
    for (int i = 0; i < kViewWindowFields; ++i) {
        if (VWinCheckLimit(&v[i]) != 0)
            return kErrRange;
        if ((i == 3 || i == 9 || i == 10) && zoom_window::IsZeroOrError(v[i]))
            return kErrRange;
    }
    return 0;
}

int ComputeZoomWindow(int code, GraphContext* ctx)
{
    ViewWindow w{};
    if (VWinGet(&w) != 0)
        return kErrMemory;
    if (const int error = zoom_window::NewWindow(code, ctx, &w); error != 0)
        return error;
    const bool dual = zoom_window::IsGraphGraph(ctx);
    // Saved only after the new window has passed. Zoom previous has already read PREVWIN by this
    // point, so overwriting it does not lose the window being restored.
    if (PrevWinSave(dual ? 1 : 0) != 0)
        return kErrMemory;
    const int stored = dual ? VWinRSet(&w) : VWinSet(&w);
    return stored == 0 ? 0 : int(kErrMemory);
}

int ZoomCommand(int code, GraphContext* ctx)
{
    MenuDropSubmenus();
    if (code != KEY_CTRL_ZOOM_FACTOR) {
        BoxZoomDelete();
        PlotDelete();
    }
    // These commands need a point or a box from the pointer first; a nonzero answer from the loop
    // leaves the window unchanged and goes straight to the caller.
    if (code == KEY_CTRL_ZOOM_BOX || code == KEY_CTRL_ZOOM_IN || code == KEY_CTRL_ZOOM_OUT ||
        code == KEY_CTRL_ZOOM_INTEGER) {
        RefreshGraphScreen(ctx);
        if (const int result = GraphPointerLoop(code, ctx); result != 0)
            return result;
    }
    if (code == KEY_CTRL_ZOOM_FACTOR) {
        ZoomFactorScreen();
        return kScreenNothing;
    }
    const int error = ComputeZoomWindow(code, ctx);
    if (error == 0)
        return 0;
    // A missing previous window is not worth a message: the command just does nothing.
    if (error != kErrNotFound) {
        BoxZoomDelete();
        PlotDelete();
        ShowErrorBox(error);
    }
    return kScreenNothing;
}

int ScrollViewWindow(int key)
{
    using namespace zoom_window;
    ViewWindow w{};
    if (VWinGet(&w) != 0) {
        ShowErrorBox(kErrMemory);
        return 1;
    }
    const oneside_bcd pixels = Int(kScrollPixels);
    switch (key) {
    case KEY_CTRL_UP:
    case KEY_CTRL_DOWN: {
        // With Y from -3.1 to 3.1 a dot is 6.2 / 62 = 0.1 and the step 1.2, so up gives -1.9 to
        // 4.3. X can use its stored dot below.
        const oneside_bcd d = Mul(Div(Sub(w.ymax, w.ymin), Int(kHeightSpan)), pixels);
        w.ymin = key == KEY_CTRL_UP ? Add(w.ymin, d) : Sub(w.ymin, d);
        w.ymax = key == KEY_CTRL_UP ? Add(w.ymax, d) : Sub(w.ymax, d);
        break;
    }
    case KEY_CTRL_LEFT:
    case KEY_CTRL_RIGHT: {
        const oneside_bcd d = Mul(w.xdot, pixels);
        // Both edges move by the same step, so the span stays and the stored dot widths need no
        // update.
        w.xmin = key == KEY_CTRL_RIGHT ? Add(w.xmin, d) : Sub(w.xmin, d);
        w.xmax = key == KEY_CTRL_RIGHT ? Add(w.xmax, d) : Sub(w.xmax, d);
        break;
    }
    default: break;
    }
    // BOXZOOM and PLOT are deleted only after the window has been stored; a refused scroll keeps
    // them.
    if (StoreScrolled(w) != 0)
        return 1;
    BoxZoomDelete();
    PlotDelete();
    return 0;
}

int ScrollViewWindowForTrace(int key)
{
    using namespace zoom_window;
    ViewWindow w{};
    if (VWinGet(&w) != 0) {
        ShowErrorBox(kErrMemory);
        return 1;
    }
    const oneside_bcd d = Mul(w.xdot, Int(kTraceScrollDots));
    w.xmin = key == KEY_CTRL_RIGHT ? Add(w.xmin, d) : Sub(w.xmin, d);
    w.xmax = key == KEY_CTRL_RIGHT ? Add(w.xmax, d) : Sub(w.xmax, d);
    return StoreScrolled(w);
}
