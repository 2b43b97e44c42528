#include "calcsys/numbers/linalg/PolynomialRoots.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/linalg/CellGrid.h"
#include "calcsys/numbers/BreakCheck.h"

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

// Three distinct real roots: A cos((2 pi k + theta) / 3) shifted by a.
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
    for (int k = 0; k < 3; ++k) {
        const Cell angle = Div(Add(Mul(Int(k), twoPi), theta), Int(3));
        Cell cosine{};
        RealCos(&angle, &cosine, kRadians);
        slots[k] = VReal(PolishRoot(a, b, c, Neg(Div(Add(Mul(big, cosine), a), Int(3)))));
    }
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

int FailBoth(unsigned code, complex_bcd* roots, complex_bcd* multiplicities)
{
    FailValue(code, roots);
    return FailValue(code, multiplicities);
}

} // namespace

int QuadraticRoots(McsHandle coefficients, complex_bcd* slots, std::uint8_t* flag)
{
    return Quadratic(Coefficient(coefficients, 0), Coefficient(coefficients, 1), slots, flag);
}

int CubicRoots(McsHandle coefficients, complex_bcd* slots, std::uint8_t* flag)
{
    const Cell a = Coefficient(coefficients, 0), b = Coefficient(coefficients, 1), c = Coefficient(coefficients, 2);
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
        const Cell twice = Div(Sub(CubeRoot(Div(q, two)), a), three);
        slots[0] = slots[1] = VReal(twice);
        slots[2] = VReal(Neg(Div(Add(CubeRoot(Mul(Int(4), q)), a), three)));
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
