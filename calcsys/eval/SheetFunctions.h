// The spreadsheet's functions in formulas: CellSum( to CellMedian( over a
// cell range, and CellIf(. Both exist only while the spreadsheet is the
// current application; elsewhere they are a Syntax ERROR.
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// Calling kind 3 and 10; both read on.
int CellRangeStatFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell);
int CellIfFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks,
                   std::uint32_t flags);
