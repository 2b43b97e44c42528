// Quartiles and medians of real lists, with and without frequencies.
//
// Each routine copies the data into handle-heap buffers of 12-byte cells,
// sorts the copy and picks positions in it; the buffers are freed on every
// path. The mean of two values is ValueAdd, ValueDivide by 2 and
// ValueCleanNoise; a single value is taken as it is.
#include "calcsys/stat/Quartiles.h"

#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/numbers/HeapSorts.h"
#include "calcsys/numbers/ListCommands.h"
#include "calcsys/numbers/ListStatSums.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/numbers/FreqCounts.h"

#include <cstring>

namespace quartiles {

namespace {

constexpr int kRealMode = 0;
constexpr int kMaxThirdQuartileCount = 999;
constexpr std::size_t kCellBytes = sizeof(oneside_bcd);

int Fail(unsigned code, complex_bcd* out)
{
    *out = complex_bcd{};
    MakeErrorResult(code, out);
    return 0;
}

int Settle(const complex_bcd& value, complex_bcd* out)
{
    *out = value;
    return ValueErrorCode(out) == 0 ? 1 : 0;
}

complex_bcd Real(const oneside_bcd& cell)
{
    complex_bcd v{};
    v.re = cell;
    return v;
}

oneside_bcd* Cell(McsHandle h, int k) { return reinterpret_cast<oneside_bcd*>(ArrayCells(h) + k * kCellBytes); }

complex_bcd MeanOf(const oneside_bcd& a, const oneside_bcd& b)
{
    complex_bcd sum = Real(a), other = Real(b), two{};
    RealTwo(&two.re);
    ValueAdd(&sum, &other, &sum, kRealMode);
    ValueDivide(&sum, &two, &sum, kRealMode);
    ValueCleanNoise(&sum, &sum);
    return sum;
}

// Two buffers freed together on leaving, whatever the path.
struct Buffers {
    McsHandle a = kNullHandle;
    McsHandle b = kNullHandle;
    ~Buffers()
    {
        FreeCells(b);
        FreeCells(a);
    }
};

// The plain list's checks: its error value, 9 for something that is no list
// or an empty one, 25 for a complex list, 4 for data outside memory. 0 when
// the list can be used.
int CheckPlainList(const complex_bcd* data, const ArrayOperand& list)
{
    if (ValueKind(data) == -1) return static_cast<int>(ValueErrorCode(data));
    if (!list.isArray || list.isMatrix || list.count == 0) return kErrDimension;
    if (list.complexHalf) return kErrComplexInList;
    if (OutsideRegions(list)) return kErrMemory;
    return 0;
}

// The list's values sorted ascending into buffer a: Break polled before the
// copy and after the sort. 0, 1 or 4.
int SortedCopy(const ArrayOperand& list, Buffers& buffers)
{
    buffers.a = NewCells(list.count);
    if (buffers.a == kNullHandle) return kErrMemory;
    if (BreakPressed() != 0) return kErrBreak;
    std::memcpy(ArrayCells(buffers.a), ArrayCells(list.handle), list.count * kCellBytes);
    if (const int rc = HeapSortList(list.count, buffers.a); rc != 0) return rc;
    if (BreakPressed() != 0) return kErrBreak;
    return 0;
}

// Q1 (third false) or Q3 of the n values sorted ascending in buffer a.
int PickQuartile(const Buffers& buffers, int n, bool third, complex_bcd* out)
{
    if (n <= 3) return Settle(Real(*Cell(buffers.a, third ? n - 1 : 0)), out);
    const int h = n / 2;
    const int s = third ? n - h : 0; // values before the half
    if (h % 2 == 0) return Settle(MeanOf(*Cell(buffers.a, s + h / 2 - 1), *Cell(buffers.a, s + h / 2)), out);
    return Settle(Real(*Cell(buffers.a, s + (h + 1) / 2 - 1)), out);
}

// Q3's refusal of a list of more than 999 values.
bool TooManyForThird(const ArrayOperand& list) { return list.isArray && list.count > kMaxThirdQuartileCount; }

// Q1 (third false) or Q3 of a plain list.
int PlainQuartile(const complex_bcd* data, complex_bcd* out, bool third)
{
    const ArrayOperand list = SnapshotOperand(data);
    if (third && TooManyForThird(list)) return Fail(kErrMath, out);
    BreakEnable();
    if (const int rc = CheckPlainList(data, list); rc != 0) return Fail(static_cast<unsigned>(rc), out);
    Buffers buffers;
    if (const int rc = SortedCopy(list, buffers); rc != 0) return Fail(static_cast<unsigned>(rc), out);
    return PickQuartile(buffers, list.count, third, out);
}

// Q1, the median and Q3 of a plain list from one sorted copy. The median's
// sort is the same heap sort of the same values, so the three are the values
// (bytes and all) of the three routines; a list that Q1 accepts passes the
// median's checks, and only Q3 refuses more than 999 values.
int PlainQuartiles(const complex_bcd* data, complex_bcd out[3])
{
    const ArrayOperand list = SnapshotOperand(data);
    BreakEnable();
    if (const int rc = CheckPlainList(data, list); rc != 0) return Fail(static_cast<unsigned>(rc), &out[0]);
    Buffers buffers;
    if (const int rc = SortedCopy(list, buffers); rc != 0) return Fail(static_cast<unsigned>(rc), &out[0]);
    const int n = list.count;
    if (PickQuartile(buffers, n, false, &out[0]) == 0) return 0;
    out[1] = n % 2 == 1 ? Real(*Cell(buffers.a, n / 2)) : MeanOf(*Cell(buffers.a, n / 2 - 1), *Cell(buffers.a, n / 2));
    ValueCleanNoise(&out[1], &out[1]);
    if (ValueErrorCode(&out[1]) != 0) {
        out[0] = out[1];
        return 0;
    }
    if (TooManyForThird(list)) return Fail(kErrMath, &out[0]);
    BreakEnable();
    if (PickQuartile(buffers, n, true, &out[2]) == 0) {
        out[0] = out[2];
        return 0;
    }
    return 1;
}

// Keeps the data whose frequency is not 0 in buffer a and the frequencies in
// b, in list order; the number kept in kept. 0, 1 or 3.
int KeepCounted(const ArrayOperand& x, const ArrayOperand& f, Buffers& buffers, int* kept)
{
    oneside_bcd zero;
    RealZero(&zero);
    int m = 0;
    for (int i = 0; i < x.count; ++i) {
        const oneside_bcd* freq = Cell(f.handle, i);
        const complex_bcd value = Real(*freq);
        if (IsRealInteger(&value) == 0 || RealIsLess(freq, &zero) != 0) return kErrMath;
        if (RealIsEqual(freq, &zero) != 1) {
            *Cell(buffers.a, m) = *Cell(x.handle, i);
            *Cell(buffers.b, m) = *freq;
            ++m;
        }
        if (BreakPressed() != 0) return kErrBreak;
    }
    *kept = m;
    return 0;
}

// The half size h of the total count n: n/2 for an even n, else (n - 1)/2.
void HalfCount(const oneside_bcd* n, oneside_bcd* h)
{
    oneside_bcd one{}, two{}, rest{}, zero{};
    RealOne(&one);
    RealTwo(&two);
    RealZero(&zero);
    RealMod(n, &two, &rest);
    if (RealIsEqual(&rest, &zero) == 1) {
        RealDivide(n, &two, h);
    } else {
        RealSubtractClean(n, &one, h);
        RealDivide(h, &two, h);
    }
}

// The walk over the sorted values in a and their frequencies in b (m kept)
// to the position of the half of size h: an odd h gives the value at
// (h + 1)/2, an even h the mean of the values at h/2 and h/2 + 1.
int WalkToPosition(const Buffers& buffers, int m, const oneside_bcd* h, complex_bcd* out)
{
    oneside_bcd one{}, two{}, rest{}, target{}, count{};
    RealOne(&one);
    RealTwo(&two);
    RealZero(&count);
    RealMod(h, &two, &rest);
    const bool odd = RealIsEqual(&rest, &one) == 1;
    if (odd) {
        RealAddClean(h, &one, &target);
        RealDivide(&target, &two, &target);
    } else {
        RealDivide(h, &two, &target);
    }
    for (int i = 0; i < m; ++i) {
        RealAddClean(&count, Cell(buffers.b, i), &count);
        if (odd) {
            if (RealIsLessEqual(&target, &count) == 1) return Settle(Real(*Cell(buffers.a, i)), out);
        } else if (RealIsEqual(&count, &target) == 1) {
            if (i + 1 >= m) return Settle(Real(*Cell(buffers.a, i)), out);
            return Settle(MeanOf(*Cell(buffers.a, i), *Cell(buffers.a, i + 1)), out);
        } else if (RealIsGreater(&count, &target) == 1) {
            return Settle(Real(*Cell(buffers.a, i)), out);
        }
        if (BreakPressed() != 0) return Fail(kErrBreak, out);
    }
    return Fail(kErrMath, out);
}

// Q1 (third false) or Q3 with frequencies: Q3 sorts descending, so that the
// walk counts from the largest value.
int WeightedQuartile(const complex_bcd* data, const complex_bcd* freq, complex_bcd* out, bool third)
{
    if (!third) BreakEnable();
    oneside_bcd total{};
    if (ListFrequencyTotal(data, freq, &total) == 0) return Settle(Real(total), out);
    if (third) BreakEnable();
    const ArrayOperand x = SnapshotOperand(data), f = SnapshotOperand(freq);
    if (OutsideRegions(x) || OutsideRegions(f)) return Fail(kErrMemory, out);
    const int n = x.count;
    Buffers buffers;
    buffers.a = NewCells(n);
    if (buffers.a == kNullHandle) return Fail(kErrMemory, out);
    std::uint32_t counts = 0;
    if (const int rc = FreqListToCounts(Cell(f.handle, 0), Cell(buffers.a, 0), static_cast<std::uint16_t>(n), &counts);
        rc != 0)
        return Fail(static_cast<unsigned>(rc), out);
    buffers.b = NewCells(n);
    if (buffers.b == kNullHandle) return Fail(kErrMemory, out);
    int m = 0;
    if (const int rc = KeepCounted(x, f, buffers, &m); rc != 0) return Fail(static_cast<unsigned>(rc), out);
    if (m == 0) return Fail(kErrMath, out);
    buffers.a = ResizeCells(buffers.a, m);
    buffers.b = buffers.a == kNullHandle ? buffers.b : ResizeCells(buffers.b, m);
    if (buffers.a == kNullHandle || buffers.b == kNullHandle) return Fail(kErrMemory, out);
    if (!third && BreakPressed() != 0) return Fail(kErrBreak, out);
    const int sorted =
        third ? HeapSort2ListsDescending(m, buffers.a, buffers.b) : HeapSort2Lists(m, buffers.a, buffers.b);
    if (sorted != 0) return Fail(static_cast<unsigned>(sorted), out);
    oneside_bcd one{}, h{};
    RealOne(&one);
    if (RealIsEqual(&total, &one) == 1) return Settle(Real(*Cell(buffers.a, 0)), out);
    HalfCount(&total, &h);
    return WalkToPosition(buffers, m, &h, out);
}

} // namespace

} // namespace quartiles

int StatFirstQuartile(const complex_bcd* data, complex_bcd* out) { return quartiles::PlainQuartile(data, out, false); }

int StatThirdQuartile(const complex_bcd* data, complex_bcd* out) { return quartiles::PlainQuartile(data, out, true); }

int StatFirstQuartileWeighted(const complex_bcd* data, const complex_bcd* freq, complex_bcd* out)
{
    return quartiles::WeightedQuartile(data, freq, out, false);
}

int StatThirdQuartileWeighted(const complex_bcd* data, const complex_bcd* freq, complex_bcd* out)
{
    return quartiles::WeightedQuartile(data, freq, out, true);
}

int StatPlainQuartiles(const complex_bcd* data, complex_bcd out[3]) { return quartiles::PlainQuartiles(data, out); }

int StatMedian(const complex_bcd* data, complex_bcd* out)
{
    // The count check's whole cell is the result on failure (ListMedian).
    if (ListMedian(data, out) == 0) return 0;
    ValueCleanNoise(out, out);
    return ValueErrorCode(out) == 0 ? 1 : 0;
}

int StatMedianWeighted(const complex_bcd* data, const complex_bcd* freq, complex_bcd* out)
{
    // Two empty lists would reach the frequency check as no counts at all
    // (Ma ERROR); an empty list is refused as by the other routines.
    const ArrayOperand x = SnapshotOperand(data), f = SnapshotOperand(freq);
    if (x.isArray && f.isArray && x.count == 0 && f.count == 0) return quartiles::Fail(kErrDimension, out);
    return ListMedianWeighted(data, freq, out);
}
