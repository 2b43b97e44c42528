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
