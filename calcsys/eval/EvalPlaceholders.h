// Stand-ins for what the evaluator calls before it exists. Each answers
// System ERROR (23) in the result and 0.
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/eval/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// The value of a spreadsheet cell (column 1-26, row 1-999) for a formula.
int SheetCellPlaceholder(int column, int row, complex_bcd* result);

// A function over a spreadsheet cell range: the function byte (0xE9-0xEE of
// CellSum( to CellMedian() and the range's two cells (column 1-26, row
// 1-999).
int SheetRangePlaceholder(int function, int column1, int row1, int column2, int row2, complex_bcd* result);
