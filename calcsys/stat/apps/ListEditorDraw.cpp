// The list editor's picture: grid, list names, sub-names, row numbers, the
// cells of the four shown lists and the bottom text.
//
// Small-font geometry: list k (0-3) of the four stands from pixel x
// 12 + 28k, its texts from small column 5 + 7k; the name row is small line
// 1, the sub-name row line 2, the data rows follow. Row numbers take small
// columns 1-3.
#include "calcsys/stat/apps/ListEditor.h"

#include "calcsys/eval/apps/MatrixGrid.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/Shapes.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"
#include "calcsys/shell/ListCellText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace list_editor_draw {
namespace {

constexpr int kStyleReverse = 2;
constexpr int kShownLists = 4;
constexpr int kColumnPixels = 28;
constexpr int kFirstRuleX = 12;
constexpr int kLastRuleX = 124;
constexpr int kSubNameColumns = 12;
constexpr int kCellPixels = 24;
constexpr const char* kBlankCell = "      ";

int TextColumn(int k)
{
    return 5 + 7 * k;
}

int TextX(int k)
{
    // Small columns count from 1 and are 4 pixels wide: list 1 of the four starts at column 12, x
    // = 44, four pixels right of its rule at 40.
    return 4 * (TextColumn(k) - 1);
}

int MiniY(int line)
{
    return 8 * line - 6;
}

void DrawName(int k, int list, bool reversed)
{
    char name[8];
    // Both forms are six characters wide, so a reversed name covers the same width for list 9 and
    // list 10.
    std::snprintf(name, sizeof name, list < 10 ? "List %d" : "List%d", list);
    PrintMiniAt(TextColumn(k), 1, name, reversed ? kStyleReverse : 0);
}

void DrawSubName(int k, int list, bool reversed)
{
    TokByte sub[kListSubNameBuffer] = {};
    ListGetSubName(0, list, sub);
    char text[TokenFieldBytes(kSubNameColumns)] = {};
    TokensToField(sub, text, kSubNameColumns);
    // An empty name is drawn as six blanks, so that the reversed cursor still shows as a block.
    if (text[0] == ' ' || text[0] == '\0')
        std::strcpy(text, kBlankCell);
    PrintMiniTextLimit(TextX(k), MiniY(2), text, kCellPixels, reversed ? kStyleReverse : 0);
}

// The shown rows of one list, its elements read five at a time.
void DrawCells(const ListEditorState* s, int k, int list, int firstLine, int rows)
{
    // Read for each list, because the count in the state belongs to the cursor's list alone.
    const int count = ListGetSize(0, list);
    complex_bcd window[5] = {};
    int windowFirst = 0;
    int windowCount = 0;
    for (int r = 0; r < rows; ++r) {
        const int row = s->topRow + r;
        if (row > kListEditorLastRow)
            break;
        const bool cursor = list == s->currentList && row == s->cursorRow;
        const int style = cursor ? kStyleReverse : 0;
        // Past the end of the list only the cursor's row is drawn, as a reversed blank.
        if (row > count) {
            if (cursor)
                PrintMiniAt(TextColumn(k), firstLine + r, kBlankCell, style);
            continue;
        }
        // Refilled when the row passes the end of the window, and tried again on the next row
        // after a read that gave nothing.
        if (windowCount <= 0 || row >= windowFirst + windowCount) {
            windowFirst = row;
            windowCount = ListReadWindow(0, list, row, window);
        }
        // Stays as the cell's text when the window holds no value for this row.
        char text[kListCellTextBytes] = " ERROR";
        if (windowCount > 0 && row - windowFirst < windowCount)
            FormatListCell(&window[row - windowFirst], text);
        PrintMiniAt(TextColumn(k), firstLine + r, text, style);
    }
}

} // namespace
} // namespace list_editor_draw

void DrawListEditorGrid(int rows, bool subNameRow)
{
    using namespace list_editor_draw;
    // rows includes the sub-name row but not the name row: five rows end at 8 * 5 + 8 - 1 = 47.
    const int bottom = 8 * rows + 8 - 1;
    for (int x = kFirstRuleX; x <= kLastRuleX; x += kColumnPixels)
        DrawLine(x, 0, x, bottom);
    DrawLine(kFirstRuleX, 8, kLastRuleX, 8);
    if (subNameRow)
        DrawLine(kFirstRuleX, 16, kLastRuleX, 16);
}

void DrawListEditor(ListEditorState* s)
{
    using namespace list_editor_draw;
    // Comes first because the height of the bottom text decides how many data rows the clamp and
    // the drawing below may use. A re-formatted text is left as it is.
    if (!s->keepBottom)
        ListEditorBottomText(s, s->bottom);
    ClampListEditor(s);
    ClearVram();
    const bool subName = ListEditorSubNameShown();
    const int rows = ListEditorDataRows(s->bottom);
    const int firstLine = subName ? 3 : 2;
    for (int k = 0; k < kShownLists; ++k) {
        const int list = s->leftList + k;
        const bool current = list == s->currentList;
        DrawName(k, list, current && s->cursorRow == 0);
        if (subName)
            DrawSubName(k, list, current && s->cursorRow == -1);
        DrawCells(s, k, list, firstLine, rows);
    }
    if (subName)
        PrintMiniAt(1, 2, "SUB", 0);
    // Numbers are drawn beside empty rows too, but stop at 999 when the top row lies past its
    // usual limit.
    for (int r = 0; r < rows && s->topRow + r <= kListEditorLastRow; ++r)
        DrawRowNumber(1, firstLine + r, s->topRow + r);
    // The sub-name row counts as a grid row, so four data rows with it and five without it give
    // the same grid height.
    DrawListEditorGrid(rows + (subName ? 1 : 0), subName);
    DrawBottomValue(s->bottom);
}
