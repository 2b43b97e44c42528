// The equation application's three solvers over its internal matrices of
// main memory: simultaneous linear equations (SIMLCOEF to SIMLRSLT),
// polynomials of degree 2 or 3 (POLYCOEF to POLYRSLT and POLYMULT) and the
// numeric solver of one stored equation. Each answers a calculator error
// number, 0 for success. The result matrices are deleted before any work, so
// a failed call leaves no stale results; the coefficient matrices are never
// changed.
//
// SIMLRSLT: n rows, 1 column, with an imaginary block when the solution is
// complex. POLYRSLT: one row per distinct root, 1 column in real mode and 2
// (real part, imaginary part) in complex mode. POLYMULT: one row per
// distinct root, its multiplicity.
#pragma once

#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ValueCell.h"

// Matrix numbers of the equation application's items.
enum EquationMatrix : int {
    kMatPolyCoef = 30,
    kMatPolyResult = 31,
    kMatSimCoef = 32,
    kMatSimResult = 33,
    kMatPolyMult = 34,
};

int SolveSimultaneous(int n);
int SolvePolynomial(int degree);
// The stored equation from its read position, between the upper (first) and
// the lower (second) bound, as the solver takes them; the sides' values at
// the root land in the two cells. 0 solved, the solver's error, or 29 (Time
// Out) when it gave up without one.
int SolveForVariable(const TokByte** readPos, unsigned variable, const oneside_bcd* first, const oneside_bcd* second,
                     complex_bcd* leftOut, complex_bcd* rightOut);
