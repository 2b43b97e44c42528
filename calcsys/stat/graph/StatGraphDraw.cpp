// The statistical graph drawers and their pixel helpers.
#include "calcsys/stat/graph/StatGraphDraw.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphPlot.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/memory/GraphTypes.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/stat/RegressionCurve.h"
#include "calcsys/stat/StatDataChecks.h"
#include "calcsys/stat/StatListAccess.h"
#include "calcsys/stat/StatReals.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/graph/StatGraphData.h"

#include <algorithm>

namespace stat_graph_draw {

using Cell = oneside_bcd;

// Turns prepared statistical values into pixels, lines and marks in the planes of a graph context.
// DrawStatGraphs walks the records, picks a drawer by graph type and shows the context once at the
// end. A drawer reads its values from lists, converts them through the view window and plots
// through the small helpers of the namespace. Strict conversions serve single marks and the curve,
// where a point outside is skipped or classified; wide conversions serve lines, which may start or
// end off the screen. List elements count from 1, errors are passed up as they come, and pixels
// already plotted stay when a drawer stops early.
constexpr int kRightBeyond = 255, kLeftBeyond = -127, kAboveBeyond = -63, kBelowBeyond = 127;
// The curve is evaluated in columns 0 to 129, which makes 130 evaluations and 129 steps between
// neighbours.
constexpr int kLastCurveColumn = 129;

// Gives a cell that already holds a real zero, for use as an operand, as a result cell or as the
// base value of the histogram bars.
Cell Zero()
{
    Cell c;
    RealZero(&c);
    return c;
}

int Arrangement(const GraphContext* ctx) { return ctx->arrangement; }

// Pen, planes and arrangement are fixed here, so every line of the drawers goes through the same
// settings and callers pass coordinates only. The ends may lie off the screen, as with column 255
// or row -63.
void Line(GraphContext* ctx, int x1, int y1, int x2, int y2)
{
    PlotGraphLine(x1, y1, x2, y2, ctx->planes, kPenNormal, ctx->arrangement);
}

void Pixel(GraphContext* ctx, int x, int y) { PlotPixel(x, y, ctx->planes, kPlaneFirst, ctx->arrangement); }

// Mark Type 0 a pixel, 1 the cross, anything else the hollow square.
int MarkKind(int markType) { return markType == 0 ? 0 : markType == 1 ? 2 : 1; }

// Takes the mark type of a record, not the kind PlotMark expects: type 1 is passed on as kind 2,
// and type 2 as kind 1.
void Mark(GraphContext* ctx, int x, int y, int markType)
{
    PlotMark(x, y, MarkKind(markType), ctx->planes, kPlaneFirst, ctx->arrangement);
}

// The strict conversions of a point: true with its pixel when it lies inside.
bool InsidePoint(const Cell& x, const Cell& y, const GraphContext* ctx, int* column, int* row)
{
    // The row is not converted when the column already fails, so column and row are usable only
    // after a true result.
    return WindowToPixelX(&x, column, &ctx->window, Arrangement(ctx)) == 0 &&
           WindowToPixelY(&y, row, &ctx->window) == 0;
}

// The common element count of two lists of list file `file`: 9 when they
// differ or are empty.
int CommonCount(int file, int a, int b, int* n)
{
    // The test for zero or less comes first, so two empty lists are refused although their sizes
    // agree. *n is written only on success.
    const int na = ListGetSize(file, a);
    if (na <= 0 || na != ListGetSize(file, b)) return kErrDimension;
    *n = na;
    return 0;
}

// Reads x before y, so when both elements are bad the error of x is the one reported and y is left
// as it was.
int ReadPair(int file, int a, int b, int i, Cell* x, Cell* y)
{
    if (const int rc = StatListValue(file, a, i, x); rc != 0) return rc;
    return StatListValue(file, b, i, y);
}

// The marks of the points i = 1..n of two lists that lie inside the window.
int PlotMarks(int file, int a, int b, int n, int markType, GraphContext* ctx)
{
    // Break is polled before the reads of each point, so a long list can be stopped between two
    // marks. A point outside the window is passed over without an error, while an unreadable
    // element ends the whole plot.
    for (int i = 1; i <= n; ++i) {
        if (BreakPressed() != 0) return kErrBreak;
        Cell x{}, y{};
        if (const int rc = ReadPair(file, a, b, i, &x, &y); rc != 0) return rc;
        int column = 0, row = 0;
        if (InsidePoint(x, y, ctx, &column, &row)) Mark(ctx, column, row, markType);
    }
    return 0;
}

// Unlike CommonCount this accepts lists of different lengths and uses the shorter one: with 5 x
// values and 3 y values the points 1 to 3 are drawn. If either list is empty the minimum is 0 and
// the result is the dimension error.
int PairedCount(const StatGraphRecord* record, int* n)
{
    *n = std::min(ListGetSize(0, record->xList), ListGetSize(0, record->yList));
    // The braces turn the error constant into an int, so both arms of the conditional have the
    // same type.
    return *n <= 0 ? int{kErrDimension} : 0;
}

// Tests the error bits of both axes, so the same check serves a column and a row.
bool IsError(StatPixel p) { return (p.flags & (kPixXError | kPixYError)) != 0; }
bool IsRight(StatPixel p) { return (p.flags & kPixRight) != 0; }
bool IsLeft(StatPixel p) { return (p.flags & kPixLeft) != 0; }
bool IsAbove(StatPixel p) { return (p.flags & kPixAbove) != 0; }
bool IsBelow(StatPixel p) { return (p.flags & kPixBelow) != 0; }
// True for any reported bit, an error as well as a side, so a position that is not flagged is a
// pixel that can be used as it stands.
bool IsFlagged(StatPixel p) { return p.flags != 0; }

// A flagged column taken at the edge beyond the screen on its side.
int EdgeColumn(StatPixel p)
{
    // Error values are not handled here; ColumnSpan turns them away before it calls this.
    if (IsRight(p)) return kRightBeyond;
    if (IsLeft(p)) return kLeftBeyond;
    return p.at;
}

// The span between two columns of the wide conversion by the box's rules:
// false when nothing is to be drawn (an error value, or both beyond on the
// same side).
bool ColumnSpan(StatPixel a, StatPixel b, int* from, int* to)
{
    // Errors must be sorted out before the sides, because such a position has no meaningful edge.
    // With a beyond the left and b at column 40 the span is -127 to 40; with both beyond the left
    // there is nothing to draw, and from and to stay unwritten.
    if (IsError(a) || IsError(b)) return false;
    if ((IsRight(a) && IsRight(b)) || (IsLeft(a) && IsLeft(b))) return false;
    *from = EdgeColumn(a);
    *to = EdgeColumn(b);
    return true;
}

// Keeps the raw position together with its flags. The replacement by an edge is left to
// ColumnSpan, so the box drawers can still tell an end that lies inside from one that does not.
StatPixel ColumnWide(const Cell& x, const GraphContext* ctx)
{
    StatPixel p{0, 0};
    p.flags = WindowToPixelXWide(&x, &p.at, &ctx->window, Arrangement(ctx));
    return p;
}

// Besides the start and width it checks the two work lists of graph k, 10k for the class edges and
// 10k + 1 for the counts: graph 2 uses lists 20 and 21. They must have the same length, since the
// drawers read them in step.
int ReadHistogram(int k, Cell* start, Cell* width, int* n)
{
    if (ReadHistogramRange(start, width) != 0) return kErrMemory;
    return CommonCount(kStatWorkListFile, 10 * k, 10 * k + 1, n);
}

// The coefficients of graph k for its curve type: mean and deviation for
// type 7, the kind's count of coefficients for a regression.
int CoefficientCount(int type)
{
    // The counts stay within the five cells that callers provide. The default of 2 covers the
    // types not named here, so a new curve type with more coefficients needs its own case.
    switch (type) {
    case kStatGraphNormalDist: return 2;
    case kStatGraphQuad: return 3;
    case kStatGraphCubic: return 4;
    case kStatGraphQuart: return 5;
    case kStatGraphSinusoidal: return 4;
    case kStatGraphLogistic: return 3;
    default: return 2;
    }
}

// Row of y by the strict conversion: -1 above or for an error value, 65 below.
int CurveRow(const Cell& y, const GraphContext* ctx)
{
    int row = 0;
    const unsigned flags = WindowToPixelY(&y, &row, &ctx->window);
    // The value is tested as well as the flags, so an undefined result cannot pass as a row.
    // Callers cannot tell undefined from above, since both give -1.
    if (ValueErrorCode(&y) != 0 || (flags & (kPixAbove | kPixYError)) != 0) return -1;
    if ((flags & kPixBelow) != 0) return 65;
    return row;
}

// Column classes of the curve: inside, undefined, above, below.
enum CurveClass { kCurveInside = 0, kCurveUndefined = 1, kCurveAbove = 2, kCurveBelow = 3 };

// Works out one column of the curve: pixel to window x, model value at that x, then y back to a
// row. The row is meaningful only for kCurveInside; for a value that is itself an error it is not
// written at all, which is why the caller sets it to 0 beforehand.
CurveClass ClassifyColumn(int type, const Cell coefficients[5], const GraphContext* ctx, int column, int* row)
{
    Cell x = Zero(), y = Zero();
    PixelToWindowX(&x, column, &ctx->window, Arrangement(ctx));
    EvalRegressionModel(type, coefficients, &x, &y);
    if (ValueErrorCode(&y) != 0) return kCurveUndefined;
    const unsigned flags = WindowToPixelY(&y, row, &ctx->window);
    if ((flags & kPixYError) != 0) return kCurveUndefined;
    if ((flags & kPixAbove) != 0) return kCurveAbove;
    if ((flags & kPixBelow) != 0) return kCurveBelow;
    return kCurveInside;
}

// One step of the curve from column c0 to c0 + 1.
void CurveStep(GraphContext* ctx, int c0, CurveClass k0, int r0, CurveClass k1, int r1)
{
    // Something is drawn only if at least one of the two columns is inside. A jump from above to
    // below, as at a steep pole, therefore leaves a gap instead of a vertical stroke, and an
    // undefined column breaks the curve.
    const int c1 = c0 + 1;
    if (k1 == kCurveInside) {
        switch (k0) {
        case kCurveInside: Line(ctx, c0, r0, c1, r1); break;
        // There is no earlier point to join, so the first defined column is set as a single pixel;
        // the next step can then start a line from it.
        case kCurveUndefined: Pixel(ctx, c1, r1); break;
        // The curve enters from outside, so the line starts at a fixed row beyond the edge in the
        // previous column. Coming from above into column 41 at row 5, it runs from (40, -64) to
        // (41, 5).
        case kCurveAbove: Line(ctx, c0, -64, c1, r1); break;
        case kCurveBelow: Line(ctx, c0, 138, c1, r1); break;
        }
    } else if (k0 == kCurveInside && k1 == kCurveAbove) {
        // The curve leaves the window: the real row of the next column is not used, and the line
        // is aimed at a fixed row beyond the edge so that it reaches the border.
        Line(ctx, c0, r0, c1, kAboveBeyond);
    } else if (k0 == kCurveInside && k1 == kCurveBelow) {
        Line(ctx, c0, r0, c1, kBelowBeyond);
    }
}

// Marks the outliers of one side on the centre row of the box: first the extreme value, then the
// elements of the given work list. The marks are hollow squares whatever mark type the record
// holds. Unless IsExtremeOutlier answers 1 for the side, nothing is drawn and the result is 0.
int DrawOutlierMarks(int k, int side, int list, const Cell& extreme, int centre, GraphContext* ctx)
{
    if (IsExtremeOutlier(k, side) != 1) return 0;
    int column = 0;
    constexpr int kSquare = 1;
    if (WindowToPixelX(&extreme, &column, &ctx->window, Arrangement(ctx)) == 0)
        PlotMark(column, centre, kSquare, ctx->planes, kPlaneFirst, ctx->arrangement);
    const int n = ListGetSize(kStatWorkListFile, list);
    // An empty list simply skips the loop, leaving the extreme mark alone. Values outside the
    // window are passed over, but a read error or Break ends the drawing.
    for (int i = 1; i <= n; ++i) {
        if (BreakPressed() != 0) return kErrBreak;
        Cell x{};
        if (const int rc = StatListValue(kStatWorkListFile, list, i, &x); rc != 0) return rc;
        if (WindowToPixelX(&x, &column, &ctx->window, Arrangement(ctx)) == 0)
            PlotMark(column, centre, kSquare, ctx->planes, kPlaneFirst, ctx->arrangement);
    }
    return 0;
}

// Copies the elements first to first + count - 1 of graph k's work list into out[0] onwards; out
// must have room for count cells. After an error the cells already read keep their values.
int ReadWorkValues(int k, int first, int count, Cell* out)
{
    for (int i = 0; i < count; ++i)
        if (const int rc = GraphListValue(first + i, k, &out[i]); rc != 0) return rc;
    return 0;
}

} // namespace stat_graph_draw

int DrawStatGraphs(const StatGraphRecord records[kStatGraphRecords], GraphContext* ctx)
{
    int rc = 0;
    // The condition on rc ends the loop after the first drawer that fails, so later graphs are not
    // attempted.
    for (int k = 0; k <= 3 && rc == 0; ++k) {
        const StatGraphRecord& r = records[k];
        if (r.draw != 1) continue;
        ShowStatGraphTitle(k);
        // Comes before the drawer, because each one polls BreakPressed while it works.
        StatBreakEnable();
        switch (r.graphType) {
        case kStatGraphScatter: rc = DrawStatPoints(k, &r, ctx); break;
        case kStatGraphXyLine: rc = DrawStatJoinedPoints(k, &r, ctx); break;
        case kStatGraphNPPlot: rc = DrawNormalProbabilityPlot(k, &r, ctx); break;
        case kStatGraphHistogram: rc = DrawHistogram(k, &r, ctx); break;
        case kStatGraphMedBox: rc = DrawBoxPlot(k, &r, ctx); break;
        // This type goes to the drawer that adds outlier marks to the box figure.
        case kStatGraphMeanBox: rc = DrawBoxPlotOutliers(k, &r, ctx); break;
        case kStatGraphBroken: rc = DrawBrokenLine(k, &r, ctx); break;
        default:
            // The curve types form a range from linear to logistic, plus the normal curve outside
            // it. Any other type draws nothing beyond its title and leaves rc at 0, so the next
            // record still gets its turn.
            if (r.graphType == kStatGraphNormalDist ||
                (r.graphType >= kStatGraphLinear && r.graphType <= kStatGraphLogistic))
                rc = DrawRegressionGraph(k, &r, ctx);
            break;
        }
    }
    // Outside the loop, so what was plotted before an error or Break is still shown.
    RefreshGraphScreen(ctx);
    return rc;
}

void ShowStatGraphTitle(int k)
{
    if (SetupGetByte(SETUP_GRAPH_FUNC) != 0) return;
    char title[] = "StatGraph0";
    // Index 9 is the final digit of the text, so k = 2 gives StatGraph2. This holds only for a
    // single digit k.
    title[9] = static_cast<char>('0' + k);
    LocateText(1, 1);
    PrintTextWidth(k == 0 ? "Regression" : title, 21);
}

int DrawStatPoints(int k, const StatGraphRecord* record, GraphContext* ctx)
{
    (void)k;
    int n = 0;
    // The count is limited to the shorter list before any element is read, so PlotMarks never asks
    // for an element past the end of either.
    if (const int rc = stat_graph_draw::PairedCount(record, &n); rc != 0) return rc;
    return stat_graph_draw::PlotMarks(0, record->xList, record->yList, n, record->markType, ctx);
}

int DrawStatJoinedPoints(int k, const StatGraphRecord* record, GraphContext* ctx)
{
    using namespace stat_graph_draw;
    int n = 0;
    if (const int rc = PairedCount(record, &n); rc != 0) return rc;
    // All marks are plotted in a first pass and the lines in a second one, so the lists are read
    // twice.
    if (const int rc = DrawStatPoints(k, record, ctx); rc != 0) return rc;
    bool previous = false;
    int px = 0, py = 0;
    for (int i = 1; i <= n; ++i) {
        if (BreakPressed() != 0) return kErrBreak;
        Cell x{}, y{};
        if (const int rc = ReadPair(0, record->xList, record->yList, i, &x, &y); rc != 0) return rc;
        int column = 0, row = 0;
        // The wide conversion lets a line reach a point that lies off the screen and has no mark.
        // If either coordinate is flagged the point cannot be joined, and both the line to it and
        // the line from it are left out.
        const bool good = WindowToPixelXWide(&x, &column, &ctx->window, Arrangement(ctx)) == 0 &&
                          WindowToPixelYWide(&y, &row, &ctx->window) == 0;
        if (good && previous) {
            Pixel(ctx, px, py);
            Line(ctx, px, py, column, row);
        }
        // The position is stored even for a bad point; that does no harm, since previous is then
        // false and the stored pixel is not used.
        previous = good;
        px = column;
        py = row;
    }
    return 0;
}

int DrawNormalProbabilityPlot(int k, const StatGraphRecord* record, GraphContext* ctx)
{
    int n = 0;
    // Both coordinates come from work lists, 10k for x and 10k + 1 for y, which must agree in
    // length; the record supplies only the mark type.
    if (const int rc = stat_graph_draw::CommonCount(kStatWorkListFile, 10 * k, 10 * k + 1, &n); rc != 0) return rc;
    ShowStatGraphTitle(k);
    return stat_graph_draw::PlotMarks(kStatWorkListFile, 10 * k, 10 * k + 1, n, record->markType, ctx);
}

StatPixel StatPixelColumnClamped(const oneside_bcd* x, const GraphContext* ctx)
{
    StatPixel p{0, 0};
    p.flags = WindowToPixelXWide(x, &p.at, &ctx->window, ctx->arrangement);
    // The error bit is tested first, so an error value gets position 0 even if a side is reported
    // too. The flags stay as they were, because the bar and line drawers decide by them.
    if ((p.flags & kPixXError) != 0)
        p.at = 0;
    else if ((p.flags & kPixRight) != 0)
        p.at = stat_graph_draw::kRightBeyond;
    else if ((p.flags & kPixLeft) != 0)
        p.at = stat_graph_draw::kLeftBeyond;
    return p;
}

StatPixel StatPixelRowClamped(const oneside_bcd* y, const GraphContext* ctx)
{
    StatPixel p{0, 0};
    p.flags = WindowToPixelYWide(y, &p.at, &ctx->window);
    // Same order of tests as for columns, with the row flags. A count above the window gives row
    // -63, so a bar reaching past the top still has an end to draw its uprights to.
    if ((p.flags & kPixYError) != 0)
        p.at = 0;
    else if ((p.flags & kPixAbove) != 0)
        p.at = stat_graph_draw::kAboveBeyond;
    else if ((p.flags & kPixBelow) != 0)
        p.at = stat_graph_draw::kBelowBeyond;
    return p;
}

void DrawHistogramBar(StatPixel left, StatPixel right, StatPixel top, StatPixel base, GraphContext* ctx)
{
    using namespace stat_graph_draw;
    // A bar with one unusable corner value is left out completely.
    if (IsError(left) || IsError(right) || IsError(top) || IsError(base)) return;
    const bool sameSideColumns = (IsRight(left) && IsRight(right)) || (IsLeft(left) && IsLeft(right));
    const bool sameSideRows = (IsAbove(top) && IsAbove(base)) || (IsBelow(top) && IsBelow(base));
    // Rows and columns are judged separately. If the count lies above the window and the base
    // inside, the horizontals are drawn at row -63 and at the base, and the uprights run from row
    // -63 down to the base, so the visible bar stays open at the top.
    if (!sameSideColumns) {
        Line(ctx, left.at, top.at, right.at, top.at);
        Line(ctx, left.at, base.at, right.at, base.at);
    }
    if (!sameSideRows) {
        Line(ctx, left.at, top.at, left.at, base.at);
        Line(ctx, right.at, top.at, right.at, base.at);
    }
}

int DrawHistogram(int k, const StatGraphRecord* record, GraphContext* ctx)
{
    using namespace stat_graph_draw;
    (void)record;
    Cell start{}, width{};
    int n = 0;
    if (const int rc = ReadHistogram(k, &start, &width, &n); rc != 0) return rc;
    const Cell zero = Zero();
    // The base is the row of y = 0 and is the same for every bar, so it is converted once. If zero
    // lies outside the window it becomes an edge row.
    const StatPixel base = StatPixelRowClamped(&zero, ctx);
    for (int i = 1; i <= n; ++i) {
        if (BreakPressed() != 0) return kErrBreak;
        Cell left{}, count{}, right{};
        if (const int rc = GraphListValue(i, k, &left); rc != 0) return rc;
        if (const int rc = GraphList2Value(i, k, &count); rc != 0) return rc;
        // The right side of a bar is the left edge of the next one. The last bar has no successor,
        // so its right side is its own left edge plus the class width: with edge 40 and width 10
        // it ends at 50.
        if (i < n) {
            if (const int rc = GraphListValue(i + 1, k, &right); rc != 0) return rc;
        } else {
            Cell again{};
            if (ReadHistogramRange(&again, &width) != 0) return kErrMemory;
            StatRealAdd(&left, &width, &right);
        }
        DrawHistogramBar(StatPixelColumnClamped(&left, ctx), StatPixelColumnClamped(&right, ctx),
                         StatPixelRowClamped(&count, ctx), base, ctx);
    }
    return 0;
}

int DrawBrokenLine(int k, const StatGraphRecord* record, GraphContext* ctx)
{
    using namespace stat_graph_draw;
    (void)record;
    Cell start{}, width{};
    int n = 0;
    if (const int rc = ReadHistogram(k, &start, &width, &n); rc != 0) return rc;
    Cell half = Zero();
    const Cell two = real_cell::Small(2);
    // The points of the broken line stand over the middle of each class, half a width right of its
    // edge: with width 10 the class starting at 20 is plotted at 25.
    RealDivide(&width, &two, &half);
    bool previous = false;
    int px = 0, py = 0;
    for (int i = 1; i <= n; ++i) {
        if (BreakPressed() != 0) return kErrBreak;
        Cell edge{}, count{}, middle = Zero();
        if (const int rc = GraphListValue(i, k, &edge); rc != 0) return rc;
        if (const int rc = GraphList2Value(i, k, &count); rc != 0) return rc;
        StatRealAdd(&edge, &half, &middle);
        const StatPixel column = StatPixelColumnClamped(&middle, ctx);
        const StatPixel row = StatPixelRowClamped(&count, ctx);
        // Clamped positions are used here only for their flags: a point with any flag is neither
        // plotted nor joined, so the line has a gap there instead of running to the edge.
        const bool good = !IsFlagged(column) && !IsFlagged(row);
        if (good) {
            Pixel(ctx, column.at, row.at);
            if (previous) Line(ctx, px, py, column.at, row.at);
        }
        previous = good;
        px = column.at;
        py = row.at;
    }
    return 0;
}

void DrawBoxOutline(StatPixel q1, StatPixel q3, int centre, GraphContext* ctx)
{
    using namespace stat_graph_draw;
    // The box is 13 rows high around its centre; for graph 1 with centre 15 it covers rows 9 to
    // 21.
    const int top = centre - 6, bottom = centre + 6;
    if (IsError(q1) || IsError(q3)) return;
    // With both quartiles at real pixels the whole box can be drawn in one call; otherwise it is
    // put together from single lines below.
    if (!IsFlagged(q1) && !IsFlagged(q3)) {
        PlotBox(q1.at, top, q3.at, bottom, ctx->planes, kPenNormal, 0, ctx->arrangement);
        return;
    }
    int from = 0, to = 0;
    if (!ColumnSpan(q1, q3, &from, &to)) return;
    Line(ctx, from, top, to, top);
    Line(ctx, from, bottom, to, bottom);
    // Only a quartile with a real pixel gets its upright. With Q1 beyond the left edge the box
    // runs in from column -127 and is closed only at Q3.
    if (!IsFlagged(q1)) Line(ctx, q1.at, top, q1.at, bottom);
    if (!IsFlagged(q3)) Line(ctx, q3.at, top, q3.at, bottom);
}

void DrawWhiskerLine(StatPixel from, StatPixel to, int row, GraphContext* ctx)
{
    int a = 0, b = 0;
    // ColumnSpan leaves out a whisker with an error end or with both ends beyond the same side,
    // and takes a single outside end to the edge.
    if (stat_graph_draw::ColumnSpan(from, to, &a, &b)) stat_graph_draw::Line(ctx, a, row, b, row);
}

void DrawBoxFigure(int k, const oneside_bcd values[5], GraphContext* ctx)
{
    using namespace stat_graph_draw;
    StatPixel c[5];
    // The order is fixed: 0 left end, 1 Q1, 2 median, 3 Q3, 4 right end. The columns stay
    // unclamped, so each part can decide from the flags.
    for (int i = 0; i < 5; ++i) c[i] = ColumnWide(values[i], ctx);
    const int centre = 15 * k;
    DrawBoxOutline(c[1], c[3], centre, ctx);
    // The two end ticks reach 3 rows either way, half as far as the median line and the box.
    for (int i : {0, 4})
        if (!IsFlagged(c[i])) Line(ctx, c[i].at, centre - 3, c[i].at, centre + 3);
    if (!IsFlagged(c[2])) Line(ctx, c[2].at, centre - 6, c[2].at, centre + 6);
    DrawWhiskerLine(c[0], c[1], centre, ctx);
    DrawWhiskerLine(c[3], c[4], centre, ctx);
}

int DrawBoxPlot(int k, const StatGraphRecord* record, GraphContext* ctx)
{
    (void)record;
    oneside_bcd five[5]{};
    if (const int rc = stat_graph_draw::ReadWorkValues(k, 1, 5, five); rc != 0) return rc;
    DrawBoxFigure(k, five, ctx);
    return 0;
}

int DrawBoxPlotOutliers(int k, const StatGraphRecord* record, GraphContext* ctx)
{
    using namespace stat_graph_draw;
    (void)record;
    Cell seven[7]{};
    // Elements 1 and 7 are the extreme values for the two sides; elements 2 to 6 are the five
    // values of the box figure.
    if (const int rc = ReadWorkValues(k, 1, 7, seven); rc != 0) return rc;
    // Skipping the first cell gives DrawBoxFigure the five values in the order it expects.
    DrawBoxFigure(k, seven + 1, ctx);
    // Side 0 takes its outliers from list 10k + 1 and side 1 from 10k + 2: for graph 3 these are
    // lists 31 and 32, on centre row 45.
    if (const int rc = DrawOutlierMarks(k, 0, 10 * k + 1, seven[0], 15 * k, ctx); rc != 0) return rc;
    return DrawOutlierMarks(k, 1, 10 * k + 2, seven[6], 15 * k, ctx);
}

int DrawRegressionGraph(int k, const StatGraphRecord* record, GraphContext* ctx)
{
    using namespace stat_graph_draw;
    const int type = record->graphType;
    Cell coefficients[5]{};
    if (const int rc = ReadCurveCoefficients(k, type, coefficients); rc != 0) return rc;
    // The normal curve needs only its coefficients, so the check of the record's lists is made for
    // regressions alone.
    if (type != kStatGraphNormalDist)
        if (const int rc = CheckStatCalcData(type, record->xList, record->yList, record->freqList); rc != 0)
            return rc;
    // Starting as undefined means that no earlier point exists. Column 0 is only classified;
    // drawing begins with the step from column 0 to column 1.
    CurveClass previous = kCurveUndefined;
    int previousRow = 0;
    for (int c = 0; c <= kLastCurveColumn; ++c) {
        if (BreakPressed() != 0) return kErrBreak;
        int row = 0;
        const CurveClass now = ClassifyColumn(type, coefficients, ctx, c, &row);
        if (c > 0) CurveStep(ctx, c - 1, previous, previousRow, now, row);
        previous = now;
        previousRow = row;
    }
    return 0;
}

int ReadCurveCoefficients(int k, int type, oneside_bcd coefficients[5])
{
    // All five cells are cleared first, so the model gets defined values even for a type that
    // reads only two.
    for (int i = 0; i < 5; ++i) RealZero(&coefficients[i]);
    for (int i = 0; i < stat_graph_draw::CoefficientCount(type); ++i)
        if (const int rc = GraphListValue(i + 1, k, &coefficients[i]); rc != 0) return rc;
    return 0;
}

int RegressionCurveRow(int type, const oneside_bcd coefficients[5], const GraphContext* ctx, int column)
{
    using namespace stat_graph_draw;
    Cell x = Zero(), y = Zero();
    PixelToWindowX(&x, column, &ctx->window, Arrangement(ctx));
    EvalRegressionModel(type, coefficients, &x, &y);
    return CurveRow(y, ctx);
}

int RegressionRowAtValue(int k, int type, const GraphContext* ctx, const oneside_bcd* x)
{
    using namespace stat_graph_draw;
    Cell coefficients[5]{}, y = Zero();
    // A failed read gives -1, the same answer as a curve above the window, so the caller cannot
    // tell the two apart.
    if (ReadCurveCoefficients(k, type, coefficients) != 0) return -1;
    EvalRegressionModel(type, coefficients, x, &y);
    return CurveRow(y, ctx);
}
