// The Med-Med line: preparation of the kept points, the cut into three
// groups, the medians with and without counts, the slope and intercept.
#include "calcsys/stat/MedMedLine.h"
#include "calcsys/stat/DistCellMath.h"

#include "calcsys/eval/EvalErrors.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/HeapSorts.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/numbers/FreqCounts.h"
#include "calcsys/stat/LeastSquaresFits.h"

#include <cstring>
#include <vector>

namespace med_med_line {
namespace {

constexpr std::uint32_t kCellBytes = sizeof(oneside_bcd);
// The slope, the intercept and the three summary points as x, y pairs: 2 + 6 cells.
constexpr int kResultLength = 8;

using dist_cell_math::IsZero;
using dist_cell_math::Zero;

// Equal x values: the decimal forms equal over sign, exponent and all 15
// digits (bytes 0-8), a fraction converted first.
bool SameX(const oneside_bcd& a, const oneside_bcd& b)
{
    oneside_bcd da = Zero(), db = Zero();
    FractionToDecimal(&a, &da);
    FractionToDecimal(&b, &db);
    return std::memcmp(da.b, db.b, 9) == 0;
}

// Stores the error as the result, with the imaginary part zeroed, and returns 0, so that a caller
// can end with `return Fail(...)`.
int Fail(unsigned code, complex_bcd* result)
{
    MakeErrorResult(code, result);
    std::memset(result->im.b, 0, sizeof result->im.b);
    return 0;
}

// The work arrays: x, y (only for a y list other than x) and the counts.
struct Work {
    McsHandle x = kNullHandle, y = kNullHandle, f = kNullHandle, scratch = kNullHandle, scratchF = kNullHandle;
    // Releases the five handles however the regression ends. A copy of a Work would release them a
    // second time, so it is passed by pointer or reference.
    ~Work()
    {
        for (McsHandle h : {x, y, f, scratch, scratchF}) HandleHeapFree(h);
    }
    static oneside_bcd* Cells(McsHandle h) { return reinterpret_cast<oneside_bcd*>(HandleHeapBlock(h)); }
};

// A stretch of equal x values that a cut falls in or beside. It covers the indexes lo + 1 to hi -
// 1, so lo can be -1 and hi can be n.
struct Run {
    std::int64_t low = 0, high = 0; // the shares below and above the cut
    int lo = 0, hi = 0;             // last index before the run, first after it
};

// Widens the run over [first, last] across equal neighbours.
Run Widen(const oneside_bcd* x, const std::vector<std::uint32_t>& count, int n, int first, int last,
          std::int64_t low, std::int64_t high)
{
    // The caller passes the shares of [first, last] itself. Equal points further down then add
    // their counts to low and those further up to high, which relies on x being sorted.
    Run r{low, high, first - 1, last + 1};
    while (r.lo >= 0 && SameX(x[r.lo], x[first])) r.low += count[r.lo--];
    while (r.hi < n && SameX(x[r.hi], x[last])) r.high += count[r.hi++];
    return r;
}

// x[s..e) median: with counts in units of count, without them by position.
oneside_bcd Median(const oneside_bcd* x, const std::uint16_t* counts, int s, int e)
{
    oneside_bcd half = Zero(), sum = Zero(), out = Zero();
    RealHalf(&half);
    auto mean = [&](int i) {
        RealAddClean(&x[i], &x[i + 1], &sum);
        return *RealMultiply(&sum, &half, &out);
    };
    // Five points give the element at s + 2; four give the mean of those at s + 1 and s + 2.
    if (counts == nullptr) {
        const int m = e - s;
        if (m % 2 == 1) return x[s + m / 2];
        return mean(s + m / 2 - 1);
    }
    std::int64_t w = 0;
    for (int i = s; i < e; ++i) w += counts[i];
    // h counts down the weight of the lower half. Counts 2, 1, 3 give w = 6 and h = 3, then 1,
    // then 0 at the second value: the middle lies between the second and third values, so their
    // mean is taken. Counts 2, 3 give w = 5 and h = 2, then 0 at the first value, and the odd
    // total makes the second value the median.
    std::int64_t h = w / 2;
    for (int i = s; i < e; ++i) {
        h -= counts[i];
        // Below 0 the middle falls inside this value's own count, so no mean is needed.
        if (h < 0) return x[i];
        if (h == 0) return w % 2 == 0 ? mean(i) : x[i + 1];
    }
    // Reached only for an empty range, because w / 2 is less than any positive w.
    return x[e - 1];
}

// The y median of a group: its y values (with their counts) copied and
// sorted by themselves.
int GroupYMedian(const Work& work, const oneside_bcd* y, const std::uint16_t* counts, const oneside_bcd* f, int s,
                 int e, oneside_bcd* out)
{
    // The scratch arrays hold as many cells as there are kept points, so any group fits. Sorting y
    // in its own array would break its pairing with x, which later groups still need.
    oneside_bcd* ys = Work::Cells(work.scratch);
    oneside_bcd* fs = Work::Cells(work.scratchF);
    const int m = e - s;
    std::vector<std::uint16_t> sortedCounts;
    for (int i = 0; i < m; ++i) {
        ys[i] = y[s + i];
        if (f != nullptr) fs[i] = f[s + i];
    }
    // The frequencies move with their y values.
    const int stopped = f != nullptr ? HeapSort2Lists(m, work.scratch, work.scratchF) : HeapSortList(m, work.scratch);
    if (stopped != 0) return kErrBreak;
    // The counts passed in follow the x order, so they only tell that frequencies exist; the ones
    // used are read again from the sorted cells.
    if (counts != nullptr)
        for (int i = 0; i < m; ++i) sortedCounts.push_back(GetFreqCount(&fs[i]));
    *out = Median(ys, counts != nullptr ? sortedCounts.data() : nullptr, 0, m);
    return 0;
}

// Copies the kept points (frequency not 0) into the work arrays: 0 or an
// error number; n and total receive the kept count and the count total.
int Prepare(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, bool sameList, Work* work, int* n,
            std::uint32_t* total)
{
    const int all = RegressionListCount(x);
    const oneside_bcd* xs = RegressionListCells(x);
    const oneside_bcd* ys = RegressionListCells(y);
    const oneside_bcd* fs = freq != nullptr ? RegressionListCells(freq) : nullptr;
    int kept = 0;
    // Counted first, so that the arrays get their exact size. The copy loop below must skip by the
    // same test, or k would not end at kept.
    for (int i = 0; i < all; ++i)
        if (fs == nullptr || !IsZero(fs[i])) ++kept;
    if (kept < 3) return kErrMath;
    const std::uint32_t bytes = static_cast<std::uint32_t>(kept) * kCellBytes;
    // Each handle goes straight into the Work, so a return after a failed allocation leaves the
    // others to its destructor.
    work->x = HandleHeapAlloc(bytes);
    if (!sameList) work->y = HandleHeapAlloc(bytes);
    if (fs != nullptr) work->f = HandleHeapAlloc(bytes);
    work->scratch = HandleHeapAlloc(bytes);
    work->scratchF = HandleHeapAlloc(bytes);
    if (work->x == kNullHandle || (!sameList && work->y == kNullHandle) || (fs != nullptr && work->f == kNullHandle) ||
        work->scratch == kNullHandle || work->scratchF == kNullHandle)
        return kErrMemory;
    int k = 0;
    for (int i = 0; i < all; ++i) {
        if (fs != nullptr && IsZero(fs[i])) continue;
        Work::Cells(work->x)[k] = xs[i];
        if (!sameList) Work::Cells(work->y)[k] = ys[i];
        if (fs != nullptr) Work::Cells(work->f)[k] = fs[i];
        ++k;
    }
    *n = kept;
    *total = static_cast<std::uint32_t>(kept);
    // Without frequencies the total stays at one per point. With them the cells are converted in
    // place, and GetFreqCount later reads the converted cells.
    if (fs != nullptr) {
        const int rc = FreqListToCounts(Work::Cells(work->f), Work::Cells(work->f), static_cast<std::uint16_t>(kept), total);
        if (rc != 0) return rc;
    }
    return 0;
}

// Orders the points by x and carries y and the frequencies along, so that one index means the same
// point in every array.
int SortPoints(const Work& work, int n, bool sameList, bool counts)
{
    int stopped;
    if (sameList)
        stopped = counts ? HeapSort2Lists(n, work.x, work.f) : HeapSortList(n, work.x);
    else
        stopped = counts ? HeapSortLists(n, work.x, work.y, work.f) : HeapSort2Lists(n, work.x, work.y);
    return stopped != 0 ? int(kErrBreak) : 0;
}

// a_raw, element 0 and element 1 from the summary points m[0..5].
int SlopeAndIntercept(const oneside_bcd* m, oneside_bcd* a, oneside_bcd* b)
{
    oneside_bcd dy = Zero(), dx = Zero(), raw = Zero();
    RealSubtractClean(&m[5], &m[1], &dy); // y3 - y1
    RealSubtractClean(&m[4], &m[0], &dx);     // x3 - x1
    // Equal outer x medians make dx zero, and the error value of this division is caught by the
    // check on a. The intercept uses raw, not the noise-cleaned a.
    RealDivide(&dy, &dx, &raw);
    FractionToDecimal(&raw, a);
    RealCleanNoise(a, a);
    if (ValueErrorCode(a) != 0) return kErrMath;
    oneside_bcd t1 = Zero(), u = Zero(), t2 = Zero(), s = Zero(), three = Zero(), out = Zero();
    IntToValue(3, &three);
    // The outer points share one intercept, u = y1 - raw·x1, so the mean is (2u + y2 - raw·x2)/3.
    // It is formed as (2(raw·x2 + u) + y2)/3 - raw·x2. For (1,2), (2,5), (3,6): raw = 2, u = 0,
    // and 13/3 - 4 = 1/3, the mean of 0, 1 and 0.
    RealMultiply(&raw, &m[0], &t1);
    RealSubtractClean(&m[1], &t1, &u);
    RealMultiply(&raw, &m[2], &t2);
    RealAddClean(&t2, &u, &s);
    RealAddClean(&s, &s, &s);
    RealAddClean(&s, &m[3], &s);
    RealDivide(&s, &three, &s);
    RealSubtractClean(&s, &t2, &out);
    FractionToDecimal(&out, b);
    RealCleanNoise(b, b);
    return ValueErrorCode(b) != 0 ? int(kErrMath) : 0;
}

} // namespace
} // namespace med_med_line

// Finds each cut by adding counts inwards from its own end. Equal x values are never split: a run
// on a cut goes whole to the side holding its larger share.
int MedMedBoundaries(const oneside_bcd* x, const std::uint16_t* counts, int n, std::uint32_t total, int* b1, int* b2)
{
    using med_med_line::Run;
    using med_med_line::SameX;
    using med_med_line::Widen;
    std::vector<std::uint32_t> count(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) count[i] = counts != nullptr ? counts[i] : 1u;
    const std::int64_t N = total;
    // T is the size of each outer group. A remainder of 1 goes to the middle (7 gives 2, 3, 2) and
    // a remainder of 2 to the outer groups (8 gives 3, 2, 3).
    const std::int64_t T = N / 3 + (N % 3 == 2 ? 1 : 0);
    const bool outerLarger = N % 3 == 2;
    // Boundary 1, from the bottom.
    std::int64_t sum = 0;
    int j = 0;
    for (; j < n; ++j) {
        sum += count[j];
        if (sum >= T) break;
    }
    if (j >= n) return kErrMath;
    Run r;
    bool done = false;
    if (sum == T) {
        // The cut falls exactly between j and t, and stands unless those two have equal x.
        const int t = j + 1;
        if (t >= n) return kErrMath;
        if (!SameX(x[t], x[t - 1])) {
            *b1 = t;
            done = true;
        } else {
            r = Widen(x, count, n, t, t, 0, count[t]);
        }
    } else {
        // The cut passes through point j, with sum - T of its count above it. Counts 1, 4, 1 have
        // T = 2 and stop at j = 1 with sum 5: 1 below, 3 above, so the point goes to group 2 and
        // b1 is 1.
        r = Widen(x, count, n, j, j, count[j] - (sum - T), sum - T);
    }
    if (!done) {
        if (r.hi >= n) return kErrMath;
        // lo + 1 moves the run up into group 2 and hi keeps it in group 1. Equal shares go to the
        // middle when the outer groups are the larger ones, otherwise to group 1.
        if (r.low < r.high) *b1 = r.lo + 1;
        else if (r.low > r.high) *b1 = r.hi;
        else *b1 = outerLarger ? r.lo + 1 : r.hi;
    }
    // Boundary 2, from the top.
    sum = 0;
    int t = n - 1;
    for (; t >= 0; --t) {
        sum += count[t];
        if (sum >= T) break;
    }
    if (t < 0) return kErrMath;
    done = false;
    if (sum == T) {
        if (t < 1) return kErrMath;
        if (!SameX(x[t], x[t - 1])) {
            *b2 = t;
            done = true;
        } else {
            r = Widen(x, count, n, t, t, 0, count[t]);
        }
    } else {
        // Counting from the top, the excess sum - T lies below the cut, so the shares are the
        // other way round from boundary 1.
        r = Widen(x, count, n, t, t, sum - T, count[t] - (sum - T));
    }
    if (!done) {
        if (r.lo < 0) return kErrMath;
        // Here lo + 1 puts the run in group 3 and hi leaves it in group 2.
        if (r.low < r.high) *b2 = r.lo + 1;
        else if (r.low > r.high) *b2 = r.hi;
        else *b2 = outerLarger ? r.hi : r.lo + 1;
    }
    // Moving a run can use up a group. For x = 1, 1, 1, 2, 3 the run of ones goes whole to group
    // 1, b1 and b2 are both 3, and the middle is empty.
    if (*b1 == *b2 || *b1 == 0 || *b2 == n) return kErrMath;
    return 0;
}

// Returns 1 with the result list, or 0 with an error value in result.
int MedMedRegression(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, complex_bcd* result)
{
    using namespace med_med_line;
    BreakEnable();
    if (ValueIsComplex(x) != 0 || ValueIsComplex(y) != 0 || (freq != nullptr && ValueIsComplex(freq) != 0))
        return Fail(kErrComplexInList, result);
    const int all = RegressionListCount(x);
    // Prepare reads all the lists by the length of x, so the lengths must agree first.
    if (RegressionListCount(y) != all || (freq != nullptr && RegressionListCount(freq) != all))
        return Fail(kErrDimension, result);
    if (all < 3) return Fail(kErrMath, result);
    // When x and y are the same list, the y array and the y medians are skipped and each x median
    // serves as both.
    const bool sameList = RefCellHandle(&x->re) == RefCellHandle(&y->re);
    Work work;
    int n = 0;
    std::uint32_t total = 0;
    int rc = Prepare(x, y, freq, sameList, &work, &n, &total);
    if (rc == 0) rc = SortPoints(work, n, sameList, freq != nullptr);
    if (rc != 0) return Fail(static_cast<unsigned>(rc), result);
    const oneside_bcd* xs = Work::Cells(work.x);
    const oneside_bcd* ys = sameList ? xs : Work::Cells(work.y);
    const oneside_bcd* fs = freq != nullptr ? Work::Cells(work.f) : nullptr;
    // Read after the sort, so counts[i] belongs to xs[i].
    std::vector<std::uint16_t> counts;
    if (fs != nullptr)
        for (int i = 0; i < n; ++i) counts.push_back(GetFreqCount(&fs[i]));
    const std::uint16_t* c = fs != nullptr ? counts.data() : nullptr;
    // Group g is [bounds[g], bounds[g + 1]); the boundary search fills the two inner entries.
    int bounds[4] = {0, 0, 0, n};
    rc = MedMedBoundaries(xs, c, n, total, &bounds[1], &bounds[2]);
    if (rc != 0) return Fail(static_cast<unsigned>(rc), result);
    oneside_bcd m[6]{};
    for (int g = 0; g < 3; ++g) {
        m[2 * g] = Median(xs, c, bounds[g], bounds[g + 1]);
        if (sameList) {
            m[2 * g + 1] = m[2 * g];
        } else {
            rc = GroupYMedian(work, ys, c, fs, bounds[g], bounds[g + 1], &m[2 * g + 1]);
            if (rc != 0) return Fail(static_cast<unsigned>(rc), result);
        }
        if (ValueErrorCode(&m[2 * g]) != 0 || ValueErrorCode(&m[2 * g + 1]) != 0) return Fail(kErrMath, result);
    }
    oneside_bcd a = Zero(), b = Zero();
    rc = SlopeAndIntercept(m, &a, &b);
    if (rc != 0) return Fail(static_cast<unsigned>(rc), result);
    complex_bcd list{};
    if (MakeRegressionList(kResultLength, &list) == 0) return EvalErrMemory(result);
    oneside_bcd* cells = RegressionListCells(&list);
    cells[0] = a;
    cells[1] = b;
    for (int i = 0; i < 6; ++i) cells[2 + i] = m[i];
    *result = list;
    return 1;
}
