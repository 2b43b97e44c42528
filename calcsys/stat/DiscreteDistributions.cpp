// Binomial, Poisson and geometric distributions, for one x or for every
// element of an x list with the results in the answer list.
#include "calcsys/stat/DiscreteDistributions.h"

#include "calcsys/numbers/linalg/ExactSum.h"
#include "calcsys/numbers/linalg/WideReal.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/SpecialFunctionTable.h"
#include "calcsys/stat/SpecialFunctions.h"
#include "calcsys/stat/StatTestAccess.h"
#include "calcsys/stat/TestChecks.h"

namespace discrete_distributions {

namespace {

using namespace dist_cell_math;

constexpr int kAnswerList = 0;
using Single = int (*)(DiscreteDistRecord*);

// The result r stored noise-cleaned; 0.
int Result(oneside_bcd* cell, const Cell& r)
{
    *cell = Clean(r);
    return 0;
}

// The result stored and checked as a probability.
int Probability(oneside_bcd* cell, const Cell& r)
{
    *cell = Clean(r);
    return CheckProbability(cell);
}

Cell LnOneMinus(const Cell& p)
{
    Cell r{};
    return *LogOneMinus(&p, &r);
}

// e^u - 1, for a small u through 10^(u/ln 10) - 1, which keeps its digits.
Cell ExpMinusOne(const Cell& u)
{
    static const Cell kSmall = NumberCell("0.01"), kTiny = NumberCell("1E-50");
    if (!Lt(Abs(u), kSmall)) return Sub(Exp(u), One());
    // u/ln 10 could fall below the number range; e^u - 1 is u to 1E-50.
    if (Lt(Abs(u), kTiny)) return u;
    Cell ln10{}, r{};
    RealLn10(&ln10);
    const Cell v = Div(u, ln10);
    return *RealPow10MinusOne(&v, &r);
}

Cell LnBeta(const Cell& a, const Cell& b)
{
    Cell r{};
    return *LogBeta(&a, &b, &r);
}

int BinomialPdOne(DiscreteDistRecord* r)
{
    const Cell n = r->c0, p = r->c1, x = r->c2;
    if (const int rc = CheckProbability(&p)) return rc;
    if (!Whole(x)) return kErrMath;
    if (const int rc = CheckPositiveInteger(&n)) return rc;
    const Cell zero = Zero(), one = One();
    if (Eq(p, zero)) return Result(&r->c3, Eq(x, zero) ? one : zero);
    if (Eq(p, one)) return Result(&r->c3, Eq(x, n) ? one : zero);
    if (Lt(x, zero) || Gt(x, n)) return Result(&r->c3, zero);
    // Not noise-cleaned: 1 - 0.999999999999999 is 1E-15, not 0.
    const Cell q = real_cell::Of(RealSubtract, one, p);
    // (1 - p)^n and p^n, through ln(1 - p) of the smaller of p and 1 - p.
    if (Eq(x, zero)) return Probability(&r->c3, Exp(Mul(n, LnOneMinus(p))));
    if (Eq(x, n) && Eq(n, one)) return Result(&r->c3, p); // e^(ln p) could fall below 1E-99
    if (Eq(x, n)) return Probability(&r->c3, Exp(Mul(n, Lt(q, Half()) ? LnOneMinus(q) : Ln(p))));
    // Beyond 100 trials the logarithms below are large and their difference
    // loses digits: the saddle-point form keeps them.
    if (Gt(n, Int(100))) {
        Cell d{};
        BinomialSaddleDensity(&x, &n, &p, &q, &d);
        if (IsError(d)) return ErrorOf(d);
        return Probability(&r->c3, d);
    }
    const Cell n1 = Add(n, one);
    // The binomial coefficient is 1 / ((n + 1)·B(x + 1, n - x + 1)).
    Cell l = Add(Add(Neg(Ln(n1)), Mul(x, Ln(p))), Mul(Sub(n, x), LnOneMinus(p)));
    l = Sub(l, LnBeta(Add(x, one), Sub(n1, x)));
    return Probability(&r->c3, Exp(l));
}

// A probability formed by a sum or an expansion: above 1 by no more than
// its rounding (1E-12) it is 1.
Cell AtMostOne(const Cell& v, const Cell& rounding = NumberCell("1E-12"))
{
    const Cell one = One();
    return Gt(v, one) && !Gt(real_cell::Of(RealSubtract, v, one), rounding) ? one : v;
}

// The rounding of LowerSum's result: 1E-12 for the density in front, and
// 5E-15 for each of the x ratios (each a product and two quotients, and the
// running sum) - at most 5E-11 at x = 1E4, so that 1 stands for a sum that
// is 1 to 10 digits.
Cell SumRounding(const Cell& x)
{
    static const Cell kFront = NumberCell("1E-12"), kPerTerm = NumberCell("5E-15");
    return Add(kFront, Mul(kPerTerm, x));
}

// P(X <= x) as the density at x times the sum of the densities from x down
// to 0 relative to it, each from the one above by the ratio
// j·q/((n - j + 1)·p), until a term falls below 1E-17 of the sum while they
// fall: nothing cancels, no term leaves the number range before it counts
// no more, and the x ratios cost at most x·1E-15 of the sum. For x below 1E4
// and n below 1E15 (n - j + 1 exact), where x + 1 is too small a shape for
// the uniform expansion of the beta function and the continued fraction's
// front loses digits to the rounding of n·p (beyond n = 5E6, and below where
// n·p rounds). Ma ERROR outside that reach, for the caller to go the other
// way.
Cell LowerSum(const Cell& n, const Cell& p, const Cell& q, const Cell& x)
{
    static const Cell kFew = NumberCell("1E4"), kWhole = NumberCell("1E15"), kStop = NumberCell("1E-17");
    if (!Lt(x, kFew) || !Lt(n, kWhole)) return ErrorCell(kErrMath);
    const Cell one = One();
    Cell term = one, sum = one;
    for (Cell j = x; Gt(j, Zero()); j = Sub(j, one)) {
        const Cell ratio = Div(Mul(j, q), Mul(Add(Sub(n, j), one), p));
        term = Mul(term, ratio);
        sum = Add(sum, term);
        // Terms beyond the number range (a p near 1E-99): the beta function's way.
        if (IsError(sum)) return ErrorCell(kErrMath);
        if (Lt(ratio, one) && Lt(term, Mul(kStop, sum))) break;
        if (BreakPressed()) return ErrorCell(kErrBreak);
    }
    Cell total{};
    BinomialSaddleDensityTimes(&x, &n, &p, &q, &sum, &total);
    return IsError(total) ? ErrorCell(kErrMath) : total;
}

// Deviance of the count k from its mean m, d = k - m given exact.
Cell DevianceOf(const Cell& k, const Cell& m, const Cell& d)
{
    Cell out{};
    return *SaddleDevianceOfDifference(&k, &m, &d, &out);
}

// P(X <= x) of the binomial where Chernoff's bound leaves no doubt: 0 for x
// below the mean n·p with P(X <= x) <= e^(-D) below e^-300, 1 for x above it
// with P(X > x) = P(X >= x + 1) <= e^(-D) likewise; D = n·KL(k/n || p) is at
// least either of its two deviances, D(k, n·p) and D(n - k, n - n·p), each
// formed from the exact difference k - n·p. An error value otherwise.
Cell ChernoffCertain(const Cell& n, const Cell& p, const Cell& x)
{
    static const Cell kFloor = Int(300);
    bool inexact = false;
    const WideReal exact = exact_sum::SumOfProducts({wide_real::Of(x), wide_real::Of(n)},
                                                    {wide_real::Int(1), wide_real::Of(Neg(p))}, &inexact);
    if (wide_real::IsError(exact)) return ErrorCell(kErrMath);
    const Cell one = One(), d = wide_real::ToCell(exact), np = Mul(n, p), nq = real_cell::Of(RealSubtract, n, np);
    const bool below = Lt(d, Zero());
    const Cell k = below ? x : Add(x, one), dk = below ? d : Add(d, one);
    if (!below && !Gt(dk, Zero())) return ErrorCell(kErrMath);
    const Cell d1 = DevianceOf(k, np, dk), d2 = DevianceOf(real_cell::Of(RealSubtract, n, k), nq, Neg(dk));
    const bool certain = (!IsError(d1) && Gt(d1, kFloor)) || (!IsError(d2) && Gt(d2, kFloor));
    return certain ? (below ? Zero() : one) : ErrorCell(kErrMath);
}

int BinomialCdOne(DiscreteDistRecord* r)
{
    const Cell n = r->c0, p = r->c1, x = r->c2;
    if (const int rc = CheckProbability(&p)) return rc;
    if (!Whole(x)) return kErrMath;
    if (const int rc = CheckPositiveInteger(&n)) return rc;
    const Cell zero = Zero(), one = One();
    if (Lt(x, zero)) return Result(&r->c3, zero);
    if (Ge(x, n)) return Result(&r->c3, one);
    if (Eq(x, zero) && Eq(p, zero)) return Result(&r->c3, one);
    if (Eq(x, zero) && Eq(p, one)) return Result(&r->c3, zero);
    // P(X <= 0) = (1 - p)^n, through ln(1 - p) of a small p.
    if (Eq(x, zero)) return Probability(&r->c3, Exp(Mul(n, LnOneMinus(p))));
    // Beyond n = 5E6 the continued fraction's steps cost digits: with both
    // shapes large the uniform expansion instead.
    Cell uniform{};
    BinomialCumulativeUniform(&x, &n, &p, &uniform);
    if (!IsError(uniform)) return Probability(&r->c3, AtMostOne(uniform));
    static const Cell kLarge = NumberCell("5E6");
    if (Gt(n, kLarge)) {
        const Cell sum = LowerSum(n, p, real_cell::Of(RealSubtract, one, p), x);
        if (!IsError(sum)) return Probability(&r->c3, AtMostOne(sum, SumRounding(x)));
        if (ErrorOf(sum) == kErrBreak) return kErrBreak;
    }
    // P(X <= x) = I_(1-p)(n - x, x + 1).
    // Neither difference noise-cleaned: n - x = 6 of n = 1E14 is not 0.
    const Cell a = real_cell::Of(RealSubtract, n, x), b = Add(x, one), q = real_cell::Of(RealSubtract, one, p);
    Cell w{}, w1 = zero;
    RegIncompleteBeta(&a, &b, &q, &p, &w, &w1);
    if (IsError(w) && ErrorOf(w) == kErrMath) {
        // The front's rounding of n·p leaves too few digits: for a small x
        // the sum of the densities keeps them.
        const Cell sum = LowerSum(n, p, q, x);
        if (!IsError(sum)) return Probability(&r->c3, AtMostOne(sum, SumRounding(x)));
    }
    if (IsError(w) && ErrorOf(w) == kErrMath) {
        const Cell certain = ChernoffCertain(n, p, x);
        if (!IsError(certain)) return Result(&r->c3, certain);
    }
    if (IsError(w)) return ErrorOf(w);
    return Probability(&r->c3, w);
}

int PoissonPdOne(DiscreteDistRecord* r)
{
    const Cell lambda = r->c0, x = r->c1;
    if (const int rc = CheckPositive(&lambda)) return rc;
    if (!Whole(x)) return kErrMath;
    const Cell zero = Zero(), one = One();
    if (Lt(x, zero)) return Result(&r->c2, zero);
    if (Eq(x, zero)) return Probability(&r->c2, Exp(Neg(lambda)));
    // Cut-offs that keep e^L above the number range's floor.
    if (Le(Ln(lambda), one) && Ge(x, Int(90))) return Result(&r->c2, zero);
    // Beyond 100 the terms of L below are large and cancel: the saddle-point
    // form keeps the digits.
    static const Cell kHundred = Int(100);
    if (Gt(x, kHundred) || Gt(lambda, kHundred)) {
        Cell d{};
        PoissonSaddleDensity(&x, &lambda, &d);
        if (IsError(d)) return ErrorOf(d);
        return Probability(&r->c2, d);
    }
    const Cell x1 = Add(x, one);
    Cell lg{};
    LogGamma(&x1, &lg);
    const Cell l = Add(Sub(Neg(lg), lambda), Mul(x, Ln(lambda)));
    // e^L below the range's 1E-99 (L below -227.96): 0.
    if (Lt(l, Int(-228))) return Result(&r->c2, zero);
    return Probability(&r->c2, Exp(l));
}

int PoissonCdOne(DiscreteDistRecord* r)
{
    const Cell lambda = r->c0, x = r->c1;
    if (const int rc = CheckPositive(&lambda)) return rc;
    if (!Whole(x)) return kErrMath;
    if (Lt(x, Zero())) return Result(&r->c2, Zero());
    // P(X <= x) = Q(x + 1, λ).
    Cell q{};
    return Probability(&r->c2, *PoissonCumulative(&x, &lambda, &q));
}

int GeometricPdOne(DiscreteDistRecord* r)
{
    const Cell p = r->c0, x = r->c1;
    if (const int rc = CheckProbability(&p)) return rc;
    if (!Whole(x)) return kErrMath;
    const Cell zero = Zero(), one = One();
    if (Le(x, zero) || Eq(p, zero)) return Result(&r->c2, zero);
    if (Eq(x, one)) return Result(&r->c2, p);
    if (Eq(p, one)) return Result(&r->c2, zero);
    const Cell l1 = LnOneMinus(p);
    if (Gt(p, NumberCell("0.63")) && Gt(Sub(x, one), Div(Int(-230), l1))) return Result(&r->c2, zero);
    return Probability(&r->c2, Mul(p, Exp(Mul(Sub(x, one), l1))));
}

int GeometricCdOne(DiscreteDistRecord* r)
{
    const Cell p = r->c0, x = r->c1;
    if (const int rc = CheckProbability(&p)) return rc;
    if (!Whole(x)) return kErrMath;
    const Cell zero = Zero(), one = One();
    if (Le(x, zero) || Eq(p, zero)) return Result(&r->c2, zero);
    if (Eq(p, one)) return Result(&r->c2, one);
    if (Eq(x, one)) return Result(&r->c2, p);
    const Cell l1 = LnOneMinus(p);
    if (Gt(p, NumberCell("0.63")) && Gt(x, Div(Int(-230), l1))) return Result(&r->c2, one);
    // 1 - (1 - p)^x, with ln(1 - p) and e^u - 1 of a small p and u.
    return Probability(&r->c2, Neg(ExpMinusOne(Mul(x, l1))));
}

// Mode 1: the operation for every element of the x list, the results into
// the answer list (replaced by zeros first); otherwise the one x.
int Run(std::int32_t mode, DiscreteDistRecord* r, Single single, oneside_bcd* x, oneside_bcd* result)
{
    if (mode != 1) return single(r);
    const int count = StatListSize(r->xList);
    if (count < 1) return kErrDimension;
    StatListDelete(kAnswerList);
    if (const int rc = StatListCreate(kAnswerList, count)) return rc;
    for (int i = 1; i <= count; ++i) {
        if (const int rc = StatListGet(r->xList, i, x)) return rc;
        if (const int rc = single(r)) return rc;
        if (const int rc = StatListSet(kAnswerList, i, result)) return rc;
        if (BreakPressed()) return kErrBreak;
    }
    return 0;
}

} // namespace

} // namespace discrete_distributions

int BinomialPd(std::int32_t mode, DiscreteDistRecord* r)
{
    return discrete_distributions::Run(mode, r, discrete_distributions::BinomialPdOne, &r->c2, &r->c3);
}

int BinomialCd(std::int32_t mode, DiscreteDistRecord* r)
{
    return discrete_distributions::Run(mode, r, discrete_distributions::BinomialCdOne, &r->c2, &r->c3);
}

int PoissonPd(std::int32_t mode, DiscreteDistRecord* r)
{
    return discrete_distributions::Run(mode, r, discrete_distributions::PoissonPdOne, &r->c1, &r->c2);
}

int PoissonCd(std::int32_t mode, DiscreteDistRecord* r)
{
    return discrete_distributions::Run(mode, r, discrete_distributions::PoissonCdOne, &r->c1, &r->c2);
}

int GeometricPd(std::int32_t mode, DiscreteDistRecord* r)
{
    return discrete_distributions::Run(mode, r, discrete_distributions::GeometricPdOne, &r->c1, &r->c2);
}

int GeometricCd(std::int32_t mode, DiscreteDistRecord* r)
{
    return discrete_distributions::Run(mode, r, discrete_distributions::GeometricCdOne, &r->c1, &r->c2);
}
