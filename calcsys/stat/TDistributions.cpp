// Student t, chi-square and F distributions and the t kernels: the upper t
// tail (a finite series below 500 degrees of freedom, the incomplete beta
// function up to 2E6, a normal approximation beyond), the log t density and
// the inverse tail by Newton steps from a closed-form start, polished far in
// the tail on the incomplete beta function.
#include "calcsys/stat/TDistributions.h"

#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/linalg/ExactSum.h"
#include "calcsys/numbers/linalg/WideReal.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/SpecialFunctionTable.h"
#include "calcsys/stat/SpecialFunctions.h"
#include "calcsys/stat/TestChecks.h"

#include <string>
#include <utility>

namespace t_distributions {

// ln of the F density at v > 0 (defined with the density screen below).
oneside_bcd FLnDensity(const oneside_bcd& v, const oneside_bcd& n, const oneside_bcd& d);

namespace {

using namespace dist_cell_math;

const Cell& TwoMillion() { static const Cell c = NumberCell("2E6"); return c; }

Cell Tail(const Cell& t, const Cell& df)
{
    Cell r{};
    return *StudentTTail(&t, &df, &r);
}

Cell LogDensityCore(const Cell& t, const Cell& n)
{
    Cell r{};
    return *LogTDensityCore(&t, &n, &r);
}

Cell LnBetaHalf(const Cell& a)
{
    Cell r{};
    return *LogBetaHalf(&a, &r);
}

// ln B(df/2, 1/2); where df/2 leaves the number range below (df under
// 2E-99) ln 2 - ln df, the -ln(df/2) LnBetaHalf gives for so small a shape.
Cell LnBetaOfDf(const Cell& df)
{
    const Cell a = Mul(df, Half());
    if (!IsZero(a) || IsZero(df)) return LnBetaHalf(a);
    Cell ln2{};
    RealLn2(&ln2);
    return Sub(ln2, Ln(df));
}

// The finite series for whole df below 500; false when Break was pressed.
bool TailSeries(const Cell& t, const Cell& df, Cell* out)
{
    const Cell half = Half(), two = Two(), one = One();
    const Cell theta = Atan(Div(Abs(t), Sqrt(df)));
    const Cell omega = Cos(theta);
    Cell k = Sub(df, one), m = df, s = one;
    while (Gt(k, two)) {
        k = Sub(k, two);
        m = Sub(m, two);
        s = Div(Mul(k, s), m);
        s = Add(one, Mul(Mul(s, omega), omega));
        if (BreakPressed()) return false;
    }
    if (Eq(k, Zero()))
        *out = Sub(half, Div(theta, Pi()));
    else if (Eq(k, one))
        *out = Sub(half, Mul(half, Mul(Sin(theta), s)));
    else
        *out = Sub(half, Div(Add(theta, Mul(Mul(Sin(theta), omega), s)), Pi()));
    return true;
}

Cell LnOnePlus(const Cell& v)
{
    Cell r{};
    return *RealLnOnePlus(&v, &r);
}

// The tail where x = df/(df + t²) leaves the number range below (df 1 from
// t = 3.2E49 on): I_x(a, 1/2)/2 = x^a/(2a·B(a, 1/2))·(1 + O(x)), with
// ln x = 2(ln √df - ln |t|) formed without x or √df/|t| (which itself
// leaves the range below df 1 with a bound near 1E99, where x^a does not).
Cell TailBeyondRange(const Cell& sd, const Cell& at, const Cell& a)
{
    const Cell lx = Mul(Two(), Sub(Ln(sd), Ln(at)));
    return Mul(Half(), Exp(Sub(Sub(Mul(a, lx), Ln(a)), LnBetaHalf(a))));
}

// True when I_x(a, 1/2)/2 lies far below the number range for x <= 1/2:
// it is x^a/(2a·B(a, 1/2)) times 1 + a·Σ (1/2)_k x^k/(k!(a + k)), at most 2
// there, and the log of that leading term, a·ln x - ln a - ln B(a, 1/2),
// is below -300 (or a·ln x itself overflows toward -∞: df near 1E100 with
// |t| beyond √df·1E15, where the incomplete beta function's steps fail).
bool FarBelowRange(const Cell& a, const Cell& lx)
{
    static const Cell kFarBelow = Int(-300);
    const Cell power = Mul(a, lx);
    if (IsError(lx) || !Lt(lx, Zero())) return false;
    if (IsError(power)) return true;
    const Cell lead = Sub(Sub(power, Ln(a)), LnBetaHalf(a));
    return !IsError(lead) && Lt(lead, kFarBelow);
}

// I_x(df/2, 1/2)/2 for x = 1/(1 + v), v = t²/df. Neither x nor y = 1 - x is
// formed by a difference, and their logs come from ln(1 + v): the rounding
// of x itself, multiplied by df/2 in x^(df/2), left only 9 or 10 digits from
// 1E5 degrees of freedom on.
Cell TailByBeta(const Cell& t, const Cell& df)
{
    const Cell one = One();
    const Cell sd = Sqrt(df), at = Abs(t);
    const Cell a = Mul(df, Half()), b = Half();
    Cell x{}, y{}, lx{}, ly{};
    if (Le(sd, at)) {
        const Cell ratio = Div(sd, at);
        const Cell u = Mul(ratio, ratio);
        if (IsZero(u)) return TailBeyondRange(sd, at, a);
        const Cell u1 = Add(one, u), l1 = LnOnePlus(u);
        x = Div(u, u1);
        y = Div(one, u1);
        lx = Sub(Ln(u), l1);
        ly = Neg(l1);
        if (FarBelowRange(a, lx)) return Zero();
    } else {
        Cell v = Div(at, sd);
        v = Mul(v, v);
        const Cell v1 = Add(one, v), l1 = LnOnePlus(v);
        x = Div(one, v1);
        y = Div(v, v1);
        lx = Neg(l1);
        ly = Sub(Ln(v), l1);
    }
    Cell w{}, w1 = Zero();
    RegIncompleteBetaWithLogs(&a, &b, &x, &y, &lx, &ly, &w, &w1);
    return Mul(Half(), w);
}

// ln(1 + t²/df); beyond t = √df as 2 ln(|t|/√df) + ln(1 + df/t²), as t² may
// leave the number range.
Cell LnOnePlusSquareOver(const Cell& t, const Cell& df)
{
    const Cell at = Abs(t), sd = Sqrt(df);
    if (Le(at, sd)) {
        const Cell v = Div(at, sd);
        return LnOnePlus(Mul(v, v));
    }
    const Cell u = Div(sd, at), ratio = Div(at, sd);
    // |t|/√df leaves the range for a bound near 1E99 below df 1E-2: the
    // difference of the logs, which then holds every digit (it is above 200).
    const Cell lnRatio = IsError(ratio) ? Sub(Ln(at), Ln(sd)) : Ln(ratio);
    return Add(Mul(Two(), lnRatio), LnOnePlus(Mul(u, u)));
}

// From 2E6 degrees of freedom on: the normal tail at the deviate of the
// expansion in 1/a, a = df - 1/2: z² = a·ln(1 + t²/df), corrected by its
// terms in 1/(48a²). The terms left out cost the tail less than 1E-28 of
// itself there, out to where it leaves the number range (a normal deviate
// of t·(1 - 1/(4df))/√(1 + t²/(2df)) alone kept 7 digits at t = 12).
Cell TailByExpansion(const Cell& t, const Cell& df)
{
    static const Cell k04 = NumberCell("0.4"), k33 = NumberCell("3.3"), k855 = NumberCell("85.5"),
                      k08 = NumberCell("0.8");
    // A deviate z beyond 150 (y beyond 1.2E4) puts the tail below e^(-11000),
    // far under the range's 1E-99: 0, before y³ or y itself can overflow.
    static const Cell kFarY = NumberCell("1.2E4"), kDropCorrection = NumberCell("1E20");
    const Cell a = Sub(df, Half());
    const Cell l = LnOnePlusSquareOver(t, df);
    if (IsError(l)) return l;
    if (Gt(l, Div(kFarY, a))) return Zero();
    const Cell y = Mul(a, l);
    // From a = 1E20 on the correction s/b, with s at most about y + 3 + y/2
    // for y <= 1.2E4 and b = 48a², is below 4E-37 of 1: z = √y to every digit
    // (48a² itself overflows from a = 1.44E49).
    if (Gt(a, kDropCorrection)) {
        const Cell arg = Div(Sqrt(y), Sqrt2());
        Cell e{};
        return Mul(Half(), *Erfc(&arg, &e));
    }
    const Cell b = Mul(Int(48), Mul(a, a));
    Cell s = Sub(Mul(Neg(k04), y), k33);
    s = Sub(Mul(s, y), Int(24));
    s = Sub(Mul(s, y), k855);
    s = Div(s, Add(Add(Mul(k08, Mul(y, y)), Int(100)), b));
    s = Add(Add(s, y), Int(3));
    const Cell z = Mul(Add(Div(s, b), One()), Sqrt(y));
    const Cell arg = Div(z, Sqrt2());
    Cell e{};
    return Mul(Half(), *Erfc(&arg, &e));
}

// The density at 0, Γ((df + 1)/2)/(√(df·π)·Γ(df/2)). From df 1E6 on by
// ln Γ(a + 1/2) - ln Γ(a) = ln a/2 - 1/(8a) + 1/(192a³) - ..., a = df/2:
// e^(-1/(4df))/√(2π), the terms left out below 1E-18 of it; ln B(df/2, 1/2)
// there is a difference of large logs that keeps only a few of its digits
// (at df 1E97 the density was 2.4E-6 off).
Cell DensityAtZero(const Cell& df)
{
    static const Cell kLarge = NumberCell("1E6");
    if (!Lt(df, kLarge)) {
        Cell sqrt2Pi{};
        RealSqrt2Pi(&sqrt2Pi);
        // 1/4 over df, not 1 over 4df: 4df leaves the range from df 2.5E99
        // on, where 1/(4df) is 0 to every digit.
        return Div(Exp(Neg(Div(Div(One(), Int(4)), df))), sqrt2Pi);
    }
    return Exp(Sub(LogDensityCore(Zero(), df), LnBetaOfDf(df)));
}

// P(0 < T < |t|) for |t| <= 0.1, where 1/2 minus the tail would cancel: the
// density at 0 times the integral of its series, Σ c_k·v^k·|t|/(2k + 1) with
// v = t²/df and c_k the coefficients of (1 + v)^(-(df + 1)/2). Each term is
// at most t²/2 of the one before, so nothing cancels.
Cell CentralBySeries(const Cell& t, const Cell& df)
{
    static const Cell kStop = NumberCell("1E-16");
    const Cell one = One();
    const Cell f0 = DensityAtZero(df);
    const Cell at = Abs(t);
    // m·v = (df + 1)/df·t²/2, formed without v itself, which leaves the
    // range below for a large df (and the terms after the first with it).
    const Cell m = Mul(Add(df, one), Half());
    const Cell mv = Mul(Mul(Div(Add(df, one), df), Mul(at, at)), Half());
    Cell term = at, sum = at;
    for (std::int16_t k = 1; k < 40; ++k) {
        const Cell kk = Int(k);
        term = Neg(Mul(term, Div(Mul(Div(Add(m, Sub(kk, one)), m), mv), kk)));
        const Cell part = Div(term, Int(static_cast<std::int16_t>(2 * k + 1)));
        sum = Add(sum, part);
        if (!Gt(Abs(part), Mul(kStop, sum))) break;
    }
    return Mul(f0, sum);
}

// The t > 0 with P(-t < T < t) = level for a level below 1E-2, where
// q = (1 - level)/2 rounds the level's last digits away (from 1E-15 on all
// of them): t·(level/2)/P(0 < T < t) from t = level/(2f(0)), each step
// gaining the digits of t².
bool SeriesHolds(const Cell& t, const Cell& df);

// Ma ERROR when a step leaves the reach of the series (at a level from about
// 1E-4 below 1 degree of freedom), where its sum would lead the next step astray.
Cell InverseBySeries(const Cell& level, const Cell& df)
{
    const Cell target = Mul(level, Half());
    const Cell f0 = DensityAtZero(df);
    // level/(2f(0)), not (level/2)/f(0): level/2 leaves the range below at
    // the level 1E-99. Where the series' second term, (df + 1)/df·t²/6 of
    // the first, is below 1E-17 this is t to every digit (and the central
    // probability of the steps below would itself leave the range).
    Cell t = Div(level, Mul(Two(), f0));
    static const Cell kLinear = NumberCell("1E-17");
    const Cell second = Mul(Div(Add(df, One()), df), Mul(t, t));
    if (!IsError(t) && Gt(t, Zero()) && !IsError(second) && Lt(second, kLinear)) return t;
    for (int step = 0; step < 5; ++step) {
        if (IsError(t) || !Gt(t, Zero()) || !SeriesHolds(t, df)) return ErrorCell(kErrMath);
        t = Mul(t, Div(target, CentralBySeries(t, df)));
    }
    return t;
}

// The tail for the C.D.: one from the finite series below 3E-3 has lost
// digits to 0.5 minus a value near 0.5 (1E-5 keeps 9, and far out none), and
// comes from the incomplete beta function instead, which keeps 11 or more
// there; from 3E-3 on the series keeps 11 or more.
Cell CdTail(const Cell& t, const Cell& df)
{
    static const Cell kSmall = NumberCell("3E-3");
    const Cell tail = Tail(t, df);
    if (IsError(tail) || !Lt(tail, kSmall) || !Whole(df) || !Lt(df, Int(500))) return tail;
    const Cell direct = TailByBeta(t, df);
    return IsError(direct) ? tail : direct;
}

// True when the series about 0 holds at t: each of its terms at most 1/100
// of the one before, (df + 1)·t²/(2df) <= 1/100, and |t| at most 0.1 (all
// of it from df 1 on, less below).
bool SeriesHolds(const Cell& t, const Cell& df)
{
    static const Cell kFiftieth = NumberCell("0.02"), kTenth = NumberCell("0.1");
    return Le(Abs(t), kTenth) && Le(Mul(Add(df, One()), Mul(t, t)), Mul(kFiftieth, df));
}

const Cell& TinyDf() { static const Cell c = NumberCell("1E-10"); return c; }

// 1 - e^E for E <= 0: by its series where E is small, as e^E rounds there.
Cell OneMinusExp(const Cell& e)
{
    static const Cell kSmall = NumberCell("1E-3");
    if (!Lt(Abs(e), kSmall)) return Sub(One(), Exp(e));
    Cell s = One();
    for (std::int16_t k = 6; k >= 2; --k) s = Add(One(), Div(Mul(s, e), Int(k)));
    return Neg(Mul(e, s));
}

// P(0 < T < |t|) below df 1E-10, where the tail lies within about df of 1/2
// and 1/2 minus it keeps no digit: 1 - I_x(a, 1/2) over 2, a = df/2,
// x = df/(df + t²), from the series of the incomplete beta function,
// I_x(a, b) = x^a/(a·B(a, b))·(1 + a·Σ (1 - b)_k x^k/(k!(a + k))), with
// ln(a·B(a, 1/2)) = 2a·ln 2 - π²a²/6 + 2ζ(3)a³ - ... and, for b = 1/2,
// Σ (1/2)_k x^k/(k!·k) = 2 ln(2/(1 + √y)), y = 1 - x; 1/(a + k) = 1/k - a/k²
// (the a² term from T = Σ (1/2)_k x^k/(k!·k²), needed to 1E-2 only). For
// x <= 0.99 the exponent E is at least 0.2a, and the terms left out (a³ and
// a²·x·T) are below 1E-11 of it. Ma ERROR beyond x = 0.99, for the caller's
// series about 0.
Cell CentralTinyDf(const Cell& t, const Cell& df)
{
    static const Cell kNearOne = NumberCell("0.99"), kPiSquaredOverSix = NumberCell("1.64493406684823");
    const Cell one = One(), a = Mul(df, Half());
    const Cell at = Abs(t), sd = Sqrt(df);
    Cell x{}, rootY{};
    if (Ge(at, sd)) {
        const Cell r = Div(sd, at), u = Mul(r, r);
        x = Div(u, Add(one, u));
        rootY = Div(one, Sqrt(Add(one, u)));
    } else {
        const Cell r = Div(at, sd), v = Mul(r, r);
        x = Div(one, Add(one, v));
        rootY = Div(r, Sqrt(Add(one, v)));
    }
    if (Gt(x, kNearOne)) return ErrorCell(kErrMath);
    const Cell lnX = Neg(LnOnePlusSquareOver(t, df));
    Cell term = one, tSum = Zero();
    for (std::int16_t k = 1; k <= 60; ++k) {
        term = Mul(term, Div(Mul(Sub(Int(k), Half()), x), Int(k)));
        tSum = Add(tSum, Div(term, Mul(Int(k), Int(k))));
    }
    Cell ln2{};
    RealLn2(&ln2);
    const Cell s = Mul(Two(), Sub(ln2, LnOnePlus(rootY)));
    // df/2 below the number range (df under 2E-99): E = a·(ln x - 2 ln 2 + S)
    // to every digit, and the probability -E/2 = -df/4·(ln x - 2 ln 2 + S).
    if (IsZero(a)) return Neg(Mul(df, Div(Add(Sub(lnX, Mul(Two(), ln2)), s), Int(4))));
    Cell e = Mul(a, Sub(lnX, Mul(Two(), ln2)));
    e = Add(e, Mul(kPiSquaredOverSix, Mul(a, a)));
    e = Add(e, LnOnePlus(Mul(a, Sub(s, Mul(a, tSum)))));
    return Mul(Half(), OneMinusExp(e));
}

// P(0 < T < t) with the sign of t: by the series near 0, else 1/2 minus the
// tail (below df 1E-10 the probability from 0 itself).
Cell CentralSmallShape(const Cell& t, const Cell& df);

Cell SignedCentral(const Cell& t, const Cell& df)
{
    const Cell tiny = Lt(df, TinyDf()) && !SeriesHolds(t, df) ? CentralTinyDf(t, df) : ErrorCell(kErrMath);
    const Cell small = IsError(tiny) && !SeriesHolds(t, df) ? CentralSmallShape(t, df) : ErrorCell(kErrMath);
    const Cell h = !IsError(tiny)         ? tiny
                   : !IsError(small)      ? small
                   : SeriesHolds(t, df) ? CentralBySeries(t, df)
                                        : Sub(Half(), CdTail(t, df));
    return Lt(t, Zero()) ? Neg(h) : h;
}

// P(near < T < far) for bounds on one side so far out that the tail falls
// as |t|^(-df) to 1E-30 of itself (x = df/(df + t²) below 1E-30): the
// nearer bound's tail times 1 - (near/far)^df, as the farther tail can leave
// the number range below before the difference does. 1 - e^y for a small y
// by its series, which keeps the digits the difference has.
Cell FarPair(const Cell& near, const Cell& far, const Cell& df)
{
    static const Cell kSmall = NumberCell("1E-3");
    const Cell y = Mul(df, Ln(Div(Abs(near), Abs(far))));
    Cell less = Neg(Sub(Exp(y), One()));
    if (Lt(Abs(y), kSmall)) {
        Cell s = One();
        for (std::int16_t k = 5; k >= 2; --k) s = Add(One(), Div(Mul(s, y), Int(k)));
        less = Neg(Mul(y, s));
    }
    return Mul(TailByBeta(near, df), less);
}

// True when |t| lies beyond √df·1E15, where the tail falls as |t|^(-df).
bool FarOut(const Cell& t, const Cell& df)
{
    static const Cell kFar = NumberCell("1E15");
    return Gt(Abs(t), Mul(Sqrt(df), kFar));
}

// The start of the inverse t for small df, a z beyond √(2df) or a z where
// the first start has no value: the curve u(df) = (α + β·df)/(γ + df)
// through the eighth roots of the df = 1 and df = 2 values and of z. Sets
// *done when df is 1 or 2, whose values are exact.
Cell InverseStart(const Cell& q, const Cell& p, const Cell& df, const Cell& z, bool* done)
{
    static const Cell kFarTail = NumberCell("1E-4");
    const Cell one = One(), half = Half();
    // tan(p·π/2) = 1/tan(q·π): below q = 1E-4 the angle p·π/2 lies within
    // the last digits of π/2, where the tangent loses its digits (and is
    // refused from q = 5E-14 on); q·π keeps them.
    const Cell t1 = Lt(q, kFarTail) ? Div(one, Tan(Mul(q, Pi()))) : Tan(Mul(Mul(p, Pi()), half));
    *done = true;
    if (Eq(df, one)) return t1;
    const Cell t2 = Div(Div(Mul(Sqrt2(), Mul(p, half)), Sqrt(q)), Sqrt(Sub(one, q)));
    if (Eq(df, Two())) return t2;
    *done = false;
    auto root8 = [](const Cell& v) { return Sqrt(Sqrt(Sqrt(v))); };
    const Cell u1 = root8(t1), u2 = root8(t2), u0 = root8(z);
    const Cell r = Div(Sub(u2, u0), Sub(u1, u2));
    Cell t = Div(Add(Sub(Mul(u1, r), u0), Mul(u0, df)), Add(Sub(r, one), df));
    t = Mul(t, t);
    t = Mul(t, t);
    return Mul(t, t);
}

// The Newton steps of the inverse t; the result or an error value.
// Far in the tail (levels from about 0.9999 with 4 to 30 degrees of freedom)
// the start can lie far above the root, where the tail is convex and nearly
// flat: the step from there goes far below the root, or across 0, and the
// steps back up from below gain little each (13 are not enough). A step that
// would take t below half its value is taken on ln T against ln t instead,
// t·e^((ln T - ln q)·T/(f·t)) with the tail T from the incomplete beta
// function, which keeps the digits of a far tail: the tail falls nearly as a
// power of t there, so that this step lands close to the root, and it stays
// above 0. Where that tail is 0 (beyond the numbers' range) t is halved.
// Every other step is as before.
Cell InverseNewton(const Cell& q, const Cell& df, Cell t)
{
    static const Cell kStop = NumberCell("5E-13");
    const Cell b = LnBetaHalf(Mul(df, Half()));
    if (IsError(b)) return b;
    for (int step = 0; step < 13; ++step) {
        const Cell tail = Tail(t, df);
        if (IsError(tail)) return tail;
        const Cell k = LogDensityCore(t, df);
        if (IsError(k)) return k;
        const Cell l = Sub(k, b);
        if (Ge(l, ExpLimit())) return ErrorCell(kErrMath);
        const Cell f = Exp(l);
        const Cell d = Div(Sub(q, tail), f);
        const Cell next = Sub(t, d);
        if (IsError(next)) return ErrorCell(kErrMath);
        const Cell half = Mul(t, Half());
        if (!Lt(next, half)) {
            t = next;
            if (Lt(Abs(d), Mul(kStop, t))) break;
        } else {
            const Cell far = TailByBeta(t, df);
            if (IsError(far)) return far;
            t = Gt(far, Zero()) ? Mul(t, Exp(Div(Mul(Ln(Div(far, q)), far), Mul(f, t)))) : half;
            if (IsError(t)) return t;
            if (!Gt(t, Zero())) return ErrorCell(kErrMath);
        }
        if (BreakPressed()) return ErrorCell(kErrBreak);
    }
    return t;
}

// Far in the tail the finite series ends with 0.5 minus a value near 0.5 and
// keeps only the first digits of q, so the steps on it leave t right to 8 or
// 9 digits (and the closed form of df 1, tan(p·π/2) with the 14 digits of π,
// loses as many). Below q = 1E-4, for the whole df under 500 that use the
// series (df 2 has its exact closed form), Newton steps on the tail from the
// incomplete beta function, which keeps q's digits, polish t: at most 6, until
// a step is below 5E-13·t. A step that would end at or below 0, or a density
// past the exponent limit, keeps the t it started from; an error value of
// the tail (Break) is the result. Where the steps on the series left t far
// from the root (their tail is 0 from about q = 1E-15 on) a Newton step
// gains little, as the tail falls nearly as a power of t: a step of more
// than t/100 is taken on ln T against ln t instead, t·e^((ln T - ln q)·T/(f·t)),
// which lands close to the root.
Cell PolishFarTail(const Cell& q, const Cell& df, Cell t)
{
    static const Cell kFarTail = NumberCell("1E-4");
    static const Cell kStop = NumberCell("5E-13");
    static const Cell kHundred = Int(100);
    if (IsError(t) || !Lt(q, kFarTail) || !Whole(df) || !Lt(df, Int(500)) || Eq(df, Two())) return t;
    const Cell b = LnBetaHalf(Mul(df, Half()));
    if (IsError(b)) return t;
    for (int step = 0; step < 6; ++step) {
        const Cell tail = TailByBeta(t, df);
        if (IsError(tail)) return tail;
        const Cell l = Sub(LogDensityCore(t, df), b);
        if (IsError(l) || Ge(l, ExpLimit())) return t;
        const Cell f = Exp(l);
        const Cell d = Div(Sub(q, tail), f);
        if (Gt(Abs(d), Div(t, kHundred)) && Gt(tail, Zero())) {
            const Cell next = Mul(t, Exp(Div(Mul(Ln(Div(tail, q)), tail), Mul(f, t))));
            if (IsError(next) || !Gt(next, Zero())) return t;
            t = next;
            continue;
        }
        const Cell next = Sub(t, d);
        if (!Gt(next, Zero())) return t;
        t = next;
        if (Lt(Abs(d), Mul(kStop, t))) break;
    }
    return t;
}

// The inverse t below 1 degree of freedom, where the root lies far out (at
// the level 0.395 with df 5E-3 near 1.6E42) and the tail falls there as a
// power of t, P(T > t) ≈ C·t^(-df), C = df^(df/2 - 1)/B(df/2, 1/2): from
// that power's root, steps on s = ln t against ln(2T), with T from the
// incomplete beta function (which keeps q's digits however far out),
// s + (ln 2T - ln 2q)·T/(f·t). Each step lands on the root of the tangent of
// ln 2T in s, which is nearly straight there; a step is held to 4 in s. The
// result stands only where a step, the residual times T/(f·t) (the relative
// change of t a change of ln T costs, about 2/df far out), falls below
// 1E-12 within 60 steps, and only where f·t/T is at least 1E-3: below, the
// rounding of T itself, times T/(f·t), costs t its tenth digit (df below
// about 1E-3 far out), and Ma ERROR stands.
Cell InverseByLogTail(const Cell& q, const Cell& df)
{
    static const Cell kStop = NumberCell("1E-12"), kMaxStep = Int(4), kLeastSlope = NumberCell("1E-3");
    const Cell a = Mul(df, Half()), b = LnBetaHalf(a), lnTwoQ = Ln(Mul(Two(), q));
    if (IsError(b) || IsError(lnTwoQ)) return ErrorCell(kErrMath);
    // ln C - ln q over df: (a - 1)·ln df - ln B - ln q.
    const Cell lnC = Sub(Mul(Sub(a, One()), Ln(df)), b);
    Cell s = Div(Sub(lnC, Ln(q)), df);
    if (!Gt(s, Zero())) s = Zero();
    Cell change = ErrorCell(kErrMath);
    for (int step = 0; step < 60; ++step) {
        const Cell t = Exp(s);
        if (IsError(t)) return t;
        const Cell tail = TailByBeta(t, df);
        const Cell l = Sub(LogDensityCore(t, df), b);
        if (IsError(tail) || !Gt(tail, Zero()) || IsError(l)) return ErrorCell(kErrMath);
        const Cell slope = Exp(Sub(Add(l, s), Ln(tail))); // f·t/T
        const Cell residual = Sub(Ln(Mul(Two(), tail)), lnTwoQ);
        change = Div(residual, slope);
        if (IsError(change)) return change;
        // T keeps about 13 digits: its rounding, over the slope, moves s
        // by 1E-13/slope, which passes 1E-10 of t below a slope of 1E-3
        // (df below about 1E-3 far out): no 10 digits there.
        if (Lt(Abs(change), kStop)) return Lt(slope, kLeastSlope) ? ErrorCell(kErrMath) : t;
        if (Gt(Abs(change), kMaxStep)) change = Gt(change, Zero()) ? kMaxStep : Neg(kMaxStep);
        s = Add(s, change);
        if (BreakPressed()) return ErrorCell(kErrBreak);
    }
    return ErrorCell(kErrMath);
}

// ln(a·B(a, 1/2)) for 0 < a < 1/2. Below a = 0.05 from its series about 0,
// 2a·ln 2 + Σ_(k>=2) (-1)^(k+1)·(2^k - 2)·ζ(k)·a^k/k (the difference of those
// of ln Γ(1 + a) and ln Γ(1/2 + a)), whose terms fall as (2a)^k: ln a and
// ln B(a, 1/2), each near -ln a there, would cancel to the few digits of
// 2a·ln 2. From 0.05 on their sum, which cancels by at most 20 times.
Cell LnShapeBetaHalf(const Cell& a)
{
    static const Cell kSeriesReach = NumberCell("0.05"), kStop = NumberCell("1E-18");
    if (!Lt(a, kSeriesReach)) return Add(Ln(a), LnBetaHalf(a));
    static const char* const kZeta[] = {"1.64493406684823", "1.20205690315959", "1.08232323371114",
                                        "1.03692775514337", "1.01734306198445", "1.00834927738192",
                                        "1.00407735619794", "1.00200839282608", "1.00099457512782"};
    const Cell one = One(), two = Two(), three = Int(3), four = Int(4);
    Cell ln2{};
    RealLn2(&ln2);
    Cell sum = Mul(Mul(two, a), ln2), power = a, twoPower = two, threePower = three, fourPower = four;
    for (std::int16_t k = 2; k < 60; ++k) {
        power = Mul(power, a);
        twoPower = Mul(twoPower, two);
        threePower = Mul(threePower, three);
        fourPower = Mul(fourPower, four);
        // From k = 11 on ζ(k) = 1 + 2^-k + 3^-k + 4^-k within 5^-k, far below
        // the 1E-7 of it a term of at most 1E-11 could lose.
        const Cell zeta = k <= 10 ? NumberCell(kZeta[k - 2])
                                  : Add(Add(Add(one, Div(one, twoPower)), Div(one, threePower)), Div(one, fourPower));
        Cell term = Div(Mul(Mul(Sub(twoPower, two), zeta), power), Int(k));
        if (k % 2 == 0) term = Neg(term);
        sum = Add(sum, term);
        if (Lt(Abs(term), Mul(kStop, Abs(sum)))) break;
    }
    return sum;
}

// ln I_x(a, 1/2) = ln P(|T| > |t|), x = df/(df + t²), a = df/2 < 1/2, from
// the series of the incomplete beta function:
// a·ln x - ln(a·B(a, 1/2)) + ln(1 + a·Σ_(k>=1) (1/2)_k·x^k/(k!·(a + k))). For
// a small df every term is a small multiple of a and none is formed as a
// difference of values near 1, so the logarithm keeps its digits in
// absolute terms however close the two tails lie to 1 (at the level 0.01
// with df 1E-4 they hold 0.99 of the mass). *size is the sum of the terms'
// sizes, which bounds the rounding. Ma ERROR beyond x = 0.9, where the
// series would need too many terms.
Cell LnTwoTailsSmallShape(const Cell& t, const Cell& df, const Cell& lnShapeBeta, Cell* size)
{
    static const Cell kNearOne = NumberCell("0.9"), kStop = NumberCell("1E-18");
    const Cell one = One(), a = Mul(df, Half());
    const Cell at = Abs(t), sd = Sqrt(df);
    Cell x{};
    if (Ge(at, sd)) {
        const Cell r = Div(sd, at), u = Mul(r, r);
        x = Div(u, Add(one, u));
    } else {
        const Cell r = Div(at, sd);
        x = Div(one, Add(one, Mul(r, r)));
    }
    if (IsError(x) || Gt(x, kNearOne)) return ErrorCell(kErrMath);
    Cell term = one, sum = Zero();
    for (std::int16_t k = 1; k <= 500 && !IsZero(term); ++k) {
        term = Mul(term, Div(Mul(Sub(Int(k), Half()), x), Int(k)));
        const Cell part = Div(term, Add(a, Int(k)));
        sum = Add(sum, part);
        if (Lt(part, Mul(kStop, sum))) break;
    }
    const Cell power = Mul(a, Neg(LnOnePlusSquareOver(t, df)));
    const Cell series = LnOnePlus(Mul(a, sum));
    *size = Add(Add(Abs(power), Abs(lnShapeBeta)), series);
    return Add(Sub(power, lnShapeBeta), series);
}

// P(0 < T < |t|) below 1 df where it is at most 1/4: (1 - e^E)/2 with E
// from LnTwoTailsSmallShape, which keeps its digits where the tails lie near
// 1/2 and 1/2 minus a tail would not (at df 1E-8 they lie within about 1E-7
// of it out to |t| = 1E27). An error value beyond its reach or above 1/4,
// where 1/2 minus the tail keeps the digits.
Cell CentralSmallShape(const Cell& t, const Cell& df)
{
    static const Cell kQuarter = NumberCell("0.25");
    const Cell a = Mul(df, Half());
    if (!Lt(df, One()) || IsZero(a)) return ErrorCell(kErrMath);
    Cell size{};
    const Cell e = LnTwoTailsSmallShape(t, df, LnShapeBetaHalf(a), &size);
    if (IsError(e)) return e;
    const Cell h = Mul(Half(), OneMinusExp(e));
    return Gt(h, kQuarter) ? ErrorCell(kErrMath) : h;
}

// The inverse t below 1 df where the steps on the tail give no 10 digits
// (the rounding of a tail near 1/2 costs them, at a small level with df
// below about 1E-3): Newton steps on s = ln t against E = ln P(|T| > t) from
// LnTwoTailsSmallShape, whose rounding is absolute, toward ln(1 - level)
// (or ln 2q for a level from 1/2 on, where 1 - level is exact). The slope
// -dE/ds = 2f·t/e^E comes from the density; each step is held to 4 in s.
// The result stands where a step falls below 1E-13 within 60 steps and the
// rounding of E, 1E-14 of the terms' sizes, over the slope (the error of s,
// that is of t relative to itself) is below 2E-11; else Ma ERROR.
Cell InverseBySmallShape(const Cell& level, const Cell& q, const Cell& df)
{
    static const Cell kQuarter = NumberCell("0.25"), kStop = NumberCell("1E-13"), kMaxStep = Int(4),
                      kRounding = NumberCell("1E-14"), kReach = NumberCell("2E-11");
    const Cell a = Mul(df, Half()), lnShapeBeta = LnShapeBetaHalf(a), b = LnBetaHalf(a);
    const Cell target = Lt(q, kQuarter) ? Ln(Mul(Two(), q)) : LnOnePlus(Neg(level));
    if (IsError(lnShapeBeta) || IsError(b) || IsError(target)) return ErrorCell(kErrMath);
    Cell ln2{};
    RealLn2(&ln2);
    // Far out E = a·(ln df - 2s) - ln(a·B): its root, and at least ln √df.
    const Cell lnDf = Ln(df);
    Cell s = Div(Sub(Sub(Mul(a, lnDf), lnShapeBeta), target), df);
    const Cell lnRoot = Mul(lnDf, Half());
    if (IsError(s) || Lt(s, lnRoot)) s = lnRoot;
    for (int step = 0; step < 60; ++step) {
        const Cell t = Exp(s);
        if (IsError(t)) return t;
        Cell size{};
        const Cell e = LnTwoTailsSmallShape(t, df, lnShapeBeta, &size);
        const Cell l = Sub(LogDensityCore(t, df), b);
        if (IsError(e) || IsError(l)) return ErrorCell(kErrMath);
        const Cell slope = Exp(Sub(Add(Add(ln2, l), s), e));
        Cell change = Div(Sub(e, target), slope);
        if (IsError(change)) return ErrorCell(kErrMath);
        if (Lt(Abs(change), kStop)) return Lt(Div(Mul(kRounding, size), slope), kReach) ? t : ErrorCell(kErrMath);
        if (Gt(Abs(change), kMaxStep)) change = Gt(change, Zero()) ? kMaxStep : Neg(kMaxStep);
        s = Add(s, change);
        if (BreakPressed()) return ErrorCell(kErrBreak);
    }
    return ErrorCell(kErrMath);
}

// ∫ e^(ln f) from lower to upper by the Gauss-Legendre rule of 5 points, for
// an interval narrow enough that ln f changes by at most about 1 over a disc
// of 8 times its width about its midpoint: the rule's error (Cauchy's bound
// on the 10th derivative) is then below 1E-13 of the mass. A narrow
// interval's mass is a difference of two tails (or central masses) that
// lie close together and cancel, where the density itself holds every digit.
// The sum is formed in logs, as the density may lie below the number range
// where the mass does not. lnDensity gives ln f or an error value, which is
// the result.
template <class LnDensity>
Cell GaussMass(const Cell& lower, const Cell& upper, const LnDensity& lnDensity)
{
    static const Cell kNodes[] = {NumberCell("0.538469310105683"), NumberCell("0.906179845938664")};
    static const Cell kWeights[] = {NumberCell("0.478628670499366"), NumberCell("0.236926885056189")};
    static const Cell kMiddleWeight = NumberCell("0.568888888888889");
    const Cell h = Mul(Difference(upper, lower), Half());
    const Cell m = Add(lower, h);
    const Cell lm = lnDensity(m);
    if (IsError(h) || IsError(lm)) return IsError(h) ? h : lm;
    Cell sum = kMiddleWeight;
    for (int i = 0; i < 2; ++i) {
        const Cell offset = Mul(h, kNodes[i]);
        for (const Cell& node : {Sub(m, offset), Add(m, offset)}) {
            const Cell l = lnDensity(node);
            if (IsError(l)) return l;
            sum = Add(sum, Mul(kWeights[i], Exp(Sub(l, lm))));
        }
    }
    return Exp(Add(lm, Ln(Mul(h, sum))));
}

// ln(1 + a) - a, for |a| <= 1/8 by its series -a²/2 + a³/3 - ..., which
// keeps the digits the difference would lose.
Cell LnOnePlusLessA(const Cell& a)
{
    static const Cell kSmall = NumberCell("0.125");
    if (Gt(Abs(a), kSmall)) return Sub(LnOnePlus(a), a);
    Cell power = Mul(a, a), sum = Zero();
    for (int k = 2; k < 40; ++k) {
        const Cell term = Div(power, Int(static_cast<std::int16_t>(k)));
        const Cell next = k % 2 == 0 ? Sub(sum, term) : Add(sum, term);
        if (Eq(next, sum)) break;
        sum = next;
        power = Mul(power, a);
    }
    return sum;
}

// ∫ f from lower to upper by the Gauss-Legendre rule of 5 points, as
// GaussMass, with the nodes taken by their offsets u from the lower bound:
// change(u) gives ln f(lower + u) - ln f(lower) from u itself, exact to u's
// own digits, where the nodes lower + u would round to the bounds' last
// digit (an interval narrow against its place) and move the rule's sum by
// far more than 1E-10 where ln f has a slope across the interval.
template <class Change>
Cell GaussOffsetMass(const Cell& lower, const Cell& upper, const Cell& lnAtLower, const Change& change)
{
    static const Cell kNodes[] = {NumberCell("0.538469310105683"), NumberCell("0.906179845938664")};
    static const Cell kWeights[] = {NumberCell("0.478628670499366"), NumberCell("0.236926885056189")};
    static const Cell kMiddleWeight = NumberCell("0.568888888888889");
    const Cell h = Mul(Difference(upper, lower), Half());
    const Cell lm = change(h);
    Cell sum = kMiddleWeight;
    for (int i = 0; i < 2; ++i) {
        const Cell offset = Mul(h, kNodes[i]);
        for (const Cell& u : {Sub(h, offset), Add(h, offset)})
            sum = Add(sum, Mul(kWeights[i], Exp(Sub(change(u), lm))));
    }
    const Cell mass = Exp(Add(Add(lnAtLower, lm), Ln(Mul(h, sum))));
    return IsError(lnAtLower) || IsError(lm) || IsError(sum) ? ErrorCell(kErrMath) : mass;
}

// True when the width of [lower, upper] is at most r/8 for a positive r
// (GaussMass's reach); an error in any operand gives false.
bool WithinEighth(const Cell& lower, const Cell& upper, const Cell& r)
{
    const Cell width = Difference(upper, lower);
    return !IsError(width) && !IsError(r) && Gt(r, Zero()) && Le(Mul(width, Int(8)), r);
}

// The t mass of [lower, upper] by GaussMass where the interval is narrow for
// it, else an error value. With m the midpoint, ρ² = df + m² and
// c = (df + 1)/2 (at least 1), ln f(m + h) - ln f(m) = -c·ln(1 + (2mh + h²)/ρ²),
// which changes by at most about 1 over |h| <= r = min(ρ/8, ρ/(2√c),
// ρ²/(4c|m|)). ln f = ln f(0) + (ln core(t) - ln core(0)) with f(0) from
// DensityAtZero, which keeps its digits at every df.
Cell NarrowTMass(const Cell& lower, const Cell& upper, const Cell& df)
{
    const Cell one = One(), half = Half();
    const Cell m = Add(lower, Mul(Difference(upper, lower), half));
    const Cell am = Abs(m), sd = Sqrt(df);
    const Cell rho = Ge(am, sd) ? Mul(am, Sqrt(Add(one, Mul(Div(sd, am), Div(sd, am)))))
                                : Mul(sd, Sqrt(Add(one, Mul(Div(am, sd), Div(am, sd)))));
    const Cell halfDf = Mul(Add(df, one), half);
    const Cell c = Gt(halfDf, one) ? halfDf : one;
    Cell r = Div(rho, Int(8));
    const Cell byCurve = Div(rho, Mul(Two(), Sqrt(c)));
    if (Lt(byCurve, r)) r = byCurve;
    const Cell bySlope = IsZero(am) ? ErrorCell(kErrMath) : Div(Mul(Div(rho, am), rho), Mul(Int(4), c));
    if (!IsError(bySlope) && Lt(bySlope, r)) r = bySlope;
    if (!WithinEighth(lower, upper, r)) return ErrorCell(kErrMath);
    const Cell lnAtZero = Ln(DensityAtZero(df)), coreAtZero = LogDensityCore(Zero(), df);
    if (IsError(lnAtZero) || IsError(coreAtZero)) return ErrorCell(kErrMath);
    return GaussMass(lower, upper, [&](const Cell& t) { return Add(lnAtZero, Sub(LogDensityCore(t, df), coreAtZero)); });
}

// ln of the chi-square density of df degrees of freedom at x > 0: up to 200
// df -h·ln 2 + (h - 1)·ln x - x/2 - ln Γ(h), h = df/2; beyond, the Poisson
// form of ChiSquareSaddle, -StirlingError(k) - deviance/2 - ln(2√(2πk)),
// k = h - 1.
Cell ChiSquareLnDensity(const Cell& x, const Cell& df)
{
    const Cell half = Half(), h = Mul(df, half);
    if (!Gt(df, Int(200))) {
        Cell ln2{}, lg{};
        RealLn2(&ln2);
        LogGamma(&h, &lg);
        return Sub(Sub(Add(Mul(Neg(h), ln2), Mul(Sub(h, One()), Ln(x))), Mul(x, half)), lg);
    }
    const Cell k = Sub(h, One()), twoK = Sub(df, Two());
    const Cell d = real_cell::Of(RealSubtract, real_cell::Of(RealSubtract, df, x), Two());
    Cell stirling{}, deviance{}, sqrt2Pi{};
    StirlingError(&k, &stirling);
    SaddleDevianceOfDifference(&twoK, &x, &d, &deviance);
    if (IsError(deviance)) return deviance;
    RealSqrt2Pi(&sqrt2Pi);
    return Sub(Neg(Add(stirling, Mul(half, deviance))), Ln(Mul(Two(), Mul(sqrt2Pi, Sqrt(k)))));
}

// The chi-square mass of [lower, upper], 0 < lower < upper, by
// GaussOffsetMass where the interval is narrow for it, else an error value: with
// c = df/2 - 1 and g = c/x - 1/2 the slope of ln f at the lower bound x,
// ln f(x + h) - ln f(x) = g·h + c·(ln(1 + h/x) - h/x) changes by at most 1
// over |h| <= r = min(x/2, 1/(2|g|), x/√(2|c|)).
Cell NarrowChiSquareMass(const Cell& lower, const Cell& upper, const Cell& df)
{
    const Cell c = Sub(Mul(df, Half()), One());
    const Cell g = Sub(Div(c, lower), Half());
    Cell r = Mul(lower, Half());
    if (!IsZero(g)) {
        const Cell bySlope = Div(One(), Mul(Two(), Abs(g)));
        if (Lt(bySlope, r)) r = bySlope;
    }
    if (!IsZero(c)) {
        const Cell byCurve = Div(lower, Sqrt(Mul(Two(), Abs(c))));
        if (Lt(byCurve, r)) r = byCurve;
    }
    if (!WithinEighth(lower, upper, r)) return ErrorCell(kErrMath);
    // ln f(lower + u) - ln f(lower) = u·g + c·(ln(1 + u/lower) - u/lower),
    // with g = (df - 2 - lower)/(2·lower) free of cancellation.
    const Cell slope = Div(real_cell::Of(RealSubtract, real_cell::Of(RealSubtract, df, lower), Two()), Mul(Two(), lower));
    auto change = [&](const Cell& u) { return Add(Mul(u, slope), Mul(c, LnOnePlusLessA(Div(u, lower)))); };
    return GaussOffsetMass(lower, upper, ChiSquareLnDensity(lower, df), change);
}

// True when P(a, x) is exactly 1: x is in the continued fraction's range and
// the factor e^(-x + a ln x - ln Γ(a)) in front of the fraction is exactly 0.
// The fraction itself is not formed: its first product (x - 1 - a)(x + 1 - a)
// overflows for x past about 1E50, where the tail is long since 0. Below 1E40
// the fraction is formed as always, with no test.
bool BeyondReach(const Cell& a, const Cell& x)
{
    static const Cell kFar = NumberCell("1E40");
    if (Lt(x, kFar) || Lt(x, Add(a, One()))) return false;
    Cell lg{};
    LogGamma(&a, &lg);
    const Cell front = Exp(Sub(Add(Neg(x), Mul(a, Ln(x))), lg));
    return !IsError(front) && Eq(front, Zero());
}

int Store(oneside_bcd* cell, const Cell& v)
{
    *cell = Clean(v);
    return 0;
}

// The chi-square density of df degrees of freedom (df > 2) as a Poisson
// density: with k = df/2 - 1, e^(-x/2)(x/2)^k/(2Γ(k + 1)) =
// e^(-StirlingError(k) - SaddleDeviance(df - 2, x)/2)/(2√(2πk)); the
// deviance is taken on df - 2 and x, as halving x could round it.
int ChiSquareSaddle(const Cell& x, const Cell& df, oneside_bcd* out)
{
    const Cell k = Sub(Mul(df, Half()), One()), twoK = Sub(df, Two());
    // (df - 2) - x as (df - x) - 2: df - 2 itself rounds beyond 1E15.
    const Cell d = real_cell::Of(RealSubtract, real_cell::Of(RealSubtract, df, x), Two());
    Cell stirling{}, deviance{}, sqrt2Pi{};
    StirlingError(&k, &stirling);
    SaddleDevianceOfDifference(&twoK, &x, &d, &deviance);
    if (IsError(deviance)) return Store(out, Zero());
    const Cell l = Neg(Add(stirling, Mul(Half(), deviance)));
    RealSqrt2Pi(&sqrt2Pi);
    Store(out, Div(Exp(l), Mul(Two(), Mul(sqrt2Pi, Sqrt(k)))));
    return CheckNonNegative(out);
}

const Cell& FarX() { static const Cell c = NumberCell("1E10"); return c; }

// The F density of n and d degrees of freedom as a binomial density: with
// p = xn/(d + xn) and q = d/(d + xn), n·q/2 times the density of (n - 2)/2 in
// (n + d - 2)/2 trials (n >= 2), else n²q/(2p(n + d)) times that of n/2 in
// (n + d)/2.
int FSaddle(const Cell& x, const Cell& n, const Cell& d, oneside_bcd* out)
{
    const Cell half = Half(), two = Two();
    Cell p{}, q{};
    if (Ge(x, FarX())) {
        // n/(n + d/x) and (d/x)/(n + d/x): x·n may leave the number range.
        const Cell dx = Div(d, x), f = Div(One(), Add(n, dx));
        p = Mul(n, f);
        q = Mul(dx, f);
        if (IsZero(q)) return Store(out, Zero());
    } else {
        const Cell xn = Mul(x, n), f = Div(One(), Add(d, xn));
        q = Mul(d, f);
        p = Mul(xn, f);
    }
    Cell k{}, trials{}, factor{};
    if (Ge(n, two)) {
        factor = Mul(Mul(n, q), half);
        k = Mul(Sub(n, two), half);
        trials = Mul(Sub(Add(n, d), two), half);
    } else {
        factor = Div(Mul(Mul(n, n), q), Mul(Mul(two, p), Add(n, d)));
        k = Mul(n, half);
        trials = Mul(Add(n, d), half);
    }
    // The binomial density is at most 1: a factor below the range's floor
    // leaves the density below it too.
    if (IsZero(factor)) return Store(out, Zero());
    Cell v{};
    BinomialSaddleDensityTimes(&k, &trials, &p, &q, &factor, &v);
    if (IsError(v)) return ErrorOf(v);
    if (const int rc = CheckNonNegative(&v)) return rc;
    return Store(out, v);
}

// ln Γ(q + p) - ln Γ(q) - p·ln q for a large q and p <= q/100: Stirling's
// series gives (q + p - 1/2)·ln(1 + u) - p - p/(12q(q + p)) + O(p/q³),
// u = p/q, and the first two terms as p·g(u) + (p - 1/2)·ln(1 + u) with
// g(u) = ln(1 + u)/u - 1 = Σ_(j>=1) (-u)^j/(j + 1), so that q·ln(1 + u)
// and p do not cancel. The O(p/q³) left out is below 1E-16 from q = 1E6.
Cell LnGammaRatioExcess(const Cell& q, const Cell& p)
{
    static const Cell kStop = NumberCell("1E-17");
    const Cell u = Div(p, q);
    Cell g = Zero(), power = One();
    for (std::int16_t j = 1; j < 40; ++j) {
        power = Neg(Mul(power, u));
        const Cell part = Div(power, Int(static_cast<std::int16_t>(j + 1)));
        g = Add(g, part);
        if (!Gt(Abs(part), Mul(kStop, Abs(g)))) break;
    }
    // (Below 1E-80 from q = 1E40 on, where p/(12q)/(q + p) would leave the range.)
    static const Cell kFar = NumberCell("1E40");
    const Cell stirling = Lt(q, kFar) ? Div(Div(p, Mul(Int(12), q)), Add(q, p)) : Zero();
    return Sub(Add(Mul(p, g), Mul(Sub(p, Half()), LnOnePlus(u))), stirling);
}

// q·ln(1 + r) as q·r·(ln(1 + r)/r): r = q·r/q leaves the range below for
// q near 1E99 where q·r does not (ln(1 + r)/r is 1 there).
Cell TimesLnOnePlus(const Cell& qr, const Cell& r)
{
    return IsZero(r) ? qr : Mul(qr, Div(LnOnePlus(r), r));
}

// I_y(p, q), y = r/(1 + r), for a small shape p (at most q/100) and a large
// q (from 1E6): y^p·(1 - y)^q/(p·B(p, q))·Σ t_k, t_0 = 1,
// t_(k+1) = t_k·(p + q + k)·y/(p + 1 + k), every term positive. q·r is the
// caller's own (n·v/2 or d/(2v), without the rounding of r). The front in
// logs as p·(ln(q·r) - ln(1 + r)) - q·ln(1 + r) - ln p - ln Γ(p) + excess,
// where ln B(p, q) = ln Γ(p) - p·ln q - excess: no large logarithms cancel
// (ln q does not appear). The terms grow to about λ = q·y before they fall:
// the sum is rescaled by 1E-50 as it grows, and from λ = 1E4 on (an exponent
// above 1E4, whose rounding would cost the tenth digit) Ma ERROR. A caller
// that has the front's logarithm in a form without large terms passes it in
// lnFront (for a p beyond 500, where ln Γ(p) and p·ln(q·r) cancel too far).
Cell SmallShapeBeta(const Cell& p, const Cell& q, const Cell& r, const Cell& qr, const Cell* lnFront = nullptr)
{
    static const Cell kStop = NumberCell("1E-17"), kReach = NumberCell("1E4"), kLarge = NumberCell("1E50"),
                      kSmall = NumberCell("1E-50"), kLn1E50 = NumberCell("115.129254649702");
    const Cell one = One(), r1 = Add(one, r), l1 = LnOnePlus(r);
    const Cell y = Div(r, r1), qy = Div(qr, r1);
    if (IsError(qy) || Gt(qy, kReach)) return ErrorCell(kErrMath);
    Cell front{};
    if (lnFront) {
        front = *lnFront;
    } else {
        Cell lg{};
        LogGamma(&p, &lg);
        front = Sub(Sub(Mul(p, Sub(Ln(qr), l1)), TimesLnOnePlus(qr, r)), Add(Ln(p), lg));
        front = Add(front, LnGammaRatioExcess(q, p));
    }
    Cell term = one, sum = one;
    for (std::int32_t k = 0; k < 40000; ++k) {
        const Cell kk = NumberCell(std::to_string(k).c_str());
        term = Mul(term, Div(Add(Mul(Add(p, kk), y), qy), Add(Add(p, one), kk)));
        sum = Add(sum, term);
        if (Gt(sum, kLarge)) {
            sum = Mul(sum, kSmall);
            term = Mul(term, kSmall);
            front = Add(front, kLn1E50);
        }
        if (Gt(kk, qy) && Lt(term, Mul(kStop, sum))) return Mul(Exp(front), sum);
        if ((k & 255) == 0 && BreakPressed()) return ErrorCell(kErrBreak);
    }
    return ErrorCell(kErrMath);
}

const Cell& LargeDf() { static const Cell c = NumberCell("1E6"); return c; }

// True when one df is from 1E6 on and the other at most 1/100 of it: the
// reach of SmallShapeBeta and of the density below.
bool OneDfLarge(const Cell& n, const Cell& d)
{
    const Cell& large = Gt(n, d) ? n : d;
    const Cell& small = Gt(n, d) ? d : n;
    // ln Γ(p) and p·ln(nv) grow as p·ln p and cancel: up to p = 500 they
    // cost 5E-12 at most.
    static const Cell kSmallReach = NumberCell("1E3");
    return !Lt(large, LargeDf()) && !Gt(small, kSmallReach) && !Gt(Mul(small, Int(100)), large);
}

// True when one df is from 2E6 on and the other above 1E3 but below 2E4:
// beyond OneDfLarge and short of the uniform expansion's reach.
bool OneDfBetween(const Cell& n, const Cell& d)
{
    static const Cell kSmallReach = NumberCell("1E3"), kUniformReach = NumberCell("2E4");
    const Cell& large = Gt(n, d) ? n : d;
    const Cell& small = Gt(n, d) ? d : n;
    return !Lt(large, TwoMillion()) && Gt(small, kSmallReach) && Lt(small, kUniformReach);
}

bool FarTailBelow(const Cell& v, const Cell& n, const Cell& d, const Cell& floor);

// P(F < v) (d the large df) or P(F > v) (n the large one) by SmallShapeBeta;
// a bound of 0 gives 0 or 1, a ratio beyond the range 1 or 0 as its limit.
// With the small df above 1E3 the series' front, y^p·(1 - y)^q/(p·B(p, q))
// with p the small shape, is v·f(v)/p, f the F density, whose saddle-point
// form keeps its digits where the front's own logarithms would cancel.
Cell FOneTail(const Cell& v, const Cell& n, const Cell& d)
{
    const Cell half = Half(), zero = Zero(), one = One();
    const bool dLarge = Gt(d, n);
    if (!Gt(v, zero)) return dLarge ? zero : one;
    // r from the ratio of the df, as n·v may leave the range where r does
    // not. An r beyond the range (v far on the side away from the series'
    // tail) leaves that tail at 1; one below it is 0 to every digit (q·r, the
    // series' own, stays in the range).
    Cell r = dLarge ? Mul(Div(n, d), v) : Div(Div(d, n), v);
    if (IsError(r) && (dLarge ? Gt(v, one) : Lt(v, one))) return one;
    if (IsError(r)) r = zero;
    const Cell qr = dLarge ? Mul(Mul(n, v), half) : Div(d, Mul(Two(), v));
    if (OneDfBetween(n, d)) {
        const Cell lnDensity = FLnDensity(v, n, d);
        // The density below the number range: where the tail beyond v, away
        // from 1, is shown below e^-240, the series' tail is 0 (that tail) or
        // 1 (its complement).
        if (IsError(lnDensity) && FarTailBelow(v, n, d, Int(-240))) return (dLarge ? Lt(v, one) : Gt(v, one)) ? zero : one;
        if (IsError(lnDensity)) return lnDensity;
        const Cell lnFront = Sub(Add(lnDensity, Ln(v)), Ln(Mul(dLarge ? n : d, half)));
        return dLarge ? SmallShapeBeta(Mul(n, half), Mul(d, half), r, qr, &lnFront)
                      : SmallShapeBeta(Mul(d, half), Mul(n, half), r, qr, &lnFront);
    }
    return dLarge ? SmallShapeBeta(Mul(n, half), Mul(d, half), r, qr) : SmallShapeBeta(Mul(d, half), Mul(n, half), r, qr);
}

// P(lower < F < upper), lower < upper, with one df large: the difference of
// two tails of one side, each to about 1E-12 of itself, kept where their sum
// is at most 20 times the difference (else it would cost the tenth digit).
Cell FCdOneDfLarge(const Cell& lower, const Cell& upper, const Cell& n, const Cell& d)
{
    const Cell tl = FOneTail(lower, n, d), tu = FOneTail(upper, n, d);
    if (IsError(tl)) return tl;
    if (IsError(tu)) return tu;
    const Cell p = Gt(d, n) ? Sub(tu, tl) : Sub(tl, tu);
    if (Gt(Add(tl, tu), Mul(Int(20), Abs(p)))) return ErrorCell(kErrMath);
    return p;
}

// The F density with d the large df (at least 100n), p = n/2, q = d/2,
// r = nv/d: (n/d)·y^(p-1)·(1 - y)^(q+1)/B(p, q), whose logarithm is
// ln n + (p - 1)·(ln(nv) - ln(1 + r)) - p·ln 2 - (q + 1)·ln(1 + r) - ln Γ(p)
// + excess: the ln d of n/d, of r^(p-1) and of B(p, q) cancel exactly and are
// not formed.
Cell FDensityLargeD(const Cell& v, const Cell& n, const Cell& d)
{
    const Cell half = Half(), one = One();
    const Cell p = Mul(n, half), q = Mul(d, half), nv = Mul(n, v);
    const Cell r = Div(nv, d), l1 = LnOnePlus(r);
    Cell lg{}, ln2{};
    LogGamma(&p, &lg);
    RealLn2(&ln2);
    Cell l = Add(Ln(n), Mul(Sub(p, one), Sub(Ln(nv), l1)));
    l = Sub(Sub(Sub(l, Mul(p, ln2)), TimesLnOnePlus(Mul(nv, half), r)), l1);
    l = Add(Sub(l, lg), LnGammaRatioExcess(q, p));
    return Exp(l);
}

// With n the large df, f(v; n, d) = f(1/v; d, n)/v².
Cell FDensityOneDfLarge(const Cell& v, const Cell& n, const Cell& d)
{
    if (Gt(d, n)) return FDensityLargeD(v, n, d);
    const Cell w = Div(One(), v);
    if (IsError(w) || IsZero(w)) return ErrorCell(kErrMath);
    return Div(Div(FDensityLargeD(w, d, n), v), v);
}

// True when both df are from 2E4 (both shapes of the beta function from
// 1E4, the uniform expansion's reach).
bool BothDfLarge(const Cell& n, const Cell& d)
{
    static const Cell kReach = NumberCell("2E4");
    return !Lt(n, kReach) && !Lt(d, kReach);
}

// P(F < v) (upper false) or P(F > v) (upper true) for both df large, with
// P(F < v) = I_y(n/2, d/2), y = nv/(nv + d), by the uniform expansion:
// (a + b)·y - a = (n/2)·(v - 1)/(1 + r), r = nv/d, has no cancellation
// (v - 1 is exact). The smaller tail comes from the expansion (the other
// as 1 minus it); beyond the expansion's reach that tail lies below the
// number range and is 0. A ratio r beyond the range leaves P(F < v) at 1.
Cell FTailBothLarge(const Cell& v, const Cell& n, const Cell& d, bool upper)
{
    const Cell one = One(), half = Half(), zero = Zero();
    if (!Gt(v, zero)) return upper ? one : zero;
    const Cell r = Div(Mul(n, v), d);
    const Cell a = Mul(n, half), b = Mul(d, half);
    if (IsError(r) || IsError(a) || IsError(b)) return upper ? zero : one;
    const Cell dist = Div(Mul(a, real_cell::Of(RealSubtract, v, one)), Add(one, r));
    if (IsError(dist)) return ErrorCell(kErrMath);
    // The lower tail is the smaller one below the mean (dist <= 0).
    const bool lowerSmall = !Gt(dist, zero);
    const Cell minusDist = Neg(dist);
    Cell small{};
    if (lowerSmall)
        RegIncompleteBetaUniform(&a, &b, &dist, &small);
    else
        RegIncompleteBetaUniform(&b, &a, &minusDist, &small);
    if (IsError(small)) {
        // Beyond the reach (|dist| above half the smaller shape) the small
        // tail is below 1E-99.
        const Cell& smaller = Lt(a, b) ? a : b;
        if (!Gt(Abs(dist), Mul(smaller, half))) return small;
        small = zero;
    }
    return lowerSmall == upper ? Sub(one, small) : small;
}

// P(lower < F < upper) with both df large, from the tails on the side
// where they are small: their difference keeps its digits where their sum
// is at most 20 times it; across the mean 1 minus the two outer tails.
Cell FCdBothLarge(const Cell& lower, const Cell& upper, const Cell& n, const Cell& d)
{
    const Cell ll = FTailBothLarge(lower, n, d, false), lu = FTailBothLarge(upper, n, d, false);
    const Cell ul = FTailBothLarge(lower, n, d, true), uu = FTailBothLarge(upper, n, d, true);
    for (const Cell* c : {&ll, &lu, &ul, &uu})
        if (IsError(*c)) return *c;
    const Cell half = Half();
    Cell p{}, sum{};
    if (Le(lu, half)) {
        p = Sub(lu, ll);
        sum = Add(lu, ll);
    } else if (Le(ul, half)) {
        p = Sub(ul, uu);
        sum = Add(ul, uu);
    } else {
        return Sub(Sub(One(), ll), uu);
    }
    if (Gt(sum, Mul(Int(20), Abs(p)))) return ErrorCell(kErrMath);
    return p;
}

// The F density with both df large (one from 1E10): n·q/2 times the
// binomial density of k = (n - 2)/2 in (n + d - 2)/2 trials with
// p = xn/(d + xn), q = d/(d + xn), where n - k is d/2 itself and
// k - (trials)·p = q·(n·(1 - x) - 2)/2 = (n·q/2)·(1 - x) - q exactly (1 - x
// has no rounding): the roundings of n·p and of the trials, which moved the
// deviance by far more than 1 from 1E15 on, do not enter. Where xn or
// d + xn leaves the range (n near its top) p and q are the same quotients
// of ρ = d/n: x/(ρ + x) and ρ/(ρ + x).
Cell FDensityBothLarge(const Cell& x, const Cell& n, const Cell& d)
{
    const Cell half = Half(), one = One(), two = Two();
    const Cell xn = Mul(x, n);
    const Cell s = IsError(xn) ? xn : Add(d, xn);
    Cell p{}, q{};
    if (IsError(s)) {
        const Cell rho = Div(d, n), t = Add(rho, x);
        p = Div(x, t), q = Div(rho, t);
    } else {
        p = Div(xn, s), q = Div(d, s);
    }
    const Cell k = Mul(Sub(n, two), half), rest = Mul(d, half);
    // (n + d)/2 - 1 rounded once: n/2 and d/2 each round up at the range's
    // top (9.99999999999999E99/2 to 5E99), and their sum would leave it.
    bool inexact = false;
    const WideReal exactTrials = exact_sum::SumOfProducts(
        {wide_real::Of(n), wide_real::Of(d), wide_real::Int(1)}, {wide_real::Of(half), wide_real::Of(half), wide_real::Int(-1)},
        &inexact);
    const Cell trials = wide_real::IsError(exactTrials) ? ErrorCell(kErrMath) : wide_real::ToCell(exactTrials);
    const Cell factor = Mul(Mul(n, q), half);
    if (IsZero(factor) || IsZero(p)) return Zero();
    const Cell diff = Sub(Mul(factor, real_cell::Of(RealSubtract, one, x)), q);
    Cell v{};
    BinomialSaddleDensityOfDifference(&k, &rest, &trials, &p, &q, &diff, &factor, &v);
    return v;
}

// The density of chi-square and F would give 0 below x = 0; both refuse
// degrees of freedom that are not whole numbers of at least 1.
int CheckTwoDegrees(const oneside_bcd* n, const oneside_bcd* d)
{
    if (const int rc = CheckPositiveInteger(n)) return rc;
    return CheckPositiveInteger(d);
}

// P(F > v) and P(F < v) through the incomplete beta function.
int FUpperAndLower(const Cell& v, const Cell& n, const Cell& d, Cell* w, Cell* w1)
{
    const Cell one = One();
    Cell bound{};
    RealBound(&bound);
    const Cell rho = Div(n, d);
    Cell x{}, y{};
    if (Gt(v, one) && Gt(rho, Div(bound, v))) {
        x = Zero();
        y = one;
    } else {
        const Cell r = Mul(rho, v);
        x = Div(one, Add(one, r));
        y = Div(r, Add(one, r));
    }
    const Cell a = Mul(d, Half()), b = Mul(n, Half());
    *w1 = Zero();
    // From n + d = 2000 on the rounding of x, raised to d/2 in x^(d/2), would
    // cost digits: r = nv/d (one rounding, not two) and the logs
    // ln x = -ln(1 + r), ln y = ln r - ln(1 + r) keep them.
    static const Cell kLarge = Int(2000);
    if (Gt(Add(n, d), kLarge) && Gt(v, Zero()) && !Eq(x, Zero())) {
        const Cell r = Div(Mul(n, v), d);
        if (!IsError(r)) {
            const Cell r1 = Add(one, r), l1 = LnOnePlus(r);
            const Cell xr = Div(one, r1), yr = Div(r, r1);
            // ln y = ln r - ln(1 + r) cancels for a large r: -ln(1 + 1/r) there.
            const Cell lx = Neg(l1), ly = Gt(r, one) ? Neg(LnOnePlus(Div(one, r))) : Sub(Ln(r), l1);
            RegIncompleteBetaWithLogs(&a, &b, &xr, &yr, &lx, &ly, w, w1);
            return ErrorOf(*w);
        }
    }
    RegIncompleteBeta(&a, &b, &x, &y, w, w1);
    return ErrorOf(*w);
}

} // namespace

// ln of the F density at v > 0, from the density screen's own forms; an
// error value where it fails or lies below the number range.
Cell FLnDensity(const Cell& v, const Cell& n, const Cell& d)
{
    TDistRecord r{};
    r.c0 = v, r.c3 = n, r.c4 = d;
    if (const int rc = ::FDistPd(0, &r)) return ErrorCell(rc);
    if (!Gt(r.c5, Zero())) return ErrorCell(kErrMath);
    return Ln(r.c5);
}

namespace {

// NarrowFMass's rule for n above d where its own terms fail: there the
// (n/2 - 1)·ln v and c2·ln(v + ρ) of ln f, each of order n, cancel to a
// difference of order d, and their curvatures, each of order n, leave the
// interval too wide for the rule where f itself is no narrower than for d
// degrees of freedom. ln f = const - (d/2 + 1)·ln v - c2·ln(1 + ρ/v) exactly,
// and over an offset u from the lower bound l, with s = l + ρ and
// w = ρu/((l + u)·s):
//   ln f(l + u) - ln f(l) = u·g - (d/2 + 1)·L(u/l) - c2ρ·u²/(s·l·(l + u)) - c2·L(-w),
// L(a) = ln(1 + a) - a, c2ρ = (d/2)·(1 + ρ): no term of order n is formed.
// Each term changes by at most about 1 over |h| <= r = min(l/2, 1/(2|g|),
// l/√(d + 2), l·√(s/(2c2ρ)), l·s/(ρ·√(2c2))).
Cell NarrowFMassLargeN(const Cell& lower, const Cell& upper, const Cell& n, const Cell& d, const Cell& g)
{
    const Cell half = Half(), two = Two(), one = One();
    const Cell rho = Div(d, n), s = Add(rho, lower), hd = Mul(d, half);
    const Cell c1 = Add(hd, one), c2 = Add(Mul(n, half), hd), c2rho = Mul(hd, Add(one, rho));
    if (IsError(c2) || IsError(s) || IsError(g)) return ErrorCell(kErrMath);
    Cell r = Mul(lower, half);
    auto narrower = [&r](const Cell& bound) {
        if (!IsError(bound) && Lt(bound, r)) r = bound;
    };
    if (!IsZero(g)) narrower(Div(one, Mul(two, Abs(g))));
    narrower(Div(lower, Sqrt(Add(d, two))));
    narrower(Mul(lower, Sqrt(Div(s, Mul(two, c2rho)))));
    narrower(Div(Mul(lower, s), Mul(rho, Sqrt(Mul(two, c2)))));
    if (!WithinEighth(lower, upper, r)) return ErrorCell(kErrMath);
    const Cell lnAtLower = FLnDensity(lower, n, d);
    if (IsError(lnAtLower)) return lnAtLower;
    auto change = [&](const Cell& u) {
        const Cell lu = Add(lower, u), w = Div(Div(Mul(rho, u), lu), s);
        const Cell curve = Div(Div(Div(Mul(c2rho, Mul(u, u)), s), lower), lu);
        return Sub(Sub(Sub(Mul(u, g), Mul(c1, LnOnePlusLessA(Div(u, lower)))), curve), Mul(c2, LnOnePlusLessA(Neg(w))));
    };
    return GaussOffsetMass(lower, upper, lnAtLower, change);
}

} // namespace

// The F mass of [lower, upper], 0 < lower < upper, by the 5-point
// Gauss-Legendre rule where the interval is narrow for it, else an error
// value. ln f(v) = const + c1·ln v - c2·ln(v + ρ), c1 = n/2 - 1,
// c2 = (n + d)/2, ρ = d/n; with s = lower + ρ and g the slope at lower, each
// log term and the slope change ln f by at most about 1 over |h| <= r =
// min(lower/2, s/2, 1/(2|g|), lower/√(2|c1|), s/√(2c2)), as for the
// chi-square. The nodes are taken by their offsets u from the lower bound,
// exact to their own digits where the nodes themselves would round to the
// bounds' last digit: ln f(lower + u) - ln f(lower) = u·g +
// c1·(ln(1 + u/lower) - u/lower) - c2·(ln(1 + u/s) - u/s), with
// g·lower·s = (d/2)·(1 - lower) - ρ - lower free of cancellation.
Cell NarrowFMass(const Cell& lower, const Cell& upper, const Cell& n, const Cell& d)
{
    const Cell half = Half(), two = Two();
    const Cell c1 = Sub(Mul(n, half), One()), c2 = Mul(Add(Mul(n, half), Mul(d, half)), One());
    const Cell rho = Div(d, n), s = Add(rho, lower);
    const Cell g = Div(Div(Sub(Sub(Mul(Mul(d, half), real_cell::Of(RealSubtract, One(), lower)), rho), lower), lower), s);
    if (IsError(c2) || IsError(s) || IsError(g)) return ErrorCell(kErrMath);
    Cell r = Mul(lower, half);
    auto narrower = [&r](const Cell& bound) {
        if (!IsError(bound) && Lt(bound, r)) r = bound;
    };
    narrower(Mul(s, half));
    if (!IsZero(g)) narrower(Div(One(), Mul(two, Abs(g))));
    if (!IsZero(c1)) narrower(Div(lower, Sqrt(Mul(two, Abs(c1)))));
    narrower(Div(s, Sqrt(Mul(two, c2))));
    if (!WithinEighth(lower, upper, r)) return Gt(n, d) ? NarrowFMassLargeN(lower, upper, n, d, g) : ErrorCell(kErrMath);
    const Cell lnAtLower = FLnDensity(lower, n, d);
    if (IsError(lnAtLower)) return lnAtLower;
    auto change = [&](const Cell& u) {
        return Sub(Add(Mul(u, g), Mul(c1, LnOnePlusLessA(Div(u, lower)))), Mul(c2, LnOnePlusLessA(Div(u, s))));
    };
    return GaussOffsetMass(lower, upper, lnAtLower, change);
}

namespace {

// True when the F mass beyond v, away from the mode of W = ln F (which lies
// at v = 1), is below e^floor. W's density
// g(w) = v·f(v) is log-concave with slope s(w) = (n/2)·(1 - v)/(1 + r),
// r = nv/d, so ln g lies below each tangent: for w' between w and 0,
// P(beyond w) <= g(w')·e^(s(w')·(w - w'))/|s(w')|. w' is taken at w·2^-j,
// j = 0, 1, ..., the first place where the density is in the range.
bool FarTailBelow(const Cell& v, const Cell& n, const Cell& d, const Cell& floor)
{
    const Cell one = One(), half = Half(), w = Ln(v);
    if (IsError(w) || IsZero(w)) return false;
    Cell wj = w;
    for (int j = 0; j < 80; ++j, wj = Mul(wj, half)) {
        const Cell vj = Exp(wj), lnF = FLnDensity(vj, n, d);
        if (IsError(lnF) || IsError(vj)) continue;
        const Cell r = Div(Mul(n, vj), d);
        const Cell slope = IsError(r) ? Mul(Neg(Mul(d, half)), Sub(one, Div(one, vj)))
                                      : Div(Mul(Mul(n, half), real_cell::Of(RealSubtract, one, vj)), Add(one, r));
        if (IsError(slope) || IsZero(slope)) return false;
        const Cell bound = Sub(Add(Add(lnF, wj), Mul(slope, Sub(w, wj))), Ln(Abs(slope)));
        return !IsError(bound) && Lt(bound, floor);
    }
    return false;
}

// P(lower < F < upper), 0 <= lower < upper, where the tails' own forms give
// no value but the mass lies beyond a bound whose tail is below the number
// range by far (e^-240, FarTailBelow): 0 for an interval on that tail's side
// of 1; and 1 where each outer tail (below lower, above upper) is 0 or below
// e^-28 (their sum then below 1E-12 of 1).
Cell FMassBeyondFarTail(const Cell& lower, const Cell& upper, const Cell& n, const Cell& d)
{
    static const Cell kFar = Int(-240), kOuter = Int(-28);
    const Cell one = One();
    if (!Lt(lower, one) && FarTailBelow(lower, n, d, kFar)) return Zero();
    if (!Gt(upper, one) && FarTailBelow(upper, n, d, kFar)) return Zero();
    const bool lowerOuter = IsZero(lower) || (Lt(lower, one) && FarTailBelow(lower, n, d, kOuter));
    const bool upperOuter = Gt(upper, one) && FarTailBelow(upper, n, d, kOuter);
    if (lowerOuter && upperOuter) return one;
    return ErrorCell(kErrMath);
}

// F with a df of 1 as the square of t: P(l < F(1, d) < u) =
// 2·P(√l < T_d < √u), and F(n, 1) = 1/F(1, n), for an interval wider than
// 1E-3 of its place (the roots' rounding, 5E-16 of each, then costs the mass
// less than 1E-12 of itself); else an error value.
Cell FByT(const Cell& lower, const Cell& upper, const Cell& n, const Cell& d)
{
    static const Cell kWide = NumberCell("1.001");
    const Cell one = One();
    const bool nOne = Eq(n, one);
    if ((!nOne && !Eq(d, one)) || (Gt(lower, Zero()) && Lt(upper, Mul(lower, kWide)))) return ErrorCell(kErrMath);
    Cell bound{};
    RealBound(&bound);
    TDistRecord t{};
    t.c1 = nOne ? Sqrt(lower) : Div(one, Sqrt(upper));
    t.c2 = nOne ? Sqrt(upper) : IsZero(lower) ? bound : Div(one, Sqrt(lower));
    t.c4 = nOne ? d : n;
    if (IsError(t.c1) || IsError(t.c2) || ::StudentTCd(0, &t) != 0) return ErrorCell(kErrMath);
    return Mul(Two(), t.c6);
}

} // namespace

} // namespace t_distributions

oneside_bcd* StudentTTail(const oneside_bcd* t, const oneside_bcd* df, oneside_bcd* out)
{
    using namespace t_distributions;
    if (IsError(*t)) return CopyCell(t, out);
    if (IsError(*df)) return CopyCell(df, out);
    if (Whole(*df) && Lt(*df, Int(500))) {
        Cell r{};
        *out = TailSeries(*t, *df, &r) ? r : ErrorCell(kErrBreak);
    } else if (Lt(*df, TwoMillion())) {
        *out = TailByBeta(*t, *df);
    } else {
        *out = TailByExpansion(*t, *df);
    }
    return out;
}

oneside_bcd* StudentTTailByBeta(const oneside_bcd* t, const oneside_bcd* df, oneside_bcd* out)
{
    using namespace t_distributions;
    if (IsError(*t)) return CopyCell(t, out);
    if (IsError(*df)) return CopyCell(df, out);
    *out = TailByBeta(*t, *df);
    return out;
}

oneside_bcd* LogTDensityCore(const oneside_bcd* t, const oneside_bcd* n, oneside_bcd* out)
{
    using namespace t_distributions;
    if (IsError(*t)) return CopyCell(t, out);
    if (IsError(*n)) return CopyCell(n, out);
    static const Cell kTenth = NumberCell("0.1");
    const Cell one = One();
    const Cell s = Sqrt(*n), u = Abs(*t);
    Cell a{}, x{}, w{};
    if (Gt(u, s)) {
        const Cell r = Div(s, u);
        x = u;
        if (IsZero(r) || IsError(r)) {
            // √n/|t| below the number range (|t| from 1E65 with n near
            // 1E-60): w is 1 to every digit and ln r is ln √n - ln |t|.
            *out = Sub(Mul(*n, Sub(Ln(s), Ln(u))), Ln(u));
            return out;
        }
        w = Sqrt(Add(one, Mul(r, r)));
        a = Mul(*n, Ln(Div(r, w)));
        if (IsError(a)) {
            // n·ln(√n/|t|) past -1E100 (n from about 1E98 with |t| far
            // beyond √n): the density is e to far below -1E99, and the
            // range's floor stands for its logarithm.
            *out = NegBound();
            return out;
        }
    } else {
        const Cell r = Div(u, s);
        const Cell v = Mul(r, r);
        w = Sqrt(Add(one, v));
        x = s;
        if (Lt(r, kTenth)) {
            // The series of ln(1 + v)/v, each 1/k from the divisor before it minus 1.
            Cell divisor = Int(7);
            Cell series = Div(v, divisor);
            for (int k = 6; k >= 2; --k) {
                divisor = Sub(divisor, one);
                const Cell term = Div(one, divisor);
                series = Mul(k % 2 == 0 ? Sub(series, term) : Add(series, term), v);
            }
            series = Add(series, one);
            a = Mul(Neg(Mul(Mul(u, Half()), u)), series);
        } else {
            a = Neg(Mul(*n, Ln(w)));
        }
    }
    *out = Sub(a, Ln(Mul(x, w)));
    return out;
}

oneside_bcd* InvStudentTTail(const oneside_bcd* q, const oneside_bcd* p, const oneside_bcd* df, oneside_bcd* out)
{
    using namespace t_distributions;
    for (const oneside_bcd* c : {q, p, df})
        if (IsError(*c)) return CopyCell(c, out);
    static const Cell kSmallLevel = NumberCell("1E-2");
    if (Gt(*p, Zero()) && Lt(*p, kSmallLevel)) {
        const Cell t = InverseBySeries(*p, *df);
        if (!IsError(t) && Gt(t, Zero()) && SeriesHolds(t, *df)) {
            *out = t;
            return out;
        }
    }
    // Only the level 0 has the root 0: a level below about 1E-15 rounds q
    // to 1/2 too.
    if (!Gt(*p, Zero())) return RealZero(out);
    if (Lt(*df, One())) {
        const Cell t = InverseByLogTail(*q, *df);
        *out = IsError(t) && ErrorOf(t) != kErrBreak ? InverseBySmallShape(*p, *q, *df) : t;
        return out;
    }
    Cell e{};
    const Cell z = Mul(Sqrt2(), *InverseErf(p, q, 0, &e));
    if (IsError(z)) return CopyCell(&z, out);
    const Cell one = One();
    const Cell s = Mul(Sqrt2(), Sqrt(*df));
    Cell t = z;
    bool curveStart = Lt(*df, Int(10)) || Ge(z, s);
    if (Lt(z, s)) {
        // From (1 - 1/(4df))·s up to s the radicand is not positive and this
        // start has no value: the curve's start below takes its place, as it
        // does below 10 degrees of freedom and from s on (without it a t
        // interval of valid input, such as the level 0.99999 with n 11, would
        // end with Ma ERROR). From 2E6 degrees of freedom, which return this
        // start, that range begins past 1999, beyond every z.
        const Cell f = Sub(one, Div(one, Mul(Int(4), *df)));
        const Cell zs = Div(z, s);
        const Cell radicand = Sub(Mul(f, f), Mul(zs, zs));
        if (Gt(radicand, Zero()))
            t = Div(z, Sqrt(radicand));
        else
            curveStart = true;
    }
    if (Ge(*df, TwoMillion())) return CopyCell(&t, out);
    if (curveStart) {
        bool done = false;
        t = InverseStart(*q, *p, *df, z, &done);
        if (done) {
            *out = PolishFarTail(*q, *df, t);
            return out;
        }
    }
    *out = PolishFarTail(*q, *df, InverseNewton(*q, *df, t));
    return out;
}

int StudentTPd(std::int32_t, TDistRecord* r)
{
    using namespace t_distributions;
    if (const int rc = CheckPositive(&r->c4)) return rc;
    const Cell b = LnBetaOfDf(r->c4);
    const Cell k = LogDensityCore(r->c0, r->c4);
    if (IsError(k)) return ErrorOf(k);
    // From df 2E99 on 2·(df/2) rounds past the number range inside ln B:
    // the density at 0 times e^(k - k(0)) instead, which holds there.
    const Cell l = IsError(b) ? Add(Ln(DensityAtZero(r->c4)), Sub(k, LogDensityCore(Zero(), r->c4))) : Sub(k, b);
    if (IsError(l) || Ge(l, ExpLimit())) return kErrMath;
    Store(&r->c5, Exp(l));
    return CheckNonNegative(&r->c5);
}

int StudentTCd(std::int32_t, TDistRecord* r)
{
    using namespace t_distributions;
    if (const int rc = CheckPositive(&r->c4)) return rc;
    const Cell lower = r->c1, upper = r->c2, df = r->c4;
    r->c7 = lower;
    r->c8 = upper;
    if (Eq(lower, upper)) return Store(&r->c6, Zero());
    // A narrow interval: its mass from the density, where the two tails (or
    // central masses) of the bounds lie close together and cancel.
    const bool increasing = Lt(lower, upper);
    const Cell narrow = NarrowTMass(increasing ? lower : upper, increasing ? upper : lower, df);
    if (!IsError(narrow) && !Gt(narrow, One())) return Store(&r->c6, increasing ? narrow : Neg(narrow));
    // With a bound near 0 the tails lie near 1/2 and their difference from it
    // keeps few digits: the probabilities from 0 to each bound instead (below
    // df 1E-10 every tail lies within about df of 1/2).
    // Below 1 df with both central masses at most 1/4 (both tails near 1/2)
    // likewise, from CentralSmallShape.
    const bool centralsSmall = Lt(df, One()) && !IsError(CentralSmallShape(lower, df)) &&
                               !IsError(CentralSmallShape(upper, df));
    if (SeriesHolds(lower, df) || SeriesHolds(upper, df) || Lt(df, TinyDf()) || centralsSmall) {
        const Cell p = Sub(SignedCentral(upper, df), SignedCentral(lower, df));
        if (IsError(p)) return ErrorOf(p);
        if (Gt(Abs(p), One())) return kErrMath;
        return Store(&r->c6, p);
    }
    const bool sameSide = Gt(Mul(Half(), lower), Zero()) == Gt(Mul(Half(), upper), Zero());
    if (sameSide && FarOut(lower, df) && FarOut(upper, df)) {
        const bool ascending = Lt(Abs(lower), Abs(upper));
        const Cell p = FarPair(ascending ? lower : upper, ascending ? upper : lower, df);
        if (IsError(p)) return ErrorOf(p);
        // From the nearer bound to the farther one is positive on the upper side.
        const bool positive = Gt(upper, lower);
        return Store(&r->c6, positive ? p : Neg(p));
    }
    const Cell tb = CdTail(upper, df);
    if (IsError(tb)) return ErrorOf(tb);
    const Cell one = One();
    if (Eq(Neg(lower), upper)) {
        const Cell p = Sub(one, Mul(Two(), tb));
        return Store(&r->c6, Gt(lower, upper) ? Neg(p) : p);
    }
    const Cell ta = CdTail(lower, df);
    if (IsError(ta)) return ErrorOf(ta);
    const bool lowerNotPositive = Le(lower, Zero()), upperNotPositive = Le(upper, Zero());
    Cell p{};
    if (lowerNotPositive && upperNotPositive)
        p = Sub(tb, ta);
    else if (!lowerNotPositive && !upperNotPositive)
        p = Sub(ta, tb);
    else if (lowerNotPositive)
        p = Sub(Sub(one, ta), tb);
    else
        p = Neg(Sub(Sub(one, ta), tb));
    if (IsError(p) || Gt(Abs(p), one)) return kErrMath;
    return Store(&r->c6, p);
}

int InvStudentT(std::int32_t, TDistRecord* r)
{
    using namespace t_distributions;
    if (const int rc = CheckPositive(&r->c4)) return rc;
    if (const int rc = CheckProbability(&r->c3)) return rc;
    // The level is the user's own: 1 - level is not noise-cleaned, so that
    // only the level 1 has no tail (0.9999999999992 leaves 4E-13).
    const Cell q = Mul(Half(), real_cell::Of(RealSubtract, One(), r->c3));
    Cell t{};
    InvStudentTTail(&q, &r->c3, &r->c4, &t);
    if (const int rc = CheckNonNegative(&t)) return rc;
    Store(&r->c7, Neg(t));
    return Store(&r->c8, t);
}

int ChiSquarePd(std::int32_t, TDistRecord* r)
{
    using namespace t_distributions;
    if (const int rc = CheckPositiveInteger(&r->c3)) return rc;
    const Cell x = r->c0;
    if (Le(x, Zero())) return Store(&r->c4, Zero());
    const Cell half = Half();
    const Cell h = Mul(r->c3, half);
    if (Gt(r->c3, Int(200))) return ChiSquareSaddle(x, r->c3, &r->c4);
    Cell ln2{}, lg{};
    RealLn2(&ln2);
    LogGamma(&h, &lg);
    const Cell l = Sub(Sub(Add(Mul(Neg(h), ln2), Mul(Sub(h, One()), Ln(x))), Mul(x, half)), lg);
    Store(&r->c4, Exp(l));
    return CheckNonNegative(&r->c4);
}

int ChiSquareCd(std::int32_t, TDistRecord* r)
{
    using namespace t_distributions;
    if (const int rc = CheckPositiveInteger(&r->c3)) return rc;
    const Cell zero = Zero();
    const Cell lower = Lt(r->c1, zero) ? zero : r->c1;
    const Cell upper = Lt(r->c2, zero) ? zero : r->c2;
    if (Eq(lower, upper)) return Store(&r->c5, zero);
    if (Gt(lower, zero) && Gt(upper, zero)) {
        // A narrow interval: its mass from the density, where the two
        // tails of the bounds lie close together and cancel.
        const bool increasing = Lt(lower, upper);
        const Cell narrow = NarrowChiSquareMass(increasing ? lower : upper, increasing ? upper : lower, r->c3);
        if (!IsError(narrow) && !Gt(narrow, One())) return Store(&r->c5, increasing ? narrow : Neg(narrow));
    }
    const Cell h = Mul(r->c3, Half());
    const Cell xl = Mul(lower, Half()), xu = Mul(upper, Half());
    const Cell fraction = Add(h, One());
    auto tail = [&](const Cell& v, bool upperTail) {
        Cell t{};
        return *ChiSquareGammaTail(&r->c3, &v, upperTail ? 1 : 0, &t);
    };
    if (Ge(xl, fraction) && Ge(xu, fraction)) {
        // Both bounds in the continued fraction's range, where P is 1 - Q: the
        // difference of the upper tails keeps the digits of a far tail.
        // Past about 1E50 the fraction itself overflows (at either bound),
        // where the tail is long since 0.
        const Cell ql = BeyondReach(h, xl) ? zero : tail(lower, true);
        const Cell qu = BeyondReach(h, xu) ? zero : tail(upper, true);
        Store(&r->c5, Sub(ql, qu));
    } else {
        auto below = [&](const Cell& v, const Cell&) { return Eq(v, zero) ? zero : tail(v, false); };
        const Cell above = BeyondReach(h, xu) ? One() : below(upper, xu);
        Store(&r->c5, Sub(above, below(lower, xl)));
    }
    if (IsError(r->c5) || Gt(r->c5, One())) return kErrMath;
    return 0;
}

int FDistPd(std::int32_t, TDistRecord* r)
{
    using namespace t_distributions;
    if (const int rc = CheckTwoDegrees(&r->c3, &r->c4)) return rc;
    const Cell n = r->c3, d = r->c4, x = r->c0;
    // Both df large (from 1E10, and not one of at most 1E3 against one 100
    // times as large): the binomial form with its differences exact.
    static const Cell kFar = NumberCell("1E10");
    const bool bothLarge = (Ge(n, kFar) || Ge(d, kFar)) && !OneDfLarge(n, d);
    if (Le(x, Zero())) return Store(&r->c5, Zero());
    if (bothLarge) {
        const Cell f = FDensityBothLarge(x, n, d);
        if (IsError(f)) return ErrorOf(f);
        if (const int rc = CheckNonNegative(&f)) return rc;
        return Store(&r->c5, f);
    }
    if (OneDfLarge(n, d)) {
        const Cell f = FDensityOneDfLarge(x, n, d);
        if (!IsError(f)) {
            if (const int rc = CheckNonNegative(&f)) return rc;
            return Store(&r->c5, f);
        }
    }
    if (Ge(n, kFar) || Ge(d, kFar)) return kErrMath;
    // From 200 degrees of freedom on the logarithms below are large and
    // their difference loses digits.
    if (Gt(Add(n, d), Int(200))) return FSaddle(x, n, d, &r->c5);
    const Cell hn = Mul(n, Half()), hd = Mul(d, Half());
    Cell lb{};
    LogBeta(&hn, &hd, &lb);
    if (Ge(x, FarX())) {
        // n·x may leave the number range: ln(d + nx) as ln n + ln x + ln(1 + d/(nx)),
        // and the terms in ln x gathered before they are formed.
        Cell a = Sub(Mul(hd, Ln(Div(d, n))), lb);
        a = Sub(a, Mul(Add(hd, One()), Ln(x)));
        a = Sub(a, Mul(Add(hn, hd), LnOnePlus(Div(Div(d, n), x))));
        return Store(&r->c5, Exp(a));
    }
    Cell a = Sub(Add(Mul(hn, Ln(n)), Mul(hd, Ln(d))), lb);
    a = Add(a, Mul(Sub(hn, One()), Ln(x)));
    a = Sub(a, Mul(Add(hn, hd), Ln(Add(d, Mul(n, x)))));
    const Cell p = Exp(a);
    if (const int rc = CheckNonNegative(&p)) return rc;
    return Store(&r->c5, p);
}

int FDistCd(std::int32_t, TDistRecord* r)
{
    using namespace t_distributions;
    if (const int rc = CheckTwoDegrees(&r->c3, &r->c4)) return rc;
    const Cell n = r->c3, d = r->c4;
    // From 2E6 df on the incomplete beta function's steps cost its digits:
    // only the small shape's series below (one df at most 1E3 and 1/100 of
    // the other) reaches the value.
    const bool large = Ge(n, TwoMillion()) || Ge(d, TwoMillion());
    const bool bothLarge = large && !OneDfLarge(n, d) && BothDfLarge(n, d);
    const bool oneLarge = OneDfLarge(n, d) || OneDfBetween(n, d);
    if (large && !oneLarge && !bothLarge) return kErrMath;
    const Cell zero = Zero();
    r->c6 = zero;
    Cell lower = r->c1, upper = r->c2;
    bool negative = false;
    if (!Lt(lower, upper)) {
        if (Eq(lower, upper)) return 0;
        std::swap(lower, upper);
        negative = true;
    }
    if (Le(upper, zero)) return 0;
    if (Lt(lower, zero)) lower = zero;
    // A narrow interval: its mass from the density, where the tails of its
    // bounds lie close together and their difference loses its digits.
    if (Gt(lower, zero)) {
        const Cell narrow = NarrowFMass(lower, upper, n, d);
        if (!IsError(narrow) && !Gt(narrow, One())) return Store(&r->c6, negative ? Neg(narrow) : narrow);
    }
    if (large) {
        Cell p = bothLarge ? FCdBothLarge(lower, upper, n, d) : FCdOneDfLarge(lower, upper, n, d);
        // Tails near 1 whose rounding leaves their difference past 1 are
        // taken as no value too.
        if ((IsError(p) && ErrorOf(p) == kErrMath) || (!IsError(p) && CheckProbability(&p) != 0))
            p = FMassBeyondFarTail(lower, upper, n, d);
        if (IsError(p) && ErrorOf(p) == kErrMath) p = FByT(lower, upper, n, d);
        if (IsError(p)) return ErrorOf(p);
        if (const int rc = CheckProbability(&p)) return rc;
        return Store(&r->c6, negative ? Neg(p) : p);
    }
    Cell wl{}, w1l{}, wu{}, w1u{};
    if (const int rc = FUpperAndLower(lower, n, d, &wl, &w1l)) return rc;
    if (const int rc = FUpperAndLower(upper, n, d, &wu, &w1u)) return rc;
    const Cell p = Le(wl, Half()) ? Sub(wl, wu) : Sub(w1u, w1l);
    if (const int rc = CheckProbability(&p)) return rc;
    return Store(&r->c6, negative ? Neg(p) : p);
}
