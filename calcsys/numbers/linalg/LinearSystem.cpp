#include "calcsys/numbers/linalg/LinearSystem.h"

#include "calcsys/numbers/CellDigits.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/MatrixWorkers.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/numbers/linalg/CellGrid.h"
#include "calcsys/numbers/linalg/ExactSum.h"
#include "calcsys/numbers/linalg/MatrixInverse.h"
#include "calcsys/numbers/linalg/SolveBuffers.h"
#include "calcsys/numbers/linalg/WideReal.h"
#include "calcsys/numbers/BreakCheck.h"

#include <vector>

namespace linear_system {
namespace {

int MemoryErrorBoth(complex_bcd* a, complex_bcd* b)
{
    FailValue(kErrMemory, a);
    return FailValue(kErrMemory, b);
}

complex_bcd Conjugate(const complex_bcd& v)
{
    complex_bcd r{};
    return *ValueConjugate(&v, &r);
}

bool InHeap(const complex_bcd* ref) { return MemoryRegionOf(RefCellHandle(&ref->re)) == 0; }

int SolveSystem(const complex_bcd* a, const complex_bcd* b, complex_bcd* result, complex_bcd* work,
                complex_bcd* constants, complex_bcd* y, complex_bcd* x)
{
    const CellGrid A = GridOf(a), B = GridOf(b), W = GridOf(work), C = GridOf(constants);
    const int n = A.side;
    std::memcpy(ArrayCells(W.handle), ArrayCells(A.handle), std::size_t(A.wide ? 2 : 1) * A.elements * CellGrid::kBytes);
    std::memcpy(ArrayCells(C.handle), ArrayCells(B.handle), std::size_t(n) * CellGrid::kBytes);
    std::uint32_t exchanges = 0;
    if (FindPivot(work, 0, constants, &exchanges) != 1) return FailValue(ValueErrorCode(work), result);
    if (BreakPressed() != 0) return FailValue(kErrBreak, result);
    if (EliminateRows(work, constants, &exchanges) != 1) return FailValue(ValueErrorCode(work), result);
    if (BreakPressed() != 0) return FailValue(kErrBreak, result);
    complex_bcd failure{};
    if (!SubstituteDecomposed(work, constants, y, x, &failure)) {
        *result = failure;
        return 0;
    }
    const CellGrid X = GridOf(x), out = GridOf(result);
    for (int r = 0; r < n; ++r) out.Put(r, X.Get(r));
    return 1;
}

// A plain decimal element: no error, no exact fraction, every digit a digit.
bool PlainDecimal(const complex_bcd& v)
{
    return ValueErrorCode(&v.re) == 0 && IsFraction(&v.re) == 0 && DecimalDigitsOf(v.re).sound;
}

// Cramer's rule on exact products for a 2 x 2 system of plain decimals, written over the solution
// the inverse gave: x = (b1 a22 - a12 b2) / det, y = (a11 b2 - b1 a21) / det, each sum exact and
// divided once. The inverse times b adds rounded products, and its clean sums make a difference
// below 1E-13 of their parts 0 (x + y = 1000000000000.01 and x - y = 1E12 gave y = 0, not 0.005);
// the noise clean after it carried x = 9.99999999999995E99 out of the numbers. False, nothing
// written, where an element is no plain decimal or the inverse's solution is an exact fraction:
// that solution stands.
bool ExactTwoByTwo(const complex_bcd* a, const complex_bcd* b, const CellGrid& out)
{
    const CellGrid A = GridOf(a), B = GridOf(b);
    const complex_bcd cells[6] = {A.Get(0), A.Get(1), A.Get(2), A.Get(3), B.Get(0), B.Get(1)};
    WideReal e[6];
    for (int k = 0; k < 6; ++k) {
        if (!PlainDecimal(cells[k])) return false;
        e[k] = wide_real::Of(cells[k].re);
    }
    for (int k = 0; k < out.elements; ++k) {
        const complex_bcd v = out.Get(k);
        if (IsFraction(&v.re) != 0) return false;
    }
    const WideReal det = exact_sum::Value({{1, {e[0], e[3]}}, {-1, {e[1], e[2]}}});
    if (wide_real::IsError(det) || wide_real::IsZero(det)) return false;
    const WideReal x = exact_sum::Value({{1, {e[4], e[3]}}, {-1, {e[1], e[5]}}});
    const WideReal y = exact_sum::Value({{1, {e[0], e[5]}}, {-1, {e[4], e[2]}}});
    out.Put(0, VReal(wide_real::ToCellOrZero(wide_real::Div(x, det))));
    out.Put(1, VReal(wide_real::ToCellOrZero(wide_real::Div(y, det))));
    return true;
}

// The 2 x 2 real system: the closed-form inverse times b, cleaned; with exact set, of plain
// decimals, the exact solution rounded once (ExactTwoByTwo).
int SolveTwoByTwo(const complex_bcd* a, const complex_bcd* b, complex_bcd* result, bool exact)
{
    complex_bcd inverse{};
    if (!Inverse2x2(a, &inverse, 0)) return FailValue(ValueErrorCode(&inverse), result);
    complex_bcd product{};
    MatrixProduct(&inverse, b, &product, 1);
    FreeCells(RefCellHandle(&inverse.re));
    if (ValueErrorCode(&product) != 0) return FailValue(ValueErrorCode(&product), result);
    const CellGrid g = GridOf(&product);
    if (!exact || !ExactTwoByTwo(a, b, g))
        for (int k = 0; k < g.elements; ++k) g.Put(k, VClean(g.Get(k)));
    *result = product;
    return 1;
}

// The frame's worker: the system's matrix and constants.
int SolveInFrame(const complex_bcd* a, const complex_bcd* b, complex_bcd* out, SolveCells* cells)
{
    return GridOf(a).wide ? SolveComplexSystem(a, b, out, &cells->work, &cells->record, &cells->y, &cells->x)
                          : SolveRealSystem(a, b, out, &cells->work, &cells->record, &cells->y, &cells->x);
}

int SolveAsGiven(int n, const complex_bcd& A, const complex_bcd& B, complex_bcd* result, bool exact)
{
    if (n == 2 && ValueIsComplex(&A) != 1) return SolveTwoByTwo(&A, &B, result, exact);
    return RunSolveWorker(&A, &B, 1, SolveInFrame, result);
}

// Rows of very different sizes each moved to about 1 (exactly: row r of A and of b by 10^s_r, D)
// and the moved b as a whole by 10^t to about 1: (D A) x' = 10^t D b gives x = 10^-t x'. One
// shift for the whole matrix would leave its small rows at the bottom of the numbers, their
// products lost. 1 with the solution, 0 with the error in the result; -1 (result untouched) where
// the rows are left as they are or there is no room for the copies: the system then goes on as
// before.
int SolveRowScaled(int n, const complex_bcd& A, const complex_bcd& B, complex_bcd* result, bool exact)
{
    const std::vector<int> rows = RowShifts(&A);
    int t = 0;
    if (rows.empty() || !NormalizingShift(&B, rows, &t)) return -1;
    complex_bcd scaledA{}, scaledB{};
    if (!RowScaledCopy(&A, rows, 0, &scaledA)) return -1;
    if (!RowScaledCopy(&B, rows, t, &scaledB)) {
        FreeCells(RefCellHandle(&scaledA.re));
        return -1;
    }
    const int ok = SolveAsGiven(n, scaledA, scaledB, result, exact);
    FreeArrays({RefCellHandle(&scaledA.re), RefCellHandle(&scaledB.re)});
    return ok ? ScaleElements(result, -t) : 0;
}

} // namespace
} // namespace linear_system

int NormalizeComplexConstants(int n, complex_bcd* a, complex_bcd* b)
{
    if (ValueIsComplex(b) != 1) return 1;
    if (!linear_system::InHeap(a) || !linear_system::InHeap(b)) return linear_system::MemoryErrorBoth(a, b);
    const int cells = n * n;
    McsHandle ha = RefCellHandle(&a->re);
    if (ValueIsComplex(a) != 1) {
        if (ResizeCells(ha, 2 * cells) == kNullHandle) return linear_system::MemoryErrorBoth(a, b);
        std::memset(ArrayCells(ha) + cells * CellGrid::kBytes, 0, std::size_t(cells) * CellGrid::kBytes);
    }
    const CellGrid A{ha, n, cells, true};
    const CellGrid B = GridOf(b);
    for (int i = 0; i < n; ++i) {
        const complex_bcd c = B.Get(i);
        if (ValueIsComplex(&c) != 1) continue;
        const complex_bcd m = VAbs(c);
        const complex_bcd f = VDiv(linear_system::Conjugate(c), m);
        for (int j = 0; j < n; ++j) A.PutAt(i, j, VMul(A.At(i, j), f));
        *B.Cell(i) = m.re;
    }
    bool anyComplex = false;
    for (int k = 0; k < cells && !anyComplex; ++k) anyComplex = ValueIsComplex(A.Cell(k)) == 1;
    if (!anyComplex && ResizeCells(ha, cells) == kNullHandle) return linear_system::MemoryErrorBoth(a, b);
    MakeMatrixRef(a, ha, n, n, anyComplex ? 0 : 1);
    const McsHandle hb = ResizeCells(RefCellHandle(&b->re), n);
    if (hb == kNullHandle) return linear_system::MemoryErrorBoth(a, b);
    MakeMatrixRef(b, hb, n, 1, 1);
    return 1;
}

int SolveRealSystem(const complex_bcd* a, const complex_bcd* b, complex_bcd* result, complex_bcd* work,
                    complex_bcd* constants, complex_bcd* y, complex_bcd* x)
{
    return linear_system::SolveSystem(a, b, result, work, constants, y, x);
}

int SolveComplexSystem(const complex_bcd* a, const complex_bcd* b, complex_bcd* result, complex_bcd* work,
                       complex_bcd* constants, complex_bcd* y, complex_bcd* x)
{
    return linear_system::SolveSystem(a, b, result, work, constants, y, x);
}

namespace linear_system {
namespace {

// Whether the grid's elements are all plain decimals (PlainDecimal).
bool AllPlainDecimals(const CellGrid& g)
{
    if (g.wide) return false;
    for (int k = 0; k < g.elements; ++k)
        if (!PlainDecimal(g.Get(k))) return false;
    return true;
}

// b - A x of each row, from exact products, rounded once, into residual (a copy of b's shape):
// false where a row's sum leaves the numbers or there is no room for the copy.
bool ExactResidual(const complex_bcd& A, const complex_bcd& B, const complex_bcd& x, complex_bcd* residual)
{
    const CellGrid a = GridOf(&A), b = GridOf(&B), xs = GridOf(&x);
    if (!ScaledCopy(&B, 0, residual)) return false;
    const CellGrid r = GridOf(residual);
    for (int i = 0; i < a.side; ++i) {
        std::vector<WideReal> terms{wide_real::Of(b.Get(i).re)}, factors{wide_real::Int(1)};
        for (int j = 0; j < a.side; ++j) {
            terms.push_back(wide_real::Of(a.At(i, j).re));
            factors.push_back(wide_real::Neg(wide_real::Of(xs.Get(j).re)));
        }
        bool inexact = false;
        const oneside_bcd cell = wide_real::ToCellOrZero(exact_sum::SumOfProducts(terms, factors, &inexact));
        if (ValueErrorCode(&cell) != 0) {
            FreeCells(r.handle);
            return false;
        }
        r.Put(i, VReal(cell));
    }
    return true;
}

bool IsZeroElement(const complex_bcd& v)
{
    oneside_bcd zero{};
    RealZero(&zero);
    return RealIsEqual(&v.re, &zero) == 1;
}

// Whether the step d changes x within its first ten digits (|d| above 1E-10 |x|): a solution that
// has its ten digits is kept as the elimination gave it.
bool MovesTenDigits(const oneside_bcd& x, const oneside_bcd& d)
{
    oneside_bcd limit{}, size{}, step{};
    const oneside_bcd share = []{ oneside_bcd c{}; RealZero(&c); return *TextToValue("1E-10", &c); }();
    RealAbs(&x, &size);
    RealAbs(&d, &step);
    RealMultiply(&size, &share, &limit);
    return RealIsGreater(&step, &limit) == 1;
}

} // namespace

// The system solved once: its rows or the whole of it moved to about 1 first where its sizes ask;
// exact as SolveTwoByTwo takes it.
int SolveOnce(const complex_bcd* a, const complex_bcd* b, complex_bcd* result, bool exact);

} // namespace linear_system

int SolveLinearSystem(int /*n*/, const complex_bcd* a, const complex_bcd* b, complex_bcd* result)
{
    return linear_system::SolveOnce(a, b, result, false);
}

// One step of refinement on a real system of plain decimals: the elimination's clean sums make a
// difference below 1E-13 of its parts 0 (x + y = 1000000000000.01 beside x - y = 1E12 solved
// y = 0, not 0.005); the residual b - A x from exact products, solved again, brings it back. The
// first solution stands where the step cannot be taken (a fraction, a complex element, no room,
// an error in the step) or moves none of its first ten digits.
int SolveTypedLinearSystem(int /*n*/, const complex_bcd* a, const complex_bcd* b, complex_bcd* result)
{
    using namespace linear_system;
    const int ok = SolveOnce(a, b, result, true);
    if (ok != 1 || !AllPlainDecimals(GridOf(a)) || !AllPlainDecimals(GridOf(b)) || !AllPlainDecimals(GridOf(result)))
        return ok;
    complex_bcd residual{};
    if (!ExactResidual(*a, *b, *result, &residual)) return ok;
    const CellGrid r = GridOf(&residual);
    bool zero = true;
    for (int k = 0; k < r.elements && zero; ++k) zero = IsZeroElement(r.Get(k));
    complex_bcd step{};
    const int solved = zero ? 0 : SolveOnce(a, &residual, &step, true);
    FreeCells(r.handle);
    if (solved != 1 && ValueErrorCode(&step) == kErrBreak) {
        FreeCells(RefCellHandle(&result->re));
        return FailValue(kErrBreak, result); // Break stops the step as it stops the solve
    }
    if (solved != 1) return ok;
    const CellGrid x = GridOf(result), d = GridOf(&step);
    bool sound = AllPlainDecimals(d), moved = false;
    std::vector<complex_bcd> refined;
    for (int k = 0; k < x.elements && sound; ++k) {
        oneside_bcd sum{};
        const complex_bcd xk = x.Get(k), dk = d.Get(k);
        RealAdd(&xk.re, &dk.re, &sum);
        sound = ValueErrorCode(&sum) == 0;
        moved = moved || MovesTenDigits(xk.re, dk.re);
        refined.push_back(VReal(sum));
    }
    FreeCells(d.handle);
    if (sound && moved)
        for (int k = 0; k < x.elements; ++k) x.Put(k, refined[static_cast<std::size_t>(k)]);
    return ok;
}

int linear_system::SolveOnce(const complex_bcd* a, const complex_bcd* b, complex_bcd* result, bool exact)
{
    const complex_bcd A = *a, B = *b;
    if (ValueErrorCode(&A) != 0) {
        *result = A;
        return 0;
    }
    const int n = RefCellCount(&A.re);
    if (n != RefCellColumns(&A.re)) return FailValue(kErrDimension, result);
    if (const int rowScaled = linear_system::SolveRowScaled(n, A, B, result, exact); rowScaled >= 0) return rowScaled;
    // A and b near an end of the numbers are each moved to about 1 first (exactly: by powers of
    // ten), and the solution moved back: (10^s A) x' = 10^t b gives x = 10^(s - t) x'. Without
    // room for the copies the system goes as it is.
    const int s = EliminationShift(&A), t = EliminationShift(&B);
    complex_bcd scaledA = A, scaledB = B;
    const bool scaled = (s != 0 || t != 0) && ScaledCopy(&A, s, &scaledA);
    if (scaled && !ScaledCopy(&B, t, &scaledB)) {
        FreeCells(RefCellHandle(&scaledA.re));
        return linear_system::SolveAsGiven(n, A, B, result, exact);
    }
    if (!scaled) return linear_system::SolveAsGiven(n, A, B, result, exact);
    const int ok = linear_system::SolveAsGiven(n, scaledA, scaledB, result, exact);
    FreeArrays({RefCellHandle(&scaledA.re), RefCellHandle(&scaledB.re)});
    return ok ? ScaleElements(result, s - t) : 0;
}
