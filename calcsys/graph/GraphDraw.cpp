// The drawing driver and the stepping loops of each kind of graph.
//
// A graph is one entry of the table at one list element or substitution
// value. Its points are connected through the plot state: record 0 holds the
// point just computed, and record k the previous point of graph k (k is 1
// when the graphs are drawn one by one). With Simul Graph every graph keeps
// its own style counter in its record between the columns.
#include "calcsys/graph/GraphDraw.h"

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphEval.h"
#include "calcsys/graph/GraphPlot.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"

#include <vector>

namespace {

// Walks the graph table and turns its entries into lines, pixels, shading and marks, or, in
// extents mode, into the lowest and highest x and y in ctx->work. DrawGraphs checks the table,
// obtains the plot records and then draws graph after graph or, with the Simul bit, whole groups
// advancing together. Both ways meet in the same steps for a single position: RectColumn, RectRow,
// CurveAt and TableRow. GraphStyleCounter is shared by the graphs, so it has to be reset or
// restored before a graph goes on. A nonzero result stops the drawing and is passed up.
constexpr unsigned kSkipX = kPixXError;
constexpr unsigned kSkipY = kPixYError;
constexpr unsigned kOutOfRange = kPixXError | kPixYError;

// One graph of a drawing: its entry, element and plot record.
struct Graph {
    int index;
    int element;
    int record;
};

bool IsExtents(const GraphContext* ctx)
{
    return (ctx->arrangement & kArrExtents) != 0;
}

bool IsConnect(const GraphContext* ctx)
{
    return (ctx->mode1 & kMode1Plot) == 0;
}

PlotPointRecord Point(int x, int y, unsigned status)
{
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::uint16_t>(status),
            static_cast<std::int16_t>(GraphStyleCounter)};
}

// Not meant for table entries: their count holds mark and kind codes (see TableRow), which is why
// GroupGraphs takes 1 for them.
int Elements(const GraphFunctionEntry* e)
{
    return (e->type & (kGraphListValued | kGraphSubstitution)) ? static_cast<int>(e->count) : 1;
}

// Draws a computed point of a graph stepped by columns or rows: record 0 is
// the point, record g.record the previous one.
void DrawSteppedPoint(GraphContext* ctx, const Graph& g, bool first, bool byRows)
{
    const GraphFunctionEntry* e = &ctx->table[g.index];
    PlotPointRecord& cur = ctx->plot[0];
    const bool inequality = (e->type & kGraphInequality) != 0;
    const bool area = (e->type & kGraphArea) != 0;
    if (!first && inequality)
        ShadeInequalityColumn(cur.x, cur.y, cur.status, g.index, ctx);
    if (first) {
        GraphStyleCounter = 0;
        // At the first position there is no previous point to join, so a line from the point to
        // itself marks the start.
        if (IsConnect(ctx) && cur.status == 0)
            PlotGraphLine(cur.x, cur.y, cur.x, cur.y, ctx->planes, e->style, ctx->arrangement);
    } else if (IsConnect(ctx)) {
        if (byRows)
            PlotGraphSegmentX(ctx, g.index, g.record);
        else
            PlotGraphSegment(ctx, g.index, g.record);
    }
    if (!IsConnect(ctx) && cur.status == 0)
        PlotPixel(cur.x, cur.y, ctx->planes, e->style, ctx->arrangement);
    if (first && inequality)
        ShadeInequalityColumn(cur.x, cur.y, cur.status, g.index, ctx);
    if (area)
        ShadeAreaColumn(cur.x, cur.y, cur.status, ctx, g.index);
    // The counter is saved after the drawing calls, and the record is overwritten last because the
    // segment calls above still need the previous point in it.
    cur.counter = static_cast<std::int16_t>(GraphStyleCounter);
    ctx->plot[g.record] = cur;
}

// One column of a Y= graph.
int RectColumn(GraphContext* ctx, const Graph& g, int column, bool first)
{
    const GraphFunctionEntry* e = &ctx->table[g.index];
    oneside_bcd x{};
    oneside_bcd y{};
    PixelToWindowX(&x, column, &ctx->window, ctx->arrangement);
    int row = 0;
    unsigned status = 0;
    // Outside its own range the function is not evaluated. The Y error bit keeps the point from
    // being plotted as a pixel and makes CollectExtents leave its y out.
    if ((e->type & kGraphOwnRange) && RangeClipColumn(column, ctx, g.index) != 0) {
        status = kPixYError;
        MakeErrorValue(kErrMath, &y);
    } else {
        const int result = first ? EvalGraphFunction(&x, &y, ctx, g.index, g.element)
                                 : EvalGraphFunctionNext(&x, &y, ctx, g.index, g.element);
        if (result != 0)
            return result;
        // A row off the screen keeps its real number beside the status, such as -7 with kPixAbove;
        // after an error value or a far quotient it stays 0.
        status = WindowToPixelY(&y, &row, &ctx->window);
    }
    if (IsExtents(ctx)) {
        // x is just the stepping position and is left out here; CollectStraightExtents supplies it
        // later. A y off the screen still counts, since CollectExtents looks at the two error bits
        // alone.
        CollectExtents(&x, &y, status | kSkipX, ctx);
        return 0;
    }
    ctx->plot[0] = Point(column, row, status);
    DrawSteppedPoint(ctx, g, first, false);
    return 0;
}

// One row of an X= graph.
int RectRow(GraphContext* ctx, const Graph& g, int row, bool first)
{
    oneside_bcd x{};
    oneside_bcd y{};
    PixelToWindowY(&y, row, &ctx->window);
    const int result = first ? EvalGraphFunction(&y, &x, ctx, g.index, g.element)
                             : EvalGraphFunctionNext(&y, &x, ctx, g.index, g.element);
    if (result != 0)
        return result;
    int column = 0;
    const unsigned status = WindowToPixelX(&x, &column, &ctx->window, ctx->arrangement);
    if (IsExtents(ctx)) {
        CollectExtents(&x, &y, status | kSkipY, ctx);
        return 0;
    }
    ctx->plot[0] = Point(column, row, status);
    DrawSteppedPoint(ctx, g, first, true);
    return 0;
}

bool WithinLimits(const oneside_bcd* x, const oneside_bcd* y)
{
    return VWinCheckLimit(x) == 0 && VWinCheckLimit(y) == 0;
}

// A point of a parametric, polar or table graph: collected in extents mode
// when it lies within the limits, else drawn and connected to record
// g.record when both are inside.
void CurvePoint(GraphContext* ctx, const Graph& g, const oneside_bcd* x, const oneside_bcd* y, unsigned outside,
                bool first, bool connect)
{
    if (IsExtents(ctx) && outside == 0 && WithinLimits(x, y)) {
        CollectExtents(x, y, 0, ctx);
        return;
    }
    const GraphFunctionEntry* e = &ctx->table[g.index];
    int column = 0;
    int row = 0;
    unsigned status = outside;
    // The wide limits let a point off the screen count as valid, so a line can run out of the
    // picture: column 200 has status 0 here, where WindowToPixelX would report kPixRight.
    if (status == 0)
        status = WindowToPixelXWide(x, &column, &ctx->window, ctx->arrangement) | WindowToPixelYWide(y, &row, &ctx->window);
    const PlotPointRecord prev = ctx->plot[g.record];
    const PlotPointRecord cur = Point(column, row, status);
    if (first)
        GraphStyleCounter = 0;
    if (status == 0 && connect) {
        // A line needs two valid ends. After an invalid point the curve starts anew with a dot and
        // a fresh style counter.
        if (!first && prev.status == 0) {
            PlotLine(prev.x, prev.y, cur.x, cur.y, ctx->planes, e->style, ctx->arrangement);
        } else {
            GraphStyleCounter = 0;
            PlotGraphLine(cur.x, cur.y, cur.x, cur.y, ctx->planes, e->style, ctx->arrangement);
        }
    } else if (status == 0 && !IsConnect(ctx)) {
        // In connect mode a point with connect false draws nothing here; it is left to the mark
        // set by TableRow.
        PlotPixel(cur.x, cur.y, ctx->planes, e->style, ctx->arrangement);
    }
    ctx->plot[g.record] = cur;
}

int CurveAt(GraphContext* ctx, const Graph& g, const oneside_bcd* t, bool first)
{
    oneside_bcd x{};
    oneside_bcd y{};
    const int result = first ? EvalCurvePoint(t, &x, &y, nullptr, ctx, g.index, g.element)
                             : EvalCurvePointNext(t, &x, &y, nullptr, ctx, g.index, g.element);
    if (result != 0)
        return result;
    CurvePoint(ctx, g, &x, &y, 0, first, IsConnect(ctx));
    return 0;
}

// The parameter steps of a T range: start + i x step for i = 0..n, and the
// end itself when the last step falls short of it.

void CollectStraightExtents(GraphContext* ctx, const GraphFunctionEntry* e)
{
    const GraphWindow& w = ctx->window;
    // The stepped axis was skipped point by point, so the window edges stand in for it: x for a Y=
    // graph, y for an X= graph.
    const unsigned skip = (e->type & kGraphYFamily) ? kSkipY : kSkipX;
    CollectExtents(&w.xmin, &w.ymin, skip, ctx);
    CollectExtents(&w.xmax, &w.ymax, skip, ctx);
}

struct ColumnSpan {
    int first;
    int last;
    int step;
};

ColumnSpan Columns(const GraphContext* ctx, const GraphFunctionEntry* e)
{
    const int arrangement = ctx->arrangement;
    const GraphColumnSpan columns = GraphDrawnColumns(arrangement);
    if (arrangement & kArrStrip)
        return {columns.first, columns.last, columns.first < columns.last ? 1 : -1};
    // High speed with the dynamic pen takes columns 1, 3, 5 and so on up to the last. A strip has
    // already returned above with its own direction and single steps.
    const bool fast = e->style == kPenDynamic && (ctx->mode1 & kMode1HighSpeed);
    return {columns.first, columns.last, fast ? 2 : 1};
}

// The left strip and the row loop count down, so the end test depends on the step's sign: from 10
// to 1 by -1, the first value beyond is 0.
bool Beyond(int v, const ColumnSpan& s)
{
    return s.step > 0 ? v > s.last : v < s.last;
}

int DrawEntry(GraphContext* ctx, int index)
{
    const GraphFunctionEntry* e = &ctx->table[index];
    // Has to come before the element loop, which would take the codes in a table entry's count for
    // a number of elements.
    if (e->type & kGraphFromTable)
        return PlotTableGraph(ctx, index);
    int result = 0;
    for (int element = 1; result == 0 && element <= Elements(e); ++element) {
        if (e->type & kGraphYFamily)
            result = PlotRectGraph(ctx, index, element);
        else if (e->type & kGraphCurve)
            result = PlotCurveGraph(ctx, index, element);
        else if (e->type & kGraphXFamily)
            result = PlotRectGraphX(ctx, index, element);
    }
    if (result == 0 && IsExtents(ctx) && (e->type & (kGraphYFamily | kGraphXFamily)) && !(e->type & kGraphCurve))
        CollectStraightExtents(ctx, e);
    return result;
}

// ---- simultaneous drawing

enum class Group { Rect, Table, Curve, RectX };

// The tests follow the order used in DrawEntry. If the two differed, an entry with the bits of two
// kinds would be drawn one way alone and another way with Simul Graph.
bool InGroup(const GraphFunctionEntry* e, Group group)
{
    if (e->type & kGraphFromTable)
        return group == Group::Table;
    if (e->type & kGraphYFamily)
        return group == Group::Rect;
    if (e->type & kGraphCurve)
        return group == Group::Curve;
    return (e->type & kGraphXFamily) && group == Group::RectX;
}

std::vector<Graph> GroupGraphs(const GraphContext* ctx, Group group)
{
    std::vector<Graph> graphs;
    for (int i = 0; ctx->table[i].style != kPenEnd; ++i) {
        if (!InGroup(&ctx->table[i], group))
            continue;
        const int elements = group == Group::Table ? 1 : Elements(&ctx->table[i]);
        // Records are numbered through from 1: a three-element list followed by a plain function
        // takes 1 to 3 and then 4. Each group may start at 1 again because the groups run one
        // after another and a first position is not joined to an older point.
        for (int k = 1; k <= elements; ++k)
            graphs.push_back({i, k, static_cast<int>(graphs.size()) + 1});
    }
    return graphs;
}

// Runs step(graph, first) for every graph at every position of the group,
// restoring each graph's style counter and the group's inequality counter.
template <typename Step>
int EachGraph(GraphContext* ctx, const std::vector<Graph>& graphs, bool first, std::uint8_t inequality, Step step)
{
    // Set back at the start of each position, so that NextInequality counts through the graphs
    // from the same value at every column. Otherwise a graph's place in that count would shift as
    // the drawing advances.
    ctx->mode0 = static_cast<std::uint8_t>((ctx->mode0 & ~kMode0Inequality) | inequality);
    for (const Graph& g : graphs) {
        NextInequality(ctx, g.index);
        if (!first)
            GraphStyleCounter = ctx->plot[g.record].counter;
        const int result = step(g, first);
        if (result != 0)
            return result;
        // CurvePoint stores its record with the counter as it was before its line was drawn, so
        // this write is what carries the current value to the next position.
        ctx->plot[g.record].counter = static_cast<std::int16_t>(GraphStyleCounter);
    }
    return 0;
}

int SimulRect(GraphContext* ctx, bool byRows)
{
    const std::vector<Graph> graphs = GroupGraphs(ctx, byRows ? Group::RectX : Group::Rect);
    if (graphs.empty())
        return 0;
    const std::uint8_t inequality = ctx->mode0 & kMode0Inequality;
    // One span serves the whole group, so the pen of its first graph decides for all of them
    // whether the columns go by twos. Reading graphs[0] relies on the empty test above.
    const ColumnSpan span = byRows ? ColumnSpan{63, 1, -1} : Columns(ctx, &ctx->table[graphs[0].index]);
    for (int c = span.first; !Beyond(c, span); c += span.step) {
        const int result = EachGraph(ctx, graphs, c == span.first, inequality, [&](const Graph& g, bool first) {
            return byRows ? RectRow(ctx, g, c, first) : RectColumn(ctx, g, c, first);
        });
        if (result != 0)
            return result;
    }
    return 0;
}

int TableRow(GraphContext* ctx, const Graph& g, int row, bool first);

int SimulTable(GraphContext* ctx)
{
    const std::vector<Graph> graphs = GroupGraphs(ctx, Group::Table);
    std::uint32_t rows = 0;
    // The loop runs to the longest table: with tables of 3 and 5 rows, the shorter one does
    // nothing in rows 4 and 5. With no graphs rows stays 0 and the loop is skipped.
    for (const Graph& g : graphs)
        rows = ctx->table[g.index].rows > rows ? ctx->table[g.index].rows : rows;
    const std::uint8_t inequality = ctx->mode0 & kMode0Inequality;
    for (std::uint32_t r = 1; r <= rows; ++r) {
        if (r > 1 && BreakPressed())
            return kErrBreak;
        const int result = EachGraph(ctx, graphs, r == 1, inequality, [&](const Graph& g, bool first) {
            return r <= ctx->table[g.index].rows ? TableRow(ctx, g, static_cast<int>(r), first) : 0;
        });
        if (result != 0)
            return result;
    }
    return 0;
}

int SimulCurves(GraphContext* ctx)
{
    const std::vector<Graph> graphs = GroupGraphs(ctx, Group::Curve);
    if (graphs.empty())
        return 0;
    const GraphWindow& w = ctx->window;
    // One t serves all curves here, so the steps come from tminWork and tmaxWork, and a graph's
    // own range is applied point by point through TRangeTestDraw.
    CurveSteps steps{w.tminWork, w.tmaxWork, w.tpitch, w.tpitch};
    const int init = steps.Init();
    if (init != 0)
        return init;
    if (steps.n < 0)
        return kErrRange;
    oneside_bcd t = steps.start;
    const std::uint8_t inequality = ctx->mode0 & kMode0Inequality;
    for (int i = 0; i == 0 || steps.At(i, &t); ++i) {
        const int result = EachGraph(ctx, graphs, i == 0, inequality, [&](const Graph& g, bool first) {
            // t merely fills the two value parameters, which CurvePoint does not read when outside
            // is nonzero. The stored status makes the next point within range start anew instead
            // of being joined across the gap.
            if (TRangeTestDraw(&t, ctx, g.index) != 0) {
                CurvePoint(ctx, g, &t, &t, kOutOfRange, first, IsConnect(ctx));
                return 0;
            }
            return CurveAt(ctx, g, &t, first);
        });
        if (result != 0)
            return result;
    }
    return 0;
}

int TableRow(GraphContext* ctx, const Graph& g, int row, bool first)
{
    const GraphFunctionEntry* e = &ctx->table[g.index];
    oneside_bcd x{};
    oneside_bcd y{};
    const int result = TablePointValue(row, &x, &y, ctx, g.index);
    if (result != 0)
        return result;
    // For a table, count packs two codes: bits 8 to 15 choose the mark, bits 0 to 7 the kind.
    // 0x0201 is mark 2 with kind 1; points are joined for kind 0 alone.
    const int markKind = (e->count >> 8) & 0xFF;
    const int tableKind = e->count & 0xFF;
    CurvePoint(ctx, g, &x, &y, 0, first, tableKind == 0);
    const PlotPointRecord cur = ctx->plot[g.record];
    // The extents test matters because CurvePoint may then have returned without writing the
    // record. With a pen other than normal and a kind other than 1, just the first row gets a
    // mark.
    if (!IsExtents(ctx) && cur.status == 0 && (first || e->style == kPenNormal || tableKind == 1))
        PlotMark(cur.x, cur.y, markKind, ctx->planes, e->style, ctx->arrangement);
    return 0;
}

} // namespace

void CollectExtents(const oneside_bcd* x, const oneside_bcd* y, unsigned status, GraphContext* ctx)
{
    auto widen = [](const oneside_bcd* v, oneside_bcd* low, oneside_bcd* high) {
        if (VWinCheckLimit(v) != 0)
            return;
        // An error value in the high cell means that nothing has been collected yet, so the first
        // value sets both ends. From then on low is not above high and a value can pass just one
        // of them: with 2 to 5 collected, 7 moves the high end and 1 the low end.
        if (ValueErrorCode(high) != 0) {
            *low = *v;
            *high = *v;
        } else if (RealIsGreater(v, high) == 1) {
            *high = *v;
        } else if (RealIsLess(v, low) == 1) {
            *low = *v;
        }
    };
    // work[0] and work[1] are the low and high x, work[2] and work[3] the low and high y.
    if (!(status & kSkipX))
        widen(x, &ctx->work[0], &ctx->work[1]);
    if (!(status & kSkipY))
        widen(y, &ctx->work[2], &ctx->work[3]);
}

int PlotRectGraph(GraphContext* ctx, int index, int element)
{
    NextInequality(ctx, index);
    const ColumnSpan span = Columns(ctx, &ctx->table[index]);
    const Graph g{index, element, 1};
    for (int c = span.first; !Beyond(c, span); c += span.step) {
        const int result = RectColumn(ctx, g, c, c == span.first);
        if (result != 0)
            return result;
    }
    return 0;
}

int PlotRectGraphX(GraphContext* ctx, int index, int element)
{
    const Graph g{index, element, 1};
    // Runs from Ymin upwards. Row 63 counts as the first position, so the next list element does
    // not join to the point its predecessor left in record 1.
    for (int row = 63; row >= 1; --row) {
        const int result = RectRow(ctx, g, row, row == 63);
        if (result != 0)
            return result;
    }
    return 0;
}

// Has to succeed before At is used, as it sets n and rising. From 0 to 1 by 0.3 the quotient is
// 3.33... and n is 3; n can be negative when the end lies against the step.
int CurveSteps::Init()
{
    oneside_bcd d{};
    DecSubtract(&end, &start, &d);
    DecDivide(&d, &step, &d);
    oneside_bcd low{};
    oneside_bcd high{};
    LongToValue(-32768, &low);
    LongToValue(kCurveMaxSteps, &high);
    // The error test stands first so that the comparisons get a proper number, and the bounds are
    // checked before the conversion to an integer.
    if (ValueErrorCode(&d) != 0 || RealIsLessEqual(&d, &low) == 1 || RealIsGreaterEqual(&d, &high) == 1)
        return kErrRange;
    n = ValueToInt(&d);
    oneside_bcd zero;
    RealZero(&zero);
    rising = RealIsGreater(&step, &zero) == 1;
    return 0;
}

// Expects i to rise by one from call to call and t to keep the previous value. From 0 to 1 by 0.3,
// i = 1 to 3 give 0.3, 0.6 and 0.9; i = 4 finds 0.9 short of the end and delivers 1; i = 5 returns
// false. If step n already met the end, i = n + 1 returns false, so the end is not drawn twice.
bool CurveSteps::At(int i, oneside_bcd* t)
{
    if (i <= n) {
        GraphStepValue(t, &start, i, &step, &pitch);
        return true;
    }
    if (endReached || i > n + 1)
        return false;
    const oneside_bcd last = *t;
    const bool short_ = rising ? RealIsLess(&last, &end) == 1 : RealIsGreater(&last, &end) == 1;
    endReached = true;
    *t = end;
    return short_;
}

int PlotCurveGraph(GraphContext* ctx, int index, int element)
{
    const GraphWindow& w = ctx->window;
    CurveSteps steps{w.tmin, w.tmax, w.tpitch, w.tpitch};
    // An own range replaces both ends and takes the pitch without its sign, so it is walked
    // upwards. This has to be done before Init, which derives n and rising from these cells.
    if (ctx->table[index].type & kGraphOwnRange) {
        GetGraphFunctionRange(0, ctx->table, index, &steps.start);
        GetGraphFunctionRange(1, ctx->table, index, &steps.end);
        DecAbs(&w.tpitch, &steps.step);
    }
    const int init = steps.Init();
    if (init != 0)
        return init;
    const Graph g{index, element, 1};
    oneside_bcd t = steps.start;
    // The start is drawn without asking At, so a range whose end lies against the step still gives
    // one point, where SimulCurves returns kErrRange for a negative n.
    for (int i = 0; i == 0 || steps.At(i, &t); ++i) {
        const int result = CurveAt(ctx, g, &t, i == 0);
        if (result != 0)
            return result;
    }
    return 0;
}

int PlotTableGraph(GraphContext* ctx, int index)
{
    const Graph g{index, 1, 1};
    for (std::uint32_t row = 1; row <= ctx->table[index].rows; ++row) {
        // Polled from the second row on, so the first row is drawn before a break can end the
        // table.
        if (row > 1 && BreakPressed())
            return kErrBreak;
        const int result = TableRow(ctx, g, static_cast<int>(row), row == 1);
        if (result != 0)
            return result;
    }
    return 0;
}

int DrawGraphsOneByOne(GraphContext* ctx)
{
    for (int i = 0; ctx->table[i].style != kPenEnd; ++i) {
        // The label appears for this one value of the bits; extents runs clear them beforehand and
        // so show none.
        if ((ctx->mode0 & kMode0GraphFunc) == 0x40)
            ShowGraphFuncLabel(ctx, i);
        const int result = DrawEntry(ctx, i);
        if (result != 0)
            return result;
    }
    return 0;
}

int DrawGraphsSimultaneous(GraphContext* ctx)
{
    const std::uint8_t graphFunc = ctx->mode0 & kMode0GraphFunc;
    // Cleared while the groups run and put back below whether or not one of them failed. A group
    // starts only if those before it returned 0.
    ctx->mode0 &= static_cast<std::uint8_t>(~kMode0GraphFunc);
    int result = SimulRect(ctx, false);
    if (result == 0)
        result = SimulTable(ctx);
    if (result == 0)
        result = SimulCurves(ctx);
    if (result == 0)
        result = SimulRect(ctx, true);
    ctx->mode0 |= graphFunc;
    return result;
}

int DrawGraphs(GraphContext* ctx)
{
    ShowBusy();
    BreakEnable();
    if (ctx->table == nullptr || ctx->table[0].style == kPenEnd)
        return 0;
    RefreshGraphTextPointers(ctx->table);
    int count = 0;
    int result = CheckAllGraphSyntax(ctx, &count);
    if (result != 0)
        return result;
    // The number of records comes from the syntax check, so that check has to run first. The
    // object is named and lives until the function returns, which covers the drawing below.
    const PlotRecordsInUse plot(ctx, count);
    if (!plot.Held())
        return kErrMemory;
    // Extents mode takes precedence over the Simul bit and goes graph by graph. The error values
    // tell CollectExtents that nothing is collected yet; an axis for which no value is accepted
    // still holds them at the end.
    if (IsExtents(ctx)) {
        for (oneside_bcd& v : ctx->work)
            MakeErrorValue(kErrMath, &v);
        const std::uint8_t graphFunc = ctx->mode0 & kMode0GraphFunc;
        ctx->mode0 &= static_cast<std::uint8_t>(~kMode0GraphFunc);
        result = DrawGraphsOneByOne(ctx);
        ctx->mode0 |= graphFunc;
    } else if (ctx->mode1 & kMode1Simul) {
        result = DrawGraphsSimultaneous(ctx);
    } else {
        result = DrawGraphsOneByOne(ctx);
    }
    return result;
}
