// Real operations on value cells: arithmetic, comparisons, functions, rounding
// and exponent arithmetic. Every operation takes caller cells, may write its
// result over an operand, passes an error operand on (the first operand's
// error wins) and returns the result cell, or an int where said.
//
// The Dec* operations always run the decimal kernels (an exact fraction is
// first turned into its decimal value). The arithmetic Real* operations keep
// exact fractions: they use exact-fraction arithmetic when one operand is a
// fraction and the other a fraction or an integer.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// ---- decimal operations
oneside_bcd* DecAdd(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* DecAddClean(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* DecSubtract(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* DecSubtractClean(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* DecMultiply(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* DecDivide(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* DecSqrt(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* DecAbs(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* DecNegate(const oneside_bcd* a, oneside_bcd* result);

// ---- arithmetic with the fraction choice (the Clean forms give an exact 0 on
// cancellation; with fractions both forms are the same exact operation)
oneside_bcd* RealAdd(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* RealAddClean(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* RealSubtract(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* RealSubtractClean(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* RealMultiply(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* RealDivide(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
// Exact division whenever both operands are fractions or integers (1 / 3 is 1/3).
oneside_bcd* RealDivideExact(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);

// ---- powers
oneside_bcd* DecPower(const oneside_bcd* x, const oneside_bcd* y, oneside_bcd* result);
oneside_bcd* RealPower(const oneside_bcd* x, const oneside_bcd* y, oneside_bcd* result);

// ---- comparisons: digit by digit, 1 true, 0 false, -1 for an error operand
int RealIsEqual(const oneside_bcd* a, const oneside_bcd* b);
int RealIsNotEqual(const oneside_bcd* a, const oneside_bcd* b);
int RealIsLess(const oneside_bcd* a, const oneside_bcd* b);
int RealIsGreater(const oneside_bcd* a, const oneside_bcd* b);
int RealIsLessEqual(const oneside_bcd* a, const oneside_bcd* b);
int RealIsGreaterEqual(const oneside_bcd* a, const oneside_bcd* b);
// True when a compares below zero (false for an error operand).
bool RealIsNegative(const oneside_bcd* a);
// True when the sign code alone says negative (5 or 6 in the high nibble of
// byte 0) and a is no error value: the test of a stored sign, cheaper than
// the comparison and deaf to an error value's marker byte.
bool RealHasMinusSign(const oneside_bcd* a);
// Value-producing comparisons: the cell 1 or 0, decided from a - b with
// cancellation to zero (values within 13 digits of each other are equal).
oneside_bcd* RealEqualValue(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* RealNotEqualValue(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* RealLessValue(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* RealGreaterValue(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* RealLessEqualValue(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* RealGreaterEqualValue(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);

// ---- functions of one operand
oneside_bcd* RealExp(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* RealLn(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* RealLog(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* RealSinh(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* RealCosh(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* RealTanh(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* RealAsinh(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* RealAcosh(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* RealAtanh(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* RealSign(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* RealIntg(const oneside_bcd* a, oneside_bcd* result); // greatest integer not above
oneside_bcd* RealInt(const oneside_bcd* a, oneside_bcd* result);  // integer part towards zero
oneside_bcd* RealFrac(const oneside_bcd* a, oneside_bcd* result); // fractional part
oneside_bcd* RealPow10(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* RealRoundInt(const oneside_bcd* a, oneside_bcd* result); // nearest integer, halves away from zero
oneside_bcd* RealFactorial(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* RealLogicalNot(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* RealLnOnePlus(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* RealLogOnePlus(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* RealPow10MinusOne(const oneside_bcd* a, oneside_bcd* result);

// ---- functions with an angle unit (AngleUnit: 0 degrees, 1 radians, 2 grads)
oneside_bcd* RealSin(const oneside_bcd* a, oneside_bcd* result, int unit);
oneside_bcd* RealCos(const oneside_bcd* a, oneside_bcd* result, int unit);
oneside_bcd* RealTan(const oneside_bcd* a, oneside_bcd* result, int unit);
oneside_bcd* RealAsin(const oneside_bcd* a, oneside_bcd* result, int unit);
oneside_bcd* RealAcos(const oneside_bcd* a, oneside_bcd* result, int unit);
oneside_bcd* RealAtan(const oneside_bcd* a, oneside_bcd* result, int unit);

// ---- two operands through the dispatcher
oneside_bcd* RealPermutations(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* RealCombinations(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* RealLogicalAnd(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* RealLogicalOr(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* RealMod(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result); // sign follows a

// ---- operations with a rule of their own
oneside_bcd* RealSqrt(const oneside_bcd* a, oneside_bcd* result); // exact for fractions of squares
oneside_bcd* RealAbs(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* RealNegate(const oneside_bcd* a, oneside_bcd* result);
// Removes rounding noise in digits 12-15 (9991-9999 round up into digit 11,
// 0000-0009 are cleared); a fraction is left as it is.
oneside_bcd* RealCleanNoise(const oneside_bcd* a, oneside_bcd* result);
// A value in degrees, radians or grads expressed in the unit.
oneside_bcd* RealFromDegrees(const oneside_bcd* a, oneside_bcd* result, int unit);
oneside_bcd* RealFromRadians(const oneside_bcd* a, oneside_bcd* result, int unit);
oneside_bcd* RealFromGrads(const oneside_bcd* a, oneside_bcd* result, int unit);
// The angle of the point (x, y) in the unit; x is tested for an error first.
oneside_bcd* RealAtan2(const oneside_bcd* y, const oneside_bcd* x, oneside_bcd* result, int unit);
// Keep n - 1 significant digits, rounding half away from zero (or up when any
// digit n is not 0); n from 1 to 15, anything else Ma ERROR.
oneside_bcd* RealRoundDigits(const oneside_bcd* a, oneside_bcd* result, int n);
oneside_bcd* RealRoundUpDigits(const oneside_bcd* a, oneside_bcd* result, int n);
// Rounds to n decimal places (n 0 to 10; 10 keeps ten significant digits);
// another n gives Argument ERROR, more than fifteen kept digits Ma ERROR.
oneside_bcd* RealRndFix(const oneside_bcd* a, oneside_bcd* result, int n);
// The decimal exponent (-99 to 99) of the decimal value; 0 for zero, -100 for an error value.
int RealExponent(const oneside_bcd* a);
// a x 10^n by exponent arithmetic: Ma ERROR above 1E99, zero below 1E-99.
oneside_bcd* RealScalePow10(const oneside_bcd* a, oneside_bcd* result, int n);
// 1 for an integer (a fraction counts as its decimal value), 0 when not, -1 for an error value.
int IsIntegerValue(const oneside_bcd* a);
// 1 when the cell is an exact fraction (low nibble of byte 0 is 0xA).
int IsFraction(const oneside_bcd* a);
// Sign operations on a fraction cell: the result stays exact.
oneside_bcd* FracAbs(const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* FracNegate(const oneside_bcd* a, oneside_bcd* result);
