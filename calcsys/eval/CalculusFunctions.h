// The calculus functions of the evaluator: d/dx(, d²/dx²(, ∫(, Σ(, Solve(,
// FMin(, FMax( and Seq(. Each keeps the read position of its expression
// argument, reads its further arguments, and hands the expression to its
// numerical worker, which re-reads it as often as it needs.
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// From the function token in the cell over the first argument: 1 at the
// first ',' (the cell holds it), 0 when an argument function, '{', '[[' or
// another expression end comes first.
int ScanCalculusExpression(TokenCell* cell, const TokByte** readPos);
// Over a non-empty first argument: 1 at the first expression end (','
// included, ')' not), 0 for an empty argument or when an argument function,
// '{' or '[[' comes first.
int ScanDerivativeExpression(TokenCell* cell, const TokByte** readPos);
// 1 when the sign code is 0 or 1 and the first byte is non-zero.
int IsPositiveReal(const oneside_bcd* value);
// The default bounds of Solve(: -9.99999999999999E+99 and 9.99999999999999E+99.
oneside_bcd* MakeMinBound(oneside_bcd* cell);
oneside_bcd* MakeMaxBound(oneside_bcd* cell);

// Calling kind 4 (∫(, Σ(, Solve(, FMin( / FMax(, Seq() and 10 (the
// derivatives); each reads on.
int IntegralFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
int DerivativeFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks,
                       std::uint32_t flags);
int SecondDerivativeFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks,
                             std::uint32_t flags);
int SolveFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
int SigmaFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
int FMinMaxFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
int SeqFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
