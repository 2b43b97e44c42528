// The value layer: generic operations on 24-byte values that pass error values
// through and choose the real, complex, list or matrix work by the kinds of
// their operands.
//
// Dispatch of every operation, in order:
//  1. an error operand is copied to the result (24 bytes; ValueRealPart and
//     ValueConjugate copy 12) and the operation ends, the first operand's
//     error winning;
//  2. a matrix operand: the matrix worker or Ma ERROR;
//  3. a list operand: error 25 (Complex Number In List) where the element
//     operation takes real elements only and either operand is complex, else
//     the list worker or Ma ERROR;
//  4. two numbers: the real operation on the cells when neither is complex,
//     else the complex operation on explicit pairs, whose result is brought
//     into normal form (a zero imaginary part gives a real).
// A real result has bytes 12-23 zero. The result may be an operand: every
// operation reads its operands before it writes.
//
// Extra arguments: m the complex mode (setup item 42; 0 refuses non-real
// results), u the angle unit (0 degrees, 1 radians, 2 grads).
#pragma once

#include "calcsys/numbers/ValueCell.h"

// ---- two operands
complex_bcd* ValueAddPlain(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m);
complex_bcd* ValueAdd(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m);
complex_bcd* ValueSubtractPlain(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m);
complex_bcd* ValueSubtract(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m);
complex_bcd* ValueMultiply(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m);
complex_bcd* ValueDivide(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m);
complex_bcd* ValueDivideExact(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m);
// a^b: a real base below 0 with a non-integer exponent is real in real mode
// for an exact p/q with odd q (Non-Real ERROR otherwise) and complex in
// complex mode.
complex_bcd* ValuePower(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m);
complex_bcd* ValueEqual(const complex_bcd* a, const complex_bcd* b, complex_bcd* r);
complex_bcd* ValueNotEqual(const complex_bcd* a, const complex_bcd* b, complex_bcd* r);
complex_bcd* ValueLess(const complex_bcd* a, const complex_bcd* b, complex_bcd* r);
complex_bcd* ValueGreater(const complex_bcd* a, const complex_bcd* b, complex_bcd* r);
complex_bcd* ValueLessEqual(const complex_bcd* a, const complex_bcd* b, complex_bcd* r);
complex_bcd* ValueGreaterEqual(const complex_bcd* a, const complex_bcd* b, complex_bcd* r);
complex_bcd* ValuePermutations(const complex_bcd* a, const complex_bcd* b, complex_bcd* r);
complex_bcd* ValueCombinations(const complex_bcd* a, const complex_bcd* b, complex_bcd* r);
complex_bcd* ValueLogicalAnd(const complex_bcd* a, const complex_bcd* b, complex_bcd* r);
complex_bcd* ValueLogicalOr(const complex_bcd* a, const complex_bcd* b, complex_bcd* r);
complex_bcd* ValueBitAnd(const complex_bcd* a, const complex_bcd* b, complex_bcd* r);
complex_bcd* ValueBitOr(const complex_bcd* a, const complex_bcd* b, complex_bcd* r);
complex_bcd* ValueBitXor(const complex_bcd* a, const complex_bcd* b, complex_bcd* r);
complex_bcd* ValueBitXnor(const complex_bcd* a, const complex_bcd* b, complex_bcd* r);
// Both operands cleaned of rounding noise, then subtracted.
complex_bcd* ValueDifferenceClean(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m);
// y to the power of the exact quotient 1 / x.
complex_bcd* ValueNthRoot(const complex_bcd* x, const complex_bcd* y, complex_bcd* r, int m);
// ln b / ln a.
complex_bcd* ValueLogBase(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m);
// r ∠ θ: x + yi with x = r cos θ and y = r sin θ. Matrices are refused before
// errors pass; complex operands, lists and r < 0 give Ma ERROR.
complex_bcd* ValueFromPolar(const complex_bcd* radius, const complex_bcd* angle, complex_bcd* r, int u);
// A new two-element real list {r, θ} or {x, y} in the handle heap; Memory
// ERROR when its block cannot be allocated, Ma ERROR for lists, matrices and
// complex numbers, and the first error of r, θ (or x, y) as the result.
complex_bcd* ValueToPolar(const complex_bcd* x, const complex_bcd* y, complex_bcd* r, int u);
complex_bcd* ValueToRectangular(const complex_bcd* radius, const complex_bcd* angle, complex_bcd* r, int u);

// ---- one operand
complex_bcd* ValueSqrt(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValueLn(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValueLog(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValueExp(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValuePow10(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValueSin(const complex_bcd* a, complex_bcd* r, int u, int m);
complex_bcd* ValueCos(const complex_bcd* a, complex_bcd* r, int u, int m);
complex_bcd* ValueTan(const complex_bcd* a, complex_bcd* r, int u, int m);
complex_bcd* ValueAtan(const complex_bcd* a, complex_bcd* r, int u, int m);
complex_bcd* ValueAsin(const complex_bcd* a, complex_bcd* r, int u, int m);
complex_bcd* ValueAcos(const complex_bcd* a, complex_bcd* r, int u, int m);
complex_bcd* ValueSinh(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValueCosh(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValueTanh(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValueAsinh(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValueAcosh(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValueAtanh(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValueAbs(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValueIntg(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValueInt(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValueFrac(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValueNegate(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValueSquare(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValueReciprocal(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValueCubeRoot(const complex_bcd* a, complex_bcd* r, int m);
complex_bcd* ValueArg(const complex_bcd* a, complex_bcd* r, int u, int m);
// The real part, written into the first 12 bytes of the result (the result's
// imaginary cell is not touched, so either argument may be a single 12-byte
// cell for a number): a real number is copied, a complex number loses its
// complex flag, an error value is copied, a list gives the list of real parts
// and a matrix Ma ERROR.
complex_bcd* ValueRealPart(const complex_bcd* a, complex_bcd* r);
complex_bcd* ValueImagPart(const complex_bcd* a, complex_bcd* r);
// A real list or matrix gives the very same reference (12 bytes copied).
complex_bcd* ValueConjugate(const complex_bcd* a, complex_bcd* r);
complex_bcd* ValueFactorial(const complex_bcd* a, complex_bcd* r);
complex_bcd* ValueLogicalNot(const complex_bcd* a, complex_bcd* r);
complex_bcd* ValueBitNot(const complex_bcd* a, complex_bcd* r);
complex_bcd* ValueFromDegrees(const complex_bcd* a, complex_bcd* r, int u);
complex_bcd* ValueFromRadians(const complex_bcd* a, complex_bcd* r, int u);
complex_bcd* ValueFromGrads(const complex_bcd* a, complex_bcd* r, int u);
complex_bcd* ValueCleanNoise(const complex_bcd* a, complex_bcd* r);
complex_bcd* ValueRndFix(const complex_bcd* a, complex_bcd* r, int digits);
complex_bcd* ValueToFraction(const complex_bcd* a, complex_bcd* r);
complex_bcd* ValueToDecimal(const complex_bcd* a, complex_bcd* r);

// ---- in place on one cell: 1 for a proper result, 0 when the cell now holds
// an error value (or, for an error operand, still holds it). A refused list or
// matrix has its temporary array released before the error overwrites the
// only reference to it.
int ValueNormalP(complex_bcd* v);
int ValueNormalQ(complex_bcd* v);
int ValueNormalR(complex_bcd* v);
int ValueNormalT(complex_bcd* v);
int ValueEstimateX(complex_bcd* v);
int ValueEstimateY(complex_bcd* v);
