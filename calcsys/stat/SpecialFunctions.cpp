// Special functions: erf and erfc by rational approximations in three ranges,
// the inverse error function, ln Γ, the regularised incomplete gamma function
// (series and continued fraction), ln B and the regularised incomplete beta
// function. Every step is one real operation of the value cells.
#include "calcsys/stat/SpecialFunctions.h"

#include "calcsys/numbers/linalg/ExactSum.h"
#include "calcsys/numbers/linalg/WideReal.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/stat/DistCellMath.h"
#include "calcsys/stat/SpecialFunctionTable.h"

#include <functional>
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

Cell RawAdd(const Cell& a, const Cell& b) { return real_cell::Of(RealAdd, a, b); }
Cell RawSub(const Cell& a, const Cell& b) { return real_cell::Of(RealSubtract, a, b); }

Cell LnOnePlus(const Cell& v)
{
    Cell r{};
    return *RealLnOnePlus(&v, &r);
}

Cell SqrtTwoPi()
{
    Cell c{};
    return *RealSqrt2Pi(&c);
}

// ln(1 - p): -p for tiny p, a 13-term series up to 0.1, else RealLn.
Cell LnOneMinus(const Cell& p)
{
    static const Cell kTiny = NumberCell("1E-85"), kTenth = NumberCell("0.1");
    const Cell one = One();
    if (Le(p, kTiny)) return Neg(p);
    if (Le(p, kTenth)) {
        Cell h = Div(p, Int(13));
        for (int k = 12; k >= 2; --k) h = Mul(Add(Div(one, Int(static_cast<std::int16_t>(k))), h), p);
        return Neg(Mul(Add(one, h), p));
    }
    // Not noise-cleaned: 1 - 0.999999999999999 is 1E-15, not 0.
    return Ln(RawSub(one, p));
}

// The significant digits of a decimal cell (15 for a fraction, which has no
// fixed count).
int SignificantDigits(const Cell& v)
{
    if (IsFraction(&v)) return 15;
    for (int k = 15; k >= 2; --k) {
        const std::uint8_t byte = v.b[k / 2 + 1];
        if ((k % 2 == 0 ? byte >> 4 : byte & 0x0F) != 0) return k;
    }
    return 1;
}

// a·b formed without rounding: at most 15 digits between them.
bool ExactProduct(const Cell& a, const Cell& b) { return SignificantDigits(a) + SignificantDigits(b) <= 15; }

// Up to 15 from ln Γ, beyond from the asymptotic series 1/(12n) - 1/(360n³) + ...
// with as many terms as 15 digits need.
Cell Stirling(const Cell& n)
{
    static const Cell s0 = NumberCell("8.33333333333333E-2"), s1 = NumberCell("2.77777777777778E-3"),
                      s2 = NumberCell("7.93650793650794E-4"), s3 = NumberCell("5.95238095238095E-4"),
                      s4 = NumberCell("8.41750841750842E-4"), lnSqrt2Pi = NumberCell("0.918938533204673"),
                      kFar = NumberCell("1E8");
    if (!Gt(n, Int(15))) return Sub(Add(Sub(LnGamma(Add(n, One())), Mul(Add(n, Half()), Ln(n))), n), lnSqrt2Pi);
    if (Gt(n, kFar)) return Div(s0, n);
    const Cell nn = Mul(n, n);
    Cell inner{};
    if (Gt(n, Int(500)))
        inner = s1;
    else if (Gt(n, Int(80)))
        inner = Sub(s1, Div(s2, nn));
    else if (Gt(n, Int(35)))
        inner = Sub(s1, Div(Sub(s2, Div(s3, nn)), nn));
    else
        inner = Sub(s1, Div(Sub(s2, Div(Sub(s3, Div(s4, nn)), nn)), nn));
    return Div(Sub(s0, Div(inner, nn)), n);
}

// Near m (|x - m| < (x + m)/10) the series 2x·Σ v^(2j+1)/(2j+1) - (x - m)
// with v = (x - m)/(x + m), whose terms fall at least by 1/100 each; else the
// terms themselves, which then cancel by at most a digit.
// d is x - m, from the caller where it can form it without a rounding of x
// or m.
Cell Deviance(const Cell& x, const Cell& m, const Cell& d)
{
    static const Cell kTenth = NumberCell("0.1");
    if (Eq(x, Zero())) return m;
    // From x + m = 9.99999999999999E99 on the sum leaves the range: its half,
    // and v = (d/2)/((x + m)/2), where x·ln(x/m) - d would cancel every digit.
    const Cell half = Half();
    const Cell raw = RawAdd(x, m);
    const bool halved = IsError(raw);
    const Cell sum = halved ? RawAdd(Mul(x, half), Mul(m, half)) : raw;
    const Cell scaled = halved ? Mul(d, half) : d;
    if (Lt(Abs(scaled), Mul(kTenth, sum))) {
        const Cell v = Div(scaled, sum), v2 = Mul(v, v);
        // v below the range's floor: the deviance is d²/(x + m) to every
        // digit (the next term is v² of it), formed in logs as 2·(d/2)²/((x + m)/2).
        if (IsZero(v) && !IsZero(scaled))
            return Exp(Add(Sub(Mul(Two(), Ln(Abs(scaled))), Ln(sum)), Ln(Two())));
        // 2·(x·v), not (2x)·v: 2x leaves the range from x = 5E99.
        Cell total = Mul(d, v), ej = Mul(Two(), Mul(x, v));
        for (int j = 1; j < 40; ++j) {
            ej = Mul(ej, v2);
            const Cell next = Add(total, Div(ej, Int(static_cast<std::int16_t>(2 * j + 1))));
            if (Eq(next, total)) break;
            total = next;
        }
        return total;
    }
    const Cell q = Div(x, m);
    const Cell lnq = IsError(q) || IsZero(q) ? Sub(Ln(x), Ln(m)) : Ln(q);
    return Add(Mul(x, lnq), Neg(d));
}

Cell Deviance(const Cell& x, const Cell& m) { return Deviance(x, m, RawSub(x, m)); }

Cell PoissonSaddle(const Cell& k, const Cell& m)
{
    if (Eq(k, Zero())) return Exp(Neg(m));
    const Cell dev = Deviance(k, m);
    if (IsError(dev)) return Zero(); // e^(-deviance) far below the number range
    const Cell l = Neg(Add(Stirling(k), dev));
    return Div(Exp(l), Mul(SqrtTwoPi(), Sqrt(k)));
}

// k - n·p without the rounding of n·p: k, n and p have 15 digits each, so
// the difference is formed exactly (ExactSum.h: at most 30 digits of n·p,
// at any distance of their powers of ten) and rounded once to 15 digits.
// Beyond n = 1E15 the rounding of n·p alone (5E-16·n·p) can pass the
// density's whole width √(n·p·q): only the exact difference then says where
// k lies.
Cell DifferenceFromProduct(const Cell& k, const Cell& n, const Cell& p)
{
    bool inexact = false;
    const WideReal d = exact_sum::SumOfProducts({wide_real::Of(k), wide_real::Of(n)},
                                                {wide_real::Int(1), wide_real::Of(Neg(p))}, &inexact);
    if (wide_real::IsError(d)) return ErrorCell(kErrMath);
    return wide_real::ToCell(d);
}

// The binomial density times e^lnFactor: the factor joins the exponent, so
// that a density below the number range times a large factor keeps its
// value. roughness, when given, takes the relative error that rounded n·p
// and n·q can cost (about 1E-15·|k - n·p|) in place of Ma ERROR.
// qIsOneMinusP: p and q are each a rounding of one ratio and its
// complement, so p + q misses 1 by up to 5E-16, which n times over would
// cost the density about n·5E-16 of itself. The difference of the smaller's
// deviance then also gives the other's, negated, as it is for p + q = 1.
// typedP: p is the user's own (q = 1 - p exactly), so k - n·p can be taken
// without the rounding of n·p.
Cell BinomialSaddle(const Cell& k, const Cell& n, const Cell& p, const Cell& q, const Cell& lnFactor = Zero(),
                    Cell* roughness = nullptr, bool qIsOneMinusP = false, bool typedP = false)
{
    static const Cell kTenth = NumberCell("0.1"), kReach = NumberCell("5E4");
    const Cell zero = Zero();
    if (Eq(p, zero)) return Eq(k, zero) ? Exp(lnFactor) : zero;
    if (Eq(q, zero)) return Eq(k, n) ? Exp(lnFactor) : zero;
    if (Eq(k, zero)) return Exp(Add(Mul(n, Lt(p, kTenth) ? LnOneMinus(p) : Ln(q)), lnFactor));
    if (Eq(k, n)) return Exp(Add(Mul(n, Lt(q, kTenth) ? LnOneMinus(q) : Ln(p)), lnFactor));
    if (Lt(k, zero) || Gt(k, n)) return zero;
    const Cell np = Mul(n, p), nq = Mul(n, q), rest = RawSub(n, k);
    // Beyond n = 1E15, n - k itself can round (up to 1E15 it has at most 15
    // digits).
    static const Cell kWhole = NumberCell("1E15");
    const bool exact = ExactProduct(n, p) && ExactProduct(n, q) && Eq(RawAdd(p, q), One()) && Le(n, kWhole);
    // Where n·p rounds, k - n·p exactly (with p + q = 1, n - k - n·q is its
    // negative): the deviances then keep their digits however far k lies
    // from n·p. Beyond n = 1E15 a rounding of n - k moves only x in
    // x·ln(x/m) by 5E-16 of itself, where the deviance is either below the
    // range's reach (far from the mean) or formed from d alone.
    const Cell exactD = typedP && !exact && Eq(RawAdd(p, q), One()) ? DifferenceFromProduct(k, n, p) : ErrorCell(kErrMath);
    const bool differenceExact = !IsError(exactD);
    Cell d1{}, d2{};
    if (differenceExact) {
        const Cell& d = exactD;
        d1 = Deviance(k, np, d);
        d2 = Deviance(rest, nq, Neg(d));
    } else if (!qIsOneMinusP) {
        d1 = Deviance(k, np);
        d2 = Deviance(rest, nq);
    } else if (Lt(p, q)) {
        const Cell d = RawSub(k, np);
        d1 = Deviance(k, np, d);
        d2 = Deviance(rest, nq, Neg(d));
    } else {
        const Cell d = RawSub(rest, nq);
        d1 = Deviance(k, np, Neg(d));
        d2 = Deviance(rest, nq, d);
    }
    if (IsError(d1) || IsError(d2)) return zero;
    const Cell lc = Sub(Sub(Sub(Sub(Stirling(n), Stirling(k)), Stirling(rest)), d1), d2);
    // ln(k(n - k)/n), the width of the saddle, through the smaller of k and
    // n - k: 1 - k/n itself would round for k near n.
    const Cell& small = Gt(k, rest) ? rest : k;
    const Cell& large = Gt(k, rest) ? k : rest;
    const Cell lf = Add(Ln(small), Ln(Div(large, n)));
    const Cell f = Div(Exp(Add(Sub(lc, Mul(Half(), lf)), lnFactor)), SqrtTwoPi());
    if (!exact && !differenceExact && !IsError(f) && !IsZero(f) && Gt(Abs(RawSub(k, np)), kReach)) {
        if (!roughness) return ErrorCell(kErrMath);
        static const Cell kUnitRounding = NumberCell("1E-15");
        const Cell cost = Mul(kUnitRounding, Abs(RawSub(k, np)));
        if (Gt(cost, *roughness)) *roughness = cost;
    }
    return f;
}

// Coefficients 0 .. count - 1 of (1 + Σ_(m>=1) h[m]·v^m)^alpha (h[0] unused):
// P_0 = 1, P_k = Σ_(j=1..k) ((alpha + 1)·j - k)·h[j]·P_(k-j)/k.
void SeriesPower(const Cell* h, const Cell& alpha, int count, Cell* out)
{
    out[0] = One();
    const Cell alphaOne = Add(alpha, One());
    for (int k = 1; k < count; ++k) {
        Cell sum = Zero();
        for (int j = 1; j <= k; ++j) {
            const Cell weight = Sub(Mul(alphaOne, Int(static_cast<std::int16_t>(j))), Int(static_cast<std::int16_t>(k)));
            sum = Add(sum, Mul(Mul(weight, h[j]), out[k - j]));
        }
        out[k] = Div(sum, Int(static_cast<std::int16_t>(k)));
    }
}

// Σ_(j>=from) c[j]·v^(j - from) by Horner's rule, c with count entries.
Cell SeriesFrom(const Cell* c, int from, int count, const Cell& v)
{
    Cell sum = Zero();
    for (int j = count - 1; j >= from; --j) sum = Add(Mul(sum, v), c[j]);
    return sum;
}

// I_x(a, b) for large a and b by the uniform expansion about the normal
// integral, for r = a + b, p0 = a/r, q0 = b/r and x = p0 + d/r, with
// d = r·x - a = b - r·y from the caller (exact: near the mean it is a small
// difference of large values). With η defined by
// -η²/2 = p0·ln(x/p0) + q0·ln(y/q0) (η of the sign of d):
// I = erfc(-z)/2 + e^(-z² + δ(r) - δ(a) - δ(b))/√(2πr)·(c0 + c1/r + ...),
// z = η·√(r/2), δ the error of Stirling's formula. With u = d/r and
// s = √(p0·q0), η = (u/s)·√(1 + h(u)), where
// h = Σ_(m>=1) 2/(m + 2)·(p0·(u/q0)^m + q0·(-u/p0)^m);
// c0 = 1/η - s/u = s·φ(u) with φ = ((1 + h)^(-1/2) - 1)/u, and
// c1 = s²/√(1 + h)·(ψ·Σ_(j>=2) j·φ_j·u^(j-2) + φ_1·s·Σ_(n>=1) B_n·u^(n-1)),
// ψ = du/dη = s·B(u), B = (1 + u/p0)(1 - u/q0)·√(1 + h): every one a series
// in v = u/min(p0, q0) whose coefficients stay below 2, so that nothing
// cancels near the mean. The terms left out cost less than 1E-11 of I from
// both shapes 1E4 on, out to where I leaves the number range (there |v| is
// below 0.3). Ma ERROR where |v| exceeds 1/2, which the caller takes as the
// expansion's end.
constexpr int kUniformTerms = 44;
Cell UniformBeta(const Cell& a, const Cell& b, const Cell& d)
{
    static const Cell kReach = Half();
    const Cell one = One(), r = Add(a, b), p0 = Div(a, r), q0 = Div(b, r);
    const bool pSmaller = Lt(p0, q0);
    const Cell& mu = pSmaller ? p0 : q0;
    const Cell u = Div(d, r), v = Div(u, mu), s = Sqrt(Mul(p0, q0));
    if (Gt(Abs(v), kReach)) return ErrorCell(kErrMath);
    // h's coefficients in v: 2/(m + 2)·(p0·(mu/q0)^m + q0·(-mu/p0)^m).
    const Cell ratioQ = Div(mu, q0), ratioP = Neg(Div(mu, p0));
    Cell h[kUniformTerms], inverseRoot[kUniformTerms], root[kUniformTerms];
    h[0] = Zero();
    Cell powerQ = one, powerP = one;
    for (int m = 1; m < kUniformTerms; ++m) {
        powerQ = Mul(powerQ, ratioQ);
        powerP = Mul(powerP, ratioP);
        h[m] = Div(Mul(Two(), Add(Mul(p0, powerQ), Mul(q0, powerP))), Int(static_cast<std::int16_t>(m + 2)));
    }
    SeriesPower(h, Neg(Half()), kUniformTerms, inverseRoot);
    SeriesPower(h, Half(), kUniformTerms, root);
    const Cell hv = Mul(v, SeriesFrom(h, 1, kUniformTerms, v));
    const Cell onePlusH = Add(one, hv), rootH = Sqrt(onePlusH);
    // φ(u) = Σ inverseRoot[j + 1]·v^j/mu; c0 = s·φ. Every power of s/mu is
    // taken as one factor: apart, mu³ or mu² would leave the number range
    // for a shape ratio beyond 1E33 (the binomial's n from 1E15 with a small
    // p), though c itself stays in it. (s/mu)² = large/mu, with large the
    // larger of p0 and q0, and (s/mu)²/r = large/small, small the smaller
    // shape.
    const Cell& large = pSmaller ? q0 : p0;
    const Cell& smallShape = pSmaller ? a : b;
    const Cell sOverMu = Sqrt(Div(large, mu));
    const Cell c0 = Mul(sOverMu, SeriesFrom(inverseRoot, 1, kUniformTerms, v));
    // B's coefficients: root times (1 + (mu/p0 - mu/q0)·v - (mu²/(p0·q0))·v²).
    const Cell lin1 = Sub(Div(mu, p0), Div(mu, q0)), lin2 = Neg(Div(mu, large));
    Cell bc[kUniformTerms];
    for (int n = 0; n < kUniformTerms; ++n) {
        Cell c = root[n];
        if (n >= 1) c = Add(c, Mul(lin1, root[n - 1]));
        if (n >= 2) c = Add(c, Mul(lin2, root[n - 2]));
        bc[n] = c;
    }
    // psi = s·ΣB, Σ_(j>=2) j·φ_j·u^(j-2) = Σ_(j>=2) j·inverseRoot[j + 1]·v^(j-2)/mu³,
    // the sum of B's terms from 1 over mu, φ_1 = inverseRoot[2]/mu²: c1 is
    // (s/mu)³·(ΣB·Σslope + inverseRoot[2]·ΣB₁)/√(1 + h).
    Cell slope[kUniformTerms];
    for (int j = 0; j + 1 < kUniformTerms; ++j) slope[j] = Mul(Int(static_cast<std::int16_t>(j)), inverseRoot[j + 1]);
    const Cell inner = Add(Mul(SeriesFrom(bc, 0, kUniformTerms, v), SeriesFrom(slope, 2, kUniformTerms - 1, v)),
                           Mul(inverseRoot[2], SeriesFrom(bc, 1, kUniformTerms, v)));
    // c1/r = (s/mu)·(large/small)·inner/√(1 + h).
    const Cell c1OverR = Div(Mul(Mul(sOverMu, Div(large, smallShape)), inner), rootH);
    // z = w·√((1 + h)/2), w = d/(s·√r).
    const Cell z = Mul(Div(d, Mul(s, Sqrt(r))), Sqrt(Mul(onePlusH, Half())));
    const Cell minusZ = Neg(z);
    Cell e{};
    const Cell main = Mul(Half(), *Erfc(&minusZ, &e));
    // The correction as a part of the main term, in one exponent with its
    // front: near the floor of the number range the correction itself can
    // fall below it where the value does not. A main term below the range
    // leaves the value there too.
    const Cell c = Add(c0, c1OverR);
    if (IsZero(c) || IsZero(main)) return main;
    Cell exponent = Sub(Sub(Add(Neg(Mul(z, z)), Stirling(r)), Stirling(a)), Stirling(b));
    exponent = Sub(Add(exponent, Ln(Abs(c))), Add(Ln(Mul(SqrtTwoPi(), Sqrt(r))), Ln(main)));
    const Cell part = Exp(exponent);
    return Mul(main, Gt(c, Zero()) ? Add(one, part) : Sub(one, part));
}

// ln(1 + t) - t: its series below |t| = 1/4, where the difference would cancel.
Cell LnOnePlusMinus(const Cell& t)
{
    static const Cell kQuarter = NumberCell("0.25"), kTiny = NumberCell("5E-17");
    if (!Lt(Abs(t), kQuarter)) return RawSub(LnOnePlus(t), t);
    Cell power = t, total = Zero();
    for (int j = 2; j < 60; ++j) {
        power = Mul(power, t);
        const Cell term = Div(power, Int(static_cast<std::int16_t>(j)));
        total = j % 2 == 0 ? RawSub(total, term) : RawAdd(total, term);
        if (Lt(Abs(term), Mul(kTiny, Abs(total)))) break;
    }
    return total;
}

// The uniform asymptotic expansion of the Poisson distribution of mean m at
// k, k large and near m: P(X <= k) (lower) or P(X > k), that is Q(k + 1, m)
// or P(k + 1, m). Seven terms in 1/k each.
Cell PoissonAsymptotic(const Cell& k, const Cell& m, bool lower, const Cell* mMinusK)
{
    static const Cell kA[7] = {NumberCell("0.666666666666667"),     NumberCell("-2.96296296296296E-2"),
                               NumberCell("2.82186948853616E-3"),   NumberCell("1.88124632569077E-3"),
                               NumberCell("-7.11959888914621E-4"),  NumberCell("-6.78372585094121E-4"),
                               NumberCell("4.72864194857793E-4")};
    static const Cell kB[7] = {NumberCell("8.33333333333333E-2"),   NumberCell("3.47222222222222E-3"),
                               NumberCell("-2.68132716049383E-3"),  NumberCell("-2.29472093621399E-4"),
                               NumberCell("7.84039221720067E-4"),   NumberCell("6.97281375836586E-5"),
                               NumberCell("-5.92166437353694E-4")};
    const Cell dfm = mMinusK ? *mMinusK : RawSub(m, k);
    const Cell pt = Neg(LnOnePlusMinus(Div(dfm, k)));
    Cell s2pt = Sqrt(Mul(Mul(Two(), k), pt));
    if (Lt(dfm, Zero())) s2pt = Neg(s2pt);
    Cell res12 = Zero(), term1 = Sqrt(k), ig1 = term1, term2 = s2pt, ig2 = s2pt;
    for (int i = 1; i <= 7; ++i) {
        res12 = Add(res12, Mul(ig1, kA[i - 1]));
        res12 = Add(res12, Mul(ig2, kB[i - 1]));
        term1 = Mul(term1, Div(pt, Int(static_cast<std::int16_t>(i))));
        term2 = Mul(term2, Div(Mul(Two(), pt), Int(static_cast<std::int16_t>(2 * i + 1))));
        ig1 = Add(Div(ig1, k), term1);
        ig2 = Add(Div(ig2, k), term2);
    }
    Cell elfb = k, power = One();
    for (int i = 1; i <= 7; ++i) {
        elfb = Add(elfb, Mul(power, kB[i - 1]));
        power = Div(power, k);
    }
    if (!lower) elfb = Neg(elfb);
    const Cell f = Div(res12, elfb);
    // The normal tail at s2pt: the upper one for P(X <= k), the lower one else.
    const Cell arg = Div(lower ? s2pt : Neg(s2pt), Sqrt2());
    Cell e{};
    const Cell normal = Mul(Half(), *Erfc(&arg, &e));
    const Cell density = Div(Exp(Neg(Mul(k, pt))), SqrtTwoPi());
    return Add(normal, Mul(f, density));
}

// Σ y(y-1)...(y-n+1)/m^n from n = 1, while y - n + 1 >= 1: for a whole y it
// ends there; the caller keeps the ratio y/m below about 0.8, so that the
// terms fall below 5E-16 of the sum long before. A sum still open is Ma ERROR.
Cell PoissonLowerSeries(const Cell& m, Cell y)
{
    static const Cell kEpsilon = NumberCell("5E-16");
    const Cell one = One();
    Cell term = one, total = Zero();
    for (int n = 0; n < 4000; ++n) {
        if (Lt(y, one) || Le(term, Mul(total, kEpsilon))) break;
        term = Mul(term, Div(y, m));
        total = Add(total, term);
        y = RawSub(y, one);
    }
    if (Le(term, Mul(total, kEpsilon)) || (Lt(y, one) && Whole(y))) return total;
    return ErrorCell(kErrMath);
}

// P(a, x) or Q(a, x) for a above 100: the series of P where x <= a - 1 and
// x/(a + 50) < 0.8, the series of Q where x > a - 1 and a/(x + 50) < 0.8 (each
// with a ratio of terms of at most about 0.8), the asymptotic expansion
// between; the front factors are Poisson densities in their saddle-point form.
// xMinusA: x - a + 1 from the caller, or null; aMinusOne: a - 1 from the
// caller (a Poisson x of 1E15, whose x + 1 rounds), or null.
Cell LargeGamma(const Cell& a, const Cell& x, bool upper, const Cell* xMinusA = nullptr,
                const Cell* aMinusOne = nullptr)
{
    static const Cell kRatio = NumberCell("0.8"), kFifty = Int(50);
    const Cell one = One();
    const Cell am1 = aMinusOne ? *aMinusOne : RawSub(a, one);
    if (Le(x, am1) && Lt(x, Mul(kRatio, Add(a, kFifty)))) {
        Cell s{};
        LowerGammaSeries(&a, &x, &s);
        if (IsError(s)) return s;
        const Cell p = Mul(PoissonSaddle(a, x), s);
        return upper ? Sub(one, p) : p;
    }
    if (Lt(am1, x) && Lt(a, Mul(kRatio, Add(x, kFifty)))) {
        const Cell s = PoissonLowerSeries(x, am1);
        if (IsError(s)) return s;
        const Cell q = Mul(PoissonSaddle(am1, x), Add(one, s));
        return upper ? q : Sub(one, q);
    }
    return PoissonAsymptotic(am1, x, upper, xMinusA);
}

Cell RegGamma(const Cell& a, const Cell& x, bool upper)
{
    if (Gt(a, Int(100))) return LargeGamma(a, x, upper);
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
// ((1 - b) + (a + b)y)/(a + 1) and y + x(a(1 - b + 2m) + m(2 - b + 3m))/((a + 2m)(a + 1 + 2m)),
// for b > 1 (a(1 - b + 2m) + m(2 - b + 3m) + (a + m)(a + b + m)y)/((a + 2m)(a + 1 + 2m)),
// whose terms cancel far less than 1 + d does. Without y, from a + b = 2000
// (below 1E15, where the products stay in range) the numerators
// (a + 1) - (a + b)x and (a + 2m)(a + 1 + 2m) - (a + m)(a + b + m)x are
// formed before the one division: near the mean they are small differences
// of values that a typed x leaves exact, where the quotients would each bring
// a rounding that the difference magnifies to 1E-10 of the value.
// The steps then stop at 1E-13 rather than 7.5E-12. Near the mean the
// fraction needs about √(a + b)/4 steps: 16000 reach past a + b = 1E9 (and 2m
// stays a 16-bit whole number).
constexpr int kBetaFractionSteps = 16000;
bool BetaFraction(const Cell& a, const Cell& b, const Cell& x, const Cell* y, Cell* az, Cell* fault)
{
    static const Cell kTolerance = NumberCell("7.5E-12");
    static const Cell kFineTolerance = NumberCell("1E-13");
    const Cell one = One();
    const Cell qab = Add(a, b), qap = Add(a, one), qam = Sub(a, one);
    const Cell& tolerance = y ? kFineTolerance : kTolerance;
    const bool overOne = Gt(b, one);
    Cell am = one, bm = one, aold = Zero();
    const bool slow = Gt(qab, Int(2000));
    static const Cell kExactReach = NumberCell("1E15");
    const bool exactNumerators = slow && Lt(qab, kExactReach);
    Cell bz = y ? Div(Add(Sub(one, b), Mul(qab, *y)), qap)
                : (exactNumerators ? Div(RawSub(qap, Mul(qab, x)), qap) : Sub(one, Div(Mul(qab, x), qap)));
    *az = one;
    // From a + b = 2000 on the steps near the mean shrink slowly, by a ratio
    // r near 1, and what is left after a step of size s is about s·r/(1 - r):
    // there the steps also go on until that is below 1E-11 of the value (the
    // step taken without noise cleaning, which would end it at 1E-13 of the
    // value).
    static const Cell kSlowTolerance = NumberCell("1E-11");
    Cell step = Zero(), lastStep = Zero();
    auto open = [&] {
        const bool coarse = Gt(Abs(Sub(*az, aold)), Mul(tolerance, Abs(*az)));
        if (!slow) return coarse;
        lastStep = step;
        step = Abs(real_cell::Of(RealSubtract, *az, aold));
        if (coarse) return true;
        if (IsZero(step)) return false;
        if (IsZero(lastStep) || !Lt(step, lastStep)) return true;
        const Cell r = Div(step, lastStep);
        return Gt(Mul(step, r), Mul(Mul(kSlowTolerance, Abs(*az)), Sub(one, r)));
    };
    bool converged = false;
    for (int m = 1; m <= kBetaFractionSteps; ++m) {
        if (!open()) {
            converged = true;
            break;
        }
        const Cell em = Int(static_cast<std::int16_t>(m)), tem = Int(static_cast<std::int16_t>(2 * m));
        Cell d = Mul(Div(Div(Mul(em, Sub(b, em)), Add(qam, tem)), Add(a, tem)), x);
        const Cell ap = Add(*az, Mul(d, am));
        const Cell bp = Add(bz, Mul(d, bm));
        Cell app{}, bpp{};
        if (y) {
            const Cell top = Add(Mul(a, Add(Sub(one, b), tem)), Mul(em, Add(Sub(Two(), b), Mul(Int(3), em))));
            const Cell den = Mul(Add(a, tem), Add(qap, tem));
            const Cell e = overOne ? Div(Add(top, Mul(Mul(Add(a, em), Add(qab, em)), *y)), den)
                                   : Add(*y, Mul(x, Div(top, den)));
            app = Add(Mul(e, *az), Mul(d, am));
            bpp = Add(Mul(e, bz), Mul(d, bm));
        } else if (!exactNumerators) {
            d = Mul(Div(Mul(Neg(Div(Add(a, em), Add(a, tem))), Add(qab, em)), Add(qap, tem)), x);
            app = Add(ap, Mul(d, *az));
            bpp = Add(bp, Mul(d, bz));
        } else {
            const Cell den = Mul(Add(a, tem), Add(qap, tem));
            const Cell e = Div(RawSub(den, Mul(Mul(Add(a, em), Add(qab, em)), x)), den);
            app = Add(Mul(e, *az), Mul(d, am));
            bpp = Add(Mul(e, bz), Mul(d, bm));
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
    if (!converged && open()) {
        *fault = ErrorCell(kErrMath);
        return false;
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
    // Below 1E-8 x = y·√π/2 to 1E-16 of itself (the next term is π·y²/12 of
    // it); the Newton steps' erf(x) - y would leave the number range below
    // for a y near 1E-98 and change nothing.
    static const Cell kTiny = NumberCell("1E-8");
    if (Lt(Abs(*y), kTiny)) {
        *out = Div(*y, k);
        return out;
    }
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
        if (Lt(previous, Mul(kEpsilon, Sub(One(), r)))) {
            *out = s;
            return out;
        }
    }
    // The terms still matter: the partial sum is not the value.
    *out = ErrorCell(kErrMath);
    return out;
}

oneside_bcd* UpperGammaFraction(const oneside_bcd* a, const oneside_bcd* x, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({a, x}, out)) return out;
    static const Cell kEpsilon = NumberCell("5E-16");
    static const Cell kEight = Int(8);
    constexpr int kFractionSteps = 150;
    const Cell one = One(), zero = Zero();
    const Cell xp = Sub(Add(*x, one), *a);
    Cell u = zero, e = Mul(Sub(Sub(*x, one), *a), xp), g = Mul(Int(4), xp), f = Sub(one, *a);
    Cell r = zero, t = one, s = one;
    bool converged = false;
    for (int k = 1; k <= kFractionSteps; ++k) {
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
        converged = Eq(t, zero) || (Gt(previous, zero) && Gt(r, zero) && Lt(previous, Mul(kEpsilon, Sub(one, r))));
        if (converged) break;
    }
    // A sum whose last terms alternate never meets the test above; it has
    // converged when the last term is below 5E-16 of the sum.
    if (!converged && !Lt(Abs(t), Mul(kEpsilon, Abs(s)))) {
        *out = ErrorCell(kErrMath);
        return out;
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

// The factor x^a·y^b/(a·B(a, b)) in front of the fraction. From a + b = 100
// on, with a and b at least 1, the difference of its large logarithms (ln B
// as three ln Γ of up to 1E4 near a + b = 2000) would lose digits: there it is the binomial density of a - 1 in a + b - 2 trials
// in its saddle-point form, times (a + b - 1)·x·y/a.
// lnScale joins the exponent: the front times e^lnScale keeps its value
// where the front alone would fall below the number range. roughness, when
// given, takes the relative error the rounding of x or y can cost the front
// (0 when none to speak of) in place of Ma ERROR.
// ln B(high, low) for a low below 100 and a high from 1E5 on: ln Γ(low)
// minus ln Γ(high + low) - ln Γ(high), that difference as
// low·ln high + (high + low - 1/2)·ln(1 + low/high) - low - low/(12·high·(high + low)),
// whose terms do not cancel (three ln Γ near 1E6 would keep 7 digits of it);
// the next term is below 1E-17.
Cell LogBetaOfLargeAndSmall(const Cell& high, const Cell& low)
{
    const Cell sum = Add(high, low);
    Cell difference = Add(Mul(low, Ln(high)), Mul(Sub(sum, Half()), LnOnePlus(Div(low, high))));
    difference = Sub(difference, low);
    difference = Sub(difference, Div(low, Mul(Int(12), Mul(high, sum))));
    return Sub(LnGamma(low), difference);
}

Cell BetaFront(const Cell& a, const Cell& b, const Cell& x, const Cell& y, const Cell* lnX, const Cell* lnY,
               const Cell& lnScale = Zero(), Cell* roughness = nullptr)
{
    static const Cell kLarge = Int(100);
    const Cell one = One();
    if (Gt(Add(a, b), kLarge) && Ge(a, one) && Ge(b, one)) {
        // With one of a and b small and the other large, the rounding of the
        // larger of x and y (not exactly 1 - the smaller), raised to the large
        // power, costs more than 1E-10 from a power of 1E5 on. That rounding
        // is at most 5E-16, and at most the smaller itself (1 - 1E-20 rounds
        // to 1): the cost is the large power times the smaller of the two.
        static const Cell kSmall = Int(100), kHalfUnit = NumberCell("5E-16"), kCost = NumberCell("5E-11");
        const Cell& low = Lt(a, b) ? a : b;
        const Cell& high = Lt(a, b) ? b : a;
        static const Cell kUnit = NumberCell("1E15");
        const Cell& smaller = Lt(x, y) ? x : y;
        const Cell& larger = Lt(x, y) ? y : x;
        const bool complement = Whole(Mul(smaller, kUnit)) && Eq(RawSub(one, smaller), larger);
        const Cell rounding = Lt(smaller, kHalfUnit) ? smaller : kHalfUnit;
        if (Lt(low, kSmall) && Gt(Mul(high, rounding), kCost) && !complement) {
            // With ln x and ln y from the caller the rounding of x and y
            // plays no part: x^a·y^b/(a·B(a, b)) in one exponent, with ln B of
            // the large and the small shape formed without cancelling.
            if (lnX && lnY) {
                const Cell lb = LogBetaOfLargeAndSmall(high, low);
                return Exp(Add(Sub(Sub(Add(Mul(a, *lnX), Mul(b, *lnY)), Ln(a)), lb), lnScale));
            }
            if (!roughness) return ErrorCell(kErrMath);
            *roughness = Mul(high, rounding);
        }
        const Cell n = RawSub(Add(a, b), Two());
        const Cell factor = Div(Mul(Mul(RawSub(Add(a, b), one), x), y), a);
        return BinomialSaddle(RawSub(a, one), n, x, y, Add(Ln(factor), lnScale), roughness, lnX && lnY);
    }
    Cell lb{};
    LogBeta(&a, &b, &lb);
    const Cell lx = lnX ? *lnX : Ln(x);
    const Cell ly = lnY ? *lnY : Ln(y);
    return Exp(Add(Sub(Sub(Add(Mul(a, lx), Mul(b, ly)), Ln(a)), lb), lnScale));
}

// Beyond a + b = 5E6 the roundings of the fraction's many steps cost its
// tail v (the smaller of w and w1) more than 1E-10 of itself, though less
// than 1E-7 up to a + b = 1E15. What does not need those digits stands: a v
// of 0, below the number range (vFull: the front and the fraction's value
// multiplied in one exponent, as the front alone may fall below the range
// first), and 1 - v for a v of at most 1E-3. The rest is Ma ERROR.
void KeepOnlyReachedDigits(const Cell& sum, bool swapped, const Cell& v, const std::function<Cell()>& vFull,
                           oneside_bcd* w, oneside_bcd* w1)
{
    static const Cell kReach = NumberCell("5E6"), kSmallTail = NumberCell("1E-3");
    if (!Gt(sum, kReach)) return;
    if (IsZero(v) && IsZero(vFull())) return;
    *(swapped ? w1 : w) = ErrorCell(kErrMath);
    if (Gt(v, kSmallTail)) *(swapped ? w : w1) = ErrorCell(kErrMath);
}

// A front whose rounding costs it a relative error e (e > 0) leaves its
// tail v that error: v is Ma ERROR, and so is 1 - v unless e <= 1 and
// e·v <= 1E-11, where 1 - v keeps its digits.
void KeepOnlyUnroughDigits(const Cell& roughness, bool swapped, const Cell& v, oneside_bcd* w, oneside_bcd* w1)
{
    static const Cell kTiny = NumberCell("1E-11");
    if (IsZero(roughness)) return;
    *(swapped ? w1 : w) = ErrorCell(kErrMath);
    if (Gt(roughness, One()) || Gt(Mul(roughness, v), kTiny)) *(swapped ? w : w1) = ErrorCell(kErrMath);
}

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
    // x >= (a + 1)/(a + b + 2); above one half as y <= (b + 1)/(a + b + 2),
    // as the first quotient can round to 1 (a = 1E15, b = 1).
    const Cell total = Add(Add(a, b), Two());
    const bool swapped =
        Gt(x, Half()) ? !Gt(y, Div(Add(b, one), total)) : !Lt(x, Div(Add(a, one), total));
    const Cell& wa = swapped ? b : a;
    const Cell& wb = swapped ? a : b;
    const Cell& wx = swapped ? y : x;
    const Cell& wy = swapped ? x : y;
    const bool given = lnX && lnY;
    // With x below one half and b above 1 the forms on y would themselves
    // subtract (1 - b is negative) where 1 - (a + b)x/(a + 1) does not
    // cancel; with x above one half (rounded near 1, y exact to its digits)
    // they keep what the forms on x lose.
    const bool fine = given && (!Gt(wb, one) || Gt(wx, Half()));
    Cell az{}, fault{};
    if (!BetaFraction(wa, wb, wx, fine ? &wy : nullptr, &az, &fault)) {
        *w = fault;
        return w;
    }
    Cell roughness = zero;
    const Cell bt = BetaFront(wa, wb, wx, wy, given ? (swapped ? lnY : lnX) : nullptr,
                              given ? (swapped ? lnX : lnY) : nullptr, zero, &roughness);
    if (IsError(bt)) {
        *w = bt;
        return w;
    }
    Cell v = Mul(bt, az);
    // A front below the range's floor times a fraction above 1 can still be
    // a value in the range: the fraction's log joins the front's exponent.
    if (IsZero(v) && Gt(az, zero))
        v = BetaFront(wa, wb, wx, wy, given ? (swapped ? lnY : lnX) : nullptr, given ? (swapped ? lnX : lnY) : nullptr,
                      Ln(az));
    const Cell rest = Sub(one, v);
    *w = swapped ? rest : v;
    *w1 = swapped ? v : rest;
    auto full = [&] {
        if (!Gt(az, zero)) return v;
        return BetaFront(wa, wb, wx, wy, given ? (swapped ? lnY : lnX) : nullptr, given ? (swapped ? lnX : lnY) : nullptr,
                         Ln(az));
    };
    KeepOnlyReachedDigits(Add(a, b), swapped, v, full, w, w1);
    KeepOnlyUnroughDigits(roughness, swapped, v, w, w1);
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

oneside_bcd* BinomialCumulativeUniform(const oneside_bcd* k, const oneside_bcd* n, const oneside_bcd* p,
                                      oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({k, n, p}, out)) return out;
    static const Cell kLarge = NumberCell("5E6"), kShape = NumberCell("1E4");
    const Cell one = One(), a = RawSub(*n, *k), b = Add(*k, one);
    if (!Gt(*n, kLarge) || Lt(a, kShape) || Lt(b, kShape)) {
        *out = ErrorCell(kErrMath);
        return out;
    }
    // (k + 1) - (n + 1)·p exactly, even where n + 1, k + 1 or n - k round
    // (from 1E15 on): the expansion's value hangs on d through
    // z = η·√(r/2), on the shapes' own roundings only by 5E-16 of them.
    bool inexact = false;
    const WideReal d = exact_sum::SumOfProducts(
        {wide_real::Of(*k), wide_real::Int(1), wide_real::Of(*n), wide_real::Of(*p)},
        {wide_real::Int(1), wide_real::Int(1), wide_real::Of(Neg(*p)), wide_real::Int(-1)}, &inexact);
    if (wide_real::IsError(d)) {
        *out = ErrorCell(kErrMath);
        return out;
    }
    // Beyond the expansion's reach, |d| above half the smaller shape, the
    // tail on d's side is below e^-700 (Chernoff's bound, both shapes from
    // 1E4): P(X <= k) is 0 below the mean and 1 above it.
    const Cell dc = wide_real::ToCell(d);
    const Cell& smaller = Lt(a, b) ? a : b;
    if (Gt(Abs(dc), Mul(smaller, Half()))) {
        *out = Gt(dc, Zero()) ? one : Zero();
        return out;
    }
    *out = UniformBeta(a, b, dc);
    return out;
}

oneside_bcd* BinomialSaddleDensityOfDifference(const oneside_bcd* k, const oneside_bcd* rest, const oneside_bcd* n,
                                               const oneside_bcd* p, const oneside_bcd* q, const oneside_bcd* diff,
                                               const oneside_bcd* factor, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({k, rest, n, p, q, diff, factor}, out)) return out;
    const Cell d1 = Deviance(*k, Mul(*n, *p), *diff), d2 = Deviance(*rest, Mul(*n, *q), Neg(*diff));
    if (IsError(d1) || IsError(d2)) {
        *out = Zero(); // e^(-deviance) far below the number range
        return out;
    }
    const Cell lc = Sub(Sub(Sub(Sub(Stirling(*n), Stirling(*k)), Stirling(*rest)), d1), d2);
    const Cell& small = Gt(*k, *rest) ? *rest : *k;
    const Cell& large = Gt(*k, *rest) ? *k : *rest;
    const Cell lf = Add(Ln(small), Ln(Div(large, *n)));
    *out = Div(Exp(Add(Sub(lc, Mul(Half(), lf)), Ln(*factor))), SqrtTwoPi());
    return out;
}

oneside_bcd* RegIncompleteBetaUniform(const oneside_bcd* a, const oneside_bcd* b, const oneside_bcd* dist,
                                      oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({a, b, dist}, out)) return out;
    static const Cell kShape = NumberCell("1E4");
    if (Lt(*a, kShape) || Lt(*b, kShape) || IsError(RawAdd(*a, *b))) {
        *out = ErrorCell(kErrMath);
        return out;
    }
    *out = UniformBeta(*a, *b, *dist);
    return out;
}

oneside_bcd* StirlingError(const oneside_bcd* n, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({n}, out)) return out;
    *out = Stirling(*n);
    return out;
}

oneside_bcd* SaddleDeviance(const oneside_bcd* x, const oneside_bcd* m, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({x, m}, out)) return out;
    *out = Deviance(*x, *m);
    return out;
}

oneside_bcd* PoissonSaddleDensity(const oneside_bcd* k, const oneside_bcd* m, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({k, m}, out)) return out;
    *out = PoissonSaddle(*k, *m);
    return out;
}

oneside_bcd* BinomialSaddleDensity(const oneside_bcd* k, const oneside_bcd* n, const oneside_bcd* p,
                                   const oneside_bcd* q, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({k, n, p, q}, out)) return out;
    *out = BinomialSaddle(*k, *n, *p, *q, Zero(), nullptr, false, true);
    return out;
}

oneside_bcd* BinomialSaddleDensityTimes(const oneside_bcd* k, const oneside_bcd* n, const oneside_bcd* p,
                                        const oneside_bcd* q, const oneside_bcd* factor, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({k, n, p, q, factor}, out)) return out;
    *out = BinomialSaddle(*k, *n, *p, *q, Ln(*factor));
    return out;
}

oneside_bcd* LogOneMinus(const oneside_bcd* p, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({p}, out)) return out;
    *out = LnOneMinus(*p);
    return out;
}

oneside_bcd* SaddleDevianceOfDifference(const oneside_bcd* x, const oneside_bcd* m, const oneside_bcd* d,
                                        oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({x, m, d}, out)) return out;
    *out = Deviance(*x, *m, *d);
    return out;
}

oneside_bcd* ChiSquareGammaTail(const oneside_bcd* df, const oneside_bcd* x, std::int32_t upper, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({df, x}, out)) return out;
    const Cell half = Half();
    const Cell a = Mul(*df, half), v = Mul(*x, half);
    // x/2 below the range's floor (x = 1E-99): P(a, v) = v^a/Γ(a + 1)·(1 - O(v))
    // in logs, v^a as e^(a·(ln x - ln 2)).
    if (IsZero(v) && !IsZero(*x) && !Gt(a, Int(100))) {
        Cell ln2{}, lg{};
        RealLn2(&ln2);
        const Cell a1 = Add(a, One());
        LogGamma(&a1, &lg);
        const Cell p = Exp(Sub(Mul(a, Sub(Ln(*x), ln2)), lg));
        *out = upper != 0 ? Sub(One(), p) : p;
        return out;
    }
    if (!Gt(a, Int(100))) {
        *out = RegGamma(a, v, upper != 0);
        return out;
    }
    // x/2 - df/2 + 1 from the typed x and df, where halving x could round.
    const Cell difference = Mul(RawAdd(RawSub(*x, *df), Two()), half);
    *out = LargeGamma(a, v, upper != 0, &difference);
    return out;
}

oneside_bcd* PoissonCumulative(const oneside_bcd* k, const oneside_bcd* m, oneside_bcd* out)
{
    using namespace special_functions;
    if (PassFirstError({k, m}, out)) return out;
    const Cell a = Add(*k, One());
    if (!Gt(a, Int(100))) {
        *out = RegGamma(a, *m, true);
        return out;
    }
    // From m = 1E40 on the normal law at z = (k - m)/√m: its first
    // correction, (1 - z²)·φ(z)/(6√m), is below 1E-17 of the result for every
    // z down to -40, where the result leaves the range (the expansion's own
    // terms in 1/k leave the range below near k = 1E99).
    static const Cell kNormalLimit = NumberCell("1E40");
    if (!Lt(*m, kNormalLimit)) {
        const Cell z = Div(RawSub(*k, *m), Sqrt(*m));
        const Cell arg = Div(Neg(z), Sqrt2());
        Cell e{};
        *out = Mul(Half(), *Erfc(&arg, &e));
        return out;
    }
    const Cell difference = RawSub(*m, *k);
    *out = LargeGamma(a, *m, true, &difference, k);
    return out;
}
