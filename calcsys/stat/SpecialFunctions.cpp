// Special functions: erf and erfc by rational approximations in three ranges,
// the inverse error function, ln Γ, the regularised incomplete gamma function
// (series and continued fraction), ln B and the regularised incomplete beta
// function. Every step is one real operation of the value cells.
#include "calcsys/stat/SpecialFunctions.h"

#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/SpecialFunctionTable.h"

#include <initializer_list>

namespace special_functions {

namespace {

using namespace dist_cell_math;

const Cell& K(SpecialConstant id) { return SpecialConstantCell(id); }

// The first error operand, copied into out; true when there was one.
bool PassFirstError(std::initializer_list<const oneside_bcd*> args, oneside_bcd* out)
{
    for (const oneside_bcd* a : args) {
        if (IsError(*a)) {
            *out = ErrorCell(ValueErrorCode(a));
            return true;
        }
    }
    return false;
}

// ((((c[n]·u + c[0])·u + c[1])·u + ...)·u + c[n-1]
Cell LeadingPolynomial(const Cell& u, SpecialConstant first, int n)
{
    Cell p = K(static_cast<SpecialConstant>(first + n));
    for (int i = 0; i < n; ++i) p = Add(Mul(p, u), K(static_cast<SpecialConstant>(first + i)));
    return p;
}

// (((u + c[0])·u + c[1])·u + ...) + c[n-1]
Cell MonicPolynomial(const Cell& u, SpecialConstant first, int n)
{
    Cell q = Add(u, K(first));
    for (int i = 1; i < n; ++i) q = Add(Mul(q, u), K(static_cast<SpecialConstant>(first + i)));
    return q;
}

Cell ErfSmall(const Cell& x)
{
    const Cell y = Mul(x, x);
    return Div(Mul(x, LeadingPolynomial(y, kErfA0, 4)), MonicPolynomial(y, kErfB0, 4));
}

// erfc(u) for u >= 0.5 (0 from 16 on).
Cell ErfcOfMagnitude(const Cell& x, const Cell& u)
{
    static const Cell kFour = Int(4), kSixteen = Int(16);
    if (Lt(u, kFour)) {
        const Cell p = LeadingPolynomial(u, kErfC0, 8);
        const Cell q = MonicPolynomial(u, kErfD0, 8);
        return Div(Mul(Exp(Neg(Mul(u, u))), p), q);
    }
    if (Lt(u, kSixteen)) {
        const Cell w = Div(One(), Mul(x, x));
        const Cell p = LeadingPolynomial(w, kErfP0, 5);
        const Cell q = MonicPolynomial(w, kErfQ0, 5);
        return Div(Mul(Exp(Neg(Mul(x, x))), Sub(K(kInvSqrtPi), Div(Mul(w, p), q))), u);
    }
    return Zero();
}

// The tail formula of the inverse: ((c3·z + c2)·z + c1)·z + c0 over (d1·z + d0)·z + 1.
Cell InverseTail(const Cell& z)
{
    const Cell n = Add(Mul(Add(Mul(Add(Mul(K(kInvC3), z), K(kInvC2)), z), K(kInvC1)), z), K(kInvC0));
    const Cell d = Add(Mul(Add(Mul(K(kInvD1), z), K(kInvD0)), z), One());
    return Div(n, d);
}

Cell InverseCentral(const Cell& y)
{
    const Cell z = Mul(y, y);
    const Cell n = Add(Mul(Add(Mul(Add(Mul(K(kInvA3), z), K(kInvA2)), z), K(kInvA1)), z), K(kInvA0));
    const Cell d = Add(Mul(Add(Mul(Add(Mul(Add(Mul(K(kInvB3), z), K(kInvB2)), z), K(kInvB1)), z), K(kInvB0)), z),
                       One());
    return Div(Mul(y, n), d);
}

Cell Erf(const Cell& x)
{
    Cell r{};
    return *ErfOrErfc(&x, 0, &r);
}

Cell LnGamma(const Cell& x)
{
    Cell r{};
    return *LogGamma(&x, &r);
}

Cell RegGamma(const Cell& a, const Cell& x, bool upper)
{
    const bool series = Lt(x, Add(a, One()));
    Cell l{}, s{};
    if (series) {
        l = LnGamma(Add(a, One()));
        LowerGammaSeries(&a, &x, &s);
    } else {
        l = LnGamma(a);
        UpperGammaFraction(&a, &x, &s);
    }
    const Cell e = upper ? Sub(Sub(Mul(a, Ln(x)), x), l) : Sub(Add(Neg(x), Mul(a, Ln(x))), l);
    const Cell f = Mul(Exp(e), s);
    if (series) return upper ? Sub(One(), f) : f;
    return upper ? f : Sub(One(), f);
}

// The argument checks of the incomplete beta function, in their order.
bool BetaArgumentsRefused(const Cell& a, const Cell& b, const Cell& x, const Cell& y)
{
    static const Cell kSumTolerance = Mul(Int(3), NumberCell("5E-14"));
    const Cell zero = Zero(), one = One(), half = Half();
    if (Lt(a, zero) || Lt(b, zero) || (Eq(a, zero) && Eq(b, zero)) || Lt(x, zero) || Gt(x, one)) return true;
    const bool yFault = Lt(y, zero) || Gt(y, one);
    if (Gt(Abs(Sub(Sub(Add(x, y), half), half)), kSumTolerance)) return true;
    if (Eq(x, zero) && Eq(a, zero)) return true;
    if (Eq(y, zero) && Eq(b, zero)) return true;
    return yFault;
}

// The even/odd continued fraction of I_x(a, b); false with the error in *fault.
// Given y = 1 - x (y not null, for b <= 1), the first denominator
// 1 - (a + b)x/(a + 1) and each 1 + d of the odd step, which for a large a
// and x near 1 are small differences of values near 1, are formed from y
// without a difference:
// ((1 - b) + (a + b)y)/(a + 1) and y + x(a(1 - b + 2m) + m(2 - b + 3m))/((a + 2m)(a + 1 + 2m)).
// The steps then stop at 1E-13 rather than 7.5E-12.
bool BetaFraction(const Cell& a, const Cell& b, const Cell& x, const Cell* y, Cell* az, Cell* fault)
{
    static const Cell kTolerance = NumberCell("7.5E-12");
    static const Cell kFineTolerance = NumberCell("1E-13");
    const Cell one = One();
    const Cell qab = Add(a, b), qap = Add(a, one), qam = Sub(a, one);
    const Cell& tolerance = y ? kFineTolerance : kTolerance;
    Cell am = one, bm = one, aold = Zero();
    Cell bz = y ? Div(Add(Sub(one, b), Mul(qab, *y)), qap) : Sub(one, Div(Mul(qab, x), qap));
    *az = one;
    for (int m = 1; m <= 500 && Gt(Abs(Sub(*az, aold)), Mul(tolerance, Abs(*az))); ++m) {
        const Cell em = Int(static_cast<std::int16_t>(m)), tem = Int(static_cast<std::int16_t>(2 * m));
        Cell d = Mul(Div(Div(Mul(em, Sub(b, em)), Add(qam, tem)), Add(a, tem)), x);
        const Cell ap = Add(*az, Mul(d, am));
        const Cell bp = Add(bz, Mul(d, bm));
        Cell app{}, bpp{};
        if (y) {
            const Cell top = Add(Mul(a, Add(Sub(one, b), tem)), Mul(em, Add(Sub(Two(), b), Mul(Int(3), em))));
            const Cell e = Add(*y, Mul(x, Div(top, Mul(Add(a, tem), Add(qap, tem)))));
            app = Add(Mul(e, *az), Mul(d, am));
            bpp = Add(Mul(e, bz), Mul(d, bm));
        } else {
            d = Mul(Div(Mul(Neg(Div(Add(a, em), Add(a, tem))), Add(qab, em)), Add(qap, tem)), x);
            app = Add(ap, Mul(d, *az));
            bpp = Add(bp, Mul(d, bz));
        }
        aold = *az;
        // The next quotients would leave the number range.
        Cell bound{};
        if (Lt(bpp, one) && Gt(Abs(app), Mul(*RealBound(&bound), bpp))) {
            *fault = ErrorCell(kErrMath);
            return false;
        }
        am = Div(ap, bpp);
        bm = Div(bp, bpp);
        *az = Div(app, bpp);
        bz = one;
        if (BreakPressed()) {
            *fault = ErrorCell(kErrBreak);
            return false;
        }
    }
    return true;
}

} // namespace

} // namespace special_functions

oneside_bcd* ErfOrErfc(const oneside_bcd* x, std::int32_t flag, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({x}, out)) return out;
    const Cell u = Abs(*x);
    if (Lt(u, Half())) {
        const Cell r = ErfSmall(*x);
        *out = flag == 0 ? r : Sub(One(), r);
        return out;
    }
    const Cell e = ErfcOfMagnitude(*x, u);
    const bool nonNegative = Ge(*x, Zero());
    if (flag == 0)
        *out = nonNegative ? Sub(One(), e) : Sub(e, One());
    else
        *out = nonNegative ? e : Sub(Two(), e);
    return out;
}

oneside_bcd* Erfc(const oneside_bcd* x, oneside_bcd* out) { return ErfOrErfc(x, 1, out); }

oneside_bcd* InverseErf(const oneside_bcd* y, const oneside_bcd* p, std::int32_t mode, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({y}, out)) return out;
    static const Cell kSeven = NumberCell("0.7");
    static const Cell kFar = NumberCell("2E-3");
    const Cell k = K(kTwoOverSqrtPi);
    Cell x{};
    if (Lt(Abs(*y), kSeven)) {
        x = InverseCentral(*y);
        for (int step = 0; step < 2; ++step)
            x = Sub(x, Div(Sub(Erf(x), *y), Mul(k, Exp(Neg(Mul(x, x))))));
        *out = x;
        return out;
    }
    // The tail w = erfc(|x|): 1 - y, or twice the caller's tail probability,
    // which avoids the cancellation in 1 + y. Neither difference is
    // noise-cleaned: a level such as 0.9999999999992 leaves 8E-13, not 0.
    const bool upper = Ge(*y, kSeven);
    Cell w{}, half{};
    if (upper) {
        w = real_cell::Of(RealSubtract, One(), *y);
        half = Div(w, Two());
    } else {
        half = (mode == -1 || mode == 1) ? *p : Div(real_cell::Of(RealAdd, One(), *y), Two());
        w = Mul(Two(), half);
    }
    x = InverseTail(Sqrt(Neg(Ln(half))));
    if (!upper) x = Neg(x);
    // The Newton steps on erf(x) = y keep only the digits of w that y holds:
    // below w = 2E-3 they are taken on erfc(|x|) = w itself instead, which
    // keeps all of them however far the tail (four steps, as the start keeps
    // only 3 or 4 digits far out).
    const bool far = Lt(w, kFar);
    for (int step = 0; step < (far ? 4 : 2); ++step) {
        const Cell slope = Mul(k, Exp(Neg(Mul(x, x))));
        if (far) {
            const Cell magnitude = upper ? x : Neg(x);
            Cell e{};
            // (erfc - w) / slope as (erfc / w - 1) · (w / slope): near 1E-99
            // the difference itself would leave the number range.
            const Cell excess = real_cell::Of(RealSubtract, Div(*Erfc(&magnitude, &e), w), One());
            const Cell delta = Mul(excess, Div(w, slope));
            x = real_cell::Of(upper ? RealAdd : RealSubtract, x, delta);
        } else {
            x = Sub(x, Div(Sub(Erf(x), *y), slope));
        }
    }
    *out = x;
    return out;
}

oneside_bcd* LogGamma(const oneside_bcd* x, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({x}, out)) return out;
    static const Cell kNineHalf = NumberCell("9.5");
    const Cell t = Add(*x, kNineHalf);
    Cell s = One();
    for (int i = 1; i <= 10; ++i)
        s = Add(s, Div(K(static_cast<SpecialConstant>(kGammaC1 + i - 1)), Add(*x, Int(static_cast<std::int16_t>(i)))));
    Cell sqrt2Pi{};
    RealSqrt2Pi(&sqrt2Pi);
    *out = Add(Sub(Mul(Add(*x, Half()), Ln(t)), t), Ln(Div(Mul(sqrt2Pi, s), *x)));
    return out;
}

oneside_bcd* LowerGammaSeries(const oneside_bcd* a, const oneside_bcd* x, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({a, x}, out)) return out;
    static const Cell kEpsilon = NumberCell("5E-16");
    Cell t = One(), s = One();
    for (int n = 1; n < 500; ++n) {
        const Cell r = Div(*x, Add(*a, Int(static_cast<std::int16_t>(n))));
        const Cell previous = t;
        t = Mul(t, r);
        s = Add(s, t);
        if (Lt(previous, Mul(kEpsilon, Sub(One(), r)))) break;
    }
    *out = s;
    return out;
}

oneside_bcd* UpperGammaFraction(const oneside_bcd* a, const oneside_bcd* x, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({a, x}, out)) return out;
    static const Cell kEpsilon = NumberCell("5E-16");
    static const Cell kEight = Int(8);
    const Cell one = One(), zero = Zero();
    const Cell xp = Sub(Add(*x, one), *a);
    Cell u = zero, e = Mul(Sub(Sub(*x, one), *a), xp), g = Mul(Int(4), xp), f = Sub(one, *a);
    Cell r = zero, t = one, s = one;
    for (int k = 1; k <= 100; ++k) {
        const Cell previous = t;
        u = Add(u, f);
        e = Add(e, g);
        g = Add(g, kEight);
        f = Add(f, Two());
        const Cell c = Mul(u, Add(one, r));
        r = Div(c, Sub(e, c));
        t = Mul(r, t);
        s = Add(s, t);
        // For a whole-number a the factor u is 0 at k = a: from there every
        // term is exactly 0 and the sum can no longer change.
        if (Eq(t, zero)) break;
        if (Gt(previous, zero) && Gt(r, zero) && Lt(previous, Mul(kEpsilon, Sub(one, r)))) break;
    }
    *out = Div(s, xp);
    return out;
}

oneside_bcd* RegGammaP(const oneside_bcd* a, const oneside_bcd* x, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({a, x}, out)) return out;
    *out = RegGamma(*a, *x, false);
    return out;
}

oneside_bcd* RegGammaQ(const oneside_bcd* a, const oneside_bcd* x, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({a, x}, out)) return out;
    *out = RegGamma(*a, *x, true);
    return out;
}

oneside_bcd* LogBeta(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({a, b}, out)) return out;
    if (Eq(*a, Half())) return LogBetaHalf(b, out);
    if (Eq(*b, Half())) return LogBetaHalf(a, out);
    *out = Sub(Add(LnGamma(*a), LnGamma(*b)), LnGamma(Add(*a, *b)));
    return out;
}

oneside_bcd* LogBetaHalf(const oneside_bcd* a, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({a}, out)) return out;
    static const Cell kTiny = NumberCell("1E-15");
    const Cell a2 = Mul(Two(), *a);
    if (Le(a2, kTiny)) {
        *out = Neg(Ln(*a));
    } else if (Gt(a2, Int(30))) {
        // The asymptotic series -½ ln a + 1/(8a) - 1/(192a³) + ...
        const Cell y = Div(One(), a2);
        const Cell w = Mul(y, y);
        Cell s = Mul(Int(-4340), w);
        s = Mul(Add(s, Int(765)), w);
        s = Mul(Sub(s, Int(252)), w);
        s = Mul(Add(s, Int(210)), w);
        s = Mul(Sub(s, Int(1260)), y);
        *out = Add(K(kLnSqrtPi), Div(Add(s, Mul(Int(2520), Ln(*a))), Int(-5040)));
    } else {
        *out = Add(Sub(LnGamma(*a), LnGamma(Add(*a, Half()))), K(kLnSqrtPi));
    }
    return out;
}

namespace special_functions {

namespace {

// I_x(a, b) into *w and 1 - I_x(a, b) into *w1; lnX and lnY are ln x and
// ln y from the caller (both null: formed here from x and y).
oneside_bcd* IncompleteBeta(const Cell& a, const Cell& b, const Cell& x, const Cell& y, const Cell* lnX,
                            const Cell* lnY, oneside_bcd* w, oneside_bcd* w1)
{
    if (BetaArgumentsRefused(a, b, x, y)) {
        *w = ErrorCell(kErrMath);
        return w;
    }
    const Cell zero = Zero(), one = One();
    if (Eq(x, zero) || Eq(b, zero)) {
        *w = zero;
        *w1 = one;
        return w;
    }
    if (Eq(y, zero) || Eq(a, zero)) {
        *w = one;
        *w1 = zero;
        return w;
    }
    const bool swapped = !Lt(x, Div(Add(a, one), Add(Add(a, b), Two())));
    const Cell& wa = swapped ? b : a;
    const Cell& wb = swapped ? a : b;
    const Cell& wx = swapped ? y : x;
    const Cell& wy = swapped ? x : y;
    const bool given = lnX && lnY;
    // From b = 1 up the forms on y would themselves subtract (1 - b is
    // negative); there 1 - (a + b)x/(a + 1) does not cancel.
    const bool fine = given && !Gt(wb, one);
    Cell az{}, fault{};
    if (!BetaFraction(wa, wb, wx, fine ? &wy : nullptr, &az, &fault)) {
        *w = fault;
        return w;
    }
    Cell lb{};
    LogBeta(&wa, &wb, &lb);
    const Cell lx = given ? (swapped ? *lnY : *lnX) : Ln(wx);
    const Cell ly = given ? (swapped ? *lnX : *lnY) : Ln(wy);
    const Cell bt = Exp(Sub(Sub(Add(Mul(wa, lx), Mul(wb, ly)), Ln(wa)), lb));
    const Cell v = Mul(bt, az);
    const Cell rest = Sub(one, v);
    *w = swapped ? rest : v;
    *w1 = swapped ? v : rest;
    return w;
}

} // namespace

} // namespace special_functions

oneside_bcd* RegIncompleteBeta(const oneside_bcd* a, const oneside_bcd* b, const oneside_bcd* x,
                               const oneside_bcd* y, oneside_bcd* w, oneside_bcd* w1)
{
    using namespace special_functions;
    if (PassFirstError({a, b, x, y}, w)) return w;
    return IncompleteBeta(*a, *b, *x, *y, nullptr, nullptr, w, w1);
}

oneside_bcd* RegIncompleteBetaWithLogs(const oneside_bcd* a, const oneside_bcd* b, const oneside_bcd* x,
                                       const oneside_bcd* y, const oneside_bcd* lnX, const oneside_bcd* lnY,
                                       oneside_bcd* w, oneside_bcd* w1)
{
    using namespace special_functions;
    if (PassFirstError({a, b, x, y}, w)) return w;
    return IncompleteBeta(*a, *b, *x, *y, lnX, lnY, w, w1);
}
