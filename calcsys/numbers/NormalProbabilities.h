// Normal probabilities P(, Q(, R(, the standardisation t( and the regression
// estimates x̂ and ŷ. Each works in place on one 12-byte cell: it reads the
// cell, overwrites it with the result and answers 1 (a result) or 0 (none, the
// cell then holds an error value or one of the exact limits of |v| >= 1000),
// so that the element-wise list workers can stop at the first failing element.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// The probability that a standard normal variable exceeds v, unrounded
// (formula 26.2.17 of Abramowitz and Stegun, within 7.5E-8).
int NormalUpperTail(oneside_bcd* v);
// P(v) below v, Q(v) between 0 and |v|, R(v) above v; five significant digits.
int RealNormalP(oneside_bcd* v);
int RealNormalQ(oneside_bcd* v);
int RealNormalR(oneside_bcd* v);
// (v - x̄) / xσn of the last one-variable statistics; Memory ERROR without them.
int RealNormalT(oneside_bcd* v);
// x̂ for y = v and ŷ for x = v from the last regression of kind 9, 14, 15 or
// 16; Memory ERROR for every other kind and without results.
int RealEstimateX(oneside_bcd* v);
int RealEstimateY(oneside_bcd* v);
