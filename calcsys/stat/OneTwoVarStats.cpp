// One- and two-variable statistics and the modes.
#include "calcsys/stat/OneTwoVarStats.h"
#include "calcsys/stat/DistCellMath.h"

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/HeapSorts.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/SheetRanges.h"
#include "calcsys/stat/StatDataChecks.h"
#include "calcsys/stat/StatListAccess.h"
#include "calcsys/stat/StatResultStore.h"

#include <cstring>

namespace one_two_var_stats {
namespace {

// Gathers summary values of one or two lists and writes them as numbered results. The entry points
// read the settings, copying sheet ranges into lists first where needed, then run a step routine
// that checks the data, collects each value in local cells and creates the result store only at
// the end. For one variable the modes are also worked out on sorted copies, put into list 0 and
// copied from there into the list result. Most one-variable and sheet entry points pass their code
// through ClearOnError, so a failure leaves no earlier results behind.
constexpr int kOneVarKind = 20;
constexpr int kTwoVarKind = 21;
constexpr std::uint32_t kCellBytes = sizeof(oneside_bcd);

using dist_cell_math::Zero;

void SetError(int code, complex_bcd* out)
{
    std::memset(out, 0, sizeof *out);
    MakeErrorResult(static_cast<unsigned>(code), out);
}

// A step's code: fatal ones end the calculation; any other error stays in
// the value (written there when the step left none).
bool Fatal(int code, complex_bcd* value)
{
    if (IsFatalStatError(code) != 0) return true;
    if (code != 0 && ValueErrorCode(value) == 0) SetError(code, value);
    return false;
}

// Array index 0 becomes element 1. A failure in the loop leaves a partly filled store, which the
// callers clear.
int WriteStore(int kind, const complex_bcd* values, int count)
{
    if (CreateStatResultStore(kind, count) != 0) return kErrMemory;
    for (int i = 0; i < count; ++i)
        if (SetStatResultItem(i + 1, &values[i]) != 0) return kErrMemory;
    return 0;
}

int OneVarSteps(const StatCalcSettings* s, int sheet)
{
    const int x = s->oneVarX, f = s->oneVarFreq;
    if (int rc = CheckStatCalcData(kOneVarKind, x, 0, f); rc != 0) return rc;
    complex_bcd q1{}, med{}, q3{}, low{}, high{}, sums[6] = {}, modeF{};
    struct Step {
        int (*run)(int, int, complex_bcd*);
        complex_bcd* out;
    };
    const Step steps[] = {{StatSummaryQ1, &q1}, {StatSummaryMed, &med}, {StatSummaryQ3, &q3},
                          {StatSummaryMin, &low}, {StatSummaryMax, &high}};
    for (const Step& step : steps) {
        const int rc = step.run(x, f, step.out);
        if (Fatal(rc, step.out)) return rc;
    }
    const int rc = StatListSums(x, f, sums);
    // Only a fatal code stops here; otherwise the six cells go into the store as StatListSums left
    // them.
    if (IsFatalStatError(rc) != 0) return rc;
    // sums[0] is n, which is zero when every frequency is 0.
    if (real_cell::IsZero(sums[0].re)) return kErrMath;
    // The modes come from settings read again, not from s, so s must match the saved ones. Any
    // error here ends the calculation, unlike a quartile's, which can be stored as a value.
    if (int m = StoreModeList(&modeF, sheet); m != 0) return m;
    const complex_bcd values[12] = {sums[0], sums[1], sums[2], sums[3], sums[4], sums[5],
                                    low,     high,    q1,      med,     q3,      modeF};
    return WriteStore(kOneVarKind, values, 12);
}

// The answer list (list 0 of the current list file) replaced by the m values.
int WriteAnswerList(const oneside_bcd* values, int m)
{
    if (ListCreateReplace(0, 0, m) != 0) return kErrMemory;
    for (int i = 0; i < m; ++i) {
        complex_bcd v{};
        v.re = values[i];
        if (ListSetElement(0, 0, i + 1, &v) != 0) return kErrMemory;
    }
    return 0;
}

// Values equal as decimals (a fraction converted first).
bool EqualAsDecimals(const oneside_bcd& a, const oneside_bcd& b)
{
    // The conversion works on local copies, so the list values keep their fraction form.
    oneside_bcd da = Zero(), db = Zero();
    FractionToDecimal(&a, &da);
    FractionToDecimal(&b, &db);
    return RealIsEqual(&da, &db) == 1;
}

// Owns both work buffers and frees them on every return. A copy of this object would free them
// twice. V and F look the address up from the handle on each call, so no pointer is kept across
// the sorts.
struct ModeWork {
    McsHandle values = kNullHandle, freqs = kNullHandle;
    ~ModeWork()
    {
        HandleHeapFree(values);
        HandleHeapFree(freqs);
    }
    oneside_bcd* V() const { return reinterpret_cast<oneside_bcd*>(HandleHeapBlock(values)); }
    oneside_bcd* F() const { return reinterpret_cast<oneside_bcd*>(HandleHeapBlock(freqs)); }
};

// Sorts by value, merges equal neighbours, sorts by frequency descending and counts the leading
// ties. For 2, 1, 2, 3, 3 without frequencies the merge leaves 1:1, 2:2 and 3:2, so m is 2, the
// answer list is 2, 3 and out is 2.
int ModeSteps(int x, int f, complex_bcd* out)
{
    BreakEnable();
    complex_bcd xr{}, fr{};
    if (CurrentStatListRef(x, &xr) != 0 || ListGetSize(0, x) == 0) return kErrMath;
    if (ValueIsComplex(&xr) != 0) return kErrComplexInList;
    const int n = RefCellCount(&xr.re);
    if (f != 0) {
        if (CurrentStatListRef(f, &fr) != 0 || ListGetSize(0, f) == 0) return kErrMath;
        if (ValueIsComplex(&fr) != 0) return kErrComplexInList;
        if (RefCellCount(&fr.re) != n) return kErrDimension;
    }
    ModeWork work;
    work.values = HandleHeapAlloc(n * kCellBytes);
    work.freqs = HandleHeapAlloc(n * kCellBytes);
    if (work.values == kNullHandle || work.freqs == kNullHandle) return kErrMemory;
    // The references are taken again: nothing in main memory moved since.
    const oneside_bcd* xs = reinterpret_cast<const oneside_bcd*>(HandleHeapBlock(RefCellHandle(&xr.re)));
    const oneside_bcd* fs = f != 0 ? reinterpret_cast<const oneside_bcd*>(HandleHeapBlock(RefCellHandle(&fr.re))) : nullptr;
    oneside_bcd total = Zero();
    for (int i = 0; i < n; ++i) {
        work.V()[i] = xs[i];
        if (fs != nullptr) {
            work.F()[i] = fs[i];
            RealAddClean(&total, &fs[i], &total);
        } else {
            // Without a frequency list each value counts once. The total then stays 0, so both
            // tests of it below apply only when fs is set.
            RealOne(&work.F()[i]);
        }
    }
    if (fs != nullptr && ValueErrorCode(&total) != 0) return kErrMath;
    const oneside_bcd zero = Zero();
    if (fs != nullptr && RealIsEqual(&total, &zero) == 1) return kErrMath;
    if (BreakPressed() != 0) return kErrBreak;
    if (HeapSort2Lists(n, work.values, work.freqs) != 0) return kErrBreak;
    oneside_bcd removed = Zero();
    // A merged duplicate gets this hugely negative frequency, which puts it behind the real counts
    // in the descending sort.
    TextToValue("-9.99999999999999E+99", &removed);
    // Runs downwards so that a run gathers in its first cell: frequencies 1, 1, 1 become 1, 2,
    // removed and then 3, removed, removed. Going upwards would add the third frequency to a cell
    // already marked removed.
    for (int i = n - 1; i >= 1; --i) {
        if (!EqualAsDecimals(work.V()[i], work.V()[i - 1])) continue;
        RealAddClean(&work.F()[i - 1], &work.F()[i], &work.F()[i - 1]);
        if (ValueErrorCode(&work.F()[i - 1]) != 0) return kErrMath;
        work.F()[i] = removed;
    }
    if (BreakPressed() != 0) return kErrBreak;
    if (HeapSort2ListsDescending(n, work.freqs, work.values) != 0) return kErrBreak;
    std::memset(out, 0, sizeof *out);
    out->re = work.F()[0];
    // There is at least one mode; when all n values are distinct and equally frequent, all n are
    // modes.
    int m = 1;
    while (m < n && EqualAsDecimals(work.F()[m], work.F()[0])) ++m;
    // Only the first m values are put in ascending order. They no longer pair with the
    // frequencies, so the top frequency is taken before this.
    if (HeapSortList(m, work.values) != 0) return kErrBreak;
    return WriteAnswerList(work.V(), m);
}

int TwoVarSteps(const StatCalcSettings* s)
{
    const int x = s->twoVarX, y = s->twoVarY, f = s->twoVarFreq;
    if (int rc = CheckStatCalcData(kTwoVarKind, x, y, f); rc != 0) return rc;
    complex_bcd minX{}, maxX{}, minY{}, maxY{}, sx[6] = {}, sy[6] = {}, sxy{};
    if (int rc = StatSummaryMin(x, f, &minX); Fatal(rc, &minX)) return rc;
    if (int rc = StatSummaryMax(x, f, &maxX); Fatal(rc, &maxX)) return rc;
    if (int rc = StatSummaryMin(y, f, &minY); Fatal(rc, &minY)) return rc;
    if (int rc = StatSummaryMax(y, f, &maxY); Fatal(rc, &maxY)) return rc;
    if (int rc = StatListSums(x, f, sx); IsFatalStatError(rc) != 0) return rc;
    if (real_cell::IsZero(sx[0].re)) return kErrMath;
    if (int rc = StatListSums(y, f, sy); IsFatalStatError(rc) != 0) return rc;
    if (int rc = StatListSumXY(x, y, f, &sxy); Fatal(rc, &sxy)) return rc;
    // sy[0] is left out because n is already held in sx[0].
    const complex_bcd values[16] = {sx[0], sx[1], sx[2], sx[3], sx[4], sx[5], minX, maxX,
                                    sxy,   sy[1], sy[2], sy[3], sy[4], sy[5], minY, maxY};
    const int rc = WriteStore(kTwoVarKind, values, 16);
    // Earlier failures return before a store is created, so only an interrupted write is cleared
    // here.
    if (rc != 0) ClearStatResults();
    return rc;
}

// Hands the code back unchanged, so it can wrap a return.
int ClearOnError(int rc)
{
    if (rc != 0) {
        ClearStatResults();
        ClearStatListResult();
    }
    return rc;
}

} // namespace
} // namespace one_two_var_stats

int OneVarCompute(const StatCalcSettings* settings, int sheet)
{
    return one_two_var_stats::ClearOnError(one_two_var_stats::OneVarSteps(settings, sheet));
}

int OneVarFromSettings()
{
    StatCalcSettings s{};
    if (ReadStatCalcSettings(&s) != 0) return one_two_var_stats::ClearOnError(kErrMemory);
    return OneVarCompute(&s, 0);
}

int OneVarFromSheet()
{
    SheetStatCalcSettings sheet{};
    if (ReadSheetStatCalcSettings(&sheet) != 0) return one_two_var_stats::ClearOnError(kErrMemory);
    StatCalcSettings s{};
    // Must run before the calculation: it fills s and the lists that StoreModeList later addresses
    // by fixed numbers.
    if (int rc = SheetCalcToLists(&s, &sheet, 1); rc != 0) return one_two_var_stats::ClearOnError(rc);
    return OneVarCompute(&s, 1);
}

// The sheet flag is not needed, as no modes are computed for two variables.
int TwoVarCompute(const StatCalcSettings* settings, int /*sheet*/)
{
    return one_two_var_stats::TwoVarSteps(settings);
}

int TwoVarFromSettings()
{
    StatCalcSettings s{};
    if (ReadStatCalcSettings(&s) != 0) return kErrMemory;
    return TwoVarCompute(&s, 0);
}

int TwoVarFromSheet()
{
    SheetStatCalcSettings sheet{};
    if (ReadSheetStatCalcSettings(&sheet) != 0) return one_two_var_stats::ClearOnError(kErrMemory);
    StatCalcSettings s{};
    if (int rc = SheetCalcToLists(&s, &sheet, 0); rc != 0) return one_two_var_stats::ClearOnError(rc);
    return one_two_var_stats::ClearOnError(TwoVarCompute(&s, 1));
}

int ComputeModes(int x, int f, complex_bcd* out)
{
    const int rc = one_two_var_stats::ModeSteps(x, f, out);
    // Overwrites out even if ModeSteps had already put the frequency there before failing.
    if (rc != 0) one_two_var_stats::SetError(rc, out);
    return rc;
}

int StoreModeList(complex_bcd* out, int sheet)
{
    int x = 0, f = 0;
    if (sheet != 0) {
        SheetStatCalcSettings s{};
        if (ReadSheetStatCalcSettings(&s) != 0) return kErrMemory;
        x = 27;
        // A first column of 0 means the sheet has no frequency range.
        f = s.oneVarFreq.first.column != 0 ? 28 : 0;
    } else {
        StatCalcSettings s{};
        if (ReadStatCalcSettings(&s) != 0) return kErrMemory;
        x = s.oneVarX;
        f = s.oneVarFreq;
    }
    // Cleared first, so a failed mode calculation leaves no old modes in the list result.
    ClearStatListResult();
    if (int rc = ComputeModes(x, f, out); rc != 0) return rc;
    return CopyAnswerToListResult();
}
