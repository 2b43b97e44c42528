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
// Σ x^n / ((a+1)...(a+n)), at most 499 terms; a sum that has not converged
// by then is Ma ERROR.
oneside_bcd* LowerGammaSeries(const oneside_bcd* a, const oneside_bcd* x, oneside_bcd* out);
// The continued fraction of the upper incomplete gamma function, at most 150
// steps; one that has not converged by then is Ma ERROR.
oneside_bcd* UpperGammaFraction(const oneside_bcd* a, const oneside_bcd* x, oneside_bcd* out);
// P(a, x) and Q(a, x). Up to a = 100 from the series or the fraction; beyond,
// where those need about a steps and their front factor e^(-x)·x^a/Γ(a)
// cancels, from the series on whichever side converges by a ratio of at most
// about 0.8 and a uniform asymptotic expansion near x = a, each times a
// Poisson density in its saddle-point form.
oneside_bcd* RegGammaP(const oneside_bcd* a, const oneside_bcd* x, oneside_bcd* out);
oneside_bcd* RegGammaQ(const oneside_bcd* a, const oneside_bcd* x, oneside_bcd* out);
// P(X <= k) of the binomial distribution, I_(1-p)(n - k, k + 1), by the
// uniform expansion of the incomplete beta function for large shapes, for
// n above 5E6 and below 1E15 with n - k and k + 1 both at least 1E4 (there
// the continued fraction's many steps would cost its digits). The distance
// from the mean, (k + 1) - (n + 1)·p, comes from the exact parts of n + 1
// and p. Ma ERROR outside that reach or too far out in a tail for the
// expansion (where the value lies below the number range).
oneside_bcd* BinomialCumulativeUniform(const oneside_bcd* k, const oneside_bcd* n, const oneside_bcd* p,
                                      oneside_bcd* out);
// I_x(a, b) for a and b both from 1E4 by the uniform expansion about the
// normal integral (terms left out below 1E-11 of I), given
// dist = (a + b)·x - a, which the caller forms without the rounding of x.
// Ma ERROR where x lies beyond the expansion's reach (|dist| above half the
// smaller shape), far enough out that I or 1 - I lies below the number
// range, and where a + b leaves the range.
oneside_bcd* RegIncompleteBetaUniform(const oneside_bcd* a, const oneside_bcd* b, const oneside_bcd* dist,
                                      oneside_bcd* out);
// lnΓ(n + 1) - (n + ½)ln n + n - ln √(2π), the error of Stirling's formula, n > 0.
oneside_bcd* StirlingError(const oneside_bcd* n, oneside_bcd* out);
// x·ln(x/m) + m - x, the deviance of x from m (x >= 0, m > 0), without the
// cancellation of its terms for x near m. An overflow is an error value.
oneside_bcd* SaddleDeviance(const oneside_bcd* x, const oneside_bcd* m, oneside_bcd* out);
// As SaddleDeviance, with d = x - m from the caller, where it can form it
// without the roundings of x and m.
oneside_bcd* SaddleDevianceOfDifference(const oneside_bcd* x, const oneside_bcd* m, const oneside_bcd* d,
                                        oneside_bcd* out);
// P(df/2, x/2) (upper 0) or Q(df/2, x/2) (upper 1) for the chi-square C.D.:
// beyond df = 200 the asymptotic expansion takes x/2 - df/2 + 1 from x and df
// themselves, as x/2 can round (x with 15 digits, the last one odd).
oneside_bcd* ChiSquareGammaTail(const oneside_bcd* df, const oneside_bcd* x, std::int32_t upper, oneside_bcd* out);
// P(X <= k) for the Poisson distribution of mean m, Q(k + 1, m), with k
// itself where k + 1 rounds (k from 1E15 on).
oneside_bcd* PoissonCumulative(const oneside_bcd* k, const oneside_bcd* m, oneside_bcd* out);
// The Poisson density e^(-m)·m^k/Γ(k + 1) for a real k >= 0 and m > 0, as
// e^(-StirlingError(k) - SaddleDeviance(k, m)) / √(2πk): no difference of
// large logarithms is formed.
oneside_bcd* PoissonSaddleDensity(const oneside_bcd* k, const oneside_bcd* m, oneside_bcd* out);
// The binomial density Γ(n + 1)/(Γ(k + 1)Γ(n - k + 1))·p^k·q^(n-k) for real
// 0 <= k <= n, with q = 1 - p from the caller, in the same saddle-point form.
// Where n·p or n·q are rounded (more than 15 digits between the factors, or
// q not exactly 1 - p), each rounding moves the exponent by about
// 5E-16·|k - n·p|: beyond |k - n·p| = 5E4 the result would not keep 10
// digits and is Ma ERROR (a density below the number range is 0).
oneside_bcd* BinomialSaddleDensity(const oneside_bcd* k, const oneside_bcd* n, const oneside_bcd* p,
                                   const oneside_bcd* q, oneside_bcd* out);
// factor (> 0) times that density, the factor taken into its exponent: a
// density below the number range times a large factor keeps its value.
oneside_bcd* BinomialSaddleDensityTimes(const oneside_bcd* k, const oneside_bcd* n, const oneside_bcd* p,
                                        const oneside_bcd* q, const oneside_bcd* factor, oneside_bcd* out);
// factor (> 0) times the binomial density of k in n trials (k and n large,
// k > 0, rest = n - k > 0) in the saddle-point form, with k - n·p = diff and
// n - k from the caller, each formed without the roundings of n, n·p and
// n - k: e^(-δ(k) - δ(rest) + δ(n) - D(k, n·p) - D(rest, n·q))/√(2π·k·rest/n),
// δ Stirling's error, D the deviance. Exact but for the roundings of its
// steps (none of which multiplies a large value).
oneside_bcd* BinomialSaddleDensityOfDifference(const oneside_bcd* k, const oneside_bcd* rest, const oneside_bcd* n,
                                               const oneside_bcd* p, const oneside_bcd* q, const oneside_bcd* diff,
                                               const oneside_bcd* factor, oneside_bcd* out);
// ln(1 - p) for 0 <= p < 1, keeping the digits of a small p.
oneside_bcd* LogOneMinus(const oneside_bcd* p, oneside_bcd* out);
oneside_bcd* LogBeta(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* out);
// ln B(a, 1/2).
oneside_bcd* LogBetaHalf(const oneside_bcd* a, oneside_bcd* out);
// w = I_x(a, b) and w1 = 1 - w, with y = 1 - x given by the caller. A refused
// argument (Ma ERROR), an overflowing fraction (Ma ERROR) or Break (error 1)
// goes into w and leaves w1 unwritten. Returns w. The fraction runs to
// convergence, at most 16000 steps; one that has not converged is Ma ERROR.
// Beyond a + b = 5E6, where its roundings cost the smaller of w and w1 more
// than 1E-10 of itself, that one is Ma ERROR unless it is 0, and so is the
// other unless the first is at most 1E-3.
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
