// Linear systems A x = b for a square real or complex A and a column b of
// constants. Callers first make the constants real with
// NormalizeComplexConstants (each equation with a complex constant c is
// multiplied by conj(c) / |c|), then solve: the solver carries the constants
// as real cells only.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// On the caller's handle-heap copies of A (n x n) and b (n x 1), in place:
// 1, or 0 with Memory ERROR in both cells (an array in main memory, which is
// never resized, or a failed resize; nothing is changed then).
int NormalizeComplexConstants(int n, complex_bcd* a, complex_bcd* b);
// 1 with the n x 1 solution (0x30, or 0xB0 when A is complex) over a new
// handle-heap array owned by the result, or 0 with an error value. A and b
// are not changed. n is taken from A's cell.
int SolveLinearSystem(int n, const complex_bcd* a, const complex_bcd* b, complex_bcd* result);

// The solution as the decomposition gives it, rows of very different sizes moved alike, 2 x 2
// systems by their closed-form inverse: no exact sums and no refinement. The fits whose every step
// is that of the decomposition take it.
int SolveLinearSystemAsDecomposed(int n, const complex_bcd* a, const complex_bcd* b, complex_bcd* result);
// Refines the n x 1 solution x (a heap array of real cells, changed in place) of A x = b, A and b
// of decimal reals: corrections x += d where A d = b - A x, the residual summed exactly. 1 where
// every element settled to beyond its 12th digit, 0 where they did not within a few corrections
// or x left the numbers.
int RefineSolution(const complex_bcd* a, const complex_bcd* b, complex_bcd* x);

// The general method's workers over the caller's buffers (cells as
// MatrixInverse's workers take them; constants the list of b's real cells,
// exchanged with the rows).
int SolveRealSystem(const complex_bcd* a, const complex_bcd* b, complex_bcd* result, complex_bcd* work,
                    complex_bcd* constants, complex_bcd* y, complex_bcd* x);
int SolveComplexSystem(const complex_bcd* a, const complex_bcd* b, complex_bcd* result, complex_bcd* work,
                       complex_bcd* constants, complex_bcd* y, complex_bcd* x);
