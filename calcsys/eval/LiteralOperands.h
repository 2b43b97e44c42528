// List and matrix literals: {e1, e2, ...} and [[a, b][c, d]]. A first pass
// counts the elements without evaluating; the elements are then evaluated
// one by one into a temporary buffer of that size. Token text comes from
// images and programs, so an element beyond the counted ones is a Syntax
// ERROR before anything is written.
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

// Calling kind 4: the handler reads on.
int ListLiteral(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
int MatrixLiteral(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
