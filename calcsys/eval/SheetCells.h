// How the evaluator reaches the spreadsheet's cells. A cell reference (A1) and
// the range functions (CellSum( to CellMedian() name cells of the current
// sheet, whose formulas only the spreadsheet knows how to work out (in which
// order, with which guard against circles). The spreadsheet installs the two
// functions that answer them when the library is loaded; the evaluator calls
// them without knowing the spreadsheet.
#pragma once

#include "calcsys/memory/SheetStore.h"
#include "calcsys/numbers/ValueCell.h"

struct SheetCellHooks {
    // The value of the cell for a formula. True when the result is no error
    // value; an empty cell gives zero and false without an error value.
    bool (*cellValue)(CellRef cell, complex_bcd* result);
    // The range function (the token's second byte) over the range. True when
    // the function was applied (the result may still be an error value);
    // false with an error value otherwise.
    bool (*rangeFunction)(int function, CellRange range, complex_bcd* result);
};

void InstallSheetCellHooks(const SheetCellHooks& hooks);
// The installed functions; both null until the spreadsheet installs them.
const SheetCellHooks& SheetCells();
