// The matrix grid: drawing the window of elements with its header and
// brackets, the bottom value, and the cursor moves.
#include "calcsys/eval/apps/MatrixGrid.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/Shapes.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/ListCellText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace matrix_grid {

// Each matrix column is 28 pixels wide. Column k of the window, counted from 0, has its header
// line from x = 16 + 28k and its number from 20 + 28k, so the third column starts at 72 and 76.
constexpr int kCellPixels = 28;
constexpr int kFirstCellX = 16;
constexpr int kNumberX = 20;
constexpr int kHeaderLineY = 7;
constexpr int kHeaderLineWidth = 23;
constexpr int kBracketLeftX = 12;
constexpr int kBracketRightBase = 15;
constexpr int kFirstLine = 2;
constexpr int kLineBreak = 0x0D;
constexpr unsigned kMarkLeft = 0xE690;
constexpr unsigned kMarkRight = 0xE691;
constexpr int kMarkLeftX = 13;
constexpr int kMarkRightX = 121;
constexpr int kStyleReverse = 2;
constexpr int kColumns = 21;
constexpr int kBottomLine = 7;

int ShownRows(const MatGridView* view, int window)
{
    // The rows left from firstRow on, capped at the window: with 7 rows, firstRow 5 and a window
    // of 6, this gives 3. It can't go below 0 even if firstRow lies past the end.
    return std::max(0, std::min(window, view->rows - view->firstRow + 1));
}

int ShownColumns(const MatGridView* view)
{
    return std::max(0, std::min(kGridColumns, view->columns - view->firstColumn + 1));
}

void DrawName(int matrix)
{
    if (matrix >= 1 && matrix <= 26) {
        const char name[2] = {static_cast<char>('A' + matrix - 1), 0};
        PrintAt(0, 0, name, 0, 0);
    } else {
        PrintMiniText(2, 1, "Ans", 0, -1);
    }
}

void DrawHeader(const MatGridView* view, int shownColumns)
{
    DrawName(view->matrix);
    // The left mark tells that columns are hidden before the window, and the right mark below that
    // some follow it.
    if (view->firstColumn != 1)
        PrintMiniCode(kMarkLeftX, 1, kMarkLeft, 0);
    for (int k = 0; k < shownColumns; ++k) {
        char number[12];
        std::snprintf(number, sizeof number, "%d", view->firstColumn + k);
        PrintMiniText(kNumberX + kCellPixels * k, 1, number, 0, -1);
        const int x = kFirstCellX + kCellPixels * k;
        // The line covers 24 of the 28 pixels, which leaves a gap between neighbouring headers.
        DrawLine(x, kHeaderLineY, x + kHeaderLineWidth, kHeaderLineY);
    }
    if (view->firstColumn + kGridColumns <= view->columns)
        PrintMiniCode(kMarkRightX, 1, kMarkRight, 0);
}

// One bracket line with its ends toward the inside (direction +1 or -1).
void DrawBracket(int x, int top, int bottom, bool topEnd, bool bottomEnd, int direction)
{
    DrawLine(x, top, x, bottom);
    if (topEnd)
        DrawLine(x, top, x + 2 * direction, top);
    if (bottomEnd)
        DrawLine(x, bottom, x + 2 * direction, bottom);
}

void DrawBrackets(const MatGridView* view, int shownRows, int shownColumns)
{
    // A bracket gets its hooked end only where the matrix really begins or ends. An open end,
    // drawn to the edge of the text lines, shows that more rows lie beyond it.
    const bool first = view->firstRow == 1;
    const bool last = view->firstRow + shownRows - 1 >= view->rows;
    const int top = first ? 10 : 8;
    // For three shown rows this is 32, or 30 when the last row is among them, which lifts the hook
    // off the edge.
    const int bottom = 8 * shownRows + 8 - (last ? 2 : 0);
    DrawBracket(kBracketLeftX, top, bottom, first, last, 1);
    // The right bracket belongs to the last column, so it is left out while columns remain to the
    // right. With three columns shown it stands at x = 15 + 84 = 99.
    if (view->firstColumn + shownColumns - 1 >= view->columns)
        DrawBracket(kBracketRightBase + kCellPixels * shownColumns, top, bottom, first, last, -1);
}

void DrawElements(const MatGridView* view, int shownRows, int shownColumns)
{
    for (int i = 0; i < shownRows; ++i) {
        const int row = view->firstRow + i;
        const int line = kFirstLine + i;
        DrawRowNumber(1, line, row);
        for (int k = 0; k < shownColumns; ++k) {
            const int column = view->firstColumn + k;
            complex_bcd value = {};
            // Preset so that a failed read shows this text in the cell and the rest of the grid is
            // still drawn.
            char text[kListCellTextBytes] = " ERROR";
            if (MatGetElement(view->matrix, row, column, &value) == 0)
                FormatListCell(&value, text);
            const bool cursor = row == view->row && column == view->column;
            PrintMiniAt(5 + 7 * k, line, text, cursor ? kStyleReverse : 0);
        }
    }
}

void PrintRightAlignedOn(int line, const char* text)
{
    char padded[2 * kColumns + 1];
    PadLeftToWidth(padded, text, kColumns);
    LocateText(1, line);
    PrintText(padded);
}

// Up and down with the row window following.
void MoveRow(MatGridView* view, int step)
{
    // Counts an empty matrix as one row, so that wrapping upward can't set the cursor to row 0.
    const int rows = std::max(1, view->rows);
    if (step < 0) {
        if (view->row <= 1) {
            view->row = rows;
            // Wrapping to the last row shows a full window that ends there; a matrix shorter than
            // the window keeps first row 1.
            view->firstRow = std::max(1, rows - kGridRows + 1);
        } else if (--view->row < view->firstRow) {
            view->firstRow = view->row;
        }
    } else {
        if (view->row >= rows) {
            view->row = 1;
            view->firstRow = 1;
        } else if (++view->row > view->firstRow + kGridRows - 1) {
            view->firstRow = view->row - kGridRows + 1;
        }
    }
}

} // namespace matrix_grid

int MatGridRowsFor(const char* bottom)
{
    // A line break means that the bottom value needs two lines, and the grid gives up one row for
    // it.
    return std::strchr(bottom, matrix_grid::kLineBreak) != nullptr ? kGridRows - 1 : kGridRows;
}

void MatGridKeepCursorShown(MatGridView* view, int shownRows)
{
    // Needed because the window can shrink without a cursor move, when the bottom value grows to
    // two lines. With firstRow 1, cursor row 6 and 5 shown rows, firstRow becomes 6 - 5 + 1 = 2.
    if (view->row > view->firstRow + shownRows - 1)
        view->firstRow = view->row - shownRows + 1;
    if (view->row < view->firstRow)
        view->firstRow = view->row;
}

void DrawBottomValue(const char* bottom)
{
    using matrix_grid::kBottomLine;
    const char* brk = std::strchr(bottom, matrix_grid::kLineBreak);
    if (brk == nullptr) {
        matrix_grid::PrintRightAlignedOn(kBottomLine, bottom);
        return;
    }
    // memcpy adds no closing zero, so the buffer is cleared first. The copy length is capped in
    // case the first part is longer than a number text may be.
    char first[kNumberTextBufferSize] = {};
    std::memcpy(first, bottom, static_cast<std::size_t>(std::min<std::ptrdiff_t>(brk - bottom, kNumberTextCapacity)));
    matrix_grid::PrintRightAlignedOn(kBottomLine - 1, first);
    matrix_grid::PrintRightAlignedOn(kBottomLine, brk + 1);
}

// The order matters: the bottom text decides the height of the window, the window is then moved to
// hold the cursor, and only then are the shown rows and columns counted and drawn. Drawing can
// therefore change firstRow in the view.
int MatGridDraw(MatGridView* view, const char* bottom)
{
    // Covers pixel rows 0 to 55, the seven text lines, and leaves what is below them untouched.
    const ScreenRect area = {0, 0, kVramWidth - 1, 8 * matrix_grid::kBottomLine - 1};
    ClearArea(&area);
    const int window = MatGridRowsFor(bottom);
    MatGridKeepCursorShown(view, window);
    const int rows = matrix_grid::ShownRows(view, window);
    const int columns = matrix_grid::ShownColumns(view);
    matrix_grid::DrawHeader(view, columns);
    matrix_grid::DrawBrackets(view, rows, columns);
    matrix_grid::DrawElements(view, rows, columns);
    DrawBottomValue(bottom);
    return rows;
}

void MatGridMove(MatGridView* view, int key)
{
    const int columns = std::max(1, view->columns);
    switch (key) {
    case KEY_CTRL_UP: matrix_grid::MoveRow(view, -1); break;
    case KEY_CTRL_DOWN: matrix_grid::MoveRow(view, 1); break;
    case KEY_CTRL_LEFT:
        if (view->column <= 1) {
            view->column = columns;
            view->firstColumn = std::max(1, columns - kGridColumns + 1);
            // Left from the first column goes to the last column of the row above. Since MoveRow
            // wraps as well, in a 2 x 3 matrix left from row 1 column 1 leads to row 2 column 3.
            matrix_grid::MoveRow(view, -1);
        } else if (--view->column < view->firstColumn) {
            view->firstColumn = view->column;
        }
        break;
    case KEY_CTRL_RIGHT:
        if (view->column >= columns) {
            view->column = 1;
            view->firstColumn = 1;
            // The reverse of the move to the left: the cursor starts the next row, and from the
            // last element it returns to the first.
            matrix_grid::MoveRow(view, 1);
        } else if (++view->column > view->firstColumn + kGridColumns - 1) {
            view->firstColumn = view->column - kGridColumns + 1;
        }
        break;
    default: break;
    }
}

void MatGridBottomText(const MatGridView* view, char* out)
{
    complex_bcd value = {};
    if (MatGetElement(view->matrix, view->row, view->column, &value) != 0) {
        // A failed read still fills the buffer, so the grid has a text to draw.
        std::strcpy(out, "Mem ERROR");
        return;
    }
    FormatValueDefault(&value, out);
}

bool IsBottomFormatKey(int key)
{
    using namespace matrix_grid;
    // These must be the keys that FormatBottomForKey can serve, because the editor asks here
    // before it re-formats the bottom value.
    return key == KEY_CTRL_FRACTION || key == KEY_CTRL_DECIMAL || key == KEY_CTRL_TWO_LINES ||
           key == KEY_CTRL_EXP_SHIFT_DOWN || key == KEY_CTRL_EXP_SHIFT_UP;
}

void FormatBottomForKey(const complex_bcd* value, int key, char* out)
{
    using namespace matrix_grid;
    switch (key) {
    case KEY_CTRL_FRACTION: FormatValueAsFraction(value, out); break;
    case KEY_CTRL_DECIMAL: FormatValueAsDecimal(value, out); break;
    case KEY_CTRL_TWO_LINES: FormatValueSexagesimal(value, out); break;
    // Both exponent shift keys end here, up with 1 and down with 0. Any other key would be treated
    // as a shift down, so callers have to check with IsBottomFormatKey first.
    default: FormatValueExpShift(value, out, key == KEY_CTRL_EXP_SHIFT_UP ? 1 : 0); break;
    }
}
