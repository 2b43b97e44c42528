// The list and matrix answer viewers: their menus, key loops and the list
// viewer's column.
#include "calcsys/eval/apps/AnswerViewers.h"

#include "calcsys/eval/apps/MatrixGrid.h"
#include "calcsys/eval/apps/ScreenScope.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/Shapes.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/ViewWindowScreen.h"
#include "calcsys/shell/ListCellText.h"

#include <algorithm>
#include <cstring>

namespace answer_viewers {

constexpr int kViewerOptionSet = 6;
constexpr std::uint16_t kViewerMask = 230;
constexpr int kViewWindowKindItem = 34;
constexpr int kViewWindowPopup = 1;
// The window height while the bottom value fits on one line; DrawList takes one row off when the
// value needs two.
constexpr int kWindowRows = 5;
constexpr int kLastIndex = 999;
constexpr int kFirstLine = 2;
constexpr int kLeftX = 12;
constexpr int kRightX = 43;
constexpr int kStyleReverse = 2;

// The viewer's menus while it runs: an empty menu 0 in a context of its own,
// option set 6 behind the option key.
class ViewerMenus {
public:
    ViewerMenus()
    {
        // The old modes and mask are read before SetOptionMenuSet and SetKeyMenuMask change them,
        // and slot 0 before RegisterMenu replaces it.
        SaveMenuModes(m_modes);
        m_mask = GetKeyMenuMask();
        SaveMenuSlots(0, 0, m_slot);
        RegisterMenu(0, &m_empty);
        SetOptionMenuSet(kViewerOptionSet);
        SetKeyMenuMask(kViewerMask);
        PushMenuContext(0);
    }
    // The pushed context is popped before the slot, mask and modes go back. The Run functions hold
    // the object as a local, so this happens as they return, after the key loop has ended.
    ~ViewerMenus()
    {
        PopMenuContext();
        RestoreMenuSlots(0, 0, m_slot);
        SetKeyMenuMask(m_mask);
        RestoreMenuModes(m_modes);
    }
    // A copy would run the destructor a second time and pop a context it had not pushed.
    ViewerMenus(const ViewerMenus&) = delete;
    ViewerMenus& operator=(const ViewerMenus&) = delete;

private:
    // A member, so the address given to RegisterMenu stays valid until the destructor has put the
    // old slot back.
    MenuRecord m_empty = {};
    const MenuRecord* m_slot[1] = {};
    std::int16_t m_modes[6] = {};
    std::uint16_t m_mask = 0;
};

void ViewWindow()
{
    int kind = SetupGet(kViewWindowKindItem);
    // Setup value 3 opens the screen as kind 0; other values are passed on unchanged.
    if (kind == 3)
        kind = 0;
    PopupOpen(kViewWindowPopup);
    ViewWindowScreen(kind);
    PopupClose(kViewWindowPopup);
}

// What the common keys do: true with *end set when the viewer ends.
bool EndsViewer(int key, bool* end)
{
    *end = false;
    // The return value says that the key was used, *end that the viewer stops. The loops leave
    // only when both are true, so a used key that does not end them leads to a redraw.
    if (key == KEY_CTRL_EXIT || key == KEY_CTRL_EXE || key == KEY_CTRL_QUIT) {
        *end = true;
        return true;
    }
    // With a submenu open, AC only closes it; a second AC then ends the viewer.
    if (key == KEY_CTRL_AC) {
        if (SubMenuOpen()) {
            MenuDropSubmenus();
        } else {
            *end = true;
        }
        return true;
    }
    if (key == KEY_CTRL_VWINDOW) {
        ViewWindow();
        return true;
    }
    return false;
}

// Both parts count from 1: first 4 with cursorRow 3 is element 6.
int CursorIndex(const ListViewState* s)
{
    return s->first + s->cursorRow - 1;
}

// From element 1 the cursor wraps to the last element with the window filled up to it: count 12
// gives first 8 and cursorRow 5, count 3 gives first 1 and cursorRow 3.
void ListPrevious(ListViewState* s)
{
    if (CursorIndex(s) <= 1) {
        s->first = std::max(1, s->count - kWindowRows + 1);
        s->cursorRow = s->count - s->first + 1;
    } else if (s->cursorRow == 1) {
        --s->first;
    } else {
        --s->cursorRow;
    }
}

// Steps by the five-row window even when four rows are shown; DrawList then scrolls the cursor
// back into view. After the last element it wraps to element 1.
void ListNext(ListViewState* s)
{
    if (CursorIndex(s) < s->count && CursorIndex(s) < kLastIndex) {
        if (s->cursorRow >= kWindowRows)
            ++s->first;
        else
            ++s->cursorRow;
    } else {
        s->first = 1;
        s->cursorRow = 1;
    }
}

void ListBottomText(const ListViewState* s, char* out)
{
    complex_bcd value = {};
    if (ListGetElement(s->listFile, s->listNumber, CursorIndex(s), &value) != 0)
        std::strcpy(out, "Mem ERROR");
    else
        FormatValueDefault(&value, out);
}

// Five rows give bottom 46. At an end that is scrolled off, the ticks are left out and the strokes
// run on, from 8 instead of 10 or down to 47 instead of 46, so the column looks open there.
void DrawListBrackets(const ListViewState* s)
{
    const int bottom = 8 * s->shownRows + 6;
    const int top = s->topEnd ? 10 : 8;
    const int end = s->bottomEnd ? bottom : bottom + 1;
    DrawLine(kLeftX, top, kLeftX, end);
    DrawLine(kRightX, top, kRightX, end);
    if (s->topEnd) {
        DrawLine(kLeftX, top, kLeftX + 2, top);
        DrawLine(kRightX - 2, top, kRightX, top);
    }
    if (s->bottomEnd) {
        DrawLine(kLeftX, bottom, kLeftX + 2, bottom);
        DrawLine(kRightX - 2, bottom, kRightX, bottom);
    }
}

void DrawList(ListViewState* s, const char* bottom)
{
    ClearVram();
    // The height of the bottom text decides the window, so this must come before the cursor, row
    // count and end marks are worked out.
    s->twoLines = MatGridRowsFor(bottom) < kGridRows ? 1 : 0;
    const int window = s->twoLines ? kWindowRows - 1 : kWindowRows;
    if (s->cursorRow > window) {
        // Scrolls by the excess and keeps the cursor on its element: first 1 and cursorRow 5 in a
        // window of 4 become first 2 and cursorRow 4, still element 5.
        s->first += s->cursorRow - window;
        s->cursorRow = window;
    }
    s->shownRows = std::max(0, std::min(window, s->count - s->first + 1));
    s->topEnd = s->first == 1 ? 1 : 0;
    s->bottomEnd = s->first + s->shownRows - 1 >= s->count ? 1 : 0;
    DrawBottomValue(bottom);
    for (int k = 0; k < s->shownRows; ++k) {
        const int index = s->first + k;
        if (index > kLastIndex)
            break;
        complex_bcd value = {};
        // Stays as the cell text when the element cannot be read.
        char text[kListCellTextBytes] = " ERROR";
        if (ListGetElement(s->listFile, s->listNumber, index, &value) == 0)
            FormatListCell(&value, text);
        PrintMiniAt(5, kFirstLine + k, text, k + 1 == s->cursorRow ? kStyleReverse : 0);
        DrawRowNumber(1, kFirstLine + k, index);
    }
    PrintMiniText(2, 1, "Ans", 0, -1);
    DrawListBrackets(s);
    DrawMenuBar();
}

} // namespace answer_viewers

// Needs a list with at least one element, which ListAnswerViewerRun checks: with count 0,
// ListPrevious would set cursorRow to 0.
int ListAnswerViewer(int listFile, int listNumber)
{
    using namespace answer_viewers;
    ListViewState s = {};
    s.listFile = static_cast<std::uint8_t>(listFile);
    s.listNumber = static_cast<std::uint8_t>(listNumber);
    s.first = 1;
    s.cursorRow = 1;
    s.count = std::min(ListGetSize(listFile, listNumber), kLastIndex);
    char bottom[kNumberTextBufferSize] = {};
    bool keepBottom = false;
    for (;;) {
        // A re-formatted bottom text is kept over redraws until the cursor moves; otherwise it
        // would be replaced by the default format at once.
        if (!keepBottom)
            ListBottomText(&s, bottom);
        DrawList(&s, bottom);
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        if (key == KEY_CTRL_UP || key == KEY_CTRL_LEFT) {
            ListPrevious(&s);
            keepBottom = false;
        } else if (key == KEY_CTRL_DOWN || key == KEY_CTRL_RIGHT) {
            ListNext(&s);
            keepBottom = false;
        } else if (IsBottomFormatKey(key)) {
            complex_bcd value = {};
            // The value is read again for each format key, so formats do not build on each other's
            // text. If the read fails, the old bottom text stays.
            if (ListGetElement(s.listFile, s.listNumber, CursorIndex(&s), &value) == 0) {
                FormatBottomForKey(&value, key, bottom);
                keepBottom = true;
            }
        } else {
            bool end = false;
            if (EndsViewer(key, &end) && end)
                return key;
        }
    }
}

int MatrixAnswerViewer(int matrix)
{
    using namespace answer_viewers;
    MatGridView view = {};
    view.matrix = matrix;
    view.firstRow = view.firstColumn = view.row = view.column = 1;
    // The result is not tested here; MatrixAnswerViewerRun has already made the same call
    // successfully.
    MatGetSize(matrix, &view.rows, &view.columns);
    char bottom[kNumberTextBufferSize] = {};
    bool keepBottom = false;
    for (;;) {
        if (!keepBottom)
            MatGridBottomText(&view, bottom);
        ClearVram();
        MatGridDraw(&view, bottom);
        DrawMenuBar();
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        if (key == KEY_CTRL_UP || key == KEY_CTRL_DOWN || key == KEY_CTRL_LEFT || key == KEY_CTRL_RIGHT) {
            MatGridMove(&view, key);
            keepBottom = false;
        } else if (IsBottomFormatKey(key)) {
            complex_bcd value = {};
            if (MatGetElement(matrix, view.row, view.column, &value) == 0) {
                FormatBottomForKey(&value, key, bottom);
                keepBottom = true;
            }
        } else {
            bool end = false;
            if (EndsViewer(key, &end) && end)
                return key;
        }
    }
}

int ListAnswerViewerRun(int listFile, int listNumber, int* key)
{
    // Tested before the menus are changed, so a failure has nothing to restore and leaves *key
    // unwritten.
    if (ListGetSize(listFile, listNumber) <= 0)
        return kErrMemory;
    const answer_viewers::ViewerMenus menus;
    *key = ListAnswerViewer(listFile, listNumber);
    return 0;
}

int MatrixAnswerViewerRun(int matrix, int* key)
{
    int rows = 0;
    int columns = 0;
    if (MatGetSize(matrix, &rows, &columns) != 0)
        return kErrMemory;
    const answer_viewers::ViewerMenus menus;
    *key = MatrixAnswerViewer(matrix);
    return 0;
}
