// The coefficient and result grid that the simultaneous and polynomial
// screens share: the equation forms, headers, cells, brackets and the full
// value of the current cell.
#include "calcsys/apps/equation/EquationApp.h"

#include "calcsys/shell/TextLines.h"
#include "calcsys/eval/apps/MatrixGrid.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/apps/equation/EquationFrontEnds.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/Shapes.h"
#include "calcsys/shell/TextGrid.h"

#include <algorithm>
#include <cstring>

namespace coefficient_display {

namespace {

// Grid geometry in pixels. Window column c starts at x = 17 + 28 * c and window row r at y = 18 +
// 8 * r, so headers, underlines, cells and brackets must change together.
constexpr int kCellPixels = 28;
constexpr int kCellX = 17;
constexpr int kCellY = 18;
constexpr int kHeaderX = 20;
constexpr int kHeaderY = 8;
constexpr int kRowNumberX = 5;
constexpr int kResultLabelX = 1;
constexpr int kUnderlineY = 14;
constexpr int kUnderlineWidth = 23;
constexpr int kComplexUnderlineEnd = 71;
constexpr int kBracketLeftX = 13;
constexpr int kBracketWidth = 2;
constexpr int kComplexBracketX = 75;
constexpr unsigned kArrowLeft = 0xE690;
constexpr unsigned kArrowRight = 0xE691;
constexpr int kArrowLeftX = 12;
constexpr int kArrowRightX = 120;
constexpr int kStyleNormal = 0x10;
constexpr int kComplexPolar = 2;
constexpr int kValueLine = 7;
constexpr char kLineBreak = 0x0D;

// Forms by number of unknowns (entries 0 and 1 are empty), 26 bytes each.
const std::uint8_t kSimultaneousForms[kEquationMostUnknowns + 1][kEquationFormBytes] = {
    {},
    {},
    {0x61, 0xE5, 0xDE, 0x58, 0x2B, 0x62, 0xE5, 0xDE, 0x59, 0x3D, 0x43, 0xE5, 0xDE},
    {0x61, 0xE5, 0xDE, 0x58, 0x2B, 0x62, 0xE5, 0xDE, 0x59, 0x2B, 0x43, 0xE5, 0xDE, 0x5A, 0x3D, 0x64, 0xE5, 0xDE},
    {0x61, 0xE5, 0xDE, 0x58, 0x2B, 0x62, 0xE5, 0xDE, 0x59, 0x2B, 0x43, 0xE5, 0xDE,
     0x5A, 0x2B, 0x64, 0xE5, 0xDE, 0x54, 0x3D, 0x65, 0xE5, 0xDE},
    {0x61, 0xE5, 0xDE, 0x58, 0x2B, 0x62, 0xE5, 0xDE, 0x59, 0x2B, 0xE6, 0xAA, 0xE6,
     0xAA, 0xE6, 0xAA, 0x2B, 0x65, 0xE5, 0xDE, 0x55, 0x3D, 0x66, 0xE5, 0xDE},
    {0x61, 0xE5, 0xDE, 0x58, 0x2B, 0x62, 0xE5, 0xDE, 0x59, 0x2B, 0xE6, 0xAA, 0xE6,
     0xAA, 0xE6, 0xAA, 0x2B, 0x66, 0xE5, 0xDE, 0x56, 0x3D, 0x67, 0xE5, 0xDE},
};

// aX², +bX+c=0 and aX³+bX²+cX+d=0.
const std::uint8_t kPolynomialForms[2][kEquationFormBytes] = {
    {'a', 'X', 0xE5, 0xC2, '+', 'b', 'X', '+', 'c', '=', '0'},
    {'a', 'X', 0xE5, 0xC3, '+', 'b', 'X', 0xE5, 0xC2, '+', 'c', 'X', '+', 'd', '=', '0'},
};

// Keeps polynomial forms apart from the numbers of unknowns in EquationFormEntry: degree 2 is form
// 102 and degree 3 is form 103, while 2 and 3 alone mean simultaneous equations.
constexpr int kPolynomialFormBase = 100;

const char kResultLabels[kEquationMostUnknowns] = {'X', 'Y', 'Z', 'T', 'U', 'V'};

// A real cell equal to 0: every mantissa digit 0 (an error value is not).
bool CellIsZero(const oneside_bcd* cell)
{
    // The low half of byte 1 holds the first mantissa digit and bytes 2 to 8 the other fourteen.
    // The high half of byte 1 is masked out, as it is no part of the mantissa.
    if (ValueErrorCode(cell) != 0 || (cell->b[1] & 0x0F) != 0)
        return false;
    for (int i = 2; i <= 8; ++i) {
        if (cell->b[i] != 0)
            return false;
    }
    return true;
}

// Column 2 of a two-column result as the imaginary part of column 1.
void MergeImaginary(complex_bcd* cell, const oneside_bcd* imaginary)
{
    // The imaginary part is copied even when it is 0, but the complex flag is set only for a
    // nonzero one, so a real root beside complex ones is still formatted as real.
    cell->im = *imaginary;
    if (!CellIsZero(imaginary))
        cell->re.b[0] |= kValueComplexFlag;
}

bool IsResult(int matrix)
{
    return matrix == kMatPolyResult || matrix == kMatSimResult;
}

void FormatCell(int matrix, const complex_bcd* cell, bool complex, char* out)
{
    // The wide format is kept for complex results, where a single column fills the grid.
    // Everything else must fit a 28-pixel cell and takes the short one. The polar choice is read
    // from the setup at each call.
    const bool polar = SetupGet(SETUP_COMPLEX_MODE) == kComplexPolar;
    const bool wide = complex && IsResult(matrix);
    if (wide)
        polar ? FormatValue14Polar(cell, out) : FormatValue14(cell, out);
    else
        polar ? FormatValue6Polar(cell, out) : FormatValue6(cell, out);
}

// Columns a text takes: a two-byte code is one character.
int TextColumns(const char* text)
{
    int columns = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        // The second byte is skipped only if it is not the terminator; otherwise a lead byte at
        // the end of the text would carry the loop past it. The bytes 'a', 'X', 0xE5, 0xC2 count
        // as three columns.
        const bool lead = *p == 0x7F || *p == 0xE5 || *p == 0xE6 || *p == 0xE7 || *p == 0xF7 || *p == 0xF9;
        if (lead && p[1] != 0)
            ++p;
        ++columns;
    }
    return columns;
}

void PrintRightAligned(int line, const char* text)
{
    // A text wider than the line is counted as a full line and so starts at column 1. On a
    // 21-column line, a text of 5 columns starts at 21 - 5 + 1 = 17.
    const int width = std::min(TextColumns(text), kTextColumns);
    LocateText(1, line);
    // Blanks the whole line first, so that a shorter value leaves nothing of a longer one before
    // it.
    PrintTextWidth("", kTextColumns);
    LocateText(kTextColumns - width + 1, line);
    PrintText(text);
}

// The value's text in the form of the key.
void FormatForKey(const complex_bcd* value, int key, char* out)
{
    if (IsBottomFormatKey(key))
        FormatBottomForKey(value, key, out);
    else
        FormatValueDefault(value, out);
}

// One bracket: a vertical line at x from pixel row 18 to the bottom, with
// its corner strokes towards the grid unless rows are hidden on that side.
void DrawBracket(int x, int direction, int bottom, bool openTop, bool openBottom)
{
    DrawLine(x, kCellY, x, bottom);
    if (!openTop)
        DrawLine(x, kCellY, x + kBracketWidth * direction, kCellY);
    if (!openBottom)
        DrawLine(x, bottom, x + kBracketWidth * direction, bottom);
}

void DrawGridBrackets(const CoefficientGrid* g, int rightX)
{
    // The bracket ends 4 pixels below the top of the last row: with three rows that row starts at
    // 34 and bottom is 8 * 2 + 22 = 38.
    const int bottom = 8 * (g->visibleRows - 1) + 22;
    // A missing corner stroke tells the user that rows are hidden above or below; hidden columns
    // are shown by the arrows in the header row instead.
    const bool openTop = g->top > 0;
    const bool openBottom = g->top + g->visibleRows < g->rows;
    DrawBracket(kBracketLeftX, 1, bottom, openTop, openBottom);
    DrawBracket(rightX + kBracketWidth, -1, bottom, openTop, openBottom);
    if (g->left > 0)
        PrintMiniCode(kArrowLeftX, kHeaderY, kArrowLeft, 0);
    if (g->left + g->visibleColumns < g->columns)
        PrintMiniCode(kArrowRightX, kHeaderY, kArrowRight, 0);
}

// The caller adds the 2-pixel stroke width to this. Three columns give 28 * 3 + 13 = 97 and a line
// at 99, just before a fourth column would start at 101. A complex grid has one wide column and so
// a fixed position.
int RightBracketX(const CoefficientGrid* g)
{
    if (g->complex)
        return kComplexBracketX;
    return kCellPixels * g->visibleColumns + kBracketLeftX;
}

// Keeps the current cell inside the window: by one row or column when it
// just left it, to the far end when the cursor wrapped.
void FollowCursor(CoefficientGrid* g)
{
    // With 6 rows and 4 visible, moving to row 5 gives top = 5 - 4 + 1 = 2, and wrapping back to
    // row 0 gives top = 0.
    if (g->row < g->top)
        g->top = g->row;
    if (g->row >= g->top + g->visibleRows)
        g->top = g->row - g->visibleRows + 1;
    // The clamp matters when the number of visible rows grows again: top may be 3 with 3 of 6 rows
    // visible, but only 2 with 4. The outer max keeps top at 0 if the grid has fewer rows than the
    // window.
    g->top = std::max(0, std::min(g->top, g->rows - g->visibleRows));
    if (g->column < g->left)
        g->left = g->column;
    if (g->column >= g->left + g->visibleColumns)
        g->left = g->column - g->visibleColumns + 1;
    g->left = std::max(0, std::min(g->left, g->columns - g->visibleColumns));
}

} // namespace

} // namespace coefficient_display

// Answers a pointer to a static entry of kEquationFormBytes bytes, or null for a form that has
// none.
const std::uint8_t* EquationFormEntry(int form)
{
    using namespace coefficient_display;
    if (form >= kEquationFewestUnknowns && form <= kEquationMostUnknowns)
        return kSimultaneousForms[form];
    if (form == kPolynomialFormBase + 2 || form == kPolynomialFormBase + 3)
        return kPolynomialForms[form - kPolynomialFormBase - 2];
    return nullptr;
}

// Copies part of a matrix into the window. top and left count from 0, while matrix elements count
// from 1. Answers 0 when the matrix or an element cannot be read, possibly with some cells already
// filled.
int LoadCoefficientWindow(int matrix, complex_bcd cells[kEquationWindow][kEquationWindow], int top, int left,
                          int rows, int columns)
{
    int matrixRows = 0;
    int matrixColumns = 0;
    if (MatGetSize(matrix, &matrixRows, &matrixColumns) != 0)
        return 0;
    for (int r = 0; r < std::min(rows, kEquationWindow); ++r) {
        for (int c = 0; c < std::min(columns, kEquationWindow); ++c) {
            // Window cells beyond the matrix are left as they were, so the caller has to clear the
            // array beforehand.
            if (top + r >= matrixRows || left + c >= matrixColumns)
                continue;
            if (MatGetElement(matrix, top + r + 1, left + c + 1, &cells[r][c]) != 0)
                return 0;
        }
    }
    return 1;
}

void DrawEquationForm(int matrix, int n)
{
    const std::uint8_t* form =
        EquationFormEntry(matrix == kMatPolyCoef ? coefficient_display::kPolynomialFormBase + n : n);
    char text[kEquationFormBytes + 1] = {};
    if (form != nullptr)
        std::memcpy(text, form, kEquationFormBytes);
    LocateText(1, 1);
    PrintTextWidth(text, kTextColumns);
}

// The last two parameters are window indexes, not counts, and are themselves drawn; callers pass
// the visible number less 1.
void DrawMatrixHeaders(int matrix, int n, int top, int left, int lastVisibleRow, int lastVisibleColumn)
{
    using namespace coefficient_display;
    if (matrix == kMatPolyCoef || matrix == kMatSimCoef) {
        for (int c = 0; c <= lastVisibleColumn; ++c) {
            // The letter follows the matrix column, not the window column: scrolled right by 2,
            // the first header is 'c'.
            const char letter[] = {' ', ' ', static_cast<char>('a' + left + c), ' ', 0};
            PrintMiniString(kHeaderX + kCellPixels * c - 8, kHeaderY, letter, -1, 0);
        }
    }
    for (int r = 0; r <= lastVisibleRow; ++r) {
        const int y = kCellY + 8 * r;
        // Polynomial results and simultaneous coefficients get row numbers, simultaneous results
        // the name of the unknown. Polynomial coefficients match neither branch and have no row
        // label.
        if (matrix == kMatPolyResult || matrix == kMatSimCoef) {
            const int number = top + r + 1;
            const char text[] = {static_cast<char>(number >= 10 ? '0' + number / 10 % 10 : ' '),
                                 static_cast<char>('0' + number % 10), 0};
            PrintMiniString(kRowNumberX, y, text, -1, 0);
        } else if (matrix == kMatSimResult && top + r < std::min(n, kEquationMostUnknowns)) {
            const char text[] = {' ', ' ', kResultLabels[top + r], 0};
            PrintMiniString(kResultLabelX, y, text, -1, 0);
        }
    }
}

// row and column are positions in the window, so the caller subtracts the scroll offset. Row 2,
// column 1 is drawn at x = 45, y = 34.
void DrawCoefficientCell(int matrix, const complex_bcd* cell, int row, int column, int style, bool complex)
{
    using namespace coefficient_display;
    char text[kNumberTextBufferSize] = {};
    FormatCell(matrix, cell, complex, text);
    PrintMiniString(kCellX + kCellPixels * column, kCellY + 8 * row, text, -1, style);
}

namespace coefficient_display {
namespace {

// The value line(s) of an already formatted value: a shift key moves the
// exponent each time it is formatted, so the grid formats it only once.
int ShowValueText(char* text, int matrix, int n, int visibleRows)
{
    char* brk = std::strchr(text, kLineBreak);
    if (brk != nullptr) {
        *brk = 0;
        PrintRightAligned(kValueLine - 1, text);
        PrintRightAligned(kValueLine, brk + 1);
        return 1;
    }
    if (matrix == kMatPolyCoef || visibleRows == 3 || n < 4)
        ClearTextLines(kValueLine - 1, kValueLine - 1);
    PrintRightAligned(kValueLine, text);
    return 0;
}

} // namespace
} // namespace coefficient_display

// Shows the value without redrawing the grid. Each call formats anew, so with a shift key each
// call moves the exponent once more; DrawCoefficientGrid passes its finished text to ShowValueText
// instead.
int ShowCurrentCellValue(const complex_bcd* value, int matrix, int n, int visibleRows, int key)
{
    using namespace coefficient_display;
    char text[kNumberTextBufferSize] = {};
    FormatForKey(value, key, text);
    return ShowValueText(text, matrix, n, visibleRows);
}

// With one column it looks for a complex value; otherwise column 2 holds the imaginary parts and
// is searched for a nonzero one. If all of them are 0, *columns becomes 1 so that the caller shows
// the real column alone; the matrix is not changed. A failed read answers 0xFF, which is also
// nonzero, so test for it before treating the answer as yes.
int ResultHasImaginary(int matrix, int rows, int* columns)
{
    complex_bcd value = {};
    if (*columns == 1) {
        for (int r = 1; r <= rows; ++r) {
            if (MatGetElement(matrix, r, 1, &value) != 0)
                return 0xFF;
            if (ValueIsComplex(&value.re) == 1)
                return 1;
        }
        return 0;
    }
    for (int r = 1; r <= rows; ++r) {
        if (MatGetElement(matrix, r, 2, &value) != 0)
            return 0xFF;
        if (!coefficient_display::CellIsZero(&value.re))
            return 1;
    }
    *columns = 1;
    return 0;
}

void DrawHeaderUnderline(int visibleColumns, bool complex)
{
    using namespace coefficient_display;
    for (int c = 0; c < visibleColumns; ++c) {
        // Lines start at 16, 44, 72 and so on and end 23 pixels further, which leaves a gap
        // between columns. A complex grid has one line from 16 to 71.
        const int x = 16 + kCellPixels * c;
        const int end = c == 0 && complex ? kComplexUnderlineEnd : x + kUnderlineWidth;
        DrawLine(x, kUnderlineY, end, kUnderlineY);
    }
}

// This and the next two functions draw the same brackets; DrawCoefficientGrid picks one by the
// matrix on show.
void DrawCoefficientBrackets(const CoefficientGrid* grid)
{
    coefficient_display::DrawGridBrackets(grid, coefficient_display::RightBracketX(grid));
}

void DrawResultBrackets(const CoefficientGrid* grid)
{
    coefficient_display::DrawGridBrackets(grid, coefficient_display::RightBracketX(grid));
}

void DrawPolynomialBrackets(const CoefficientGrid* grid)
{
    coefficient_display::DrawGridBrackets(grid, coefficient_display::RightBracketX(grid));
}

// Left and right walk through the cells in reading order and wrap at the ends of the grid; up and
// down wrap within the column. Only the cursor changes here, and the window follows at the next
// DrawCoefficientGrid. The grid needs at least one row, since the row is taken modulo g->rows.
void MoveGridCursor(CoefficientGrid* g, int key)
{
    switch (key) {
    case KEY_CTRL_RIGHT:
        if (++g->column >= g->columns) {
            g->column = 0;
            g->row = (g->row + 1) % g->rows;
        }
        break;
    case KEY_CTRL_LEFT:
        if (--g->column < 0) {
            g->column = g->columns - 1;
            // Adding g->rows before subtracting 1 keeps the left side of % from going negative: in
            // row 0 of 3, (0 + 3 - 1) % 3 = 2.
            g->row = (g->row + g->rows - 1) % g->rows;
        }
        break;
    case KEY_CTRL_DOWN: g->row = (g->row + 1) % g->rows; break;
    case KEY_CTRL_UP: g->row = (g->row + g->rows - 1) % g->rows; break;
    default: break;
    }
}

// Formats the current cell first, since its text decides how many rows fit, then settles the
// window, loads it and draws. Every failing read answers 0 before anything is drawn, so the old
// picture stays, though the window fields and cells of g may already have changed.
int DrawCoefficientGrid(CoefficientGrid* g, int key)
{
    using namespace coefficient_display;
    const bool result = IsResult(g->matrix);
    complex_bcd current = {};
    if (MatGetElement(g->matrix, g->row + 1, g->column + 1, &current) != 0)
        return 0;
    int matrixRows = 0;
    int matrixColumns = 0;
    MatGetSize(g->matrix, &matrixRows, &matrixColumns);
    // Complex results in two columns hold the real part in column 1 and the imaginary part in
    // column 2; they are joined for display only.
    const bool merge = result && g->complex && matrixColumns == 2;
    if (merge) {
        complex_bcd second = {};
        if (MatGetElement(g->matrix, g->row + 1, 2, &second) != 0)
            return 0;
        MergeImaginary(&current, &second.re);
    }
    char probe[kNumberTextBufferSize] = {};
    FormatForKey(&current, key, probe);
    const bool twoLines = std::strchr(probe, kLineBreak) != nullptr;
    const int allRows = std::min(g->rows, kEquationWindow);
    g->visibleRows = twoLines && allRows >= kEquationWindow ? kEquationWindow - 1 : allRows;
    g->visibleColumns = g->complex ? 1 : std::min(g->columns, kEquationWindow);
    // Must come after the visible counts are set, as the scroll limits are worked out from them.
    FollowCursor(g);
    std::memset(g->cells, 0, sizeof g->cells);
    // Passes the matrix's own column count, not the visible one: a complex grid shows one column,
    // but the merge below needs the second one loaded too.
    if (LoadCoefficientWindow(g->matrix, g->cells, g->top, g->left, g->visibleRows, matrixColumns) == 0)
        return 0;
    if (merge) {
        for (int r = 0; r < g->visibleRows; ++r)
            MergeImaginary(&g->cells[r][0], &g->cells[r][1].re);
    }
    ClearTextLines(2, kValueLine);
    DrawMatrixHeaders(g->matrix, g->n, g->top, g->left, g->visibleRows - 1, g->visibleColumns - 1);
    DrawHeaderUnderline(g->visibleColumns, g->complex);
    for (int r = 0; r < g->visibleRows; ++r) {
        for (int c = 0; c < g->visibleColumns; ++c) {
            // Cursor and cell are compared in matrix positions, so the mark stays on the right
            // cell when the window is scrolled.
            const bool here = g->top + r == g->row && g->left + c == g->column;
            DrawCoefficientCell(g->matrix, &g->cells[r][c], r, c, here ? kStyleNormal | 2 : kStyleNormal,
                                g->complex);
        }
    }
    if (g->matrix == kMatPolyCoef)
        DrawPolynomialBrackets(g);
    else if (result)
        DrawResultBrackets(g);
    else
        DrawCoefficientBrackets(g);
    ShowValueText(probe, g->matrix, g->n, g->visibleRows);
    return 1;
}
