// The sinusoidal fit (regression kind 17): y = a·sin(bx + c) + d over paired
// data without frequencies. For a fixed angular frequency b the model is
// linear in d, P = a·sin c and Q = a·cos c, so the fit is a search in b alone:
// from a start, steps of δ until the derivative g(b) of the squared error
// changes sign, then Brent's method on the bracket. Noise near the mean adds
// crossings of it, so the search runs from three starts — the crossings of
// the mean, the crossings with hysteresis, and the least squared error of a
// scan of frequencies — and keeps the fit of least squared error.
// b and c are radians whatever the angle set-up.
//
// The steps work on sorted copies of the data (arrays of n cells) and return
// 0 or a calculator error number.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// 1 with the 4-element RegressionResultList a, b, c, d, or 0 with an error
// value in result. When evaluations is given it receives the number of
// evaluations of g the search made.
int SinRegression(const complex_bcd* x, const complex_bcd* y, complex_bcd* result, int* evaluations = nullptr);

// h = x₁ − x₀ when every later step of the sorted x differs from it by no
// more than h·5·10⁻¹³, else 0.
int EqualSpacingStep(const oneside_bcd* x, int n, oneside_bcd* h);
// b₀ = crossings of the mean · π / R and δ = 0.25·π / R, R the range of x.
int SinFrequencyEstimate(const oneside_bcd* x, const oneside_bcd* y, int n, oneside_bcd* b0, int* count,
                         oneside_bcd* step);
// The crossings counted with hysteresis: y only changes side once it lies
// beyond half the mean absolute deviation from the mean, so noise around the
// mean adds none.
int SinHysteresisCrossings(const oneside_bcd* y, int n, int* count);
// The scan of frequencies k·2δ, k = 1 … min(kSinScanFrequencies, 2(n − 1)):
// about the highest frequency equally spaced data can show.
constexpr int kSinScanFrequencies = 256;
// cos(b·x) and sin(b·x); with h ≠ 0 (equal spacing) by rotating the first
// pair through the angle b·h.
int SinCosLists(const oneside_bcd* x, int n, const oneside_bcd& b, const oneside_bcd& h, oneside_bcd* co,
                oneside_bcd* si);

// The least squares at one frequency and half the derivative of its squared
// error with respect to b (positive: the error grows with b), and the
// squared error itself.
struct SinFit {
    oneside_bcd g, d, p, q, sse;
};
// co and si are work arrays of n cells.
int SinFitAtFrequency(const oneside_bcd* x, const oneside_bcd* y, int n, oneside_bcd* co, oneside_bcd* si,
                      const oneside_bcd& b, const oneside_bcd& h, SinFit* out);

// g(b) as the frequency search takes it.
class SinDerivative {
public:
    virtual ~SinDerivative() = default;
    // 0 with g(b), or an error number.
    virtual int At(const oneside_bcd& b, oneside_bcd* g) = 0;
};

// Without a sign change the upward stepping and Brent's loop would go on for
// ever: they end with Ma ERROR after this many evaluations of g.
constexpr int kSinUpwardStepLimit = 4000;
constexpr int kSinRootEvaluationLimit = 200;

// From b₀ (with the step δ): g(b₀), the bracket, and the root refined by
// SinFrequencyRoot, every evaluation after the first under the repeat test
// (a fifth equal value in a row is Ma ERROR). 0 with *b, or an error number.
int SinSearchFrequency(const oneside_bcd& b0, const oneside_bcd& step, SinDerivative& g, oneside_bcd* b);
