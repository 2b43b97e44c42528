// The special functions under the probability distributions, in the decimal
// arithmetic of the value cells: each reads its arguments through pointers,
// writes the caller's output cell and returns it, so that calls nest. An error
// value that comes in, or that a step produces, goes out in the output cell.
// Callers check the domains; only RegIncompleteBeta checks its arguments and
// polls the break key.
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// flag 0: erf(x); any other flag: erfc(x) = 1 - erf(x).
oneside_bcd* ErfOrErfc(const oneside_bcd* x, std::int32_t flag, oneside_bcd* out);
oneside_bcd* Erfc(const oneside_bcd* x, oneside_bcd* out);
// x with erf(x) = y, -1 < y < 1. For y <= -0.7 with mode -1 or 1 the tail
// probability p stands for (1 + y) / 2.
oneside_bcd* InverseErf(const oneside_bcd* y, const oneside_bcd* p, std::int32_t mode, oneside_bcd* out);
oneside_bcd* LogGamma(const oneside_bcd* x, oneside_bcd* out);
// Σ x^n / ((a+1)...(a+n)), at most 499 terms.
oneside_bcd* LowerGammaSeries(const oneside_bcd* a, const oneside_bcd* x, oneside_bcd* out);
// The continued fraction of the upper incomplete gamma function, at most 100 steps.
oneside_bcd* UpperGammaFraction(const oneside_bcd* a, const oneside_bcd* x, oneside_bcd* out);
oneside_bcd* RegGammaP(const oneside_bcd* a, const oneside_bcd* x, oneside_bcd* out);
oneside_bcd* RegGammaQ(const oneside_bcd* a, const oneside_bcd* x, oneside_bcd* out);
oneside_bcd* LogBeta(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* out);
// ln B(a, 1/2).
oneside_bcd* LogBetaHalf(const oneside_bcd* a, oneside_bcd* out);
// w = I_x(a, b) and w1 = 1 - w, with y = 1 - x given by the caller. A refused
// argument (Ma ERROR), an overflowing fraction (Ma ERROR) or Break (error 1)
// goes into w and leaves w1 unwritten. Returns w.
oneside_bcd* RegIncompleteBeta(const oneside_bcd* a, const oneside_bcd* b, const oneside_bcd* x,
                               const oneside_bcd* y, oneside_bcd* w, oneside_bcd* w1);
// As RegIncompleteBeta, with ln x and ln y from the caller, which can form them
// without the rounding of x and y (ln x = -ln(1 + v) for x = 1/(1 + v)): for
// a large a the factor x^a multiplies that rounding by a. Where b is at most
// 1 (after the exchange of a and b for x past the mean) the continued
// fraction is formed on y as well, and to 1E-13.
oneside_bcd* RegIncompleteBetaWithLogs(const oneside_bcd* a, const oneside_bcd* b, const oneside_bcd* x,
                                       const oneside_bcd* y, const oneside_bcd* lnX, const oneside_bcd* lnY,
                                       oneside_bcd* w, oneside_bcd* w1);
