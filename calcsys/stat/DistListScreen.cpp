// The list result screen of the discrete distributions.
#include "calcsys/stat/DistListScreen.h"

#include "calcsys/shell/TextLine.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/Shapes.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/ViewWindowScreen.h"
#include "calcsys/shell/ListCellText.h"
#include "calcsys/stat/StatListAccess.h"
#include "calcsys/stat/StatSharedRoutines.h"
#include "calcsys/stat/TestInputScreen.h"
#include "calcsys/stat/TestResultScreen.h"

namespace dist_list_screen {

namespace {

constexpr int kRows = 5;
constexpr int kFirstLine = 2;
constexpr int kModeSelected = 34;
constexpr int kModeOther = 32;
constexpr int kModeBottom = 16;
constexpr int kMenuMask = 7;
constexpr int kFrameLeft = 12;
constexpr int kFrameRight = 43;
constexpr MenuRecord kNoKeys = {{{0, MENU_ACTION_EMPTY, 0}}};

// The answer list's element (an unreadable one as an error value).
complex_bcd Element(int i)
{
    complex_bcd v{};
    if (const int rc = StatListValue(0, 0, i, &v.re); rc != 0) MakeErrorResult(unsigned(rc), &v);
    RealZero(&v.im);
    return v;
}

// Short strokes inward from both sides mark a real end of the list; a side line without them means
// that the list goes on.
void BorderTicks(int y)
{
    DrawLine(kFrameLeft, y, kFrameLeft + 3, y);
    DrawLine(kFrameRight - 3, y, kFrameRight, y);
}

} // namespace

} // namespace dist_list_screen

void DrawDistListFrame(int firstRow, int count)
{
    using namespace dist_list_screen;
    PrintMiniAt(4, 2, " ", kModeOther);
    PrintMiniAt(11, 2, " ", kModeOther);
    PrintMiniAt(4, 6, " ", kModeBottom);
    PrintMiniAt(11, 6, " ", kModeBottom);
    int top = 8;
    if (firstRow == 1) {
        top = 10;
        BorderTicks(top);
    }
    int bottom = 47;
    // k + 2 elements remain from firstRow on. k from 0 to 3 means the last one is visible on line
    // k + 3; a larger k leaves the frame open at the bottom.
    const int k = count - firstRow - 1;
    if (count == 1) {
        bottom = 14;
        BorderTicks(bottom);
    } else if (k >= 0 && k <= 3) {
        // A list of 5 seen from row 1 has k = 3 and closes at 46; a list of 2 has k = 0 and closes
        // at 22.
        bottom = 8 * k + 22;
        BorderTicks(bottom);
    }
    DrawLine(kFrameLeft, top, kFrameLeft, bottom);
    DrawLine(kFrameRight, top, kFrameRight, bottom);
}

void DrawDistListRows(int firstRow, int selectedRow, int count)
{
    using namespace dist_list_screen;
    for (int k = 0; k < kRows; ++k) {
        const int row = firstRow + k;
        const int line = kFirstLine + k;
        if (row > count) {
            ClearTextLine(line);
            continue;
        }
        DrawRowNumber(1, line, row);
        const complex_bcd v = Element(row);
        char text[kNumberTextBufferSize] = {};
        FormatValue6(&v, text);
        PrintMiniAt(5, line, text, row == selectedRow ? kModeSelected : kModeOther);
    }
    // Stays blank when the selection lies outside the list, as with an empty list, where row 1 is
    // selected but does not exist.
    ClearTextLine(7);
    if (selectedRow >= 1 && selectedRow <= count) {
        const complex_bcd v = Element(selectedRow);
        char full[kNumberTextBufferSize] = {};
        FormatValueDefault(&v, full);
        LocateText(1, 7);
        PrintRightAligned(full);
    }
}

void MoveDistListSelection(int* firstRow, int* selectedRow, int count, int key)
{
    using namespace dist_list_screen;
    // Without this, moving up in an empty list would wrap to row 0.
    if (count < 1) return;
    if (key == KEY_CTRL_UP || key == KEY_CTRL_LEFT) {
        // Up from the first row wraps to the last and shows the final full window: with 12
        // elements the rows 8 to 12. Up to five elements fit at once, so the window then starts at
        // 1.
        if (*selectedRow <= 1) {
            *selectedRow = count;
            *firstRow = count < kRows + 1 ? 1 : count - kRows + 1;
        } else if (--*selectedRow < *firstRow) {
            *firstRow = *selectedRow;
        }
    } else if (key == KEY_CTRL_DOWN || key == KEY_CTRL_RIGHT) {
        if (*selectedRow >= count) {
            *selectedRow = 1;
            *firstRow = 1;
        } else if (++*selectedRow > *firstRow + kRows - 1) {
            // One step is enough because the selection was inside the window before: from row 5 to
            // 6 the window goes from 1-5 to 2-6.
            ++*firstRow;
        }
    }
}

int DistListScreen(int command)
{
    using namespace dist_list_screen;
    const std::uint16_t savedMask = GetKeyMenuMask();
    SetKeyMenuMask(kMenuMask);
    const MenuRecord* savedSlot[1] = {nullptr};
    SaveMenuSlots(0, 0, savedSlot);
    RegisterMenu(0, &kNoKeys);
    MenuContextScope menuContext(0);
    const int count = ListGetSize(0, 0);
    int first = 1, selected = 1;
    int result = 0;
    while (result == 0) {
        for (int line = 1; line <= 7; ++line) ClearTextLine(line);
        DrawDistListFrame(first, count);
        ShowTestTitle(command);
        DrawDistListRows(first, selected, count);
        DrawMenuBar();
        std::int32_t key = 0;
        // Here key is not looked at; result is still 0, so the screen is simply drawn again.
        if (GetKey(&key) == 1) continue;
        switch (key) {
        case KEY_CTRL_EXIT:
        case KEY_CTRL_AC: result = 3; break;
        case KEY_CTRL_EXE: result = 4; break;
        case KEY_CTRL_QUIT: result = 2; break;
        case KEY_CTRL_VWINDOW:
        case KEY_CTRL_SETUP:
            // If the settings key does not leave, the next pass redraws the list with the same
            // window and selection.
            if (StatResultSettingsKeyLeaves(key)) result = 3;
            break;
        default: MoveDistListSelection(&first, &selected, count, key); break;
        }
    }
    // Undone in the reverse order of the set-up: the context, then slot 0, then the key mask. The
    // loop has no early return, so each way out passes through here.
    menuContext.Close();
    RestoreMenuSlots(0, 0, savedSlot);
    SetKeyMenuMask(savedMask);
    return result;
}
