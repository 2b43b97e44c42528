// The Z and t confidence intervals.
#include "calcsys/stat/TestIntervals.h"

#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/MeanSpreads.h"
#include "calcsys/stat/TestChecks.h"
#include "calcsys/stat/TestSummaries.h"

namespace test_intervals {
namespace {

using namespace dist_cell_math;

// An end c - m (left) or c + m (right) as it is, without the subtraction that makes a difference
// below 1E-12 of its parts 0: Ma ERROR where the two cancel to below EndCancels' share of their
// sizes, where the rounding of c and m (a few units of their 15th digits) leaves no ten digits.
bool EndCancels(const Cell& c, const Cell& m, const Cell& end)
{
    // True when the end is smaller than a ten-thousandth of |c| + |m|. For c = 5 and m = 4.9999
    // the end 0.0001 scales to 1, below 9.9999, so it is refused; for m = 4.99 it scales to 100
    // and stands. With c and m both 0 the test is 0 < 0, so an exact zero interval is kept.
    return Lt(Mul(Abs(end), Text("1E4")), real_cell::Of(RealAdd, Abs(c), Abs(m)));
}

Cell End(const Cell& c, const Cell& m, bool right)
{
    const Cell end = right ? real_cell::Of(RealAdd, c, m) : Difference(c, m);
    // The error test comes first so that an error from the arithmetic is passed on with its own
    // number.
    return !IsError(end) && EndCancels(c, m, end) ? ErrorCell(kErrMath) : end;
}

// Stores each end, its value or its error (shown on its line): 0 where either end has a value, the
// error of the left end where neither has.
int StoreEachEnd(const Cell& l, const Cell& r, oneside_bcd* left, oneside_bcd* right)
{
    // A return of 0 can still leave an error value in one end, so a caller must look at both
    // cells. When both fail, neither output is touched.
    if (IsError(l) && IsError(r)) return ErrorOf(l);
    StoreTestResult(left, l);
    StoreTestResult(right, r);
    return 0;
}

// For intervals whose ends are not replaced by the bound.
int StoreEnds(const Cell& c, const Cell& m, oneside_bcd* left, oneside_bcd* right)
{
    return StoreEachEnd(End(c, m, false), End(c, m, true), left, right);
}

// The ends c - m and c + m with m = k·s/√n, each replaced by the bound when
// it cannot be represented: 0, with Ma ERROR in an end that keeps no ten digits (an error where
// neither has a value).
int BoundedEnds(const Cell& c, const Cell& s, const Cell& k, const Cell& n, oneside_bcd* left, oneside_bcd* right)
{
    const Cell b = Bound();
    const Cell h = Half();
    const Cell q = Div(k, Sqrt(n));
    // Asks whether q·s would reach the bound without forming the product. For s = 1E60 and q =
    // 1E50, b/s is 9.99E39, so both ends become the bound. The test s >= 1 goes first because
    // dividing by a smaller s could overflow or divide by zero, and such an s cannot enlarge q
    // anyway.
    if (Ge(s, One()) && Ge(q, Div(b, s))) {
        *left = NegBound();
        *right = b;
        return 0;
    }
    const Cell m = Mul(q, s);
    // The range tests work on halves so that the sums themselves cannot overflow. With c = 9E99
    // and m = 5E99 the right half-sum 7E99 passes 4.995E99 and that end becomes the bound, while
    // the left gives 2E99 and is computed normally as 4E99.
    const Cell bh = Mul(b, h);
    const bool rightBeyond = Ge(Abs(Add(Mul(c, h), Mul(m, h))), bh);
    const bool leftBeyond = Ge(Abs(Sub(Mul(c, h), Mul(m, h))), bh);
    // End runs only for an end that passed its range test, since the full-size sum could overflow
    // otherwise.
    const Cell l = leftBeyond ? NegBound() : End(c, m, false), r = rightBeyond ? b : End(c, m, true);
    return StoreEachEnd(l, r, left, right);
}

// One sample's statistics from its list: n into the input field, the
// deviation and mean stored, n copied.
int SampleFromList(int list, int freq, oneside_bcd* n, oneside_bcd* outSx, oneside_bcd* outMean, oneside_bcd* outN,
                   Cell* mean, Cell* sx)
{
    // The results go into locals first, so a failed list read leaves the caller's mean and
    // deviation as they were.
    Cell lmean{}, lsx{};
    const int rc = mean_spreads::ListSample(list, freq, n, outN, &lmean, &lsx);
    if (rc != 0) return rc;
    StoreTestResult(outSx, lsx);
    StoreTestResult(outMean, lmean);
    *mean = lmean;
    *sx = lsx;
    return 0;
}

} // namespace
} // namespace test_intervals

// Mean plus or minus z·sigma/√n with a known sigma. For mean 10, sigma 2, n 16 and z = 1.96 the
// half-width is 0.98 and the ends are 9.02 and 10.98. A deviation computed from a list is only
// reported; the width still uses sigma.
int OneSampleZInterval(std::int32_t mode, OneSampleZIntervalRecord* r)
{
    using namespace dist_cell_math;
    int rc = CheckLevel(&r->level);
    if (rc == 0) rc = CheckPositive(&r->sigma);
    if (rc != 0) return rc;
    Cell c = r->mean;
    if (mode == 0) {
        rc = CheckPositiveInteger(&r->n);
        if (rc != 0) return rc;
        // A deviation cannot be negative, so -1 marks that none was computed.
        r->outSx = Neg(One());
    } else {
        Cell sx{};
        rc = test_intervals::SampleFromList(r->dataList, r->freqList, &r->n, &r->outSx, &r->outMean, &r->outN, &c, &sx);
        if (rc != 0) return rc;
    }
    Cell z{};
    rc = TestCriticalZ(r->level, &z);
    if (rc != 0) return rc;
    return test_intervals::BoundedEnds(c, r->sigma, z, r->n, &r->outLeft, &r->outRight);
}

// Like the Z interval, but the width comes from the sample's own deviation: the entered sx in mode
// 0, the one from the list otherwise.
int OneSampleTInterval(std::int32_t mode, OneSampleTIntervalRecord* r)
{
    using namespace dist_cell_math;
    int rc = CheckLevel(&r->level);
    if (rc != 0) return rc;
    Cell c = r->mean, s = r->sx;
    if (mode == 0) {
        rc = CheckNonNegative(&r->sx);
        if (rc == 0) rc = CheckPositiveInteger(&r->n);
    } else {
        rc = test_intervals::SampleFromList(r->dataList, r->freqList, &r->n, &r->outSx, &r->outMean, &r->outN, &c, &s);
    }
    if (rc != 0) return rc;
    Cell t{};
    // Must follow the branch above, which in list mode fills r->n; 16 values give 15 degrees of
    // freedom.
    rc = TestCriticalT(r->level, Sub(r->n, One()), &t);
    if (rc != 0) return rc;
    return test_intervals::BoundedEnds(c, s, t, r->n, &r->outLeft, &r->outRight);
}

int TwoSampleZInterval(std::int32_t mode, TwoSampleZIntervalRecord* r)
{
    using namespace dist_cell_math;
    int rc = CheckLevel(&r->level);
    if (rc == 0) rc = CheckPositive(&r->sigma1);
    if (rc == 0) rc = CheckPositive(&r->sigma2);
    if (rc != 0) return rc;
    // Copies, so that list mode can replace the means without changing the entered ones.
    Cell mean1 = r->mean1, mean2 = r->mean2;
    if (mode == 0) {
        r->outSx1 = Neg(One());
        r->outSx2 = Neg(One());
        rc = CheckPositiveInteger(&r->n1);
        if (rc == 0) rc = CheckPositiveInteger(&r->n2);
    } else {
        // Scratch only, overwritten by the second sample: the deviations are reported through the
        // record, and the width uses the two sigmas.
        Cell sx{};
        rc = test_intervals::SampleFromList(r->list1, r->freq1, &r->n1, &r->outSx1, &r->outMean1, &r->outN1, &mean1, &sx);
        if (rc == 0)
            rc = test_intervals::SampleFromList(r->list2, r->freq2, &r->n2, &r->outSx2, &r->outMean2, &r->outN2, &mean2,
                                                &sx);
    }
    if (rc != 0) return rc;
    Cell z{};
    rc = TestCriticalZ(r->level, &z);
    if (rc != 0) return rc;
    const Cell b = Bound();
    const Cell h = Half();
    const mean_spreads::Combined k = mean_spreads::Combine(Div(r->sigma1, Sqrt(r->n1)), Div(r->sigma2, Sqrt(r->n2)));
    // The spread arrives as two factors so that it can be compared with the bound before they are
    // multiplied.
    if (Ge(k.big, Div(b, k.g))) {
        r->outLeft = NegBound();
        r->outRight = b;
        return 0;
    }
    const Cell se = Mul(k.big, k.g);
    if (Ge(se, One()) && Ge(z, Div(b, se))) {
        r->outLeft = NegBound();
        r->outRight = b;
        return 0;
    }
    const Cell m = Mul(z, se);
    const Cell bh = Mul(b, h);
    // Halved, since means of opposite sign can overflow when subtracted: 9E99 and -9E99 give 9E99
    // here, beyond 4.995E99. The centre then has no value, so the call fails instead of returning
    // bounds. This half difference serves only the range tests; the ends are built on d.
    const Cell halfDiff = Sub(Mul(mean1, h), Mul(mean2, h));
    if (Ge(Abs(halfDiff), bh)) return kErrMath;
    const Cell d = mean_spreads::MeansDiffer(mode, r->list1, r->freq1, r->n1, mean1, r->list2, r->freq2, r->n2, mean2);
    const Cell mh = Mul(m, h);
    const Cell right = Ge(Add(halfDiff, mh), bh) ? b : test_intervals::End(d, m, true);
    const Cell left = Ge(Abs(Sub(halfDiff, mh)), bh) ? NegBound() : test_intervals::End(d, m, false);
    // Stricter than StoreEachEnd: an error in one end fails the whole call and leaves both outputs
    // unset.
    if (IsError(left)) return ErrorOf(left);
    if (IsError(right)) return ErrorOf(right);
    StoreTestResult(&r->outLeft, left);
    StoreTestResult(&r->outRight, right);
    return 0;
}

// The interval p plus or minus z·√(p(1 - p)/n). For x = 50, n = 100 and z = 1.96 the half-width is
// 1.96·0.05 = 0.098, giving 0.402 and 0.598. With x = 0 the width is 0 and both ends are 0.
int OnePropZInterval(OnePropZIntervalRecord* r)
{
    using namespace dist_cell_math;
    int rc = CheckLevel(&r->level);
    if (rc == 0) rc = CheckNonNegInteger(&r->x);
    if (rc == 0) rc = CheckPositiveInteger(&r->n);
    if (rc != 0) return rc;
    // Keeps p within 0 to 1, so no root below is taken of a negative number.
    if (Gt(r->x, r->n)) return kErrMath;
    Cell z{};
    rc = TestCriticalZ(r->level, &z);
    if (rc != 0) return rc;
    const Cell p = Div(r->x, r->n);
    StoreTestResult(&r->outPhat, p);
    const Cell m = Mul(z, Div(Mul(Sqrt(p), Sqrt(mean_spreads::ProportionRest(r->x, r->n))), Sqrt(r->n)));
    return test_intervals::StoreEnds(p, m, &r->outLeft, &r->outRight);
}

int TwoPropZInterval(TwoPropZIntervalRecord* r)
{
    using namespace dist_cell_math;
    int rc = CheckLevel(&r->level);
    if (rc == 0) rc = CheckNonNegInteger(&r->x1);
    if (rc == 0) rc = CheckPositiveInteger(&r->n1);
    if (rc == 0) rc = CheckNonNegInteger(&r->x2);
    if (rc == 0) rc = CheckPositiveInteger(&r->n2);
    if (rc != 0) return rc;
    if (Gt(r->x1, r->n1) || Gt(r->x2, r->n2)) return kErrMath;
    Cell z{};
    rc = TestCriticalZ(r->level, &z);
    if (rc != 0) return rc;
    const Cell p1 = Div(r->x1, r->n1);
    const Cell p2 = Div(r->x2, r->n2);
    StoreTestResult(&r->outPhat1, p1);
    StoreTestResult(&r->outPhat2, p2);
    const Cell q1 = Mul(p1, mean_spreads::ProportionRest(r->x1, r->n1));
    const Cell q2 = Mul(p2, mean_spreads::ProportionRest(r->x2, r->n2));
    // Both forms equal √(q1/n1 + q2/n2) with the larger n taken out, so the ratio multiplying the
    // other term is at least 1. For n1 = 200, n2 = 100, q1 = 0.25 and q2 = 0.24 the sum is 0.25 +
    // 0.48 = 0.73, and 0.73/200 = 0.00365 = 0.00125 + 0.0024.
    const Cell se = Ge(r->n1, r->n2) ? Div(Sqrt(Add(q1, Div(Mul(r->n1, q2), r->n2))), Sqrt(r->n1))
                                     : Div(Sqrt(Add(q2, Div(Mul(r->n2, q1), r->n1))), Sqrt(r->n2));
    const Cell m = Mul(z, se);
    const Cell d = mean_spreads::ProportionsDiffer(r->x1, r->n1, r->x2, r->n2);
    // The ends are not cut to -1..1, so a wide interval can reach past the possible differences.
    return test_intervals::StoreEnds(d, m, &r->outLeft, &r->outRight);
}

int TwoSampleTInterval(std::int32_t mode, TwoSampleTIntervalRecord* r)
{
    using namespace dist_cell_math;
    int rc = CheckLevel(&r->level);
    if (rc != 0) return rc;
    Cell mean1 = r->mean1, mean2 = r->mean2, sx1 = r->sx1, sx2 = r->sx2;
    if (mode == 0) {
        rc = CheckNonNegative(&r->sx1);
        if (rc == 0) rc = CheckPositiveInteger(&r->n1);
        if (rc == 0) rc = CheckNonNegative(&r->sx2);
        if (rc == 0) rc = CheckPositiveInteger(&r->n2);
    } else {
        rc = test_intervals::SampleFromList(r->list1, r->freq1, &r->n1, &r->outSx1, &r->outMean1, &r->outN1, &mean1,
                                            &sx1);
        if (rc == 0)
            rc = test_intervals::SampleFromList(r->list2, r->freq2, &r->n2, &r->outSx2, &r->outMean2, &r->outN2, &mean2,
                                                &sx2);
    }
    if (rc != 0) return rc;
    const Cell one = One();
    // Applies to both modes, so it stands after the lists have set n1 and n2. It also refuses
    // pooled input whose total would do, such as n1 = 1 and n2 = 5 with 4 degrees of freedom.
    if (Eq(r->n1, one) || Eq(r->n2, one)) return kErrMath;
    const Cell b = Bound();
    const Cell n1m = Sub(r->n1, one), n2m = Sub(r->n2, one);
    Cell se{}, t{};
    if (r->pooled == 0) {
        // Kept apart from se because the Welch degrees of freedom need the first sample's share as
        // well as the whole.
        const Cell a = Div(sx1, Sqrt(r->n1));
        rc = mean_spreads::CombinedSpread(a, Div(sx2, Sqrt(r->n2)), &se);
        if (rc != 0) return rc;
        Cell df{};
        rc = mean_spreads::WelchDf(a, se, n1m, n2m, &df);
        if (rc != 0) return rc;
        StoreTestResult(&r->outDf, df);
        rc = TestCriticalT(r->level, df, &t);
        if (rc != 0) return rc;
        if (Gt(se, one) && Gt(t, Div(b, se))) return kErrMath;
    } else {
        const Cell df = Sub(Add(r->n1, r->n2), Two());
        StoreTestResult(&r->outDf, df);
        Cell sp{};
        // The pooled deviation √((n1m·sx1² + n2m·sx2²)/df), reached by weighting each deviation
        // before combining. For n1 = n2 = 5 with deviations 3 and 4 both weights are √(4/8),
        // giving √12.5, about 3.54.
        rc = mean_spreads::CombinedSpread(Mul(Sqrt(Div(n1m, df)), sx1), Mul(Sqrt(Div(n2m, df)), sx2), &sp);
        if (rc != 0) return rc;
        rc = CheckNonNegative(&sp);
        if (rc != 0) return rc;
        StoreTestResult(&r->outSp, sp);
        rc = TestCriticalT(r->level, df, &t);
        if (rc != 0) return rc;
        se = Mul(sp, Sqrt(Add(Div(one, r->n1), Div(one, r->n2))));
        if (Gt(se, one) && Gt(t, Div(b, se))) return kErrMath;
    }
    const Cell m = Mul(t, se);
    const Cell d = mean_spreads::MeansDiffer(mode, r->list1, r->freq1, r->n1, mean1, r->list2, r->freq2, r->n2, mean2);
    return test_intervals::StoreEnds(d, m, &r->outLeft, &r->outRight);
}
