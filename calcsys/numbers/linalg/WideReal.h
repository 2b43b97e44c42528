// Reals of the value cells' 15 digits with an exponent of their own, for
// formulas whose intermediate products leave the number range while their
// results are in it (a cubic's discriminant is of the sixth power of its
// roots). A WideReal is m x 10^e: m a value cell, e any int.
//
// Scaling by a power of ten is exact in decimal, so an operation gives the
// digits the same operation gives on value cells wherever those stay in the
// range: operands within 1E-45 .. 1E45 that carry no exponent of their own
// go straight to the value cells' operation (an exact fraction stays exact),
// the rest are taken apart into mantissa and exponent first. A result in the
// range is folded back into a plain value cell. An error value in m is an
// error whatever e says, and passes through every operation.
#pragma once

#include "calcsys/numbers/ValueCell.h"

struct WideReal {
    oneside_bcd m;
    int e;
};

namespace wide_real {

using Binary = oneside_bcd* (*)(const oneside_bcd*, const oneside_bcd*, oneside_bcd*);

WideReal Of(const oneside_bcd& cell);
WideReal Int(int n);

// The operations with cancellation to an exact 0 (RealAddClean and
// RealSubtractClean), the plain ones, and RealDivideExact's division; a
// product has no cancellation, so Mul is the one multiplication.
WideReal Add(const WideReal& a, const WideReal& b);
WideReal Sub(const WideReal& a, const WideReal& b);
WideReal PlainAdd(const WideReal& a, const WideReal& b);
WideReal PlainSub(const WideReal& a, const WideReal& b);
WideReal Mul(const WideReal& a, const WideReal& b);
WideReal Div(const WideReal& a, const WideReal& b);
WideReal PlainDiv(const WideReal& a, const WideReal& b);
WideReal Neg(const WideReal& a);
WideReal Abs(const WideReal& a);
WideReal Sqrt(const WideReal& a);
WideReal CubeRoot(const WideReal& a);
// a x 10^n.
WideReal Scale(const WideReal& a, int n);

bool IsError(const WideReal& a);
// -1, 0 or 1 by the sign of a (0 for an error value too).
int Sign(const WideReal& a);
bool IsZero(const WideReal& a);
// The comparisons of the value cells (digit by digit): false for an error operand.
bool Less(const WideReal& a, const WideReal& b);
bool Equal(const WideReal& a, const WideReal& b);
// The decimal exponent of a's value (0 for zero).
int Exponent(const WideReal& a);

// a as a value cell: Ma ERROR above 9.99999999999999E99 or below 1E-99 in
// size (other than 0), where no value cell holds it.
oneside_bcd ToCell(const WideReal& a);
// The same, with a value below 1E-99 made 0.
oneside_bcd ToCellOrZero(const WideReal& a);
// a as a value cell for an argument whose size beyond the range changes
// nothing (an arctangent's): 0 below 1E-99, +-1E99 above the range.
oneside_bcd ToCellClamped(const WideReal& a);

} // namespace wide_real
