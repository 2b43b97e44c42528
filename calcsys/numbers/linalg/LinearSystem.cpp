#include "calcsys/numbers/linalg/LinearSystem.h"

#include "calcsys/eval/EvaluatorValues.h"
#include "calcsys/numbers/MatrixWorkers.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/numbers/linalg/CellGrid.h"
#include "calcsys/numbers/linalg/MatrixInverse.h"
#include "calcsys/shell/KeyQueue.h"

namespace {

int MemoryErrorBoth(complex_bcd* a, complex_bcd* b)
{
    FailValue(kErrMemory, a);
    return FailValue(kErrMemory, b);
}

complex_bcd Conjugate(const complex_bcd& v)
{
    complex_bcd r;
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
    complex_bcd failure;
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
    complex_bcd inverse;
    if (!Inverse2x2(a, &inverse, 0)) return FailValue(ValueErrorCode(&inverse), result);
    complex_bcd product;
    MatrixProduct(&inverse, b, &product, 1);
    FreeCells(RefCellHandle(&inverse.re));
    if (ValueErrorCode(&product) != 0) return FailValue(ValueErrorCode(&product), result);
    const CellGrid g = GridOf(&product);
    for (int k = 0; k < g.elements; ++k) g.Put(k, VClean(g.Get(k)));
    *result = product;
    return 1;
}

} // namespace

int NormalizeComplexConstants(int n, complex_bcd* a, complex_bcd* b)
{
    if (ValueIsComplex(b) != 1) return 1;
    if (!InHeap(a) || !InHeap(b)) return MemoryErrorBoth(a, b);
    const int cells = n * n;
    McsHandle ha = RefCellHandle(&a->re);
    if (ValueIsComplex(a) != 1) {
        if (ResizeCells(ha, 2 * cells) == kNullHandle) return MemoryErrorBoth(a, b);
        std::memset(ArrayCells(ha) + cells * CellGrid::kBytes, 0, std::size_t(cells) * CellGrid::kBytes);
    }
    const CellGrid A{ha, n, cells, true};
    const CellGrid B = GridOf(b);
    for (int i = 0; i < n; ++i) {
        const complex_bcd c = B.Get(i);
        if (ValueIsComplex(&c) != 1) continue;
        const complex_bcd m = VAbs(c);
        const complex_bcd f = VDiv(Conjugate(c), m);
        for (int j = 0; j < n; ++j) A.PutAt(i, j, VMul(A.At(i, j), f));
        *B.Cell(i) = m.re;
    }
    bool anyComplex = false;
    for (int k = 0; k < cells && !anyComplex; ++k) anyComplex = ValueIsComplex(A.Cell(k)) == 1;
    if (!anyComplex && ResizeCells(ha, cells) == kNullHandle) return MemoryErrorBoth(a, b);
    MakeMatrixRef(a, ha, n, n, anyComplex ? 0 : 1);
    const McsHandle hb = ResizeCells(RefCellHandle(&b->re), n);
    if (hb == kNullHandle) return MemoryErrorBoth(a, b);
    MakeMatrixRef(b, hb, n, 1, 1);
    return 1;
}

int SolveRealSystem(const complex_bcd* a, const complex_bcd* b, complex_bcd* result, complex_bcd* work,
                    complex_bcd* constants, complex_bcd* y, complex_bcd* x)
{
    return SolveSystem(a, b, result, work, constants, y, x);
}

int SolveComplexSystem(const complex_bcd* a, const complex_bcd* b, complex_bcd* result, complex_bcd* work,
                       complex_bcd* constants, complex_bcd* y, complex_bcd* x)
{
    return SolveSystem(a, b, result, work, constants, y, x);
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
    const bool wide = ValueIsComplex(&A) == 1;
    if (n == 2 && !wide) return SolveTwoByTwo(&A, &B, result);
    if (n == 2) {
        complex_bcd det;
        MatrixDeterminant(&A, &det);
        oneside_bcd zero;
        if (ValueIsComplex(&det) != 1 && RealIsEqual(&det.re, RealZero(&zero)) != 0) return FailValue(kErrMath, result);
    }
    const int factor = wide ? 2 : 1;
    const McsHandle hr = NewCells(n * factor);
    const McsHandle hw = hr == kNullHandle ? kNullHandle : NewCells(n * n * factor);
    const McsHandle hc = hw == kNullHandle ? kNullHandle : NewCells(n);
    const McsHandle hy = hc == kNullHandle ? kNullHandle : NewCells(n * factor);
    const McsHandle hx = hy == kNullHandle ? kNullHandle : NewCells(n * factor);
    const McsHandle all[5] = {hr, hw, hc, hy, hx};
    if (hx == kNullHandle) {
        for (McsHandle h : all) FreeCells(h);
        return FailValue(kErrMemory, result);
    }
    const int real = wide ? 0 : 1;
    complex_bcd out, work, constants, y, x;
    MakeMatrixRef(&out, hr, n, 1, real);
    MakeMatrixRef(&work, hw, n, n, real);
    MakeListRef(&constants, hc, n, 1);
    MakeListRef(&y, hy, n, real);
    MakeListRef(&x, hx, n, real);
    const int ok = wide ? SolveComplexSystem(&A, &B, &out, &work, &constants, &y, &x)
                        : SolveRealSystem(&A, &B, &out, &work, &constants, &y, &x);
    for (int k = 1; k < 5; ++k) FreeCells(all[k]);
    if (!ok) {
        FreeCells(hr);
        *result = out;
        return 0;
    }
    const CellGrid g = GridOf(&out);
    for (int k = 0; k < n; ++k) g.Put(k, VClean(g.Get(k)));
    *result = out;
    return 1;
}
