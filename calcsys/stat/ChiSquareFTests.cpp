// The chi-square test and the two-sample F test.
#include "calcsys/stat/ChiSquareFTests.h"

#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TestChecks.h"
#include "calcsys/stat/TestSummaries.h"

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

} // namespace
} // namespace chi_square_f_tests

int ChiSquareTest(ChiSquareTestRecord* r)
{
    using namespace dist_cell_math;
    namespace cs = chi_square_f_tests;
    int rows = 0, cols = 0;
    if (StatMatSize(r->observed, &rows, &cols) != 0) rows = cols = 0;
    if (rows < 2 || cols < 2) return kErrDimension;
    int rc = StatMatCreate(cs::kExpected, rows, cols);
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
        if (Eq(total, Zero())) return kErrMath;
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
            rc = StatMatGet(cs::kExpected, i, cols, &rowTotal);
            if (rc == 0) rc = StatMatGet(r->observed, i, j, &o);
            if (rc != 0) return rc;
            const Cell e = Lt(column, Div(b, rowTotal))
                               ? Div(Mul(column, rowTotal), g)
                               : Mul(Mul(Div(Mul(Div(rowTotal, e50), Div(column, e50)), g), e50), e50);
            rc = StatMatSet(cs::kExpected, i, j, &e);
            if (rc != 0) return rc;
            const Cell s = Sqrt(e);
            const Cell d = Sub(Div(o, s), s);
            chi = Add(chi, Mul(d, d));
            if (IsError(chi)) return ErrorOf(chi);
            if (BreakPressed() != 0) return kErrBreak;
        }
    }
    const Cell df = Mul(Int(static_cast<std::int16_t>(rows - 1)), Int(static_cast<std::int16_t>(cols - 1)));
    Cell p{};
    rc = TestChiSquareCd(chi, cs::Pow10(11), df, &p);
    if (rc != 0) return rc;
    StoreTestResult(&r->outP, p);
    rc = CheckProbability(&r->outP);
    if (rc != 0) return rc;
    StoreTestResult(&r->outChi2, chi);
    StoreTestResult(&r->outDf, df);
    return 0;
}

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
    if (Lt(sx2, one) && Ge(sx1, Mul(k, sx2))) return kErrMath;
    const Cell q = Div(sx1, sx2);
    if (Ge(q, k)) return kErrMath;
    const Cell f = Mul(q, q);
    StoreTestResult(&r->outF, f);
    const Cell df1 = Sub(r->n1, one), df2 = Sub(r->n2, one);
    Cell p{};
    rc = TestFDistCd(Zero(), f, df1, df2, &p);
    if (rc != 0) return rc;
    Cell lower{}, upper{}, two{};
    if (Lt(p, Half())) {
        lower = p;
        upper = Sub(one, p);
        two = Mul(Two(), lower);
    } else {
        Cell swapped{};
        rc = TestFDistCd(Zero(), Div(one, f), df2, df1, &swapped);
        if (rc != 0) return rc;
        upper = swapped;
        lower = Sub(one, swapped);
        two = Mul(Two(), upper);
    }
    Cell chosen = r->tail == 0 ? (Gt(two, one) ? one : two) : r->tail == 1 ? lower : upper;
    StoreTestResult(&r->outP, chosen);
    return CheckProbability(&r->outP);
}
