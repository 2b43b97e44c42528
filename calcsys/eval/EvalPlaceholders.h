// Stand-ins for what the evaluator calls before it exists. Each answers
// System ERROR (23) in the result and 0.
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/eval/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// The function handlers (functions with arguments, function-memory calls,
// Ran#), one form per calling kind their rows keep: 3, 4 and 10.
int FunctionHandlerPlaceholder(complex_bcd* result, const TokByte** readPos, TokenCell* cell);
int FunctionHandlerPlaceholder(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
int FunctionHandlerPlaceholder(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks,
                               std::uint32_t flags);

// The value of a spreadsheet cell (column 1-26, row 1-999) for a formula.
int SheetCellPlaceholder(int column, int row, complex_bcd* result);
