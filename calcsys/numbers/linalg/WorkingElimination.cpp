#include "calcsys/numbers/linalg/WorkingElimination.h"

#include "calcsys/numbers/RealOpcode.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/linalg/CellGrid.h"
#include "calcsys/numbers/BreakCheck.h"

#include <algorithm>
#include <cstring>

namespace working_elimination {
namespace {

using Kind = WorkingReal::Kind;

// A value cell as a finished cell step writes it: bytes 0-8 from the value,
// bytes 9-11 zero.
oneside_bcd CellOf(const WorkingReal& v)
{
    oneside_bcd c{};
    WorkingToCell(v, &c);
    return c;
}

// Reads a cell whose value the form writes back into the same bytes 0-8: the
// steps then see exactly the cell the value layer would read.
bool ReadExact(const oneside_bcd* cell, WorkingReal& out)
{
    if (!WorkingFromCell(cell, out)) return false;
    const oneside_bcd back = CellOf(out);
    return std::memcmp(back.b, cell->b, 9) == 0;
}

// A whole number (zero included): the digits past the units digit are zero.
// The register holds digit i (1-23) in bits 95-4i down to 92-4i.
bool IsIntegral(const WorkingReal& x)
{
    if (x.kind == Kind::Zero) return true;
    const int e = x.magnitude - 1000;
    if (e < 0) return false;
    if (e >= 22) return true;
    const unsigned __int128 below = (static_cast<unsigned __int128>(1) << (92 - 4 * (e + 1))) - 1;
    return (x.digits & below) == 0;
}

// s - a * b as the value layer forms it: a rounded product, then a rounded
// difference that cancels to an exact 0.
inline bool SubtractProduct(WorkingReal& s, const WorkingReal& a, const WorkingReal& b)
{
    WORKING_REAL_LOCAL WorkingReal product;
    return WorkingCellBinary(kOpMultiply, a, b, product) && WorkingCellBinary(kOpSubtractClean, s, product, s);
}

// s / d as the value layer divides (exact division): a quotient of two whole
// numbers goes through the cell operation, which keeps it exact, and is taken
// only when it comes back as a decimal cell the form writes back unchanged.
bool Quotient(const WorkingReal& s, const WorkingReal& d, WorkingReal& out)
{
    if (!IsIntegral(s) || !IsIntegral(d)) return WorkingCellBinary(kOpDivide, s, d, out);
    const oneside_bcd a = CellOf(s), b = CellOf(d);
    oneside_bcd r{};
    RealDivideExact(&a, &b, &r);
    WORKING_REAL_LOCAL WorkingReal q;
    if (!ReadExact(&r, q)) return false;
    if (std::memcmp(CellOf(q).b, r.b, sizeof r.b) != 0) return false;
    out = q;
    return true;
}

// The working copy of the decomposition: values row by row, with the
// elements whose values differ from their cells (written since the start).
struct Elimination {
    int n = 0;
    std::vector<WorkingReal> values;
    std::vector<std::uint8_t> written;
    CellGrid cells;
    complex_bcd* work = nullptr;
    complex_bcd* record = nullptr;
    std::uint32_t* exchanges = nullptr;

    WorkingReal& At(int r, int c) { return values[std::size_t(r) * n + c]; }
    void Mark(int r, int c) { written[std::size_t(r) * n + c] = 1; }

    bool Read()
    {
        values.resize(std::size_t(n) * n);
        written.assign(std::size_t(n) * n, 0);
        for (int k = 0; k < n * n; ++k)
            if (!ReadExact(cells.Cell(k), values[k])) return false;
        return true;
    }

    // The written elements into their cells, as the cell loops store them.
    void WriteBack() const
    {
        for (int k = 0; k < n * n; ++k)
            if (written[k] != 0) *cells.Cell(k) = CellOf(values[k]);
    }

    // s reduced by the products of row `row` and column `col` over j < upto.
    bool Reduce(WorkingReal& s, int row, int col, int upto)
    {
        for (int j = 0; j < upto; ++j)
            if (!SubtractProduct(s, At(row, j), At(j, col))) return false;
        return true;
    }

    // The pivot search of column k (FindPivot on working values): 1, or 2 for
    // a column with no nonzero modulus at or below k (a nonzero value read
    // from a cell is never below 1E-99).
    int Pivot(int k)
    {
        WorkingReal best = At(k, k);
        best.negative = false;
        int row = k;
        for (int r = k + 1; r < n; ++r) {
            WorkingReal m = At(r, k);
            m.negative = false;
            if (WorkingCompare(best, m) == 2) {
                best = m;
                row = r;
            }
        }
        if (best.kind == Kind::Zero) return 2;
        if (row != k) {
            ++*exchanges;
            std::swap_ranges(values.begin() + std::ptrdiff_t(k) * n, values.begin() + std::ptrdiff_t(k + 1) * n,
                             values.begin() + std::ptrdiff_t(row) * n);
            std::swap_ranges(written.begin() + std::ptrdiff_t(k) * n, written.begin() + std::ptrdiff_t(k + 1) * n,
                             written.begin() + std::ptrdiff_t(row) * n);
            // The cells follow, so that the unwritten ones stand where the cell loops would have them.
            std::swap_ranges(cells.Cell(k * n), cells.Cell(k * n) + n, cells.Cell(row * n));
            const CellGrid rec = GridOf(record);
            std::swap(*rec.Cell(k), *rec.Cell(row));
        }
        return 1;
    }

    int Handover(int k, bool rowPhase, EliminationStep* resume) const
    {
        WriteBack();
        *resume = {k, rowPhase};
        return -1;
    }

    int Singular() const
    {
        WriteBack();
        MakeErrorResult(kErrMath, work);
        return 2;
    }

    int Run(EliminationStep* resume)
    {
        for (int c = 1; c < n; ++c)
            if (!Quotient(At(0, c), At(0, 0), At(0, c))) return Handover(0, false, resume);
        for (int c = 1; c < n; ++c) Mark(0, c);
        for (int k = 1; k <= n - 2; ++k) {
            for (int i = k; i < n; ++i)
                if (!Reduce(At(i, k), i, k, k)) return Handover(k, false, resume);
            for (int i = k; i < n; ++i) Mark(i, k);
            if (Pivot(k) == 2) return Singular();
            if (BreakPressed() != 0) {
                MakeErrorResult(kErrBreak, work);
                return 0;
            }
            for (int c = k + 1; c < n; ++c) {
                WorkingReal s = At(k, c);
                if (!Reduce(s, k, c, k) || !Quotient(s, At(k, k), At(k, c))) return Handover(k, true, resume);
            }
            for (int c = k + 1; c < n; ++c) Mark(k, c);
        }
        WorkingReal last = At(n - 1, n - 1);
        if (!Reduce(last, n - 1, n - 1, n - 1)) return Handover(n - 1, false, resume);
        At(n - 1, n - 1) = last;
        Mark(n - 1, n - 1);
        if (last.kind == Kind::Zero) return Singular();
        WriteBack();
        return 1;
    }
};

} // namespace
} // namespace working_elimination

int WorkingEliminateRows(complex_bcd* work, complex_bcd* record, std::uint32_t* exchanges, EliminationStep* resume)
{
    *resume = {};
    if (!WorkingFormInUse()) return -1;
    working_elimination::Elimination e;
    e.cells = GridOf(work);
    if (e.cells.wide) return -1;
    e.n = e.cells.side;
    e.work = work;
    e.record = record;
    e.exchanges = exchanges;
    if (!e.Read()) return -1;
    return e.Run(resume);
}

bool ReadWorkingMatrix(const complex_bcd* work, WorkingMatrix& out)
{
    if (!WorkingFormInUse()) return false;
    const CellGrid cells = GridOf(work);
    if (cells.wide) return false;
    out.side = cells.side;
    out.values.resize(std::size_t(cells.elements));
    for (int k = 0; k < cells.elements; ++k)
        if (!working_elimination::ReadExact(cells.Cell(k), out.values[k])) return false;
    return true;
}

int WorkingSubstitute(const WorkingMatrix& lu, const complex_bcd* p, const complex_bcd* y, const complex_bcd* x,
                      complex_bcd* failure)
{
    using working_elimination::CellOf;
    const int n = lu.side;
    const CellGrid ps = GridOf(p), ys = GridOf(y), xs = GridOf(x);
    std::vector<WorkingReal> yv(n), xv(n);
    std::vector<oneside_bcd> xcells(n);
    for (int r = 0; r < n; ++r)
        if (!working_elimination::ReadExact(ps.Cell(r), yv[r])) return -1;
    // Forward through L: a y that is exactly 0 forms no product, as in the cell loop.
    for (int r = 0; r < n; ++r) {
        WorkingReal s = yv[r];
        for (int k = 0; k < r; ++k)
            if (yv[k].kind != WorkingReal::Kind::Zero && !working_elimination::SubtractProduct(s, lu.At(r, k), yv[k]))
                return -1;
        if (!working_elimination::Quotient(s, lu.At(r, r), yv[r])) return -1;
    }
    // Back through U, each x cleaned of rounding noise by the value layer.
    for (int r = n - 1; r >= 0; --r) {
        WorkingReal s = yv[r];
        for (int k = r + 1; k < n; ++k)
            if (xv[k].kind != WorkingReal::Kind::Zero && !working_elimination::SubtractProduct(s, lu.At(r, k), xv[k]))
                return -1;
        const complex_bcd cleaned = VClean(VReal(CellOf(s)));
        if (ValueErrorCode(&cleaned) != 0) {
            *failure = cleaned;
            return 0;
        }
        if (!working_elimination::ReadExact(&cleaned.re, xv[r])) return -1;
        xcells[r] = cleaned.re;
    }
    for (int r = 0; r < n; ++r) *ys.Cell(r) = CellOf(yv[r]);
    for (int r = 0; r < n; ++r) *xs.Cell(r) = xcells[r];
    return 1;
}
