#include "calcsys/numbers/linalg/LinearSystem.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/numbers/MatrixWorkers.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/numbers/linalg/CellGrid.h"
#include "calcsys/numbers/linalg/ExactSum.h"
#include "calcsys/numbers/linalg/MatrixInverse.h"
#include "calcsys/numbers/linalg/SolveBuffers.h"
#include "calcsys/numbers/BreakCheck.h"

#include <algorithm>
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

// The 2 x 2 system of decimal reals by Cramer's rule: each numerator and the determinant summed
// exactly and rounded once, so that neither a cancelling sum nor a product beyond either end of
// the numbers costs digits (the inverse times b cancelled to 0 where x was 1162.1). Each quotient
// is rounded once and not cleaned after: it carries no rounding noise, and the clean would carry
// x = 9.99999999999995E99 out of the numbers. Ma ERROR for a determinant of exactly 0. False
// (result untouched) for other cells.
bool SolveTwoByTwoExactly(const complex_bcd* a, const complex_bcd* b, complex_bcd* result, int* ok)
{
    const CellGrid A = GridOf(a), B = GridOf(b);
    if (!PlainRealCells(A) || !PlainRealCells(B)) return false;
    const auto w = [&A](int k) { return wide_real::Of(*A.Cell(k)); };
    const WideReal b0 = wide_real::Of(*B.Cell(0)), b1 = wide_real::Of(*B.Cell(1));
    const WideReal det = ExactClosedDeterminant(A, nullptr);
    if (wide_real::IsError(det) || wide_real::IsZero(det)) {
        *ok = FailValue(kErrMath, result);
        return true;
    }
    const complex_bcd x[2] = {
        ExactQuotient(exact_sum::RoundedValue({{1, {b0, w(3)}}, {-1, {w(1), b1}}}), det),
        ExactQuotient(exact_sum::RoundedValue({{1, {w(0), b1}}, {-1, {b0, w(2)}}}), det)};
    for (const complex_bcd& v : x)
        if (ValueErrorCode(&v) != 0) {
            *ok = FailValue(ValueErrorCode(&v), result);
            return true;
        }
    const McsHandle h = NewCells(2);
    if (h == kNullHandle) {
        *ok = FailValue(kErrMemory, result);
        return true;
    }
    const CellGrid out{h, 1, 2, false};
    for (int k = 0; k < 2; ++k) out.Put(k, x[k]);
    MakeMatrixRef(result, h, 2, 1, 1);
    *ok = 1;
    return true;
}

// The 2 x 2 real system: exactly where its cells allow, else the closed-form inverse times b,
// cleaned.
int SolveTwoByTwo(const complex_bcd* a, const complex_bcd* b, complex_bcd* result, bool exact)
{
    if (int ok = 0; exact && SolveTwoByTwoExactly(a, b, result, &ok)) return ok;
    complex_bcd inverse{};
    if (!Inverse2x2(a, &inverse, 0, exact)) return FailValue(ValueErrorCode(&inverse), result);
    complex_bcd product{};
    MatrixProduct(&inverse, b, &product, 1);
    FreeCells(RefCellHandle(&inverse.re));
    if (ValueErrorCode(&product) != 0) return FailValue(ValueErrorCode(&product), result);
    const CellGrid g = GridOf(&product);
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

// Rows of very different sizes each moved to about 1 (exactly: row r of A and of b by 10^s_r, D),
// the columns of the moved A then each to about 1 (column c by 10^u_c, E), and the moved b as a
// whole by 10^t to about 1: (D A E) x' = 10^t D b gives x = 10^-t E x'. One shift for the whole
// matrix would leave its small rows at the bottom of the numbers, their products lost; columns of
// very different size lose their products the same way. 1 with the solution, 0 with the error in
// the result; -1 (result untouched) where the rows are left as they are or there is no room for
// the copies: the system then goes on as before.
int SolveRowScaled(int n, const complex_bcd& A, const complex_bcd& B, complex_bcd* result, bool exact)
{
    const std::vector<int> rows = RowShifts(&A);
    int t = 0;
    if (rows.empty() || !NormalizingShift(&B, rows, &t)) return -1;
    const std::vector<int> columns = exact ? ColumnShifts(&A, rows) : std::vector<int>(static_cast<std::size_t>(n), 0);
    complex_bcd scaledA{}, scaledB{};
    if (!RowScaledCopy(&A, rows, 0, &scaledA, columns)) return -1;
    if (!RowScaledCopy(&B, rows, t, &scaledB)) {
        FreeCells(RefCellHandle(&scaledA.re));
        return -1;
    }
    const int ok = SolveAsGiven(n, scaledA, scaledB, result, exact);
    FreeArrays({RefCellHandle(&scaledA.re), RefCellHandle(&scaledB.re)});
    return ok ? ScaleColumns(result, {-t}, columns) : 0;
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

int SolveUnrefined(const complex_bcd* a, const complex_bcd* b, complex_bcd* result, bool exact = true)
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

// At most this many corrections refine a solution; a solution they leave moving is no solution.
constexpr int kRefinements = 8;
// A correction below 10^-kSettledDigits of its element leaves the element's 10 digits settled.
constexpr int kSettledDigits = 12;

// b - A x for row i, summed exactly and rounded once; *small tells whether it lies below
// 10^-kSmallResidualDigits of the row's largest term.
WideReal Residual(const CellGrid& A, const CellGrid& B, const CellGrid& X, int i, bool* small)
{
    std::vector<WideReal> terms, factors;
    for (int j = 0; j < A.side; ++j) {
        terms.push_back(wide_real::Of(*A.Cell(i * A.side + j)));
        factors.push_back(wide_real::Neg(wide_real::Of(*X.Cell(j))));
    }
    terms.push_back(wide_real::Of(*B.Cell(i)));
    factors.push_back(wide_real::Int(1));
    bool inexact = false;
    const WideReal r = exact_sum::SumOfProducts(terms, factors, &inexact);
    *small = exact_sum::ResidualSmall(r, terms, factors);
    return r;
}

// Whether the correction d leaves the element x + d settled: below 10^-kSettledDigits of it, or
// both below the numbers.
bool Settled(const WideReal& d, const WideReal& sum)
{
    if (wide_real::IsZero(d)) return true;
    if (wide_real::Exponent(d) < -99 && (wide_real::IsZero(sum) || wide_real::Exponent(sum) < -99)) return true;
    return !wide_real::IsZero(sum) && wide_real::Exponent(d) < wide_real::Exponent(sum) - kSettledDigits;
}

// The matrix with its rows moved by their powers of ten (RowShifts; none where the matrix needs
// none), in *moved; false without room.
bool RowsMoved(const complex_bcd& A, std::vector<int>* rows, complex_bcd* moved)
{
    *rows = RowShifts(&A);
    if (rows->empty()) {
        rows->assign(static_cast<std::size_t>(GridOf(&A).side), 0);
        *moved = A;
        return true;
    }
    return RowScaledCopy(&A, *rows, 0, moved);
}

// One correction of x: the residual's rows moved as the matrix's rows are (D A d = D r), then as
// a whole by a power of ten to about 1, so that a small row's residual is not lost beside a large
// row's; A d = r solved as the first solution was. 1 where every element of x is settled (x is
// then left as it is: its 10 digits stand), 0 where x += d moved one, -1 where the correction
// failed or x left the numbers.
int Correct(const complex_bcd& A, const complex_bcd& B, complex_bcd* x)
{
    const CellGrid a = GridOf(&A), b = GridOf(&B), xs = GridOf(x);
    const int n = a.side;
    std::vector<int> rows;
    complex_bcd movedA{};
    if (!RowsMoved(A, &rows, &movedA)) return -1;
    const bool copied = RefCellHandle(&movedA.re) != RefCellHandle(&A.re);
    std::vector<WideReal> r;
    int high = 0;
    bool any = false, small = true;
    for (int i = 0; i < n; ++i) {
        bool rowSmall = true;
        r.push_back(wide_real::Scale(Residual(a, b, xs, i, &rowSmall), rows[static_cast<std::size_t>(i)]));
        small = small && rowSmall;
        if (wide_real::IsError(r.back())) break;
        if (wide_real::IsZero(r.back())) continue;
        high = any ? std::max(high, wide_real::Exponent(r.back())) : wide_real::Exponent(r.back());
        any = true;
    }
    const McsHandle h = any && !wide_real::IsError(r.back()) ? NewCells(n) : kNullHandle;
    if (h == kNullHandle) {
        if (copied) FreeCells(RefCellHandle(&movedA.re));
        return any ? -1 : 1;
    }
    const CellGrid moved{h, 1, n, false};
    for (int i = 0; i < n; ++i) moved.Put(i, VReal(wide_real::ToCellOrZero(wide_real::Scale(r[i], -high))));
    complex_bcd R{}, D{};
    MakeMatrixRef(&R, h, n, 1, 1);
    const int solved = SolveUnrefined(&movedA, &R, &D);
    FreeCells(h);
    if (copied) FreeCells(RefCellHandle(&movedA.re));
    if (!solved) return -1;
    const CellGrid d = GridOf(&D);
    std::vector<WideReal> steps, sums;
    bool settled = true;
    for (int i = 0; i < n; ++i) {
        steps.push_back(wide_real::Scale(wide_real::Of(*d.Cell(i)), high));
        sums.push_back(wide_real::PlainAdd(wide_real::Of(*xs.Cell(i)), steps.back()));
        settled = settled && Settled(steps.back(), sums.back());
    }
    FreeCells(d.handle);
    if (settled && small) return 1;
    // An element whose correction leaves it settled keeps its cell: its 10 digits stand.
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const oneside_bcd cell = wide_real::ToCellOrZero(sums[k]);
        if (ValueErrorCode(&cell) != 0) return -1;
        if (!Settled(steps[k], sums[k])) *xs.Cell(i) = cell;
    }
    return settled ? -1 : 0;
}

} // namespace
} // namespace linear_system

int RefineSolution(const complex_bcd* a, const complex_bcd* b, complex_bcd* x)
{
    for (int step = 0; step < linear_system::kRefinements; ++step) {
        const int rc = linear_system::Correct(*a, *b, x);
        if (rc == 1) return 1;
        if (rc < 0) break;
    }
    return 0;
}

int SolveLinearSystem(int /*n*/, const complex_bcd* a, const complex_bcd* b, complex_bcd* result)
{
    // A 2 x 2 system of decimal reals is solved exactly on its cells as they are: a power of ten
    // that moves b to about 1 may move an element of the solution below the numbers.
    if (ValueErrorCode(a) == 0 && RefCellCount(&a->re) == 2 && RefCellColumns(&a->re) == 2)
        if (int ok = 0; linear_system::SolveTwoByTwoExactly(a, b, result, &ok)) return ok;
    if (!linear_system::SolveUnrefined(a, b, result)) return 0;
    // A system of decimal reals is refined on its exact residual b - A x: the decomposition's
    // rounding, or rows and columns of very different sizes, cost the solution digits that the
    // corrections bring back; where they do not settle, Ma ERROR stands for a value not reached.
    if (ValueErrorCode(a) != 0 || ValueIsComplex(a) == 1 || ValueIsComplex(b) == 1) return 1;
    // A solution of exact fractions came from exact steps: it stands as it is.
    if (!PlainRealCells(GridOf(a)) || !PlainRealCells(GridOf(b)) || !PlainRealCells(GridOf(result))) return 1;
    // Small systems are held against their exact solution: the refinement cannot tell an element
    // it made 0 from one truly below the numbers where the rows reach both ends of them.
    if (RefineSolution(a, b, result)) return CheckedAgainstExact(a, b, 1, result);
    FreeCells(RefCellHandle(&result->re));
    return FailValue(kErrMath, result);
}

int SolveLinearSystemAsDecomposed(int /*n*/, const complex_bcd* a, const complex_bcd* b, complex_bcd* result)
{
    return linear_system::SolveUnrefined(a, b, result, false);
}
