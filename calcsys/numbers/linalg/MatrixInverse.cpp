#include "calcsys/numbers/linalg/MatrixInverse.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/linalg/CellGrid.h"
#include "calcsys/numbers/linalg/ExactInteger.h"
#include "calcsys/numbers/linalg/ExactSum.h"
#include "calcsys/numbers/linalg/SolveBuffers.h"
#include "calcsys/numbers/linalg/WideReal.h"
#include "calcsys/numbers/linalg/WorkingElimination.h"
#include "calcsys/numbers/BreakCheck.h"

#include <algorithm>
#include <vector>

namespace matrix_inverse {
namespace {

constexpr int kPivotExponent = -99;

// The matrix cell becomes an error value; returns what the caller returns.
int MarkWork(complex_bcd* work, unsigned code, int rc)
{
    MakeErrorResult(code, work);
    return rc;
}

// a[row][col] minus a[row][j] * a[j][col] for j = 0 .. upto - 1, the products
// subtracted from left to right.
complex_bcd Reduced(const CellGrid& a, complex_bcd s, int row, int col, int upto)
{
    for (int j = 0; j < upto; ++j) s = VSub(s, VMul(a.At(row, j), a.At(j, col)));
    return s;
}

// The value 0: bytes 0-8 of the real part zero (no complex flag either).
bool IsExactZero(const complex_bcd& v)
{
    static constexpr std::uint8_t kZero[9] = {};
    return std::memcmp(v.re.b, kZero, sizeof kZero) == 0;
}

// s = s - a * y. A y that is exactly 0 (the leading zeros of a unit vector)
// leaves s as it is, so its product is not formed.
void SubtractProduct(complex_bcd* s, const complex_bcd& a, const complex_bcd& y)
{
    if (!IsExactZero(y)) *s = VSub(*s, VMul(a, y));
}

void ExchangeRows(const CellGrid& a, int k, int row)
{
    // Whole cells are swapped: a row runs over many cells, past the bytes of the first one.
    std::swap_ranges(a.Cell(k * a.side), a.Cell(k * a.side) + a.side, a.Cell(row * a.side));
    if (a.wide)
        std::swap_ranges(a.Cell(a.elements + k * a.side), a.Cell(a.elements + k * a.side) + a.side,
                         a.Cell(a.elements + row * a.side));
}

// The square matrix of a reference as a grid, or the error for the result:
// the error value of the cell, Dimension ERROR when not square, Memory ERROR
// when its array lies nowhere.
unsigned SquareGrid(const complex_bcd* matrix, CellGrid* grid)
{
    if (ValueErrorCode(matrix) != 0) return ValueErrorCode(matrix);
    const ArrayOperand A = SnapshotOperand(matrix);
    if (!A.isMatrix) return kErrMath;
    if (A.count != A.columns) return kErrDimension;
    if (OutsideRegions(A)) return kErrMemory;
    *grid = GridOf(matrix);
    return 0;
}

// A copy of a grid's cells (the imaginary block included) in a new heap array.
McsHandle CopyCells(const CellGrid& from)
{
    const int cells = from.wide ? 2 * from.elements : from.elements;
    const McsHandle h = NewCells(cells);
    if (h != kNullHandle) std::memcpy(ArrayCells(h), ArrayCells(from.handle), std::size_t(cells) * CellGrid::kBytes);
    return h;
}

bool AllCellsZero(const CellGrid& a)
{
    oneside_bcd zero;
    RealZero(&zero);
    for (int k = 0; k < a.elements; ++k) {
        const oneside_bcd* c = a.Cell(k);
        if (ValueIsComplex(c) == 1 || RealIsEqual(c, &zero) != 1) return false;
    }
    return true;
}

} // namespace
} // namespace matrix_inverse

bool PlainRealCells(const CellGrid& a)
{
    if (a.wide) return false;
    for (int k = 0; k < a.elements; ++k)
        if (ValueErrorCode(a.Cell(k)) != 0 || IsFraction(a.Cell(k))) return false;
    return true;
}

oneside_bcd RoundedCell(const WideReal& v, bool inexact)
{
    oneside_bcd cell = wide_real::ToCellOrZero(v);
    oneside_bcd largest{}, size{};
    TextToValue("9.99999999999999E99", &largest);
    RealAbs(&cell, &size);
    if (inexact && ValueErrorCode(&cell) == 0 && RealIsEqual(&size, &largest) == 1) MakeErrorValue(kErrMath, &cell);
    return cell;
}

WideReal ExactClosedDeterminant(const CellGrid& a, bool* inexact)
{
    const auto w = [&a](int r, int c) { return wide_real::Of(*a.Cell(r * a.side + c)); };
    if (a.side == 2) return exact_sum::RoundedValue({{1, {w(0, 0), w(1, 1)}}, {-1, {w(0, 1), w(1, 0)}}}, inexact);
    return exact_sum::RoundedValue({{1, {w(0, 0), w(1, 1), w(2, 2)}},
                                    {1, {w(0, 1), w(1, 2), w(2, 0)}},
                                    {1, {w(0, 2), w(1, 0), w(2, 1)}},
                                    {-1, {w(0, 2), w(1, 1), w(2, 0)}},
                                    {-1, {w(0, 1), w(1, 0), w(2, 2)}},
                                    {-1, {w(0, 0), w(1, 2), w(2, 1)}}},
                                   inexact);
}

// The largest side whose determinant is summed exactly from all its side! products (720 at 6).
constexpr int kExactDeterminantSide = 6;

namespace {

// The cells of a, row by row, as wide reals (exact: no rounding).
std::vector<WideReal> WideCells(const CellGrid& a)
{
    std::vector<WideReal> cells;
    cells.reserve(std::size_t(a.elements));
    for (int k = 0; k < a.elements; ++k) cells.push_back(wide_real::Of(*a.Cell(k)));
    return cells;
}

} // namespace

WideReal ExactExpandedDeterminant(const CellGrid& a, bool* inexact)
{
    return exact_sum::Determinant(WideCells(a), a.side, inexact);
}

namespace matrix_inverse {
namespace {

complex_bcd ClosedDeterminant(const CellGrid& a)
{
    if (a.side == 2) return VSub(VMul(a.At(0, 0), a.At(1, 1)), VMul(a.At(0, 1), a.At(1, 0)));
    static constexpr int kTerms[6][3][2] = {{{0, 0}, {1, 1}, {2, 2}}, {{0, 1}, {1, 2}, {2, 0}},
                                            {{0, 2}, {1, 0}, {2, 1}}, {{0, 2}, {1, 1}, {2, 0}},
                                            {{0, 1}, {1, 0}, {2, 2}}, {{0, 0}, {1, 2}, {2, 1}}};
    complex_bcd det = VInt(0);
    for (int t = 0; t < 6; ++t) {
        const auto& e = kTerms[t];
        const complex_bcd p = VMul(VMul(a.At(e[0][0], e[0][1]), a.At(e[1][0], e[1][1])), a.At(e[2][0], e[2][1]));
        det = t < 3 ? VAdd(det, p) : VSub(det, p);
    }
    return det;
}

// Det by the decomposition: 1 with det, or 0 with the error in det.
int DecomposedDeterminant(const CellGrid& a, complex_bcd* det)
{
    const int n = a.side;
    const McsHandle w = CopyCells(a);
    const McsHandle rec = w == kNullHandle ? kNullHandle : NewCells(n);
    if (rec == kNullHandle) {
        FreeCells(w);
        return FailValue(kErrMemory, det);
    }
    oneside_bcd zero;
    RealZero(&zero);
    for (int k = 0; k < n; ++k) IntToValue(static_cast<std::int16_t>(k), reinterpret_cast<oneside_bcd*>(ArrayCells(rec)) + k);
    complex_bcd work{}, record{};
    MakeMatrixRef(&work, w, n, n, a.wide ? 0 : 1);
    MakeListRef(&record, rec, n, 1);
    std::uint32_t exchanges = 0;
    int rc = FindPivot(&work, 0, &record, &exchanges);
    if (rc == 1) rc = EliminateRows(&work, &record, &exchanges);
    if (rc == 1 && BreakPressed() != 0) {
        FreeArrays({w, rec});
        return FailValue(kErrBreak, det);
    }
    if (rc == 2) {
        FreeArrays({w, rec});
        *det = VInt(0);
        return 1;
    }
    if (rc == 0) {
        FreeArrays({w, rec});
        *det = VReal(work.re);
        return 0;
    }
    CellGrid lu = a;
    lu.handle = w;
    *det = VInt(1);
    for (int k = 0; k < n; ++k) *det = VMul(*det, lu.At(k, k));
    FreeArrays({w, rec});
    // The sign of the permutation: an odd count of exchanges.
    complex_bcd parity{};
    oneside_bcd count{}, two{};
    IntToValue(static_cast<std::int16_t>(exchanges), &count);
    RealTwo(&two);
    RealFrac(RealDivide(&count, &two, &parity.re), &parity.re);
    const int even = RealIsEqual(&parity.re, &zero);
    if (even == -1) return FailValue(kErrMath, det);
    if (even == 0) *det = VNeg(*det);
    return 1;
}

// The packed cell loops of EliminateRows from the step `from` on.
int EliminateFrom(complex_bcd* work, complex_bcd* record, std::uint32_t* exchanges, EliminationStep from)
{
    const CellGrid a = GridOf(work);
    const int n = a.side;
    if (from.k == 0)
        for (int c = 1; c < n; ++c) a.PutAt(0, c, VDiv(a.At(0, c), a.At(0, 0)));
    for (int k = std::max(from.k, 1); k <= n - 2; ++k) {
        if (k != from.k || !from.rowPhase) {
            for (int i = k; i < n; ++i) a.PutAt(i, k, Reduced(a, a.At(i, k), i, k, k));
            const int rc = FindPivot(work, k, record, exchanges);
            if (rc != 1) return rc;
            if (BreakPressed() != 0) return MarkWork(work, kErrBreak, 0);
        }
        for (int c = k + 1; c < n; ++c) a.PutAt(k, c, VDiv(Reduced(a, a.At(k, c), k, c, k), a.At(k, k)));
    }
    const complex_bcd last = Reduced(a, a.At(n - 1, n - 1), n - 1, n - 1, n - 1);
    a.PutAt(n - 1, n - 1, last);
    const complex_bcd size = VAbs(last);
    oneside_bcd zero{};
    if (RealIsEqual(&size.re, RealZero(&zero)) == 1) return MarkWork(work, kErrMath, 2);
    return 1;
}

// The packed cell loops of SubstituteDecomposed.
int SubstituteCells(const complex_bcd* work, const complex_bcd* p, const complex_bcd* y, const complex_bcd* x,
                    complex_bcd* failure)
{
    const CellGrid a = GridOf(work), ps = GridOf(p), ys = GridOf(y), xs = GridOf(x);
    const int n = a.side;
    for (int r = 0; r < n; ++r) {
        complex_bcd s = VReal(*ps.Cell(r));
        for (int k = 0; k < r; ++k) SubtractProduct(&s, a.At(r, k), ys.Get(k));
        ys.Put(r, VDiv(s, a.At(r, r)));
    }
    for (int r = n - 1; r >= 0; --r) {
        complex_bcd s = ys.Get(r);
        for (int k = r + 1; k < n; ++k) SubtractProduct(&s, a.At(r, k), xs.Get(k));
        s = VClean(s);
        if (ValueErrorCode(&s) != 0) {
            *failure = s;
            return 0;
        }
        xs.Put(r, s);
    }
    return 1;
}

// The substitution through a working matrix when one was read, else (or when
// it hands the work back) through the cells.
int Substitute(const WorkingMatrix* lu, const complex_bcd* work, const complex_bcd* p, const complex_bcd* y,
               const complex_bcd* x, complex_bcd* failure)
{
    if (lu != nullptr) {
        const int rc = WorkingSubstitute(*lu, p, y, x, failure);
        if (rc >= 0) return rc;
    }
    return SubstituteCells(work, p, y, x, failure);
}

int InvertMatrix(const complex_bcd* matrix, complex_bcd* result, complex_bcd* work, complex_bcd* record,
                 complex_bcd* y, complex_bcd* x)
{
    const CellGrid a = GridOf(matrix);
    const int n = a.side;
    const McsHandle w = RefCellHandle(&work->re);
    std::memcpy(ArrayCells(w), ArrayCells(a.handle), std::size_t(a.wide ? 2 : 1) * a.elements * CellGrid::kBytes);
    oneside_bcd* rec = reinterpret_cast<oneside_bcd*>(ArrayCells(RefCellHandle(&record->re)));
    for (int k = 0; k < n; ++k) IntToValue(static_cast<std::int16_t>(k), &rec[k]);
    std::uint32_t exchanges = 0;
    int rc = FindPivot(work, 0, record, &exchanges);
    if (rc == 1) rc = EliminateRows(work, record, &exchanges);
    if (rc != 1) {
        *result = VReal(work->re);
        return 0;
    }
    rec = reinterpret_cast<oneside_bcd*>(ArrayCells(RefCellHandle(&record->re)));
    int rows[256];
    for (int r = 0; r < n; ++r) rows[r] = ValueToInt(&rec[r]);
    const CellGrid out = GridOf(result);
    const CellGrid xs = GridOf(x);
    complex_bcd unit{}; // the permuted unit vector, in x's real cells
    MakeListRef(&unit, xs.handle, n, 1);
    const CellGrid b = GridOf(&unit);
    // The decomposition is read into the working form once for all n columns.
    WorkingMatrix lu;
    const bool working = ReadWorkingMatrix(work, lu);
    for (int j = 0; j < n; ++j) {
        for (int r = 0; r < n; ++r) b.Put(r, VInt(rows[r] == j ? 1 : 0));
        complex_bcd failure{};
        if (!Substitute(working ? &lu : nullptr, work, &unit, y, x, &failure)) {
            *result = failure;
            return 0;
        }
        for (int r = 0; r < n; ++r) out.PutAt(r, j, xs.Get(r));
    }
    return 1;
}

// Elements whose largest exponent lies within +-kPlainExponent are decomposed as they are: their
// products and quotients stay far inside the numbers. The scaling leaves them so as well because
// it would turn the integers of an exact fraction's quotient into decimals.
constexpr int kPlainExponent = 24;

// 10^n as a real value (n within +-99).
complex_bcd PowerOfTen(int n)
{
    oneside_bcd one{}, power{};
    return VReal(*RealScalePow10(RealOne(&one), &power, n));
}

// The exponents of the largest and the smallest nonzero element sizes; false where there is none,
// or where an element is an error or an exact fraction (left as it is).
bool ExponentSpan(const CellGrid& g, int* high, int* low)
{
    bool any = false;
    for (int k = 0; k < g.elements; ++k) {
        const complex_bcd v = g.Get(k);
        if (ValueErrorCode(&v.re) != 0 || IsFraction(&v.re) || (ValueIsComplex(&v.re) == 1 && IsFraction(&v.im)))
            return false;
        if (IsExactZero(v)) continue;
        const complex_bcd size = VAbs(v);
        if (ValueErrorCode(&size.re) != 0) return false;
        const int e = RealExponent(&size.re);
        *high = any ? std::max(*high, e) : e;
        *low = any ? std::min(*low, e) : e;
        any = true;
    }
    return any;
}

// The exponents of the largest and smallest nonzero sizes of row r; false for a row of zeros.
bool RowExponents(const CellGrid& g, int r, int* high, int* low)
{
    bool any = false;
    for (int c = 0; c < g.side; ++c) {
        const complex_bcd v = g.At(r, c);
        if (IsExactZero(v)) continue;
        const complex_bcd size = VAbs(v);
        const int e = RealExponent(&size.re);
        *high = any ? std::max(*high, e) : e;
        *low = any ? std::min(*low, e) : e;
        any = true;
    }
    return any;
}

// v times 10^shift in steps of one sign of at most 99 each (10^n is a number only up to
// |n| = 99): the size moves one way, so a step leaves the numbers only where the end does.
complex_bcd TimesPowerOfTen(complex_bcd v, int shift)
{
    while (shift != 0 && ValueErrorCode(&v.re) == 0) {
        const int step = std::clamp(shift, -99, 99);
        v = VMul(v, PowerOfTen(step));
        shift -= step;
    }
    return v;
}

// The frame's workers: the matrix in a, no constants.
int InvertInFrame(const complex_bcd* a, const complex_bcd* /*b*/, complex_bcd* out, SolveCells* cells)
{
    return GridOf(a).wide ? InvertComplexMatrix(a, out, &cells->work, &cells->record, &cells->y, &cells->x)
                          : InvertRealMatrix(a, out, &cells->work, &cells->record, &cells->y, &cells->x);
}

} // namespace
} // namespace matrix_inverse

int FindPivot(complex_bcd* work, int k, complex_bcd* record, std::uint32_t* exchanges)
{
    if (ValueErrorCode(work) != 0) return 0;
    if (ValueErrorCode(record) != 0) {
        work->re = record->re;
        return 0;
    }
    const CellGrid a = GridOf(work);
    complex_bcd best = VAbs(a.At(k, k));
    int row = k;
    for (int r = k + 1; r < a.side; ++r) {
        const complex_bcd m = VAbs(a.At(r, k));
        const int less = RealIsLess(&best.re, &m.re);
        if (less == -1) return matrix_inverse::MarkWork(work, kErrMath, 0);
        if (less == 1) {
            best = m;
            row = r;
        }
    }
    oneside_bcd one{}, threshold{};
    RealScalePow10(RealOne(&one), &threshold, matrix_inverse::kPivotExponent);
    const int tiny = RealIsLess(&best.re, &threshold);
    if (tiny == -1) return matrix_inverse::MarkWork(work, kErrMath, 0);
    if (tiny == 1) return matrix_inverse::MarkWork(work, kErrMath, 2);
    if (row != k) {
        ++*exchanges;
        matrix_inverse::ExchangeRows(a, k, row);
        const CellGrid rec = GridOf(record);
        std::swap(*rec.Cell(k), *rec.Cell(row));
    }
    return 1;
}

int EliminateRows(complex_bcd* work, complex_bcd* record, std::uint32_t* exchanges)
{
    EliminationStep from;
    const int rc = WorkingEliminateRows(work, record, exchanges, &from);
    return rc >= 0 ? rc : matrix_inverse::EliminateFrom(work, record, exchanges, from);
}

int SubstituteDecomposed(const complex_bcd* work, const complex_bcd* p, const complex_bcd* y, const complex_bcd* x,
                         complex_bcd* failure)
{
    WorkingMatrix lu;
    const bool working = ReadWorkingMatrix(work, lu);
    return matrix_inverse::Substitute(working ? &lu : nullptr, work, p, y, x, failure);
}

int EliminationShift(const complex_bcd* matrix)
{
    int high = 0, low = 0;
    if (!matrix_inverse::ExponentSpan(GridOf(matrix), &high, &low)) return 0;
    if (high >= -matrix_inverse::kPlainExponent && high <= matrix_inverse::kPlainExponent) return 0;
    // The largest element to 1 .. 9.99, but no element below 1E-99.
    return std::max(-high, -99 - low);
}

namespace matrix_inverse {
namespace {

// A reference to the cells at h of the same kind (matrix or list), size and width as array.
void MakeRefLike(const complex_bcd* array, const CellGrid& from, McsHandle h, complex_bcd* copy)
{
    const bool matrix = (array->re.b[0] & 0x70) == 0x30;
    const int real = from.wide ? 0 : 1;
    if (matrix)
        MakeMatrixRef(copy, h, RefCellCount(&array->re), RefCellColumns(&array->re), real);
    else
        MakeListRef(copy, h, RefCellCount(&array->re), real);
}

} // namespace
} // namespace matrix_inverse

bool ScaledCopy(const complex_bcd* array, int shift, complex_bcd* copy)
{
    const CellGrid from = GridOf(array);
    const McsHandle h = matrix_inverse::CopyCells(from);
    if (h == kNullHandle) return false;
    CellGrid to = from;
    to.handle = h;
    const complex_bcd power = matrix_inverse::PowerOfTen(shift);
    for (int k = 0; k < to.elements; ++k) to.Put(k, VMul(to.Get(k), power));
    matrix_inverse::MakeRefLike(array, from, h, copy);
    return true;
}

int ScaleElements(complex_bcd* result, int shift)
{
    const CellGrid g = GridOf(result);
    // A shift beyond +-99 in two steps of one sign: 10^n is a number only up to |n| = 99.
    const int first = std::clamp(shift, -99, 99), second = shift - first;
    const complex_bcd p1 = matrix_inverse::PowerOfTen(first), p2 = matrix_inverse::PowerOfTen(second);
    for (int k = 0; k < g.elements; ++k) {
        complex_bcd v = VMul(g.Get(k), p1);
        if (second != 0) v = VMul(v, p2);
        if (ValueErrorCode(&v) != 0) {
            FreeCells(g.handle);
            return FailValue(ValueErrorCode(&v), result);
        }
        g.Put(k, v);
    }
    return 1;
}

std::vector<int> RowShifts(const complex_bcd* matrix)
{
    const CellGrid g = GridOf(matrix);
    int high = 0, low = 0;
    if (!matrix_inverse::ExponentSpan(g, &high, &low)) return {};
    if (high <= matrix_inverse::kPlainExponent && low >= -matrix_inverse::kPlainExponent) return {};
    const int rows = g.elements / g.side;
    std::vector<int> shifts(static_cast<std::size_t>(rows), 0);
    for (int r = 0; r < rows; ++r) {
        int rowHigh = 0, rowLow = 0;
        if (matrix_inverse::RowExponents(g, r, &rowHigh, &rowLow))
            shifts[static_cast<std::size_t>(r)] = std::max(-rowHigh, -99 - rowLow);
    }
    return shifts;
}

std::vector<int> ColumnShifts(const complex_bcd* matrix, const std::vector<int>& rowShifts)
{
    const CellGrid g = GridOf(matrix);
    std::vector<int> shifts(static_cast<std::size_t>(g.side), 0);
    for (int c = 0; c < g.side; ++c) {
        int high = 0, low = 0;
        bool any = false;
        for (int r = 0; r < g.elements / g.side; ++r) {
            const complex_bcd v = g.At(r, c);
            if (matrix_inverse::IsExactZero(v)) continue;
            const complex_bcd size = VAbs(v);
            const int e = RealExponent(&size.re) + rowShifts[static_cast<std::size_t>(r)];
            high = any ? std::max(high, e) : e;
            low = any ? std::min(low, e) : e;
            any = true;
        }
        if (any) shifts[static_cast<std::size_t>(c)] = std::max(-high, -99 - low);
    }
    return shifts;
}

bool NormalizingShift(const complex_bcd* array, const std::vector<int>& rowShifts, int* shift)
{
    const CellGrid g = GridOf(array);
    int high = 0, low = 0;
    bool any = false;
    for (int k = 0; k < g.elements; ++k) {
        const complex_bcd v = g.Get(k);
        if (ValueErrorCode(&v.re) != 0 || IsFraction(&v.re) || (ValueIsComplex(&v.re) == 1 && IsFraction(&v.im)))
            return false;
        if (matrix_inverse::IsExactZero(v)) continue;
        const complex_bcd size = VAbs(v);
        if (ValueErrorCode(&size.re) != 0) return false;
        const int row = k / g.side;
        const int e = RealExponent(&size.re) + (rowShifts.empty() ? 0 : rowShifts[static_cast<std::size_t>(row)]);
        high = any ? std::max(high, e) : e;
        low = any ? std::min(low, e) : e;
        any = true;
    }
    *shift = any ? std::max(-high, -99 - low) : 0;
    return true;
}

bool RowScaledCopy(const complex_bcd* array, const std::vector<int>& rowShifts, int shift, complex_bcd* copy,
                   const std::vector<int>& columnShifts)
{
    const CellGrid from = GridOf(array);
    const McsHandle h = matrix_inverse::CopyCells(from);
    if (h == kNullHandle) return false;
    CellGrid to = from;
    to.handle = h;
    for (int k = 0; k < to.elements; ++k) {
        const complex_bcd v = to.Get(k);
        const int column = columnShifts.empty() ? 0 : columnShifts[static_cast<std::size_t>(k % to.side)];
        const complex_bcd moved =
            matrix_inverse::TimesPowerOfTen(v, shift + rowShifts[static_cast<std::size_t>(k / to.side)] + column);
        if (ValueErrorCode(&moved.re) != 0 || (matrix_inverse::IsExactZero(moved) && !matrix_inverse::IsExactZero(v))) {
            FreeCells(h);
            return false;
        }
        to.Put(k, moved);
    }
    matrix_inverse::MakeRefLike(array, from, h, copy);
    return true;
}

int ScaleColumns(complex_bcd* result, const std::vector<int>& shifts, const std::vector<int>& rowShifts)
{
    const CellGrid g = GridOf(result);
    for (int k = 0; k < g.elements; ++k) {
        const int row = rowShifts.empty() ? 0 : rowShifts[static_cast<std::size_t>(k / g.side)];
        const complex_bcd v =
            matrix_inverse::TimesPowerOfTen(g.Get(k), shifts[static_cast<std::size_t>(k % g.side)] + row);
        if (ValueErrorCode(&v) != 0) {
            FreeCells(g.handle);
            return FailValue(ValueErrorCode(&v), result);
        }
        g.Put(k, v);
    }
    return 1;
}

namespace matrix_inverse {
namespace {

// The determinant of the grid as it is: the closed forms up to 3 x 3, else the decomposition.
int GridDeterminant(const CellGrid& a, complex_bcd* det)
{
    if (a.side == 2 || a.side == 3) {
        *det = ClosedDeterminant(a);
        return 1;
    }
    return DecomposedDeterminant(a, det);
}

// The rows of the matrix moved by their shifts: det(D A) = det(D) det(A), so the determinant of
// the moved rows is moved back by the opposite of their sum. 1, or 0 with the error in det.
// Without room for the copy the matrix goes as it is.
int RowScaledDeterminant(const complex_bcd* matrix, const CellGrid& a, const std::vector<int>& shifts,
                         complex_bcd* det)
{
    const std::vector<int> columns = ColumnShifts(matrix, shifts);
    complex_bcd scaled{};
    if (!RowScaledCopy(matrix, shifts, 0, &scaled, columns)) return GridDeterminant(a, det);
    const int ok = GridDeterminant(GridOf(&scaled), det);
    FreeCells(RefCellHandle(&scaled.re));
    if (!ok) return 0;
    int total = 0;
    for (int s : shifts) total -= s;
    for (int s : columns) total -= s;
    *det = TimesPowerOfTen(VClean(*det), total);
    return ValueErrorCode(&det->re) == 0 ? 1 : 0;
}

} // namespace
} // namespace matrix_inverse

int MatrixDeterminant(const complex_bcd* matrix, complex_bcd* result)
{
    CellGrid a;
    if (const unsigned code = matrix_inverse::SquareGrid(matrix, &a)) return FailValue(code, result);
    if (matrix_inverse::AllCellsZero(a)) {
        *result = VInt(0);
        return 1;
    }
    // Up to 6 x 6 of decimal reals the determinant's products are summed exactly and rounded once:
    // a sum that cancels keeps its digits (a near-singular matrix's decomposition has only a few
    // right), and no product is lost below 1E-99 or past the numbers.
    if (a.side >= 2 && a.side <= kExactDeterminantSide && PlainRealCells(a)) {
        // From 4 x 4 on the sum is a long computation, as the decomposition it stands for: Break
        // is checked before it.
        if (a.side > 3 && BreakPressed() != 0) return FailValue(kErrBreak, result);
        bool inexact = false;
        const WideReal det = a.side <= 3 ? ExactClosedDeterminant(a, &inexact) : ExactExpandedDeterminant(a, &inexact);
        *result = VReal(RoundedCell(det, inexact));
        return ValueErrorCode(result) == 0 ? 1 : FailValue(ValueErrorCode(result), result);
    }
    // Rows of very different sizes are moved to one size first: a product of small elements below
    // 1E-99 would be lost before the sum, one of large ones beyond the numbers.
    const std::vector<int> shifts = RowShifts(matrix);
    complex_bcd det{};
    const int ok = shifts.empty() ? matrix_inverse::GridDeterminant(a, &det)
                                  : matrix_inverse::RowScaledDeterminant(matrix, a, shifts, &det);
    if (!ok) return FailValue(ValueErrorCode(&det), result);
    *result = VClean(det);
    return ValueErrorCode(result) == 0 ? 1 : 0;
}

complex_bcd ExactQuotient(const WideReal& n, const WideReal& d)
{
    // Both moved alike (the quotient is the same) so that d is about 1.
    const int shift = -wide_real::Exponent(d);
    const oneside_bcd nCell = wide_real::ToCell(wide_real::Scale(n, shift)), dCell = wide_real::ToCell(wide_real::Scale(d, shift));
    if (ValueErrorCode(&nCell) == 0 && ValueErrorCode(&dCell) == 0) return VDiv(VReal(nCell), VReal(dCell));
    return VReal(wide_real::ToCellOrZero(wide_real::Div(n, d)));
}

int Inverse2x2(const complex_bcd* matrix, complex_bcd* result, int complexFlag, bool exactDeterminant)
{
    CellGrid a = GridOf(matrix);
    a.wide = a.wide && complexFlag != 0;
    const complex_bcd p = a.Get(0), q = a.Get(1), r = a.Get(2), s = a.Get(3);
    // Of decimal reals the determinant is summed exactly (its products may cancel, or lie beyond
    // either end of the numbers while it does not) and the elements divided by it.
    const bool exact = exactDeterminant && PlainRealCells(a);
    bool inexact = false;
    const WideReal wideDet = exact ? ExactClosedDeterminant(a, &inexact) : WideReal{};
    const complex_bcd det = exact ? VReal(RoundedCell(wideDet, inexact)) : VClean(VSub(VMul(p, s), VMul(q, r)));
    // The exact determinant may lie beyond the numbers while the elements do not.
    const unsigned failure =
        exact ? (wide_real::IsError(wideDet) || wide_real::IsZero(wideDet) ? kErrMath : 0) : ValueErrorCode(&det);
    if (failure != 0) return FailValue(failure, result);
    const McsHandle h = NewCells(complexFlag ? 8 : 4);
    if (h == kNullHandle) return FailValue(kErrMemory, result);
    CellGrid out{h, 2, 4, complexFlag != 0};
    const auto over = [&](const complex_bcd& n) {
        return exact ? ExactQuotient(wide_real::Of(n.re), wideDet) : VDiv(n, det);
    };
    const complex_bcd values[4] = {over(s), VNeg(over(q)), VNeg(over(r)), over(p)};
    for (int k = 0; k < 4; ++k) {
        if (ValueErrorCode(&values[k]) != 0) {
            FreeCells(h);
            return FailValue(ValueErrorCode(&values[k]), result);
        }
        out.Put(k, VClean(values[k]));
    }
    MakeMatrixRef(result, h, 2, 2, complexFlag ? 0 : 1);
    return 1;
}

int InvertRealMatrix(const complex_bcd* matrix, complex_bcd* result, complex_bcd* work, complex_bcd* record,
                     complex_bcd* y, complex_bcd* x)
{
    return matrix_inverse::InvertMatrix(matrix, result, work, record, y, x);
}

int InvertComplexMatrix(const complex_bcd* matrix, complex_bcd* result, complex_bcd* work, complex_bcd* record,
                        complex_bcd* y, complex_bcd* x)
{
    return matrix_inverse::InvertMatrix(matrix, result, work, record, y, x);
}

namespace matrix_inverse {
namespace {

int RefineInverse(const complex_bcd& matrix, complex_bcd* result);

// The inverse of the matrix as it is (moved to about 1 already where it needed moving, so that the
// inverse's elements are numbers), refined on its exact residual I - A X.
int InverseAsGiven(const complex_bcd& input, const CellGrid& a, complex_bcd* result)
{
    if (a.side == 2 && !a.wide) return Inverse2x2(&input, result, 0);
    complex_bcd out{};
    if (!RunSolveWorker(&input, nullptr, a.side, InvertInFrame, &out)) return FailValue(ValueErrorCode(&out), result);
    *result = out;
    return RefineInverse(input, result);
}

} // namespace
} // namespace matrix_inverse

namespace matrix_inverse {
namespace {

// Corrections refine each column of an inverse at most this many times; one below
// 10^-kSettledDigits of its element leaves the element's 10 digits settled.
constexpr int kRefinements = 8;
constexpr int kSettledDigits = 12;
// An element the decomposition gave within 10^-kKeptDigits of its refined value keeps its cell.
constexpr int kKeptDigits = 11;
// An element within this many powers of ten below its column's largest, with its correction, is
// rounding noise of an element of 0: the column's elements are carried to about 30 digits.
constexpr int kNoiseDigits = 25;
// Inverses up to this side are refined: each correction costs 3 n^3 exact products.
constexpr int kLargestRefined = 40;

// Whether the correction d leaves the element settled: below 10^-kSettledDigits of it, or both
// below the numbers.
bool Settled(const WideReal& d, const WideReal& sum)
{
    if (wide_real::IsZero(d)) return true;
    if (wide_real::Exponent(d) < -99 && (wide_real::IsZero(sum) || wide_real::Exponent(sum) < -99)) return true;
    return !wide_real::IsZero(sum) && wide_real::Exponent(d) < wide_real::Exponent(sum) - kSettledDigits;
}

// Whether an element off by moved from its refined value keeps its cell: its 10 digits stand.
bool Kept(const WideReal& moved, const WideReal& refined)
{
    return wide_real::IsZero(moved) ||
           (!wide_real::IsZero(refined) && wide_real::Exponent(moved) < wide_real::Exponent(refined) - kKeptDigits);
}


// A column of the inverse carried as high + low parts (about 30 digits): the rounding of its
// elements to 15 digits would otherwise stay in the residual as noise larger than a small element.
struct Column {
    std::vector<WideReal> high, low;
    std::vector<bool> settled; // each element's last correction below its 12th digit
};

WideReal Sum3(const WideReal& a, const WideReal& b, const WideReal& c)
{
    return exact_sum::RoundedValue({{1, {a}}, {1, {b}}, {1, {c}}});
}

// One correction of the column j: r = e_j - A (high + low) and d = X r, each summed exactly and
// rounded once, then high + low + d carried on. 1 where every element settled, 0 where one moved,
// -1 where a sum passed the exact integers.
int CorrectColumn(const CellGrid& a, const CellGrid& x, int j, Column* c)
{
    const int n = a.side;
    std::vector<WideReal> factors = c->high;
    factors.insert(factors.end(), c->low.begin(), c->low.end());
    factors.push_back(wide_real::Int(1));
    std::vector<WideReal> r;
    bool small = true; // every residual far below its row's terms
    for (int i = 0; i < n; ++i) {
        std::vector<WideReal> row;
        for (int k = 0; k < n; ++k) row.push_back(wide_real::Neg(wide_real::Of(*a.Cell(i * n + k))));
        row.insert(row.end(), row.begin(), row.end());
        row.push_back(wide_real::Int(i == j ? 1 : 0));
        bool inexact = false;
        r.push_back(exact_sum::SumOfProducts(row, factors, &inexact));
        if (wide_real::IsError(r.back())) return -1;
        small = small && exact_sum::ResidualSmall(r.back(), row, factors);
    }
    int largest = -1000;
    for (const WideReal& h : c->high)
        if (!wide_real::IsZero(h)) largest = std::max(largest, wide_real::Exponent(h));
    bool settled = true;
    for (int i = 0; i < n; ++i) {
        std::vector<WideReal> row;
        for (int k = 0; k < n; ++k) row.push_back(wide_real::Of(*x.Cell(i * n + k)));
        bool inexact = false;
        const WideReal d = exact_sum::SumOfProducts(row, r, &inexact);
        const auto k = static_cast<std::size_t>(i);
        const WideReal high = Sum3(c->high[k], c->low[k], d);
        if (wide_real::IsError(d) || wide_real::IsError(high)) return -1;
        const WideReal low = exact_sum::RoundedValue({{1, {c->high[k]}}, {1, {c->low[k]}}, {1, {d}}, {-1, {high}}});
        const bool noise = (wide_real::IsZero(high) || wide_real::Exponent(high) < largest - kNoiseDigits) &&
                           (wide_real::IsZero(d) || wide_real::Exponent(d) < largest - kNoiseDigits);
        c->settled[k] = small && Settled(d, high);
        settled = settled && (noise || c->settled[k]);
        c->high[k] = high;
        c->low[k] = low;
    }
    return settled && small ? 1 : 0;
}

// The column settled: each element its high part as a cell (where the decomposition's cell was
// not right to its 12th digit already), 0 for noise of an element of 0 and below the numbers. False where an element left the numbers.
bool StoreColumn(const CellGrid& x, int j, const Column& c)
{
    const int n = x.side;
    int largest = -1000;
    for (const WideReal& h : c.high)
        if (!wide_real::IsZero(h)) largest = std::max(largest, wide_real::Exponent(h));
    for (int i = 0; i < n; ++i) {
        const WideReal& h = c.high[static_cast<std::size_t>(i)];
        const bool noise = !c.settled[static_cast<std::size_t>(i)] &&
                           (wide_real::IsZero(h) || wide_real::Exponent(h) < largest - kNoiseDigits);
        const oneside_bcd cell = noise ? wide_real::ToCellOrZero(wide_real::Int(0)) : wide_real::ToCellOrZero(h);
        if (ValueErrorCode(&cell) != 0) return false;
        // An element the decomposition gave right to its 11th digit keeps its cell.
        const WideReal moved = wide_real::PlainSub(h, wide_real::Of(*x.Cell(i * n + j)));
        if (noise || !Kept(moved, h)) *x.Cell(i * n + j) = cell;
    }
    return true;
}

// Refines the inverse in result of the matrix, both of decimal reals, column by column: 1 where
// every column settled, else 0 with Ma ERROR in the result (its array freed): the decomposition's
// rounding left an element no correction reaches. An inverse of exact fractions, or larger than
// kLargestRefined, stands as it is. A column settled at once is left as the decomposition gave it.
int RefineInverse(const complex_bcd& matrix, complex_bcd* result)
{
    const CellGrid a = GridOf(&matrix), x = GridOf(result);
    if (a.side > kLargestRefined || !PlainRealCells(a) || !PlainRealCells(x)) return 1;
    const int n = a.side;
    for (int j = 0; j < n; ++j) {
        Column c;
        for (int i = 0; i < n; ++i) {
            c.high.push_back(wide_real::Of(*x.Cell(i * n + j)));
            c.low.push_back(wide_real::Int(0));
            c.settled.push_back(false);
        }
        int rc = CorrectColumn(a, x, j, &c);
        if (rc == 1) continue;
        for (int step = 1; step < kRefinements && rc == 0; ++step) rc = CorrectColumn(a, x, j, &c);
        if (rc != 1 || !StoreColumn(x, j, c)) {
            FreeCells(x.handle);
            return FailValue(kErrMath, result);
        }
    }
    return 1;
}

int InverseUnrefined(const complex_bcd* matrix, complex_bcd* result);

int Failed(const CellGrid& x, complex_bcd* result)
{
    FreeCells(x.handle);
    return FailValue(kErrMath, result);
}

} // namespace
} // namespace matrix_inverse

int CheckedAgainstExact(const complex_bcd* matrix, const complex_bcd* b, int ok, complex_bcd* result)
{
    using namespace matrix_inverse;
    CellGrid a;
    if (!ok || SquareGrid(matrix, &a) != 0 || a.side < 2 || a.side > kExactDeterminantSide || !PlainRealCells(a))
        return ok;
    const CellGrid x = GridOf(result);
    if (!PlainRealCells(x) || (b != nullptr && !PlainRealCells(GridOf(b)))) return ok;
    std::vector<exact_integer::Rounded> exact;
    const int rc = b == nullptr ? exact_sum::Inverse(WideCells(a), a.side, &exact)
                                : exact_sum::Solve(WideCells(a), WideCells(GridOf(b)), a.side, &exact);
    if (rc == 0) return Failed(x, result);
    if (rc < 0 || exact.size() != std::size_t(x.elements)) return ok;
    for (int k = 0; k < x.elements; ++k) {
        oneside_bcd cell{};
        if (!exact_integer::ToCell(exact[std::size_t(k)], &cell)) return Failed(x, result);
        // A cell right to its 12th digit stands as it was shown (its last digits may differ).
        const WideReal want = wide_real::Of(cell);
        if (!Kept(wide_real::PlainSub(want, wide_real::Of(*x.Cell(k))), want)) *x.Cell(k) = cell;
    }
    return 1;
}

int MatrixInverse(const complex_bcd* matrix, complex_bcd* result)
{
    return CheckedAgainstExact(matrix, nullptr, matrix_inverse::InverseUnrefined(matrix, result), result);
}

namespace matrix_inverse {
namespace {

int InverseUnrefined(const complex_bcd* matrix, complex_bcd* result)
{
    const complex_bcd input = *matrix;
    CellGrid a;
    if (const unsigned code = matrix_inverse::SquareGrid(&input, &a)) return FailValue(code, result);
    // Elements near an end of the numbers are moved to about 1 first (exactly: a power of ten),
    // and the inverse moved back, (10^s A)^-1 10^s = A^-1: their products and the inverse's steps
    // would leave the numbers and lose digits. Without room for the copy the matrix goes as it is.
    // Rows of very different sizes are each moved to about 1 first (exactly: by powers of ten, D),
    // and the inverse's columns moved back, (D A)^-1 D = A^-1; a single shift for the whole matrix
    // would leave its small rows at the bottom of the numbers. Without room for the copy the matrix
    // goes on as below.
    // Columns of very different sizes are then moved alike (E): (D A E)^-1 = E^-1 A^-1 D^-1, the
    // inverse's rows moved back by E.
    const std::vector<int> rows = RowShifts(&input);
    const std::vector<int> columns = rows.empty() ? std::vector<int>{} : ColumnShifts(&input, rows);
    complex_bcd scaled{};
    if (!rows.empty() && RowScaledCopy(&input, rows, 0, &scaled, columns)) {
        const int ok = matrix_inverse::InverseAsGiven(scaled, GridOf(&scaled), result);
        FreeCells(RefCellHandle(&scaled.re));
        return ok ? ScaleColumns(result, rows, columns) : 0;
    }
    const int shift = EliminationShift(&input);
    if (shift == 0 || !ScaledCopy(&input, shift, &scaled)) return matrix_inverse::InverseAsGiven(input, a, result);
    const int ok = matrix_inverse::InverseAsGiven(scaled, GridOf(&scaled), result);
    FreeCells(RefCellHandle(&scaled.re));
    return ok ? ScaleElements(result, shift) : 0;
}

} // namespace
} // namespace matrix_inverse
