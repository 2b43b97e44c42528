// The scaled column norm, the Householder factorisation and the solve.
#include "calcsys/stat/HouseholderLeastSquares.h"
#include "calcsys/stat/DistCellMath.h"

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/StatTestAccess.h"

#include <vector>

namespace householder_least_squares {
namespace {

// Holds the transformed data while HouseholderSolve runs. That routine deletes the list before and
// after its work, so nothing kept there survives a call.
constexpr int kWorkVector = 108; // "STAT8"

using dist_cell_math::IsZero;
using dist_cell_math::Zero;

oneside_bcd Pow10(int n)
{
    oneside_bcd one{}, out = Zero();
    RealOne(&one);
    return *RealScalePow10(&one, &out, n);
}

// One column being transformed: a matrix column or the work vector.
struct Column {
    int matrix;
    int column; // 0: the list `list`
    int list;
    int Get(int row, oneside_bcd* out) const
    {
        return column != 0 ? StatMatGet(matrix, row, column, out) : StatListGet(list, row, out);
    }
    int Set(int row, const oneside_bcd& value) const
    {
        return column != 0 ? StatMatSet(matrix, row, column, &value) : StatListSet(list, row, &value);
    }
};

// Reflection k (stored in column k of X) applied to the target, rows k..n.
// Both columns are read once: every element read looks its item up afresh.
int Reflect(int matrix, int k, int n, const Column& target)
{
    // The stored vector v has unit length (FactorColumn scales it so), and the reflection is
    // target - 2 (v · target) v. For v = (0.894, 0.447) and the target (3, 4) the product is 4.472
    // and the result (-5, 0).
    const Column v{matrix, k, 0};
    std::vector<oneside_bcd> vs(static_cast<std::size_t>(n - k + 1)), ts(vs.size());
    oneside_bcd d = Zero(), t = Zero();
    for (int i = k; i <= n; ++i) {
        oneside_bcd& vi = vs[std::size_t(i - k)];
        oneside_bcd& ti = ts[std::size_t(i - k)];
        if (int rc = v.Get(i, &vi); rc != 0) return rc;
        if (int rc = target.Get(i, &ti); rc != 0) return rc;
        RealMultiply(&vi, &ti, &t);
        RealAddClean(&d, &t, &d);
        if (BreakPressed() != 0) return kErrBreak;
    }
    oneside_bcd s = Zero(), minusTwo = Zero();
    IntToValue(-2, &minusTwo);
    RealMultiply(&minusTwo, &d, &s);
    // Writing starts only when the whole product is known. An error or Break in this loop leaves
    // the upper rows transformed and the others not, so a caller cannot resume from it.
    for (int i = k; i <= n; ++i) {
        RealMultiply(&s, &vs[std::size_t(i - k)], &t);
        RealAddClean(&t, &ts[std::size_t(i - k)], &t);
        if (ValueErrorCode(&t) != 0) return static_cast<int>(ValueErrorCode(&t));
        if (int rc = target.Set(i, t); rc != 0) return rc;
        if (BreakPressed() != 0) return kErrBreak;
    }
    return 0;
}

int Rows(int matrix, int* n)
{
    int columns = 0;
    return StatMatSize(matrix, n, &columns);
}

// Column k made into its Householder vector, D(k) = ∓σ.
int FactorColumn(int matrix, int diagonalList, int k, int n)
{
    oneside_bcd sigma = Zero(), d = Zero(), head = Zero(), diag = Zero();
    // The norm covers rows k to n only; the rows above already belong to the triangular factor.
    if (int rc = ColumnNorm(matrix, k, k, n - k + 1, &sigma); rc != 0) return rc;
    if (int rc = StatMatGet(matrix, k, k, &d); rc != 0) return rc;
    const oneside_bcd zero = Zero();
    // σ is given the sign of the diagonal element, so the two add up in size and no digits cancel.
    // The column (3, 4) has σ = 5, the head 3 + 5 = 8 and D = -5.
    if (RealIsGreaterEqual(&d, &zero) == 1) {
        RealAddClean(&d, &sigma, &head);
        RealNegate(&sigma, &diag);
    } else {
        RealSubtractClean(&d, &sigma, &head);
        diag = sigma;
    }
    // The head takes the diagonal place in the matrix, which is why the triangular factor's
    // diagonal is kept in a list of its own.
    if (int rc = StatMatSet(matrix, k, k, &head); rc != 0) return rc;
    if (int rc = StatListSet(diagonalList, k, &diag); rc != 0) return rc;
    oneside_bcd root2 = Zero(), rs = Zero(), ra = Zero(), a = Zero(), w = Zero(), one = Zero();
    RealSqrt2(&root2);
    // The scale is 1 / √(2 σ |head|), with the roots taken one by one so that σ·|head| is never
    // formed and cannot leave the number range. For (3, 4) it is 1 / √80.
    RealSqrt(&sigma, &rs);
    RealAbs(&head, &a);
    RealSqrt(&a, &ra);
    RealMultiply(&root2, &rs, &w);
    RealMultiply(&w, &ra, &w);
    RealOne(&one);
    RealDivide(&one, &w, &w);
    // In a column that is zero from row k down, σ and the head are both 0 and so is the divisor.
    // The test stands before the rows are scaled, but the head and D(k) have been stored by then.
    if (ValueErrorCode(&w) != 0) return static_cast<int>(ValueErrorCode(&w));
    // Scales the vector to unit length, as Reflect requires: (8, 4) / √80 = (0.894, 0.447).
    for (int i = k; i <= n; ++i) {
        oneside_bcd x = Zero();
        if (int rc = StatMatGet(matrix, i, k, &x); rc != 0) return rc;
        RealMultiply(&x, &w, &x);
        if (ValueErrorCode(&x) != 0) return static_cast<int>(ValueErrorCode(&x));
        if (int rc = StatMatSet(matrix, i, k, &x); rc != 0) return rc;
    }
    return 0;
}

// Solves the triangular system from the last unknown up, in the work vector itself. The diagonal
// comes from the list and the elements above it from the matrix. With diagonal 2, 4, the element 1
// above and the right side (4, 8), c2 = 2, then c1 = (4 - 2) / 2 = 1.
int BackSubstitute(int matrix, int diagonalList, int last, int coefficientList)
{
    const Column vec{0, 0, kWorkVector};
    for (int t = last; t >= 1; --t) {
        oneside_bcd vt = Zero(), dt = Zero(), c = Zero();
        if (int rc = vec.Get(t, &vt); rc != 0) return rc;
        if (int rc = StatListGet(diagonalList, t, &dt); rc != 0) return rc;
        RealDivide(&vt, &dt, &c);
        if (ValueErrorCode(&c) != 0) return static_cast<int>(ValueErrorCode(&c));
        if (int rc = vec.Set(t, c); rc != 0) return rc;
        // Takes the unknown just found out of the rows above. Rows after `last` are not touched,
        // so SolveSteps can still sum its residuals from them.
        for (int r = 1; r < t; ++r) {
            oneside_bcd vr = Zero(), x = Zero(), p = Zero();
            if (int rc = vec.Get(r, &vr); rc != 0) return rc;
            if (int rc = StatMatGet(matrix, r, t, &x); rc != 0) return rc;
            RealMultiply(&x, &c, &p);
            RealSubtractClean(&vr, &p, &vr);
            if (int rc = vec.Set(r, vr); rc != 0) return rc;
        }
    }
    for (int t = 1; t <= last; ++t) {
        oneside_bcd v = Zero();
        if (int rc = vec.Get(t, &v); rc != 0) return rc;
        if (int rc = StatListSet(coefficientList, t, &v); rc != 0) return rc;
    }
    return 0;
}

// An early return here may leave the work vector in being; HouseholderSolve deletes it whatever
// the answer.
int SolveSteps(int matrix, int diagonalList, int dataList, int first, int last, int n, oneside_bcd* rss,
               int coefficients, int coefficientList, int store, int wantRss)
{
    if (StatListCreate(kWorkVector, n) != 0) return kErrMemory;
    const Column vec{0, 0, kWorkVector};
    for (int i = 1; i <= n; ++i) {
        oneside_bcd y = Zero();
        if (int rc = StatListGet(dataList, i, &y); rc != 0) return rc;
        if (int rc = vec.Set(i, y); rc != 0) return rc;
    }
    // Only reflections first to last are applied. With first above 1 the data must already have
    // had the earlier ones, as an earlier call with `store` set leaves them.
    for (int k = first; k <= last; ++k)
        if (int rc = Reflect(matrix, k, n, vec); rc != 0) return rc;
    // The transformed data must be copied back before the back substitution, which overwrites rows
    // 1 to last with the coefficients.
    if (store != 0) {
        for (int i = 1; i <= n; ++i) {
            oneside_bcd y = Zero();
            if (int rc = vec.Get(i, &y); rc != 0) return rc;
            if (int rc = StatListSet(dataList, i, &y); rc != 0) return rc;
        }
    }
    if (coefficients != 0)
        if (int rc = BackSubstitute(matrix, diagonalList, last, coefficientList); rc != 0) return rc;
    if (wantRss == 0) return 0;
    // The reflections keep lengths, so what the columns cannot fit is the sum of squares of the
    // rows after `last`; with last = n it is 0. Without wantRss, rss is not written.
    RealZero(rss);
    for (int i = last + 1; i <= n; ++i) {
        oneside_bcd v = Zero(), sq = Zero();
        if (int rc = vec.Get(i, &v); rc != 0) return rc;
        RealMultiply(&v, &v, &sq);
        RealAddClean(rss, &sq, rss);
    }
    return static_cast<int>(ValueErrorCode(rss));
}

} // namespace
} // namespace householder_least_squares

// Sums the squares in three ranges so that very large and very small elements can be squared
// within the number range. 3E60 and 4E60 are scaled by 1E-50 to 3E10 and 4E10, their squares add
// up to 2.5E21, and the root 5E10 times 1E50 gives 5E60.
int ColumnNorm(int matrix, int firstRow, int column, int count, oneside_bcd* out)
{
    using namespace householder_least_squares;
    if (count < 0) {
        MakeErrorValue(kErrDimension, out);
        return kErrDimension;
    }
    RealZero(out);
    if (count == 0) return 0;
    oneside_bcd x = Zero();
    if (count == 1) {
        if (int rc = StatMatGet(matrix, firstRow, column, &x); rc != 0) return rc;
        RealAbs(&x, out);
        return static_cast<int>(ValueErrorCode(out));
    }
    const oneside_bcd big = Pow10(50), small = Pow10(-50);
    oneside_bcd sumBig = Zero(), sumMid = Zero(), sumSmall = Zero(), a = Zero(), t = Zero();
    for (int i = 0; i < count; ++i) {
        if (int rc = StatMatGet(matrix, firstRow + i, column, &x); rc != 0) return rc;
        RealAbs(&x, &a);
        if (ValueErrorCode(&a) != 0) {
            *out = a;
            return static_cast<int>(ValueErrorCode(&a));
        }
        if (RealIsGreaterEqual(&a, &big) == 1) {
            RealMultiply(&a, &small, &t);
            RealMultiply(&t, &t, &t);
            RealAddClean(&sumBig, &t, &sumBig);
        } else if (RealIsGreater(&a, &small) == 1) {
            RealMultiply(&a, &a, &t);
            // Elements of 1E-50 or less are scaled up by 1E50 before squaring. Once a large
            // element has been met they are passed over, as they cannot show in the result.
            RealAddClean(&sumMid, &t, &sumMid);
        } else if (IsZero(sumBig) && !IsZero(a)) {
            RealMultiply(&a, &big, &t);
            RealMultiply(&t, &t, &t);
            RealAddClean(&sumSmall, &t, &sumSmall);
        }
        if (BreakPressed() != 0) {
            MakeErrorValue(kErrBreak, out);
            return kErrBreak;
        }
    }
    if (!IsZero(sumBig)) {
        // Brings the middle sum to the scale of the large one, a factor of 1E-100. It is applied
        // as 1E-50 twice, since 1E-100 itself lies below the smallest number.
        RealMultiply(&sumMid, &small, &t);
        RealMultiply(&t, &small, &t);
        RealAddClean(&sumBig, &t, &t);
        RealSqrt(&t, &t);
        RealMultiply(&big, &t, out);
    } else if (!IsZero(sumMid)) {
        RealMultiply(&sumSmall, &small, &t);
        RealMultiply(&t, &small, &t);
        RealAddClean(&sumMid, &t, &t);
        RealSqrt(&t, out);
    } else {
        // Only small elements or zeros were met; a column of zeros gives 0.
        RealSqrt(&sumSmall, &t);
        RealMultiply(&small, &t, out);
    }
    return static_cast<int>(ValueErrorCode(out));
}

// Leaves each reflection's vector on and below the diagonal of its column, the triangular factor
// above the diagonal, and that factor's diagonal in the list. With first above 1 it extends an
// earlier factorisation of columns 1 to first - 1, whose vectors must still be in the matrix.
int HouseholderQR(int matrix, int diagonalList, int first, int last)
{
    using namespace householder_least_squares;
    int n = 0;
    if (int rc = Rows(matrix, &n); rc != 0) return rc;
    if (last < 1 || last > n) return kErrDimension;
    // The new columns first get the earlier reflections, in the order in which those were made.
    for (int k = 1; k < first; ++k)
        for (int j = first; j <= last; ++j)
            if (int rc = Reflect(matrix, k, n, Column{matrix, j, 0}); rc != 0) return rc;
    // Each reflection goes to the columns after it at once, so column k has had all earlier ones
    // when its own is formed.
    for (int k = first; k <= last; ++k) {
        if (int rc = FactorColumn(matrix, diagonalList, k, n); rc != 0) return rc;
        for (int j = k + 1; j <= last; ++j)
            if (int rc = Reflect(matrix, k, n, Column{matrix, j, 0}); rc != 0) return rc;
    }
    return 0;
}

// Needs the matrix and diagonal list as HouseholderQR left them. The coefficients come from
// columns 1 to last, even where first is above 1.
int HouseholderSolve(int matrix, int diagonalList, int dataList, int first, int last, oneside_bcd* rss,
                     int coefficients, int coefficientList, int store, int wantRss)
{
    using namespace householder_least_squares;
    int n = 0;
    if (int rc = Rows(matrix, &n); rc != 0) return rc;
    if (last < 1 || last > n) return kErrDimension;
    // Clears a work vector left from before, so that SolveSteps can create it with n rows.
    StatListDelete(kWorkVector);
    const int rc = SolveSteps(matrix, diagonalList, dataList, first, last, n, rss, coefficients, coefficientList,
                              store, wantRss);
    StatListDelete(kWorkVector);
    return rc;
}
