// Stand-ins for operations that are not built yet. Each answers Memory ERROR
// (4) in the result and returns 0, and counts its calls so that tests can
// tell that the path reached it.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// The matrix determinant and inverse of the linear algebra.
int MatrixDeterminantPlaceholder(const complex_bcd* matrix, complex_bcd* result);
int MatrixInversePlaceholder(const complex_bcd* matrix, complex_bcd* result, int m);

struct PlaceholderCalls {
    int determinant;
    int inverse;
};
PlaceholderCalls WorkerPlaceholderCalls();
