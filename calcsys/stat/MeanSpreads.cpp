// The shared steps of the tests of means and the confidence intervals.
#include "calcsys/stat/MeanSpreads.h"

#include "calcsys/numbers/CellDigits.h"
#include "calcsys/numbers/linalg/ExactSum.h"
#include "calcsys/numbers/linalg/WideReal.h"
#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TestSummaries.h"

namespace mean_spreads {

using namespace dist_cell_math;

// The size also goes into the input field n, so that the tests read the same field whether the
// sample was typed or came from lists. On an error n and outN stay as they were.
int ListSample(int list, int freq, oneside_bcd* n, oneside_bcd* outN, oneside_bcd* mean, oneside_bcd* sx)
{
    Cell ln{};
    const int rc = TestListSummary(&ln, list, freq, mean, sx);
    if (rc != 0) return rc;
    *n = ln;
    *outN = ln;
    return 0;
}

// Elements count from 1, and freq 0 means no frequency list, each element counting once. n must be
// the sum of the frequencies. For 1E12 and 1E12 + 1 with c = 1E12 the differences 0 and 1 give
// 0.5.
Cell ListMeanLess(int list, int freq, const Cell& c, const Cell& n)
{
    Cell sum = Zero();
    for (int i = 1; i <= StatListSize(list); ++i) {
        Cell x{}, f = One();
        if (StatListGet(list, i, &x) != 0 || (freq != 0 && StatListGet(freq, i, &f) != 0)) return ErrorCell(kErrMath);
        sum = real_cell::Of(RealAdd, sum, Mul(Difference(x, c), f));
        if (IsError(sum)) return sum;
    }
    return Div(sum, n);
}

Cell MeansDiffer(int mode, int list1, int freq1, const Cell& n1, const Cell& mean1, int list2, int freq2, const Cell& n2,
                 const Cell& mean2)
{
    const Cell plain = Difference(mean1, mean2);
    if (mode == 0) return plain;
    // mean2 cancels out of the two terms. The second is not simply 0: it holds what rounding took
    // from mean2.
    const Cell d = Difference(ListMeanLess(list1, freq1, mean2, n1), ListMeanLess(list2, freq2, mean2, n2));
    return IsError(d) ? plain : d;
}

namespace {

// A value whose digits the exact products can read: no error value, every nibble a digit.
bool Readable(const Cell& c) { return !IsError(c) && DecimalDigitsOf(c).sound; }

} // namespace

Cell ProportionLess(const Cell& x, const Cell& n, const Cell& p0)
{
    // Error values and cells with unsound digits cannot enter the exact products; the ordinary
    // quotient handles them instead.
    if (!Readable(x) || !Readable(n) || !Readable(p0)) return Difference(Div(x, n), p0);
    const WideReal X = wide_real::Of(x), N = wide_real::Of(n), P = wide_real::Of(p0);
    return wide_real::ToCellOrZero(wide_real::Div(exact_sum::Value({{1, {X}}, {-1, {N, P}}}), N));
}

Cell ProportionsDiffer(const Cell& x1, const Cell& n1, const Cell& x2, const Cell& n2)
{
    if (!Readable(x1) || !Readable(n1) || !Readable(x2) || !Readable(n2)) return Difference(Div(x1, n1), Div(x2, n2));
    const WideReal X1 = wide_real::Of(x1), N1 = wide_real::Of(n1), X2 = wide_real::Of(x2), N2 = wide_real::Of(n2);
    // For 1/2 − 1/4 the cross products give 1·4 − 1·2 = 2, and dividing by n1 and then n2 gives
    // 0.25.
    const WideReal d = exact_sum::Value({{1, {X1, N2}}, {-1, {X2, N1}}});
    return wide_real::ToCellOrZero(wide_real::Div(wide_real::Div(d, N1), N2));
}

// With p0 = 1 ProportionLess gives (x − n)/n, whose negative is the rest wanted.
Cell ProportionRest(const Cell& x, const Cell& n) { return Neg(ProportionLess(x, n, One())); }

Cell PooledProportionRest(const Cell& x1, const Cell& n1, const Cell& x2, const Cell& n2)
{
    if (!Readable(x1) || !Readable(n1) || !Readable(x2) || !Readable(n2))
        return Difference(One(), Div(Add(x1, x2), Add(n1, n2)));
    const WideReal X1 = wide_real::Of(x1), N1 = wide_real::Of(n1), X2 = wide_real::Of(x2), N2 = wide_real::Of(n2);
    const WideReal rest = exact_sum::Value({{1, {N1}}, {1, {N2}}, {-1, {X1}}, {-1, {X2}}});
    return wide_real::ToCellOrZero(wide_real::Div(rest, exact_sum::Value({{1, {N1}}, {1, {N2}}})));
}

Combined Combine(const Cell& a, const Cell& b)
{
    // Dividing the smaller by the larger keeps the ratio at most 1 and g at most √2. Spreads 3 and
    // 4 give big = 4, g = √(1 + 0.75²) = 1.25 and so 5.
    const bool bBig = Lt(a, b);
    const Cell big = bBig ? b : a;
    const Cell small = bBig ? a : b;
    const Cell r = Div(small, big);
    return {big, Sqrt(Add(One(), Mul(r, r)))};
}

int CombinedSpread(const Cell& a, const Cell& b, Cell* spread)
{
    const Combined k = Combine(a, b);
    // Compares with bound/g, so an overflow is found before the product is formed; spread is not
    // written then.
    if (Gt(k.big, Div(Bound(), k.g))) return kErrMath;
    *spread = Mul(k.big, k.g);
    return 0;
}

int WelchDf(const Cell& a, const Cell& se, const Cell& n1m, const Cell& n2m, Cell* df)
{
    const Cell one = One();
    // c is the first sample's share of the combined variance; the quotient is formed before
    // squaring, so large spreads do not overflow. With c = 0.5 and both sizes 10, d = 2·0.25/9 and
    // df is 18.
    const Cell c = Mul(Div(a, se), Div(a, se));
    const Cell oc = Sub(one, c);
    const Cell d = Add(Div(Mul(c, c), n1m), Div(Mul(oc, oc), n2m));
    // Tests 1/d against the bound without dividing, which also catches d = 0.
    if (Lt(Mul(d, Bound()), one)) return kErrMath;
    *df = Div(one, d);
    return 0;
}

} // namespace mean_spreads
