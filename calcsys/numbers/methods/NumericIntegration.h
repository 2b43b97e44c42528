// The integral ∫(: the definite integral of a function of X from a to b to
// an absolute tolerance, by the 15-point Gauss-Kronrod rule applied
// adaptively. A piece whose Kronrod and Gauss results differ by more than its
// share of the tolerance is halved; the pieces are the nodes of a binary tree
// visited depth-first from left to right, their place held as reals: depth d,
// N = 2^d pieces at that depth, node number k (the halves of k are 2k and
// 2k + 1), piece k running from a + w(k - N)/N to a + w(k + 1 - N)/N.
// Non-negative and negative piece results are summed apart. The command
// integrates the integrand ln X alone in closed form (IntegrateLnOfX).
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/methods/MethodFunction.h"

// The rule: the seven positive nodes in decreasing order, then the centre;
// the Kronrod weights in the same order; the Gauss weights of the nodes 1, 3
// and 5 and of the centre. Each the rule's value rounded to 15 digits.
constexpr int kKronrodNodes = 8;
constexpr int kGaussWeights = 4;
extern const char* const kKronrodNodeTexts[kKronrodNodes];
extern const char* const kKronrodWeightTexts[kKronrodNodes];
extern const char* const kGaussWeightTexts[kGaussWeights];

// The number of estimate growths (a left half whose estimate exceeds its
// parent's) that ends the command's integration with Ma ERROR. Reaching it
// takes thousands of evaluations, so the tests check the counting with a
// small limit.
constexpr int kIntegralGrowthLimit = 256;

// tolerance 0 means 1E-5. 1 with the integral (10 digits) in the result, or
// 0 with an error value. X keeps the last evaluation point.
int IntegrateGaussKronrod(const MethodFunction& function, const oneside_bcd* a, const oneside_bcd* b,
                          const oneside_bcd* tolerance, complex_bcd* result, int growthLimit = kIntegralGrowthLimit);
// The integral of ln X from a to b: x (ln x - 1) at b less the same at a.
int IntegrateLnOfX(const oneside_bcd* a, const oneside_bcd* b, complex_bcd* result);

// x (ln x - 1); 0 at 0, Non-Real ERROR below 0. 1, or 0 with an error value.
int LnAntiderivative(const oneside_bcd* x, oneside_bcd* output);
// (y - x) / 2 and (x + y) / 2; 0 when the output is an error value.
int HalfDifference(const oneside_bcd* x, const oneside_bcd* y, oneside_bcd* output);
int HalfSum(const oneside_bcd* x, const oneside_bcd* y, oneside_bcd* output);
