// Σ(: the sum of an expression's values for a variable running over an
// integer range, start, start + step, ... up to end.
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

// start and end whole numbers with start <= end, step >= 0 and large enough
// to move k at fifteen digits. The read position and token cell stand on the
// summand's first token and are back there after each term. 1 with the sum,
// or 0 with an error value. The variable keeps the last k that was added.
int SumSequence(const oneside_bcd* start, const oneside_bcd* end, const oneside_bcd* step, complex_bcd* result,
                const TokByte** readPos, TokenCell* cell, EvalStacks* stacks, unsigned variable);
