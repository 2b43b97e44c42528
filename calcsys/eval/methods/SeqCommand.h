// Seq(: the list of an expression's values for a variable running from a
// start to an end by a step, at most 999 elements.
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

// start, end and step are the evaluated arguments; the read position and
// token cell stand on the expression's first token; variable is the token
// code of a letter or of r or θ. 1 with a new real list in the result, or 0
// with an error value (a buffer taken is freed first). The variable keeps the
// last point; the read position is left behind the expression.
int SeqCommand(complex_bcd* result, const complex_bcd* start, const complex_bcd* end, const complex_bcd* step,
               const TokByte** readPos, TokenCell* cell, EvalStacks* stacks, unsigned variable);
