/*
 * Builds the results of the list and matrix commands, from sums, means and medians to joins,
 * transposes and element-wise minimum and maximum. A worker typically passes an error argument on,
 * takes an ArrayOperand snapshot of each reference, checks shape and memory region, fills a new
 * array and wraps it in a result reference. Workers that fold or scale real cells start on the
 * WorkingReal form and hand over to the slower value layer at the first element that form refuses.
 * A complex array of n elements keeps its n real cells first and its n imaginary cells after them.
 * Until a reference is made for it, a new array belongs to the worker, so error exits in between
 * have to free it.
 */
#include "calcsys/numbers/ListCommands.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/numbers/HeapSorts.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOpcode.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/numbers/WorkingReal.h"
#include "calcsys/numbers/FreqCounts.h"

#include <cstring>

namespace list_commands {
namespace {

constexpr int kComplexMode = 1;
constexpr int kMaxSide = 255;
// Results of this many bytes or more are refused. At 12 bytes a cell the limit is 5460 cells, so
// 5459 is the largest count that passes.
constexpr std::uint32_t kMaxResultBytes = 65520;
constexpr int kCell = static_cast<int>(sizeof(oneside_bcd));

bool IsError(const complex_bcd* v) { return ValueKind(v) == -1; }

// Stores the error and returns 0, the workers' failure result, so that a caller can write the
// error and leave in one return statement.
int Fail(unsigned code, complex_bcd* r)
{
    WorkerFail(code, r);
    return 0;
}

// Serves workers with two result cells: both receive the same error, so neither is left holding an
// old value.
int FailBoth(unsigned code, complex_bcd* r, complex_bcd* other)
{
    WorkerFail(code, other);
    return Fail(code, r);
}

// For exits after an allocation: the array has no reference yet, so this is the last point at
// which its handle can be released.
int FailFreeing(McsHandle handle, unsigned code, complex_bcd* r)
{
    FreeCells(handle);
    return Fail(code, r);
}

// A copied error, or 1 when the value is a proper one.
int Settle(const complex_bcd& value, complex_bcd* r)
{
    *r = value;
    return IsError(r) ? 0 : 1;
}

// Starts from an all-zero value and lets the maker fill only the real cell, so the imaginary cell
// stays zero.
complex_bcd Number(oneside_bcd* (*make)(oneside_bcd*))
{
    complex_bcd v{};
    make(&v.re);
    return v;
}

complex_bcd IntNumber(int n)
{
    complex_bcd v{};
    // The count is narrowed to 16 bits, so n must not exceed 32767.
    IntToValue(static_cast<std::int16_t>(n), &v.re);
    return v;
}

// The pointer leads straight into the array, so it has to be fetched again after anything that may
// allocate or resize.
oneside_bcd* CellAt(McsHandle handle, int k) { return reinterpret_cast<oneside_bcd*>(ArrayCells(handle) + k * kCell); }

// Points at the first real cell; the imaginary cells of a complex operand begin op.Elements()
// cells later.
const oneside_bcd* ElementCells(const ArrayOperand& op)
{
    return reinterpret_cast<const oneside_bcd*>(ArrayCells(op.handle));
}

// A value as the value layer leaves a real result: the cell's bytes 0-8, the
// rest of the 24 bytes zero.
complex_bcd RealValueOf(const WorkingReal& x)
{
    complex_bcd v{};
    WorkingToCell(x, &v.re);
    return v;
}

// One step of a running value on the working form: acc op x (op the real
// operation the value layer's step runs for two plain reals), then the noise
// clean, giving what ValueCleanNoise after that step leaves. False, acc
// unchanged, when the element is not a plain real or a result would pack as
// an error: the value layer then takes that element and the rest.
bool WorkingCleanStep(int op, const oneside_bcd* element, WorkingReal& acc)
{
    // Each stage writes to its own local, so a refusal at loading, stepping or cleaning leaves acc
    // as it was after the previous element.
    WORKING_REAL_LOCAL WorkingReal x, stepped, cleaned;
    if (!WorkingFromCell(element, x) || !WorkingCellBinary(op, acc, x, stepped) ||
        !WorkingCellCleanNoise(stepped, cleaned))
        return false;
    acc = cleaned;
    return true;
}

// A running fold of a list's elements with noise cleaning after each step.
// Plain real elements run on the working form (op: the step's real
// operation), the result packed once; the value layer takes over from the
// first element the form refuses.
int Fold(const complex_bcd* list, complex_bcd start,
         complex_bcd* (*step)(const complex_bcd*, const complex_bcd*, complex_bcd*, int), int op, complex_bcd* r)
{
    // An error passed in place of a list becomes the result itself, which keeps its original code.
    if (IsError(list)) return Settle(*list, r);
    const ArrayOperand L = SnapshotOperand(list);
    if (!L.isArray || L.isMatrix) return Fail(kErrMath, r);
    if (OutsideRegions(L)) return Fail(kErrMemory, r);
    // An empty list never enters either loop and so yields the start value: 0 for a sum, 1 for a
    // product.
    complex_bcd acc = start;
    int k = 0;
    WORKING_REAL_LOCAL WorkingReal running;
    if (WorkingFormInUse() && WorkingFromCell(&start.re, running)) {
        const oneside_bcd* cells = ElementCells(L);
        while (k < L.count && WorkingCleanStep(op, cells + k, running)) ++k;
        // Packed only when at least one element was taken; otherwise acc keeps the exact start
        // cell. The loop below resumes at k, the element that was refused, so no element is
        // skipped or counted twice.
        if (k > 0) acc = RealValueOf(running);
    }
    for (; k < L.count; ++k) {
        // Loaded with its imaginary part, so complex lists are folded here as complex numbers.
        const complex_bcd e = OperandElement(L, k, true);
        step(&acc, &e, &acc, kComplexMode);
        ValueCleanNoise(&acc, &acc);
        // Stops at the first error, so later elements cannot replace its code.
        if (IsError(&acc)) return Settle(acc, r);
    }
    return Settle(acc, r);
}

// The mean of two sorted cells, (x + y) / 2 cleaned.
complex_bcd MeanOfTwo(const oneside_bcd& x, const oneside_bcd& y)
{
    // Both operands start zeroed because only their real cells are filled in, while the value
    // layer works on whole values.
    complex_bcd s{}, two = Number(RealTwo);
    s.re = x;
    complex_bcd t{};
    t.re = y;
    ValueAdd(&s, &t, &s, kComplexMode);
    ValueDivide(&s, &two, &s, kComplexMode);
    ValueCleanNoise(&s, &s);
    return s;
}

// Copies the n real cells of an operand into a new array.
McsHandle CopyCells(const ArrayOperand& op)
{
    // Room is made for the real cells only, so the imaginary half of a complex operand is left
    // behind. The caller owns the new array and must free it or give it to a reference.
    const McsHandle h = NewCells(op.Elements());
    if (h != kNullHandle && op.Elements() > 0)
        std::memcpy(ArrayCells(h), ArrayCells(op.handle), static_cast<std::size_t>(op.Elements()) * kCell);
    return h;
}

} // namespace
} // namespace list_commands

int ListCountValue(const complex_bcd* list, complex_bcd* r)
{
    if (list_commands::IsError(list)) return list_commands::Settle(*list, r);
    // Tested before the count, so an empty list marked complex reports the complex error and not
    // the dimension error.
    if (ValueIsComplex(list) == 1) return list_commands::Fail(kErrComplexInList, r);
    const int n = RefCellCount(&list->re);
    // Refusing empty lists here means that callers dividing by the count never divide by zero.
    if (n == 0) return list_commands::Fail(kErrDimension, r);
    return list_commands::Settle(list_commands::IntNumber(n), r);
}

// ---- List->Mat(

int ListToMatrix(const complex_bcd* list, complex_bcd* r)
{
    if (list_commands::IsError(list)) return 0;
    const ArrayOperand L = SnapshotOperand(list);
    if (OutsideRegions(L)) return list_commands::Fail(kErrMemory, r);
    const McsHandle h = list_commands::CopyCells(L);
    if (h == kNullHandle) return list_commands::Fail(kErrMemory, r);
    // Makes an L.count by 1 matrix. The last argument 1 marks it real, which matches the copy: it
    // holds no imaginary cells. From here on the array belongs to r.
    MakeMatrixRef(r, h, L.count, 1, 1);
    return 1;
}

int ListsToMatrix2(const complex_bcd* list1, const complex_bcd* list2, complex_bcd* r)
{
    if (list_commands::IsError(list1) || list_commands::IsError(list2)) return 0;
    const ArrayOperand A = SnapshotOperand(list1), B = SnapshotOperand(list2);
    // The count becomes the number of rows, so it must lie between 1 and 255 and be the same for
    // both lists.
    if (A.count == 0 || A.count > list_commands::kMaxSide || A.count != B.count) return list_commands::Fail(kErrDimension, r);
    if (OutsideRegions(A) || OutsideRegions(B)) return list_commands::Fail(kErrMemory, r);
    const McsHandle h = NewCells(2 * A.count);
    if (h == kNullHandle) return list_commands::Fail(kErrMemory, r);
    // Each array is found once: nothing is allocated while the elements move.
    const std::uint8_t* cellsA = A.isArray ? ArrayCells(A.handle) : nullptr;
    const std::uint8_t* cellsB = B.isArray ? ArrayCells(B.handle) : nullptr;
    std::uint8_t* out = ArrayCells(h);
    complex_bcd e{};
    for (int i = 0; i < A.count; ++i) {
        LoadOperandElement(A, cellsA, i, false, &e);
        // Rows are stored one after another, so row i takes cells 2i and 2i + 1: lists {1,2} and
        // {3,4} become the cells 1, 3, 2, 4. The index -1 says that there is no imaginary cell to
        // write.
        StoreElement(out, 2 * i, -1, e);
        LoadOperandElement(B, cellsB, i, false, &e);
        StoreElement(out, 2 * i + 1, -1, e);
    }
    MakeMatrixRef(r, h, A.count, 2, 1);
    return 1;
}

int MatrixAppendColumn(const complex_bcd* list, const complex_bcd* matrix, complex_bcd* r)
{
    if (list_commands::IsError(list) || list_commands::IsError(matrix)) return 0;
    const ArrayOperand L = SnapshotOperand(list), M = SnapshotOperand(matrix);
    // The size is worked out before the shapes are compared, so a result that is too large reports
    // Memory even when the row counts also differ.
    const std::uint32_t bytes = static_cast<std::uint32_t>(L.count + M.Elements()) * list_commands::kCell;
    if (bytes >= list_commands::kMaxResultBytes) return list_commands::Fail(kErrMemory, r);
    if (M.count != L.count) return list_commands::Fail(kErrDimension, r);
    if (OutsideRegions(L) || OutsideRegions(M)) return list_commands::Fail(kErrMemory, r);
    const McsHandle h = NewCells(L.count + M.Elements());
    if (h == kNullHandle) return list_commands::Fail(kErrMemory, r);
    const int width = M.columns + 1;
    int fromList = 0, fromMatrix = 0;
    // Each array is found once: nothing is allocated while the elements move.
    const std::uint8_t* cellsL = L.isArray ? ArrayCells(L.handle) : nullptr;
    const std::uint8_t* cellsM = M.isArray ? ArrayCells(M.handle) : nullptr;
    std::uint8_t* out = ArrayCells(h);
    complex_bcd e{};
    // Walks the result row by row with k counting from 1, so k is a multiple of width exactly at
    // the last column. For a 2 by 2 matrix width is 3: cells 3 and 6 come from the list and the
    // others from the matrix in its own order.
    for (int k = 1; k <= L.count * width; ++k) {
        if (k % width == 0)
            LoadOperandElement(L, cellsL, fromList++, false, &e);
        else
            LoadOperandElement(M, cellsM, fromMatrix++, false, &e);
        StoreElement(out, k - 1, -1, e);
    }
    MakeMatrixRef(r, h, M.count, width, 1);
    return 1;
}

// ---- Fill(

namespace list_commands {
namespace {

// Overwrites the target's array in place and allocates nothing. An error target is left alone; a
// refused fill replaces the target reference with the error.
int FillArray(const complex_bcd* value, complex_bcd* target)
{
    if (IsError(target)) return 0;
    const ArrayOperand T = SnapshotOperand(target);
    if (OutsideRegions(T)) return Fail(kErrMemory, target);
    const bool complex = ValueIsComplex(value) == 1;
    const int n = T.Elements();
    // The caller sizes the buffer first; a heap buffer too small for the
    // imaginary cells is refused before anything is written.
    if (T.region == kRegionHeap && HandleHeapSize(T.handle) < static_cast<std::uint32_t>((complex ? 2 : 1) * n) * kCell)
        return Fail(kErrMemory, target);
    std::uint8_t* cells = ArrayCells(T.handle);
    // The real cell goes to k and, for a complex value, the imaginary cell to n + k in the second
    // half.
    for (int k = 0; k < n; ++k) StoreElement(cells, k, complex ? n + k : -1, *value);
    // The reference is rebuilt on the same handle because its real or complex mark has to follow
    // the value just written, whatever it was before.
    if (T.isMatrix)
        MakeMatrixRef(target, T.handle, T.count, T.columns, complex ? 0 : 1);
    else
        MakeListRef(target, T.handle, T.count, complex ? 0 : 1);
    return 1;
}

} // namespace
} // namespace list_commands

int ListFill(const complex_bcd* value, complex_bcd* list) { return list_commands::FillArray(value, list); }
int MatrixFill(const complex_bcd* value, complex_bcd* matrix) { return list_commands::FillArray(value, matrix); }

// ---- Mean( and Median(

int ListMean(const complex_bcd* list, complex_bcd* r)
{
    const complex_bcd source = *list;
    complex_bcd count{}, sum{};
    // Also screens the list: complex and empty lists end here, so the sum below is real and the
    // divisor is not zero.
    if (ListCountValue(&source, &count) == 0) return list_commands::Settle(count, r);
    if (ListSum(&source, &sum) == 0) return list_commands::Settle(sum, r);
    ValueDivide(&sum, &count, &sum, list_commands::kComplexMode);
    if (list_commands::IsError(&sum)) return list_commands::Settle(sum, r);
    ValueCleanNoise(&sum, &sum);
    return list_commands::Settle(sum, r);
}

int ListMeanWeighted(const complex_bcd* list, const complex_bcd* freq, complex_bcd* r)
{
    const complex_bcd data = *list, weights = *freq;
    complex_bcd n1{}, n2{}, total{};
    if (ListCountValue(&data, &n1) == 0) return list_commands::Settle(n1, r);
    if (ListCountValue(&weights, &n2) == 0) return list_commands::Settle(n2, r);
    // The counts are compared as reals. An answer of 0 means different lengths and gives
    // Dimension; an answer that is neither 0 nor 1 gives Math.
    const int same = RealIsEqual(&n1.re, &n2.re);
    if (same != 1) return list_commands::Fail(same == 0 ? kErrDimension : kErrMath, r);
    // The divisor is the sum of the weights, not the number of elements: data {10,20} with weights
    // {1,3} gives 70 / 4 = 17.5.
    if (ListSum(&weights, &total) == 0) return list_commands::Settle(total, r);
    const ArrayOperand X = SnapshotOperand(&data), F = SnapshotOperand(&weights);
    complex_bcd acc = list_commands::Number(RealZero);
    // Plain real elements and weights run on the working form, the sum packed
    // once; from the first pair that is not, the value layer takes over.
    const auto* xs = X.isArray ? reinterpret_cast<const oneside_bcd*>(ArrayCells(X.handle)) : nullptr;
    const auto* fs = F.isArray ? reinterpret_cast<const oneside_bcd*>(ArrayCells(F.handle)) : nullptr;
    bool working = WorkingFormInUse() && xs != nullptr && fs != nullptr;
    WORKING_REAL_LOCAL WorkingReal workingSum;
    for (int k = 0; k < X.count; ++k) {
        if (working) {
            WORKING_REAL_LOCAL WorkingReal x, f, p;
            if (WorkingFromCell(xs + k, x) && WorkingFromCell(fs + k, f) && WorkingCellBinary(kOpMultiply, x, f, p) &&
                WorkingCellBinary(kOpAddClean, workingSum, p, workingSum))
                continue;
            // The switch is permanent. The sum so far is packed into acc, and the pair that was
            // refused is then worked out again below as its first value-layer step.
            working = false;
            acc = list_commands::Number(RealZero);
            WorkingToCell(workingSum, &acc.re);
        }
        const complex_bcd x = OperandElement(X, k, false), f = OperandElement(F, k, false);
        complex_bcd p{};
        ValueMultiply(&x, &f, &p, list_commands::kComplexMode);
        ValueAdd(&acc, &p, &acc, list_commands::kComplexMode);
    }
    // Reached with working still set when no pair was refused; acc has held only its starting zero
    // until now.
    if (working) WorkingToCell(workingSum, &acc.re);
    ValueDivide(&acc, &total, &acc, list_commands::kComplexMode);
    if (list_commands::IsError(&acc)) return list_commands::Settle(acc, r);
    // Unlike in Fold, the separate noise clean runs once, on the finished quotient.
    ValueCleanNoise(&acc, &acc);
    return list_commands::Settle(acc, r);
}

int ListMedian(const complex_bcd* list, complex_bcd* r)
{
    const complex_bcd source = *list;
    complex_bcd count{};
    if (ListCountValue(&source, &count) == 0) return list_commands::Settle(count, r);
    const ArrayOperand L = SnapshotOperand(&source);
    if (OutsideRegions(L)) return list_commands::Fail(kErrMemory, r);
    // The sort works in place, so it is given a copy and the caller's list keeps its order.
    const McsHandle h = list_commands::CopyCells(L);
    if (h == kNullHandle) return list_commands::Fail(kErrMemory, r);
    // A nonzero answer means Break stopped the sort; the half-ordered copy is dropped and no
    // median is taken from it.
    if (HeapSortList(L.count, h) != 0) return list_commands::FailFreeing(h, kErrBreak, r);
    const int n = L.count;
    complex_bcd result{};
    // With cells counted from 0, five elements give cell 2, and four give the mean of cells 1 and
    // 2.
    if (n % 2 == 1)
        result.re = *list_commands::CellAt(h, n / 2);
    else
        result = list_commands::MeanOfTwo(*list_commands::CellAt(h, n / 2 - 1), *list_commands::CellAt(h, n / 2));
    FreeCells(h);
    return list_commands::Settle(result, r);
}

int ListMedianWeighted(const complex_bcd* list, const complex_bcd* freq, complex_bcd* r)
{
    if (list_commands::IsError(list)) return list_commands::Settle(*list, r);
    if (list_commands::IsError(freq)) return list_commands::Settle(*freq, r);
    const ArrayOperand X = SnapshotOperand(list), F = SnapshotOperand(freq);
    // Checked first because the loop below reads both lists with the same index.
    if (X.count != F.count) return list_commands::Fail(kErrDimension, r);
    if (X.complexHalf || F.complexHalf) return list_commands::Fail(kErrComplexInList, r);
    if (OutsideRegions(X) || OutsideRegions(F)) return list_commands::Fail(kErrMemory, r);
    // Sized for the case where no element is dropped; m later tells how many cells are really in
    // use.
    const McsHandle xs = NewCells(X.count);
    if (xs == kNullHandle) return list_commands::Fail(kErrMemory, r);
    const McsHandle fs = NewCells(X.count);
    if (fs == kNullHandle) return list_commands::FailFreeing(xs, kErrMemory, r);
    int m = 0;
    for (int i = 0; i < X.count; ++i) {
        const complex_bcd f = OperandElement(F, i, false);
        if (f.re.b[0] == 0) continue; // zero (or below 1E-90): the element is dropped
        // The kept pairs are packed to the front: frequencies {2,0,3} leave elements 0 and 2 at
        // positions 0 and 1, with m = 2. Element and frequency must share one index, since the
        // sort moves them together.
        StoreElement(ArrayCells(xs), m, -1, OperandElement(X, i, false));
        StoreElement(ArrayCells(fs), m, -1, f);
        ++m;
    }
    std::uint32_t total = 0;
    // Turns the kept frequencies into counts in the same cells and adds them up in total. This has
    // to come before the sort and the walk, because GetFreqCount reads those converted cells.
    int code = FreqListToCounts(list_commands::CellAt(fs, 0), list_commands::CellAt(fs, 0), static_cast<std::uint16_t>(m), &total);
    // The elements are the keys and the counts travel with them, so fs stays matched to xs. The
    // sort is skipped when the conversion has already failed.
    if (code == 0 && HeapSort2Lists(m, xs, fs) != 0) code = kErrBreak;
    if (code != 0) {
        FreeCells(fs);
        return list_commands::FailFreeing(xs, static_cast<unsigned>(code), r);
    }
    // Signed and wide, because the walk below relies on h going below zero.
    std::int64_t h = total / 2;
    int i = 0;
    for (;; ++i) {
        h -= GetFreqCount(list_commands::CellAt(fs, i));
        // Stops once half of the total has been used up. The test on m - 1 keeps the walk, and the
        // reads of i + 1 below, inside the kept cells.
        if (h <= 0 || i == m - 1) break;
    }
    complex_bcd result{};
    // Below zero, the middle lies inside element i's run. Counts {1,2,2} total 5, so h goes 2, 1,
    // -1 and stops at i = 1, which holds the third value.
    if (h < 0 || i == m - 1) {
        result.re = *list_commands::CellAt(xs, i);
    } else if (total % 2 == 1) {
        // Here h is exactly zero: element i ends the lower half, and with an odd total the middle
        // value is the next one. Counts {2,3} give h = 0 at i = 0, and the third value is element
        // 1.
        result.re = *list_commands::CellAt(xs, i + 1);
    } else {
        oneside_bcd two;
        RealTwo(&two);
        // With an even total the two middle values fall on either side of the boundary, as with
        // counts {2,2}, so their mean is taken.
        RealAddClean(list_commands::CellAt(xs, i), list_commands::CellAt(xs, i + 1), &result.re);
        RealDivide(&result.re, &two, &result.re);
        RealCleanNoise(&result.re, &result.re);
    }
    FreeCells(fs);
    FreeCells(xs);
    return list_commands::Settle(result, r);
}

// ---- Sum, Prod, Cuml, Percent

int ListSum(const complex_bcd* list, complex_bcd* r)
{
    // The value-layer step and the opcode must name the same operation, since one list may be
    // summed partly by each.
    return list_commands::Fold(list, list_commands::Number(RealZero), ValueAdd, kOpAddClean, r);
}
int ListProduct(const complex_bcd* list, complex_bcd* r)
{
    return list_commands::Fold(list, list_commands::Number(RealOne), ValueMultiply, kOpMultiply, r);
}

int ListCumulative(const complex_bcd* list, complex_bcd* r)
{
    if (list_commands::IsError(list)) return list_commands::Settle(*list, r);
    const ArrayOperand L = SnapshotOperand(list);
    if (OutsideRegions(L)) return list_commands::Fail(kErrMemory, r);
    const int n = L.count;
    McsHandle h = NewCells(n);
    // A list with an imaginary half gets a result with one too, even if the sums turn out real.
    if (h != kNullHandle && L.complexHalf) h = ResizeCells(h, 2 * n);
    if (h == kNullHandle) return list_commands::Fail(kErrMemory, r);
    complex_bcd sum = list_commands::Number(RealZero);
    int k = 0;
    if (WorkingFormInUse() && L.isArray) {
        // Plain real elements on the working form, each sum stored as the
        // value layer's step and StoreElement store it.
        const oneside_bcd* in = list_commands::ElementCells(L);
        std::uint8_t* out = ArrayCells(h);
        WORKING_REAL_LOCAL WorkingReal running;
        // The step runs in the loop condition, so a sum is stored only for an element that was
        // accepted: {1,2,3} stores 1, 3, 6. For a list with an imaginary half, the zero imaginary
        // part is written as well, so no cell is left unset.
        for (; k < n && list_commands::WorkingCleanStep(kOpAddClean, in + k, running); ++k)
            StoreElement(out, k, L.complexHalf ? n + k : -1, list_commands::RealValueOf(running));
        // Hands the last stored sum to the value-layer loop, which goes on from element k.
        if (k > 0) sum = list_commands::RealValueOf(running);
    }
    for (; k < n; ++k) {
        const complex_bcd e = OperandElement(L, k, true);
        ValueAdd(&sum, &e, &sum, list_commands::kComplexMode);
        ValueCleanNoise(&sum, &sum);
        if (list_commands::IsError(&sum)) {
            // The partly filled array has no reference yet, so it is freed before the error is
            // returned.
            FreeCells(h);
            return list_commands::Settle(sum, r);
        }
        StoreElement(ArrayCells(h), k, L.complexHalf ? n + k : -1, sum);
    }
    MakeListRef(r, h, n, L.complexHalf ? 0 : 1);
    return 1;
}

int ListPercent(const complex_bcd* list, complex_bcd* r, complex_bcd* sumOut)
{
    const complex_bcd source = *list;
    complex_bcd count{};
    if (ListCountValue(&source, &count) == 0) {
        *sumOut = count;
        return list_commands::Settle(count, r);
    }
    const ArrayOperand L = SnapshotOperand(&source);
    if (OutsideRegions(L)) return list_commands::FailBoth(kErrMemory, r, sumOut);
    oneside_bcd zero;
    RealZero(&zero);
    for (int k = 0; k < L.count; ++k) {
        const complex_bcd e = OperandElement(L, k, false);
        // Any answer but 0 ends the command, so a comparison that fails is treated like a negative
        // element.
        if (RealIsLess(&e.re, &zero) != 0) return list_commands::FailBoth(kErrMath, r, sumOut);
    }
    const McsHandle h = NewCells(L.count);
    if (h == kNullHandle) return list_commands::FailBoth(kErrMemory, r, sumOut);
    // On failure sumOut keeps the error that ListSum wrote there, while r gets Math.
    if (ListSum(&source, sumOut) == 0) return list_commands::FailFreeing(h, kErrMath, r);
    const complex_bcd sum = *sumOut;
    complex_bcd hundred = list_commands::Number(RealOne);
    // Makes 100 by moving the decimal exponent of 1 up by two.
    RealScalePow10(&hundred.re, &hundred.re, 2);
    int k = 0;
    WORKING_REAL_LOCAL WorkingReal total, scale;
    if (WorkingFormInUse() && L.isArray && WorkingFromCell(&sum.re, total) && WorkingFromCell(&hundred.re, scale)) {
        // Plain real elements on the working form: the quotient, its clean
        // and the product each as the value layer's step gives them.
        const oneside_bcd* in = list_commands::ElementCells(L);
        std::uint8_t* out = ArrayCells(h);
        // Each quotient is cleaned before it is scaled: {1,3} has sum 4, so 1 becomes 0.25 and
        // then 25, and 3 becomes 75. An element refused at any stage is done again from the start
        // by the loop below.
        for (; k < L.count; ++k) {
            WORKING_REAL_LOCAL WorkingReal x, q, cleaned, percent;
            if (!WorkingFromCell(in + k, x) || !WorkingCellBinary(kOpDivide, x, total, q) ||
                !WorkingCellCleanNoise(q, cleaned) || !WorkingCellBinary(kOpMultiply, cleaned, scale, percent))
                break;
            StoreElement(out, k, -1, list_commands::RealValueOf(percent));
        }
    }
    for (; k < L.count; ++k) {
        complex_bcd q = OperandElement(L, k, false);
        ValueDivide(&q, &sum, &q, list_commands::kComplexMode);
        ValueCleanNoise(&q, &q);
        ValueMultiply(&q, &hundred, &q, list_commands::kComplexMode);
        if (list_commands::IsError(&q)) {
            FreeCells(h);
            // Only r receives this error; sumOut still holds the sum.
            return list_commands::Settle(q, r);
        }
        StoreElement(ArrayCells(h), k, -1, q);
    }
    MakeListRef(r, h, L.count, 1);
    return 1;
}

// ---- Trn and Augment(

int MatrixTranspose(const complex_bcd* matrix, complex_bcd* r)
{
    if (list_commands::IsError(matrix)) return list_commands::Settle(*matrix, r);
    const ArrayOperand M = SnapshotOperand(matrix);
    // Both sides are checked because rows and columns change places in the result.
    if (M.count > list_commands::kMaxSide || M.columns > list_commands::kMaxSide) return list_commands::Fail(kErrDimension, r);
    if (OutsideRegions(M)) return list_commands::Fail(kErrMemory, r);
    const int n = M.Elements();
    const McsHandle h = NewCells(M.complexHalf ? 2 * n : n);
    if (h == kNullHandle) return list_commands::Fail(kErrMemory, r);
    for (int i = 0; i < M.count; ++i)
        for (int j = 0; j < M.columns; ++j) {
            // Element (i, j) moves to row j, column i, and a result row is M.count cells wide. In
            // a 2 by 3 matrix the element at row 0, column 2 goes from cell 2 to cell 4; its
            // imaginary cell, if there is one, goes to 6 + 4 = 10.
            const int to = j * M.count + i;
            StoreElement(ArrayCells(h), to, M.complexHalf ? n + to : -1, OperandElement(M, i * M.columns + j, true));
        }
    MakeMatrixRef(r, h, M.columns, M.count, M.complexHalf ? 0 : 1);
    return 1;
}

int MatrixAugment(const complex_bcd* a, const complex_bcd* b, complex_bcd* r)
{
    if (list_commands::IsError(a)) return list_commands::Settle(*a, r);
    if (list_commands::IsError(b)) return list_commands::Settle(*b, r);
    const ArrayOperand A = SnapshotOperand(a), B = SnapshotOperand(b);
    // The matrices are joined side by side, so the row counts must agree and the two widths
    // together may not pass 255.
    if (A.count != B.count || A.columns + B.columns > list_commands::kMaxSide) return list_commands::Fail(kErrDimension, r);
    // One complex operand makes the whole result complex; elements of the real operand are stored
    // with an imaginary cell too.
    const bool complex = A.complexHalf || B.complexHalf;
    const int columns = A.columns + B.columns;
    const int n = A.count * columns;
    if (static_cast<std::uint32_t>(complex ? 2 * n : n) * list_commands::kCell >= list_commands::kMaxResultBytes) return list_commands::Fail(kErrMemory, r);
    if (OutsideRegions(A) || OutsideRegions(B)) return list_commands::Fail(kErrMemory, r);
    const McsHandle h = NewCells(complex ? 2 * n : n);
    if (h == kNullHandle) return list_commands::Fail(kErrMemory, r);
    for (int i = 0; i < A.count; ++i)
        for (int j = 0; j < columns; ++j) {
            const bool left = j < A.columns;
            // The column picks the source, and past A's columns the index is shifted back into B.
            // With A 2 by 2 and B 2 by 1, row 1, column 2 reads B's cell 1 and fills cell 5.
            const complex_bcd e = left ? OperandElement(A, i * A.columns + j, true)
                                       : OperandElement(B, i * B.columns + j - A.columns, true);
            const int to = i * columns + j;
            StoreElement(ArrayCells(h), to, complex ? n + to : -1, e);
        }
    MakeMatrixRef(r, h, A.count, columns, complex ? 0 : 1);
    return 1;
}

namespace list_commands {
namespace {

constexpr int kMaxListElements = 999;

// Some element of the array carries an imaginary part.
bool HoldsComplex(const ArrayOperand& op)
{
    // Having an imaginary half is not enough: each real cell's first byte is tested for the
    // complex flag, so a list whose elements are all real is still compared by signed value.
    if (!op.complexHalf) return false;
    const std::uint8_t* cells = ArrayCells(op.handle);
    if (cells == nullptr) return false;
    for (int k = 0; k < op.Elements(); ++k)
        if (cells[k * kCell] & kValueComplexFlag) return true;
    return false;
}

// The value an element is compared by: itself, or its modulus when the
// comparison is by modulus. 0 with the error in out when the modulus fails.
int CompareKey(const complex_bcd& e, bool byModulus, complex_bcd* out)
{
    if (!byModulus) {
        // Only the real cell is set, and that is all Beats reads.
        out->re = e.re;
        return 1;
    }
    ValueAbs(&e, out, kComplexMode);
    return IsError(out) ? 0 : 1;
}

// 1 when candidate replaces best: strictly beyond it in the chosen direction,
// so that the first of equal elements stays.
int Beats(const complex_bcd& candidate, const complex_bcd& best, int smallest)
{
    // The answer is passed through as it comes, so callers test for exactly 1; a comparison that
    // gives anything else leaves the current best in place.
    return smallest ? RealIsLess(&candidate.re, &best.re) : RealIsGreater(&candidate.re, &best.re);
}

} // namespace
} // namespace list_commands

int ListMinMax(const complex_bcd* list, complex_bcd* r, int smallest)
{
    if (list_commands::IsError(list)) return list_commands::Settle(*list, r);
    const ArrayOperand L = SnapshotOperand(list);
    if (!L.isArray || L.isMatrix) return list_commands::Fail(kErrMath, r);
    if (L.count == 0) return list_commands::Fail(kErrDimension, r);
    // Decided once for the whole list, so that all keys are of one kind. By modulus -5 beats 3 as
    // the largest; by value 3 does.
    const bool byModulus = list_commands::HoldsComplex(L);
    complex_bcd best = OperandElement(L, 0, true), bestKey{};
    if (!list_commands::CompareKey(best, byModulus, &bestKey)) return list_commands::Settle(bestKey, r);
    for (int k = 1; k < L.count; ++k) {
        const complex_bcd e = OperandElement(L, k, true);
        complex_bcd key{};
        if (!list_commands::CompareKey(e, byModulus, &key)) return list_commands::Settle(key, r);
        if (list_commands::Beats(key, bestKey, smallest) == 1) {
            // The element and its key are replaced together: the key is only for comparing, and
            // the result is the element itself, sign and imaginary part included.
            best = e;
            bestKey = key;
        }
    }
    // Clears the imaginary cell of a real winner, so that the result carries no leftover bytes
    // there.
    if (ValueIsComplex(&best.re) != 1) std::memset(best.im.b, 0, sizeof best.im.b);
    return list_commands::Settle(best, r);
}

int ListMinMax2(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int smallest)
{
    if (list_commands::IsError(a)) return list_commands::Settle(*a, r);
    if (list_commands::IsError(b)) return list_commands::Settle(*b, r);
    const ArrayOperand A = SnapshotOperand(a), B = SnapshotOperand(b);
    if (!A.isArray || A.isMatrix || !B.isArray || B.isMatrix) return list_commands::Fail(kErrMath, r);
    if (A.count != B.count) return list_commands::Fail(kErrDimension, r);
    if (OutsideRegions(A) || OutsideRegions(B)) return list_commands::Fail(kErrMemory, r);
    const bool byModulus = list_commands::HoldsComplex(A) || list_commands::HoldsComplex(B);
    const int n = A.count;
    // Whether the result is complex is known only after the last choice, so room for imaginary
    // cells is taken at the start.
    const McsHandle h = NewCells(2 * n);
    if (h == kNullHandle) return list_commands::Fail(kErrMemory, r);
    // Nothing below allocates: the arrays stay where they are.
    const std::uint8_t* cellsA = ArrayCells(A.handle);
    const std::uint8_t* cellsB = ArrayCells(B.handle);
    std::uint8_t* out = ArrayCells(h);
    if (n > 0 && (cellsA == nullptr || cellsB == nullptr)) return list_commands::FailFreeing(h, kErrMemory, r);
    bool complex = false;
    for (int k = 0; k < n; ++k) {
        complex_bcd x{}, y{};
        LoadOperandElement(A, cellsA, k, true, &x);
        LoadOperandElement(B, cellsB, k, true, &y);
        complex_bcd kx{}, ky{};
        if (!list_commands::CompareKey(x, byModulus, &kx)) return list_commands::FailFreeing(h, ValueErrorCode(&kx), r);
        if (!list_commands::CompareKey(y, byModulus, &ky)) return list_commands::FailFreeing(h, ValueErrorCode(&ky), r);
        // The second list's element must be strictly better to be chosen, so a tie keeps x.
        const complex_bcd& chosen = list_commands::Beats(ky, kx, smallest) == 1 ? y : x;
        if (ValueIsComplex(&chosen.re) == 1) complex = true;
        StoreElement(out, k, n + k, chosen);
    }
    // A real result gives back its imaginary half. This can happen with complex input: for the
    // smaller of 3+4i and 2, the moduli are 5 and 2, and the real 2 is taken. The resized handle
    // replaces h from here on.
    const McsHandle fitted = complex ? h : ResizeCells(h, n);
    if (fitted == kNullHandle) return list_commands::Fail(kErrMemory, r);
    MakeListRef(r, fitted, n, complex ? 0 : 1);
    return 1;
}

int ListAugment(const complex_bcd* a, const complex_bcd* b, complex_bcd* r)
{
    if (list_commands::IsError(a)) return list_commands::Settle(*a, r);
    if (list_commands::IsError(b)) return list_commands::Settle(*b, r);
    const ArrayOperand A = SnapshotOperand(a), B = SnapshotOperand(b);
    if (!A.isArray || A.isMatrix || !B.isArray || B.isMatrix) return list_commands::Fail(kErrMath, r);
    const int n = A.count + B.count;
    // This cap also bounds the memory: 999 complex elements take 1998 cells, or 23976 bytes, well
    // below kMaxResultBytes.
    if (n > list_commands::kMaxListElements) return list_commands::Fail(kErrDimension, r);
    if (OutsideRegions(A) || OutsideRegions(B)) return list_commands::Fail(kErrMemory, r);
    const bool complex = A.complexHalf || B.complexHalf;
    const McsHandle h = NewCells(complex ? 2 * n : n);
    if (h == kNullHandle) return list_commands::Fail(kErrMemory, r);
    // Each list is found once: nothing is allocated while the elements move.
    const std::uint8_t* cellsA = A.isArray ? ArrayCells(A.handle) : nullptr;
    const std::uint8_t* cellsB = B.isArray ? ArrayCells(B.handle) : nullptr;
    std::uint8_t* out = ArrayCells(h);
    complex_bcd e{};
    for (int k = 0; k < n; ++k) {
        if (k < A.count)
            LoadOperandElement(A, cellsA, k, true, &e);
        else
            LoadOperandElement(B, cellsB, k - A.count, true, &e);
        // The imaginary half starts after all n joined elements, not after each list's own part.
        // Joining 2 and 3 elements, k = 3 takes B's element 1 and puts its imaginary cell at 8.
        StoreElement(out, k, complex ? n + k : -1, e);
    }
    MakeListRef(r, h, n, complex ? 0 : 1);
    return 1;
}
