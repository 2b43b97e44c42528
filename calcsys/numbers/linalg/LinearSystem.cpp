#include "calcsys/numbers/linalg/LinearSystem.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/numbers/MatrixWorkers.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/numbers/linalg/CellGrid.h"
#include "calcsys/numbers/linalg/MatrixInverse.h"
#include "calcsys/numbers/linalg/SolveBuffers.h"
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

// The 2 x 2 real system: the closed-form inverse times b, cleaned.
int SolveTwoByTwo(const complex_bcd* a, const complex_bcd* b, complex_bcd* result)
{
    complex_bcd inverse{};
    if (!Inverse2x2(a, &inverse, 0)) return FailValue(ValueErrorCode(&inverse), result);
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

int SolveAsGiven(int n, const complex_bcd& A, const complex_bcd& B, complex_bcd* result)
{
    if (n == 2 && ValueIsComplex(&A) != 1) return SolveTwoByTwo(&A, &B, result);
    return RunSolveWorker(&A, &B, 1, SolveInFrame, result);
}

// Rows of very different sizes each moved to about 1 (exactly: row r of A and of b by 10^s_r, D),
// the columns of the moved A then each to about 1 (column c by 10^u_c, E), and the moved b as a
// whole by 10^t to about 1: (D A E) x' = 10^t D b gives x = 10^-t E x'. One shift for the whole
// matrix would leave its small rows at the bottom of the numbers, their products lost; columns of
// very different size lose their products the same way. 1 with the solution, 0 with the error in
// the result; -1 (result untouched) where the rows are left as they are or there is no room for
// the copies: the system then goes on as before.
int SolveRowScaled(int n, const complex_bcd& A, const complex_bcd& B, complex_bcd* result)
{
    const std::vector<int> rows = RowShifts(&A);
    int t = 0;
    if (rows.empty() || !NormalizingShift(&B, rows, &t)) return -1;
    const std::vector<int> columns = ColumnShifts(&A, rows);
    complex_bcd scaledA{}, scaledB{};
    if (!RowScaledCopy(&A, rows, 0, &scaledA, columns)) return -1;
    if (!RowScaledCopy(&B, rows, t, &scaledB)) {
        FreeCells(RefCellHandle(&scaledA.re));
        return -1;
    }
    const int ok = SolveAsGiven(n, scaledA, scaledB, result);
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

int SolveLinearSystem(int /*n*/, const complex_bcd* a, const complex_bcd* b, complex_bcd* result)
{
    const complex_bcd A = *a, B = *b;
    if (ValueErrorCode(&A) != 0) {
        *result = A;
        return 0;
    }
    const int n = RefCellCount(&A.re);
    if (n != RefCellColumns(&A.re)) return FailValue(kErrDimension, result);
    if (const int rowScaled = linear_system::SolveRowScaled(n, A, B, result); rowScaled >= 0) return rowScaled;
    // A and b near an end of the numbers are each moved to about 1 first (exactly: by powers of
    // ten), and the solution moved back: (10^s A) x' = 10^t b gives x = 10^(s - t) x'. Without
    // room for the copies the system goes as it is.
    const int s = EliminationShift(&A), t = EliminationShift(&B);
    complex_bcd scaledA = A, scaledB = B;
    const bool scaled = (s != 0 || t != 0) && ScaledCopy(&A, s, &scaledA);
    if (scaled && !ScaledCopy(&B, t, &scaledB)) {
        FreeCells(RefCellHandle(&scaledA.re));
        return linear_system::SolveAsGiven(n, A, B, result);
    }
    if (!scaled) return linear_system::SolveAsGiven(n, A, B, result);
    const int ok = linear_system::SolveAsGiven(n, scaledA, scaledB, result);
    FreeArrays({RefCellHandle(&scaledA.re), RefCellHandle(&scaledB.re)});
    return ok ? ScaleElements(result, s - t) : 0;
}
