// Pol(, Rec(, logab(, RndFix( and PxlTest( of the evaluator.
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

// Calling kind 4: each reads on.
int PolRecFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
int LogabFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
int RndFixFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
int PxlTestFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
