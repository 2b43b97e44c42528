// Argument readers of the graph statements of programs.
#pragma once

#include "calcsys/eval/TokenStream.h"

// Reads the next token: a non-zero digit and at most one more digit giving
// 1..20 into n. 0, or Argument ERROR (8) with n unchanged. The cell ends on
// the token after the number.
int ParseGraphFuncNumber(const TokByte** readPos, TokenCell* cell, int* n);
