// The sheet screen's whole-row and whole-column mode: the cursor on the row
// numbers (column 0), on the column letters (row 0) or at the corner, its
// own menus, the selection of several rows or columns and the commands on
// them.
#include "calcsys/apps/spreadsheet/SheetScreen.h"

#include "calcsys/apps/spreadsheet/SheetEvalState.h"
#include "calcsys/apps/spreadsheet/SheetRecalc.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/ViewWindowScreen.h"

#include <algorithm>

namespace sheet_header_mode {

using menu_item::Ctl;
using menu_item::None;
using menu_item::Page;
using menu_item::Sub;

constexpr int kHeaderMenuCount = 8;
constexpr int kCornerMenu = 7;
constexpr std::uint16_t kSelectingMask = 0x27;
constexpr std::uint16_t kPlainMask = 4;
constexpr int kShiftSetPlain = 2;
constexpr int kShiftSetStatGraph = 6;

enum : int {
    kCmdClear = 1,
    kCmdCut = 8,
    kCmdCopy = 9,
    kCmdSortUp = 14,
    kCmdSortDown = 15,
    kCmdStatFirst = 28,
    kCmdStatLast = 45,
    kCmdDelete = 54,
    kCmdInsert = 55,
};

// Menu ids 0-6 of the header set; 7, the corner's, is empty.
const MenuRecord kHeaderMenus[kHeaderMenuCount - 1] = {
    {{None, Sub(389, 1), Ctl(9, 54), Ctl(11, 55), Ctl(329, 1), Page(2)}},
    {{Ctl(105, 8), Ctl(52, 9), Ctl(7, 14), Ctl(8, 15), None, None}},
    {{Sub(1, 3), Sub(2, 4), None, None, None, Page(0)}},
    {{Ctl(12, 28), Ctl(13, 29), Ctl(14, 30), Ctl(15, 31), None, Ctl(16, 32)}},
    {{Ctl(20, 33), Ctl(21, 34), Sub(22, 5), None, None, Ctl(16, 35)}},
    {{Ctl(31, 36), Ctl(32, 37), Ctl(33, 38), Ctl(34, 39), Ctl(35, 40), Page(6)}},
    {{Ctl(36, 41), Ctl(37, 42), Ctl(38, 43), Ctl(39, 44), Ctl(40, 45), Page(5)}},
};

// The header menus over ids 0-7 for the mode's lifetime, in a menu context
// of their own; the sheet's registrations come back on every way out.
class HeaderMenuScope {
public:
    explicit HeaderMenuScope(int baseId)
    {
        SaveMenuSlots(0, kHeaderMenuCount - 1, saved_);
        for (int id = 0; id < kHeaderMenuCount - 1; ++id)
            RegisterMenu(id, &kHeaderMenus[id]);
        RegisterMenu(kCornerMenu, nullptr);
        PushMenuContext(baseId);
    }
    ~HeaderMenuScope()
    {
        PopMenuContext();
        RestoreMenuSlots(0, kHeaderMenuCount - 1, saved_);
    }
    HeaderMenuScope(const HeaderMenuScope&) = delete;
    HeaderMenuScope& operator=(const HeaderMenuScope&) = delete;

private:
    const MenuRecord* saved_[kHeaderMenuCount] = {};
};

bool AtCorner(const SheetCursor* c) { return c->cursorColumn == 0 && c->cursorRow == 0; }
bool OnRowNumbers(const SheetCursor* c) { return c->cursorColumn == 0 && c->cursorRow > 0; }

void ShowBaseMenu(const SheetCursor* c)
{
    const int id = AtCorner(c) ? kCornerMenu : 0;
    if (GetBaseMenu() != id) {
        MenuSegmentToBase();
        SetBaseMenu(id);
    }
}

// The selected rows (columns): the whole row A-Z (column 1-999) from the
// anchor to the cursor.
void SelectAlongHeader(SheetCursor* c)
{
    if (OnRowNumbers(c)) {
        c->anchorColumn = 1;
        c->endColumn = kSheetColumns;
        c->endRow = c->cursorRow;
    } else {
        c->anchorRow = 1;
        c->endRow = kSheetRows;
        c->endColumn = c->cursorColumn;
    }
}

void StartHeaderSelection(SheetCursor* c, bool* selecting)
{
    if (AtCorner(c))
        return;
    *selecting = true;
    c->selectionActive = 1;
    c->anchorRow = c->endRow = c->cursorRow;
    c->anchorColumn = c->endColumn = c->cursorColumn;
    SelectAlongHeader(c);
}

// Moves along the header; 1 when the cursor entered the grid.
int MoveHeaderCursor(SheetCursor* c, int key, bool selecting)
{
    const bool rows = OnRowNumbers(c) || AtCorner(c);
    const bool columns = !OnRowNumbers(c);
    switch (key) {
    case KEY_CTRL_DOWN:
        if (columns && !AtCorner(c) && !selecting) {
            c->cursorRow = 1;
            FollowSheetCursor(c);
            return 1;
        }
        if (rows && c->cursorRow < kSheetRows)
            ++c->cursorRow;
        break;
    case KEY_CTRL_UP:
        if (OnRowNumbers(c) && c->cursorRow > (selecting ? 1 : 0))
            --c->cursorRow;
        break;
    case KEY_CTRL_RIGHT:
        if (rows && !AtCorner(c) && !selecting) {
            c->cursorColumn = 1;
            FollowSheetCursor(c);
            return 1;
        }
        if (columns && c->cursorColumn < kSheetColumns)
            ++c->cursorColumn;
        break;
    case KEY_CTRL_LEFT:
        if (!OnRowNumbers(c) && !AtCorner(c) && c->cursorColumn > (selecting ? 1 : 0))
            --c->cursorColumn;
        break;
    default: break;
    }
    FollowSheetCursor(c);
    if (selecting)
        SelectAlongHeader(c);
    return 0;
}

// The rows (columns) the commands act on: the selection, else the cursor's.
CellRange HeaderRange(const SheetCursor* c, bool selecting)
{
    if (selecting)
        return {{std::min(c->anchorColumn, c->endColumn), std::min(c->anchorRow, c->endRow)},
                {std::max(c->anchorColumn, c->endColumn), std::max(c->anchorRow, c->endRow)}};
    if (OnRowNumbers(c))
        return {{1, c->cursorRow}, {kSheetColumns, c->cursorRow}};
    return {{c->cursorColumn, 1}, {c->cursorColumn, kSheetRows}};
}

void DeleteOrInsert(const SheetCursor* c, bool selecting, int command)
{
    const CellRange range = HeaderRange(c, selecting);
    if (OnRowNumbers(c)) {
        const int count = range.last.row - range.first.row + 1;
        if (command == kCmdDelete)
            DeleteSheetRowsCommand(range.first.row, count);
        else
            InsertSheetRowsCommand(range.first.row, count);
    } else {
        const int count = range.last.column - range.first.column + 1;
        if (command == kCmdDelete)
            DeleteSheetColumnsCommand(range.first.column, count);
        else
            InsertSheetColumnsCommand(range.first.column, count);
    }
}

// True when the row or column was sorted; a refused sort has shown its error.
bool SortHeader(const SheetCursor* c, bool selecting, int command)
{
    const CellRange range = HeaderRange(c, selecting);
    const bool several = OnRowNumbers(c) ? range.first.row != range.last.row : range.first.column != range.last.column;
    if (several) {
        ShowErrorBox(kErrRange);
        return false;
    }
    const int error = SortRange(range, command == kCmdSortDown ? 1 : 0);
    if (error != 0)
        ShowErrorBox(error);
    return error == 0;
}

// The keys shared with the main loop; true when the key was one of them.
bool SharedKey(int key, int* statGraphShown)
{
    switch (key) {
    case KEY_CTRL_SETUP: {
        std::int32_t changed = 0;
        SetupScreen("@SSHEET", &changed);
        return true;
    }
    case KEY_CTRL_VWINDOW: ViewWindowScreen(0); return true;
    case KEY_CTRL_GRAPH_TEXT:
        if (*statGraphShown != 0)
            *statGraphShown = RunSheetStatistics(0, nullptr) == kStatFlowGraphKept ? 1 : 0;
        return true;
    default: return false;
    }
}

// A command of the header menus: -1 when it ended with QUIT, 1 when the
// cursor left the headers.
int HeaderCommand(SheetCursor* c, bool* selecting, int command, int* statGraphShown)
{
    if (AtCorner(c))
        return 0;
    if (command >= kCmdStatFirst && command <= kCmdStatLast) {
        const CellRange range = HeaderRange(c, *selecting);
        const int result = RunSheetStatistics(SheetStatisticsCommand(command), *selecting ? &range : nullptr);
        *statGraphShown = result == kStatFlowGraphKept ? 1 : 0;
        return result == kStatFlowQuit ? -1 : 0;
    }
    switch (command) {
    case kCmdDelete:
    case kCmdInsert: DeleteOrInsert(c, *selecting, command); break;
    case kCmdClear: ClearSheetRange(HeaderRange(c, *selecting)); break;
    case kCmdSortUp:
    case kCmdSortDown:
        // A refused sort changed nothing: no recalculation and no second error box.
        if (!SortHeader(c, *selecting, command))
            return 0;
        break;
    case kCmdCut:
    case kCmdCopy: {
        int error = 0;
        const int result = PasteMode(c, *selecting ? 3 : 2, command == kCmdCut ? 2 : 1, &error);
        *selecting = false;
        c->selectionActive = 0;
        c->markShown = 0;
        if (result == kScreenQuit)
            return kScreenQuit;
        // The arrows of paste mode may have taken the cursor into the grid:
        // then the header mode ends.
        return c->cursorColumn != 0 && c->cursorRow != 0 ? 1 : 0;
    }
    default: return 0;
    }
    *selecting = false;
    c->selectionActive = 0;
    RecalcIfAutoCalc();
    return 0;
}

} // namespace sheet_header_mode

int SheetHeaderMode(SheetCursor* cursor, int* statGraphShown)
{
    using namespace sheet_header_mode;
    const HeaderMenuScope menus(AtCorner(cursor) ? kCornerMenu : 0);
    bool selecting = false;
    cursor->selectionActive = 0;
    char line[kSheetLineTextSize] = {};
    complex_bcd value{};
    for (;;) {
        ShowBaseMenu(cursor);
        DrawSheet(cursor, 0, 0, line, &value);
        DrawSheetMarks(cursor, selecting ? 1 : 0);
        DrawMenuBar();
        SetKeyMenuMask(selecting ? kSelectingMask : kPlainMask);
        SetShiftMenuSet(*statGraphShown != 0 ? kShiftSetStatGraph : kShiftSetPlain);
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        switch (key) {
        case KEY_CTRL_UP:
        case KEY_CTRL_DOWN:
        case KEY_CTRL_LEFT:
        case KEY_CTRL_RIGHT:
            if (MoveHeaderCursor(cursor, key, selecting) == 1)
                return 0;
            continue;
        case KEY_CTRL_CLIP: StartHeaderSelection(cursor, &selecting); continue;
        case KEY_CTRL_EXIT:
            selecting = false;
            cursor->selectionActive = 0;
            continue;
        case KEY_CTRL_QUIT: return kScreenQuit;
        default: break;
        }
        if (SharedKey(key, statGraphShown))
            continue;
        const int result = HeaderCommand(cursor, &selecting, key, statGraphShown);
        if (result == kScreenQuit)
            return kScreenQuit;
        if (result == 1)
            return 0;
    }
}
