#include "calcsys/numbers/linalg/PolynomialRoots.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/linalg/CellGrid.h"
#include "calcsys/numbers/BreakCheck.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxRoots = 30;
constexpr int kRadians = 1;

using Cell = oneside_bcd;

Cell Int(int n)
{
    Cell c{};
    IntToValue(static_cast<std::int16_t>(n), &c);
    return c;
}
using real_cell::Add;
using real_cell::Mul;
using real_cell::Sub;
Cell Div(const Cell& a, const Cell& b) { Cell r{}; return *RealDivideExact(&a, &b, &r); }
Cell Neg(const Cell& a) { Cell r{}; return *RealNegate(&a, &r); }
Cell Sqrt(const Cell& a) { Cell r{}; return *RealSqrt(&a, &r); }
Cell Abs(const Cell& a) { Cell r{}; return *RealAbs(&a, &r); }
Cell CubeRoot(const Cell& a)
{
    Cell third{}, r{};
    RealOneThird(&third);
    return *RealPower(&a, &third, &r);
}
bool IsError(const Cell& c) { return ValueErrorCode(&c) != 0; }

int Compare(const Cell& a, int n, int (*relation)(const oneside_bcd*, const oneside_bcd*))
{
    const Cell b = Int(n);
    return relation(&a, &b);
}

complex_bcd Pair(const Cell& re, const Cell& im)
{
    complex_bcd v{};
    return *ValueFromComplexPair(&re, &im, &v);
}

int FailSlot(const Cell& error, complex_bcd* slots)
{
    slots[0] = VReal(error);
    return 0;
}

int BreakSlot(complex_bcd* slots) { return FailValue(kErrBreak, &slots[0]); }

Cell Coefficient(McsHandle h, int k) { return reinterpret_cast<const Cell*>(HandleHeapBlock(h))[k]; }

int Quadratic(const Cell& p, const Cell& q, complex_bcd* slots, std::uint8_t* flag)
{
    const Cell d = Sub(Mul(p, p), Mul(Mul(Int(2), Int(2)), q));
    if (BreakPressed() != 0) return BreakSlot(slots);
    if (IsError(d)) return FailSlot(d, slots);
    const Cell half = Div(Neg(p), Int(2));
    if (Compare(d, 0, RealIsEqual) == 1) {
        slots[0] = slots[1] = VReal(half);
        return 1;
    }
    if (Compare(d, 0, RealIsLess) == 1) {
        *flag = kRootsWithPair;
        const Cell im = Div(Sqrt(Neg(d)), Int(2));
        slots[0] = Pair(half, im);
        slots[1] = Pair(half, Neg(im));
        return 1;
    }
    const Cell s = Add(Abs(p), Sqrt(d));
    const Cell t = Div(s, Int(2));
    const Cell u = Mul(Div(q, s), Int(2));
    const bool positive = Compare(p, 0, RealIsGreaterEqual) == 1;
    slots[0] = VReal(positive ? Neg(u) : t);
    slots[1] = VReal(positive ? Neg(t) : u);
    return 1;
}

// The newton steps that polish a real root of the cubic formulas: the formulas lose digits where a
// cube root of a difference cancels (the cleaning subtraction gives 0 where a few digits were
// left), so each real root is followed by at most kPolishSteps newton steps on the polynomial
// itself, with the plain operations (the residual must not be cleaned away).
constexpr int kPolishSteps = 4;

Cell Plain(oneside_bcd* (*op)(const oneside_bcd*, const oneside_bcd*, oneside_bcd*), const Cell& x, const Cell& y)
{
    Cell r{};
    return *op(&x, &y, &r);
}

// x^3 + a x^2 + b x + c by Horner's rule.
Cell CubicAt(const Cell& a, const Cell& b, const Cell& c, const Cell& x)
{
    const Cell inner = Plain(RealMultiply, Plain(RealAdd, x, a), x);
    return Plain(RealAdd, Plain(RealMultiply, Plain(RealAdd, inner, b), x), c);
}

// The root after newton steps that stop once a step no longer changes the 15-digit value. The
// formula's root stays where the steps do not lower the residual, or where the polished root
// agrees with it to 12 significant digits (the formula was right already).
Cell PolishRoot(const Cell& a, const Cell& b, const Cell& c, const Cell& root)
{
    if (IsError(root))
        return root;
    const Cell residual = CubicAt(a, b, c, root);
    if (IsError(residual) || Compare(residual, 0, RealIsEqual) == 1)
        return root;
    const Cell twoA = Mul(Int(2), a), three = Int(3);
    Cell x = root;
    for (int step = 0; step < kPolishSteps; ++step) {
        const Cell f = CubicAt(a, b, c, x);
        const Cell slope = Plain(RealAdd, Plain(RealMultiply, Plain(RealAdd, Mul(three, x), twoA), x), b);
        if (IsError(f) || IsError(slope) || Compare(f, 0, RealIsEqual) == 1 || Compare(slope, 0, RealIsEqual) == 1)
            break;
        const Cell next = Plain(RealSubtract, x, Plain(RealDivide, f, slope));
        if (IsError(next) || RealIsEqual(&next, &x) == 1)
            break;
        x = next;
    }
    const Cell polished = Abs(CubicAt(a, b, c, x)), before = Abs(residual);
    if (IsError(polished) || RealIsLess(&polished, &before) != 1)
        return root;
    const Cell ten4 = Int(10000);
    const Cell tolerance = Div(Div(Div(Abs(x), ten4), ten4), ten4);  // |x| / 10^12
    const Cell change = Abs(Plain(RealSubtract, x, root));
    if (!IsError(tolerance) && !IsError(change) && RealIsGreater(&change, &tolerance) != 1)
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
void PairFromQuotient(const Cell& a, const Cell& b, const Cell& c, const Cell& r, Cell* re, Cell* im)
{
    if (Compare(r, 0, RealIsEqual) == 1)
        return;
    const Cell q = Neg(Div(c, r));
    const Cell square = Mul(r, r), size = Abs(q);
    const bool smaller = !IsError(square) && RealIsLess(&square, &size) == 1;
    const Cell s = smaller ? Neg(Add(a, r)) : Div(Sub(b, q), r);
    const Cell half = Div(s, Int(2));
    const Cell d = Sub(q, Mul(half, half));
    if (IsError(half) || IsError(d) || Compare(d, 0, RealIsGreater) != 1)
        return;
    *re = half;
    *im = Sqrt(d);
}

// The two roots of the quotient by the real root r that is far larger than they are, as the
// pair's (PairFromQuotient): the product of the other two is p = -c / r, their sum (b - p) / r. The
// roots of x^2 - sum x + p come without cancellation (the larger one first, the other p over it)
// and are polished on the cubic. False when the quotient has no real roots.
bool SmallRootsFromQuotient(const Cell& a, const Cell& b, const Cell& c, const Cell& r, Cell* first, Cell* second)
{
    const Cell p = Neg(Div(c, r));
    const Cell sum = Div(Sub(b, p), r);
    const Cell half = Div(sum, Int(2));
    const Cell square = Mul(half, half);
    Cell d = Sub(square, p);
    if (IsError(d) || IsError(half)) return false;
    // At a double root d is 0 but for the rounding of p and the sum, a few units of 1E-15 of the
    // square either way, whose root would part the two by 1E-8 of their size: within 1E-14 of
    // the square d is 0. Below 0 up to 1E-12 of the square it is 0 as well; from there on the
    // quotient has a complex pair.
    const Cell ten4 = Int(10000);
    const Cell ten12th = Div(Div(Div(square, ten4), ten4), ten4);
    const Cell ten14th = Div(ten12th, Int(100)), size = Abs(d);
    if (Compare(d, 0, RealIsLess) == 1 && RealIsGreater(&size, &ten12th) == 1) return false;
    if (Compare(d, 0, RealIsLess) == 1 || RealIsLessEqual(&size, &ten14th) == 1) d = Int(0);
    const Cell root = Sqrt(d);
    const Cell larger = Compare(half, 0, RealIsLess) == 1 ? Sub(half, root) : Add(half, root);
    if (IsError(larger)) return false;
    *first = PolishRoot(a, b, c, larger);
    *second = Compare(larger, 0, RealIsEqual) == 1 ? larger : PolishRoot(a, b, c, Div(p, larger));
    return !IsError(*first) && !IsError(*second);
}

// Three distinct real roots: A cos((2 pi k + theta) / 3) shifted by a. The formulas give every root
// to about 15 digits of the largest: a root below a thousandth of it has lost digits, all of them
// from 1E-15 on (and Newton steps from what is left can land on the large root itself), so where
// one is, the two other roots are taken from the quotient by the largest one.
void Trigonometric(const Cell& a, const Cell& b, const Cell& c, const Cell& q, const Cell& s, complex_bcd* slots)
{
    Cell theta{};
    const Cell ratio = Div(s, q);
    if (IsError(ratio))
        RealAtan2(&s, &q, &theta, kRadians);
    else
        RealAtan(&ratio, &theta, kRadians);
    Cell big = Mul(Int(2), Sqrt(Sub(Mul(a, a), Mul(Int(3), b))));
    if (Compare(q, 0, RealIsLess) == 1) big = Neg(big);
    Cell twoPi{};
    RealTwoPi(&twoPi);
    Cell formula[3]{};
    int largest = 0;
    for (int k = 0; k < 3; ++k) {
        const Cell angle = Div(Add(Mul(Int(k), twoPi), theta), Int(3));
        Cell cosine{};
        RealCos(&angle, &cosine, kRadians);
        formula[k] = Neg(Div(Add(Mul(big, cosine), a), Int(3)));
        const Cell size = Abs(formula[k]), most = Abs(formula[largest]);
        if (RealIsGreater(&size, &most) == 1) largest = k;
    }
    const Cell top = PolishRoot(a, b, c, formula[largest]);
    const Cell thousandth = Div(Abs(top), Int(1000));
    bool far = false;
    for (int k = 0; k < 3; ++k) {
        const Cell size = Abs(formula[k]);
        if (k != largest && !IsError(top) && RealIsLess(&size, &thousandth) == 1) far = true;
    }
    Cell first{}, second{};
    if (far && SmallRootsFromQuotient(a, b, c, top, &first, &second)) {
        slots[largest] = VReal(top);
        slots[(largest + 1) % 3] = VReal(first);
        slots[(largest + 2) % 3] = VReal(second);
        return;
    }
    for (int k = 0; k < 3; ++k) slots[k] = VReal(k == largest ? top : PolishRoot(a, b, c, formula[k]));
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
    const Cell zero = Int(0);
    const complex_bcd d = VSub(w, z);
    return VAbs(RealIsEqual(&size.re, &zero) == 1 ? d : VDiv(d, z));
}

complex_bcd RealPartOf(const complex_bcd& v)
{
    complex_bcd p{};
    ValueToComplexPair(&v, &p);
    return VReal(p.re);
}

// The power of ten k whose x = 10^k y brings the roots' scale near 1 before the closed formulas:
// the coefficient of x^(n-i) sets a scale of 10^(e/i) (e its exponent), and the products of the
// discriminant are of the sixth power of that scale (p^2 and q of a quadratic of the second): a
// root scale from 1E16 on, or below 1E-15, can take a product out of the number range while
// the roots are in it (x^2 + 1E60 x + 1, x^3 - 6E-30 x^2 + 1.1E-59 x - 6E-90). k is then the middle
// of the largest and the smallest scale, rounded; 0 otherwise, where nothing changes.
int RootScale(const Cell* coefficients, int n)
{
    bool wide = false, any = false;
    int lowest = 0, highest = 0;  // in sixths of a power of ten
    for (int i = 1; i <= n; ++i) {
        const Cell& c = coefficients[i - 1];
        if (Compare(c, 0, RealIsEqual) == 1) continue;
        const int e = RealExponent(&c);
        if (e >= 16 * i || e < -15 * i) wide = true;
        const int sixths = e * (6 / i);
        lowest = any ? std::min(lowest, sixths) : sixths;
        highest = any ? std::max(highest, sixths) : sixths;
        any = true;
    }
    if (!wide) return 0;
    const int twice = lowest + highest;  // twice the middle, in sixths
    return twice >= 0 ? (twice + 6) / 12 : -((-twice + 6) / 12);
}

Cell ScalePow10(const Cell& a, int n)
{
    Cell r{};
    return *RealScalePow10(&a, &r, n);
}

// The roots y of the scaled polynomial made the roots x = 10^k y; the first `pairs` slots hold
// complex values.
void ScaleRoots(complex_bcd* slots, int count, int pairs, int k)
{
    for (int i = 0; i < count; ++i) {
        complex_bcd pair{};
        ValueToComplexPair(&slots[i], &pair);
        const Cell re = ScalePow10(pair.re, k);
        slots[i] = i < pairs ? Pair(re, ScalePow10(pair.im, k)) : VReal(re);
    }
}

int FailBoth(unsigned code, complex_bcd* roots, complex_bcd* multiplicities)
{
    FailValue(code, roots);
    return FailValue(code, multiplicities);
}

} // namespace

namespace {

int CubicInScale(const Cell& a, const Cell& b, const Cell& c, complex_bcd* slots, std::uint8_t* flag)
{
    if (Compare(c, 0, RealIsEqual) == 1) {
        slots[2] = VInt(0);
        return Quadratic(a, b, slots, flag);
    }
    const Cell aa = Mul(a, a), a3 = Mul(aa, a), ab = Mul(a, b), bb = Mul(b, b);
    const Cell q = Add(Sub(Mul(Int(27), c), Mul(Int(9), ab)), Mul(Int(2), a3));
    Cell r = Add(Mul(Mul(c, c), Int(27)), Mul(Mul(Int(4), a3), c));
    r = Add(r, Mul(Mul(b, bb), Int(4)));
    r = Sub(r, Mul(Mul(Int(18), ab), c));
    r = Sub(r, Mul(aa, bb));
    if (BreakPressed() != 0) return BreakSlot(slots);
    if (IsError(r)) return FailSlot(r, slots);
    const Cell three = Int(3), two = Int(2);
    if (Compare(r, 0, RealIsEqual) == 1) {
        // A double root d and a simple one s. Each formula cancels where its root is the smaller:
        // the simple root is polished as every other real root, and a double root smaller than
        // it comes from the quotient by s instead, d = (b - d^2) / 2s with d^2 = -c / s (Newton
        // steps gain little at a double root).
        Cell twice = Div(Sub(CubeRoot(Div(q, two)), a), three);
        const Cell single = PolishRoot(a, b, c, Neg(Div(Add(CubeRoot(Mul(Int(4), q)), a), three)));
        const Cell singleSize = Abs(single), twiceSize = Abs(twice);
        if (!IsError(single) && RealIsGreater(&singleSize, &twiceSize) == 1) {
            const Cell fromQuotient = Div(Add(b, Div(c, single)), Mul(two, single));
            if (!IsError(fromQuotient)) twice = fromQuotient;
        }
        slots[0] = slots[1] = VReal(twice);
        slots[2] = VReal(single);
        return 1;
    }
    const Cell s = Sqrt(Abs(Mul(Int(27), r)));
    if (Compare(r, 0, RealIsGreater) != 1) {
        Trigonometric(a, b, c, q, s, slots);
        return 1;
    }
    *flag = kRootsWithPair;
    const Cell u = CubeRoot(Div(Sub(s, q), two)), v = CubeRoot(Div(Add(s, q), two));
    Cell re = Neg(Div(Add(Div(Sub(u, v), two), a), three));
    Cell im = Div(Div(Add(u, v), two), Sqrt(three));
    const Cell formulaRoot = Div(Sub(Sub(u, v), a), three);
    const Cell root = PolishRoot(a, b, c, formulaRoot);
    PairFromQuotient(a, b, c, root, &re, &im);
    slots[0] = Pair(re, im);
    slots[1] = Pair(re, Neg(im));
    slots[2] = VReal(root);
    return 1;
}

// The roots of x^n + ... with coefficients[0..n-1], through the scale RootScale chooses.
int ScaledRoots(McsHandle coefficients, int n, complex_bcd* slots, std::uint8_t* flag)
{
    Cell c[3]{};
    for (int i = 0; i < n; ++i) c[i] = Coefficient(coefficients, i);
    const int k = RootScale(c, n);
    for (int i = 0; i < n; ++i) c[i] = ScalePow10(c[i], -k * (i + 1));
    const int ok = n == 2 ? Quadratic(c[0], c[1], slots, flag) : CubicInScale(c[0], c[1], c[2], slots, flag);
    if (ok && k != 0) ScaleRoots(slots, n, *flag == kRootsWithPair ? 2 : 0, k);
    return ok;
}

} // namespace

int QuadraticRoots(McsHandle coefficients, complex_bcd* slots, std::uint8_t* flag)
{
    return ScaledRoots(coefficients, 2, slots, flag);
}

int CubicRoots(McsHandle coefficients, complex_bcd* slots, std::uint8_t* flag)
{
    return ScaledRoots(coefficients, 3, slots, flag);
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

int PolynomialRoots(int degree, McsHandle coefficients, complex_bcd* roots, complex_bcd* multiplicities)
{
    const bool complexMode = SetupGetByte(SETUP_COMPLEX_MODE) != 0;
    std::uint8_t flag = kRootsReal;
    complex_bcd slots[3]{};
    const int ok = degree == 2 ? QuadraticRoots(coefficients, slots, &flag) : CubicRoots(coefficients, slots, &flag);
    if (!ok) return FailBoth(ValueErrorCode(&slots[0]), roots, multiplicities);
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
    const Cell zero = Int(0);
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
