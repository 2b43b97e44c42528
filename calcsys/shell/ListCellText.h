// The cell text of a list or matrix element and the row number beside it,
// as the list editor, the matrix grid and the answer viewers draw them.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// The text's room: six characters, each at most two bytes, and the terminator.
constexpr int kListCellTextBytes = 13;

// The six-character cell text of an element: polar (FormatValue6Polar) when
// "Complex Mode" (setup item 42) is 2, else rectangular (FormatValue6); a
// failed text "ERROR" becomes " ERROR". out holds kListCellTextBytes bytes.
void FormatListCell(const complex_bcd* value, char* out);

// n right-aligned in three small-font cells from small-grid column x, line y
// (two leading blanks below 10, one below 100).
void DrawRowNumber(int x, int y, int n);
