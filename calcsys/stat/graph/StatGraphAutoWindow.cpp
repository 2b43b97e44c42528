// The preparation of the stat graphs before drawing and their automatic view
// window.
#include "calcsys/stat/graph/StatGraphAutoWindow.h"

#include "calcsys/graph/ZoomWindow.h"
#include "calcsys/memory/GraphScreenState.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/stat/RegressionCurve.h"
#include "calcsys/stat/RegressionDriver.h"
#include "calcsys/stat/StatDataChecks.h"
#include "calcsys/stat/StatListAccess.h"
#include "calcsys/stat/StatReals.h"
#include "calcsys/stat/StatResultStore.h"
#include "calcsys/memory/StatWorkLists.h"
#include "calcsys/stat/graph/HistogramSettingPopup.h"
#include "calcsys/stat/graph/StatGraphData.h"

#include <utility>

namespace stat_graph_auto_window {

using Cell = oneside_bcd;
using real_cell::Of;
using real_cell::Small;

constexpr int kRadians = 1;
constexpr int kHistogramSlots = 4;

// The window values gathered from the graphs' ranges.
struct Gather {
    ViewWindow* w;
    // True when the SETUP_STAT_WIND byte is 0. When false the work lists are still built, but no
    // range is merged and the window keeps its values.
    bool auto_;
    // The two axes have separate flags because box plots give only an x range. While a flag is
    // false, the ends in w are still the incoming window's and must not be compared with the data.
    bool anyX = false;
    bool anyY = false;
};

// The first range sets the pair; a later one lowers the low end on <= and
// raises the high end on >.
void MergeRange(bool* any, Cell* low, Cell* high, const Cell& lo, const Cell& hi)
{
    if (!*any) {
        *low = lo;
        *high = hi;
        *any = true;
        return;
    }
    // Ranges 2 to 8 and then 5 to 11 give 2 to 11: the low end stays and the high end rises.
    if (RealIsLessEqual(&lo, low) == 1) *low = lo;
    if (RealIsGreater(&hi, high) == 1) *high = hi;
}

void MergeX(Gather* g, const Cell& lo, const Cell& hi) { MergeRange(&g->anyX, &g->w->xmin, &g->w->xmax, lo, hi); }
void MergeY(Gather* g, const Cell& lo, const Cell& hi) { MergeRange(&g->anyY, &g->w->ymin, &g->w->ymax, lo, hi); }

bool IsHistogram(int type) { return type == kStatGraphHistogram || type == kStatGraphBroken; }

// Finds the smallest and largest value of a data list. When the second search fails, lo is already
// set and hi is not, so the outputs count only with result 0.
int ListRange(int list, Cell* lo, Cell* hi)
{
    complex_bcd v{};
    if (const int rc = StatListMinValue(list, &v); rc != 0) return rc;
    *lo = v.re;
    if (const int rc = StatListMaxValue(list, &v); rc != 0) return rc;
    *hi = v.re;
    return 0;
}

// Builds graph k's work lists and reports its x range and, when it has one,
// its y range.
int PrepareGraph(int k, StatGraphRecord* r, Cell range[4], bool* hasY)
{
    *hasY = true;
    switch (r->graphType) {
    case kStatGraphNPPlot:
        // This changes the record itself, which is why Prepare passes a working copy: the caller's
        // record keeps its frequency list.
        r->freqList = 0;
        if (const int rc = NormalProbabilityLists(k, r); rc != 0) return rc;
        if (const int rc = GraphListMin(k, &range[0]); rc != 0) return rc;
        if (const int rc = GraphListMax(k, &range[1]); rc != 0) return rc;
        if (const int rc = GraphList2Min(k, &range[2]); rc != 0) return rc;
        return GraphList2Max(k, &range[3]);
    case kStatGraphMedBox:
    case kStatGraphMeanBox: {
        *hasY = false;
        const bool outliers = r->graphType == kStatGraphMeanBox;
        if (const int rc = outliers ? BoxPlotOutliers(k, r) : BoxPlotFiveNumbers(k, r); rc != 0) return rc;
        // The ends of the x range are the first and last element of the box's work list: 1 and 5
        // for the median box, 1 and 7 for the other.
        if (const int rc = GraphListValue(1, k, &range[0]); rc != 0) return rc;
        return GraphListValue(outliers ? 7 : 5, k, &range[1]);
    }
    case kStatGraphNormalDist: {
        if (const int rc = NormalDistParams(k, r, &range[0], &range[1]); rc != 0) return rc;
        Cell coefficients[5] = {Small(0), Small(0), Small(0), Small(0), Small(0)};
        if (const int rc = GetNormalDistParams(k, &coefficients[0], &coefficients[1]); rc != 0) return rc;
        RealZero(&range[2]);
        // The y range goes from 0 up to the curve's value at the first parameter, so
        // coefficients[0] is passed both as a coefficient and as the x to evaluate at.
        return EvalRegressionModel(kStatGraphNormalDist, coefficients, &coefficients[0], &range[3]);
    }
    case kStatGraphSinusoidal:
    // These two types drop the frequency list and then go the common way of the remaining types.
    case kStatGraphLogistic: r->freqList = 0; [[fallthrough]];
    default:
        if (const int rc = RegressionToGraphList(k, r); rc != 0) return rc;
        // The range is that of the data lists, not of the fitted curve, so a curve may leave the
        // window between the points.
        if (const int rc = ListRange(r->xList, &range[0], &range[1]); rc != 0) return rc;
        return ListRange(r->yList, &range[2], &range[3]);
    }
}

// The start and width proposed by each histogram or broken-line graph. Only graphs 1-3 add an
// entry, so count stays within the four places.
struct Slots {
    Cell start[kHistogramSlots];
    Cell width[kHistogramSlots];
    int count = 0;
};

int HistogramSlot(const StatGraphRecord* r, const ViewWindow* w, bool autoWindow, Slots* slots)
{
    Cell start{}, width{};
    // With the automatic window the pair comes from the graph's own data. Otherwise the stored
    // pair is used, and when it cannot be read, the window's left edge with width 1.
    if (autoWindow) {
        if (const int rc = DefaultHistogramRange(r, &start, &width); rc != 0) return rc;
    } else if (ReadHistogramRange(&start, &width) != 0) {
        start = w->xmin;
        width = Small(1);
    }
    slots->start[slots->count] = start;
    slots->width[slots->count] = width;
    ++slots->count;
    return 0;
}

// Step 2: every graph but the histograms.
int PrepareGraphs(StatGraphRecord records[kStatGraphRecords], Gather* g, Slots* slots)
{
    // The records are indexed by graph number, so element 0 is passed over.
    for (int k = 1; k <= 3; ++k) {
        StatGraphRecord& r = records[k];
        if (r.draw != 1 || r.graphType < kStatGraphScatter || r.graphType > kStatGraphLogistic) continue;
        if (const int rc = CheckStatGraphData(r.graphType, r.xList, r.yList, r.freqList); rc != 0) return rc;
        if (IsHistogram(r.graphType)) {
            // Classes cannot be formed yet: all histograms share one start and width, known only
            // after the last graph has given its proposal.
            if (const int rc = HistogramSlot(&r, g->w, g->auto_, slots); rc != 0) return rc;
            continue;
        }
        Cell range[4]{};
        bool hasY = false;
        if (const int rc = PrepareGraph(k, &r, range, &hasY); rc != 0) return rc;
        if (!g->auto_) continue;
        MergeX(g, range[0], range[1]);
        if (hasY) MergeY(g, range[2], range[3]);
    }
    return 0;
}

// Step 3: the common range, the popup, the classes and their window.
int PrepareHistograms(int interactive, StatGraphRecord records[kStatGraphRecords], Gather* g, const Slots& slots,
                      int* cancelled)
{
    // The lowest start and the largest width win: proposals 10 with width 2 and 4 with width 5
    // give start 4 and width 5. At least one slot must be filled, which Prepare checks.
    Cell start = slots.start[0], width = slots.width[0];
    for (int i = 1; i < slots.count; ++i) {
        if (RealIsLessEqual(&slots.start[i], &start) == 1) start = slots.start[i];
        if (RealIsGreaterEqual(&slots.width[i], &width) == 1) width = slots.width[i];
    }
    // Written before the popup opens, because the popup shows the pair it reads from "G_CND".
    if (const int rc = WriteHistogramRange(&start, &width); rc != 0) return rc;
    if (interactive == 0) {
        // EXIT and QUIT both become -2 in cancelled, with result 0, since leaving the popup is no
        // error.
        if (HistogramSettingPopup(&start, &width) != 0) {
            *cancelled = -2;
            return 0;
        }
        if (const int rc = WriteHistogramRange(&start, &width); rc != 0) return rc;
    }
    Cell rightEnd{};
    bool anyEnd = false;
    for (int k = 1; k <= 3; ++k) {
        const StatGraphRecord& r = records[k];
        if (r.draw != 1 || !IsHistogram(r.graphType)) continue;
        if (const int rc = HistogramClasses(k, &r, &start, &width); rc != 0) return rc;
        if (!g->auto_) continue;
        Cell last{}, end{}, smallest{}, largest{};
        if (const int rc = GraphListLast(k, &last); rc != 0) return rc;
        // The list holds lower class limits, so the last class ends one width later: a last limit
        // of 20 with width 5 reaches to 25.
        StatRealAdd(&last, &width, &end);
        if (const int rc = GraphList2Smallest(k, &smallest); rc != 0) return rc;
        if (const int rc = GraphList2Largest(k, &largest); rc != 0) return rc;
        const Cell zero = Small(0);
        MergeX(g, start, end);
        // The y range includes 0 even if the smallest frequency is larger, so the foot of the bars
        // is inside the window.
        MergeY(g, RealIsLess(&smallest, &zero) == 1 ? smallest : zero, largest);
        if (!anyEnd || RealIsGreater(&end, &rightEnd) == 1) rightEnd = end;
        anyEnd = true;
    }
    if (!g->auto_) return 0;
    // A second pass is needed because rightEnd is the largest end of all histograms and is
    // complete only after the first loop.
    for (int k = 1; k <= 3; ++k) {
        const StatGraphRecord& r = records[k];
        if (r.draw != 1 || !IsHistogram(r.graphType)) continue;
        if (const int rc = ExtendHistogramClasses(k, &rightEnd, &width); rc != 0) return rc;
    }
    return 0;
}

// low -= (high - low) / parts, high += the same.
void Widen(Cell* low, Cell* high, int parts)
{
    // The span is taken before either end moves, so both margins are equal: 0 to 12 in 6 parts
    // becomes -2 to 14.
    const Cell span = Of(RealSubtractClean, *high, *low);
    const Cell step = Of(RealDivide, span, Small(static_cast<std::int16_t>(parts)));
    *low = Of(RealSubtractClean, *low, step);
    *high = Of(RealAddClean, *high, step);
}

void OrderPair(Cell* low, Cell* high)
{
    if (RealIsGreater(low, high) == 1) std::swap(*low, *high);
}

// Step 4: the margins, the checks and the stored window.
int StoreWindow(const StatGraphRecord records[kStatGraphRecords], ViewWindow* w)
{
    Widen(&w->xmin, &w->xmax, 6);
    // With nothing but box plots on, no y range was gathered; ymin and ymax are still the incoming
    // window's and get no margin.
    bool anyNotBox = false;
    for (int k = 1; k <= 3; ++k)
        if (records[k].draw == 1 && records[k].graphType != kStatGraphMedBox &&
            records[k].graphType != kStatGraphMeanBox)
            anyNotBox = true;
    if (anyNotBox) Widen(&w->ymin, &w->ymax, 3);
    OrderPair(&w->xmin, &w->xmax);
    OrderPair(&w->ymin, &w->ymax);
    // Data with a single x value, say 5, has span 0 and so margin 0; both ends stay 5 and no
    // window can be made from them.
    if (RealIsEqual(&w->xmin, &w->xmax) == 1 || RealIsEqual(&w->ymin, &w->ymax) == 1) return kErrRange;
    // Starting from the stored window keeps its other items in the record that is checked; only
    // the four ends and the two quotients are replaced.
    ViewWindow copy{};
    if (VWinGet(&copy) != 0) return kErrMemory;
    FractionToDecimal(&w->xmin, &copy.xmin);
    FractionToDecimal(&w->xmax, &copy.xmax);
    FractionToDecimal(&w->ymin, &copy.ymin);
    FractionToDecimal(&w->ymax, &copy.ymax);
    const Cell span = Of(RealSubtractClean, copy.xmax, copy.xmin);
    // Both quotients serve the check alone, as only the four ends are stored below.
    copy.xdot = Of(RealDivide, span, Small(126));
    copy.halfXdot = Of(RealDivide, span, Small(62));
    // The check comes before the reset and the writes, so a refused window leaves the stored one
    // as it was.
    if (const int rc = CheckViewWindow(&copy); rc != 0) return rc;
    GraphResetState();
    if (VWinSetField(&copy.xmin, 0) != 0 || VWinSetField(&copy.xmax, 1) != 0 || VWinSetField(&copy.ymin, 4) != 0 ||
        VWinSetField(&copy.ymax, 5) != 0)
        return kErrMemory;
    // Read back so that the caller's window agrees with the stored one and not with the gathered
    // values.
    return VWinGet(w) != 0 ? int{kErrMemory} : 0;
}

int Prepare(int interactive, const StatGraphRecord records[kStatGraphRecords], ViewWindow* window, int* cancelled)
{
    StatGraphRecord working[kStatGraphRecords];
    for (int k = 0; k < kStatGraphRecords; ++k) working[k] = records[k];
    // The gatherer points at the caller's window, so merging overwrites its ends at once, even
    // when a later step fails.
    Gather g{window, SetupGetByte(SETUP_STAT_WIND) == 0};
    Slots slots{};
    if (const int rc = PrepareGraphs(working, &g, &slots); rc != 0) return rc;
    if (slots.count > 0) {
        if (const int rc = PrepareHistograms(interactive, working, &g, slots, cancelled); rc != 0) return rc;
        if (*cancelled != 0) return 0;
    }
    // Without an x range no graph supplied data for a window, and the present one stays.
    if (!g.auto_ || !g.anyX) return 0;
    return StoreWindow(working, window);
}

} // namespace stat_graph_auto_window

int StatGraphAutoWindow(int interactive, const StatGraphRecord records[kStatGraphRecords], ViewWindow* window,
                        int* cancelled)
{
    *cancelled = 0;
    StatBreakEnable();
    SetupSetByte(SETUP_ANGLE, stat_graph_auto_window::kRadians);
    const int rc = stat_graph_auto_window::Prepare(interactive, records, window, cancelled);
    if (rc != 0 && interactive == 0) {
        DeleteStatGraphWorkLists();
        ShowErrorBox(rc);
    }
    return rc;
}

int DefaultHistogramRange(const StatGraphRecord* record, oneside_bcd* start, oneside_bcd* width)
{
    using namespace stat_graph_auto_window;
    Cell lo{}, hi{};
    // For data from 3 to 13 the start is 3 and the span 10; a ninth is 1.111..., which rounds up
    // to a width of 1.12.
    if (const int rc = ListRange(record->xList, &lo, &hi); rc != 0) return rc;
    *start = Of(RealIntg, lo);
    const Cell span = Of(RealSubtractClean, hi, *start);
    const Cell ninth = Of(RealDivide, span, Small(9));
    RealZero(width);
    RealRoundUpDigits(&ninth, width, 4);
    const Cell zero = Small(0);
    // The width is 0 when all values are the same whole number; classes of width 0 would never
    // advance, so 1 is used.
    if (RealIsEqual(width, &zero) == 1) *width = Small(1);
    // The arithmetic above returns no code of its own; an error travels inside the value and is
    // picked up here.
    if (const unsigned code = ValueErrorCode(width); code != 0) return static_cast<int>(code);
    return 0;
}
