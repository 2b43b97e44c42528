// Complex arithmetic and functions on explicit pairs, composed from the real
// operations on value cells.
#include "calcsys/numbers/ComplexOps.h"

#include <algorithm>
#include <cstdint>

#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealForms.h"
#include "calcsys/numbers/RealOpcode.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/WorkingReal.h"
#include "calcsys/numbers/kernels/DecimalRegister.h"
#include "calcsys/numbers/kernels/ExtendedKernels.h"

namespace {

using Cell = oneside_bcd;

Cell Zero()
{
    Cell c{};
    return *RealZero(&c);
}

// A fraction or an integer: the parts that the exact paths take.
bool IsExact(const Cell& c) { return IsFraction(&c) != 0 || IsIntegerValue(&c) == 1; }

bool HasError(const Cell& c) { return ValueErrorCode(&c) != 0; }

using real_cell::IsZero;
using real_cell::Small;
using RealBinary = real_cell::Binary;
using RealUnary = real_cell::Unary;
using real_cell::Of;

complex_bcd* Write(const Cell& re, const Cell& im, complex_bcd* r)
{
    r->re = re;
    r->im = im;
    return r;
}

// The error a complex operation raises itself: bytes 0-1 of the real part.
complex_bcd* RaiseError(unsigned code, complex_bcd* r)
{
    MakeErrorResult(code, r);
    return r;
}

// The four parts handed to an extended kernel and the result packed part by part.
complex_bcd* DivideExtended(const complex_bcd& z, const complex_bcd& w, complex_bcd* r)
{
    BcdUnpacked p[2], q[2];
    UnpackReal(&z.re, &p[0]);
    UnpackReal(&z.im, &p[1]);
    UnpackReal(&w.re, &q[0]);
    UnpackReal(&w.im, &q[1]);
    ComplexDivideExt(p, q);
    PackReal(&p[0], &r->re);
    PackReal(&p[1], &r->im);
    return r;
}

// |a| and |b| as the larger g and the smaller s (g = |a| when they are equal).
void LargerSmaller(const complex_bcd& z, Cell* g, Cell* s)
{
    const Cell x = Of(RealAbs, z.re), y = Of(RealAbs, z.im);
    const bool xLarger = RealIsGreaterEqual(&x, &y) == 1;
    *g = xLarger ? x : y;
    *s = xLarger ? y : x;
}

// s / g squared: the ratio whose square both the modulus and ln |z| take.
Cell RatioSquared(const Cell& g, const Cell& s)
{
    const Cell q = Of(RealDivide, s, g);
    return Of(RealMultiply, q, q);
}

// Euclid on decimal cells: the least common multiple of two positive integers.
Cell LeastCommonMultiple(Cell x, Cell y)
{
    const Cell product = Of(RealMultiply, x, y);
    const Cell zero = Zero();
    for (;;) {
        const Cell r = Of(RealSubtract, x, Of(RealMultiply, y, Of(RealIntg, Of(RealDivide, x, y))));
        if (RealIsGreater(&r, &zero) != 1) break;
        x = y;
        y = r;
    }
    return Of(RealDivide, product, y);
}

Cell Denominator(const Cell& c)
{
    FractionParts parts{};
    FractionUnpack(&c, &parts);
    return parts.denominator;
}

// The zero-divisor shortcuts of both divisions: d = 0 and c = 0.
bool DivideByAxis(const complex_bcd& z, const complex_bcd& w, complex_bcd* r, RealBinary divide)
{
    if (IsZero(w.im)) {
        Write(Of(divide, z.re, w.re), Of(divide, z.im, w.re), r);
        return true;
    }
    if (IsZero(w.re)) {
        Write(Of(divide, z.im, w.im), Of(RealNegate, Of(divide, z.re, w.im)), r);
        return true;
    }
    return false;
}

// z × unit factor i^k for the integer powers of a purely imaginary base.
complex_bcd UnitFactor(int k)
{
    complex_bcd f{};
    RealZero(&f.re);
    RealZero(&f.im);
    Cell& part = (k % 2 == 0) ? f.re : f.im;
    part = Small(k < 2 ? 1 : -1);
    return f;
}

complex_bcd Pair(const Cell& re, const Cell& im)
{
    complex_bcd p{};
    p.re = re;
    p.im = im;
    return p;
}

} // namespace

namespace complex_ops {

// The parts of z as working values when both are plain reals and the working
// form is in use: the operations below then run their steps on it, each
// step's result kept as its cell would read back, and pack once.
bool WorkingParts(const complex_bcd& z, WorkingReal& re, WorkingReal& im)
{
    return WorkingFormInUse() && WorkingFromCell(&z.re, re) && WorkingFromCell(&z.im, im);
}

complex_bcd* WriteWorking(const WorkingReal& re, const WorkingReal& im, complex_bcd* r)
{
    oneside_bcd reCell{}, imCell{};
    RealZero(&reCell);
    RealZero(&imCell);
    WorkingToCell(re, &reCell);
    WorkingToCell(im, &imCell);
    return Write(reCell, imCell, r);
}

// (ac - bd) + (ad + bc)i as ComplexMultiply forms it; false when a part or a
// step needs the packed path.
bool WorkingProduct(const complex_bcd& z, const complex_bcd& w, complex_bcd* r)
{
    WORKING_REAL_LOCAL WorkingReal a, b, c, d, ac, bd, ad, bc, re, im;
    if (!WorkingParts(z, a, b) || !WorkingParts(w, c, d)) return false;
    if (!WorkingCellBinary(kOpMultiply, a, c, ac) || !WorkingCellBinary(kOpMultiply, b, d, bd) ||
        !WorkingCellBinary(kOpMultiply, a, d, ad) || !WorkingCellBinary(kOpMultiply, b, c, bc) ||
        !WorkingCellBinary(kOpSubtractClean, ac, bd, re) || !WorkingCellBinary(kOpAddClean, ad, bc, im))
        return false;
    WriteWorking(re, im, r);
    return true;
}

// The larger magnitude g and the smaller s of two parts that are both non-zero
// plain numbers of the cell range (an exponent field that reads below 1E-99
// is left to the packed zero test), as ComplexAbs and ComplexLn order them;
// false otherwise.
bool OrderedMagnitudes(const complex_bcd& z, WorkingReal& g, WorkingReal& s)
{
    WORKING_REAL_LOCAL WorkingReal x, y;
    if (!WorkingParts(z, x, y)) return false;
    const auto inRange = [](const WorkingReal& v) {
        return v.kind == WorkingReal::Kind::Number && v.magnitude >= 1000 - 99;
    };
    if (!inRange(x) || !inRange(y)) return false;
    x.negative = false;
    y.negative = false;
    const bool xLarger = WorkingCompare(x, y) != 2;
    g = xLarger ? x : y;
    s = xLarger ? y : x;
    return true;
}

// g sqrt(1 + (s/g)^2) as ComplexAbs forms it for two non-zero parts; false
// when a part is zero or not plain, or a step needs the packed path.
bool WorkingModulus(const complex_bcd& z, WorkingReal& modulus)
{
    WORKING_REAL_LOCAL WorkingReal g, s;
    if (!OrderedMagnitudes(z, g, s)) return false;
    // The working value of 1, read once from the cell the packed formula makes.
    static const WorkingReal one = [] {
        oneside_bcd oneCell;
        RealZero(&oneCell);
        IntToValue(1, &oneCell);
        WORKING_REAL_LOCAL WorkingReal v;
        WorkingFromCell(&oneCell, v);
        return v;
    }();
    WorkingReal q, q2, sum, root;
    if (one.kind != WorkingReal::Kind::Number) return false;
    if (!WorkingCellBinary(kOpDivide, s, g, q) || !WorkingCellBinary(kOpMultiply, q, q, q2) ||
        !WorkingCellBinary(kOpAdd, one, q2, sum))
        return false;
    if (!WorkingCellResult(WorkingRound15(WorkingSqrt(sum)), root)) return false;
    return WorkingCellBinary(kOpMultiply, g, root, modulus);
}

// ln |z| = ln g + ln(1 + (s / g)^2) / 2 as ComplexLn forms it for two
// non-zero plain parts: the ratio, its square, the halving and the sum on the
// working form, each as its cell would read back, the two logarithms on the
// cells they take. False, writing nothing, where a part is zero or not plain
// or the ratio's steps need the packed path; past the logarithms the packed
// operations finish what the form does not take.
bool WorkingLnModulus(const complex_bcd& z, oneside_bcd& re)
{
    WORKING_REAL_LOCAL WorkingReal g, s;
    if (!OrderedMagnitudes(z, g, s)) return false;
    WorkingReal q, q2;
    if (!WorkingCellBinary(kOpDivide, s, g, q) || !WorkingCellBinary(kOpMultiply, q, q, q2)) return false;
    oneside_bcd gCell = Zero(), q2Cell = Zero();
    WorkingToCell(g, &gCell);
    WorkingToCell(q2, &q2Cell);
    const oneside_bcd lnG = Of(RealLn, gCell), lnOnePlus = Of(RealLnOnePlus, q2Cell);
    static const WorkingReal two = [] {
        const oneside_bcd twoCell = Small(2);
        WORKING_REAL_LOCAL WorkingReal v;
        WorkingFromCell(&twoCell, v);
        return v;
    }();
    WORKING_REAL_LOCAL WorkingReal lnGWorking, lnOnePlusWorking, half, sum;
    if (two.kind == WorkingReal::Kind::Number && WorkingFromCell(&lnG, lnGWorking) &&
        WorkingFromCell(&lnOnePlus, lnOnePlusWorking) &&
        WorkingCellBinary(kOpDivide, lnOnePlusWorking, two, half) &&
        WorkingCellBinary(kOpAdd, lnGWorking, half, sum)) {
        re = Zero();
        WorkingToCell(sum, &re);
        return true;
    }
    re = Of(RealAdd, lnG, Of(RealDivide, lnOnePlus, Small(2)));
    return true;
}

// True when the root s = sqrt(2 (|z| + |x|)) that ComplexSqrt forms on cells
// cannot be an integer, judged from the half part h = s / 2 of the kernel's
// result. Both come from the same exact root with a relative error below
// 1E-13 each (a few roundings at fifteen digits, no cancellation: |z| + |x|
// adds two positive values), so an s that is an integer leaves 2h within
// 1E-9 2h of it. An s below 1 is no integer either (it is not zero); from
// 2E9 on the margin no longer tells, and the exact test decides.
bool SqrtRootSurelyInexact(const WorkingReal& half)
{
    const int exponent = half.magnitude - 1000;
    if (exponent < -1) return true; // 2h below 0.2
    if (exponent > 8) return false;
    // h = n 10^(exponent - 14) for the fifteen digits n (register nibbles
    // 1-15: nibble 0 is clear, so the first limb holds digits 1-7), and
    // 2h = 2n / D; its distance to the nearest integer is d / D with d the
    // smaller of 2n mod D and D - (2n mod D). The test d / D > 1E-9 2n / D
    // is then d 10^9 > 2n, in integers.
    static constexpr std::uint64_t kDenominator[] = {1000000000000000ULL, 100000000000000ULL, 10000000000000ULL,
                                                     1000000000000ULL,    100000000000ULL,    10000000000ULL,
                                                     1000000000ULL,       100000000ULL,       10000000ULL,
                                                     1000000ULL};
    std::uint64_t limbs[3];
    decimal_register::RegisterToLimbs(half.digits, limbs);
    const std::uint64_t twice = 2 * (limbs[0] * decimal_register::kE8 + limbs[1]);
    const std::uint64_t d = kDenominator[exponent + 1], rest = twice % d;
    const std::uint64_t distance = std::min(rest, d - rest);
    return static_cast<unsigned __int128>(distance) * 1000000000U > twice;
}

// ComplexSqrt of two non-zero plain parts whose root s is not exact: the
// kernel's result alone, without the zero tests of the axis cases (both
// parts are non-zero numbers) and the cell modulus and cell root that only
// serve to find an exact s. Parts from 1E-99 up to below 1E99 keep the
// cell modulus and 2 (|z| + |x|) in range, so no error of those steps is
// skipped. False, writing nothing, where the exact test is still needed or
// the kernel reports an error: the caller then runs the whole path.
bool InexactSqrtByKernel(const complex_bcd& a, complex_bcd* r)
{
    WORKING_REAL_LOCAL WorkingReal x, y;
    if (!WorkingParts(a, x, y)) return false;
    const auto moderate = [](const WorkingReal& v) {
        return v.kind == WorkingReal::Kind::Number && v.magnitude >= 1000 - 99 && v.magnitude <= 1000 + 98;
    };
    if (!moderate(x) || !moderate(y)) return false;
    BcdUnpacked p[2];
    UnpackReal(&a.re, &p[0]);
    UnpackReal(&a.im, &p[1]);
    if (ComplexSqrtExt(p, 2) != 0) return false;
    complex_bcd k = *r; // packed over what r holds, as the whole path packs into r
    PackReal(&p[0], &k.re);
    PackReal(&p[1], &k.im);
    WORKING_REAL_LOCAL WorkingReal half;
    if (!WorkingFromCell(x.negative ? &k.im : &k.re, half) || half.kind != WorkingReal::Kind::Number ||
        !SqrtRootSurelyInexact(half))
        return false;
    *r = k;
    return true;
}

} // namespace complex_ops

// ---------------------------------------------------------------- arithmetic

complex_bcd* ComplexAdd(const complex_bcd* z, const complex_bcd* w, complex_bcd* r)
{
    const complex_bcd a = *z, b = *w;
    return Write(Of(RealAddClean, a.re, b.re), Of(RealAddClean, a.im, b.im), r);
}

complex_bcd* ComplexSubtract(const complex_bcd* z, const complex_bcd* w, complex_bcd* r)
{
    const complex_bcd a = *z, b = *w;
    return Write(Of(RealSubtractClean, a.re, b.re), Of(RealSubtractClean, a.im, b.im), r);
}

complex_bcd* ComplexMultiply(const complex_bcd* z, const complex_bcd* w, complex_bcd* r)
{
    const complex_bcd a = *z, b = *w;
    if (complex_ops::WorkingProduct(a, b, r)) return r;
    const Cell ac = Of(RealMultiply, a.re, b.re), bd = Of(RealMultiply, a.im, b.im);
    const Cell ad = Of(RealMultiply, a.re, b.im), bc = Of(RealMultiply, a.im, b.re);
    return Write(Of(RealSubtractClean, ac, bd), Of(RealAddClean, ad, bc), r);
}

complex_bcd* ComplexDivide(const complex_bcd* z, const complex_bcd* w, complex_bcd* r)
{
    const complex_bcd a = *z, b = *w;
    if (DivideByAxis(a, b, r, RealDivide)) return r;
    if (IsExact(a.re) && IsExact(a.im) && IsExact(b.re) && IsExact(b.im)) {
        const Cell n = Of(RealAdd, Of(RealMultiply, b.re, b.re), Of(RealMultiply, b.im, b.im));
        if (!IsZero(n)) {
            const Cell re = Of(RealDivide, Of(RealAddClean, Of(RealMultiply, a.re, b.re), Of(RealMultiply, a.im, b.im)), n);
            const Cell im = Of(RealDivide, Of(RealSubtractClean, Of(RealMultiply, a.im, b.re), Of(RealMultiply, a.re, b.im)), n);
            if (!HasError(re) && !HasError(im)) return Write(re, im, r);
        }
    }
    return DivideExtended(a, b, r);
}

complex_bcd* ComplexDivideExact(const complex_bcd* z, const complex_bcd* w, complex_bcd* r)
{
    const complex_bcd a = *z, b = *w;
    if (DivideByAxis(a, b, r, RealDivideExact)) return r;
    if (!(IsExact(a.re) && IsExact(a.im) && IsExact(b.re) && IsExact(b.im))) return ComplexDivide(&a, &b, r);
    // Both sides scaled by the common denominator of the divisor's parts, so
    // that the squared modulus is an integer.
    const Cell k = LeastCommonMultiple(Denominator(b.re), Denominator(b.im));
    const Cell a2 = Of(RealMultiply, k, a.re), b2 = Of(RealMultiply, k, a.im);
    const Cell c2 = Of(RealMultiply, k, b.re), d2 = Of(RealMultiply, k, b.im);
    const Cell n = Of(RealAdd, Of(RealMultiply, d2, d2), Of(RealMultiply, c2, c2));
    if (!IsZero(n)) {
        const Cell re = Of(RealDivideExact, Of(RealAddClean, Of(RealMultiply, a2, c2), Of(RealMultiply, b2, d2)), n);
        const Cell im = Of(RealDivideExact, Of(RealSubtractClean, Of(RealMultiply, b2, c2), Of(RealMultiply, a2, d2)), n);
        if (!HasError(re) && !HasError(im)) return Write(re, im, r);
    }
    return ComplexDivide(&a, &b, r);
}

complex_bcd* ComplexPower(const complex_bcd* z, const complex_bcd* w, complex_bcd* r)
{
    const complex_bcd a = *z, b = *w;
    const Cell zero = Zero(), one = Small(1);
    if (IsZero(a.re) && IsZero(a.im)) {
        if (RealIsGreater(&b.re, &zero) == 1) return Write(zero, zero, r);
        return RaiseError(kErrMath, r);
    }
    if (IsZero(b.re) && IsZero(b.im)) return Write(one, zero, r);
    if (RealIsEqual(&b.re, &one) == 1 && IsZero(b.im)) return Write(a.re, a.im, r);
    if (IsZero(a.re) && IsZero(b.im) && IsIntegerValue(&b.re) == 1) {
        // (bi)^n = b^n i^n, exact in its direction.
        const Cell m = Of(RealPower, a.im, b.re);
        const Cell mod4 = Of(RealMod, b.re, Small(4));
        int k = ValueToInt(&mod4);
        if (k < 0) k += 4;
        const complex_bcd mm = Pair(m, zero), factor = UnitFactor(k);
        return ComplexMultiply(&mm, &factor, r);
    }
    complex_bcd t{};
    ComplexLn(&a, &t);
    if (HasError(t.re)) return Write(t.re, t.im, r);
    ComplexMultiply(&b, &t, &t);
    return ComplexExp(&t, r);
}

complex_bcd* ComplexEqual(const complex_bcd* z, const complex_bcd* w, complex_bcd* r)
{
    const complex_bcd a = *z, b = *w;
    const Cell re = Of(RealEqualValue, a.re, b.re), im = Of(RealEqualValue, a.im, b.im);
    return Write(Of(RealMultiply, re, im), Zero(), r);
}

complex_bcd* ComplexNotEqual(const complex_bcd* z, const complex_bcd* w, complex_bcd* r)
{
    const complex_bcd a = *z, b = *w;
    const Cell re = Of(RealNotEqualValue, a.re, b.re), im = Of(RealNotEqualValue, a.im, b.im);
    return Write(Of(RealSign, Of(RealAdd, re, im)), Zero(), r);
}

// ---------------------------------------------------------------- functions

complex_bcd* ComplexSqrt(const complex_bcd* z, complex_bcd* r)
{
    const complex_bcd a = *z;
    if (complex_ops::InexactSqrtByKernel(a, r)) return r;
    const Cell zero = Zero(), two = Small(2);
    if (IsZero(a.im)) {
        if (!RealIsNegative(&a.re)) return Write(Of(RealSqrt, a.re), zero, r);
        return Write(zero, Of(RealSqrt, Of(RealAbs, a.re)), r);
    }
    if (IsZero(a.re)) {
        const Cell magnitude = Of(RealAbs, a.im);
        Cell t = Of(RealSqrt, Of(RealDivide, magnitude, two));
        if (IsZero(t)) { // |b| / 2 underflowed
            Cell invSqrt2;
            RealZero(&invSqrt2);
            t = Of(RealMultiply, Of(RealSqrt, magnitude), *RealInvSqrt2(&invSqrt2));
        }
        return Write(t, RealIsNegative(&a.im) ? Of(RealNegate, t) : t, r);
    }
    complex_bcd m{};
    ComplexAbs(&a, &m);
    if (HasError(m.re)) return Write(m.re, zero, r);
    const bool positive = !RealIsNegative(&a.re);
    const Cell sum = positive ? Of(RealAdd, a.re, m.re) : Of(RealSubtract, m.re, a.re);
    const Cell s = Of(RealSqrt, Of(RealMultiply, two, sum));
    if (IsExact(s)) {
        if (positive) return Write(Of(RealDivide, s, two), Of(RealDivide, a.im, s), r);
        const Cell re = Of(RealDivide, a.im, s), im = Of(RealDivide, s, two);
        if (RealIsNegative(&a.im)) return Write(Of(RealNegate, re), Of(RealNegate, im), r);
        return Write(re, im, r);
    }
    BcdUnpacked p[2];
    UnpackReal(&a.re, &p[0]);
    UnpackReal(&a.im, &p[1]);
    ComplexSqrtExt(p, 2);
    PackReal(&p[0], &r->re);
    PackReal(&p[1], &r->im);
    return r;
}

complex_bcd* ComplexExp(const complex_bcd* z, complex_bcd* r)
{
    const complex_bcd a = *z;
    const Cell e = Of(RealExp, a.re);
    Cell c = Zero(), s = Zero();
    RealCos(&a.im, &c, kAngleRadians);
    RealSin(&a.im, &s, kAngleRadians);
    return Write(Of(RealMultiply, e, c), Of(RealMultiply, e, s), r);
}

complex_bcd* ComplexPow10(const complex_bcd* z, complex_bcd* r)
{
    const complex_bcd a = *z;
    Cell ln10;
    RealZero(&ln10);
    RealLn10(&ln10);
    const complex_bcd t = Pair(Of(RealMultiply, a.re, ln10), Of(RealMultiply, a.im, ln10));
    return ComplexExp(&t, r);
}

complex_bcd* ComplexLn(const complex_bcd* z, complex_bcd* r)
{
    const complex_bcd a = *z;
    if (Cell re{}; complex_ops::WorkingLnModulus(a, re)) {
        Cell im = Zero();
        RealAtan2(&a.im, &a.re, &im, kAngleRadians);
        return Write(re, im, r);
    }
    if (IsZero(a.re) && IsZero(a.im)) return RaiseError(kErrMath, r);
    Cell g{}, s{};
    LargerSmaller(a, &g, &s);
    // ln |z| = ln g + ln(1 + (s / g)^2) / 2 keeps |z| itself from overflowing.
    const Cell re = Of(RealAdd, Of(RealLn, g), Of(RealDivide, Of(RealLnOnePlus, RatioSquared(g, s)), Small(2)));
    Cell im = Zero();
    RealAtan2(&a.im, &a.re, &im, kAngleRadians);
    return Write(re, im, r);
}

complex_bcd* ComplexLog(const complex_bcd* z, complex_bcd* r)
{
    // An error is its whole 12-byte cell; every byte no step writes stays zero.
    complex_bcd t{};
    ComplexLn(z, &t);
    if (HasError(t.re)) return Write(t.re, t.im, r);
    Cell ln10;
    RealZero(&ln10);
    RealLn10(&ln10);
    return Write(Of(RealDivide, t.re, ln10), Of(RealDivide, t.im, ln10), r);
}

complex_bcd* ComplexAbs(const complex_bcd* z, complex_bcd* r)
{
    const complex_bcd a = *z;
    const Cell zero = Zero();
    if (WorkingReal modulus; complex_ops::WorkingModulus(a, modulus)) {
        Cell m = Zero();
        WorkingToCell(modulus, &m);
        return Write(m, zero, r);
    }
    if (IsZero(a.re)) return Write(Of(RealAbs, a.im), zero, r);
    if (IsZero(a.im)) return Write(Of(RealAbs, a.re), zero, r);
    Cell g{}, s{};
    LargerSmaller(a, &g, &s);
    const Cell root = Of(RealSqrt, Of(RealAdd, Small(1), RatioSquared(g, s)));
    return Write(Of(RealMultiply, g, root), zero, r);
}

complex_bcd* ComplexArg(const complex_bcd* z, complex_bcd* r, int unit)
{
    const complex_bcd a = *z;
    Cell angle = Zero();
    RealAtan2(&a.im, &a.re, &angle, unit);
    return Write(angle, Zero(), r);
}

namespace {
complex_bcd* EachPart(RealUnary f, const complex_bcd* z, complex_bcd* r)
{
    const complex_bcd a = *z;
    return Write(Of(f, a.re), Of(f, a.im), r);
}
} // namespace

complex_bcd* ComplexIntg(const complex_bcd* z, complex_bcd* r) { return EachPart(RealIntg, z, r); }
complex_bcd* ComplexInt(const complex_bcd* z, complex_bcd* r) { return EachPart(RealInt, z, r); }
complex_bcd* ComplexFrac(const complex_bcd* z, complex_bcd* r) { return EachPart(RealFrac, z, r); }
complex_bcd* ComplexNegate(const complex_bcd* z, complex_bcd* r) { return EachPart(RealNegate, z, r); }

complex_bcd* ComplexRndFix(const complex_bcd* z, complex_bcd* r, int n)
{
    const complex_bcd a = *z;
    Cell re = Zero(), im = Zero();
    RealRndFix(&a.re, &re, n);
    RealRndFix(&a.im, &im, n);
    return Write(re, im, r);
}
