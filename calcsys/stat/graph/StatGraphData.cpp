// Builders of the stat-graph work lists (box plots, normal scores, normal
// curve parameters, histogram classes) and their readers.
#include "calcsys/stat/graph/StatGraphData.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/numbers/HeapSorts.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/StatListAccess.h"
#include "calcsys/stat/StatReals.h"
#include "calcsys/memory/StatWorkLists.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace stat_graph_data {

using Cell = oneside_bcd;
using real_cell::Of;
using real_cell::Small;

// Reduces a record's x and frequency lists to the work lists of one graph and reads them back. A
// typical builder deletes the graph's old lists, computes in cells or vectors, stores the outcome
// and deletes the lists again if a step fails. Errors travel in two ways, as return codes and as
// error values inside a cell, so arithmetic results are tested with CellError before they are
// used. Some steps depend on earlier ones: the histogram extension continues the class lists
// already stored, and the extreme outlier test needs the seven numbers of the outlier box plot.
constexpr int kFile = kStatWorkListFile;

// Graph 2 owns lists 20, 21 and 22. The readers at the end of the file write out 10 * k
// themselves, so a change of numbering must be made in both places.
int Base(int k) { return 10 * k; }

Cell Text(const char* text)
{
    Cell c;
    RealZero(&c);
    return *TextToValue(text, &c);
}

Cell Zero()
{
    Cell c;
    RealZero(&c);
    return c;
}

// The error number held by a cell, 0 for a number.
int CellError(const Cell& c) { return static_cast<int>(ValueErrorCode(&c)); }

// The element must already exist, so callers create the list at its full length first. The
// imaginary part stays zero, and any failure of the list call is reported as a memory error.
int SetElement(int number, int i, const Cell& value)
{
    complex_bcd v{};
    v.re = value;
    return ListSetElement(kFile, number, i, &v) == 0 ? 0 : int{kErrMemory};
}

int InsertElement(int number, int i, const Cell& value)
{
    complex_bcd v{};
    v.re = value;
    return ListInsertElement(kFile, number, i, &v) == 0 ? 0 : int{kErrMemory};
}

// Replaces a work list by the given cells.
template <std::size_t N>
int StoreCells(int number, const std::array<Cell, N>& cells)
{
    if (ListCreateReplace(kFile, number, static_cast<int>(N)) != 0) return kErrMemory;
    for (std::size_t i = 0; i < N; ++i)
        if (const int rc = SetElement(number, static_cast<int>(i) + 1, cells[i]); rc != 0) return rc;
    return 0;
}

// The builder's result, with graph k's lists deleted on failure.
int Finish(int k, int rc)
{
    // Lists written before the failing step would otherwise remain as a half-built graph. The code
    // is handed on unchanged, so a builder can end with a single return.
    if (rc != 0) DeleteGraphWorkLists(k);
    return rc;
}

// The fences L = Q1 + 1.5(Q1 - Q3) and U = Q3 - 1.5(Q1 - Q3).
void Fences(const Cell& q1, const Cell& q3, Cell* low, Cell* high)
{
    // With Q1 = 10 and Q3 = 20, d is -10 and p is -15, which gives the fences -5 and 35. The
    // difference is taken as Q1 - Q3, so p is added for the low fence and subtracted for the high
    // one.
    const Cell half3 = Text("1.5");
    const Cell d = Of(RealSubtractClean, q1, q3);
    Cell p = Zero();
    StatRealMul(&half3, &d, &p);
    StatRealAdd(&q1, &p, low);
    RealSubtractClean(&q3, &p, high);
}

int Less(const Cell& a, const Cell& b) { return RealIsLess(&a, &b) == 1 ? 1 : 0; }

// The record's x list read once, after one look-up of the list (Break polled
// at each element, a complex element refused).
int ReadData(int list, std::vector<Cell>* out)
{
    // A negative size is treated like an empty list: the output is emptied, the loop does not run
    // and the result is 0.
    const int n = ListGetSize(0, list);
    out->resize(static_cast<std::size_t>(n < 0 ? 0 : n));
    std::vector<complex_bcd> values(out->size());
    const int read = n > 0 ? ListReadValues(0, list, 1, n, values.data()) : 0;
    for (int i = 0; i < n; ++i) {
        if (BreakPressed() != 0) return kErrBreak;
        // A short read is reported only when the loop reaches the first element not delivered, so
        // a complex element before it takes precedence.
        if (i >= read) return kErrMemory;
        if (ValueIsComplex(&values[static_cast<std::size_t>(i)]) == 1) return kErrComplexInList;
        (*out)[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(i)].re;
    }
    return 0;
}

// The datum nearest to the fence on its side of the quartile: every x between
// the fence and the quartile and between the fence and the end found so far.
int WhiskerEnd(const std::vector<Cell>& xs, const Cell& fence, const Cell& quartile, Cell* end)
{
    *end = quartile;
    // The end starts at the quartile and moves only towards the fence. With fence -5, quartile 10
    // and data -20, -3, 4, the value -20 fails the first test, -3 becomes the end, and 4 fails the
    // second because it is not between -5 and -3. The high side uses the same code with the fence
    // above the quartile.
    for (const Cell& x : xs) {
        if (BreakPressed() != 0) return kErrBreak;
        if (IsValueBetween(&fence, &quartile, &x) == 1 && IsValueBetween(&fence, end, &x) == 1) *end = x;
    }
    return 0;
}

// Creates the work list of the given values in increasing order, each value
// once (the first met of equal ones, as InsertSortedUnique keeps it); no list
// when there are none. One sort and one write in place of an ordered insert
// per value.
int StoreSortedUnique(int number, std::vector<Cell>* values)
{
    // With no outliers the list is not even created, so readers must expect it to be absent.
    if (values->empty()) return 0;
    // The sort must be stable: it keeps equal values in the order they were met, which lets the
    // loop below keep the first of them.
    std::stable_sort(values->begin(), values->end(), [](const Cell& a, const Cell& b) { return Less(a, b) == 1; });
    std::vector<complex_bcd> kept;
    kept.reserve(values->size());
    for (const Cell& x : *values) {
        // Equal values are neighbours after the sort, so comparing with the last one kept is
        // enough.
        if (!kept.empty() && RealIsEqual(&kept.back().re, &x) == 1) continue;
        complex_bcd v{};
        v.re = x;
        kept.push_back(v);
    }
    return ListCreateFromValues(kFile, number, kept.data(), static_cast<int>(kept.size())) == 0 ? 0 : int{kErrMemory};
}

int CollectOutliers(int k, const std::vector<Cell>& xs, const std::array<Cell, 4>& bounds)
{
    const Cell &minX = bounds[0], &low = bounds[1], &high = bounds[2], &maxX = bounds[3];
    std::vector<Cell> below, above;
    for (const Cell& x : xs) {
        if (BreakPressed() != 0) return kErrBreak;
        // Both comparisons are strict. With minX = -20 and a low fence of -5, -12 is collected
        // while -20 and -5 are not. If the fence lies at or below minX, no value can pass.
        if (Less(minX, x) == 1 && Less(x, low) == 1) below.push_back(x);
        if (Less(high, x) == 1 && Less(x, maxX) == 1) above.push_back(x);
    }
    if (const int rc = StoreSortedUnique(Base(k) + 1, &below); rc != 0) return rc;
    return StoreSortedUnique(Base(k) + 2, &above);
}

int BuildBoxPlotOutliers(int k, const StatGraphRecord* record)
{
    // The five numbers go to the work list first and are read back from there, so the list is
    // already in place for the two insertions further down.
    if (const int rc = BoxPlotFiveNumbers(k, record); rc != 0) return rc;
    std::array<Cell, 5> five{};
    for (int i = 0; i < 5; ++i)
        if (const int rc = GraphListValue(i + 1, k, &five[static_cast<std::size_t>(i)]); rc != 0) return rc;
    const Cell &minX = five[0], &q1 = five[1], &q3 = five[3], &maxX = five[4];
    Cell low = Zero(), high = Zero();
    Fences(q1, q3, &low, &high);
    if (const int code = CellError(low); code != 0) return code;
    if (const int code = CellError(high); code != 0) return code;
    std::vector<Cell> xs;
    if (const int rc = ReadData(record->xList, &xs); rc != 0) return rc;
    Cell lowEnd = minX, highEnd = maxX;
    // When the fence lies at or beyond the extreme, no datum is outside it and the whisker ends at
    // the extreme itself. Only otherwise is the data searched.
    if (RealIsLessEqual(&low, &minX) != 1)
        if (const int rc = WhiskerEnd(xs, low, q1, &lowEnd); rc != 0) return rc;
    if (RealIsLessEqual(&maxX, &high) != 1)
        if (const int rc = WhiskerEnd(xs, high, q3, &highEnd); rc != 0) return rc;
    // The order of these two insertions matters. Position 2 moves Q1 to maxX up to 3 to 6, and
    // position 6 then puts the high end just before maxX, which becomes element 7. Done the other
    // way round, the high end would land after maxX.
    if (const int rc = InsertElement(Base(k), 2, lowEnd); rc != 0) return rc;
    if (const int rc = InsertElement(Base(k), 6, highEnd); rc != 0) return rc;
    return CollectOutliers(k, xs, {minX, low, high, maxX});
}

// base + j·width, noise-cleaned.
int StepBound(const Cell& base, int j, const Cell& width, Cell* out)
{
    // Each bound is computed from the base and not from the bound before it, so rounding errors do
    // not add up over many classes.
    const Cell factor = Small(static_cast<std::int16_t>(j));
    Cell step = Zero();
    StatRealMul(&factor, &width, &step);
    StatRealAdd(&base, &step, out);
    return CellError(*out);
}

// The lower bounds of the classes and the upper bound of the last one: start
// + j·width until a lower bound reaches maxX, at most 126 classes.
int ClassBounds(const Cell& start, const Cell& width, const Cell& maxX, std::vector<Cell>* bounds)
{
    // With start 0, width 10 and maxX 25 the bounds become 0, 10, 20, 30, 40, and the loop ends
    // when the lower bound 30 reaches 25. With maxX 20 they end at 30. Classes exclude their upper
    // bound, so a datum equal to maxX needs a class that begins at or below it and ends above it.
    bounds->assign(1, start);
    for (int j = 1;; ++j) {
        Cell upper = Zero();
        if (const int rc = StepBound(start, j, width, &upper); rc != 0) return rc;
        const Cell lower = bounds->back();
        bounds->push_back(upper);
        if (RealIsGreaterEqual(&lower, &maxX) == 1) return 0;
        // This also ends the loop for a zero or negative width, whose bounds never climb to a maxX
        // above start.
        if (j + 1 > kHistogramMaxClasses) return kErrMath;
    }
}

// The lower bound belongs to the class and the upper one does not, so a value on a shared bound
// counts once, in the higher class.
bool InClass(const std::vector<Cell>& bounds, std::size_t c, const Cell& x)
{
    return RealIsLessEqual(&bounds[c], &x) == 1 && RealIsLess(&x, &bounds[c + 1]) == 1;
}

// The class of x among classes 0..count-1, or -1. Strictly rising bounds
// (every width above 0) make the classes disjoint and are searched by halves;
// any other bounds are tried class by class.
int ClassOf(const std::vector<Cell>& bounds, bool rising, const Cell& x)
{
    // There is one bound more than there are classes, and ClassBounds returns at least two bounds,
    // so count is at least 1.
    const std::size_t count = bounds.size() - 1;
    if (!rising) {
        for (std::size_t c = 0; c < count; ++c)
            if (InClass(bounds, c, x)) return static_cast<int>(c);
        return -1;
    }
    std::size_t low = 0, high = count;  // the class lies in [low, high)
    while (high - low > 1) {
        const std::size_t mid = (low + high) / 2;
        // With bounds 0, 10, 20, 30, 40 and x = 25, mid 2 raises low to 2, then mid 3 lowers high
        // to 3, which leaves class 2.
        if (RealIsLessEqual(&bounds[mid], &x) == 1)
            low = mid;
        else
            high = mid;
    }
    // The search always ends on some class, even for x below the first bound or at or above the
    // last, so membership is tested once more.
    return InClass(bounds, low, x) ? static_cast<int>(low) : -1;
}

bool Rising(const std::vector<Cell>& bounds)
{
    // The bounds themselves are compared, not the sign of the width, because a tiny width added to
    // a large start can round to the same number.
    for (std::size_t c = 0; c + 1 < bounds.size(); ++c)
        if (RealIsLess(&bounds[c], &bounds[c + 1]) != 1) return false;
    return true;
}

// The frequencies of each class summed in list order: one pass over the data.
int CountClasses(const StatGraphRecord* record, int n, const std::vector<Cell>& bounds, std::vector<Cell>* counts)
{
    counts->assign(bounds.size() - 1, Zero());
    const bool rising = Rising(bounds);
    // Without a frequency list each datum counts as one.
    const Cell one = Small(1);
    for (int i = 1; i <= n; ++i) {
        if (BreakPressed() != 0) return kErrBreak;
        Cell x{};
        if (const int rc = StatListValue(0, record->xList, i, &x); rc != 0) return rc;
        const int c = ClassOf(bounds, rising, x);
        // A value outside every class is skipped before its frequency is read, so a bad frequency
        // there raises no error.
        if (c < 0) continue;
        Cell f = one;
        if (record->freqList != 0)
            if (const int rc = StatListValue(0, record->freqList, i, &f); rc != 0) return rc;
        Cell& count = (*counts)[static_cast<std::size_t>(c)];
        const Cell sum = count;
        StatRealAdd(&sum, &f, &count);
        if (const int code = CellError(count); code != 0) return code;
    }
    return 0;
}

int StoreList(int number, const std::vector<Cell>& cells, std::size_t count)
{
    // The caller passes count separately because the bounds vector holds one extra entry, the last
    // upper bound, which is not stored.
    if (ListCreateReplace(kFile, number, static_cast<int>(count)) != 0) return kErrMemory;
    for (std::size_t i = 0; i < count; ++i)
        if (const int rc = SetElement(number, static_cast<int>(i) + 1, cells[i]); rc != 0) return rc;
    return 0;
}

int BuildHistogramClasses(int k, const StatGraphRecord* record, const Cell& start, const Cell& width)
{
    const int n = ListGetSize(0, record->xList);
    // The lengths must agree before any counting, since CountClasses reads both lists with the
    // same index.
    if (record->freqList != 0 && ListGetSize(0, record->freqList) != n) return kErrDimension;
    complex_bcd maxValue{};
    if (const int rc = StatListMaxValue(record->xList, &maxValue); rc != 0) return rc;
    std::vector<Cell> bounds, counts;
    if (const int rc = ClassBounds(start, width, maxValue.re, &bounds); rc != 0) return rc;
    if (const int rc = CountClasses(record, n, bounds, &counts); rc != 0) return rc;
    // Both lists get the same length, which GraphListScan relies on when it scans the second list
    // by the length of the first.
    if (const int rc = StoreList(Base(k), bounds, counts.size()); rc != 0) return rc;
    return StoreList(Base(k) + 1, counts, counts.size());
}

int ReadBound(int k, int side, Cell* extreme, Cell* fence)
{
    std::array<Cell, 7> seven{};
    if (GraphListLength(k) != 7) return kErrDimension;
    for (int i = 0; i < 7; ++i)
        if (const int rc = GraphListValue(i + 1, k, &seven[static_cast<std::size_t>(i)]); rc != 0) return rc;
    Cell low = Zero(), high = Zero();
    // Indexes 2 and 4 are Q1 and Q3 in the seven-number layout. The fences are not stored, so they
    // are worked out again here.
    Fences(seven[2], seven[4], &low, &high);
    *extreme = side == 0 ? seven[0] : seven[6];
    *fence = side == 0 ? low : high;
    return CellError(*fence);
}

int Sort(int number, int n)
{
    complex_bcd ref{};
    if (StatListRef(kFile, number, &ref) != 0) return kErrMemory;
    return HeapSortList(n, RefCellHandle(&ref.re)) != 0 ? int{kErrBreak} : 0;
}

int BuildNormalScores(int xList, int sorted, int scores)
{
    complex_bcd ref{};
    if (CurrentStatListRef(xList, &ref) != 0) return kErrMemory;
    if (ListIsReal(0, xList) != 1) return kErrComplexInList;
    const int n = ListGetSize(0, xList);
    // The data are copied and only the copy is sorted, so the user's list keeps its order.
    if (ListCreateReplace(kFile, sorted, n) != 0) return kErrMemory;
    for (int i = 1; i <= n; ++i) {
        if (BreakPressed() != 0) return kErrBreak;
        Cell x{};
        if (const int rc = StatListValue(0, xList, i, &x); rc != 0) return rc;
        if (const int rc = SetElement(sorted, i, x); rc != 0) return rc;
    }
    if (const int rc = Sort(sorted, n); rc != 0) return rc;
    if (ListCreateReplace(kFile, scores, n) != 0) return kErrMemory;
    // A score depends only on n and the position i, not on the datum. It matches the i-th value of
    // the sorted list, so the two lists are read as pairs.
    for (int i = 1; i <= n; ++i) {
        if (BreakPressed() != 0) return kErrBreak;
        Cell p = Zero(), z = Zero();
        if (const int rc = PlottingPosition(n, i, &p); rc != 0) return rc;
        if (const int rc = InverseNormalForPlot(&p, &z); rc != 0) return rc;
        if (const int rc = SetElement(scores, i, z); rc != 0) return rc;
    }
    return 0;
}

int Scan(int number, int count, int largest, Cell* out)
{
    if (count <= 0) return kErrMemory;
    Cell kept{};
    // The last element is the starting candidate, which is why an empty list has to be refused
    // first.
    if (const int rc = StatListValue(kFile, number, count, &kept); rc != 0) return rc;
    for (int i = count - 1; i >= 1; --i) {
        if (BreakPressed() != 0) return kErrBreak;
        Cell next{};
        if (const int rc = StatListValue(kFile, number, i, &next); rc != 0) return rc;
        const int better = largest != 0 ? RealIsGreater(&next, &kept) : RealIsLess(&next, &kept);
        if (better == 1) kept = next;
    }
    *out = kept;
    return 0;
}

int List2Extreme(int k, int mode, Cell* out)
{
    complex_bcd v{};
    if (const int rc = ListExtreme(mode, kFile, Base(k) + 1, &v); rc != 0) return rc;
    if (ValueIsComplex(&v) == 1) return kErrComplexInList;
    *out = v.re;
    return 0;
}

} // namespace stat_graph_data

int BoxPlotFiveNumbers(int k, const StatGraphRecord* record)
{
    using namespace stat_graph_data;
    std::array<Cell, 5> five{};
    if (const int rc = StatFiveNumbers(record->xList, record->freqList, five.data()); rc != 0) return Finish(k, rc);
    return Finish(k, StoreCells(Base(k), five));
}

int BoxPlotOutliers(int k, const StatGraphRecord* record)
{
    // Old outlier lists must go first: a plot without outliers creates none, so those of an
    // earlier plot would otherwise still be there.
    DeleteGraphWorkLists(k);
    return stat_graph_data::Finish(k, stat_graph_data::BuildBoxPlotOutliers(k, record));
}

int IsExtremeOutlier(int k, int side)
{
    oneside_bcd extreme{}, fence{};
    if (stat_graph_data::ReadBound(k, side, &extreme, &fence) != 0) return 0;
    // An extreme lying exactly on its fence is not an outlier, in line with the strict tests in
    // CollectOutliers.
    const int beyond = side == 0 ? RealIsLess(&extreme, &fence) : RealIsLess(&fence, &extreme);
    return beyond == 1 ? 1 : 0;
}

int InsertSortedUnique(int number, const oneside_bcd* value)
{
    using namespace stat_graph_data;
    const int n = ListGetSize(kFile, number);
    // The default position appends. Inserting 7 into 3, 5, 9 stops at the 9, so 7 goes in at
    // position 3. Stopping at the first larger element is valid only because the list is already
    // ascending.
    int at = n + 1;
    for (int i = 1; i <= n; ++i) {
        if (BreakPressed() != 0) return kErrBreak;
        Cell c{};
        if (StatListValue(kFile, number, i, &c) != 0) return kErrMemory;
        if (RealIsEqual(&c, value) == 1) return 0;
        if (RealIsGreater(&c, value) == 1) {
            at = i;
            break;
        }
    }
    return InsertElement(number, at, *value);
}

int NormalProbabilityLists(int k, const StatGraphRecord* record)
{
    DeleteGraphWorkLists(k);
    if (ListGetSize(0, record->xList) <= 0) return kErrDimension;
    const int base = stat_graph_data::Base(k);
    return stat_graph_data::Finish(k, NormalScores(record->xList, base, base + 1));
}

int NormalScores(int xList, int sorted, int scores)
{
    return stat_graph_data::BuildNormalScores(xList, sorted, scores);
}

int PlottingPosition(int n, int i, oneside_bcd* out)
{
    using namespace stat_graph_data;
    if (BreakPressed() != 0) return kErrBreak;
    // For n = 4 the positions are 0.125, 0.375, 0.625 and 0.875. Taking the middle of each step
    // keeps p strictly inside 0 to 1, away from the infinite quantiles. Both 2i - 1 and 2n must
    // fit in 16 bits.
    const Cell top = Small(static_cast<std::int16_t>(2 * i - 1));
    const Cell bottom = Small(static_cast<std::int16_t>(2 * n));
    RealDivide(&top, &bottom, out);
    return CellError(*out);
}

int InverseNormalForPlot(const oneside_bcd* p, oneside_bcd* out)
{
    using namespace stat_graph_data;
    const Cell zero = Zero(), one = Small(1);
    if (RealIsLess(p, &zero) == 1 || RealIsGreater(p, &one) == 1) {
        MakeErrorValue(kErrMath, out);
        return kErrMath;
    }
    const Cell q = Of(RealSubtractClean, one, *p);
    return InverseNormalApprox(&q, p, out);
}

int InverseNormalApprox(const oneside_bcd* q, const oneside_bcd* p, oneside_bcd* out)
{
    using namespace stat_graph_data;
    static const char* const kCoefficients[11] = {
        "6.936233982E-13", "3.657763036E-11", "-3.231081277E-9", "8.360937017E-8",
        "-1.04527497E-6",  "5.824238515E-6",  "6.841218299E-6",  "-2.250947176E-4",
        "-8.364353589E-4", "3.706987906E-2",  "1.570796288"};
    if (BreakPressed() != 0) return kErrBreak;
    const Cell four = Small(4);
    // The product 4pq is the same for p and 1 - p, so the series yields only the size of the
    // quantile and the sign is chosen at the end.
    const Cell product = Of(RealMultiply, Of(RealMultiply, four, *p), *q);
    const Cell t = Of(RealNegate, Of(RealLn, product));
    Cell acc = Of(RealMultiply, Text(kCoefficients[0]), t);
    // The coefficients run from the highest power down, and every step ends with a multiplication
    // by t, so there is no constant term. At p = 0.5 the product is 1, t is 0 and the result is
    // exactly 0.
    for (int i = 1; i <= 10; ++i) acc = Of(RealMultiply, Of(RealAddClean, acc, Text(kCoefficients[i])), t);
    acc = Of(RealSqrt, acc);
    // On failure the caller gets the error both as the return code and as the error value in out.
    if (const int code = CellError(acc); code != 0) {
        *out = acc;
        return code;
    }
    const Cell half = Text("0.5");
    *out = RealIsGreaterEqual(q, &half) == 1 ? Of(RealNegate, acc) : acc;
    return 0;
}

int NormalDistParams(int k, const StatGraphRecord* record, oneside_bcd* minX, oneside_bcd* maxX)
{
    using namespace stat_graph_data;
    DeleteGraphWorkLists(k);
    complex_bcd v{};
    if (const int rc = StatListMinValue(record->xList, &v); rc != 0) return rc;
    *minX = v.re;
    if (const int rc = StatListMaxValue(record->xList, &v); rc != 0) return rc;
    *maxX = v.re;
    complex_bcd sums[6] = {};
    if (const int rc = StatListSums(record->xList, record->freqList, sums); rc != 0) return rc;
    const std::array<Cell, 2> params{sums[1].re, sums[4].re};
    // Both cells are tested before anything is stored, so no error value gets into the work list.
    // By then minX and maxX are already set, so the caller must look at the return code.
    for (const Cell& c : params)
        if (const int code = CellError(c); code != 0) return code;
    return Finish(k, StoreCells(Base(k), params));
}

int GetNormalDistParams(int k, oneside_bcd* mean, oneside_bcd* deviation)
{
    if (const int rc = GraphListValue(1, k, mean); rc != 0) return rc;
    return GraphListValue(2, k, deviation);
}

int HistogramClasses(int k, const StatGraphRecord* record, const oneside_bcd* start, const oneside_bcd* width)
{
    DeleteGraphWorkLists(k);
    return stat_graph_data::Finish(k, stat_graph_data::BuildHistogramClasses(k, record, *start, *width));
}

int ExtendHistogramClasses(int k, const oneside_bcd* bound, const oneside_bcd* width)
{
    using namespace stat_graph_data;
    int j = GraphListLength(k);
    Cell b0 = Zero();
    if (const int rc = GraphListLast(k, &b0); rc != 0) return rc;
    Cell limit = Zero();
    // With last lower bound 30, width 10 and bound 65 the limit is 55. The loop appends 40, 50 and
    // 60 and stops, as the class from 60 to 70 covers 65.
    StatRealSub(bound, width, &limit);
    if (const int code = CellError(limit); code != 0) return code;
    Cell last = b0;
    for (int i = 1; RealIsLess(&last, &limit) == 1; ++i) {
        if (BreakPressed() != 0) return kErrBreak;
        // Besides a full list, this stops a width of zero, with which the last bound would never
        // reach the limit.
        if (j >= kListMaxElements) return kErrMemory;
        if (const int rc = StepBound(b0, i, *width, &last); rc != 0) return rc;
        ++j;
        // Each new bound gets a zero frequency at the same index, which keeps the two lists
        // equally long.
        if (InsertElement(Base(k), j, last) != 0 || InsertElement(Base(k) + 1, j, Zero()) != 0) return kErrMemory;
    }
    return 0;
}

int GraphListScan(int k, oneside_bcd* out, int mode)
{
    // The tens digit of mode picks the list and the units digit the direction: mode 11 for graph 3
    // scans list 31 for its largest element.
    const int list = stat_graph_data::Base(k) + (mode >= 10 ? 1 : 0);
    return stat_graph_data::Scan(list, GraphListLength(k), mode % 10, out);
}

int GraphListMax(int k, oneside_bcd* out) { return GraphListScan(k, out, 1); }
int GraphListMin(int k, oneside_bcd* out) { return GraphListScan(k, out, 0); }
int GraphList2Max(int k, oneside_bcd* out) { return GraphListScan(k, out, 11); }
int GraphList2Min(int k, oneside_bcd* out) { return GraphListScan(k, out, 10); }
// The mode passed here has the opposite sense to GraphListScan: 0 asks for the largest and 1 for
// the smallest.
int GraphList2Largest(int k, oneside_bcd* out) { return stat_graph_data::List2Extreme(k, 0, out); }
int GraphList2Smallest(int k, oneside_bcd* out) { return stat_graph_data::List2Extreme(k, 1, out); }

int GraphListValue(int i, int k, oneside_bcd* out) { return StatListValue(kStatWorkListFile, 10 * k, i, out); }
int GraphList2Value(int i, int k, oneside_bcd* out) { return StatListValue(kStatWorkListFile, 10 * k + 1, i, out); }
int GraphList3Value(int i, int k, oneside_bcd* out) { return StatListValue(kStatWorkListFile, 10 * k + 2, i, out); }
// The Item readers take the graph first and the index second, the Value readers the reverse. Both
// are plain ints, so the compiler does not notice a swap.
int GraphListItem(int k, int i, oneside_bcd* out) { return GraphListValue(i, k, out); }
int GraphList2Item(int k, int i, oneside_bcd* out) { return GraphList2Value(i, k, out); }
int GraphListLength(int k) { return ListGetSize(kStatWorkListFile, 10 * k); }
int GraphList2Length(int k) { return ListGetSize(kStatWorkListFile, 10 * k + 1); }
int GraphList3Length(int k) { return ListGetSize(kStatWorkListFile, 10 * k + 2); }

int GraphListLast(int k, oneside_bcd* out) { return GraphListValue(GraphListLength(k), k, out); }
