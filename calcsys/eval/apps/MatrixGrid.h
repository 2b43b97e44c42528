// The element grid of a matrix: the matrix editor's screen and the matrix
// answer viewer draw a matrix through it and move its cursor with it.
//
// Geometry: up to 5 rows (4 while the bottom value takes two lines) and 4
// columns of the matrix are shown. Row k (0-based) of the window stands on
// text line 2 + k (pixel y 10 + 8k), column k at pixel x 16 + 28k; each
// element is a six-character small-font text (FormatListCell). Line 1 holds
// the matrix name and the column numbers (at x 20 + 28k), with a mark at each
// side when columns lie beyond the window; the bottom value of the cursor
// element stands right-aligned on line 7 (lines 6 and 7 for a two-line text).
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

struct MatGridView {
    std::int32_t matrix;      // 1-26 Mat A-Z, 0 Mat Ans
    std::int32_t firstRow;    // first shown row
    std::int32_t firstColumn; // first shown column
    std::int32_t row;         // cursor
    std::int32_t column;
    std::int32_t rows;        // size of the matrix
    std::int32_t columns;
};

constexpr int kGridRows = 5;
constexpr int kGridColumns = 4;

// The number of grid rows that a bottom text leaves: 4 when it holds a line
// break (code 13), else 5.
int MatGridRowsFor(const char* bottom);
// Moves the first shown row so that the cursor row lies inside a window of
// the given number of rows.
void MatGridKeepCursorShown(MatGridView* view, int shownRows);

// Draws the grid of the view's matrix (elements read from main memory) and
// the bottom text; returns the number of grid rows shown.
int MatGridDraw(MatGridView* view, const char* bottom);

// One cursor key with wrap-around: up from row 1 goes to the last row, down
// from the last to row 1, left from column 1 to the last column of the row
// above, right from the last column to column 1 of the row below. The windows
// follow the cursor. Other keys change nothing.
void MatGridMove(MatGridView* view, int key);

// The bottom text of the cursor element: FormatValueDefault, or "Mem ERROR"
// when the element cannot be read. out holds kNumberTextBufferSize bytes.
void MatGridBottomText(const MatGridView* view, char* out);

// Draws the bottom text right-aligned on line 7, or its two parts on lines
// 6 and 7 when it holds a line break.
void DrawBottomValue(const char* bottom);

// The keys that re-format the bottom text: 30026 fraction, 30046 decimal,
// 31050 display option 5, 31051 and 31052 exponent shift (towards smaller
// and larger exponents).
bool IsBottomFormatKey(int key);
// The value's bottom text in the form of such a key.
void FormatBottomForKey(const complex_bcd* value, int key, char* out);
