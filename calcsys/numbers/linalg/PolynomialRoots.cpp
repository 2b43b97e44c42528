#include "calcsys/numbers/linalg/PolynomialRoots.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/linalg/CellGrid.h"
#include "calcsys/numbers/linalg/ExactSum.h"
#include "calcsys/numbers/linalg/WideReal.h"
#include "calcsys/numbers/BreakCheck.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

constexpr int kMaxRoots = 30;
constexpr int kRadians = 1;

// The formulas run on reals with an exponent of their own: their products (a cubic's discriminant
// is of the sixth power of the roots) leave the number range long before the roots do, and a
// coefficient far below the others then takes part only as far as its digits reach.
using W = WideReal;
using wide_real::Abs;
using wide_real::Add;
using wide_real::CubeRoot;
using wide_real::Div;
using wide_real::Int;
using wide_real::IsError;
using wide_real::IsZero;
using wide_real::Mul;
using wide_real::Neg;
using wide_real::Scale;
using wide_real::Sign;
using wide_real::Sqrt;
using wide_real::Sub;

// A root of the formulas: im is 0 for a real root.
struct WideRoot {
    W re, im;
};

WideRoot Real(const W& x) { return {x, Int(0)}; }

complex_bcd Pair(const oneside_bcd& re, const oneside_bcd& im)
{
    complex_bcd v{};
    return *ValueFromComplexPair(&re, &im, &v);
}

oneside_bcd Coefficient(McsHandle h, int k) { return reinterpret_cast<const oneside_bcd*>(HandleHeapBlock(h))[k]; }

int FailSlot(const W& error, WideRoot* slots)
{
    slots[0] = Real(error);
    return 0;
}

int BreakSlot(WideRoot* slots)
{
    oneside_bcd e{};
    return FailSlot(wide_real::Of(*MakeErrorValue(kErrBreak, &e)), slots);
}

bool Greater(const W& a, const W& b) { return wide_real::Less(b, a); }

// A discriminant that comes out 0 makes two roots one. Where its products stay in the numbers the
// cleaning decides as it always has (x^2 - 2/3 x + 1/9 has its double root 1/3 only through it).
// Where one of them leaves the range, the rounding of those products alone can take away the
// difference of two roots 1E-7 apart: there the exact sum of the products is taken, and the two
// roots it parts (by the root of it over a divisor, see the callers) stay one double root only
// while they agree to 11 digits; further apart, they are taken on the exact discriminant.
bool ProductsOutside(std::initializer_list<W> products)
{
    return std::any_of(products.begin(), products.end(), [](const W& x) { return x.e != 0; });
}

bool ApartBeyondDigits(const W& exact, const W& divisor, const W& root)
{
    if (IsZero(exact)) return false;
    if (IsZero(divisor)) return true;
    const W apart = Div(Sqrt(Abs(exact)), divisor);
    return IsError(apart) || Greater(apart, Scale(Abs(root), -11));
}

int Quadratic(const W& p, const W& q, WideRoot* slots, std::uint8_t* flag)
{
    W d = Sub(Mul(p, p), Mul(Mul(Int(2), Int(2)), q));
    if (BreakPressed() != 0) return BreakSlot(slots);
    if (IsError(d)) return FailSlot(d, slots);
    const W half = Div(Neg(p), Int(2));
    if (IsZero(d) && ProductsOutside({p, q, Mul(p, p)})) {
        // Two roots the rounding made one: the exact discriminant gives them, as it gives a cubic's.
        const W exact = exact_sum::Value({{1, {p, p}}, {-4, {q}}});
        if (ApartBeyondDigits(exact, Int(1), half)) d = exact;
    } else if (IsFraction(&p.m) != 1 && IsFraction(&q.m) != 1) {
        // Decimal coefficients: two roots that agree to 8 digits leave 1E-16 of p^2 in the
        // discriminant, which the rounded difference cleans to 0 or keeps to a digit. The exact sum
        // parts them; roots agreeing to 11 digits stay one double root, as a cubic's do. Exact
        // fractions (2/3, 1/9) keep the value cells' arithmetic, exact for them.
        const W exact = exact_sum::Value({{1, {p, p}}, {-4, {q}}});
        d = ApartBeyondDigits(exact, Int(1), half) ? exact : Int(0);
    }
    if (IsZero(d)) {
        slots[0] = slots[1] = Real(half);
        return 1;
    }
    if (Sign(d) < 0) {
        *flag = kRootsWithPair;
        const W im = Div(Sqrt(Neg(d)), Int(2));
        slots[0] = {half, im};
        slots[1] = {half, Neg(im)};
        return 1;
    }
    const W s = Add(Abs(p), Sqrt(d));
    const W t = Div(s, Int(2));
    const W u = Mul(Div(q, s), Int(2));
    const bool positive = Sign(p) >= 0;
    slots[0] = Real(positive ? Neg(u) : t);
    slots[1] = Real(positive ? Neg(t) : u);
    return 1;
}

// The roots of a x^2 + b x + c from its own coefficients: the quotients b / a and c / a, rounded to
// 15 digits, move two roots that agree to 8 digits in their eighth digit. The discriminant
// b^2 - 4ac is summed exactly; the two roots lie sqrt of it over |a| apart and stay one double root
// while they agree to 11 digits. The larger root comes without cancellation, the other as c over a
// times it.
int QuadraticOfThree(const W& a, const W& b, const W& c, WideRoot* slots, std::uint8_t* flag)
{
    const W exact = exact_sum::Value({{1, {b, b}}, {-4, {a, c}}});
    if (BreakPressed() != 0) return BreakSlot(slots);
    if (IsError(exact)) return FailSlot(exact, slots);
    const W twoA = Mul(Int(2), a);
    const W half = Div(Neg(b), twoA);
    if (IsError(half)) return FailSlot(half, slots);
    if (!ApartBeyondDigits(exact, Abs(a), half)) {
        slots[0] = slots[1] = Real(half);
        return 1;
    }
    if (Sign(exact) < 0) {
        *flag = kRootsWithPair;
        const W im = Div(Sqrt(Neg(exact)), Abs(twoA));
        slots[0] = {half, im};
        slots[1] = {half, Neg(im)};
        return 1;
    }
    const W s = Add(Abs(b), Sqrt(exact));
    const W t = Div(s, twoA);
    const W u = Div(Mul(Int(2), c), s);
    const bool positive = Sign(b) >= 0;
    slots[0] = Real(positive ? Neg(u) : t);
    slots[1] = Real(positive ? Neg(t) : u);
    return 1;
}

// The newton steps that polish a real root of the cubic formulas: the formulas lose digits where a
// cube root of a difference cancels (the cleaning subtraction gives 0 where a few digits were
// left), so each real root is followed by at most kPolishSteps newton steps on the polynomial
// itself, its residual summed exactly (a rounded or cleaned one is all rounding near a cluster).
constexpr int kPolishSteps = 4;

// The cubic's own coefficients, a3 x^3 + a2 x^2 + a1 x + a0 (a3 is 1 for a monic one). The
// residuals, the slopes and the discriminant are summed exactly from them: a quotient by a3,
// rounded to 15 digits, moves roots that agree to 8 digits in their eighth digit, so the
// quotients only start the formulas.
struct Own {
    W a3, a2, a1, a0;
};

Own Monic(const W& a, const W& b, const W& c) { return {Int(1), a, b, c}; }

bool IsMonic(const Own& f) { return wide_real::Equal(f.a3, Int(1)); }

// a3 x^3 + a2 x^2 + a1 x + a0, its products multiplied out in full and summed exactly: near a
// cluster of roots the value is far below its terms, and a rounded sum would leave nothing but
// rounding.
W CubicAt(const Own& f, const W& x)
{
    return exact_sum::Value({{1, {f.a3, x, x, x}}, {1, {f.a2, x, x}}, {1, {f.a1, x}}, {1, {f.a0}}});
}

// The root after newton steps that stop once a step no longer changes the 15-digit value. The
// formula's root stays where the steps do not lower the residual, or where the polished root
// agrees with it to 12 significant digits (the formula was right already).
W PolishRoot(const Own& f, const W& root)
{
    if (IsError(root))
        return root;
    const W residual = CubicAt(f, root);
    if (IsError(residual) || IsZero(residual))
        return root;
    // The step x - f / f' taken as (2 a3 x^3 + a2 x^2 - a0) / f', its numerator summed exactly: the
    // difference would keep only 15 digits of x's size, where x is far from a root far smaller.
    W x = root;
    for (int step = 0; step < kPolishSteps; ++step) {
        const W value = CubicAt(f, x);
        const W slope = exact_sum::Value({{3, {f.a3, x, x}}, {2, {f.a2, x}}, {1, {f.a1}}});
        if (IsError(value) || IsError(slope) || IsZero(value) || IsZero(slope))
            break;
        const W next = wide_real::PlainDiv(
            exact_sum::Value({{2, {f.a3, x, x, x}}, {1, {f.a2, x, x}}, {-1, {f.a0}}}), slope);
        if (IsError(next) || wide_real::Equal(next, x))
            break;
        x = next;
    }
    const W polished = Abs(CubicAt(f, x)), before = Abs(residual);
    if (IsError(polished) || !wide_real::Less(polished, before))
        return root;
    const W tolerance = Scale(Abs(x), -12);
    const W change = Abs(wide_real::PlainSub(x, root));
    if (!IsError(tolerance) && !IsError(change) && !Greater(change, tolerance))
        return root;
    return x;
}

// The pair of complex roots from the real root r. The formulas' pair shares the cancellation that
// r lost digits to, and where r is far larger than the pair it loses the pair's digits to r's size;
// dividing r out leaves x^2 - s x + q, whose roots are s/2 +- i sqrt(q - s^2/4). The product of the
// three roots is -c, so q = -c / r. The sum of the three is -a, so s = -(a + r), which cancels when r
// is far larger than the pair; and b = r s + q, so s = (b - q) / r, which cancels when r is far
// smaller. The first is taken while r^2 < |q| (r smaller than the pair), the second from there on.
// The formulas' pair stays when the quotient has no complex roots.
void PairFromQuotient(const W& a, const W& b, const W& c, const W& r, const W& disc, W* re, W* im)
{
    if (IsZero(r))
        return;
    const W q = Neg(Div(c, r));
    const W square = Mul(r, r), size = Abs(q);
    const bool smaller = !IsError(square) && wide_real::Less(square, size);
    const W s = smaller ? Neg(Add(a, r)) : Div(Sub(b, q), r);
    const W half = Div(s, Int(2));
    const W d = Sub(q, Mul(half, half));
    if (IsError(half) || IsError(d))
        return;
    if (Sign(d) <= 0) {
        // d cancelled where the pair's imaginary part is far below its real part; the cubic's
        // exact discriminant, (2 im)^2 |r - re|^4, still gives it.
        const W far = Sub(r, half);
        const W fromDisc = Div(Sqrt(disc), Mul(Int(2), Mul(far, far)));
        if (Sign(disc) <= 0 || IsError(fromDisc) || IsZero(fromDisc))
            return;
        *re = half;
        *im = fromDisc;
        return;
    }
    *re = half;
    *im = Sqrt(d);
}

// The complex root re + i im after Newton steps on the cubic, the real and imaginary parts of its
// value summed exactly: a pair beside a real root nearly equal to it keeps from the quotient only
// the digits the cancellation of its imaginary part leaves. A step is kept only while it lowers
// the value's size.
void PolishPair(const Own& f, W* re, W* im)
{
    const auto size = [&](const W& x, const W& y, W* fr, W* fi) {
        *fr = exact_sum::Value({{1, {f.a3, x, x, x}}, {-3, {f.a3, x, y, y}}, {1, {f.a2, x, x}}, {-1, {f.a2, y, y}},
                                {1, {f.a1, x}}, {1, {f.a0}}});
        *fi = exact_sum::Value({{3, {f.a3, x, x, y}}, {-1, {f.a3, y, y, y}}, {2, {f.a2, x, y}}, {1, {f.a1, y}}});
        return wide_real::PlainAdd(Mul(*fr, *fr), Mul(*fi, *fi));
    };
    W fr{}, fi{};
    W now = size(*re, *im, &fr, &fi);
    for (int step = 0; step < kPolishSteps && !IsError(now) && !IsZero(now); ++step) {
        const W dr =
            exact_sum::Value({{3, {f.a3, *re, *re}}, {-3, {f.a3, *im, *im}}, {2, {f.a2, *re}}, {1, {f.a1}}});
        const W di = exact_sum::Value({{6, {f.a3, *re, *im}}, {2, {f.a2, *im}}});
        const W norm = wide_real::PlainAdd(Mul(dr, dr), Mul(di, di));
        if (IsError(norm) || IsZero(norm)) return;
        const W stepRe = wide_real::PlainDiv(wide_real::PlainAdd(Mul(fr, dr), Mul(fi, di)), norm);
        const W stepIm = wide_real::PlainDiv(wide_real::PlainSub(Mul(fi, dr), Mul(fr, di)), norm);
        const W nextRe = wide_real::PlainSub(*re, stepRe), nextIm = wide_real::PlainSub(*im, stepIm);
        W nr{}, ni{};
        const W next = size(nextRe, nextIm, &nr, &ni);
        if (IsError(nextRe) || IsError(nextIm) || IsError(next) || !wide_real::Less(next, now)) return;
        *re = nextRe;
        *im = nextIm;
        now = next;
        fr = nr;
        fi = ni;
    }
}

// The two roots of the quotient by the real root r that is far larger than they are, as the
// pair's (PairFromQuotient): the product of the other two is p = -c / r, their sum (b - p) / r. The
// roots of x^2 - sum x + p come without cancellation (the larger one first, the other p over it)
// and are polished on the cubic. False when the quotient has no real roots.
bool SmallRootsFromQuotient(const W& b, const W& c, const Own& f, const W& r, const W& disc, W* first, W* second)
{
    const W p = Neg(Div(c, r));
    const W sum = Div(Sub(b, p), r);
    const W half = Div(sum, Int(2));
    const W square = Mul(half, half);
    W d = Sub(square, p);
    if (IsError(d) || IsError(half)) return false;
    // At a double root d is 0 but for the rounding of p and the sum, a few units of 1E-15 of the
    // square either way, whose root would part the two by 1E-8 of their size: within 1E-14 of
    // the square d is 0. Below 0 up to 1E-12 of the square it is 0 as well; from there on the
    // quotient has a complex pair.
    const W ten12th = Scale(square, -12);
    const W ten14th = Scale(square, -14), size = Abs(d);
    if (Sign(d) < 0 && Greater(size, ten12th)) return false;
    if (Sign(d) < 0 || !Greater(size, ten14th)) d = Int(0);
    // The cubic's exact discriminant below 0 tells two distinct roots (a double one is taken
    // before) where d cancelled: they lie sqrt(-disc) / (r - half)^2 apart.
    if (IsZero(d) && Sign(disc) < 0) {
        const W far = Sub(r, half);
        const W apart = Div(Sqrt(Neg(disc)), Mul(far, far));
        if (!IsError(apart)) d = Mul(Div(apart, Int(2)), Div(apart, Int(2)));
    }
    const W root = Sqrt(d);
    const W larger = Sign(half) < 0 ? Sub(half, root) : Add(half, root);
    if (IsError(larger)) return false;
    *first = PolishRoot(f, larger);
    *second = IsZero(larger) ? larger : PolishRoot(f, Div(p, larger));
    return !IsError(*first) && !IsError(*second);
}

// The angle theta of the trigonometric method, atan(s / q): a quotient beyond the range is an
// angle of +-pi/2 to every digit.
oneside_bcd Theta(const W& s, const W& q)
{
    const oneside_bcd ratio = IsZero(q) ? wide_real::ToCellClamped(Scale(Int(1), 100))
                                        : wide_real::ToCellClamped(Div(s, q));
    oneside_bcd theta{};
    return *RealAtan(&ratio, &theta, kRadians);
}

// Three distinct real roots: A cos((2 pi k + theta) / 3) shifted by a. The formulas give every root
// to about 15 digits of the largest: a root below a thousandth of it has lost digits, all of them
// from 1E-15 on (and Newton steps from what is left can land on the large root itself), so where
// one is, the two other roots are taken from the quotient by the largest one.
void Trigonometric(const W& a, const W& b, const W& c, const Own& f, const W& q, const W& s, const W& disc,
                   WideRoot* slots)
{
    const oneside_bcd theta = Theta(s, q);
    // a^2 - 3b summed exactly: the clean difference makes one below 1E-13 of its terms 0, and three
    // roots 1E-7 apart (x^3 - 3x^2 + 2.99999999999999x - 0.99999999999999) one triple root.
    W big = Mul(Int(2), Sqrt(exact_sum::Value({{1, {a, a}}, {-3, {b}}})));
    if (Sign(q) < 0) big = Neg(big);
    oneside_bcd twoPi{};
    RealTwoPi(&twoPi);
    W formula[3]{};
    int largest = 0;
    for (int k = 0; k < 3; ++k) {
        const W angle = Div(Add(Mul(Int(k), wide_real::Of(twoPi)), wide_real::Of(theta)), Int(3));
        const oneside_bcd angleCell = wide_real::ToCellOrZero(angle);
        oneside_bcd cosine{};
        RealCos(&angleCell, &cosine, kRadians);
        formula[k] = Neg(Div(Add(Mul(big, wide_real::Of(cosine)), a), Int(3)));
        if (Greater(Abs(formula[k]), Abs(formula[largest]))) largest = k;
    }
    const W top = PolishRoot(f, formula[largest]);
    const W thousandth = Div(Abs(top), Int(1000));
    bool far = false;
    for (int k = 0; k < 3; ++k)
        if (k != largest && !IsError(top) && wide_real::Less(Abs(formula[k]), thousandth)) far = true;
    W first{}, second{};
    if (far && SmallRootsFromQuotient(b, c, f, top, disc, &first, &second)) {
        slots[largest] = Real(top);
        slots[(largest + 1) % 3] = Real(first);
        slots[(largest + 2) % 3] = Real(second);
        return;
    }
    for (int k = 0; k < 3; ++k) slots[k] = Real(k == largest ? top : PolishRoot(f, formula[k]));
}

// Ranks of MergeEqualRoots: true when root i goes after root j.
bool RanksAfter(const complex_bcd* roots, int i, int j)
{
    complex_bcd x{}, y{};
    ValueToComplexPair(&roots[i], &x);
    ValueToComplexPair(&roots[j], &y);
    if (RealIsLess(&x.re, &y.re) == 1) return true;
    if (RealIsEqual(&x.re, &y.re) != 1) return false;
    return RealIsLess(&x.im, &y.im) == 1 || (RealIsEqual(&x.im, &y.im) == 1 && i < j);
}

// |(w - z) / z|, or |w - z| when z is 0.
complex_bcd RelativeDistance(const complex_bcd& w, const complex_bcd& z)
{
    const complex_bcd size = VAbs(z);
    oneside_bcd zero{};
    RealZero(&zero);
    const complex_bcd d = VSub(w, z);
    if (RealIsEqual(&size.re, &zero) == 1) return VAbs(d);
    // Two distinct decimal roots below 1E-85 can differ by less than 1E-99, a difference that comes
    // out 0: both are moved to about 1 first (exactly, by a power of ten), as their quotient is.
    const bool decimals = IsFraction(&w.re) != 1 && IsFraction(&w.im) != 1 && IsFraction(&z.re) != 1 &&
                          IsFraction(&z.im) != 1;
    const complex_bcd gap = VAbs(d);
    if (decimals && RealIsEqual(&gap.re, &zero) == 1 && std::memcmp(&w, &z, sizeof w) != 0) {
        oneside_bcd one{}, power{};
        const int shift = std::clamp(-RealExponent(&size.re), -99, 99);
        const complex_bcd p = VReal(*RealScalePow10(RealOne(&one), &power, shift));
        const complex_bcd zs = VMul(z, p);
        return VAbs(VDiv(VSub(VMul(w, p), zs), zs));
    }
    return VAbs(VDiv(d, z));
}

complex_bcd RealPartOf(const complex_bcd& v)
{
    complex_bcd p{};
    ValueToComplexPair(&v, &p);
    return VReal(p.re);
}

int FailBoth(unsigned code, complex_bcd* roots, complex_bcd* multiplicities)
{
    FailValue(code, roots);
    return FailValue(code, multiplicities);
}

} // namespace

namespace {

// A double root d and a simple one s. Each formula cancels where its root is the smaller: the simple
// root is polished as every other real root, and a double root smaller than it comes from the
// quotient by s instead, d = (b - d^2) / 2s with d^2 = -c / s, taken on the cubic's own coefficients
// as (a1 + a0 / s) / (2 a3 s) (Newton steps gain little at a double root).
void DoubleRoot(const W& a, const Own& f, const W& q, WideRoot* slots)
{
    const W three = Int(3), two = Int(2);
    W twice = Div(Sub(CubeRoot(Div(q, two)), a), three);
    const W single = PolishRoot(f, Neg(Div(Add(CubeRoot(Mul(Int(4), q)), a), three)));
    if (!IsError(single) && Greater(Abs(single), Abs(twice))) {
        const W fromQuotient = Div(Add(f.a1, Div(f.a0, single)), Mul(Mul(two, f.a3), single));
        if (!IsError(fromQuotient)) twice = fromQuotient;
    }
    slots[0] = slots[1] = Real(twice);
    slots[2] = Real(single);
}

// One real root by Cardano's formulas, polished, and the pair from the quotient by it.
void RealRootAndPair(const W& a, const W& b, const W& c, const Own& f, const W& q, const W& s, const W& disc,
                     WideRoot* slots)
{
    const W three = Int(3), two = Int(2);
    const W u = CubeRoot(Div(Sub(s, q), two)), v = CubeRoot(Div(Add(s, q), two));
    W re = Neg(Div(Add(Div(Sub(u, v), two), a), three));
    W im = Div(Div(Add(u, v), two), Sqrt(three));
    const W root = PolishRoot(f, Div(Sub(Sub(u, v), a), three));
    PairFromQuotient(a, b, c, root, disc, &re, &im);
    PolishPair(f, &re, &im);
    slots[0] = {re, im};
    slots[1] = {re, Neg(im)};
    slots[2] = Real(root);
}

// The discriminant's sign decides the formula, and it cancels far below its terms where roots
// cluster (roots 1E-3 apart leave 1E-18 of terms near 100): it and q are summed exactly. A
// discriminant that is not exactly 0 still makes a double root where the two roots it parts agree
// to 11 digits (the pair lies sqrt(r) / (double - single)^2 apart), whatever the scale.
bool NearlyDouble(const W& a, const Own& f, const W& q, const W& r, WideRoot* slots)
{
    if (IsZero(r)) {
        DoubleRoot(a, f, q, slots);
        return true;
    }
    WideRoot pair[3]{};
    DoubleRoot(a, f, q, pair);
    const W gap = Sub(pair[0].re, pair[2].re);
    if (IsError(pair[0].re) || IsError(gap) || ApartBeyondDigits(r, Mul(gap, gap), pair[0].re))
        return false;
    for (int k = 0; k < 3; ++k) slots[k] = pair[k];
    return true;
}

// q and r of the monic cubic x^3 + a x^2 + b x + c, summed exactly from the cubic's own
// coefficients: 27 a3^2 a0 - 9 a3 a2 a1 + 2 a2^3 over a3^3, and 27 a3^2 a0^2 + 4 a2^3 a0 +
// 4 a3 a1^3 - 18 a3 a2 a1 a0 - a2^2 a1^2 over a3^4 (for a monic cubic the sums themselves).
void Discriminant(const Own& f, W* q, W* r)
{
    const W &a3 = f.a3, &a2 = f.a2, &a1 = f.a1, &a0 = f.a0;
    *q = exact_sum::Value({{27, {a3, a3, a0}}, {-9, {a3, a2, a1}}, {2, {a2, a2, a2}}});
    *r = exact_sum::Value({{27, {a3, a3, a0, a0}}, {4, {a2, a2, a2, a0}}, {4, {a3, a1, a1, a1}},
                           {-18, {a3, a2, a1, a0}}, {-1, {a2, a2, a1, a1}}});
    if (IsMonic(f) || IsError(*q) || IsError(*r)) return;
    const W square = Mul(a3, a3);
    *q = Div(*q, Mul(square, a3));
    *r = Div(*r, Mul(square, square));
}

// x^3 + a x^2 + b x + c, the quotients of the cubic f by its leading coefficient (f itself where
// that is 1).
int Cubic(const W& a, const W& b, const W& c, const Own& f, WideRoot* slots, std::uint8_t* flag)
{
    if (IsZero(c)) {
        slots[2] = Real(Int(0));
        return IsMonic(f) ? Quadratic(a, b, slots, flag) : QuadraticOfThree(f.a3, f.a2, f.a1, slots, flag);
    }
    W q{}, r{};
    Discriminant(f, &q, &r);
    if (BreakPressed() != 0) return BreakSlot(slots);
    if (IsError(r)) return FailSlot(r, slots);
    if (IsError(q)) return FailSlot(q, slots);
    if (NearlyDouble(a, f, q, r, slots)) return 1;
    const W s = Sqrt(Abs(Mul(Int(27), r)));
    if (Sign(r) <= 0) {
        Trigonometric(a, b, c, f, q, s, r, slots);
        return 1;
    }
    *flag = kRootsWithPair;
    RealRootAndPair(a, b, c, f, q, s, r, slots);
    return 1;
}

// The roots as value cells, Ma ERROR in the slot of one beyond 9.99999999999999E99. A root or a
// part of one below 1E-99 is 0, as every result below the numbers is; packed marks those slots.
void RootCells(const WideRoot* roots, int count, int pairs, complex_bcd* slots, bool* packed)
{
    for (int i = 0; i < count; ++i) {
        const oneside_bcd re = wide_real::ToCellOrZero(roots[i].re);
        const oneside_bcd im = i < pairs ? wide_real::ToCellOrZero(roots[i].im) : oneside_bcd{};
        const oneside_bcd& bad = ValueErrorCode(&re) != 0 ? re : im;
        slots[i] = ValueErrorCode(&bad) != 0 ? VReal(bad) : i < pairs ? Pair(re, im) : VReal(re);
        const bool zero = ValueErrorCode(&bad) == 0 && wide_real::IsZero(wide_real::Of(re)) &&
                          (i >= pairs || wide_real::IsZero(wide_real::Of(im)));
        packed[i] = zero && !(IsZero(roots[i].re) && (i >= pairs || IsZero(roots[i].im)));
    }
}

// The roots into the slots, each one beyond the numbers as its error (real mode keeps only the
// real root of a cubic, whatever its pair's size); 0 with the error in slot 0 where the formulas
// fail.
int SolveMonic(int degree, const WideReal* coefficients, complex_bcd* slots, std::uint8_t* flag, bool* packed)
{
    WideRoot roots[3]{};
    const int ok = degree == 2 ? Quadratic(coefficients[0], coefficients[1], roots, flag)
                               : Cubic(coefficients[0], coefficients[1], coefficients[2],
                                       Monic(coefficients[0], coefficients[1], coefficients[2]), roots, flag);
    if (!ok) {
        slots[0] = VReal(wide_real::ToCell(roots[0].re));
        return 0;
    }
    RootCells(roots, degree, *flag == kRootsWithPair ? 2 : 0, slots, packed);
    return 1;
}

} // namespace

int MonicRoots(int degree, const WideReal* coefficients, complex_bcd* slots, std::uint8_t* flag)
{
    bool packed[3]{};
    if (!SolveMonic(degree, coefficients, slots, flag, packed)) return 0;
    for (int i = 0; i < degree; ++i)
        if (ValueErrorCode(&slots[i]) != 0) {
            slots[0] = slots[i];
            return 0;
        }
    return 1;
}

int QuadraticRoots(McsHandle coefficients, complex_bcd* slots, std::uint8_t* flag)
{
    const WideReal c[2] = {wide_real::Of(Coefficient(coefficients, 0)), wide_real::Of(Coefficient(coefficients, 1))};
    return MonicRoots(2, c, slots, flag);
}

int CubicRoots(McsHandle coefficients, complex_bcd* slots, std::uint8_t* flag)
{
    WideReal c[3]{};
    for (int i = 0; i < 3; ++i) c[i] = wide_real::Of(Coefficient(coefficients, i));
    return MonicRoots(3, c, slots, flag);
}

int MergeEqualRoots(complex_bcd* roots, complex_bcd* second, int count, const oneside_bcd* tolerance)
{
    for (int i = 0; i < count; ++i) {
        int rank = 0;
        for (int j = 0; j < count; ++j)
            if (j != i && RanksAfter(roots, i, j)) ++rank;
        second[rank] = roots[i];
    }
    int multiplicity[kMaxRoots];
    for (int i = 0; i < count; ++i) multiplicity[i] = 1;
    int m = 0;
    int counts[kMaxRoots];
    for (int i = 0; i < count; ++i) {
        if (multiplicity[i] == 0) continue;
        const complex_bcd z = second[i];
        complex_bcd sum = z;
        for (int j = i + 1; j < count; ++j) {
            if (multiplicity[j] == 0) continue;
            const complex_bcd w = second[j];
            const complex_bcd apart = RelativeDistance(RealPartOf(w), RealPartOf(z));
            if (RealIsGreater(&apart.re, tolerance) == 1) break;
            const complex_bcd d = RelativeDistance(w, z);
            if (RealIsLessEqual(&d.re, tolerance) == 1) {
                ++multiplicity[i];
                multiplicity[j] = 0;
                sum = VAdd(sum, w);
            }
        }
        roots[m] = VDiv(sum, VInt(multiplicity[i]));
        counts[m++] = multiplicity[i];
    }
    for (int k = 0; k < count; ++k) {
        if (k >= m) roots[k] = VInt(0);
        second[k] = VInt(k < m ? counts[k] : 0);
    }
    return m;
}

namespace {

// True where a root below the numbers, shown as 0, would be counted with another 0 as one root of
// a higher multiplicity (x^3 + 9E99 x^2 + x: 0 and -1.1E-100 are two roots, not a double 0).
// packed is in the slots' order, work the other way round.
bool ZeroMergedByPacking(const complex_bcd* work, const bool* packed, int count)
{
    int zeros = 0;
    bool anyPacked = false;
    for (int k = 0; k < count; ++k) {
        const complex_bcd size = VAbs(work[k]);
        oneside_bcd zero{};
        RealZero(&zero);
        if (RealIsEqual(&size.re, &zero) != 1) continue;
        ++zeros;
        anyPacked = anyPacked || packed[count - 1 - k];
    }
    return zeros > 1 && anyPacked;
}

} // namespace

int PolynomialRoots(int degree, McsHandle coefficients, complex_bcd* roots, complex_bcd* multiplicities)
{
    WideReal c[3]{};
    for (int i = 0; i < degree; ++i) c[i] = wide_real::Of(Coefficient(coefficients, i));
    return PolynomialRootsOf(degree, c, roots, multiplicities);
}

namespace {

// The roots in the slots (packed as RootCells marks them) as the distinct roots and their
// multiplicities; real mode keeps the real ones.
int RootsFromSlots(int degree, complex_bcd* slots, std::uint8_t flag, const bool* packed, complex_bcd* roots,
                   complex_bcd* multiplicities)
{
    const bool complexMode = SetupGetByte(SETUP_COMPLEX_MODE) != 0;
    int count = degree;
    if (!complexMode && flag == kRootsWithPair) {
        if (degree == 2) return FailBoth(kErrNoRealRoots, roots, multiplicities);
        count = 1;
    }
    if (BreakPressed() != 0) return FailBoth(kErrBreak, roots, multiplicities);
    const McsHandle first = NewCells(2 * count);
    const McsHandle second = first == kNullHandle ? kNullHandle : NewCells(2 * count);
    if (second == kNullHandle) {
        FreeCells(first);
        return FailBoth(kErrMemory, roots, multiplicities);
    }
    auto* work = reinterpret_cast<complex_bcd*>(HandleHeapBlock(first));
    for (int k = 0; k < count; ++k) {
        work[k] = VClean(slots[degree - 1 - k]);
        if (ValueErrorCode(&work[k]) != 0) {
            const complex_bcd error = work[k];
            FreeArrays({first, second});
            return FailBoth(ValueErrorCode(&error), roots, multiplicities);
        }
    }
    if (ZeroMergedByPacking(work, packed + degree - count, count)) {
        FreeArrays({first, second});
        return FailBoth(kErrMath, roots, multiplicities);
    }
    oneside_bcd zero{};
    RealZero(&zero);
    const int m = MergeEqualRoots(work, reinterpret_cast<complex_bcd*>(HandleHeapBlock(second)), count, &zero);
    const McsHandle rootArray = NewCells(complexMode ? 2 * m : m);
    const McsHandle multArray = rootArray == kNullHandle ? kNullHandle : NewCells(m);
    if (multArray == kNullHandle) {
        FreeArrays({first, second, rootArray});
        return FailBoth(kErrMemory, roots, multiplicities);
    }
    work = reinterpret_cast<complex_bcd*>(HandleHeapBlock(first));
    const auto* counts = reinterpret_cast<const complex_bcd*>(HandleHeapBlock(second));
    const CellGrid out{rootArray, 1, m, complexMode}, mult{multArray, 1, m, false};
    for (int i = 0; i < m; ++i) {
        out.Put(i, complexMode ? work[i] : RealPartOf(work[i]));
        mult.Put(i, counts[i]);
    }
    FreeArrays({first, second});
    MakeMatrixRef(roots, rootArray, m, 1, complexMode ? 0 : 1);
    MakeMatrixRef(multiplicities, multArray, m, 1, 1);
    return 1;
}

} // namespace

int PolynomialRootsOf(int degree, const WideReal* coefficients, complex_bcd* roots, complex_bcd* multiplicities)
{
    std::uint8_t flag = kRootsReal;
    complex_bcd slots[3]{};
    bool packed[3]{};
    const int ok = SolveMonic(degree, coefficients, slots, &flag, packed);
    if (!ok) return FailBoth(ValueErrorCode(&slots[0]), roots, multiplicities);
    return RootsFromSlots(degree, slots, flag, packed, roots, multiplicities);
}

int QuadraticRootsOf(const WideReal* abc, complex_bcd* roots, complex_bcd* multiplicities)
{
    std::uint8_t flag = kRootsReal;
    WideRoot found[2]{};
    if (!QuadraticOfThree(abc[0], abc[1], abc[2], found, &flag)) {
        const oneside_bcd error = wide_real::ToCell(found[0].re);
        return FailBoth(ValueErrorCode(&error), roots, multiplicities);
    }
    complex_bcd slots[2]{};
    bool packed[2]{};
    RootCells(found, 2, flag == kRootsWithPair ? 2 : 0, slots, packed);
    return RootsFromSlots(2, slots, flag, packed, roots, multiplicities);
}

int CubicRootsOf(const WideReal* abcd, complex_bcd* roots, complex_bcd* multiplicities)
{
    const Own f{abcd[0], abcd[1], abcd[2], abcd[3]};
    const W a = Div(f.a2, f.a3), b = Div(f.a1, f.a3), c = Div(f.a0, f.a3);
    std::uint8_t flag = kRootsReal;
    WideRoot found[3]{};
    for (const W& quotient : {a, b, c})
        if (IsError(quotient)) found[0] = Real(quotient);
    if (IsError(found[0].re) || !Cubic(a, b, c, f, found, &flag)) {
        const oneside_bcd error = wide_real::ToCell(found[0].re);
        return FailBoth(ValueErrorCode(&error), roots, multiplicities);
    }
    complex_bcd slots[3]{};
    bool packed[3]{};
    RootCells(found, 3, flag == kRootsWithPair ? 2 : 0, slots, packed);
    return RootsFromSlots(3, slots, flag, packed, roots, multiplicities);
}
