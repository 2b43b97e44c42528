// The test and distribution graphs: the curve entry, the window, the drawing
// and the kept picture.
#include "calcsys/stat/TestGraphs.h"

#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphKeyLoop.h"
#include "calcsys/graph/GraphCoords.h"
#include "calcsys/graph/GraphPlot.h"
#include "calcsys/graph/GraphPrepare.h"
#include "calcsys/graph/GraphScreen.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/graph/ZoomWindow.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/stat/AnovaTwoWay.h"
#include "calcsys/stat/DensityCallbacks.h"
#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/DistRecord.h"
#include "calcsys/stat/FCritical.h"
#include "calcsys/stat/StatTestAccess.h"

#include <cstring>
#include <initializer_list>

namespace test_graphs {

namespace {

using dist_cell_math::Cell;

// Turns a computed test or distribution record into a graph. DrawTestGraph has BuildDrawing choose
// the density, bounds, parameters and shading for the kind, fills a curve entry that points to
// them, settles the view window, and passes control to RunTestGraph. That either plots afresh or
// shows the kept picture, and both run the key loop and then keep the planes again. BuildDrawing
// must come before the window, because the window is computed from the parameters or, for the
// analysis of variance, from the cell means in the statistics lists and matrix.
constexpr int kStatList1 = 101; // "STAT1": the levels of factor A
constexpr int kStatList2 = 102; // "STAT2": the levels of factor B
constexpr int kMeansMatrix = 0;
constexpr std::uint32_t kRelationAbove = 0x10;
constexpr std::uint32_t kRelationBoth = 0x30;

// Xmin, Xmax, Xscale, Xdot, Ymin, Ymax, Yscale of the preset windows.
struct Preset {
    // The texts are read by position in ComputeTestWindow, so their order must match its array of
    // field pointers.
    const char* text[7];
};
// In each preset Xdot is the width divided by 126: here 6.4 / 126 = 0.0507936..., and for F 6.3 /
// 126 = 0.05.
constexpr Preset kPresetNormal = {{"-3.2", "3.2", "1", "0.0507936507936507", "-0.1", "0.45", "0.1"}};
constexpr Preset kPresetChiSquare = {{"0", "11.5", "2", "0.0912698412698412", "-0.1", "0.5", "0.1"}};
constexpr Preset kPresetF = {{"-0.3", "6", "1", "0.05", "-0.25", "1.1", "0.2"}};
constexpr Preset kPresetAnova = {{"-6.3", "6.3", "1", "0.1", "-3.1", "3.1", "1"}};

const Preset& PresetOf(int kind)
{
    switch (kind) {
    case kTestGraphChiSquare:
    case kTestGraphChiSquarePd: return kPresetChiSquare;
    case kTestGraphTwoSampleF:
    case kTestGraphFPd: return kPresetF;
    case kTestGraphAnovaMeans: return kPresetAnova;
    // The Z and t tests and the normal and t densities all use this window; for the normal density
    // NormalPdWindow then replaces both ranges.
    default: return kPresetNormal;
    }
}

// Depends on the ANOVA means and the distributions being consecutive kinds, from the means to the
// F density.
bool IsDistributionKind(int kind) { return kind >= kTestGraphAnovaMeans && kind <= kTestGraphFPd; }

// Ymin = 0, then the range widened by a quarter below and `over` above.
void WidenY(ViewWindow* w, const Cell& over)
{
    using namespace dist_cell_math;
    // Needs ymax to hold the peak already. With a peak of 0.4 and over = 10, h is 0.4, and the
    // range becomes -0.1 to 0.44; the space below zero stays clear of the curve.
    w->ymin = Zero();
    const Cell h = Sub(w->ymax, w->ymin);
    w->ymin = Clean(Sub(w->ymin, Div(h, Int(4))));
    w->ymax = Clean(Add(w->ymax, Div(h, over)));
}

// Xmin and Xmax moved apart by a twentieth of their distance each.
void WidenX(ViewWindow* w)
{
    using namespace dist_cell_math;
    // The distance is taken once, before either end moves, so both ends shift equally: 1 to 3
    // gives d = 0.1 and the range 0.9 to 3.1.
    const Cell d = Div(Sub(w->xmax, w->xmin), Int(20));
    w->xmax = Clean(Add(w->xmax, d));
    w->xmin = Clean(Sub(w->xmin, d));
}

// Centres the window on parameters[1] with four times parameters[0] on each side, then widens it.
// For 1 and 0 that is -4 to 4, widened by 0.4 to -4.4 to 4.4. The density at the centre is the
// peak, about 0.399, from which WidenY makes the Y range.
void NormalPdWindow(GraphContext* ctx, ViewWindow* w)
{
    using namespace dist_cell_math;
    const oneside_bcd* p = ctx->table[0].parameters;
    Cell h = Mul(Int(4), p[0]);
    // When the centre is at least 1E12 times the half width, adding the half width would hardly
    // register in the digits of the centre. The range is then reduced to a single point.
    if (Ge(Abs(Div(p[1], h)), Text("1E12")))
        h = Zero();
    w->xmin = Sub(p[1], h);
    w->xmax = Add(p[1], h);
    WidenX(w);
    w->xdot = Div(Sub(w->xmax, w->xmin), Int(126));
    NormalPdDensity(&p[1], &w->ymax, ctx, 0);
    WidenY(w, Int(10));
}

// Fits only the Y range, to the peak of the density; the X range stays that of the preset. Each
// early return also keeps the preset Y range and is not an error.
void FWindow(GraphContext* ctx, ViewWindow* w)
{
    using namespace dist_cell_math;
    const oneside_bcd* p = ctx->table[0].parameters;
    // Only with more than 2 numerator degrees of freedom does the F density have its peak to the
    // right of zero.
    if (!Gt(p[0], Two()))
        return;
    // The place of the peak, (d1 - 2) / d1 * d2 / (d2 + 2), written over one denominator. For 4
    // and 6 degrees of freedom: (24 - 12) / (24 + 8) = 0.375.
    const Cell m = Div(Sub(Mul(p[0], p[1]), Mul(Two(), p[1])), Add(Mul(p[0], p[1]), Mul(Two(), p[0])));
    if (IsError(m))
        return;
    Cell y = Zero();
    FDensity(&m, &y, ctx, 0);
    if (IsError(y) || Eq(y, Zero()))
        return;
    w->ymax = y;
    WidenY(w, Int(10));
}

// X runs over the level numbers of factor A, Y over the smallest to the largest cell mean. The
// cell means must have been computed before; empty lists give a range error.
int AnovaWindow(ViewWindow* w)
{
    using namespace dist_cell_math;
    int a = 0;
    int b = 0;
    AnovaLevelCounts(&a, &b);
    if (a == 0 || b == 0)
        return kErrRange;
    w->xmin = One();
    w->xmax = IntToRealValue(a);
    // A single level of A would give a window without width. It must be tested before WidenX.
    if (Eq(w->xmin, w->xmax))
        return kErrRange;
    WidenX(w);
    w->xdot = Div(Sub(w->xmax, w->xmin), Int(126));
    Cell low = Zero();
    Cell high = Zero();
    for (int i = 1; i <= a; ++i) {
        for (int j = 1; j <= b; ++j) {
            Cell m{};
            if (const int error = AnovaMeanAt(i, j, &m); error != 0)
                return error;
            // The first cell seeds both extremes, so the zeros they start with never enter the
            // range when all means lie on one side of zero.
            if ((i == 1 && j == 1) || Lt(m, low))
                low = m;
            if ((i == 1 && j == 1) || Gt(m, high))
                high = m;
        }
    }
    // Equal means leave no height to scale. Otherwise a quarter of the height is added at each
    // end: means from 2 to 6 give 1 to 7.
    if (Eq(low, high))
        return kErrRange;
    const Cell h = Sub(high, low);
    w->ymin = Clean(Sub(low, Div(h, Int(4))));
    w->ymax = Clean(Add(high, Div(h, Int(4))));
    return 0;
}

// The condition of a test as the relation bits of its curve entry: false
// for a condition that draws no curve.
bool RelationOf(std::int32_t tail, std::uint32_t* relation)
{
    // Tail -1 gets the same bits as the chi-square test, which shades its upper tail. For any
    // other value than these three, *relation is not written, so callers set it to 0 beforehand.
    switch (tail) {
    case 0: *relation = kRelationBoth; return true;
    case 1: *relation = 0; return true;
    case -1: *relation = kRelationAbove; return true;
    default: return false;
    }
}

// The bounds of a Z or t test: both the statistic; for the two-sided test
// the tails of -|s| and |s|.
void StatisticBounds(const oneside_bcd& s, std::int32_t tail, oneside_bcd bounds[2])
{
    using namespace dist_cell_math;
    // One-sided tests keep the statistic in both bounds. In the two-sided case the mirrored value
    // goes where it keeps the order: 1.8 gives -1.8 and 1.8, and -1.8 gives the same pair. Zero
    // stays zero in both.
    bounds[0] = s;
    bounds[1] = s;
    if (tail != 0)
        return;
    if (Gt(s, Zero()))
        bounds[0] = Neg(s);
    else if (Lt(s, Zero()))
        bounds[1] = Neg(s);
}

// What one drawing keeps on the driver's stack.
struct Drawing {
    // The curve entry stores pointers to bounds and parameters of this same object, so a Drawing
    // must stay in place until RunTestGraph has returned.
    TestCurveEntry curve{};
    oneside_bcd bounds[2]{};
    oneside_bcd parameters[3]{};
    oneside_bcd p{};
    GraphFunctionCallback function = nullptr;
    std::uint32_t type = kTestCurvePlain;
    bool drawn = true; // false: a condition with no curve
};

// The part common to the Z and t tests. The density function and its parameters are left to
// BuildDrawing.
void TestCurve(Drawing* d, const oneside_bcd& statistic, const oneside_bcd& p, std::int32_t tail)
{
    d->p = p;
    StatisticBounds(statistic, tail, d->bounds);
    std::uint32_t relation = 0;
    d->drawn = RelationOf(tail, &relation);
    d->type = kTestCurveShaded | relation;
}

// n - 1 into *out.
void DegreesOfFreedom(const oneside_bcd& n, oneside_bcd* out)
{
    using namespace dist_cell_math;
    *out = Sub(n, One());
}

// The F test's bounds; 0 or the error to show.
int FTestBounds(Drawing* d, FTestGraphRecord* r, int data, int mode)
{
    using namespace dist_cell_math;
    // With list data the sample sizes are those the computation counted; with variable data they
    // are the ones entered.
    const oneside_bcd& n1 = data == 1 ? r->test.outN1 : r->test.n1;
    const oneside_bcd& n2 = data == 1 ? r->test.outN2 : r->test.n2;
    const Cell limit = Text("1E13");
    if (Ge(n1, limit) || Ge(n2, limit) || IsError(n1) || IsError(n2))
        return kErrMath;
    DegreesOfFreedom(n1, &d->parameters[0]);
    DegreesOfFreedom(n2, &d->parameters[1]);
    d->p = r->test.outP;
    const Cell f = r->test.outF;
    std::uint32_t relation = 0;
    d->drawn = RelationOf(r->test.tail, &relation);
    d->type = kTestCurveShaded | relation;
    d->bounds[0] = f;
    d->bounds[1] = f;
    if (r->test.tail != 0)
        return 0;
    // The kept picture was shaded with the bounds stored in the record by the fresh drawing.
    // Reading them back keeps the read-out in step with the picture and avoids the search for the
    // other tail.
    if (mode == kTestGraphShowAgain) {
        d->bounds[0] = r->lowerBound;
        d->bounds[1] = r->upperBound;
        return 0;
    }
    const Cell& nu1 = d->parameters[0];
    const Cell& nu2 = d->parameters[1];
    // With F = 1 and equal degrees of freedom both tails meet at 1, so no other bound has to be
    // computed.
    if (Eq(f, One()) && Eq(nu1, nu2)) {
        d->bounds[0] = One();
        d->bounds[1] = One();
    } else {
        oneside_bcd computed[2]{};
        // Finds both bounds from the sample sizes and p; the statistic itself is not passed, so
        // the bound on its side is only a recomputed value.
        if (const int error = FOtherTailBounds(&n1, &n2, &r->test.outP, computed); error != 0)
            return error;
        const Cell clean = Clean(f);
        d->bounds[0] = computed[0];
        d->bounds[1] = computed[1];
        // The computed bound on the statistic's own side is replaced by the statistic, provided
        // the pair stays in order. For F = 2.5 and computed bounds 0.4 and 2.4999, the result is
        // 0.4 and 2.5. At exactly 1 the degrees of freedom decide the side: fewer in the numerator
        // makes it the upper bound.
        if (Lt(clean, One())) {
            if (Lt(clean, computed[1]))
                d->bounds[0] = clean;
        } else if (Gt(clean, One())) {
            if (Gt(clean, computed[0]))
                d->bounds[1] = clean;
        } else if (Lt(nu1, nu2)) {
            d->bounds[1] = clean;
        } else if (Gt(nu1, nu2)) {
            d->bounds[0] = clean;
        }
    }
    // Kept in the caller's record, since the Drawing is gone by the time the graph is shown again.
    r->lowerBound = d->bounds[0];
    r->upperBound = d->bounds[1];
    return 0;
}

// The drawing's curve, bounds and parameters for the kind; 0 or the error
// to show.
int BuildDrawing(Drawing* d, TestGraphKind kind, int data, void* record, int mode)
{
    // Each case casts record without a check, so kind and record type must agree. Where a Prepare
    // function is called, the degrees of freedom must already be in parameters.
    switch (kind) {
    case kTestGraphOneSampleZ: {
        auto* r = static_cast<OneSampleZTestRecord*>(record);
        TestCurve(d, r->outZ, r->outP, r->tail);
        d->function = StdNormalDensity;
        return 0;
    }
    case kTestGraphTwoSampleZ: {
        auto* r = static_cast<TwoSampleZTestRecord*>(record);
        TestCurve(d, r->outZ, r->outP, r->tail);
        d->function = StdNormalDensity;
        return 0;
    }
    case kTestGraphOnePropZ: {
        auto* r = static_cast<OnePropZTestRecord*>(record);
        TestCurve(d, r->outZ, r->outP, r->tail);
        d->function = StdNormalDensity;
        return 0;
    }
    case kTestGraphTwoPropZ: {
        auto* r = static_cast<TwoPropZTestRecord*>(record);
        TestCurve(d, r->outZ, r->outP, r->tail);
        d->function = StdNormalDensity;
        return 0;
    }
    case kTestGraphOneSampleT: {
        auto* r = static_cast<OneSampleTTestRecord*>(record);
        TestCurve(d, r->outT, r->outP, r->tail);
        // As in the F test, list data uses the counted sample size and variable data the entered
        // one.
        DegreesOfFreedom(data == 1 ? r->outN : r->n, &d->parameters[0]);
        PrepareStudentTDensity(d->parameters);
        d->function = StudentTDensity;
        return 0;
    }
    case kTestGraphTwoSampleT: {
        auto* r = static_cast<TwoSampleTTestRecord*>(record);
        TestCurve(d, r->outT, r->outP, r->tail);
        d->parameters[0] = r->outDf;
        PrepareStudentTDensity(d->parameters);
        d->function = StudentTDensity;
        return 0;
    }
    case kTestGraphChiSquare: {
        auto* r = static_cast<ChiSquareTestRecord*>(record);
        d->p = r->outP;
        d->bounds[0] = r->outChi2;
        d->bounds[1] = r->outChi2;
        // This test has no condition to choose: p is the upper tail, and both bounds hold the
        // statistic.
        d->type = kTestCurveShaded | kRelationAbove;
        d->parameters[0] = r->outDf;
        PrepareChiSquareDensity(d->parameters);
        d->function = ChiSquareDensity;
        return 0;
    }
    case kTestGraphTwoSampleF: {
        if (const int error = FTestBounds(d, static_cast<FTestGraphRecord*>(record), data, mode); error != 0)
            return error;
        PrepareFDensity(d->parameters);
        d->function = FDensity;
        return 0;
    }
    case kTestGraphAnovaMeans:
        // Only a fresh drawing computes the means; showing again reads those still in the matrix.
        // The function stays null for this kind, and PlotTestCurves plots it without calling one.
        if (mode == kTestGraphDrawFresh)
            return TwoWayAnovaCellMeans(static_cast<TwoWayAnovaRecord*>(record));
        return 0;
    case kTestGraphNormalPd: {
        auto* r = static_cast<NormalDistRecord*>(record);
        // NormalPdWindow depends on this order: the spread in parameters[0], the centre in
        // parameters[1].
        d->parameters[0] = r->c4;
        d->parameters[1] = r->c5;
        d->function = NormalPdDensity;
        return 0;
    }
    case kTestGraphStudentTPd: {
        d->parameters[0] = static_cast<TDistRecord*>(record)->c4;
        PrepareStudentTDensity(d->parameters);
        d->function = StudentTDensity;
        return 0;
    }
    case kTestGraphChiSquarePd: {
        d->parameters[0] = static_cast<TDistRecord*>(record)->c3;
        PrepareChiSquareDensity(d->parameters);
        d->function = ChiSquareDensity;
        return 0;
    }
    case kTestGraphFPd: {
        // The t, chi-square and F densities share this record type but take their degrees of
        // freedom from different cells of it.
        auto* r = static_cast<TDistRecord*>(record);
        d->parameters[0] = r->c3;
        d->parameters[1] = r->c4;
        PrepareFDensity(d->parameters);
        d->function = FDensity;
        return 0;
    }
    default: return kErrMath;
    }
}

// The graph's result for a failure shown in the error box.
int Failed(int error)
{
    // The error is shown here and becomes an ordinary screen result, so callers pass it on and
    // must not show it again.
    ShowErrorBox(error);
    return kScreenExit;
}

} // namespace

} // namespace test_graphs

// Makes a table of one curve and an end record. Bounds and parameters are stored as pointers, not
// copied, so the caller's arrays must outlive the entry.
void FillTestCurveEntry(TestCurveEntry* curve, GraphFunctionCallback function, const oneside_bcd* bounds, int kind,
                        const oneside_bcd* parameters, std::uint32_t type)
{
    *curve = TestCurveEntry{};
    GraphFunctionEntry& e = curve->entry;
    e.function = function;
    e.bounds = bounds;
    e.number = static_cast<std::uint32_t>(kind);
    e.areaState = 0;
    e.rangeState = 0;
    e.count = 0;
    e.type = type;
    e.style = kPenNormal;
    e.label = kLabelNone;
    e.components = 1;
    e.parameters = parameters;
    curve->end.style = kPenEnd;
}

// Clears just the bits it is about to set from the setup and leaves the rest of both mode bytes
// alone, so it can run on a zeroed context or on one with loaded settings.
void InitTestGraphContext(GraphContext* ctx)
{
    std::uint8_t mode0 = ctx->mode0 & static_cast<std::uint8_t>(~(kMode0Angle | kMode0Dual));
    mode0 |= static_cast<std::uint8_t>((SetupAngleUnit() & 3) << kMode0AngleShift);
    ctx->mode0 = mode0;
    std::uint8_t mode1 = ctx->mode1 & static_cast<std::uint8_t>(~(kMode1Plot | kMode1Label));
    if (GraphSetupDrawType() != 0)
        mode1 |= kMode1Plot;
    if (GraphSetupLabel() != 0)
        mode1 |= kMode1Label;
    ctx->mode1 = mode1;
    ctx->arrangement = 0;
    ctx->sketchPen = static_cast<std::uint8_t>(GraphSetupSketchLine());
    ctx->tableTop = ctx->tableLeft = ctx->tableCursorColumn = ctx->tableCursorRow = 1;
}

int ComputeTestWindow(GraphContext* ctx, ViewWindow* window)
{
    using namespace test_graphs;
    using namespace dist_cell_math;
    const int kind = static_cast<int>(ctx->table[0].number);
    // For the distributions and the ANOVA means this setup value leaves the user's window
    // untouched. The test kinds ignore it and always get a computed window.
    if (IsDistributionKind(kind) && SetupGet(SETUP_STAT_WIND) == 1)
        return 0;
    // Works on a copy, so an error leaves the caller's window as it was.
    ViewWindow w = *window;
    const Preset& preset = PresetOf(kind);
    oneside_bcd* fields[7] = {&w.xmin, &w.xmax, &w.xscale, &w.xdot, &w.ymin, &w.ymax, &w.yscale};
    for (int i = 0; i < 7; ++i)
        *fields[i] = Text(preset.text[i]);
    if (kind == kTestGraphNormalPd) {
        NormalPdWindow(ctx, &w);
    } else if (kind == kTestGraphTwoSampleF || kind == kTestGraphFPd) {
        FWindow(ctx, &w);
    } else if (kind == kTestGraphAnovaMeans) {
        if (const int error = AnovaWindow(&w); error != 0)
            return error;
    }
    // Cells that hold a fraction become decimals before the pixel steps are derived from them.
    for (oneside_bcd* cell : {&w.xmin, &w.xmax, &w.xdot, &w.ymin, &w.ymax}) {
        oneside_bcd decimal{};
        *cell = *FractionToDecimal(cell, &decimal);
    }
    const Cell width = Sub(w.xmax, w.xmin);
    // Derived again from the final ends, so the step fits the width whichever branch above changed
    // it. For the normal preset the width 6.4 gives about 0.0508.
    w.xdot = Clean(Div(width, Int(126)));
    w.halfXdot = Clean(Div(width, Int(62)));
    const Cell ydot = Div(Sub(w.ymax, w.ymin), Int(62));
    // A zero or failed Y step would make the mapping to pixel rows impossible, so it is reported
    // as a range error before the window is handed back.
    if (IsError(ydot) || Eq(ydot, Zero()) || CheckViewWindow(&w) != 0)
        return kErrRange;
    *window = w;
    return 0;
}

int PrepareTestWindow(GraphContext* ctx, int mode)
{
    using namespace test_graphs;
    if (mode == kTestGraphDrawFresh) {
        ViewWindow w{};
        int error = VWinGet(&w);
        if (error != 0) {
            // Reached when no window can be read: one is initialised and read again. Each later
            // step runs only while error is 0, so the first failure is the one shown.
            error = VWinSetInit(1);
            if (error == 0)
                error = VWinGet(&w);
        }
        if (error == 0)
            error = ComputeTestWindow(ctx, &w);
        if (error == 0)
            error = VWinSet(&w);
        if (error != 0)
            return Failed(error);
    }
    // Both modes load the stored window into the context; showing again skips the computation, so
    // the scale stays that of the kept picture.
    if (const int error = LoadViewWindow(ctx, 1); error != 0)
        return Failed(error);
    return 0;
}

// Repeats while the key loop asks for another drawing: either mode value as a result selects how
// the next round draws, and the results listed below go back to the caller. Any other result
// repeats the current mode.
int RunTestGraph(GraphContext* ctx, int mode, const oneside_bcd* p)
{
    for (;;) {
        const int r = mode == kTestGraphDrawFresh ? DrawTestGraphFresh(ctx, p) : ShowTestGraphAgain(ctx, p);
        switch (r) {
        case kTestGraphDrawFresh:
        case kTestGraphShowAgain: mode = r; break;
        case kScreenChanged:
        case kScreenAc:
        case kScreenLeave:
        case kScreenNothing:
        case kScreenExit:
        case kScreenQuit:
        case kGraphScreenDone: return r;
        default: break;
        }
    }
}

int DrawTestGraphFresh(GraphContext* ctx, const oneside_bcd* p)
{
    using namespace test_graphs;
    std::uint8_t kept[kGraphPlanesBytes];
    // A probe before the plotting: if no kept picture can be read, room for one is created now, so
    // a lack of memory shows up before the work is done. The planes read into kept are not used.
    if (ScreenGet(kept) != 0 && ScreenCreate(ctx->planes) != 0)
        return Failed(kErrMemory);
    if (const int r = PlotTestGraph(ctx); r != 0)
        return r;
    const int r = TestGraphKeyLoop(ctx, p);
    // Saved after the key loop rather than before it, so the kept picture matches the planes as
    // the user left them.
    ScreenSet(ctx->planes);
    return r;
}

int ShowTestGraphAgain(GraphContext* ctx, const oneside_bcd* p)
{
    using namespace test_graphs;
    // Replaces plotting with the planes of the kept picture; the context still needs its window
    // and curve entry for the read-outs.
    if (ScreenGet(ctx->planes) != 0)
        return Failed(kErrMemory);
    RefreshGraphScreen(ctx);
    const int r = TestGraphKeyLoop(ctx, p);
    ScreenSet(ctx->planes);
    return r;
}

int PlotTestGraph(GraphContext* ctx)
{
    using namespace test_graphs;
    ctx->mode0 &= static_cast<std::uint8_t>(~kMode0Dual);
    ctx->arrangement = 0;
    // Loaded again because RunTestGraph can come back here for another fresh drawing without going
    // through PrepareTestWindow.
    if (const int error = LoadViewWindow(ctx, 1); error != 0)
        return Failed(error);
    if (const int error = PrepareGraphPlanes(ctx); error != 0)
        return Failed(error);
    ShowGraphPlanes(ctx, 0);
    if (const int error = PlotTestCurves(ctx); error != 0)
        return Failed(error);
    RefreshGraphScreen(ctx);
    return 0;
}

int PlotTestCurves(GraphContext* ctx)
{
    BreakEnable();
    // An entry whose own style is the end mark stops the loop at once; that is how a condition
    // without a curve leaves only the prepared planes.
    for (int i = 0; ctx->table[i].style != kPenEnd; ++i) {
        if (ctx->table[i].number == static_cast<std::uint32_t>(kTestGraphAnovaMeans)) {
            if (const int error = PlotAnovaMeans(ctx, i); error != 0)
                return error;
            continue;
        }
        GraphFunctionEntry* whole = ctx->table;
        // DrawGraphs works through ctx->table, so it is lent a table with this one curve and a
        // cleared record behind it.
        GraphFunctionEntry one[2] = {whole[i], GraphFunctionEntry{}};
        ctx->table = one;
        const int error = DrawGraphs(ctx);
        // Put back before the error is looked at, since the local table dies with this pass and
        // ctx would otherwise point to it.
        ctx->table = whole;
        if (error != 0)
            return error;
    }
    return 0;
}

// Draws one broken line per level of factor B, with the levels of factor A along X, and a mark at
// each mean inside the window. Stops at the first error or when the user breaks.
int PlotAnovaMeans(GraphContext* ctx, int index)
{
    using namespace test_graphs;
    int a = 0;
    int b = 0;
    AnovaLevelCounts(&a, &b);
    PlotPointRecord points[2]{};
    const PlotRecordsInUse plot(ctx, points);
    int error = 0;
    for (int j = 1; j <= b && error == 0; ++j) {
        for (int i = 1; i <= a; ++i) {
            if (i > 1 && BreakPressed() != 0) {
                error = kErrBreak;
                break;
            }
            oneside_bcd mean{};
            if ((error = AnovaMeanAt(i, j, &mean)) != 0)
                break;
            const oneside_bcd x = IntToRealValue(i);
            // The former point moves to points[1], so the two records always hold the ends of the
            // next segment.
            points[1] = points[0];
            int column = 0;
            int row = 0;
            const unsigned status = WindowToPixelXWide(&x, &column, &ctx->window, ctx->arrangement) |
                                    WindowToPixelYWide(&mean, &row, &ctx->window);
            points[0].x = static_cast<std::int16_t>(column);
            points[0].y = static_cast<std::int16_t>(row);
            int c = 0;
            int r = 0;
            // Converted twice: the wide result and its status serve the segment, which may run to
            // a point outside the window, while this one decides whether the mark itself can be
            // plotted.
            const unsigned inside = WindowToPixelX(&x, &c, &ctx->window, ctx->arrangement) |
                                    WindowToPixelY(&mean, &r, &ctx->window);
            points[0].status = static_cast<std::uint16_t>(status);
            // The first mean of a line has no predecessor in that line; without this test it would
            // be joined to the last mean of the previous level.
            if (i > 1)
                PlotGraphSegment(ctx, index, 1);
            if (inside == 0)
                PlotMark(c, r, 1, ctx->planes, 0, ctx->arrangement);
        }
    }
    return error;
}

void AnovaLevelCounts(int* a, int* b)
{
    *a = StatListSize(test_graphs::kStatList1);
    *b = StatListSize(test_graphs::kStatList2);
}

int AnovaLevelValue(int list, int i, oneside_bcd* out)
{
    return StatListGet(list == 1 ? test_graphs::kStatList1 : test_graphs::kStatList2, i, out);
}

// Rows are levels of factor A and columns levels of factor B, both counted from 1.
int AnovaMeanAt(int i, int j, oneside_bcd* out) { return StatMatGet(test_graphs::kMeansMatrix, i, j, out); }

// The count is narrowed to 16 bits, so n must not exceed 32767.
oneside_bcd IntToRealValue(int n) { return dist_cell_math::Int(static_cast<std::int16_t>(n)); }

int DrawTestGraph(TestGraphKind kind, int data, void* record, int mode)
{
    using namespace test_graphs;
    Drawing d{};
    if (const int error = BuildDrawing(&d, kind, data, record, mode); error != 0)
        return Failed(error);
    FillTestCurveEntry(&d.curve, d.function, d.bounds, kind, d.parameters, d.type);
    // Marking the entry as the end suppresses the curve, but its number still holds the kind, so
    // the statistic and p can still be read out.
    if (!d.drawn)
        d.curve.entry.style = kPenEnd;
    GraphContext ctx{};
    if (kind == kTestGraphTwoSampleT)
        LoadGraphSettings(&ctx);
    // Must follow the loading of settings, because it overwrites their angle, plot and label bits
    // with those of the setup.
    InitTestGraphContext(&ctx);
    ctx.table = &d.curve.entry;
    if (const int r = PrepareTestWindow(&ctx, mode); r != 0)
        return r;
    return RunTestGraph(&ctx, mode, &d.p);
}
