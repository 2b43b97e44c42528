// The sheet screen's picture: the frame with the column letters and row
// numbers, the 4 x 5 cells of the window (strings running on into empty
// cells to their right), the cursor, the selection block, the framed marked
// range and text line 7 describing the cursor cell, the header range, the
// selection or the sheet name.
#include "calcsys/apps/spreadsheet/SheetScreen.h"

#include "calcsys/apps/spreadsheet/FormulaReferences.h"
#include "calcsys/apps/spreadsheet/SheetEvalState.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/Shapes.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"
#include "calcsys/shell/ListCellText.h"
#include "calcsys/stat/StatSharedRoutines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace sheet_drawing {

constexpr int kGridBottom = 47;      // last pixel row of the fifth cell row
constexpr int kCellWidth = 28;
constexpr int kLineSeven = 7;

// Window columns k and rows j count from 1. A cell is 27 pixels wide inside its 28-pixel step: k =
// 1 covers x 16 to 42 and k = 4 covers 100 to 126, which leaves CellRight(k) + 1 for the
// separating line.
int CellLeft(int k) { return kCellWidth * k - 12; }
int CellRight(int k) { return kCellWidth * k + 14; }
// A cell is 7 pixel rows high: j = 1 covers y 9 to 15 and j = 5 covers 41 to 47, ending on
// kGridBottom. The row just above each cell belongs to the horizontal line.
int CellTop(int j) { return 8 * j + 1; }
int CellBottom(int j) { return 8 * j + 7; }

void ClearRect(int x1, int y1, int x2, int y2)
{
    const ScreenRect rect{x1, y1, x2, y2};
    ClearArea(&rect);
}

void DrawFrame()
{
    ClearRect(0, 0, 127, kGridBottom);
    DrawLine(16, 0, 127, 0);
    for (int y = 8; y <= 40; y += 8)
        DrawLine(0, y, 127, y);
    // With four columns the lines fall at x = 43, 71, 99 and 127, the last one on the screen's
    // right edge.
    for (int k = 1; k <= kSheetShownColumns; ++k)
        DrawLine(CellRight(k) + 1, 0, CellRight(k) + 1, kGridBottom);
    const ScreenRect bar{0, 9, 1, kGridBottom};
    const AreaRecord area{bar.x1, bar.y1, bar.x2, bar.y2, AREA_SET};
    FillArea(&area);
}

void DrawHeaders(const SheetCursor* cursor)
{
    // The corner was left without a top line; it is blanked again here and the name is held to 14
    // pixels so that it stays out of the first column heading.
    ClearRect(0, 0, 15, 7);
    PrintMiniText(1, 2, SheetEvalSheetName(), 0, 14);
    for (int k = 1; k <= kSheetShownColumns; ++k) {
        char text[8] = "       ";
        // Columns count from 1, so leftColumn = 3 with k = 4 gives 'A' + 5, the letter F. One
        // character is stored, which makes the heading right for columns 1 to 26.
        text[3] = static_cast<char>('A' + cursor->leftColumn + k - 2);
        PrintMiniText(16 + kCellWidth * (k - 1), 2, text, 0, -1);
    }
    for (int j = 1; j <= kSheetShownRows; ++j) {
        char text[8];
        std::snprintf(text, sizeof text, "%3d ", cursor->topRow + j - 1);
        PrintMiniText(2, 10 + 8 * (j - 1), text, 0, -1);
    }
}

// Blanks cell k of row j and every cell to its right, and draws their
// separating lines again: what a string running on leaves there is gone.
void BlankRowFrom(int k, int j)
{
    // Starting at CellLeft(k) keeps the line on the cell's left: for k = 2 the area begins at x =
    // 44 and the line at 43 stays. The seven rows cleared miss the horizontal lines above and
    // below.
    ClearRect(CellLeft(k), CellTop(j), 127, CellBottom(j));
    for (int n = k; n <= kSheetShownColumns; ++n)
        DrawLine(CellRight(n) + 1, CellTop(j), CellRight(n) + 1, CellBottom(j));
}

// A formula without a value is not empty: it must reach DrawCell to be shown as an error.
bool CellIsEmpty(const SheetWindowCell& cell) { return !cell.hasValue && !cell.hasFormula && !cell.hasString; }

// A value wins over a string, and the error text is the last resort for a formula that has
// neither. The caller must have blanked the cell first.
void DrawCell(const SheetWindowCell& cell, int k, int j)
{
    const int y = 2 + 8 * j;
    if (cell.hasValue) {
        complex_bcd value{};
        // Only the real part is filled; the imaginary part stays zero from the initialisation, so
        // the formatter sees a real number.
        value.re = cell.value;
        char text[kListCellTextBytes] = {};
        FormatListCell(&value, text);
        PrintMiniText(CellLeft(k) + 2, y, text, 0, kCellWidth);
        return;
    }
    if (cell.hasString) {
        // A two-pixel bar at the left edge marks a string. Inverting gives a solid bar only
        // because the cell has just been blanked.
        InvertArea(CellLeft(k), CellTop(j), CellLeft(k) + 1, CellBottom(j));
        const char* text = reinterpret_cast<const char*>(cell.string);
        // One leading quote is dropped from the cell's picture; DrawCursorLine shows the string
        // with it.
        if (text[0] == '"')
            ++text;
        // Runs on to the screen's edge; the next non-empty cell cuts it.
        PrintMiniText(CellLeft(k) + 3, y, text, 0, 128 - (CellLeft(k) + 3));
        return;
    }
    if (cell.hasFormula)
        PrintMiniText(CellLeft(k) + 2, y, " ERROR", 0, kCellWidth);
}

void DrawCells(const SheetWindow& window)
{
    // Columns must be drawn from left to right within a row. BlankRowFrom wipes everything to the
    // right of its cell, so a descending order would erase cells already drawn.
    for (int j = 1; j <= kSheetShownRows; ++j)
        for (int k = 1; k <= kSheetShownColumns; ++k) {
            // The copies are stored column by column, with kSheetWindowRows as the step: k = 2, j
            // = 3 is found at kSheetWindowRows + 2.
            const SheetWindowCell& cell = window.cells[(k - 1) * kSheetWindowRows + (j - 1)];
            // An empty cell is skipped without blanking, which is what lets a string from its left
            // stay visible across it.
            if (CellIsEmpty(cell))
                continue;
            BlankRowFrom(k, j);
            DrawCell(cell, k, j);
        }
}

// The cell's position in the window (1-4, 1-5), or false when not shown.
bool ShownPosition(const SheetCursor* cursor, int column, int row, int* k, int* j)
{
    *k = column - cursor->leftColumn + 1;
    *j = row - cursor->topRow + 1;
    // k and j are written even when the answer is false, so callers must test the result before
    // using them. With leftColumn = 3, column 5 gives k = 3 and column 2 gives k = 0, which is not
    // shown.
    return *k >= 1 && *k <= kSheetShownColumns && *j >= 1 && *j <= kSheetShownRows;
}

// The cell is inverted, not filled, so a second call would switch the cursor off again.
// DrawSheetMarks relies on this when it undoes the inversion.
void DrawCursorCell(const SheetCursor* cursor)
{
    int k = 0, j = 0;
    if (cursor->cursorShown == 1 && ShownPosition(cursor, cursor->cursorColumn, cursor->cursorRow, &k, &j))
        InvertArea(CellLeft(k), CellTop(j), CellRight(k), CellBottom(j));
}

void ClearLineSeven()
{
    LocateText(1, kLineSeven);
    PrintTextWidth("", kTextColumns);
}

void PrintLineSevenRight(const char* text)
{
    // The buffer starts as zeros and at most kSheetLineTextSize - 1 characters go in, so the text
    // stays terminated. Carriage returns are left out and do not count toward that limit.
    char clean[kSheetLineTextSize] = {};
    int n = 0;
    for (const char* p = text; *p != 0 && n < kSheetLineTextSize - 1; ++p)
        if (*p != '\r')
            clean[n++] = *p;
    LocateText(1, kLineSeven);
    PrintRightAligned(clean);
}

// The corners are printed as given, so callers must pass the top-left one first. The out buffer
// must hold kSheetLineTextSize bytes.
void RangeText(int firstColumn, int firstRow, int lastColumn, int lastRow, char* out)
{
    char first[8] = {}, last[8] = {};
    CellNameText(firstColumn, firstRow, first);
    CellNameText(lastColumn, lastRow, last);
    std::snprintf(out, kSheetLineTextSize, "%s:%s", first, last);
}

// The display text of a formula: token names until it passes 20 columns,
// at most 21 columns.
void FormulaLine(const TokByte* formula, char* out)
{
    char field[TokenFieldBytes(kTextColumns)] = {};
    TokensToField(formula, field, kTextColumns);
    // Trailing blanks have to go because the line is printed right-aligned: they would push the
    // formula away from the right edge.
    std::size_t n = std::strlen(field);
    while (n > 0 && field[n - 1] == ' ')
        --n;
    field[n] = 0;
    std::snprintf(out, kSheetLineTextSize, "%s", field);
}

// The value text, converted by the display-conversion key when conversion is
// set: value then holds the form shown before, so conversions add up.
void ValueLine(const oneside_bcd& cellValue, int lastKey, int conversion, char* text, complex_bcd* value)
{
    // Without conversion the cell's own value replaces whatever value held, so earlier conversions
    // are dropped.
    if (conversion == 0) {
        std::memset(value, 0, sizeof *value);
        value->re = cellValue;
        FormatValueDefault(value, text);
        return;
    }
    complex_bcd other{};
    switch (lastKey) {
    case KEY_CTRL_FRACTION:
        // The text is made from the old value before the converted one is stored for the next key.
        // When the conversion yields an error code, value keeps its former content.
        ValueToFraction(value, &other);
        FormatValueAsFraction(value, text);
        if (ValueErrorCode(&other.re) == 0)
            *value = other;
        break;
    case KEY_CTRL_DECIMAL:
        ValueToDecimal(value, &other);
        FormatValueAsDecimal(value, text);
        if (ValueErrorCode(&other.re) == 0)
            *value = other;
        break;
    // This form and the exponent shifts change only the text; value is handed over to the
    // formatter and is not replaced here.
    case KEY_CTRL_TWO_LINES: FormatValueSexagesimal(value, text); break;
    case KEY_CTRL_EXP_SHIFT_DOWN:
    case KEY_CTRL_EXP_SHIFT_UP: FormatValueExpShift(value, text, lastKey == KEY_CTRL_EXP_SHIFT_UP ? 1 : 0); break;
    default: FormatValueDefault(value, text); break;
    }
}

// The cursor cell lies in the window: the window follows the cursor.
void DrawCursorLine(const SheetCursor* cursor, const SheetWindow& window, int lastKey, int conversion, char* text,
                    complex_bcd* value)
{
    int k = 0, j = 0;
    if (!ShownPosition(cursor, cursor->cursorColumn, cursor->cursorRow, &k, &j))
        return;
    const SheetWindowCell& cell = window.cells[(k - 1) * kSheetWindowRows + (j - 1)];
    const bool showFormula = SetupGet(SETUP_SHOW_CELL) == 0;
    text[0] = 0;
    // A formula is preferred only when the setup asks for it; otherwise its result is shown. A
    // formula cell with neither value nor string then leaves text empty.
    if (showFormula && cell.hasFormula)
        FormulaLine(cell.formula, text);
    else if (cell.hasValue)
        ValueLine(cell.value, lastKey, conversion, text, value);
    else if (cell.hasString)
        std::snprintf(text, kSheetLineTextSize, "%s", reinterpret_cast<const char*>(cell.string));
    // An empty cell still has to wipe the line, or the text of the cell visited before would
    // remain.
    if (text[0] == 0)
        ClearLineSeven();
    else
        PrintLineSevenRight(text);
}

} // namespace sheet_drawing

// Anchor and end both start on the first cell, so a selection begun later has valid corners. The
// corners of the marked range are not set; markShown = 0 keeps them from being read.
void ResetSheetCursor(SheetCursor* cursor)
{
    cursor->visibleRows = kSheetShownRows;
    cursor->leftColumn = 1;
    cursor->topRow = 1;
    cursor->cursorColumn = 1;
    cursor->cursorRow = 1;
    cursor->cursorShown = 1;
    cursor->selectionActive = 0;
    cursor->markShown = 0;
    cursor->anchorColumn = cursor->endColumn = 1;
    cursor->anchorRow = cursor->endRow = 1;
    MenuSegmentToBase();
}

// The order of the steps matters: the frame clears the grid, the cells wipe parts of their rows,
// and the cursor is inverted last over the finished picture. DrawSheetMarks must follow, since it
// builds on that inversion.
void DrawSheet(const SheetCursor* cursor, int lastKey, int conversion, char* text, complex_bcd* value)
{
    // One window of copies per redraw, for the cells and for line 7.
    auto window = std::make_unique<SheetWindow>();
    SheetGetWindow(SheetEvalSheetName(), cursor->leftColumn, cursor->topRow, window.get());
    sheet_drawing::DrawFrame();
    sheet_drawing::DrawHeaders(cursor);
    sheet_drawing::DrawCells(*window);
    sheet_drawing::DrawCursorCell(cursor);
    // Column 0 or row 0 means the cursor stands on a header. There is no cell to describe then,
    // and text and value are left as they were.
    if (cursor->cursorColumn >= 1 && cursor->cursorRow >= 1)
        sheet_drawing::DrawCursorLine(cursor, *window, lastKey, conversion, text, value);
}

void DrawSheetMarks(const SheetCursor* cursor, int selecting)
{
    using namespace sheet_drawing;
    char text[kSheetLineTextSize] = {};
    const int column = cursor->cursorColumn, row = cursor->cursorRow;
    // The double zero must be tested first, since either single test would also match it. Column 0
    // stands for a whole row, row 0 for a whole column.
    if (column == 0 && row == 0)
        std::snprintf(text, sizeof text, "%s", SheetEvalSheetName());
    else if (column == 0)
        RangeText(1, row, kSheetColumns, row, text);
    else if (row == 0)
        RangeText(column, 1, column, kSheetRows, text);
    else if (selecting != 0 && cursor->selectionActive == 1)
        RangeText(std::min(cursor->anchorColumn, cursor->endColumn), std::min(cursor->anchorRow, cursor->endRow),
                  std::max(cursor->anchorColumn, cursor->endColumn), std::max(cursor->anchorRow, cursor->endRow), text);
    if (text[0] != 0)
        PrintLineSevenRight(text);

    // The loops are clipped to the window: a mark over columns 2 to 9 with leftColumn = 4 visits 4
    // to 7. Each shown cell gets its own box.
    if (cursor->markShown == 1)
        for (int c = std::max<int>(cursor->markFirstColumn, cursor->leftColumn);
             c <= std::min<int>(cursor->markLastColumn, cursor->leftColumn + kSheetShownColumns - 1); ++c)
            for (int r = std::max<int>(cursor->markFirstRow, cursor->topRow);
                 r <= std::min<int>(cursor->markLastRow, cursor->topRow + kSheetShownRows - 1); ++r) {
                int k = 0, j = 0;
                if (!ShownPosition(cursor, c, r, &k, &j))
                    continue;
                const ShapeRecord box{CellLeft(k), CellTop(j), CellRight(k), CellBottom(j), 2,
                                      SHAPE_BOX, SHAPE_STYLE_ON, SHAPE_COMBINE_WRITE, 0, 0};
                DrawShapeOnScreen(&box);
            }

    if (cursor->selectionActive != 1)
        return;
    // The selection as one block over the shown part of the range (the
    // cursor cell, already inverted, is left out of a one-cell range).
    const int firstColumn = std::max<int>(std::min(cursor->anchorColumn, cursor->endColumn), cursor->leftColumn);
    // Anchor and end may lie in either order, so they are sorted before clipping. Anchor 6, end 2
    // and leftColumn 3 give columns 3 to 6.
    const int lastColumn = std::min<int>(std::max(cursor->anchorColumn, cursor->endColumn),
                                         cursor->leftColumn + kSheetShownColumns - 1);
    const int firstRow = std::max<int>(std::min(cursor->anchorRow, cursor->endRow), cursor->topRow);
    const int lastRow = std::min<int>(std::max(cursor->anchorRow, cursor->endRow), cursor->topRow + kSheetShownRows - 1);
    // The bounds cross when the selection lies wholly outside the window.
    if (firstColumn > lastColumn || firstRow > lastRow)
        return;
    const int k1 = firstColumn - cursor->leftColumn + 1, k2 = lastColumn - cursor->leftColumn + 1;
    const int j1 = firstRow - cursor->topRow + 1, j2 = lastRow - cursor->topRow + 1;
    // Inverting the cursor cell again would turn it back to normal. The test uses the clipped
    // bounds, so it also applies to a larger range of which only the cursor cell is visible.
    if (cursor->cursorShown == 1 && k1 == k2 && j1 == j2 && cursor->cursorColumn == firstColumn &&
        cursor->cursorRow == firstRow)
        return;
    if (cursor->cursorShown == 1) {
        int k = 0, j = 0;
        // Undo the cursor's own inversion so the block reads as one whole.
        if (ShownPosition(cursor, cursor->cursorColumn, cursor->cursorRow, &k, &j) && k >= k1 && k <= k2 && j >= j1 &&
            j <= j2)
            InvertArea(CellLeft(k), CellTop(j), CellRight(k), CellBottom(j));
    }
    // One rectangle covers the separating lines between the cells too, which makes the block
    // solid.
    InvertArea(CellLeft(k1), CellTop(j1), CellRight(k2), CellBottom(j2));
}
