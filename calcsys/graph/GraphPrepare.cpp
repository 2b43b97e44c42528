// Window loading and the background of the graph planes: axes with their
// ticks and the grid, stepped in window values from the first multiple of
// the scale on the screen.
#include "calcsys/graph/GraphPrepare.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphPlot.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"

#include <cstring>

namespace graph_prepare {
namespace {

constexpr int kRowBytes = 16;
constexpr int kHalfBytes = 8;
constexpr int kRows = 64;
constexpr int kLastRow = 63;
// Field numbers for WriteBack, used when a sign is corrected.
constexpr int kXsclField = 2;
constexpr int kYsclField = 6;
constexpr int kPitchField = 9;
constexpr int kExponentMargin = 11;
constexpr int kDualGraphGraph = 1;

using real_cell::IsZeroOrError;

void CopyWindow(const ViewWindow& v, GraphWindow* w)
{
    // The y dot width is not copied, as LoadViewWindow works it out from the edges. The T range is
    // copied twice, the second time into the work fields.
    w->xmin = v.xmin;
    w->xmax = v.xmax;
    w->xscl = v.xscale;
    w->xdot = v.xdot;
    w->ymin = v.ymin;
    w->ymax = v.ymax;
    w->yscl = v.yscale;
    w->tmin = v.tmin;
    w->tmax = v.tmax;
    w->tpitch = v.tpitch;
    w->xdotDual = v.halfXdot;
    w->tminWork = v.tmin;
    w->tmaxWork = v.tmax;
}

int ReadWindow(int main, ViewWindow* v)
{
    // A failed read calls VWinSetInit and tries once more; only a second failure is reported.
    if ((main ? VWinGet(v) : VWinRGet(v)) == 0)
        return 0;
    VWinSetInit(main);
    return (main ? VWinGet(v) : VWinRGet(v)) == 0 ? 0 : kErrMemory;
}

void WriteBack(int main, oneside_bcd* value, int field)
{
    if (main)
        VWinSetField(value, field);
    else
        VWinRSetField(value, field);
}

// More than 11 digits between both edges and their difference: no pixel
// could be told from the next.
bool TooFine(const oneside_bcd* low, const oneside_bcd* high)
{
    // Edges 1 and 1 + 1E-12 have exponent 0 and their difference -12, a margin of 12, which is
    // over the limit of 11. Both edges must exceed it, so a window with one edge near zero is not
    // refused.
    oneside_bcd d{};
    DecSubtract(high, low, &d);
    const int e = RealExponent(&d);
    return RealExponent(high) - e > kExponentMargin && RealExponent(low) - e > kExponentMargin;
}

bool Degenerate(const GraphWindow& w)
{
    // The scales are left out on purpose of this test: a zero scale is allowed and only means no
    // ticks and no grid.
    return IsZeroOrError(w.xdot) || IsZeroOrError(w.xdotDual) || IsZeroOrError(w.ydot) ||
           IsZeroOrError(w.tpitch) || RealIsEqual(&w.xmin, &w.xmax) != 0 || RealIsEqual(&w.ymin, &w.ymax) != 0;
}

// ---- the background

// One axis of the window for ticks and grid: the edge, scale, dot width and
// direction, and the conversion of a value to its pixel.
struct Axis {
    // These point into the window, which must outlive the axis.
    const oneside_bcd* min;
    const oneside_bcd* scale;
    const oneside_bcd* dot;
    bool reversed;
    bool vertical;
    const GraphWindow* w;
    int arrangement;

    unsigned Pixel(const oneside_bcd* v, int* at) const
    {
        return vertical ? WindowToPixelY(v, at, w) : WindowToPixelX(v, at, w, arrangement);
    }
    bool Dense() const
    {
        // A scale no wider than one dot would mark every pixel, so callers draw solid lines. The
        // absolute value is needed because the dot width is negative on a reversed axis.
        oneside_bcd d{};
        DecAbs(dot, &d);
        return RealIsGreaterEqual(&d, scale) == 1;
    }
    bool HasScale() const
    {
        return !IsZeroOrError(*scale);
    }
    // The first multiple of the scale at or after the edge in drawing order.
    oneside_bcd First(bool exact) const
    {
        oneside_bcd t{};
        if (exact)
            RealDivide(min, scale, &t);
        else
            DecDivide(min, scale, &t);
        // A whole quotient is kept, so an edge that is itself a multiple gets its mark.
        if (IsIntegerValue(&t) == 0) {
            if (reversed) {
                RealIntg(&t, &t);
            } else {
                // Negating around the round-down makes a round-up: edge 2.5 with scale 1 goes to
                // -2.5, -3 and then 3. On a reversed axis the values fall, so the plain round-down
                // to 2 is the first one inside.
                RealNegate(&t, &t);
                RealIntg(&t, &t);
                RealNegate(&t, &t);
            }
        }
        RealMultiply(&t, scale, &t);
        return t;
    }
    // The next grid value; false when the step leaves it unchanged.
    bool Next(oneside_bcd* t) const
    {
        oneside_bcd next{};
        if (reversed)
            RealSubtract(t, scale, &next);
        else
            RealAdd(t, scale, &next);
        // A scale too small against the value is lost in rounding. Without this test the loops
        // would stay on one value until Break.
        if (RealIsEqual(&next, t) != 0)
            return false;
        *t = next;
        return true;
    }
};

struct Background {
    std::uint8_t* planes;
    int flags;
    int last;

    void Line(int x1, int y1, int x2, int y2, int flagsUsed) const
    {
        PlotGraphLine(x1, y1, x2, y2, planes, kPenNormal, flagsUsed);
    }
    void Dot(int x, int y, int flagsUsed) const
    {
        PlotPixel(x, y, planes, kPlaneFirst, flagsUsed);
    }
};

// Ticks along one axis at the tick line (a row for x ticks, a column for y
// ticks): 0, or 1 after Break.
int Ticks(const Background& bg, const Axis& axis, int line, int flags)
{
    if (line == 0 || !axis.HasScale())
        return 0;
    if (axis.Dense()) {
        if (axis.vertical)
            bg.Line(line, 1, line, kLastRow, flags);
        else
            bg.Line(1, line, bg.last, line, flags);
        return 0;
    }
    oneside_bcd t = axis.First(false);
    int at = 0;
    for (;;) {
        // Break is polled at every step, and the marks drawn so far stay in the planes.
        if (BreakPressed())
            return 1;
        // The values start at the edge and move one way, so the first one off the screen ends the
        // row of ticks.
        if (axis.Pixel(&t, &at) != 0)
            return 0;
        if (axis.vertical)
            bg.Dot(line, at, flags);
        else
            bg.Dot(at, line, flags);
        if (!axis.Next(&t))
            return 0;
    }
}

// Pixels or full lines at every grid value of the y axis in column x (x 0:
// full horizontal lines).
int GridRows(const Background& bg, const Axis& y, int column)
{
    oneside_bcd t = y.First(false);
    int row = 0;
    for (;;) {
        if (BreakPressed())
            return 1;
        if (y.Pixel(&t, &row) != 0)
            return 0;
        // Column 0 cannot be drawn, so it is free to ask for full lines.
        if (column == 0)
            bg.Line(1, row, bg.last, row, bg.flags);
        else
            bg.Dot(column, row, bg.flags);
        if (!y.Next(&t))
            return 0;
    }
}

int Grid(const Background& bg, const Axis& x, const Axis& y)
{
    if (!x.HasScale() || !y.HasScale())
        return 0;
    // With both scales this fine every pixel is a grid point, so the whole area is filled.
    if (x.Dense() && y.Dense()) {
        PlotBox(1, 1, bg.last, kLastRow, bg.planes, kPenNormal, 1, bg.flags);
        return 0;
    }
    // Every column would be marked, so each y value becomes one full horizontal line.
    if (x.Dense())
        return GridRows(bg, y, 0);
    oneside_bcd t = x.First(true);
    int column = 0;
    for (;;) {
        if (BreakPressed())
            return 1;
        if (x.Pixel(&t, &column) != 0)
            return 0;
        // A dense y axis turns each x value into a full column. Otherwise the y values are walked
        // anew for each column, with one dot at every crossing.
        if (y.Dense())
            bg.Line(column, 1, column, kLastRow, bg.flags);
        else if (GridRows(bg, y, column) != 0)
            return 1;
        if (!x.Next(&t))
            return 0;
    }
}

} // namespace
} // namespace graph_prepare

int LoadViewWindow(GraphContext* ctx, int main)
{
    ViewWindow v{};
    if (graph_prepare::ReadWindow(main, &v) != 0)
        return kErrMemory;
    GraphWindow& w = ctx->window;
    graph_prepare::CopyWindow(v, &w);
    oneside_bcd n{};
    // Rows 1 to 63 are 62 steps apart, so edges -3.1 and 3.1 give 6.2 / 62 = 0.1. A reversed
    // window gives a negative width.
    RealSubtract(&w.ymax, &w.ymin, &w.ydot);
    RealCleanNoise(&w.ydot, &w.ydot);
    RealDivide(&w.ydot, IntToValue(62, &n), &w.ydot);
    RealCleanNoise(&w.ydot, &w.ydot);
    // The context already holds the new window when this fails, but its reversed flags are still
    // the old ones.
    if (graph_prepare::Degenerate(w))
        return kErrRange;
    // The stepping in Axis takes its direction from the reversed flag and needs a positive scale.
    // The corrected value is also stored back to the window it came from.
    if (RealIsNegative(&w.xscl)) {
        RealNegate(&w.xscl, &w.xscl);
        graph_prepare::WriteBack(main, &w.xscl, graph_prepare::kXsclField);
    }
    if (RealIsNegative(&w.yscl)) {
        RealNegate(&w.yscl, &w.yscl);
        graph_prepare::WriteBack(main, &w.yscl, graph_prepare::kYsclField);
    }
    // Both bits are cleared first, so a reversal in the window before does not carry over.
    ctx->arrangement &= static_cast<std::uint8_t>(~(kArrXReversed | kArrYReversed));
    if (RealIsGreater(&w.xmin, &w.xmax) == 1)
        ctx->arrangement |= kArrXReversed;
    if (RealIsGreater(&w.ymin, &w.ymax) == 1)
        ctx->arrangement |= kArrYReversed;
    const bool falling = RealIsGreater(&w.tmin, &w.tmax) == 1;
    // The pitch has to lead from tmin to tmax: 0 to 360 with pitch -5 becomes 5, and 360 to 0 with
    // pitch 5 becomes -5. Equal ends count as rising.
    if (falling != RealIsNegative(&w.tpitch)) {
        RealNegate(&w.tpitch, &w.tpitch);
        graph_prepare::WriteBack(main, &w.tpitch, graph_prepare::kPitchField);
    }
    // This comes after the sign corrections, so they stay stored even when the window is refused.
    if (graph_prepare::TooFine(&w.ymin, &w.ymax) || graph_prepare::TooFine(&w.xmin, &w.xmax))
        return kErrRange;
    return 0;
}

int DrawGraphBackground(const GraphWindow* w, int background, std::uint8_t* planes, int arrangement)
{
    // Only the planes are written here, whatever the caller's flags say.
    const int flags = arrangement | kArrNoScreen;
    const bool half = (arrangement & kArrHalf) != 0;
    const graph_prepare::Background bg{planes, flags, half ? 63 : 127};
    const graph_prepare::Axis x{&w->xmin, &w->xscl, half ? &w->xdotDual : &w->xdot, (arrangement & kArrXReversed) != 0, false,
                 w, arrangement};
    const graph_prepare::Axis y{&w->ymin, &w->yscl, &w->ydot, (arrangement & kArrYReversed) != 0, true, w, arrangement};
    if (!(background & kBackgroundAxesOff)) {
        oneside_bcd zero;
        RealZero(&zero);
        int row = 0;
        int tickRow = 0;
        const unsigned rowStatus = WindowToPixelY(&zero, &row, w);
        if (rowStatus == 0) {
            bg.Line(1, row, bg.last, row, flags);
            // Ticks sit one row above the axis, or in row 2 when the axis is in row 1, since row 0
            // cannot be drawn.
            tickRow = row == 1 ? 2 : row - 1;
        } else if (rowStatus == kPixBelow || rowStatus == kPixAbove) {
            tickRow = rowStatus == kPixBelow ? graph_prepare::kLastRow : 1;
        }
        int column = 0;
        int tickColumn = 0;
        int yTickFlags = flags;
        const unsigned columnStatus = WindowToPixelX(&zero, &column, w, arrangement);
        if (columnStatus == 0) {
            bg.Line(column, 1, column, graph_prepare::kLastRow, flags);
            // Ticks sit right of the axis, or left of it when it is in the last column.
            tickColumn = column == bg.last ? bg.last - 1 : column + 1;
        } else if (columnStatus == kPixLeft || columnStatus == kPixRight) {
            tickColumn = columnStatus == kPixLeft ? 1 : bg.last;
            // These ticks belong at the screen edge, so the strip limit is lifted or it could clip
            // them away.
            yTickFlags &= ~kArrStrip;
        }
        // The x ticks come first; a Break in them skips the y ticks and the grid.
        if (graph_prepare::Ticks(bg, x, tickRow, flags) != 0 || graph_prepare::Ticks(bg, y, tickColumn, yTickFlags) != 0)
            return 1;
    }
    if ((background & kBackgroundGrid) && graph_prepare::Grid(bg, x, y) != 0)
        return 1;
    return 0;
}

int PrepareGraphPlanes(GraphContext* ctx)
{
    const int arrangement = ctx->arrangement;
    const int dual = (ctx->mode0 & kMode0Dual) >> kMode0DualShift;
    const bool half = (arrangement & kArrHalf) != 0;
    const bool right = half && (arrangement & kArrRightHalf);
    // Done for the left half only, so preparing the right half afterwards does not repeat it.
    if (dual == graph_prepare::kDualGraphGraph && half && !right)
        BoxZoomDelete();
    std::uint8_t* planes = ctx->planes;
    if (!half) {
        std::memset(planes, 0, kGraphPlanesBytes);
        const int picture = GraphSetupBackground();
        // The picture is recalled into a separate buffer, so a failed recall leaves the planes
        // blank and not half filled.
        std::uint8_t stored[kGraphPlanesBytes];
        if (picture > 0 && PictRecall(stored, picture) == 0)
            std::memcpy(planes, stored, kGraphPlanesBytes);
    } else {
        // A half is 8 of the 16 bytes in a row. Only those are cleared, in both planes, so the
        // graph in the other half survives.
        for (int plane = 0; plane < 2; ++plane)
            for (int row = 0; row < graph_prepare::kRows; ++row)
                std::memset(planes + plane * kGraphPlaneBytes + row * graph_prepare::kRowBytes + (right ? graph_prepare::kHalfBytes : 0), 0,
                            graph_prepare::kHalfBytes);
        // PlotPixel cannot reach this column, as the right half starts at 65 after its shift, so
        // the divider is set by hand, in the first plane.
        if (right)
            for (int row = 0; row < graph_prepare::kRows; ++row)
                planes[row * graph_prepare::kRowBytes + graph_prepare::kHalfBytes] |= 0x80; // the divider, screen column 64
    }
    // Axes and grid are added over the picture. An answer of 1 means Break left the background
    // unfinished.
    return DrawGraphBackground(&ctx->window, GraphSetupAxes() | GraphSetupGrid(), planes, arrangement);
}
