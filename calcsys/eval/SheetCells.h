// How the evaluator reaches the spreadsheet's cells. A cell reference (A1) and
// the range functions (CellSum( to CellMedian() name cells of the current
// sheet, whose formulas only the spreadsheet knows how to work out (in which
// order, with which guard against circles). The evaluator calls the two
// functions below without knowing the spreadsheet, which defines them
// (calcsys/apps/spreadsheet/CellFormulas.cpp; UpwardCalls.h).
#pragma once

#include "calcsys/memory/SheetStore.h"
#include "calcsys/numbers/ValueCell.h"

// The value of the cell for a formula. True when the result is no error
// value; an empty cell gives zero and false without an error value; a text
// cell gives the error value 32; a cell being worked out Circular ERROR (34).
bool EvalCellReference(CellRef cell, complex_bcd* result);

// CellSum( (0xE9) to CellMedian( (0xEE) over the range (the token's second
// byte). True when the function was applied (the result may still be an
// error value); false with an error value otherwise.
bool CellRangeFunction(int function, CellRange range, complex_bcd* result);
