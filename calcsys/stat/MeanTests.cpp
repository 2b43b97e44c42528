// The Z and t tests and the regression t test.
#include "calcsys/stat/MeanTests.h"

#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/ExactPolynomialFit.h"
#include "calcsys/stat/MeanSpreads.h"
#include "calcsys/stat/TDistributions.h"
#include "calcsys/stat/TestChecks.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TestSummaries.h"

#include <vector>

namespace mean_tests {
namespace {

using namespace dist_cell_math;

// Stores the chosen p and checks it.
int FinishP(const Cell& p, oneside_bcd* outP)
{
    StoreTestResult(outP, p);
    return CheckProbability(outP);
}

// The normal rule of every Z test: the tail areas straight from the bound, so
// that a far tail keeps its digits (1 minus a central or lower area near 1
// would cancel them, down to 0).
int PNormal(std::int32_t tail, const Cell& z, oneside_bcd* outP)
{
    Cell p{};
    int rc = 0;
    if (tail == 0) {
        rc = TestNormalCd(Abs(z), Bound(), &p);
        p = Mul(Two(), p);
    } else if (tail == 1) {
        rc = TestNormalCd(NegBound(), z, &p);
    } else {
        rc = TestNormalCd(z, Bound(), &p);
    }
    return rc != 0 ? rc : FinishP(p, outP);
}

// The two-sided p below 6E-3 (a tail below the C.D.'s 3E-3): 1 minus the
// central area has lost the digits of a small tail, down to 0; twice the tail
// from the incomplete beta function keeps them. (A one-sided p is the C.D. of the tail itself, which
// takes a small tail from the incomplete beta function.) Nothing changes for
// a larger p, or from 2E6 degrees of freedom, where the tail is the normal
// approximation's.
Cell SmallTailP(std::int32_t tail, const Cell& t, const Cell& df, const Cell& p)
{
    static const Cell kSmall = Text("6E-3");
    static const Cell kTwoMillion = Text("2E6");
    if (tail != 0 || IsError(p) || !Lt(p, kSmall) || !Lt(df, kTwoMillion)) return p;
    Cell direct{};
    StudentTTailByBeta(&t, &df, &direct);
    if (IsError(direct)) return p;
    return Mul(Two(), direct);
}

int PStudentT(std::int32_t tail, const Cell& t, const Cell& df, oneside_bcd* outP)
{
    Cell p{};
    int rc = 0;
    if (tail == 0) {
        rc = TestStudentTCd(Neg(Abs(t)), Abs(t), df, &p);
        p = Sub(One(), p);
    } else if (tail == 1) {
        rc = TestStudentTCd(NegBound(), t, df, &p);
    } else {
        rc = TestStudentTCd(t, Bound(), df, &p);
    }
    return rc != 0 ? rc : FinishP(SmallTailP(tail, t, df, p), outP);
}

// (u - v) / s; 0 or 3 when the result is an error value. The difference keeps
// every digit (means of 1E12 + 0.5 and 1E12 differ by 0.5, not by nothing) and
// is taken before the division, whose quotients of values near 1E78 would keep
// none of it; only a difference beyond the numbers is taken of the quotients.
// d is u - v as the caller has it (see MeanLess).
int Standardised(const Cell& d, const Cell& u, const Cell& v, const Cell& s, Cell* out)
{
    *out = !IsError(d) ? Div(d, s) : Difference(Div(u, s), Div(v, s));
    return IsError(*out) ? int{kErrMath} : 0;
}

// A sample's mean less v: typed, the difference of the two; from a list (mode 1), the mean of the
// elements' differences from v, which keeps the digits the mean rounded to 15 lost.
Cell MeanLess(std::int32_t mode, int list, int freq, const Cell& n, const Cell& mean, const Cell& v)
{
    return mode == 0 ? Difference(mean, v) : mean_spreads::ListMeanLess(list, freq, v, n);
}

// mean1 - mean2 of two samples (see mean_spreads::MeansDiffer).
Cell MeansDiffer(std::int32_t mode, int list1, int freq1, const Cell& n1, const Cell& mean1, int list2, int freq2,
                 const Cell& n2, const Cell& mean2)
{
    return mean_spreads::MeansDiffer(mode, list1, freq1, n1, mean1, list2, freq2, n2, mean2);
}

// The lists of the linear regression t test as cells: 0, or the error of a list that cannot be read,
// of lists of different sizes, or of a frequency that is no whole number of 0 or more.
int ReadRegressionLists(const LinRegTTestRecord& r, std::vector<oneside_bcd>* x, std::vector<oneside_bcd>* y,
                        std::vector<oneside_bcd>* f)
{
    const int size = StatListSize(r.xList);
    if (size < 1 || size != StatListSize(r.yList) || (r.freqList != 0 && size != StatListSize(r.freqList))) return kErrDimension;
    x->resize(static_cast<std::size_t>(size));
    y->resize(static_cast<std::size_t>(size));
    f->resize(r.freqList != 0 ? static_cast<std::size_t>(size) : 0);
    for (int i = 1; i <= size; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        int rc = StatListGet(r.xList, i, &(*x)[k]);
        if (rc == 0) rc = StatListGet(r.yList, i, &(*y)[k]);
        if (rc == 0 && r.freqList != 0) rc = StatListGet(r.freqList, i, &(*f)[k]);
        if (rc == 0 && r.freqList != 0) rc = CheckNonNegInteger(&(*f)[k]);
        if (rc != 0) return rc;
    }
    return 0;
}

// What the linear regression t test shows besides t and p, and 1 - r^2.
struct LinRegTResults {
    Cell a, b, s, r, r2, rest, df;
};

// t = r sqrt(df / (1 - r^2)), at the bound of the numbers (with r's sign) where 1 - r^2 is 0 or
// less or t would pass it; stores every result and the p-value of t.
int StoreLinRegTTest(LinRegTTestRecord* out, const LinRegTResults& v)
{
    using namespace dist_cell_math;
    const Cell bound = Bound();
    const Cell top = Mul(v.r, Sqrt(v.df));
    Cell t{};
    if (IsError(v.rest) || Le(v.rest, Zero()) || Ge(Abs(top), Mul(bound, Sqrt(v.rest))))
        t = Gt(v.r, Zero()) ? bound : NegBound();
    else
        t = Div(top, Sqrt(v.rest));
    StoreTestResult(&out->outT, t);
    StoreTestResult(&out->outDf, v.df);
    StoreTestResult(&out->outA, v.a);
    StoreTestResult(&out->outB, v.b);
    StoreTestResult(&out->outS, v.s);
    StoreTestResult(&out->outR, v.r);
    StoreTestResult(&out->outR2, v.r2);
    return PStudentT(out->tail, t, v.df, &out->outP);
}

// The test on the exact fit (ExactPolynomialFit of order 1): a, b, r, r^2 and s exact and rounded
// once whatever the sizes of the data (data past 1E50 left the numbers in the sums of 15 digits,
// and s^2 below 1E-99 showed s as 0), t from 1 - r^2 = SSE / SST exact. 0 or an error; -1 where it
// was not tried (an element is an error value), and the test in 15 digits runs.
int ExactLinRegTTest(LinRegTTestRecord* r)
{
    using namespace dist_cell_math;
    std::vector<oneside_bcd> x, y, f;
    if (const int rc = ReadRegressionLists(*r, &x, &y, &f); rc != 0) return rc;
    const int count = static_cast<int>(x.size());
    Cell n = Int(static_cast<std::int16_t>(count));
    if (!f.empty()) {
        n = Zero();
        for (const oneside_bcd& w : f) n = Add(n, w);
    }
    if (IsError(n) || Le(n, Two())) return kErrMath;
    const oneside_bcd* ws = f.empty() ? nullptr : f.data();
    oneside_bcd c[2]{}, mse{}, r2{}, s{}, rest{};
    switch (ExactPolynomialFit(x.data(), y.data(), ws, count, 1, c)) {
    case ExactFit::kNotTried:
    case ExactFit::kTooLarge: return -1;
    case ExactFit::kBreak: return kErrBreak;
    case ExactFit::kSingular:
    case ExactFit::kErrorElement:
    case ExactFit::kOutside: return kErrMath;
    case ExactFit::kDone: break;
    }
    int slopeSign = 0;
    if (ExactPolynomialFitStats(x.data(), y.data(), ws, count, 1, &mse, &r2) != ExactFit::kDone ||
        ExactPolynomialFitSpread(x.data(), y.data(), ws, count, 1, &s, &rest) != ExactFit::kDone ||
        ExactPolynomialCoefficientSign(x.data(), y.data(), ws, count, 1, 1, &slopeSign) != ExactFit::kDone)
        return -1;
    if (IsError(r2)) return ErrorOf(r2);
    if (IsError(s)) return ErrorOf(s);
    const Cell b = c[0], a = c[1];
    Cell rr = Sqrt(r2);
    if (slopeSign < 0) rr = Neg(rr); // the exact slope's sign: one below 1E-99 shows as 0
    if (IsError(rr)) return ErrorOf(rr);
    return StoreLinRegTTest(r, LinRegTResults{a, b, s, rr, r2, rest, Sub(n, Two())});
}

} // namespace
} // namespace mean_tests

int OneSampleZTest(std::int32_t mode, OneSampleZTestRecord* r)
{
    using namespace dist_cell_math;
    int rc = CheckPositive(&r->sigma);
    if (rc != 0) return rc;
    Cell mean = r->mean;
    if (mode == 0) {
        rc = CheckPositiveInteger(&r->n);
    } else {
        Cell sx{};
        rc = mean_spreads::ListSample(r->dataList, r->freqList, &r->n, &r->outN, &mean, &sx);
        if (rc == 0) StoreTestResult(&r->outSx, sx);
    }
    if (rc != 0) return rc;
    StoreTestResult(&r->outMean, mean);
    Cell z{};
    const Cell d = mean_tests::MeanLess(mode, r->dataList, r->freqList, r->n, mean, r->mu0);
    rc = mean_tests::Standardised(d, mean, r->mu0, Div(r->sigma, Sqrt(r->n)), &z);
    if (rc != 0) return rc;
    StoreTestResult(&r->outZ, z);
    return mean_tests::PNormal(r->tail, z, &r->outP);
}

int TwoSampleZTest(std::int32_t mode, TwoSampleZTestRecord* r)
{
    using namespace dist_cell_math;
    int rc = CheckPositive(&r->sigma1);
    if (rc == 0) rc = CheckPositive(&r->sigma2);
    if (rc != 0) return rc;
    Cell mean1 = r->mean1, mean2 = r->mean2;
    if (mode == 0) {
        rc = CheckPositiveInteger(&r->n1);
        if (rc == 0) rc = CheckPositiveInteger(&r->n2);
    } else {
        Cell sx1{}, sx2{};
        rc = mean_spreads::ListSample(r->list1, r->freq1, &r->n1, &r->outN1, &mean1, &sx1);
        if (rc == 0) StoreTestResult(&r->outSx1, sx1);
        if (rc == 0) rc = mean_spreads::ListSample(r->list2, r->freq2, &r->n2, &r->outN2, &mean2, &sx2);
        if (rc == 0) StoreTestResult(&r->outSx2, sx2);
    }
    if (rc != 0) return rc;
    StoreTestResult(&r->outMean1, mean1);
    StoreTestResult(&r->outMean2, mean2);
    Cell se{};
    rc = mean_spreads::CombinedSpread(Div(r->sigma1, Sqrt(r->n1)), Div(r->sigma2, Sqrt(r->n2)), &se);
    if (rc != 0) return rc;
    Cell z{};
    const Cell d = mean_tests::MeansDiffer(mode, r->list1, r->freq1, r->n1, mean1, r->list2, r->freq2, r->n2, mean2);
    rc = mean_tests::Standardised(d, mean1, mean2, se, &z);
    if (rc != 0) return rc;
    StoreTestResult(&r->outZ, z);
    return mean_tests::PNormal(r->tail, z, &r->outP);
}

int OnePropZTest(OnePropZTestRecord* r)
{
    using namespace dist_cell_math;
    const Cell one = One();
    if (Le(r->p0, Zero()) || Ge(r->p0, one)) return kErrMath;
    int rc = CheckNonNegInteger(&r->x);
    if (rc == 0) rc = CheckPositiveInteger(&r->n);
    if (rc != 0) return rc;
    if (Gt(r->x, r->n)) return kErrMath;
    const Cell p = Div(r->x, r->n);
    rc = CheckProbability(&p);
    if (rc != 0) return rc;
    StoreTestResult(&r->outPhat, p);
    const Cell b = Bound();
    const Cell w = Mul(Sqrt(r->n), mean_spreads::ProportionLess(r->x, r->n, r->p0));
    const Cell root0 = Sqrt(r->p0);
    if (Ge(Abs(w), Mul(root0, b))) return kErrMath;
    const Cell v = Div(w, root0);
    const Cell root1 = Sqrt(Difference(one, r->p0)); // a p0 typed 9E-15 below 1 keeps its rest
    if (Ge(Abs(v), Mul(root1, b))) return kErrMath;
    const Cell z = Div(v, root1);
    StoreTestResult(&r->outZ, z);
    return mean_tests::PNormal(r->tail, z, &r->outP);
}

int TwoPropZTest(TwoPropZTestRecord* r)
{
    using namespace dist_cell_math;
    int rc = CheckNonNegInteger(&r->x1);
    if (rc == 0) rc = CheckPositiveInteger(&r->n1);
    if (rc != 0) return rc;
    if (Gt(r->x1, r->n1)) return kErrMath;
    rc = CheckNonNegInteger(&r->x2);
    if (rc == 0) rc = CheckPositiveInteger(&r->n2);
    if (rc != 0) return rc;
    if (Gt(r->x2, r->n2)) return kErrMath;
    const Cell p = Div(Add(r->x1, r->x2), Add(r->n1, r->n2));
    StoreTestResult(&r->outPhat, p);
    rc = CheckProbability(&r->outPhat);
    if (rc != 0) return rc;
    const Cell p1 = Div(r->x1, r->n1);
    StoreTestResult(&r->outPhat1, p1);
    rc = CheckProbability(&r->outPhat1);
    if (rc != 0) return rc;
    const Cell p2 = Div(r->x2, r->n2);
    StoreTestResult(&r->outPhat2, p2);
    rc = CheckProbability(&r->outPhat2);
    if (rc != 0) return rc;
    const Cell one = One();
    const Cell z =
        Div(mean_spreads::ProportionsDiffer(r->x1, r->n1, r->x2, r->n2),
            Sqrt(Mul(Mul(p, mean_spreads::PooledProportionRest(r->x1, r->n1, r->x2, r->n2)),
                     Add(Div(one, r->n1), Div(one, r->n2)))));
    StoreTestResult(&r->outZ, z);
    return mean_tests::PNormal(r->tail, z, &r->outP);
}

int OneSampleTTest(std::int32_t mode, OneSampleTTestRecord* r)
{
    using namespace dist_cell_math;
    Cell mean = r->mean, sx = r->sx;
    int rc = 0;
    if (mode != 0) {
        rc = mean_spreads::ListSample(r->dataList, r->freqList, &r->n, &r->outN, &mean, &sx);
        if (rc != 0) return rc;
        StoreTestResult(&r->outMean, mean);
        StoreTestResult(&r->outSx, sx);
    }
    rc = CheckPositive(&sx);
    if (rc == 0) rc = CheckPositiveInteger(&r->n);
    if (rc != 0) return rc;
    Cell t{};
    const Cell d = mean_tests::MeanLess(mode, r->dataList, r->freqList, r->n, mean, r->mu0);
    rc = mean_tests::Standardised(d, mean, r->mu0, Div(sx, Sqrt(r->n)), &t);
    if (rc != 0) return rc;
    StoreTestResult(&r->outT, t);
    return mean_tests::PStudentT(r->tail, t, Sub(r->n, One()), &r->outP);
}

int TwoSampleTTest(std::int32_t mode, TwoSampleTTestRecord* r)
{
    using namespace dist_cell_math;
    Cell mean1 = r->mean1, mean2 = r->mean2, sx1 = r->sx1, sx2 = r->sx2;
    int rc = 0;
    if (mode == 0) {
        rc = CheckNonNegative(&r->sx1);
        if (rc == 0) rc = CheckPositiveInteger(&r->n1);
        if (rc == 0) rc = CheckNonNegative(&r->sx2);
        if (rc == 0) rc = CheckPositiveInteger(&r->n2);
    } else {
        rc = mean_spreads::ListSample(r->list1, r->freq1, &r->n1, &r->outN1, &mean1, &sx1);
        if (rc == 0) rc = mean_spreads::ListSample(r->list2, r->freq2, &r->n2, &r->outN2, &mean2, &sx2);
        if (rc == 0) {
            StoreTestResult(&r->outMean1, mean1);
            StoreTestResult(&r->outMean2, mean2);
            StoreTestResult(&r->outSx1, sx1);
            StoreTestResult(&r->outSx2, sx2);
        }
    }
    if (rc != 0) return rc;
    const Cell one = One();
    if (Eq(r->n1, one) || Eq(r->n2, one)) return kErrMath;
    const Cell b = Bound();
    const Cell n1m = Sub(r->n1, one), n2m = Sub(r->n2, one);
    const Cell d = mean_tests::MeansDiffer(mode, r->list1, r->freq1, r->n1, mean1, r->list2, r->freq2, r->n2, mean2);
    Cell t{}, df{};
    if (r->pooled == 0) {
        const Cell a = Div(sx1, Sqrt(r->n1));
        Cell se{};
        rc = mean_spreads::CombinedSpread(a, Div(sx2, Sqrt(r->n2)), &se);
        if (rc != 0) return rc;
        rc = mean_tests::Standardised(d, mean1, mean2, se, &t);
        if (rc != 0) return rc;
        rc = mean_spreads::WelchDf(a, se, n1m, n2m, &df);
        if (rc != 0) return rc;
    } else {
        df = Sub(Add(r->n1, r->n2), Two());
        Cell sp{};
        rc = mean_spreads::CombinedSpread(Mul(Sqrt(Div(n1m, df)), sx1), Mul(Sqrt(Div(n2m, df)), sx2), &sp);
        if (rc != 0) return rc;
        Cell e{};
        rc = mean_tests::Standardised(d, mean1, mean2, sp, &e);
        if (rc != 0) return rc;
        const Cell w = Sqrt(Add(Div(one, r->n1), Div(one, r->n2)));
        if (Gt(e, Mul(w, b))) return kErrMath;
        t = Div(e, w);
        StoreTestResult(&r->outSp, sp);
        rc = CheckNonNegative(&sp);
        if (rc != 0) return rc;
    }
    StoreTestResult(&r->outT, t);
    StoreTestResult(&r->outDf, df);
    return mean_tests::PStudentT(r->tail, t, df, &r->outP);
}

int LinRegTTest(LinRegTTestRecord* r)
{
    using namespace dist_cell_math;
    if (const int exact = mean_tests::ExactLinRegTTest(r); exact >= 0) return exact;
    Cell n{}, xm{}, sx{};
    int rc = TestListSummary(&n, r->xList, r->freqList, &xm, &sx);
    if (rc != 0) return rc;
    const Cell one = One();
    if (Le(n, Two())) return kErrMath;
    const Cell sxx = Mul(Mul(sx, sx), Sub(n, one));
    Cell m{}, ym{}, sy{};
    rc = TestListSummary(&m, r->yList, r->freqList, &ym, &sy);
    if (rc != 0) return rc;
    if (!Eq(m, n)) return kErrDimension;
    const Cell mm = Sub(m, one);
    const Cell syy = Mul(Mul(sy, sy), mm);
    Cell sxy{};
    rc = SumCrossDeviations(r->xList, r->yList, r->freqList, xm, ym, &sxy);
    if (rc != 0) return rc;
    const Cell bound = Bound();
    if (Lt(sxx, one) && Gt(Abs(sxy), Mul(sxx, bound))) return kErrMath;
    const Cell b = Div(sxy, sxx);
    if (IsError(b)) return ErrorOf(b);
    const Cell a = Sub(ym, Mul(b, xm));
    if (IsError(a)) return ErrorOf(a);
    const Cell rr = Div(sxy, Mul(Mul(mm, sx), sy));
    if (IsError(rr)) return ErrorOf(rr);
    const Cell df = Sub(m, Two());
    const Cell s = Sqrt(Div(Sub(syy, Mul(b, sxy)), df));
    if (IsError(s)) return ErrorOf(s);
    const Cell r2 = Mul(rr, rr);
    if (IsError(r2)) return ErrorOf(r2);
    return mean_tests::StoreLinRegTTest(r, mean_tests::LinRegTResults{a, b, s, rr, r2, Sub(one, r2), df});
}
