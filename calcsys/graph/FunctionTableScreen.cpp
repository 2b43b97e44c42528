// Drawing the function table: the single screen (the variable column and
// three value columns) and the right half of the dual screens (the variable
// and one value column), with headers, brackets, the cursor cell, its value
// on text line 7 and its column's title on text line 1.
#include "calcsys/graph/FunctionTableScreen.h"

#include "calcsys/eval/apps/MatrixGrid.h"
#include "calcsys/graph/FunctionTable.h"
#include "calcsys/graph/GraphDraw.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/shell/TextLine.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/RecursionItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/Shapes.h"
#include "calcsys/shell/TextGrid.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace function_table_screen {

// SET UP "Complex Mode", plain while the cells are formatted.
constexpr int kCellPixels = 28;
// Columns are 28 pixels apart and headers start at 16: position 0 has its header at x = 16,
// position 3 at x = 100.
constexpr int kHeaderX = 16;
constexpr int kHeaderY = 8;
constexpr int kUnderlineY = 14;
constexpr int kUnderlineWidth = 23;
constexpr int kCellStyle = 0x10;
constexpr int kCursorStyle = 0x12;
constexpr int kBracketLeft = 12;
constexpr int kBracketLeftDual = 68;
// The right bracket stands at 28 times the columns shown plus this base. Four columns on the
// single screen give 112 + 15 = 127 and two on a dual screen 56 + 71 = 127, so both end at the
// same edge.
constexpr int kBracketRightBase = 15;
constexpr int kBracketRightBaseDual = 71;
constexpr int kBodyTop = 16;
// The dual screens begin at position 2, x = 28 * 2 + 16 = 72, just right of their left bracket at
// 68.
constexpr int kFirstDualPosition = 2;

struct Shape {
    int rows;
    int columns;
};

Shape TableShape(const GraphContext* ctx)
{
    // A matrix that cannot be read gives 0 by 0, and the screen is then only cleared.
    Shape s{};
    if (MatGetSize(ctx->tableMatrix, &s.rows, &s.columns) != 0)
        s = {};
    return s;
}

// Judged by the first function alone, so a table does not mix sequences with other functions.
bool IsRecursion(const GraphContext* ctx)
{
    const std::uint8_t label = ctx->table[0].label;
    return label == kLabelRecurN || label == kLabelRecurN1 || label == kLabelRecurN2;
}

// The matrix column under screen column c (1 the variable).
int MatrixColumn(const GraphContext* ctx, int c)
{
    return c == 1 ? 1 : static_cast<int>(ctx->tableLeft) + c - 1;
}

void DrawCell(const GraphContext* ctx, int row, int column, int position, int line, bool cursor)
{
    complex_bcd v{};
    // The preset text stays when the cell cannot be read or holds an error value. One bad cell
    // therefore leaves the other cells of its row visible.
    char text[32] = " ERROR";
    if (MatGetElement(ctx->tableMatrix, row, column, &v) == 0 && ValueErrorCode(&v.re) == 0)
        FormatValue6(&v, text);
    PrintMiniAt(7 * position + 5, line, text, cursor ? kCursorStyle : kCellStyle);
}

void ShowCursorValue(const GraphContext* ctx, int row, int column)
{
    complex_bcd v{};
    char text[kNumberTextBufferSize] = {};
    if (MatGetElement(ctx->tableMatrix, row, column, &v) == 0)
        FormatValueDefault(&v, text);
    ClearTextLine(7);
    DrawBottomValue(text);
}

// The columns of one screen drawn at positions first.., the cursor shown
// unless mode is 2.
void DrawBody(GraphContext* ctx, int mode, int width, int firstPosition, const Shape& s)
{
    const int top = static_cast<int>(ctx->tableTop);
    // Near the end fewer than four rows remain: top row 5 of 6 rows gives min(4, 2) = 2, so no row
    // past the matrix is read.
    const int shownRows = std::min(kTableVisibleRows, s.rows - top + 1);
    const int shownColumns = std::min(width, s.columns);
    // Headers count the variable column as 0 and cells count it as 1, hence the minus 1.
    for (int c = 1; c <= shownColumns; ++c)
        ShowTableHeader(MatrixColumn(ctx, c) - 1, firstPosition + c - 1, ctx);
    const int cursorColumn = static_cast<int>(ctx->tableCursorColumn);
    const int cursorRow = static_cast<int>(ctx->tableCursorRow);
    for (int r = 1; r <= shownRows; ++r)
        for (int c = 1; c <= shownColumns; ++c)
            DrawCell(ctx, top + r - 1, MatrixColumn(ctx, c), firstPosition + c - 1, r + 2,
                     mode != 2 && r == cursorRow && c == cursorColumn);
    DrawTableBrackets(ctx, shownRows, shownColumns, s.rows, s.columns);
}

// Over a recursion table's value column: " " (or the sum sign over a sum
// column), the letter of the sequence and the subscript n, since the rows
// are indexed by n. The columns follow the selected formulas in the order
// a, b, c; the table is dropped whenever the selection changes.
std::string RecursionColumnHeader(int column, bool withSums)
{
    // With sums on, each sequence takes two columns, value then sum. Column 4 gives index 3 / 2 =
    // 1 and remainder 1: the sum of the second selected formula, which is c when a and c are
    // selected.
    const int perSequence = withSums ? 2 : 1;
    const int index = (column - 1) / perSequence;
    const bool sum = withSums && (column - 1) % perSequence == 1;
    int seen = 0;
    for (int i = 1; i <= 3; ++i) {
        if (RecurFuncIsSelected(i) != 1)
            continue;
        if (seen++ == index) {
            std::string text = sum ? "\xE5\x51" : " ";
            text += static_cast<char>('a' + i - 1);
            text += "\xE5\xDE";
            return text;
        }
    }
    // Fewer formulas are selected than the column needs; the header stays blank and only its
    // underline is drawn.
    return {};
}

} // namespace function_table_screen

void ShowTableHeader(int column, int position, GraphContext* ctx)
{
    using namespace function_table_screen;
    const int x = kCellPixels * position + kHeaderX;
    std::string text;
    const GraphFunctionEntry* first = &ctx->table[0];
    const std::uint32_t kind = first->type & kGraphKindMask;
    if (column == 0) {
        if (IsRecursion(ctx))
            text = "   n";
        else
            text = kind == kGraphKindParam ? "   T" : kind == kGraphKindPolar ? "   \xE6\x47" : "   X";
    } else if (!IsRecursion(ctx)) {
        const bool derivative = (ctx->mode1 & kMode1Derivative) != 0;
        // Column 8 of a parametric table with Derivative has k = 5, index 7 / 5 = 1 and part 7 % 5
        // = 2, so it reads Xt' with the second function's number. Without Derivative k is smaller,
        // and part stays on the leading labels that stand for values.
        const int k = TableColumnsPerFunction(first->type, derivative ? 1 : 0);
        const int index = (column - 1) / k;
        const int part = (column - 1) % k;
        static const char* const kY[] = {"  Y", " Y'"};
        static const char* const kParam[] = {" Xt", " Yt", "Xt'", "Yt'", " Y'"};
        static const char* const kPolar[] = {"  r", " r'", " Y'"};
        text = kind == kGraphKindParam ? kParam[part] : kind == kGraphKindPolar ? kPolar[part] : kY[part];
        text += std::to_string(ctx->table[index].number);
    } else {
        text = RecursionColumnHeader(column, (ctx->mode1 & kMode1Derivative) != 0);
    }
    if (!text.empty())
        PrintMiniTextLimit(x, kHeaderY, text.c_str(), -1, 0);
    DrawLine(x, kUnderlineY, x + kUnderlineWidth, kUnderlineY);
}

void ShowTableColumnTitle(int column, GraphContext* ctx)
{
    // Cleared before the early return, so moving to the variable column also removes the previous
    // title.
    ClearTextLine(1);
    if (column <= 1 || function_table_screen::IsRecursion(ctx))
        return;
    const GraphFunctionEntry* first = &ctx->table[0];
    const std::uint32_t kind = first->type & kGraphKindMask;
    const bool derivative = (ctx->mode1 & kMode1Derivative) != 0;
    const int k = TableColumnsPerFunction(first->type, derivative ? 1 : 0);
    // Here column is the matrix column counted from 1, so the function blocks start at 2 and not
    // at 1 as in ShowTableHeader. Column 9 of a parametric table with Derivative gives 7 % 5 = 2,
    // dx/dt.
    const int part = (column - 2) % k;
    const char* title = nullptr;
    if (kind == kGraphKindParam)
        title = part == 2 ? "dx/dt" : part == 3 ? "dy/dt" : part == 4 ? "dy/dx" : nullptr;
    else if (kind == kGraphKindPolar)
        title = part == 1 ? "dr/d\xE6\x47" : part == 2 ? "dy/dx" : nullptr;
    else
        title = part == 1 ? "dy/dx" : nullptr;
    if (title != nullptr) {
        LocateText(1, 1);
        PrintText(title);
        return;
    }
    // A column of plain values has no slope title and shows the label of its function instead.
    ShowGraphFuncLabel(ctx, TableColumnFunction(column - 1, ctx));
}

void DrawTableBrackets(const GraphContext* ctx, int shownRows, int shownColumns, int rows, int columns)
{
    using namespace function_table_screen;
    if (shownRows <= 0)
        return;
    const bool dual = GraphArrangement(ctx) >= 2;
    const int top = kBodyTop;
    // Each row is 8 pixels high: four rows from 16 end at 47.
    const int bottom = kBodyTop + 8 * shownRows - 1;
    // The hooks mark the ends of the matrix. A bracket without its upper or lower hook tells the
    // user that more rows lie in that direction.
    const bool first = ctx->tableTop == 1;
    const bool last = static_cast<int>(ctx->tableTop) + shownRows - 1 >= rows;
    const auto bracket = [&](int x, int direction) {
        DrawLine(x, top, x, bottom);
        if (first)
            DrawLine(x, top, x + 2 * direction, top);
        if (last)
            DrawLine(x, bottom, x + 2 * direction, bottom);
    };
    bracket(dual ? kBracketLeftDual : kBracketLeft, 1);
    // The matrix column in the last place shown: offset 2 with four columns gives 5. The right
    // bracket is drawn only when this reaches the last column, so a missing one means more columns
    // follow.
    const int lastShown = shownColumns <= 1 ? 1 : static_cast<int>(ctx->tableLeft) + shownColumns - 1;
    if (lastShown >= columns)
        bracket(kCellPixels * shownColumns + (dual ? kBracketRightBaseDual : kBracketRightBase), -1);
}

void ShowFunctionTableScreen(GraphContext* ctx, int mode)
{
    using namespace function_table_screen;
    // Complex Mode is saved, set to 0 for the formatting and put back at the end. A return added
    // in between would leave the user's setting changed.
    const int saved = SetupGet(SETUP_COMPLEX_MODE);
    SetupSet(SETUP_COMPLEX_MODE, 0);
    const Shape s = TableShape(ctx);
    const bool dual = GraphArrangement(ctx) >= 2;
    const int column = MatrixColumn(ctx, static_cast<int>(ctx->tableCursorColumn));
    const int row = static_cast<int>(ctx->tableTop + ctx->tableCursorRow) - 1;
    if (dual) {
        // Only the right half from y = 8 down to 55 is cleared, so the graph on the left survives.
        // The single screen clears the full width. Neither touches the lines below 55.
        const ScreenRect half = {64, 8, 127, 55};
        ClearArea(&half);
    } else {
        const ScreenRect whole = {0, 0, kVramWidth - 1, 55};
        ClearArea(&whole);
    }
    if (s.rows > 0) {
        DrawBody(ctx, mode, dual ? kTableDualColumns : kTableScreenColumns, dual ? kFirstDualPosition : 0, s);
        // Mode 0 shows the value on every arrangement, mode 1 only on the single screen, mode 2 on
        // none.
        if (mode == 0 || (!dual && mode == 1))
            ShowCursorValue(ctx, row, column);
        ShowTableColumnTitle(column, ctx);
    }
    SetupSet(SETUP_COMPLEX_MODE, saved);
}
