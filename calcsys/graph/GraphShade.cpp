// Shading of inequalities and of the areas between a curve and the x axis,
// column by column in the second plane. The first inequality of a drawing
// shades its region with the checkerboard; every later one clears the
// shading where it does not hold, so only the common region stays shaded.
#include "calcsys/graph/GraphDraw.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphPlot.h"
#include "calcsys/numbers/RealOps.h"

namespace {

constexpr int kTopRow = 1;
constexpr int kBottomRow = 63;
constexpr int kLabelRows = 7;
constexpr int kClearShade = 0xC0; // style: clear in the second plane
constexpr int kMaxGapSteps = 128;

// The field holds 0 before the first inequality of a drawing, 1 during the first and 2 during all
// later ones. It is a stage, not a true total.
int InequalityCount(const GraphContext* ctx)
{
    return ctx->mode0 & kMode0Inequality;
}

bool LabelShowing(const GraphContext* ctx)
{
    return (ctx->mode0 & kMode0GraphFunc) == 0x40;
}

// A vertical run of the column from row a to row b (either order); while a
// label is shown the rows under it go to the planes only.
void ShadeRun(GraphContext* ctx, int column, int a, int b, int style)
{
    const int from = a < b ? a : b;
    const int to = a < b ? b : a;
    if (from > to || to < kTopRow || from > kBottomRow)
        return;
    const int flags = ctx->arrangement;
    // A run that crosses the label is split. Rows 3 to 40 become 3 to 7, drawn with the no-screen
    // flag, and 8 to 40, drawn normally, so the planes still hold the whole run while the label
    // stays readable.
    if (LabelShowing(ctx) && from <= kLabelRows) {
        const int labelEnd = to < kLabelRows ? to : kLabelRows;
        PlotGraphLine(column, from, column, labelEnd, ctx->planes, style, flags | kArrNoScreen);
        if (to > kLabelRows)
            PlotGraphLine(column, kLabelRows + 1, column, to, ctx->planes, style, flags);
        return;
    }
    PlotGraphLine(column, from, column, to, ctx->planes, style, flags);
}

// The side of the curve the entry's relation holds on, in screen terms.
bool HoldsAbove(const GraphContext* ctx, const GraphFunctionEntry* e)
{
    const bool above = (e->type & kGraphRelationAbove) != 0;
    return above != ((ctx->arrangement & kArrYReversed) != 0);
}

// The run starts on the curve's own row. When the curve lies beyond the edge opposite the side
// that holds, the whole column belongs to the region. In the remaining cases, errors included, the
// column stays empty.
void ShadeFirst(GraphContext* ctx, int column, int row, unsigned status, bool above)
{
    if (status == 0)
        ShadeRun(ctx, column, row, above ? kTopRow : kBottomRow, kPenShade);
    else if ((status == kPixBelow && above) || (status == kPixAbove && !above))
        ShadeRun(ctx, column, kTopRow, kBottomRow, kPenShade);
}

// The counterpart of ShadeFirst removes the side that fails. With the curve at row 30 and the
// relation holding above, rows 31 to 63 are cleared. Where the function has no value the relation
// cannot hold, so the whole column goes.
void ClearFailing(GraphContext* ctx, int column, int row, unsigned status, bool above)
{
    if (status == 0) {
        if (above)
            ShadeRun(ctx, column, row + 1, kBottomRow, kClearShade);
        else
            ShadeRun(ctx, column, kTopRow, row - 1, kClearShade);
    } else if (status == kPixYError || (status == kPixBelow && !above) || (status == kPixAbove && above)) {
        ShadeRun(ctx, column, kTopRow, kBottomRow, kClearShade);
    }
}

// ---- areas

bool Before(const GraphContext* ctx, const oneside_bcd* a, const oneside_bcd* b)
{
    return (ctx->arrangement & kArrXReversed) ? RealIsGreater(a, b) == 1 : RealIsLess(a, b) == 1;
}

struct Bounds {
    const oneside_bcd* low;
    const oneside_bcd* high;
};

// Gives the bounds in screen order, low being the left one. This relies on the entry keeping its
// smaller bound first.
Bounds AreaBounds(const GraphContext* ctx, const GraphFunctionEntry* e)
{
    if (ctx->arrangement & kArrXReversed)
        return {&e->bounds[1], &e->bounds[0]};
    return {&e->bounds[0], &e->bounds[1]};
}

// Bounds outside the window become 9999 or -9999, so a plain comparison with any column of the
// screen comes out right.
int BoundColumn(const GraphContext* ctx, const oneside_bcd* bound)
{
    int column = 0;
    const unsigned status = WindowToPixelXWide(bound, &column, &ctx->window, ctx->arrangement);
    if (status == kPixRight)
        return 9999;
    return status == kPixLeft ? -9999 : column;
}

// No pixel column of the window fits into the gap between the bounds.
bool GapInvisible(const GraphContext* ctx, const Bounds& b)
{
    const GraphWindow& w = ctx->window;
    oneside_bcd gap{};
    oneside_bcd dot{};
    DecSubtract(b.high, b.low, &gap);
    // A gap that cannot be computed counts as visible, and the normal bound tests then decide.
    if (ValueErrorCode(&gap) != 0)
        return false;
    DecAbs(&gap, &gap);
    DecAbs(&w.xdot, &dot);
    if (RealIsLess(&gap, &dot) == 1)
        return true;
    oneside_bcd twoDots{};
    DecAdd(&dot, &dot, &twoDots);
    // Below one dot the gap is hidden, and from two dots on it is visible. Only in between does it
    // depend on where the bounds fall on the pixel grid, which the steps below work out.
    if (RealIsLess(&gap, &twoDots) != 1 || !Before(ctx, b.low, &w.xmax))
        return false;
    oneside_bcd c{};
    oneside_bcd two{};
    // Boundaries between columns lie half a dot off the column values. With xmin 0, xdot 1 and
    // bounds 2.2 and 3.4, c runs 0.5, 1.5, 2.5 and then 3.5; 3.4 comes before it, so no column
    // lies between. Bounds 2.4 and 3.6 pass 3.5 and leave column 3 free.
    DecDivide(&w.xdot, RealTwo(&two), &c);
    DecAdd(&w.xmin, &c, &c);
    for (int i = 0; i < kMaxGapSteps && Before(ctx, &c, b.low); ++i)
        DecAdd(&c, &w.xdot, &c);
    DecAdd(&c, &w.xdot, &c);
    return Before(ctx, b.high, &c);
}

// Compares the bounds with the window once, before the first column. Done and All settle every
// column to come, while Wait and Shading mean that a bound inside the window will still switch the
// shading on or off.
std::uint8_t AreaStart(const GraphContext* ctx, const GraphFunctionEntry* e)
{
    const GraphWindow& w = ctx->window;
    const Bounds b = AreaBounds(ctx, e);
    const oneside_bcd* first = &e->bounds[0];
    switch (e->type & kGraphRelationMask) {
    case kAreaLeftOf:
        if (Before(ctx, first, &w.xmin))
            return kAreaDone;
        return Before(ctx, &w.xmax, first) ? kAreaAll : kAreaShading;
    case kAreaRightOf:
        if (Before(ctx, first, &w.xmin))
            return kAreaAll;
        return Before(ctx, &w.xmax, first) ? kAreaDone : kAreaWait;
    case kAreaBetween:
        if (Before(ctx, b.high, &w.xmin) || Before(ctx, &w.xmax, b.low))
            return kAreaDone;
        if (!Before(ctx, b.low, &w.xmin))
            return kAreaWait;
        return Before(ctx, &w.xmax, b.high) ? kAreaAll : kAreaShading;
    // The remaining relation shades outside the two bounds. If they coincide, or the gap is too
    // narrow to show, or it lies outside the window, every column is shaded.
    default:
        if (RealIsEqual(b.low, b.high) == 1 || GapInvisible(ctx, b))
            return kAreaAll;
        if (Before(ctx, b.high, &w.xmin) || Before(ctx, &w.xmax, b.low))
            return kAreaAll;
        if (!Before(ctx, b.low, &w.xmin))
            return kAreaShading;
        return Before(ctx, &w.xmax, b.high) ? kAreaDone : kAreaWait;
    }
}

// Shades the column between the curve point and the x axis.
void ShadeToAxis(GraphContext* ctx, int column, int row, unsigned status)
{
    if (status & (kPixYError | kPixXError))
        return;
    oneside_bcd zero;
    RealZero(&zero);
    int axisRow = 0;
    const unsigned axis = WindowToPixelY(&zero, &axisRow, &ctx->window);
    if (axis != 0 && axis == status)
        return; // curve and axis beyond the same edge
    // An axis outside the window is replaced by the edge nearest to it, so the shading runs from
    // the curve to that edge. The curve is treated likewise below, except that a point inside the
    // window is also plotted by itself.
    if (axis == kPixAbove)
        axisRow = kTopRow;
    else if (axis == kPixBelow)
        axisRow = kBottomRow;
    else if (axis != 0)
        return;
    int from = row;
    if (status == kPixAbove)
        from = kTopRow;
    else if (status == kPixBelow)
        from = kBottomRow;
    else
        PlotPixel(column, row, ctx->planes, kPlaneSecond, ctx->arrangement);
    ShadeRun(ctx, column, from, axisRow, kPenShade);
}

// Advances the area state by the column; true when the column is shaded.
bool AreaColumnShaded(GraphContext* ctx, GraphFunctionEntry* e, int column)
{
    const GraphWindow& w = ctx->window;
    const Bounds b = AreaBounds(ctx, e);
    std::uint8_t& state = e->areaState;
    if (state == kAreaDone)
        return false;
    if (state == kAreaAll)
        return true;
    switch (e->type & kGraphRelationMask) {
    case kAreaLeftOf:
        // The column of the bound itself is still shaded: with the bound at column 40, column 41
        // is the first one left out.
        if (BoundColumn(ctx, &e->bounds[0]) < column) {
            state = kAreaDone;
            return false;
        }
        return true;
    case kAreaRightOf:
        if (column < BoundColumn(ctx, &e->bounds[0]))
            return false;
        state = kAreaAll;
        return true;
    case kAreaBetween:
        if (state == kAreaWait) {
            if (column < BoundColumn(ctx, b.low))
                return false;
            state = kAreaShading;
        }
        // A right bound beyond the window can no longer end the area, so the state becomes final
        // and later columns need no bound test.
        if (Before(ctx, &w.xmax, b.high)) {
            state = kAreaAll;
            return true;
        }
        if (BoundColumn(ctx, b.high) < column) {
            state = kAreaDone;
            return false;
        }
        return true;
    default:
        // With the bounds at columns 20 and 50, columns up to 20 are shaded, 21 to 49 are skipped,
        // and shading resumes at 50 for good.
        if (state == kAreaShading) {
            if (BoundColumn(ctx, b.low) < column) {
                state = kAreaWait;
                return false;
            }
            return true;
        }
        if (Before(ctx, &w.xmax, b.high)) {
            state = kAreaDone;
            return false;
        }
        if (column < BoundColumn(ctx, b.high))
            return false;
        state = kAreaAll;
        return true;
    }
}

} // namespace

// Must run once for each inequality before its columns are shaded, as the stage decides between
// shading and clearing. It goes from 0 to 1 to 2 and stays at 2; other entries leave it alone.
void NextInequality(GraphContext* ctx, int index)
{
    if (!(ctx->table[index].type & kGraphInequality))
        return;
    const int count = InequalityCount(ctx);
    const int next = count == 0 ? 1 : 2;
    ctx->mode0 = static_cast<std::uint8_t>((ctx->mode0 & ~kMode0Inequality) | next);
}

void ShadeInequalityColumn(int column, int row, unsigned status, int index, GraphContext* ctx)
{
    const std::int32_t saved = GraphStyleCounter;
    // Shading starts every column from counter 0, and the old value is put back afterwards so that
    // the caller's own line style goes on where it was.
    GraphStyleCounter = 0;
    const bool above = HoldsAbove(ctx, &ctx->table[index]);
    if (InequalityCount(ctx) == 1)
        ShadeFirst(ctx, column, row, status, above);
    else
        ClearFailing(ctx, column, row, status, above);
    GraphStyleCounter = saved;
}

void ShadeAreaColumn(int column, int row, unsigned status, GraphContext* ctx, int index)
{
    GraphFunctionEntry* e = &ctx->table[index];
    if (!AreaColumnShaded(ctx, e, column))
        return;
    const std::int32_t saved = GraphStyleCounter;
    GraphStyleCounter = 0;
    ShadeToAxis(ctx, column, row, status);
    GraphStyleCounter = saved;
}

void InitAreaState(GraphContext* ctx, int index)
{
    GraphFunctionEntry* e = &ctx->table[index];
    // Without bounds nothing is shaded. The test must come first, because AreaStart reads the
    // bounds.
    e->areaState = e->bounds == nullptr ? static_cast<std::uint8_t>(kAreaDone) : AreaStart(ctx, e);
}
