// The frame the general methods of the inverse and the linear systems run in:
// the complex 2 x 2 check, the result array and the working buffers (working
// matrix, row record, two vectors), the worker, the clean-up of the result
// and the release of every working buffer on every path.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// The working buffers as a worker takes them: the n x n working matrix, the
// row record (a real list of n cells) and the n-cell vectors y and x, wide
// (with an imaginary block) when the matrix is complex.
struct SolveCells {
    complex_bcd work, record, y, x;
};

// A general method: the result cell `out` is made over its array by the
// frame; 1, or 0 with the error value in out.
using SolveWorker = int (*)(const complex_bcd* a, const complex_bcd* b, complex_bcd* out, SolveCells* cells);

// Runs `worker` for the square matrix a (its side n, complex or not) with a
// result of n x resultColumns. A complex 2 x 2 with a real determinant of 0
// gives Ma ERROR, a failed allocation Memory ERROR. 1 with the result over a
// new handle-heap array owned by out, each element cleaned of rounding noise;
// 0 with the error value in out (the result's array freed).
int RunSolveWorker(const complex_bcd* a, const complex_bcd* b, int resultColumns, SolveWorker worker,
                   complex_bcd* out);
