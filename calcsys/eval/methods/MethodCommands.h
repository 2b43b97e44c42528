// The commands d/dx(, d²/dx²(, FMin(, FMax( and ∫( as their handlers call
// them: the expression stands at the read position and token cell (its first
// token), on the handler's evaluator stacks. Each hands the expression to its
// numerical method as the function to work on; the read position is left
// behind the expression, on the token that ended it.
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// NumericDerivative and NumericSecondDerivative of the expression in X.
int NumericDerivative(const oneside_bcd* x, const oneside_bcd* tolerance, complex_bcd* result,
                      const TokByte** readPos, TokenCell* cell, EvalStacks* stacks, std::uint32_t flags);
int NumericSecondDerivative(const oneside_bcd* x, const oneside_bcd* tolerance, complex_bcd* result,
                            const TokByte** readPos, TokenCell* cell, EvalStacks* stacks, std::uint32_t flags);

// FindExtremum of the expression in X.
int FindExtremum(const oneside_bcd* a, const oneside_bcd* b, int n, complex_bcd* xOut, complex_bcd* yOut,
                 const TokByte** readPos, TokenCell* cell, EvalStacks* stacks, int maximum);

// The integral of the expression in X. After its first evaluation the
// expression must have ended on the "," before the limits, or at the text's
// end while a graph evaluates it (setup byte SETUP_GRAPH_EVAL); Syntax ERROR
// otherwise. The integrand ln X (the text "ln X,") is integrated in closed
// form without being evaluated.
int IntegrateGaussKronrod(const oneside_bcd* a, const oneside_bcd* b, const oneside_bcd* tolerance,
                          complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
// The same with another limit than kIntegralGrowthLimit.
int IntegrateGaussKronrodWithGrowthLimit(const oneside_bcd* a, const oneside_bcd* b, const oneside_bcd* tolerance,
                                         complex_bcd* result, const TokByte** readPos, TokenCell* cell,
                                         EvalStacks* stacks, int growthLimit);
