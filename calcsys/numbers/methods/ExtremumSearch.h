// FMin( and FMax(: the point of [a, b] where an expression in X is smallest
// or largest. A grid pass over the whole interval (101 to 1000 points), then
// refinement passes of 21 points around the best point so far, each at a
// tenth of the previous spacing; the precision n (1 to 9) counts the passes.
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/methods/MethodFunction.h"

// a < b and n in 1..9 are checked by the handler. 1 with x and f(x) in the
// outputs, or 0 with the same error value in both. Ties move the best point
// to the later x. X keeps the last trial point.
int FindExtremum(const MethodFunction& function, const oneside_bcd* a, const oneside_bcd* b, int n, complex_bcd* xOut,
                 complex_bcd* yOut, int maximum);
