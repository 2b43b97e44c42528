// The logistic fit (regression kind 18): y = c / (1 + a·e^(−bx)) over paired
// data without frequencies, by least squares S(a, b, c) = Σ (curve − y)².
// Starting values come from the curve's differential equation integrated
// over the data; then at most ten Newton iterations with the exact gradient
// and Hessian of S, each step shortened until S does not grow and replaced by
// a steepest-descent step when no Newton step helps.
//
// Parameters of the iteration are ordered (c, a, b). The steps return 0 or a
// calculator error number.
#pragma once

#include "calcsys/numbers/ValueCell.h"

struct LogisticCounts {
    int iterations = 0;
    int trials = 0;
};

// 1 with the 7-element RegressionResultList a, b, c, 0, 0, 0, 0, or 0 with an
// error value in result.
int LogisticRegression(const complex_bcd* x, const complex_bcd* y, complex_bcd* result,
                       LogisticCounts* counts = nullptr);

// Starting (c, a, b) and their sum of squares, over sorted data.
int LogisticStart(const oneside_bcd* x, const oneside_bcd* y, int n, oneside_bcd p[3], oneside_bcd* s0);
// The gradient g and the Hessian H (row by row) of S at p = (c, a, b).
int LogisticDerivatives(const oneside_bcd* x, const oneside_bcd* y, int n, const oneside_bcd p[3],
                        oneside_bcd g[3], oneside_bcd h[9]);
// S at p = (c, a, b).
int LogisticSum(const oneside_bcd* x, const oneside_bcd* y, int n, const oneside_bcd p[3], oneside_bcd* s);

// S and its derivatives as the iteration takes them.
class LogisticObjective {
public:
    virtual ~LogisticObjective() = default;
    virtual int Derivatives(const oneside_bcd p[3], oneside_bcd g[3], oneside_bcd h[9]) = 0;
    virtual int SumOfSquares(const oneside_bcd p[3], oneside_bcd* s) = 0;
};

// One trial: p + λ·δ into out and S there.
int LogisticTrial(LogisticObjective& f, const oneside_bcd& lambda, const oneside_bcd delta[3],
                  const oneside_bcd p[3], oneside_bcd out[3], oneside_bcd* s);
// The iteration from p (with S(p) = s0); p receives the result. When no
// trial lowers S the iteration keeps the parameters it had accepted.
int LogisticIterate(LogisticObjective& f, oneside_bcd p[3], const oneside_bcd& s0, LogisticCounts* counts);
