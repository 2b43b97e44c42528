/*
 * Does real arithmetic on values whose decimal exponent may run past the 99 either way that a
 * value cell holds, by pairing a cell mantissa with an int exponent. Values enter through Of and
 * Int, pass through the operations and leave through the ToCell functions, which settle what a
 * value outside the range becomes. Operands of moderate size go straight to the cell routines;
 * others are normalised, their exponents handled as ints, and the result folded back to a plain
 * cell where it fits. An error travels as an error cell in the mantissa.
 */
#include "calcsys/numbers/linalg/WideReal.h"

#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"

#include <cstdint>
#include <cstdlib>

namespace wide_real {

namespace {

// Operands up to this exponent either way keep every product and quotient of two in the range.
constexpr int kPlainExponent = 45;
constexpr int kLargestExponent = 99;

oneside_bcd Zero()
{
    oneside_bcd z{};
    return *RealZero(&z);
}

oneside_bcd Cell(Binary op, const oneside_bcd& a, const oneside_bcd& b)
{
    oneside_bcd r = Zero();
    return *op(&a, &b, &r);
}

oneside_bcd ScaledCell(const oneside_bcd& a, int n)
{
    oneside_bcd r = Zero();
    return *RealScalePow10(&a, &r, n);
}

bool CellIsZero(const oneside_bcd& a)
{
    const oneside_bcd zero = Zero();
    return RealIsEqual(&a, &zero) == 1;
}

// An exponent of 0 is not enough: 1E80 fits a cell with e = 0, but its square does not, so the
// cell's own exponent is checked too.
bool Plain(const WideReal& a)
{
    return a.e == 0 && (CellIsZero(a.m) || std::abs(RealExponent(&a.m)) <= kPlainExponent);
}

// A decimal mantissa from 1 to 10 (0 for zero) and its exponent.
WideReal Normal(const WideReal& a)
{
    if (IsError(a)) return a;
    if (CellIsZero(a.m)) return {Zero(), 0};
    const int shift = RealExponent(&a.m);
    return {ScaledCell(a.m, -shift), a.e + shift};
}

// A value in the range as a plain value cell; others as a mantissa and its exponent.
WideReal Folded(const WideReal& a)
{
    // Normalising first gives the true exponent to test: mantissa 0.5 with exponent 100 becomes 5
    // with 99, which still fits a cell.
    const WideReal n = Normal(a);
    if (IsError(n) || CellIsZero(n.m)) return {n.m, 0};
    if (n.e >= -kLargestExponent && n.e <= kLargestExponent) return {ScaledCell(n.m, n.e), 0};
    return n;
}

WideReal Product(Binary op, const WideReal& a, const WideReal& b, int sign)
{
    if (Plain(a) && Plain(b)) return {Cell(op, a.m, b.m), 0};
    const WideReal x = Normal(a), y = Normal(b);
    if (IsError(x)) return x;
    if (IsError(y)) return y;
    // The mantissas cannot overflow here: 3E80 times 4E70 gives 12 with exponent 150, folded to
    // 1.2 with 151.
    return Folded({Cell(op, x.m, y.m), x.e + sign * y.e});
}

// Both mantissas brought to the larger exponent (a far smaller one to 0) before the sum.
WideReal Sum(Binary op, const WideReal& a, const WideReal& b)
{
    if (Plain(a) && Plain(b)) return {Cell(op, a.m, b.m), 0};
    const WideReal x = Normal(a), y = Normal(b);
    if (IsError(x)) return x;
    if (IsError(y)) return y;
    const bool xZero = CellIsZero(x.m), yZero = CellIsZero(y.m);
    // A zero carries exponent 0, so it must not set the top: against 1E-150 it would shift the
    // other operand by -150 and lose it.
    const int top = xZero ? y.e : yZero ? x.e : (x.e > y.e ? x.e : y.e);
    const oneside_bcd xm = xZero ? x.m : ScaledCell(x.m, x.e - top);
    const oneside_bcd ym = yZero ? y.m : ScaledCell(y.m, y.e - top);
    return Folded({Cell(op, xm, ym), top});
}

} // namespace

WideReal Of(const oneside_bcd& cell) { return {cell, 0}; }

WideReal Int(int n)
{
    oneside_bcd c = Zero();
    return {*IntToValue(static_cast<std::int16_t>(n), &c), 0};
}

WideReal Add(const WideReal& a, const WideReal& b) { return Sum(RealAddClean, a, b); }
WideReal Sub(const WideReal& a, const WideReal& b) { return Sum(RealSubtractClean, a, b); }
WideReal PlainAdd(const WideReal& a, const WideReal& b) { return Sum(RealAdd, a, b); }
WideReal PlainSub(const WideReal& a, const WideReal& b) { return Sum(RealSubtract, a, b); }
WideReal Mul(const WideReal& a, const WideReal& b) { return Product(RealMultiply, a, b, 1); }
WideReal Div(const WideReal& a, const WideReal& b) { return Product(RealDivideExact, a, b, -1); }
WideReal PlainDiv(const WideReal& a, const WideReal& b) { return Product(RealDivide, a, b, -1); }

WideReal Neg(const WideReal& a)
{
    oneside_bcd r = Zero();
    return {*RealNegate(&a.m, &r), a.e};
}

WideReal Abs(const WideReal& a)
{
    oneside_bcd r = Zero();
    return {*RealAbs(&a.m, &r), a.e};
}

WideReal Sqrt(const WideReal& a)
{
    oneside_bcd r = Zero();
    if (Plain(a)) return {*RealSqrt(&a.m, &r), 0};
    WideReal n = Normal(a);
    // Halving needs an even exponent: 1E-151 becomes 10 with -152, and the root 3.16 with -76.
    if (n.e % 2 != 0) n = {ScaledCell(n.m, 1), n.e - 1};
    return Folded({*RealSqrt(&n.m, &r), n.e / 2});
}

WideReal CubeRoot(const WideReal& a)
{
    oneside_bcd third = Zero(), r = Zero();
    RealOneThird(&third);
    if (Plain(a)) return {*RealPower(&a.m, &third, &r), 0};
    WideReal n = Normal(a);
    // The remainder is forced into 0 to 2 because % keeps the sign: -151 gives 2, so 1E-151
    // becomes 100 with -153, which divides by 3 exactly.
    const int rest = ((n.e % 3) + 3) % 3;
    n = {ScaledCell(n.m, rest), n.e - rest};
    return Folded({*RealPower(&n.m, &third, &r), n.e / 3});
}

WideReal Scale(const WideReal& a, int n) { return Folded({a.m, a.e + n}); }

bool IsError(const WideReal& a) { return ValueErrorCode(&a.m) != 0; }

// An error also gives 0, so only IsZero or IsError tells it from a true zero.
int Sign(const WideReal& a)
{
    if (IsError(a) || CellIsZero(a.m)) return 0;
    return RealIsNegative(&a.m) ? -1 : 1;
}

bool IsZero(const WideReal& a) { return !IsError(a) && CellIsZero(a.m); }

// False whenever either side is an error, so a false result does not prove a >= b.
bool Less(const WideReal& a, const WideReal& b)
{
    if (IsError(a) || IsError(b)) return false;
    if (Plain(a) && Plain(b)) return RealIsLess(&a.m, &b.m) == 1;
    return Sign(PlainSub(a, b)) < 0;
}

bool Equal(const WideReal& a, const WideReal& b)
{
    if (IsError(a) || IsError(b)) return false;
    if (Plain(a) && Plain(b)) return RealIsEqual(&a.m, &b.m) == 1;
    return IsZero(PlainSub(a, b));
}

int Exponent(const WideReal& a) { return Normal(a).e; }

namespace {

enum class Outside { kError, kZero, kClamp };

// Below the range anything but kError gives 0; above it anything but kError clamps to 1E99 with
// the value's sign, so -3E120 becomes -1E99.
oneside_bcd InRange(const WideReal& a, Outside below, Outside above)
{
    if (a.e == 0 || IsError(a)) return a.m;
    const WideReal n = Normal(a);
    oneside_bcd r = Zero();
    if (n.e > kLargestExponent) {
        if (above == Outside::kError) return *MakeErrorValue(kErrMath, &r);
        const oneside_bcd most = ScaledCell(Int(Sign(n)).m, kLargestExponent);
        return most;
    }
    if (n.e < -kLargestExponent) return below == Outside::kError ? *MakeErrorValue(kErrMath, &r) : r;
    return ScaledCell(n.m, n.e);
}

} // namespace

oneside_bcd ToCell(const WideReal& a) { return InRange(a, Outside::kError, Outside::kError); }
oneside_bcd ToCellOrZero(const WideReal& a) { return InRange(a, Outside::kZero, Outside::kError); }
oneside_bcd ToCellClamped(const WideReal& a) { return InRange(a, Outside::kZero, Outside::kClamp); }

} // namespace wide_real
