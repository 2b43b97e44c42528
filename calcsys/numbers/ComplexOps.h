// Complex arithmetic and functions on explicit pairs.
//
// A pair is a complex_bcd whose first cell is the real part (complex flag
// clear) and whose second cell is the imaginary part; the value layer builds
// pairs with ValueToComplexPair and turns results back with
// ValueFromComplexPair. Each part is an ordinary real cell, possibly an exact
// fraction, and every part is computed by the real operations, so fraction
// parts stay exact wherever the real operations keep them. Division and square
// root fall back on the extended complex kernels when the exact path does not
// apply.
//
// An error that an operation raises itself (ln 0, 0 to a power whose real part
// is not positive) is written into the first cell of the result; an error of
// the arithmetic of one part stays in that part's cell. Every operation reads
// its operands before it writes, so the result may be an operand.
#pragma once

#include "calcsys/numbers/ValueCell.h"

complex_bcd* ComplexAdd(const complex_bcd* z, const complex_bcd* w, complex_bcd* r);
complex_bcd* ComplexSubtract(const complex_bcd* z, const complex_bcd* w, complex_bcd* r);
complex_bcd* ComplexMultiply(const complex_bcd* z, const complex_bcd* w, complex_bcd* r);
complex_bcd* ComplexDivide(const complex_bcd* z, const complex_bcd* w, complex_bcd* r);
// Keeps exact fractions when all four parts are fractions or integers.
complex_bcd* ComplexDivideExact(const complex_bcd* z, const complex_bcd* w, complex_bcd* r);
complex_bcd* ComplexPower(const complex_bcd* z, const complex_bcd* w, complex_bcd* r);
// One real cell in the real part, 1 or 0; the imaginary part is 0.
complex_bcd* ComplexEqual(const complex_bcd* z, const complex_bcd* w, complex_bcd* r);
complex_bcd* ComplexNotEqual(const complex_bcd* z, const complex_bcd* w, complex_bcd* r);

complex_bcd* ComplexSqrt(const complex_bcd* z, complex_bcd* r);
complex_bcd* ComplexExp(const complex_bcd* z, complex_bcd* r);
complex_bcd* ComplexPow10(const complex_bcd* z, complex_bcd* r);
complex_bcd* ComplexLn(const complex_bcd* z, complex_bcd* r);
complex_bcd* ComplexLog(const complex_bcd* z, complex_bcd* r);
// (|z|, 0), without overflow for moduli near the largest value.
complex_bcd* ComplexAbs(const complex_bcd* z, complex_bcd* r);
// (the angle of z in the unit, 0).
complex_bcd* ComplexArg(const complex_bcd* z, complex_bcd* r, int unit);
complex_bcd* ComplexIntg(const complex_bcd* z, complex_bcd* r);
complex_bcd* ComplexInt(const complex_bcd* z, complex_bcd* r);
complex_bcd* ComplexFrac(const complex_bcd* z, complex_bcd* r);
complex_bcd* ComplexNegate(const complex_bcd* z, complex_bcd* r);
complex_bcd* ComplexRndFix(const complex_bcd* z, complex_bcd* r, int n);
