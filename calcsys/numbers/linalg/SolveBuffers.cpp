#include "calcsys/numbers/linalg/SolveBuffers.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/linalg/CellGrid.h"
#include "calcsys/numbers/linalg/MatrixInverse.h"

namespace solve_buffers {
namespace {

// A complex 2 x 2 whose determinant is a real 0 has no inverse; the general
// method would not see it under its pivot threshold.
bool SingularComplexTwoByTwo(const complex_bcd* a)
{
    complex_bcd det{};
    MatrixDeterminant(a, &det);
    oneside_bcd zero{};
    return ValueIsComplex(&det) != 1 && RealIsEqual(&det.re, RealZero(&zero)) != 0;
}

// The result, the working copy, the row record and the two vectors, each
// doubled when wide; false (all freed) when one fails.
struct Buffers {
    McsHandle result = kNullHandle, work = kNullHandle, record = kNullHandle, y = kNullHandle, x = kNullHandle;

    bool Allocate(int resultCells, int workCells, int n, bool wide)
    {
        const int factor = wide ? 2 : 1;
        result = NewCells(resultCells * factor);
        if (result != kNullHandle) work = NewCells(workCells * factor);
        if (work != kNullHandle) record = NewCells(n); // the pivot record is a real list
        if (record != kNullHandle) y = NewCells(n * factor);
        if (y != kNullHandle) x = NewCells(n * factor);
        if (x != kNullHandle) return true;
        FreeArrays({result, work, record, y});
        return false;
    }
    void FreeWorking() const { FreeArrays({work, record, y, x}); }
};

} // namespace
} // namespace solve_buffers

int RunSolveWorker(const complex_bcd* a, const complex_bcd* b, int resultColumns, SolveWorker worker,
                   complex_bcd* out)
{
    const CellGrid g = GridOf(a);
    const int n = g.side;
    if (n == 2 && g.wide && solve_buffers::SingularComplexTwoByTwo(a)) return FailValue(kErrMath, out);
    solve_buffers::Buffers buffers;
    if (!buffers.Allocate(n * resultColumns, n * n, n, g.wide)) return FailValue(kErrMemory, out);
    const int real = g.wide ? 0 : 1;
    SolveCells cells{};
    MakeMatrixRef(&cells.work, buffers.work, n, n, real);
    MakeListRef(&cells.record, buffers.record, n, 1);
    MakeListRef(&cells.y, buffers.y, n, real);
    MakeListRef(&cells.x, buffers.x, n, real);
    MakeMatrixRef(out, buffers.result, n, resultColumns, real);
    const int ok = worker(a, b, out, &cells);
    buffers.FreeWorking();
    if (!ok) {
        FreeCells(buffers.result);
        return 0;
    }
    const CellGrid r = GridOf(out);
    for (int k = 0; k < r.elements; ++k) r.Put(k, VClean(r.Get(k)));
    return 1;
}
