// The real front end: value cells to working forms and back, and the four
// dispatchers that run one decimal kernel per operation number.
//
// Every decimal operation on a real cell goes the same way: the operands are
// unpacked into working forms, one kernel runs on them in place, and the first
// working form is packed into the result cell, where the exponent range of the
// cell is enforced (1E100 and above Ma ERROR, below 1E-99 zero).
#pragma once

#include "calcsys/numbers/RealOpcode.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/kernels/BcdForms.h"

// Fills a working form from a real cell; an exact fraction is turned into its
// decimal value first. A fraction that cannot be read gives the error form of
// Ma ERROR, so that it never computes as a number.
void UnpackReal(const oneside_bcd* cell, BcdUnpacked* w);

// Writes a real cell from a working form: bytes 0-8, the guard digits dropped
// without rounding. A marked or error form, or |value| >= 1E100, gives Ma ERROR
// (two bytes); a zero or a value below 1E-99 gives twelve zero bytes.
oneside_bcd* PackReal(const BcdUnpacked* w, oneside_bcd* cell);

// The dispatchers. An error operand is copied to the result (the first
// operand's error wins); an operation number a dispatcher does not list runs no
// kernel, so the result is the first operand packed from its working form. The
// result cell may be an operand cell.
//   RealBinaryOp: 0-10, 36, 37, 41, 42, 45, 48, 49
//   RealUnaryOp:  11-14, 21-31, 33-35, 43, 44, 46, 47, 50, 64
//   RealAngleOp:  15-20, 38-40, with an AngleUnit
oneside_bcd* RealBinaryOp(int op, const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* RealUnaryOp(int op, const oneside_bcd* a, oneside_bcd* result);
oneside_bcd* RealAngleOp(int op, const oneside_bcd* a, oneside_bcd* result, int unit);

// Comparisons 5-10 decided digit by digit: 1 true, 0 false (also for any other
// op), -1 when an operand is an error value or cannot be compared.
int RealCompare(int op, const oneside_bcd* a, const oneside_bcd* b);
