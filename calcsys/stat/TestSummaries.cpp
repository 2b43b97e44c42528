// The list summary, the sum of cross deviations, result storing and the
// distribution calls of the tests and intervals.
#include "calcsys/stat/TestSummaries.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/ListStatSums.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/DistRecord.h"
#include "calcsys/stat/NormalDistribution.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TDistributions.h"
#include "calcsys/stat/TestChecks.h"

#include <cstring>
#include <initializer_list>

namespace test_summaries {
namespace {

// Handle-heap buffers freed when the summary ends, whichever way it ends.
struct BufferGuard {
    // Null marks a buffer that was not allocated, which the destructor skips.
    McsHandle data = kNullHandle;
    McsHandle freq = kNullHandle;
    BufferGuard() = default;
    // A copy would free the same handles a second time.
    BufferGuard(const BufferGuard&) = delete;
    BufferGuard& operator=(const BufferGuard&) = delete;
    ~BufferGuard()
    {
        if (freq != kNullHandle) HandleHeapFree(freq);
        if (data != kNullHandle) HandleHeapFree(data);
    }
};

// Copies the list into a new buffer; 0 or the read's error number.
int CopyList(int list, int count, McsHandle* handle, bool frequencies)
{
    *handle = HandleHeapAlloc(static_cast<std::uint32_t>(count) * sizeof(oneside_bcd));
    // The handle is already in the caller's variable when a later read fails, so the caller's
    // guard frees the block and the returns below need no clean-up.
    if (*handle == kNullHandle) return kErrMemory;
    for (int i = 0; i < count; ++i) {
        oneside_bcd v{};
        const int rc = StatListGet(list, i + 1, &v);
        if (rc != 0) return rc;
        if (frequencies) {
            // Frequencies must be non-negative integers; the first one that is not ends the copy
            // with the check's error number.
            const int check = CheckNonNegInteger(&v);
            if (check != 0) return check;
        }
        // The block may move while the list store is read: address it afresh.
        std::memcpy(HandleHeapBlock(*handle) + i * sizeof(oneside_bcd), &v, sizeof v);
    }
    return 0;
}

} // namespace
} // namespace test_summaries

// Copies the lists into heap buffers, wraps these as list values and lets the evaluator's list
// sums compute the figures. The outputs are written only once the sums have succeeded.
int TestListSummary(oneside_bcd* outN, int list, int freqList, oneside_bcd* outMean, oneside_bcd* outSx)
{
    const int k = StatListSize(list);
    if (k < 1) return kErrDimension;
    // Declared before the first copy so that each later return frees what was allocated. The list
    // references below point into these buffers, which therefore have to last until the sums are
    // done.
    test_summaries::BufferGuard buffers;
    int rc = test_summaries::CopyList(list, k, &buffers.data, false);
    if (rc != 0) return rc;
    complex_bcd data;
    std::memset(&data, 0, sizeof data);
    MakeListRef(&data, buffers.data, k, 1);
    ListFigures figures;
    std::memset(&figures, 0, sizeof figures);
    int ok = 0;
    if (freqList == 0) {
        ok = ListSums(&data, &figures);
    } else {
        // Data and frequencies are paired by position, so both lists need the same length.
        if (StatListSize(freqList) != k) return kErrDimension;
        rc = test_summaries::CopyList(freqList, k, &buffers.freq, true);
        if (rc != 0) return rc;
        complex_bcd freq;
        std::memset(&freq, 0, sizeof freq);
        MakeListRef(&freq, buffers.freq, k, 1);
        ok = ListSumsWeighted(&data, &freq, &figures);
    }
    if (ok == 0) {
        // Failed sums may leave their error in the n figure. If there is none, Ma ERROR is
        // returned, so a failure is not mistaken for 0.
        const int code = static_cast<int>(ValueErrorCode(&figures.n));
        return code != 0 ? code : int{kErrMath};
    }
    *outN = figures.n;
    *outMean = figures.mean;
    *outSx = figures.sample;
    // n and the mean have been stored by now even if the deviation is an error value. A caller can
    // get an error number together with these outputs.
    return static_cast<int>(ValueErrorCode(&figures.sample));
}

// Adds up f(x - a)(y - b), with f = 1 when there is no frequency list. For x = 1, 3 and y = 2, 6
// with a = 2 and b = 4 the terms are 2 and 2, so the sum is 4. Passing the same list and centre
// twice gives a sum of squares. Two empty lists give 0.
int SumCrossDeviations(int xList, int yList, int freqList, oneside_bcd a, oneside_bcd b, oneside_bcd* outS)
{
    using namespace dist_cell_math;
    const int size = StatListSize(xList);
    if (size != StatListSize(yList)) return kErrDimension;
    Cell s = Zero();
    for (int i = 1; i <= size; ++i) {
        Cell x{}, y{};
        int rc = StatListGet(xList, i, &x);
        if (rc == 0) rc = StatListGet(yList, i, &y);
        if (rc != 0) return rc;
        Cell term = Mul(Difference(x, a), Difference(y, b));
        if (freqList != 0) {
            Cell f{};
            rc = StatListGet(freqList, i, &f);
            if (rc == 0) rc = CheckNonNegInteger(&f);
            if (rc != 0) return rc;
            term = Mul(term, f);
        }
        s = Add(s, term);
        // Break is polled after each element so that a long list can be interrupted. outS is not
        // written then, nor after a failed read.
        if (BreakPressed() != 0) return kErrBreak;
    }
    StoreTestResult(outS, s);
    return ErrorOf(s);
}

void StoreTestResult(oneside_bcd* field, const oneside_bcd& value)
{
    *field = value;
    // Cleans the stored cell in place; the caller's value stays as it was.
    RealCleanNoise(field, field);
}

// Finds the critical value for a two-sided confidence level. The output is written only on
// success, as in the other distribution calls below.
int TestCriticalZ(const oneside_bcd& level, oneside_bcd* out)
{
    using namespace dist_cell_math;
    NormalDistRecord r;
    std::memset(&r, 0, sizeof r);
    r.angleUnit = 1;
    r.tail = -1;
    Cell zero = Zero();
    // The cells are set to the calculator's zero one by one instead of relying on the cleared
    // bytes.
    for (Cell* c : {&r.c0, &r.c1, &r.c2, &r.c3, &r.c4, &r.c5, &r.c6, &r.c7, &r.c8, &r.c9, &r.c10, &r.c11}) *c = zero;
    // Turns the central level into a cumulative probability: 0.95 becomes 0.95 * 0.5 + 0.5 =
    // 0.975, which leaves 0.025 beyond each limit.
    r.c3 = Add(Mul(level, Half()), Half());
    r.c4 = One();
    const int rc = InvNormalCore(1, &r, &level, 1);
    if (rc == 0) *out = r.c8;
    return rc;
}

namespace test_summaries {
namespace {

// Common starting record for the t, chi-square and F calls, so each of them sets only its own
// inputs.
TDistRecord ZeroTRecord()
{
    TDistRecord r;
    std::memset(&r, 0, sizeof r);
    r.angleUnit = 1;
    const oneside_bcd zero = dist_cell_math::Zero();
    for (oneside_bcd* c : {&r.c0, &r.c1, &r.c2, &r.c3, &r.c4, &r.c5, &r.c6, &r.c7, &r.c8}) *c = zero;
    return r;
}

} // namespace
} // namespace test_summaries

int TestCriticalT(const oneside_bcd& level, const oneside_bcd& df, oneside_bcd* out)
{
    TDistRecord r = test_summaries::ZeroTRecord();
    // The level goes in unchanged here, without the halving that TestCriticalZ does.
    r.c3 = level;
    r.c4 = df;
    const int rc = InvStudentT(1, &r);
    if (rc == 0) *out = r.c8;
    return rc;
}

int TestNormalCd(const oneside_bcd& lower, const oneside_bcd& upper, oneside_bcd* out)
{
    using namespace dist_cell_math;
    NormalDistRecord r;
    std::memset(&r, 0, sizeof r);
    r.angleUnit = 1;
    r.tail = 0;
    Cell zero = Zero();
    for (Cell* c : {&r.c0, &r.c1, &r.c2, &r.c3, &r.c4, &r.c5, &r.c6, &r.c7, &r.c8, &r.c9, &r.c10, &r.c11}) *c = zero;
    r.c1 = lower;
    r.c2 = upper;
    // One here and zeros in the cells not set above ask for the standard normal curve, so callers
    // must standardise their limits first.
    r.c4 = One();
    const int rc = NormalCd(1, &r);
    if (rc == 0) *out = r.c7;
    return rc;
}

int TestStudentTCd(const oneside_bcd& lower, const oneside_bcd& upper, const oneside_bcd& df, oneside_bcd* out)
{
    TDistRecord r = test_summaries::ZeroTRecord();
    r.c1 = lower;
    r.c2 = upper;
    // The cells for the degrees of freedom and for the result differ between these calls: this one
    // uses c4 and c6, the chi-square call c3 and c5. Code copied from one to another must change
    // both.
    r.c4 = df;
    const int rc = StudentTCd(1, &r);
    if (rc == 0) *out = r.c6;
    return rc;
}

int TestChiSquareCd(const oneside_bcd& lower, const oneside_bcd& upper, const oneside_bcd& df, oneside_bcd* out)
{
    TDistRecord r = test_summaries::ZeroTRecord();
    r.c1 = lower;
    r.c2 = upper;
    r.c3 = df;
    const int rc = ChiSquareCd(1, &r);
    if (rc == 0) *out = r.c5;
    return rc;
}

int TestFDistCd(const oneside_bcd& lower, const oneside_bcd& upper, const oneside_bcd& df1, const oneside_bcd& df2,
                oneside_bcd* out)
{
    TDistRecord r = test_summaries::ZeroTRecord();
    r.c1 = lower;
    r.c2 = upper;
    // The order of the two degrees of freedom matters: df1 belongs to the numerator and df2 to the
    // denominator, and swapping them gives another probability.
    r.c3 = df1;
    r.c4 = df2;
    const int rc = FDistCd(1, &r);
    if (rc == 0) *out = r.c6;
    return rc;
}
