#include "calcsys/numbers/MatrixWorkers.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/numbers/ElementWise.h"
#include "calcsys/numbers/ListCommands.h"
#include "calcsys/numbers/ListWorkers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOpcode.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/numbers/WorkingReal.h"
#include "calcsys/numbers/linalg/ExactSum.h"
#include "calcsys/numbers/linalg/MatrixInverse.h"
#include "calcsys/numbers/linalg/WideReal.h"
#include "calcsys/numbers/BreakCheck.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace matrix_workers {
namespace {

constexpr int kCell = static_cast<int>(sizeof(oneside_bcd));
constexpr int kMaxIdentity = 255;
constexpr int kMaxPower = 32767;

complex_bcd* WithMode(const complex_bcd* x, const complex_bcd* y, complex_bcd* r, const WorkerArgs& args)
{
    return ValueMultiply(x, y, r, args.m);
}

complex_bcd* AddElements(const complex_bcd* x, const complex_bcd* y, complex_bcd* r, const WorkerArgs& args)
{
    return ValueAdd(x, y, r, args.m);
}

complex_bcd* SubtractElements(const complex_bcd* x, const complex_bcd* y, complex_bcd* r, const WorkerArgs& args)
{
    return ValueSubtract(x, y, r, args.m);
}

complex_bcd* FailFreeing(std::initializer_list<McsHandle> owned, unsigned code, complex_bcd* r)
{
    for (McsHandle h : owned) FreeCells(h);
    return WorkerFail(code, r);
}

// One element of the product of an (rows x inner) array with an (inner x
// columns) array: a sum from 0 of the products, then a break poll.
complex_bcd ProductElement(const ArrayOperand& a, const ArrayOperand& b, int i, int j, int m, bool wide)
{
    complex_bcd sum{};
    RealZero(&sum.re);
    const int inner = a.columns;
    const std::uint8_t* cellsA = ArrayCells(a.handle);
    const std::uint8_t* cellsB = ArrayCells(b.handle);
    complex_bcd x{}, y{}, p{};
    for (int t = 0; t < inner; ++t) {
        LoadOperandElement(a, cellsA, i * inner + t, wide, &x);
        LoadOperandElement(b, cellsB, t * b.columns + j, wide, &y);
        ValueMultiply(&x, &y, &p, m);
        ValueAdd(&sum, &p, &sum, m);
    }
    if (BreakPressed() != 0) MakeErrorResult(kErrBreak, &sum);
    return sum;
}

// The sum of ProductElement on the working form, when every element it reads
// is a plain real: the same steps (each product rounded, then added to the sum
// with noise cleaning), each step's result kept as its cell would read back,
// one packing at the end. False when an element or a step needs the packed
// path; the break poll stays with the caller.
bool WorkingProductElement(const ArrayOperand& a, const ArrayOperand& b, int i, int j, oneside_bcd* out)
{
    const int inner = a.columns;
    const auto* cellsA = reinterpret_cast<const oneside_bcd*>(ArrayCells(a.handle)) + i * inner;
    const auto* cellsB = reinterpret_cast<const oneside_bcd*>(ArrayCells(b.handle)) + j;
    WORKING_REAL_LOCAL WorkingReal sum, x, y, p;
    for (int t = 0; t < inner; ++t) {
        if (!WorkingFromCell(cellsA + t, x) || !WorkingFromCell(cellsB + t * b.columns, y)) return false;
        if (!WorkingCellBinary(kOpMultiply, x, y, p) || !WorkingCellBinary(kOpAddClean, sum, p, sum)) return false;
    }
    std::memset(out->b, 0, sizeof out->b);
    WorkingToCell(sum, out);
    return true;
}

// A running sum keeps at least 10 digits where it ends within this many powers of ten of its
// largest product: each of the rounded products is off by a unit of its 15th digit at most.
constexpr int kKeptCancellation = 4;

// Whether the running sum of element (i, j) of a real product may have lost digits: a product
// below 1E-99 or above 9.99999999999999E99 (dropped, or an error, where the sum may lie in the
// numbers) or a sum that cancels to below 1E-4 of its largest product. The products' powers of
// ten are told from their factors' (one too few at most). False where a factor is an exact
// fraction or an error (the running sum stands).
bool SumMayHaveLostDigits(const ArrayOperand& a, const ArrayOperand& b, int i, int j, const complex_bcd& sum)
{
    const int inner = a.columns;
    const std::uint8_t* cellsA = ArrayCells(a.handle);
    const std::uint8_t* cellsB = ArrayCells(b.handle);
    bool any = false, outside = false;
    int largest = 0;
    for (int t = 0; t < inner; ++t) {
        complex_bcd x{}, y{};
        LoadOperandElement(a, cellsA, i * inner + t, false, &x);
        LoadOperandElement(b, cellsB, t * b.columns + j, false, &y);
        if (ValueErrorCode(&x) != 0 || ValueErrorCode(&y) != 0 || IsFraction(&x.re) || IsFraction(&y.re)) return false;
        oneside_bcd zero{};
        RealZero(&zero);
        if (RealIsEqual(&x.re, &zero) == 1 || RealIsEqual(&y.re, &zero) == 1) continue;
        const int e = RealExponent(&x.re) + RealExponent(&y.re);
        outside = outside || e < -100 || e > 98;
        largest = any ? std::max(largest, e) : e;
        any = true;
    }
    if (!any) return false;
    if (outside || ValueErrorCode(&sum) != 0) return true;
    oneside_bcd zero{};
    RealZero(&zero);
    return RealIsEqual(&sum.re, &zero) == 1 || RealExponent(&sum.re) < largest - kKeptCancellation;
}

// Element (i, j) of a real product from its products summed exactly and rounded once: Ma ERROR
// where it lies beyond the numbers (or may, rounding to 9.99999999999999E99 from above), 0 below.
complex_bcd ExactProductElement(const ArrayOperand& a, const ArrayOperand& b, int i, int j)
{
    const int inner = a.columns;
    const std::uint8_t* cellsA = ArrayCells(a.handle);
    const std::uint8_t* cellsB = ArrayCells(b.handle);
    std::vector<WideReal> xs, ys;
    for (int t = 0; t < inner; ++t) {
        complex_bcd x{}, y{};
        LoadOperandElement(a, cellsA, i * inner + t, false, &x);
        LoadOperandElement(b, cellsB, t * b.columns + j, false, &y);
        xs.push_back(wide_real::Of(x.re));
        ys.push_back(wide_real::Of(y.re));
    }
    bool inexact = false;
    complex_bcd r{};
    r.re = wide_real::ToCellOrZero(exact_sum::SumOfProducts(xs, ys, &inexact));
    oneside_bcd largest{}, size{};
    TextToValue("9.99999999999999E99", &largest);
    RealAbs(&r.re, &size);
    if (inexact && ValueErrorCode(&r.re) == 0 && RealIsEqual(&size, &largest) == 1) MakeErrorValue(kErrMath, &r.re);
    return r;
}

ArrayOperand ArrayView(McsHandle handle, int rows, int columns, bool wide)
{
    ArrayOperand op{};
    op.isArray = true;
    op.isMatrix = true;
    op.complexHalf = wide;
    op.count = rows;
    op.columns = columns;
    op.handle = handle;
    op.region = kRegionHeap;
    return op;
}

// The handle of the operand array the worker owns (the one whose cell is the
// result cell), or null.
McsHandle OwnedArray(const complex_bcd* a, const ArrayOperand& A, const complex_bcd* b, const ArrayOperand& B,
                     const complex_bcd* r)
{
    const int mode = ReuseMode(a, A, b, B, r);
    return mode == 1 ? A.handle : (mode == 2 ? B.handle : kNullHandle);
}

complex_bcd* CopyError(const complex_bcd* v, complex_bcd* r)
{
    *r = *v;
    return r;
}

} // namespace
} // namespace matrix_workers

complex_bcd* MatrixAddSubOp(int op, const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m)
{
    if (op != kElAdd && op != kElSubtract) {
        const ArrayOperand A = SnapshotOperand(a), B = SnapshotOperand(b);
        return matrix_workers::FailFreeing({matrix_workers::OwnedArray(a, A, b, B, r)}, kErrMath, r);
    }
    const bool wide = ValueIsComplex(a) == 1 || ValueIsComplex(b) == 1;
    return RunBinary({op == kElAdd ? matrix_workers::AddElements : matrix_workers::SubtractElements, {m, 0, 0}, wide, wide, false, false, ListElementRealOp(op)}, a, b, r);
}

complex_bcd* MatrixScale(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m)
{
    return RunBinary({matrix_workers::WithMode, {m, 0, 0}, false, false, false, true, kOpMultiply}, a, b, r);
}

complex_bcd* MatrixProduct(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m)
{
    const ArrayOperand A = SnapshotOperand(a), B = SnapshotOperand(b);
    const McsHandle owned = matrix_workers::OwnedArray(a, A, b, B, r);
    if (OutsideRegions(A) || OutsideRegions(B)) return matrix_workers::FailFreeing({owned}, kErrMemory, r);
    if (A.columns != B.count) return matrix_workers::FailFreeing({owned}, kErrDimension, r);
    const bool wide = A.complexHalf || B.complexHalf;
    const int n = A.count * B.columns;
    McsHandle h = NewCells(wide ? 2 * n : n);
    if (h == kNullHandle) return matrix_workers::FailFreeing({owned}, kErrMemory, r);
    bool anyComplex = false;
    const bool direct = !wide && WorkingFormInUse();
    for (int i = 0; i < A.count; ++i)
        for (int j = 0; j < B.columns; ++j) {
            complex_bcd e{};
            if (direct && matrix_workers::WorkingProductElement(A, B, i, j, &e.re)) {
                if (BreakPressed() != 0) MakeErrorResult(kErrBreak, &e);
            } else {
                e = matrix_workers::ProductElement(A, B, i, j, m, wide);
            }
            // A sum of rounded products that cancelled, or lost a product past either end of the
            // numbers, is taken again exactly: its value, not the rounding of its terms.
            if (!wide && ValueErrorCode(&e) != kErrBreak && matrix_workers::SumMayHaveLostDigits(A, B, i, j, e))
                e = matrix_workers::ExactProductElement(A, B, i, j);
            if (ValueErrorCode(&e) != 0) return matrix_workers::FailFreeing({h, owned}, ValueErrorCode(&e), r);
            anyComplex = anyComplex || ValueIsComplex(&e) == 1;
            const int k = i * B.columns + j;
            StoreElement(ArrayCells(h), k, wide ? n + k : -1, e);
        }
    FreeCells(owned);
    if (wide && !anyComplex && (h = ResizeCells(h, n)) == kNullHandle) return WorkerFail(kErrMemory, r);
    return MakeMatrixRef(r, h, A.count, B.columns, anyComplex ? 0 : 1);
}

complex_bcd* MatrixPower(const complex_bcd* matrix, const complex_bcd* exponent, complex_bcd* r, int m)
{
    const ArrayOperand A = SnapshotOperand(matrix);
    const complex_bcd x = *exponent;
    const McsHandle owned = r == matrix && A.region == kRegionHeap ? A.handle : kNullHandle;
    oneside_bcd minusOne{}, zero{}, limit{};
    IntToValue(-1, &minusOne);
    RealZero(&zero);
    IntToValue(matrix_workers::kMaxPower, &limit);
    if (ValueIsComplex(&x) != 0 || IsIntegerValue(&x.re) != 1) return matrix_workers::FailFreeing({owned}, kErrMath, r);
    if (RealIsEqual(&x.re, &minusOne) == 1) return MatrixReciprocal(matrix, r, m);
    if (RealIsLessEqual(&x.re, &zero) != 0 || RealIsGreaterEqual(&x.re, &limit) != 0)
        return matrix_workers::FailFreeing({owned}, kErrMath, r);
    const int k = ValueToInt(&x.re);
    if (OutsideRegions(A)) return WorkerFail(kErrMemory, r);
    if (A.count != A.columns) return matrix_workers::FailFreeing({owned}, kErrDimension, r);

    const int side = A.count, n = side * side;
    const bool wide = A.complexHalf;
    const int cells = wide ? 2 * n : n;
    McsHandle p = NewCells(cells);
    const McsHandle q = p == kNullHandle ? kNullHandle : NewCells(cells);
    if (q == kNullHandle) return matrix_workers::FailFreeing({p, owned}, kErrMemory, r);
    std::memcpy(ArrayCells(p), ArrayCells(A.handle), static_cast<std::size_t>(cells) * matrix_workers::kCell);
    bool anyComplex = wide;
    for (int step = 2; step <= k; ++step) {
        std::memcpy(ArrayCells(q), ArrayCells(p), static_cast<std::size_t>(cells) * matrix_workers::kCell);
        const ArrayOperand Q = matrix_workers::ArrayView(q, side, side, wide);
        anyComplex = false;
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j) {
                const complex_bcd e = matrix_workers::ProductElement(A, Q, i, j, m, wide);
                if (ValueErrorCode(&e) != 0) return matrix_workers::FailFreeing({p, q, owned}, ValueErrorCode(&e), r);
                anyComplex = anyComplex || ValueIsComplex(&e) == 1;
                const int at = i * side + j;
                StoreElement(ArrayCells(p), at, wide ? n + at : -1, e);
            }
    }
    FreeCells(q);
    FreeCells(owned);
    if (wide && !anyComplex && (p = ResizeCells(p, n)) == kNullHandle) return WorkerFail(kErrMemory, r);
    return MakeMatrixRef(r, p, side, side, anyComplex ? 0 : 1);
}

complex_bcd* MatrixIntPartOp(int op, const complex_bcd* a, complex_bcd* r, int m) { return ListIntPartOp(op, a, r, m); }

complex_bcd* MatrixAbs(const complex_bcd* a, complex_bcd* r, int m) { return ListToRealOp(kElAbs, a, r, 0, m); }

complex_bcd* MatrixMapOp(int op, const complex_bcd* a, complex_bcd* r, int m, int digits)
{
    if (op == kElConjugate) op = -1; // not a member for matrices
    return ListMapOp(op, a, r, m, digits);
}

complex_bcd* MatrixReciprocal(const complex_bcd* a, complex_bcd* r, int m)
{
    (void)m;
    const complex_bcd matrix = *a;
    const ArrayOperand A = SnapshotOperand(a);
    MatrixInverse(&matrix, r);
    if (r == a && A.region == kRegionHeap) FreeCells(A.handle);
    return r;
}

namespace matrix_workers {
namespace {

// Det and Trn: an error value copied, a matrix handed on as a copy of its
// reference, anything else Ma ERROR.
template <typename Operation>
complex_bcd* OfMatrix(const complex_bcd* v, complex_bcd* r, Operation operation)
{
    if (ValueKind(v) == -1) return CopyError(v, r);
    if (ValueKind(v) != 3) return WorkerFail(kErrMath, r);
    const complex_bcd matrix = *v;
    operation(&matrix, r);
    return r;
}

} // namespace
} // namespace matrix_workers

complex_bcd* ValueDet(const complex_bcd* v, complex_bcd* r) { return matrix_workers::OfMatrix(v, r, MatrixDeterminant); }
complex_bcd* ValueTrn(const complex_bcd* v, complex_bcd* r) { return matrix_workers::OfMatrix(v, r, MatrixTranspose); }

complex_bcd* ValueDim(const complex_bcd* v, complex_bcd* r)
{
    if (ValueKind(v) == -1) return matrix_workers::CopyError(v, r);
    const ArrayOperand A = SnapshotOperand(v);
    if (!A.isArray) return WorkerFail(kErrSyntax, r);
    if (OutsideRegions(A)) return WorkerFail(kErrMemory, r);
    const bool reuse = r == v && A.region == kRegionHeap;
    if (!A.isMatrix) {
        if (reuse) FreeCells(A.handle);
        std::memset(r, 0, sizeof *r);
        IntToValue(static_cast<std::int16_t>(A.count), &r->re);
        return r;
    }
    const McsHandle h = reuse ? ResizeCells(A.handle, 2) : NewCells(2);
    if (h == kNullHandle) return WorkerFail(kErrMemory, r);
    oneside_bcd* cells = reinterpret_cast<oneside_bcd*>(ArrayCells(h));
    IntToValue(static_cast<std::int16_t>(A.count), &cells[0]);
    IntToValue(static_cast<std::int16_t>(A.columns), &cells[1]);
    return MakeListRef(r, h, 2, 1);
}

complex_bcd* ValueIdentity(const complex_bcd* v, complex_bcd* r)
{
    if (ValueKind(v) == -1) return matrix_workers::CopyError(v, r);
    if (ValueKind(v) != 1 || ValueIsComplex(v) != 0) return WorkerFail(kErrMath, r);
    oneside_bcd zero{}, limit{};
    RealZero(&zero);
    IntToValue(matrix_workers::kMaxIdentity, &limit);
    if (IsIntegerValue(&v->re) != 1 || RealIsLessEqual(&v->re, &zero) != 0 || RealIsGreater(&v->re, &limit) != 0)
        return WorkerFail(kErrArgument, r);
    const int n = ValueToInt(&v->re);
    const McsHandle h = NewCells(n * n);
    if (h == kNullHandle) return WorkerFail(kErrMemory, r);
    oneside_bcd one;
    RealOne(&one);
    oneside_bcd* cells = reinterpret_cast<oneside_bcd*>(ArrayCells(h));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) cells[i * n + j] = i == j ? one : zero;
    return MakeMatrixRef(r, h, n, n, 1);
}

complex_bcd* MatrixWorker(int op, const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int u, int m,
                          int digits)
{
    (void)u;
    switch (op) {
    case kElAdd: case kElSubtract: return MatrixAddSubOp(op, a, b, r, m);
    case kElMultiply:
        if (ValueKind(a) == 3 && ValueKind(b) == 3) return MatrixProduct(a, b, r, m);
        return MatrixScale(a, b, r, m);
    case kElPower: return MatrixPower(a, b, r, m);
    case kElReciprocal: return MatrixReciprocal(a, r, m);
    case kElIntg: case kElInt: case kElFrac: return MatrixIntPartOp(op, a, r, m);
    case kElAbs: return MatrixAbs(a, r, m);
    default: return MatrixMapOp(op, a, r, m, digits);
    }
}
