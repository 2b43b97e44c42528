// The texts of spreadsheet cells and cell ranges as the statistics setting
// screens and the spreadsheet show and read them: a cell is its column letter
// and row number ("A1"), a range two cells joined by ':' ("A1:B5"), and a
// frequency range may be the text "1" (no range, frequency 1).
#pragma once

#include "calcsys/memory/SheetStore.h"

// Modes of ParseCellRangeText and InputCellRange.
enum : int {
    kCellTextCell = 1,          // one cell
    kCellTextRange = 2,         // a range
    kCellTextRangeOrOne = 3,    // a range, or "1" for none
};

// The longest valid text ("Z999:Z999").
constexpr int kCellRangeTextMax = 9;

// Reads the text in the mode: 1 with the cells set when valid (mode 1 sets
// only the first; "1" in mode 3 sets both cells to 0), else 0 with the cells
// untouched. Columns are A-Z (1-26), rows 1-999.
int ParseCellRangeText(int mode, CellRef* first, CellRef* last, const char* text);

// The cell's text (at least 5 bytes): 1, or 0 with an empty text when the
// column or the row is 0 (or outside A-Z and 1-999).
int CellRefToText(const CellRef* cell, char* text);

// The range's text (at least 10 bytes): 0 for a range "A1:B5"; 1 with the
// text "1" when any of the four numbers is 0 (no range: frequency 1).
int CellRangeToText(const CellRef* first, const CellRef* last, char* text);
