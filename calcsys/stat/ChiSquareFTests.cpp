// The chi-square test and the two-sample F test.
#include "calcsys/stat/ChiSquareFTests.h"

#include "calcsys/numbers/linalg/ExactSum.h"
#include "calcsys/numbers/linalg/WideReal.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TestChecks.h"
#include "calcsys/stat/TestSummaries.h"

#include <vector>

namespace chi_square_f_tests {
namespace {

using namespace dist_cell_math;

constexpr int kExpected = 0; // the answer matrix

Cell Pow10(int n) { Cell one = One(), c = Zero(); return *RealScalePow10(&one, &c, n); }

// √B to nine digits, so that a ratio below it can be squared.
Cell RatioLimit() { Cell c = Zero(); return *TextToValue("9.99499875E+49", &c); }

// O(i, j), checked as a count.
int Count(int matrix, int i, int j, Cell* out)
{
    const int rc = StatMatGet(matrix, i, j, out);
    if (rc != 0) return rc;
    return CheckNonNegInteger(out);
}

// The table's counts as wide reals, row by row, with the row totals, the column totals and the
// grand total, each the exact sum rounded to 15 digits; exact tells whether no digit was rounded away.
struct Table {
    int rows = 0, cols = 0;
    std::vector<WideReal> counts, rowTotals, colTotals;
    WideReal grand{};
    bool exact = true, unreadable = false;

    // Indices are 1-based over a row-major vector: with 3 columns, At(2, 1) reads element 3.
    const WideReal& At(int i, int j) const { return counts[static_cast<std::size_t>((i - 1) * cols + j - 1)]; }
};

// exact is only ever cleared, never set back, so one flag passed through a series of calls ends
// true only if no sum in the series was rounded.
WideReal Total(const std::vector<WideReal>& cells, bool* exact)
{
    bool inexact = false;
    const WideReal t = exact_sum::SumOfProducts(cells, {}, &inexact);
    *exact = *exact && !inexact;
    return t;
}

// Appends to the vectors, so t must come in empty. Counts are not validated here: a total that is
// an error only sets unreadable and the return is still 0, leaving the rejection of bad counts to
// Count in the passes of ChiSquareTest.
int ReadTable(int matrix, int rows, int cols, Table* t)
{
    t->rows = rows;
    t->cols = cols;
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j) {
            Cell o{};
            if (const int rc = StatMatGet(matrix, i, j, &o); rc != 0) return rc;
            t->counts.push_back(wide_real::Of(o));
        }
    for (int i = 1; i <= rows; ++i) {
        std::vector<WideReal> row;
        for (int j = 1; j <= cols; ++j) row.push_back(t->At(i, j));
        t->rowTotals.push_back(Total(row, &t->exact));
    }
    for (int j = 1; j <= cols; ++j) {
        std::vector<WideReal> col;
        for (int i = 1; i <= rows; ++i) col.push_back(t->At(i, j));
        t->colTotals.push_back(Total(col, &t->exact));
    }
    t->grand = Total(t->counts, &t->exact);
    t->unreadable = wide_real::IsError(t->grand);
    for (const WideReal& total : t->rowTotals) t->unreadable = t->unreadable || wide_real::IsError(total);
    for (const WideReal& total : t->colTotals) t->unreadable = t->unreadable || wide_real::IsError(total);
    return 0;
}

// O(i, j) - E(i, j) times the grand total, O·g - R·C: in exact products of the totals where those
// are exact, else of the counts they sum (every digit of counts near 1E14 that differ in their last).
WideReal ScaledDeviation(const Table& t, int i, int j)
{
    const WideReal& o = t.At(i, j);
    const WideReal& row = t.rowTotals[static_cast<std::size_t>(i - 1)];
    const WideReal& col = t.colTotals[static_cast<std::size_t>(j - 1)];
    if (t.exact) return exact_sum::Value({{1, {o, t.grand}}, {-1, {row, col}}});
    // The rounded totals are replaced by the counts behind them: O·g becomes o times each count,
    // and R·C becomes each count of row i times each count of column j, negated. All products go
    // into a single sum, so no total is rounded on the way.
    std::vector<WideReal> xs, fs;
    for (const WideReal& c : t.counts) {
        xs.push_back(o);
        fs.push_back(c);
    }
    for (int a = 1; a <= t.cols; ++a)
        for (int b = 1; b <= t.rows; ++b) {
            xs.push_back(wide_real::Neg(t.At(i, a)));
            fs.push_back(t.At(b, j));
        }
    bool inexact = false;
    return exact_sum::SumOfProducts(xs, fs, &inexact);
}

// (O - E)/√E of the cell (i, j) whose expected count is e; from the counts as they are where a total
// is no number (a count whose nibbles are no digits).
Cell Standardised(const Table& t, int i, int j, const Cell& e)
{
    if (t.unreadable) {
        // O/√E - √E equals (O - E)/√E and needs no total from the table.
        const Cell s = Sqrt(e);
        return Sub(Div(wide_real::ToCell(t.At(i, j)), s), s);
    }
    const WideReal d = wide_real::Div(ScaledDeviation(t, i, j), t.grand);
    return wide_real::ToCellOrZero(wide_real::Div(d, wide_real::Sqrt(wide_real::Of(e))));
}

} // namespace
} // namespace chi_square_f_tests

// Two passes over the observed matrix: the first checks the counts and forms the row totals and
// the grand total, the second forms each column total, the expected counts and chi-square. The
// deviations come from the wide table read beforehand, the expected counts from ordinary cells.
int ChiSquareTest(ChiSquareTestRecord* r)
{
    using namespace dist_cell_math;
    namespace cs = chi_square_f_tests;
    int rows = 0, cols = 0;
    // A matrix whose size cannot be read counts as 0 by 0 and so ends in the dimension error.
    if (StatMatSize(r->observed, &rows, &cols) != 0) rows = cols = 0;
    if (rows < 2 || cols < 2) return kErrDimension;
    cs::Table table;
    int rc = cs::ReadTable(r->observed, rows, cols, &table);
    if (rc == 0) rc = StatMatCreate(cs::kExpected, rows, cols);
    if (rc != 0) return rc;
    Cell g = Zero();
    for (int i = 1; i <= rows; ++i) {
        Cell total = Zero();
        for (int j = 1; j <= cols; ++j) {
            Cell o{};
            rc = cs::Count(r->observed, i, j, &o);
            if (rc != 0) return rc;
            total = Add(total, o);
            if (IsError(total)) return ErrorOf(total);
            if (BreakPressed() != 0) return kErrBreak;
        }
        // An empty row would make its expected counts 0, and the deviations are divided by their
        // square root; empty columns are refused below for the same reason.
        if (Eq(total, Zero())) return kErrMath;
        // The last column of the expected matrix holds the row totals until the second pass
        // reaches it.
        rc = StatMatSet(cs::kExpected, i, cols, &total);
        if (rc != 0) return rc;
        g = Add(g, total);
    }
    const Cell b = Bound();
    const Cell e50 = cs::Pow10(50);
    Cell chi = Zero();
    for (int j = 1; j <= cols; ++j) {
        Cell column = Zero();
        for (int i = 1; i <= rows; ++i) {
            Cell o{};
            rc = cs::Count(r->observed, i, j, &o);
            if (rc != 0) return rc;
            column = Add(column, o);
            if (BreakPressed() != 0) return kErrBreak;
        }
        if (Eq(column, Zero())) return kErrMath;
        for (int i = 1; i <= rows; ++i) {
            Cell rowTotal{}, o{};
            // Must be read before the expected count is stored: in the last column that store
            // overwrites this row's total. The columns therefore have to run upwards, with the
            // last one filled last.
            rc = StatMatGet(cs::kExpected, i, cols, &rowTotal);
            if (rc == 0) rc = StatMatGet(r->observed, i, j, &o);
            if (rc != 0) return rc;
            // The test by division tells whether column · rowTotal stays below the bound. If not,
            // both are taken over 1E50 first and the result is multiplied back in two steps:
            // totals of 1E60 and 1E60 with g = 2E60 give 1E10 · 1E10 / 2E60 = 5E-41, then 5E9,
            // then 5E59.
            const Cell e = Lt(column, Div(b, rowTotal))
                               ? Div(Mul(column, rowTotal), g)
                               : Mul(Mul(Div(Mul(Div(rowTotal, e50), Div(column, e50)), g), e50), e50);
            rc = StatMatSet(cs::kExpected, i, j, &e);
            if (rc != 0) return rc;
            const Cell d = cs::Standardised(table, i, j, e);
            chi = Add(chi, Mul(d, d));
            if (IsError(chi)) return ErrorOf(chi);
            if (BreakPressed() != 0) return kErrBreak;
        }
    }
    // A 3 by 4 table has 2 · 3 = 6 degrees of freedom.
    const Cell df = Mul(Int(static_cast<std::int16_t>(rows - 1)), Int(static_cast<std::int16_t>(cols - 1)));
    Cell p{};
    // The upper tail, from chi to 1E11, which serves as infinity.
    rc = TestChiSquareCd(chi, cs::Pow10(11), df, &p);
    if (rc != 0) return rc;
    StoreTestResult(&r->outP, p);
    rc = CheckProbability(&r->outP);
    if (rc != 0) return rc;
    StoreTestResult(&r->outChi2, chi);
    StoreTestResult(&r->outDf, df);
    return 0;
}

// Mode 0 takes the deviations and sizes from the record; any other mode computes them from the
// lists and overwrites n1 and n2 in the record, which the degrees of freedom are read from below.
int TwoSampleFTest(std::int32_t mode, TwoSampleFTestRecord* r)
{
    using namespace dist_cell_math;
    namespace cs = chi_square_f_tests;
    Cell sx1 = r->sx1, sx2 = r->sx2;
    int rc = 0;
    if (mode == 0) {
        rc = CheckNonNegative(&r->sx1);
        if (rc == 0) rc = CheckPositiveInteger(&r->n1);
        if (rc == 0) rc = CheckNonNegative(&r->sx2);
        if (rc == 0) rc = CheckPositiveInteger(&r->n2);
    } else {
        Cell n1{}, n2{}, mean1{}, mean2{};
        rc = TestListSummary(&n1, r->list1, r->freq1, &mean1, &sx1);
        if (rc == 0) rc = TestListSummary(&n2, r->list2, r->freq2, &mean2, &sx2);
        // Nothing is stored unless both lists could be summarised.
        if (rc == 0) {
            StoreTestResult(&r->outSx1, sx1);
            StoreTestResult(&r->outSx2, sx2);
            StoreTestResult(&r->outMean1, mean1);
            StoreTestResult(&r->outMean2, mean2);
            r->n1 = r->outN1 = n1;
            r->n2 = r->outN2 = n2;
        }
    }
    if (rc != 0) return rc;
    const Cell one = One();
    const Cell k = cs::RatioLimit();
    // Guards the division: with sx2 below 1 the quotient could pass the number range, while k ·
    // sx2 cannot. It also stops sx2 = 0, since sx1 >= 0 then holds.
    if (Lt(sx2, one) && Ge(sx1, Mul(k, sx2))) return kErrMath;
    const Cell q = Div(sx1, sx2);
    // Catches large ratios with sx2 of 1 or more, such as 1E60 / 2, before the squaring.
    if (Ge(q, k)) return kErrMath;
    const Cell f = Mul(q, q);
    StoreTestResult(&r->outF, f);
    const Cell df1 = Sub(r->n1, one), df2 = Sub(r->n2, one);
    Cell p{};
    rc = TestFDistCd(Zero(), f, df1, df2, &p);
    if (rc != 0) return rc;
    Cell lower{}, upper{}, two{};
    // The smaller tail is integrated directly and the larger taken as its complement, as 1 - p
    // would lose the digits of a tiny tail.
    if (Lt(p, Half())) {
        lower = p;
        upper = Sub(one, p);
        two = Mul(Two(), lower);
    } else {
        Cell swapped{};
        // The upper tail of F(df1, df2) beyond f equals the lower tail of F(df2, df1) up to 1/f,
        // hence the swapped degrees of freedom.
        rc = TestFDistCd(Zero(), Div(one, f), df2, df1, &swapped);
        if (rc != 0) return rc;
        upper = swapped;
        lower = Sub(one, swapped);
        two = Mul(Two(), upper);
    }
    // Tail 0 is two-sided, with the doubled tail capped at 1; 1 is the lower tail and any other
    // value the upper.
    Cell chosen = r->tail == 0 ? (Gt(two, one) ? one : two) : r->tail == 1 ? lower : upper;
    StoreTestResult(&r->outP, chosen);
    return CheckProbability(&r->outP);
}
