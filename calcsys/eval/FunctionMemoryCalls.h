// Calls of function memories (f1-f6, fn) and graph functions (Y, r, Xt, Yt
// and X followed by their number) inside an expression: the stored text is
// evaluated in the middle of the caller's, its position kept on the call
// stack.
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

// Calling kind 4: the handler reads on.
int FunctionMemoryCall(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
