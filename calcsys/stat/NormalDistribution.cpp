// The normal distribution: the density with its far-tail cut-off, the
// probability between two bounds from erf and erfc terms chosen so that
// nothing cancels, and the inverse with its clamps at ±9.99E+99.
#include "calcsys/stat/NormalDistribution.h"

#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/SpecialFunctionTable.h"
#include "calcsys/stat/SpecialFunctions.h"
#include "calcsys/stat/TestChecks.h"

#include <utility>

namespace normal_distribution {

namespace {

using namespace dist_cell_math;

Cell SignedBound(bool positive) { return positive ? Bound() : NegBound(); }

bool BeyondCutOff(const Cell& x, const Cell& sigma, const Cell& mu)
{
    const Cell sixteen = Int(16);
    if (Lt(sigma, sixteen)) {
        // Halves, so that the difference cannot overflow.
        const Cell half = Half();
        return Gt(Abs(Sub(Mul(x, half), Mul(mu, half))), Mul(Two(), Mul(Mul(sigma, sixteen), Sqrt2())));
    }
    return Gt(Abs(Sub(Div(x, sigma), Div(mu, sigma))), Mul(sixteen, Sqrt2()));
}

// (v - mu)/sigma where v - mu itself lies below the number range (v and mu
// distinct and both below 1E-85): the two scaled by 1E99, exact in decimal,
// keep their difference, which sigma·1E99 then divides (a sigma too large
// for that leaves the quotient below the range: 0). An error value where
// the difference is in the range, or v and mu are equal.
Cell TinyDifferenceOver(const Cell& v, const Cell& mu, const Cell& sigma)
{
    static const Cell kScale = NumberCell("1E99"), kTiny = NumberCell("1E-85");
    const Cell d = real_cell::Of(RealSubtract, v, mu);
    if ((!IsZero(d) && !IsError(d)) || Eq(v, mu) || !Lt(Abs(v), kTiny) || !Lt(Abs(mu), kTiny))
        return ErrorCell(kErrMath);
    const Cell scaled = real_cell::Of(RealSubtract, Mul(v, kScale), Mul(mu, kScale)), s = Mul(sigma, kScale);
    return IsError(s) ? Zero() : Div(scaled, s);
}

// (v - mu)/sigma. A quotient that leaves the number range (a bound of ±1E99
// with a small sigma) lies far beyond the cut-off of ±16√2: the bound
// ±9.99E99 of its sign stands for it.
Cell Standardised(const Cell& v, const Cell& sigma, const Cell& mu)
{
    // Within 1E-3·|mu| of mu, v - mu first: v/sigma - mu/sigma would round
    // each quotient before their difference cancels.
    static const Cell kNear = NumberCell("1E-3");
    const Cell tiny = TinyDifferenceOver(v, mu, sigma);
    if (!IsError(tiny)) return tiny;
    const Cell d = real_cell::Of(RealSubtract, v, mu);
    const bool near = !IsError(d) && Lt(Abs(d), Mul(kNear, Abs(mu)));
    const Cell z = near              ? Div(d, sigma)
                   : Lt(sigma, One()) ? Div(Sub(v, mu), sigma)
                                      : Sub(Div(v, sigma), Div(mu, sigma));
    if (!IsError(z) || IsError(v) || IsError(mu)) return z;
    const Cell half = Half();
    return SignedBound(Gt(Sub(Mul(v, half), Mul(mu, half)), Zero()));
}

// (x - mu)/(sigma·√2) for the density: x - mu exact (a noise-cleaned
// difference drops a deviation below 1E-12 of x, which is the whole of it
// when sigma is as small), or by halves where the difference leaves the
// number range; sigma·√2 leaves it from sigma 7.07E99 on (then /sigma/√2).
Cell Deviation(const Cell& x, const Cell& mu, const Cell& sigma)
{
    const Cell tiny = TinyDifferenceOver(x, mu, sigma);
    if (!IsError(tiny)) return Div(tiny, Sqrt2());
    const Cell scale = Mul(sigma, Sqrt2());
    const Cell d = real_cell::Of(RealSubtract, x, mu);
    if (!IsError(d)) return IsError(scale) ? Div(Div(d, sigma), Sqrt2()) : Div(d, scale);
    const Cell half = Half();
    return Mul(Div(Div(Sub(Mul(x, half), Mul(mu, half)), sigma), Sqrt2()), Two());
}

// The erf and erfc terms of one end: e = erf(v) for |v| <= 0.5, else E = erfc(|v|).
struct EndTerms {
    Cell v;
    Cell e() const { Cell r{}; return *ErfOrErfc(&v, 0, &r); }
    Cell E() const { const Cell u = Abs(v); Cell r{}; return *Erfc(&u, &r); }
};

// erf(b) - erf(a) for a <= b from the terms, by the rows of a and the columns of b.
Cell ErfDifference(const Cell& a, const Cell& b)
{
    const Cell m16 = Int(-16), p16 = Int(16), half = Half(), mhalf = Neg(Half());
    const Cell one = One(), two = Two();
    const EndTerms pa{a}, pb{b};
    const int row = Le(a, m16) ? 0 : Lt(a, mhalf) ? 1 : Le(a, half) ? 2 : 3;
    const int col = Lt(b, mhalf) ? 0 : Le(b, half) ? 1 : Lt(b, p16) ? 2 : 3;
    switch (row * 4 + col) {
    case 0: return pb.E();
    case 1: return Add(pb.e(), one);
    case 2: return Sub(two, pb.E());
    case 3: return two;
    case 4: return Sub(pb.E(), pa.E());
    case 5: return Add(one, Sub(pb.e(), pa.E()));
    case 6: return Sub(two, Add(pb.E(), pa.E()));
    case 7: return Sub(two, pa.E());
    case 9: return Sub(pb.e(), pa.e());
    case 10: return Sub(one, Add(pb.E(), pa.e()));
    case 11: return Sub(one, pa.e());
    case 14: return Sub(pa.E(), pb.E());
    case 15: return pa.E();
    default: return ErrorCell(kErrMath); // a above b cannot reach here
    }
}

// (erf(m + h) - erf(m - h))/2 for a narrow interval (h at most 1E-3 and
// h·(1 + |m|) <= 0.05):
// (2/√π)·e^(-m²)·h·Σ H_2k(m)·h^2k/((2k + 1)(2k)!), H the Hermite polynomials,
// each term at most 1/100 of the one before. The difference of two erf
// values would keep only the digits their width leaves of 14.
Cell NarrowErfDifference(const Cell& m, const Cell& h)
{
    static const Cell kStop = NumberCell("1E-17");
    const Cell two = Two(), h2 = Mul(h, h), twoM = Mul(two, m);
    Cell previous = One(), current = twoM; // H_0 and H_1
    Cell coefficient = One(), sum = One();
    for (std::int16_t k = 1; k < 30; ++k) {
        const std::int16_t odd = static_cast<std::int16_t>(2 * k - 1), even = static_cast<std::int16_t>(2 * k);
        // H_2k from H_2k-2 and H_2k-1.
        const Cell h2k = Sub(Mul(twoM, current), Mul(Int(odd), Mul(two, previous)));
        previous = h2k;
        current = Sub(Mul(twoM, h2k), Mul(Int(even), Mul(two, current)));
        coefficient = Div(Mul(coefficient, h2), Int(static_cast<std::int16_t>(odd * even)));
        const Cell term = Div(Mul(h2k, coefficient), Int(static_cast<std::int16_t>(even + 1)));
        sum = Add(sum, term);
        if (k >= 2 && !Gt(Abs(term), Mul(kStop, Abs(sum)))) break;
    }
    const Cell front = Mul(Mul(SpecialConstantCell(kTwoOverSqrtPi), h), sum);
    return Exp(Sub(Ln(front), Mul(m, m)));
}

// ln of the half width (upper - lower)/(2√2·sigma) of an interval, for a
// half width below the number range. A width itself below the range comes
// from the bounds scaled by 1E99 (exact in decimal): distinct 15-digit bounds
// that close lie below 1E-85, so the scaled ones and their difference stay
// in the range and exact.
Cell LnHalfWidth(const Cell& lower, const Cell& upper, const Cell& sigma)
{
    static const Cell kScale = NumberCell("1E99");
    Cell width = real_cell::Of(RealSubtract, upper, lower);
    Cell lnScale = Zero();
    if (IsError(width) || IsZero(width)) {
        width = real_cell::Of(RealSubtract, Mul(upper, kScale), Mul(lower, kScale));
        lnScale = Ln(kScale);
    }
    if (IsError(width) || !Gt(width, Zero())) return ErrorCell(kErrMath);
    return Sub(Sub(Sub(Ln(width), lnScale), Ln(Mul(Two(), Sqrt2()))), Ln(sigma));
}

// One end of the inverse: mu ± offset, or the clamp with the sign of the
// half-sum when the sum would leave the number range.
int PlaceEnd(oneside_bcd* cell, const Cell& mu, const Cell& offset, bool plus)
{
    const Cell half = Half();
    const Cell hm = Mul(mu, half), ho = Mul(offset, half);
    const Cell halfSum = plus ? Add(hm, ho) : Sub(hm, ho);
    // From 9.99E99 on the sum itself decides: a result up to the range's top
    // 9.99999999999999E99 is shown, one beyond it is the clamp.
    // (The noise-cleaning rounds 9.99999999999999E99 up past the range: the
    // sum as formed there.)
    const Cell raw = plus ? Add(mu, offset) : Sub(mu, offset);
    const Cell cleaned = Clean(raw);
    const Cell sum = IsError(cleaned) ? raw : cleaned;
    if (Ge(Abs(halfSum), Mul(Bound(), half)) && IsError(sum))
        *cell = SignedBound(Gt(halfSum, Zero()));
    else
        *cell = sum;
    return ErrorOf(*cell);
}

} // namespace

} // namespace normal_distribution

int NormalPd(std::int32_t, NormalDistRecord* r)
{
    using namespace normal_distribution;
    if (const int rc = CheckPositive(&r->c4)) return rc;
    const Cell x = r->c0, sigma = r->c4, mu = r->c5;
    Cell p = Zero();
    if (!BeyondCutOff(x, sigma, mu)) {
        Cell sqrt2Pi{};
        RealSqrt2Pi(&sqrt2Pi);
        const Cell v = Deviation(x, mu, sigma);
        const Cell e = Exp(Neg(Mul(v, v))), scale = Mul(sigma, sqrt2Pi);
        // sigma·√(2π) leaves the range from sigma 4E99 on: e/sigma first there.
        p = IsError(scale) ? Div(Div(e, sigma), sqrt2Pi) : Div(e, scale);
        // With a small sigma e^(-v²) can leave the number range below where
        // the density does not: the exponent and ln of the divisor in one.
        if (IsZero(e) && Lt(scale, One())) p = Exp(Sub(Neg(Mul(v, v)), Ln(scale)));
    }
    r->c6 = Clean(p);
    return CheckNonNegative(&r->c6);
}

int NormalCd(std::int32_t, NormalDistRecord* r)
{
    using namespace normal_distribution;
    if (const int rc = CheckPositive(&r->c4)) return rc;
    const Cell sigma = r->c4, mu = r->c5;
    Cell za = Standardised(r->c1, sigma, mu), zb = Standardised(r->c2, sigma, mu);
    if (IsError(za)) return ErrorOf(za);
    if (IsError(zb)) return ErrorOf(zb);
    r->c10 = Clean(za);
    r->c11 = Clean(zb);
    r->c7 = Zero();
    // Bounds whose standardised values round equal still bound an interval:
    // the narrow series below takes its width from the bounds themselves.
    if (Eq(r->c1, r->c2)) return 0;
    Cell factor = Half();
    if (Gt(r->c1, r->c2)) {
        std::swap(za, zb);
        factor = Neg(factor);
    }
    const Cell a = Div(za, Sqrt2()), b = Div(zb, Sqrt2());
    if (Lt(b, Int(-16)) || Gt(a, Int(16))) return 0;
    // A narrow interval: its half width from the bounds themselves (the
    // difference of erf values keeps 11 digits or more from h = 1E-3 on).
    static const Cell kNarrow = NumberCell("0.05");
    const bool ascending = !Gt(r->c1, r->c2);
    const Cell width = real_cell::Of(RealSubtract, ascending ? r->c2 : r->c1, ascending ? r->c1 : r->c2);
    // width/(2√2)/sigma: 2√2·sigma leaves the range from sigma 3.5E99 on.
    // A width below the number range (bounds below 1E-85) from the scaled
    // bounds, in logs (LnHalfWidth).
    const Cell lnH = LnHalfWidth(ascending ? r->c1 : r->c2, ascending ? r->c2 : r->c1, sigma);
    const Cell direct = Div(Div(width, Mul(Two(), Sqrt2())), sigma);
    const Cell h = (IsZero(direct) || IsError(width)) && !IsError(lnH) ? Exp(lnH) : direct;
    const Cell m = Mul(Add(a, b), Half());
    static const Cell kThin = NumberCell("1E-3");
    const bool narrow = !IsError(h) && Le(h, kThin) && Le(Mul(h, Add(One(), Abs(m))), kNarrow);
    // A half width below the number range: the narrow series' first term,
    // (2/√π)·h·e^(-m²), in logs; its next terms are h² of it.
    const bool belowRange = IsZero(h) && !IsError(lnH);
    const Cell p = belowRange ? Mul(Mul(Two(), factor), Exp(Sub(Add(Ln(SpecialConstantCell(kTwoOverSqrtPi)), lnH), Mul(m, m))))
                   : narrow   ? Mul(Mul(Two(), factor), NarrowErfDifference(m, h))
                              : Mul(factor, ErfDifference(a, b));
    const Cell magnitude = Abs(p);
    if (const int rc = CheckProbability(&magnitude)) return rc;
    r->c7 = Clean(p);
    return 0;
}

int InvNormal(std::int32_t mode, NormalDistRecord* r) { return InvNormalCore(mode, r, nullptr, 0); }

int InvNormalCore(std::int32_t, NormalDistRecord* r, const oneside_bcd* override, std::int32_t flag)
{
    using namespace normal_distribution;
    if (const int rc = CheckProbability(&r->c3)) return rc;
    if (const int rc = CheckPositive(&r->c4)) return rc;
    const bool central = r->tail == 0;
    const bool given = flag == 1 && override != nullptr;
    // A tail area above 0.9999 is the other tail's area 1 - area (exact):
    // 2·area - 1 would round the last digit of the area away (0.999999999999999
    // to 1), and that digit is most of the tail 1 - y.
    static const Cell kNearOne = NumberCell("0.9999");
    const bool flipped = (r->tail == -1 || r->tail == 1) && !given && Gt(r->c3, kNearOne);
    const std::int32_t tail = flipped ? -r->tail : r->tail;
    const bool left = tail == -1;
    const Cell area = flipped ? real_cell::Of(RealSubtract, One(), r->c3) : r->c3;
    const Cell sigma = r->c4, mu = r->c5;
    Cell y{};
    std::int32_t tailMode = 0;
    if (central) {
        y = area;
    } else if (given) {
        y = *override;
    } else {
        y = Sub(Mul(Two(), area), One());
        tailMode = tail;
    }
    if (Eq(y, One())) {
        r->c8 = SignedBound(left || central);
        if (central) r->c9 = NegBound();
        return 0;
    }
    // A tail area of 0 lies beyond every value; a tiny one that leaves y at
    // -1 does not, and goes on to the tail of the inverse (a given y has no
    // area of its own).
    if (!central && (given ? Eq(y, Int(-1)) : Eq(area, Zero()))) {
        r->c8 = SignedBound(!left);
        return 0;
    }
    Cell z0{};
    InverseErf(&y, &area, tailMode, &z0);
    if (IsError(z0)) return ErrorOf(z0);
    const Cell limit = Div(Bound(), Sqrt2());
    const bool over = Ge(sigma, One()) ? Ge(Abs(z0), Div(limit, sigma)) : Ge(Abs(Mul(z0, sigma)), limit);
    if (over) {
        // Left's result has the sign of z0, Right's the opposite one.
        if (central) {
            r->c8 = Bound();
            r->c9 = NegBound();
        } else {
            const bool zPositive = Gt(z0, Zero());
            r->c8 = SignedBound(left ? zPositive : !zPositive);
        }
        return 0;
    }
    // A central area below 1E-8 gives z0 = y·√π/2, which can leave the number
    // range below (y near 1E-99) where sigma·z0 does not: y times the rest.
    static const Cell kTiny = NumberCell("1E-8");
    const bool tiny = central && Lt(Abs(y), kTiny);
    // √2·sigma leaves the range from sigma 7.07E99 on: y·√(π/2) first, then
    // sigma (or sigma·√(π/2) first for a sigma below 1, so that the product
    // does not leave the range below before the result does).
    const Cell rootHalfPi = Div(Sqrt2(), SpecialConstantCell(kTwoOverSqrtPi));
    const Cell offset = !tiny           ? Mul(Sqrt2(), Mul(sigma, z0))
                        : Ge(sigma, One()) ? Mul(Mul(y, rootHalfPi), sigma)
                                          : Mul(y, Mul(rootHalfPi, sigma));
    if (!central) return PlaceEnd(&r->c8, mu, offset, left);
    if (const int rc = PlaceEnd(&r->c8, mu, offset, true)) return rc;
    return PlaceEnd(&r->c9, mu, offset, false);
}
