// Element reads, extremes, summary values and sums of the statistics lists.
#include "calcsys/stat/StatListAccess.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/numbers/ListStatSums.h"
#include "calcsys/eval/OperationDispatch.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/Quartiles.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace stat_list_access {

namespace {

// Resolves list numbers to references or element values, hands them to the quartile and sum
// routines, and turns the outcome into 0 or an error number. Extremes go through ReadReals, which
// copies the list into a vector, and then Extreme, which scans that copy. Quartiles and sums
// instead pass references straight to the numeric routines, where a frequency number of 0 selects
// the unweighted variant. Those routines report success as nonzero, so their result is inverted
// here, and the error number is taken from the value cell they filled.
complex_bcd RealValue(const oneside_bcd& re)
{
    complex_bcd v{};
    v.re = re;
    return v;
}

// A quartile or median of a list with or without frequencies.
using PlainRule = int (*)(const complex_bcd*, complex_bcd*);
using WeightedRule = int (*)(const complex_bcd*, const complex_bcd*, complex_bcd*);

// A quartile routine's answer: 0, or the error held in its failed value (Ma
// ERROR when it holds none).
int QuartileCode(int ok, const complex_bcd* out)
{
    if (ok != 0) return 0;
    const unsigned code = ValueErrorCode(out);
    return code != 0 ? static_cast<int>(code) : int{kErrMath};
}

// Both references are made directly before the call that uses them, since they point into main
// memory. If either list cannot be referenced, the result is 4 and out stays untouched.
int Quartile(PlainRule plain, WeightedRule weighted, int number, int freq, complex_bcd* out)
{
    complex_bcd x{}, f{};
    if (CurrentStatListRef(number, &x) != 0) return kErrMemory;
    if (freq != 0 && CurrentStatListRef(freq, &f) != 0) return kErrMemory;
    return QuartileCode(freq != 0 ? weighted(&x, &f, out) : plain(&x, out), out);
}

// The list's values with one look-up of the list, for the scans of its
// extremes: 9 for an empty or missing list, 4 when a value cannot be read, 25
// for a complex element, 1 when Break is pressed (polled before each element
// after the first).
int ReadReals(int file, int number, std::vector<oneside_bcd>* out)
{
    // A size of 0 or less ends here, so a successful return always leaves at least one value,
    // which Extreme relies on.
    const int n = ListGetSize(file, number);
    if (n <= 0) return kErrDimension;
    std::vector<complex_bcd> values(static_cast<std::size_t>(n));
    const int read = ListReadValues(file, number, 1, n, values.data());
    out->resize(values.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && BreakPressed() != 0) return kErrBreak;
        // A short read is reported only when the scan reaches the first unread element, so an
        // earlier complex element wins. With n = 5 and read = 3, a complex element 2 gives 25;
        // three real elements give 4 at the fourth.
        if (i >= read) return kErrMemory;
        const complex_bcd& v = values[static_cast<std::size_t>(i)];
        if (ValueIsComplex(&v) == 1) return kErrComplexInList;
        (*out)[static_cast<std::size_t>(i)] = v.re;
    }
    return 0;
}

// The largest (mode 0) or smallest (mode 1) value, the first of equal ones.
oneside_bcd Extreme(const std::vector<oneside_bcd>& values, int mode)
{
    // The vector must not be empty, because front() is taken without a test.
    oneside_bcd kept = values.front();
    for (auto it = values.begin() + 1; it != values.end(); ++it) {
        const oneside_bcd& next = *it;
        const int better = mode == 0 ? RealIsGreater(&next, &kept) : RealIsLess(&next, &kept);
        // The comparisons are strict, so an equal later value does not replace the kept one: for
        // 3, 7, 7 in mode 0 the first 7 stays.
        if (better == 1) kept = next;
    }
    return kept;
}

} // namespace

} // namespace stat_list_access

int StatListRef(int file, int number, complex_bcd* ref)
{
    // The look-up signals success with 1, while callers here expect 0.
    return ListRefByFileAndNumber(file, number, ref) == 1 ? 0 : int{kErrMemory};
}

int CurrentStatListRef(int number, complex_bcd* ref) { return StatListRef(0, number, ref); }

// out is written only when 0 is returned.
int StatListValue(int file, int number, int index, oneside_bcd* out)
{
    complex_bcd v{};
    if (ListGetElement(file, number, index, &v) != MCS_OK) return kErrMemory;
    if (ValueIsComplex(&v) == 1) return kErrComplexInList;
    *out = v.re;
    return 0;
}

int ListExtreme(int mode, int file, int number, complex_bcd* out)
{
    std::vector<oneside_bcd> values;
    // On an error out keeps its old content; the value is stored only after the whole list has
    // been read.
    if (const int rc = stat_list_access::ReadReals(file, number, &values); rc != 0) return rc;
    *out = stat_list_access::RealValue(stat_list_access::Extreme(values, mode));
    return 0;
}

int ListMaxValue(int file, int number, complex_bcd* out) { return ListExtreme(0, file, number, out); }
int ListMinValue(int file, int number, complex_bcd* out) { return ListExtreme(1, file, number, out); }

// The selector comes last here but first in ListExtreme, so take care when swapping one call for
// the other.
int StatListExtreme(int number, complex_bcd* out, int selector) { return ListExtreme(selector, 0, number, out); }
int StatListMaxValue(int number, complex_bcd* out) { return StatListExtreme(number, out, 0); }
int StatListMinValue(int number, complex_bcd* out) { return StatListExtreme(number, out, 1); }

int StatSummaryValue(int selector, int number, int freq, complex_bcd* out)
{
    using stat_list_access::Quartile;
    switch (selector) {
    case 0:
    case 1: {
        // The numbering is reversed between the two functions: summary selector 0 (smallest)
        // becomes extreme mode 1, and selector 1 (largest) becomes mode 0.
        if (const int rc = StatListExtreme(number, out, selector == 0 ? 1 : 0); rc != 0) return rc;
        // The scan can succeed and still deliver an element that holds an error, which then
        // becomes the result.
        return static_cast<int>(ValueErrorCode(out));
    }
    case 2: return Quartile(StatFirstQuartile, StatFirstQuartileWeighted, number, freq, out);
    case 3: return Quartile(StatMedian, StatMedianWeighted, number, freq, out);
    case 4: return Quartile(StatThirdQuartile, StatThirdQuartileWeighted, number, freq, out);
    default: break;
    }
    *out = complex_bcd{};
    // An unknown selector leaves the error in the cell as well as in the return value.
    MakeErrorResult(kErrSystem, out);
    return kErrSystem;
}

int StatFiveNumbers(int number, int freq, oneside_bcd five[5])
{
    using namespace stat_list_access;
    std::vector<oneside_bcd> values;
    if (const int rc = ReadReals(0, number, &values); rc != 0) return rc;
    const complex_bcd smallest = RealValue(Extreme(values, 1)), largest = RealValue(Extreme(values, 0));
    // The smallest value is tested before the quartiles and the largest after them, so the error
    // returned is the one that separate calls in the order smallest, Q1, median, Q3, largest would
    // meet first.
    if (const unsigned code = ValueErrorCode(&smallest); code != 0) return static_cast<int>(code);
    complex_bcd quartiles[3] = {};
    if (freq == 0) {
        complex_bcd x{};
        if (CurrentStatListRef(number, &x) != 0) return kErrMemory;
        if (const int rc = QuartileCode(StatPlainQuartiles(&x, quartiles), &quartiles[0]); rc != 0) return rc;
    } else {
        // Index 0, 1, 2 maps to selectors 2, 3, 4, that is Q1, median, Q3.
        for (int i = 0; i < 3; ++i)
            if (const int rc = StatSummaryValue(i + 2, number, freq, &quartiles[i]); rc != 0) return rc;
    }
    if (const unsigned code = ValueErrorCode(&largest); code != 0) return static_cast<int>(code);
    // The results are gathered locally first, so five is unchanged whenever an error is returned.
    const oneside_bcd cells[5] = {smallest.re, quartiles[0].re, quartiles[1].re, quartiles[2].re, largest.re};
    std::copy(std::begin(cells), std::end(cells), five);
    return 0;
}

int StatSummaryMin(int number, int freq, complex_bcd* out) { return StatSummaryValue(0, number, freq, out); }
int StatSummaryMax(int number, int freq, complex_bcd* out) { return StatSummaryValue(1, number, freq, out); }
int StatSummaryQ1(int number, int freq, complex_bcd* out) { return StatSummaryValue(2, number, freq, out); }
int StatSummaryMed(int number, int freq, complex_bcd* out) { return StatSummaryValue(3, number, freq, out); }
int StatSummaryQ3(int number, int freq, complex_bcd* out) { return StatSummaryValue(4, number, freq, out); }

int StatListSums(int number, int freq, complex_bcd out[6])
{
    complex_bcd x{}, f{};
    if (CurrentStatListRef(number, &x) != 0) return kErrMemory;
    if (freq != 0 && CurrentStatListRef(freq, &f) != 0) return kErrMemory;
    ListFigures figures{};
    const int ok = freq != 0 ? ListSumsWeighted(&x, &f, &figures) : ListSums(&x, &figures);
    // This order fixes the meaning of out[0] to out[5], so callers depend on it.
    const oneside_bcd* cells[6] = {&figures.n,     &figures.mean,  &figures.sumX,
                                   &figures.sumX2, &figures.sigma, &figures.sample};
    // The cells are copied before the success test, so out is filled even when the sums fail; only
    // a failed reference leaves it untouched.
    for (int k = 0; k < 6; ++k) out[k] = stat_list_access::RealValue(*cells[k]);
    if (ok != 0) return 0;
    const unsigned code = ValueErrorCode(&figures.n);
    return code != 0 ? static_cast<int>(code) : int{kErrMath};
}

int StatListSumXY(int x, int y, int freq, complex_bcd* out)
{
    complex_bcd xs{}, ys{}, fs{};
    if (CurrentStatListRef(x, &xs) != 0 || CurrentStatListRef(y, &ys) != 0) return kErrMemory;
    if (freq != 0 && CurrentStatListRef(freq, &fs) != 0) return kErrMemory;
    // The cell has no initializer, so it is zeroed before the sum routine receives it.
    oneside_bcd sum;
    RealZero(&sum);
    const int ok = freq != 0 ? ListSumOfProductsWeighted(&xs, &ys, &fs, &sum) : ListSumOfProducts(&xs, &ys, &sum);
    *out = stat_list_access::RealValue(sum);
    if (ok != 0) return 0;
    const unsigned code = ValueErrorCode(&sum);
    return code != 0 ? static_cast<int>(code) : int{kErrMath};
}

int IsValueBetween(const oneside_bcd* a, const oneside_bcd* b, const oneside_bcd* x)
{
    const oneside_bcd* low = a;
    const oneside_bcd* high = b;
    // The bounds are swapped through pointers only. For a = 5, b = 2, x = 3 low becomes 2 and high
    // 5, giving 1. Equal bounds are not swapped and admit just that value.
    if (RealIsGreater(a, b) == 1) {
        low = b;
        high = a;
    }
    return RealIsGreaterEqual(x, low) == 1 && RealIsLessEqual(x, high) == 1 ? 1 : 0;
}

int IsFatalStatError(int code) { return code == kErrBreak || code == kErrMemory ? 1 : 0; }
