// Exact fraction arithmetic and the conversion of a decimal to the nearest
// short fraction.
//
// Results stay exact fractions (or integers) when they fit a fraction cell; an
// exact result that does not fit is recomputed by the decimal operation.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// op 0 add, 1 subtract, 2 multiply, 3 divide, 4 power, 11 square root of a (b
// is not read). Errors: Ma ERROR for a division by an exact zero and for the
// square root of a negative fraction; error operands pass through.
oneside_bcd* FractionOp(int op, const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* FracAdd(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* FracSubtract(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* FracMultiply(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* FracDivide(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* FracPower(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* FracSqrt(const oneside_bcd* a, oneside_bcd* result);

// x^y for x < 0 and a y that is not an integer: real when y is a short fraction
// p/q with odd q (negated for odd p), Non-Real ERROR for an even q or a y
// without a short fraction form.
oneside_bcd* RealPowerNegativeBase(const oneside_bcd* x, const oneside_bcd* y, oneside_bcd* result);

// The exact fraction nearest to x within the digit budget (numerator and
// denominator nine digits together, eight with an integer part), found by a
// bounded search of best approximations; x unchanged when none is close enough
// (ten units of its fifteenth digit), and for fractions, integers and errors.
// The scratch cell is not used.
oneside_bcd* DecimalToFraction(const oneside_bcd* x, oneside_bcd* result, oneside_bcd* scratch = nullptr);
