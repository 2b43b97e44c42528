// The logarithmic, exponential and power fits: the linear fit run on data
// transformed by ln, then its coefficients turned back into the model's.
// Results as in LeastSquaresFits.h (kinds 14, 15 and 16: a, b, 0, 0, 0, r,
// r², where r is the correlation of the transformed data).
#pragma once

#include "calcsys/numbers/ValueCell.h"

// y = a + b·ln x.
int LogRegression(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, complex_bcd* result);
// y = a·e^(bx).
int ExpRegression(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, complex_bcd* result);
// y = a·x^b.
int PowerRegression(const complex_bcd* x, const complex_bcd* y, const complex_bcd* freq, complex_bcd* result);

// ln(v/base) of two positive values, every digit of values near 1E12 that differ in their last ones
// kept: the fits take the logarithms of a list less that of its first element (an error value where
// v or base is not positive).
oneside_bcd LnRatio(const oneside_bcd& v, const oneside_bcd& base);
