// The spreadsheet application's sheet screen: its entry, the menus of the
// base set, the cursor keys with the selection, the commands that the menus
// deliver (handed to the editing, file, transfer and statistics screens),
// the "Delete All?" popup and the "Go To" popup.
#include "calcsys/apps/spreadsheet/SheetScreen.h"

#include "calcsys/apps/spreadsheet/SheetEvalState.h"
#include "calcsys/apps/spreadsheet/SheetRecalc.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FuncMemoryPopups.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/ViewWindowScreen.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace sheet_main {

using menu_item::Ctl;
using menu_item::None;
using menu_item::Page;
using menu_item::Sub;

constexpr const char* kSheetFolder = "@SSHEET";
constexpr int kBaseMenuCount = 14;
// Key-menu mask while cells are being selected; HandleKey swaps it with kPlainMask before each
// key, following MainState::selecting.
constexpr std::uint16_t kSelectingMask = 0x27;
constexpr std::uint16_t kPlainMask = 4;
constexpr std::uint16_t kGoToMask = 0xF7;
constexpr int kShiftSetPlain = 2;
constexpr int kShiftSetStatGraph = 6;
constexpr int kGoToPopup = 3;
constexpr int kDeleteAllPopup = 4;
// Handed to the editor as its first key when the function memory popup returns -5.
constexpr unsigned kFuncMemoryToken = 0xF91B;

// The second number of a Ctl entry in kBaseMenus: Ctl(390, 4) reaches HandleKey as key 4 and runs
// kCmdNew. A number changed here must change in the menu table too. Codes without a name of their
// own, such as 20, 21 and 51, are reached through the ranges that RunCommand tests.
enum Command : int {
    kCmdClear = 1,
    kCmdNew = 4,
    kCmdOpen = 5,
    kCmdSaveAs = 6,
    kCmdRecalc = 7,
    kCmdCut = 8,
    kCmdCopy = 9,
    kCmdCell = 10,
    kCmdSequence = 12,
    kCmdFill = 13,
    kCmdSortUp = 14,
    kCmdSortDown = 15,
    kCmdDeleteRows = 16,
    kCmdDeleteColumns = 17,
    kCmdDeleteAll = 18,
    kCmdStoreVar = 19,
    kCmdStoreMat = 22,
    kCmdGoTo = 23,
    kCmdTopUp = 24,
    kCmdTopLeft = 25,
    kCmdBottomDown = 26,
    kCmdBottomRight = 27,
    kCmdStatFirst = 28,
    kCmdStatLast = 45,
    kCmdInsertRows = 46,
    kCmdInsertColumns = 47,
    kCmdRecallList = 50,
    kCmdRecallMat = 52,
};

// The id that Sub(508, 13) opens from menu 3; JumpCommand compares it with the top menu to close
// it after a jump.
constexpr int kJumpMenu = 13;

// Menu ids 0-13 of the base set.
const MenuRecord kBaseMenus[kBaseMenuCount] = {
    {{Sub(947, 2), Sub(389, 3), Sub(56, 5), Sub(948, 6), Ctl(329, 1), Page(1)}},
    {{Sub(1, 9), Sub(2, 10), Sub(69, 7), Sub(70, 8), None, Page(0)}},
    {{Ctl(390, 4), Ctl(945, 5), Ctl(946, 6), Ctl(955, 7), None, None}},
    {{Ctl(105, 8), Ctl(52, 9), Ctl(963, 10), Sub(508, 13), Ctl(950, 12), Page(4)}},
    {{Ctl(75, 13), Ctl(7, 14), Ctl(8, 15), None, None, Page(3)}},
    {{Ctl(960, 16), Ctl(961, 17), Ctl(949, 18), None, None, None}},
    {{Ctl(960, 46), Ctl(961, 47), None, None, None, None}},
    {{Ctl(341, 19), Ctl(178, 20), Ctl(947, 21), Ctl(179, 22), None, None}},
    {{Ctl(178, 50), Ctl(947, 51), Ctl(179, 52), None, None, None}},
    {{Ctl(12, 28), Ctl(13, 29), Ctl(14, 30), Ctl(15, 31), None, Ctl(16, 32)}},
    {{Ctl(20, 33), Ctl(21, 34), Sub(22, 11), None, None, Ctl(16, 35)}},
    {{Ctl(31, 36), Ctl(32, 37), Ctl(33, 38), Ctl(34, 39), Ctl(35, 40), Page(12)}},
    {{Ctl(36, 41), Ctl(37, 42), Ctl(38, 43), Ctl(39, 44), Ctl(40, 45), Page(11)}},
    {{Ctl(964, 23), Ctl(965, 24), Ctl(966, 25), Ctl(967, 26), Ctl(968, 27), None}},
};

// The loop's state besides the cursor.
struct MainState {
    SheetCursor cursor{};
    // Goes together with cursor.selectionActive: StartSelection sets both and DropSelection clears
    // both. SelectionOrCursor wants both before it believes the anchor and end cells.
    bool selecting = false;
    // 1 while the last statistics run ended with its graph kept. It picks the shift menu set and
    // lets the graph/text key go back to the statistics screen.
    int statGraphShown = 0;
    // 1 only for the redraw that follows a conversion key; lastKey then tells DrawSheet which one
    // it was. The next key of another kind sets it back to 0.
    int conversion = 0;
    int lastKey = 0;
    char text[kSheetLineTextSize] = {};
    complex_bcd value{};
};

// The base menus registered and the key-menu sets chosen for the screen's
// lifetime; what was there before comes back on every way out.
class BaseMenuScope {
public:
    // The state is saved in the initializer, before the body replaces a single menu or set; saving
    // it later would bring this screen's own menus back on the way out.
    BaseMenuScope() : saved_(SaveMenuState())
    {
        for (int id = 0; id < kBaseMenuCount; ++id)
            RegisterMenu(id, &kBaseMenus[id]);
        PushMenuContext(0);
        SetOptionMenuSet(1);
        SetVariableMenuSet(2);
        SetShiftMenuSet(kShiftSetPlain);
        SetProgramMenuSet(0);
        SetAlphaMenuSet(0);
    }
    ~BaseMenuScope()
    {
        // Undone in reverse order: first the context pushed last, then the registrations and sets
        // beneath it.
        PopMenuContext();
        RestoreMenuState(saved_);
    }
    BaseMenuScope(const BaseMenuScope&) = delete;
    BaseMenuScope& operator=(const BaseMenuScope&) = delete;

private:
    SavedMenuState saved_;
};

// The key-menu mask for a popup's lifetime.
class MaskScope {
public:
    // The old mask is read in the initializer, before the body overwrites it.
    explicit MaskScope(std::uint16_t mask) : saved_(GetKeyMenuMask()) { SetKeyMenuMask(mask); }
    ~MaskScope() { SetKeyMenuMask(saved_); }
    MaskScope(const MaskScope&) = delete;
    MaskScope& operator=(const MaskScope&) = delete;

private:
    std::uint16_t saved_;
};

// Clears the flags but leaves the anchor and end cells as they are; they count for nothing until
// StartSelection sets them afresh.
void DropSelection(MainState* state)
{
    state->selecting = false;
    state->cursor.selectionActive = 0;
    state->cursor.markShown = 0;
}

// The cells a command acts on, as first and last corner in rising order. The cursor may have moved
// up or left of the anchor, so the corners are sorted: anchor C5 and end A2 give columns 1-3 and
// rows 2-5. Without a selection the range is the cursor's single cell.
CellRange SelectionOrCursor(const MainState& state)
{
    const SheetCursor& c = state.cursor;
    if (!state.selecting || c.selectionActive != 1)
        return {{c.cursorColumn, c.cursorRow}, {c.cursorColumn, c.cursorRow}};
    return {{std::min(c.anchorColumn, c.endColumn), std::min(c.anchorRow, c.endRow)},
            {std::max(c.anchorColumn, c.endColumn), std::max(c.anchorRow, c.endRow)}};
}

// Every cursor move during a selection must come through here or set the end itself, as GoToCell
// does; otherwise the marked range and the cursor drift apart. The anchor stays put.
void SelectionFollows(MainState* state)
{
    if (!state->selecting)
        return;
    state->cursor.endColumn = state->cursor.cursorColumn;
    state->cursor.endRow = state->cursor.cursorRow;
}

// Right, left, down and up; false for any other key.
bool MoveCursor(MainState* state, int key)
{
    SheetCursor& c = state->cursor;
    // Without a selection the cursor may step onto column 0 or row 0, which makes SpreadsheetMain
    // enter the header mode. A selection stops at 1, so its range stays inside the grid.
    const int lowest = state->selecting ? 1 : 0;
    switch (key) {
    case KEY_CTRL_RIGHT:
        if (c.cursorColumn < kSheetColumns)
            ++c.cursorColumn;
        break;
    case KEY_CTRL_LEFT:
        if (c.cursorColumn > lowest)
            --c.cursorColumn;
        break;
    case KEY_CTRL_DOWN:
        if (c.cursorRow < kSheetRows)
            ++c.cursorRow;
        break;
    case KEY_CTRL_UP:
        if (c.cursorRow > lowest)
            --c.cursorRow;
        break;
    default: return false;
    }
    // Also runs when the cursor is already at the edge: an arrow key counts as handled even if
    // nothing moved, so it never goes on to RunCommand.
    FollowSheetCursor(&c);
    SelectionFollows(state);
    return true;
}

void StartSelection(MainState* state)
{
    SheetCursor& c = state->cursor;
    state->selecting = true;
    // Anchor and end both start on the cursor, so a fresh selection covers exactly one cell.
    // Pressing the key again during a selection restarts it here.
    c.anchorColumn = c.endColumn = c.cursorColumn;
    c.anchorRow = c.endRow = c.cursorRow;
    c.selectionActive = 1;
    c.cursorShown = 1;
}

// The cursor and its selection end to the cell; the window shows it.
void JumpTo(MainState* state, int column, int row, int leftColumn, int topRow)
{
    SheetCursor& c = state->cursor;
    c.cursorColumn = static_cast<std::int16_t>(column);
    c.cursorRow = static_cast<std::int16_t>(row);
    c.leftColumn = static_cast<std::int16_t>(leftColumn);
    c.topRow = static_cast<std::int16_t>(topRow);
    SelectionFollows(state);
}

void ResetToFirstCell(MainState* state)
{
    DropSelection(state);
    ResetSheetCursor(&state->cursor);
}

// Step 3 of the start, and again after NEW, OPEN and SV-AS: the sheet that
// "@SNAME" names, or "SHEET" when it is missing.
void LoadCurrentSheet()
{
    SheetNameRecord record{};
    if (SheetNameRecordGet(&record) != 0) {
        ShowErrorBox(kErrMemory);
        SheetEvalSetSheetName("");
        return;
    }
    // Nine zeroed bytes for at most eight copied ones, so the name is terminated even when the
    // record fills all eight.
    char name[9] = {};
    std::memcpy(name, record.name, 8);
    // An empty name goes straight to the default sheet without being checked; a name that fails
    // the check takes the same path.
    if (name[0] == 0 || SheetCheck(name) != 0) {
        SheetUseDefault();
        char current[9] = {};
        SheetGetCurrentName(current);
        if (SheetCheck("SHEET") == 2) {
            ShowErrorBox(kErrVersion);
            SheetEvalSetSheetName("");
            return;
        }
        if (current[0] == 0) {
            ShowErrorBox(kErrMemory);
            SheetEvalSetSheetName("");
            return;
        }
    }
    // Both ways meet here. The name is asked for again because the default sheet may have replaced
    // the one in the record, and the evaluation must work on the sheet that is really current.
    char current[9] = {};
    SheetGetCurrentName(current);
    SheetEvalSetSheetName(current);
}

void Redraw(MainState* state)
{
    // The marks go on after the cells and the menu bar comes last. lastKey and conversion carry
    // the previous key into this drawing, which is how a conversion key takes effect.
    DrawSheet(&state->cursor, state->lastKey, state->conversion, state->text, &state->value);
    DrawSheetMarks(&state->cursor, state->selecting ? 1 : 0);
    DrawMenuBar();
}

// "Delete All?": true for F1; F6, EXIT and QUIT close it.
bool AskDeleteAll()
{
    // The popup closes through this scope on either return. Characters and keys not listed below
    // just ask again.
    const SheetPopupScope popup(kDeleteAllPopup);
    DrawPopupFrame(kDeleteAllPopup);
    PrintMessageAt(1, 2, 633);
    PrintMessageAt(1, 4, 2);
    PrintMessageAt(1, 5, 3);
    for (;;) {
        std::int32_t key = 0;
        if (GetKey(&key) == 1)
            continue;
        if (key == KEY_CTRL_F1)
            return true;
        if (key == KEY_CTRL_F6 || key == KEY_CTRL_EXIT || key == KEY_CTRL_QUIT)
            return false;
    }
}

// F1 of "Delete All?" empties the sheet and puts the cursor on A1.
void DeleteAll(MainState* state)
{
    // A refusal leaves the sheet, the cursor and the selection as they were.
    if (!AskDeleteAll())
        return;
    SheetClearColumns(SheetEvalSheetName(), 1, kSheetColumns);
    ResetToFirstCell(state);
}

// Letter A-Z followed by digits forming 1-999 and nothing more.
bool ParseCellName(const char* text, int* column, int* row)
{
    // Refuses an empty text, a first character that is not a capital letter and a letter standing
    // alone.
    if (text[0] < 'A' || text[0] > 'Z' || text[1] == 0)
        return false;
    int n = 0;
    for (const char* p = text + 1; *p != 0; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        // "B12" gives 1, then 1 * 10 + 2 = 12, so column 2 and row 12. "AA1" fails at its second
        // letter and "A0" at the range test below. The outputs are written only on success. The
        // field's four characters keep n at 999 or less; a longer text from another caller could
        // overflow it.
        n = n * 10 + (*p - '0');
    }
    if (n < 1 || n > kSheetRows)
        return false;
    *column = text[0] - 'A' + 1;
    *row = n;
    return true;
}

void DrawGoToField(const char* field)
{
    LocateText(13, 5);
    PrintTextWidth(field, 17);
    // Puts the text cursor right behind the last character: after "B1" it stands at 13 + 2 = 15.
    LocateText(13 + static_cast<int>(std::strlen(field)), 5);
}

// The field of the "Go To" popup: 0 a cell was given, -2 EXIT, -1 QUIT.
int GoToField(int* column, int* row)
{
    // One letter and three digits, enough for the last cell, Z999.
    constexpr std::size_t kFieldWidth = 4;
    char field[kFieldWidth + 1] = {};
    for (;;) {
        DrawGoToField(field);
        SetCursorVisible(1);
        std::int32_t key = 0;
        const int character = GetKey(&key);
        const std::size_t length = std::strlen(field);
        if (character == 1) {
            // Small letters and signs are dropped silently. Whether the characters form a cell
            // name is only decided at EXE.
            const bool taken = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
            if (taken && length < kFieldWidth)
                field[length] = static_cast<char>(key);
            continue;
        }
        // EXE is tested twice: the first test parses the field and leaves on success, so the
        // second is reached only by a text that failed. That shows the syntax error and goes round
        // again with the field still filled.
        if (key == KEY_CTRL_DEL && length > 0)
            field[length - 1] = 0;
        else if (key == KEY_CTRL_AC)
            field[0] = 0;
        else if (key == KEY_CTRL_EXIT)
            return kScreenExit;
        else if (key == KEY_CTRL_QUIT)
            return kScreenQuit;
        else if (key == KEY_CTRL_EXE && ParseCellName(field, column, row))
            return 0;
        else if (key == KEY_CTRL_EXE)
            ShowErrorBox(kErrSyntax);
    }
}

// The "Go To" popup around its field.
int GoToPopup(int* column, int* row)
{
    // Declared before the popup and so destroyed after it: the popup closes first, then the old
    // mask returns.
    const MaskScope mask(kGoToMask);
    const SheetPopupScope popup(kGoToPopup);
    DrawPopupFrame(kGoToPopup);
    PrintMessageAt(1, 3, 629);
    PrintMessageAt(1, 4, 630);
    LocateText(8, 5);
    PrintText("Cell:");
    const int result = GoToField(column, row);
    // GoToField turns the text cursor on at each round and leaves it on, so it is switched off
    // here for all three results.
    SetCursorVisible(0);
    return result;
}

void ShowStatistics(MainState* state, int command, const CellRange* range)
{
    const int result = RunSheetStatistics(command, range);
    // Written after every run, so a run that keeps no graph also forgets an earlier one.
    state->statGraphShown = result == kStatFlowGraphKept ? 1 : 0;
    if (result == kStatFlowQuit)
        ResetToFirstCell(state);
}

// NEW, OPEN and SV-AS, then the sheet they leave current.
void SheetFileCommand(MainState* state, int command)
{
    char name[9] = {};
    // Copies at most eight characters into nine zeroed bytes, which keeps the terminator.
    // SheetNameDialog is given this buffer, not the evaluation's own name.
    std::strncpy(name, SheetEvalSheetName(), 8);
    int result = kScreenExit;
    if (command == kCmdOpen)
        result = SheetListScreen();
    else
        result = SheetNameDialog(command == kCmdNew ? 0 : 1, name);
    // Done whatever the screens returned, EXIT included, so that the evaluation's sheet name
    // matches the sheet that is current now.
    LoadCurrentSheet();
    // NEW and OPEN go to the first cell unless they were left with EXIT. SV-AS does so only on
    // QUIT: after result 0 the cursor stays in place, while the same result from OPEN moves it.
    const bool toFirstCell = command == kCmdSaveAs ? result == kScreenQuit : result != kScreenExit;
    DropSelection(state);
    if (toFirstCell)
        ResetSheetCursor(&state->cursor);
}

void AfterChange() { RecalcIfAutoCalc(); }

// Does nothing without a selection. A refused sort shows its error and keeps the selection, and
// skips the recalculation.
void SortCommand(MainState* state, int command)
{
    if (!state->selecting)
        return;
    const CellRange range = SelectionOrCursor(*state);
    const int error = SortRange(range, command == kCmdSortDown ? 1 : 0);
    if (error != 0) {
        ShowErrorBox(error);
        return;
    }
    const int endColumn = state->cursor.endColumn, endRow = state->cursor.endRow;
    DropSelection(state);
    // The cursor lands on the cell where the selection ended, and the window is moved to show it.
    state->cursor.cursorColumn = static_cast<std::int16_t>(endColumn);
    state->cursor.cursorRow = static_cast<std::int16_t>(endRow);
    FollowSheetCursor(&state->cursor);
    AfterChange();
}

void PasteCommand(MainState* state, int command)
{
    int error = 0;
    // The second argument is 3 for a selection and 1 for the cursor's cell; the header mode passes
    // 2 for a whole row or column. The third is 2 for cut and 1 for copy.
    const int result = PasteMode(&state->cursor, state->selecting ? 3 : 1, command == kCmdCut ? 2 : 1, &error);
    DropSelection(state);
    if (result == kScreenQuit)
        ResetSheetCursor(&state->cursor);
}

void EditCellCommand(MainState* state)
{
    const SheetCursor& c = state->cursor;
    // Only a single cell whose kind is not 0 can be edited this way. Typing a character is the
    // other way into the editor, through StartEditor.
    if (state->selecting || SheetCellKind(SheetEvalSheetName(), c.cursorColumn, c.cursorRow) == 0)
        return;
    const int flags = SheetGetFlags(SheetEvalSheetName(), c.cursorColumn, c.cursorRow);
    if (EditCell(0, 0, &state->cursor, flags) == kScreenQuit)
        ResetToFirstCell(state);
}

void JumpCommand(MainState* state, int command)
{
    SheetCursor& c = state->cursor;
    switch (command) {
    case kCmdTopUp: JumpTo(state, c.cursorColumn, 1, c.leftColumn, 1); break;
    case kCmdTopLeft: JumpTo(state, 1, c.cursorRow, 1, c.topRow); break;
    // The last row must be the window's bottom line, so the top row is 999 less the shown rows
    // plus 1. The default case does the same with the columns; it stands for kCmdBottomRight, the
    // only jump code left.
    case kCmdBottomDown: JumpTo(state, c.cursorColumn, kSheetRows, c.leftColumn, kSheetRows - kSheetShownRows + 1); break;
    default: JumpTo(state, kSheetColumns, c.cursorRow, kSheetColumns - kSheetShownColumns + 1, c.topRow); break;
    }
    // The jump menu is closed only if it is still on top, so no other menu is popped by mistake.
    if (TopMenu() == kJumpMenu)
        PopMenu();
}

void RowColumnCommand(MainState* state, int command)
{
    // Taken before DropSelection, which would shrink it to the cursor's cell. A selection B3:D5
    // gives 3 rows from row 3 or 3 columns from column 2; without a selection the count is 1.
    const CellRange range = SelectionOrCursor(*state);
    const int rows = range.last.row - range.first.row + 1;
    const int columns = range.last.column - range.first.column + 1;
    switch (command) {
    case kCmdDeleteRows: DeleteSheetRowsCommand(range.first.row, rows); break;
    case kCmdDeleteColumns: DeleteSheetColumnsCommand(range.first.column, columns); break;
    case kCmdInsertRows: InsertSheetRowsCommand(range.first.row, rows); break;
    default: InsertSheetColumnsCommand(range.first.column, columns); break;
    }
    DropSelection(state);
    AfterChange();
}

// Tests the code ranges first, then the single codes. A code that belongs to neither falls through
// to the default case and does nothing.
void RunCommand(MainState* state, int command)
{
    SheetCursor& c = state->cursor;
    if (command >= kCmdStatFirst && command <= kCmdStatLast) {
        const CellRange range = SelectionOrCursor(*state);
        // The range is passed only for a real selection; a null pointer tells the statistics that
        // none was made.
        ShowStatistics(state, SheetStatisticsCommand(command), state->selecting ? &range : nullptr);
        return;
    }
    if (command >= kCmdStoreVar && command <= kCmdStoreMat) {
        // Codes 19-22 become the dialog's kinds 1-4 and the last argument 0 means storing. Fill,
        // further down, uses the same dialog with kind 5.
        if (TransferDialog(&c, command - kCmdStoreVar + 1, 0) == kScreenQuit)
            ResetToFirstCell(state);
        return;
    }
    if (command >= kCmdRecallList && command <= kCmdRecallMat) {
        // Codes 50-52 become kinds 2-4, so code 50 gets the same kind as code 20 does when
        // storing. The last argument 1 means recalling.
        const int result = TransferDialog(&c, command - kCmdRecallList + 2, 1);
        // Only a finished recall leads to a recalculation; EXIT keeps the selection and changes
        // nothing here.
        if (result == 0) {
            DropSelection(state);
            AfterChange();
        }
        if (result == kScreenQuit)
            ResetToFirstCell(state);
        return;
    }
    if (command >= kCmdTopUp && command <= kCmdBottomRight) {
        JumpCommand(state, command);
        return;
    }
    switch (command) {
    case kCmdClear:
        // Unlike the row and column commands, clearing keeps the selection.
        ClearSheetRange(SelectionOrCursor(*state));
        AfterChange();
        break;
    case kCmdNew:
    case kCmdOpen:
    case kCmdSaveAs: SheetFileCommand(state, command); break;
    case kCmdRecalc: {
        // Turns automatic calculation on for this block alone, so that an explicit recalculation
        // works with the setting off too.
        const AutoCalcOverride on(true);
        RecalcSheetShowingError();
        break;
    }
    case kCmdCut:
    case kCmdCopy: PasteCommand(state, command); break;
    case kCmdCell: EditCellCommand(state); break;
    case kCmdSequence: {
        // Only a sequence written into the sheet is worked out: EXIT and QUIT
        // change nothing.
        const int result = SequenceDialog({c.cursorColumn, c.cursorRow});
        if (result == 0)
            AfterChange();
        if (result == kScreenQuit)
            ResetToFirstCell(state);
        break;
    }
    case kCmdFill:
        if (TransferDialog(&c, 5, 0) == kScreenQuit)
            ResetToFirstCell(state);
        break;
    case kCmdSortUp:
    case kCmdSortDown: SortCommand(state, command); break;
    case kCmdDeleteRows:
    case kCmdDeleteColumns:
    case kCmdInsertRows:
    case kCmdInsertColumns: RowColumnCommand(state, command); break;
    case kCmdDeleteAll: DeleteAll(state); break;
    case kCmdGoTo:
        // GoToCell gets the selecting flag because it moves the cursor without JumpTo and has to
        // take the selection's end along itself.
        if (GoToCell(&c, state->selecting ? 1 : 0) == kScreenQuit)
            ResetToFirstCell(state);
        break;
    default: break;
    }
}

void StartEditor(MainState* state, int firstKey)
{
    // The first argument is 1 and the flags are 0 for a new entry begun with firstKey;
    // EditCellCommand passes 0 and the cell's flags instead. Result 0 forgets the kept statistics
    // graph, QUIT returns to the first cell, and other results leave the state alone.
    const int result = EditCell(1, firstKey, &state->cursor, 0);
    if (result == 0)
        state->statGraphShown = 0;
    else if (result == kScreenQuit)
        ResetToFirstCell(state);
}

bool IsConversionKey(int key)
{
    return key == KEY_CTRL_FRACTION || key == KEY_CTRL_DECIMAL || key == KEY_CTRL_TWO_LINES ||
           key == KEY_CTRL_EXP_SHIFT_DOWN || key == KEY_CTRL_EXP_SHIFT_UP;
}

// A control code of the key table; false when it is none of its keys.
bool RunKey(MainState* state, int key)
{
    // The arrows come first; MoveCursor reports false for any other key and the switch takes over.
    if (MoveCursor(state, key))
        return true;
    switch (key) {
    case KEY_CTRL_CLIP: StartSelection(state); return true;
    // EXIT only ends the selection and leaves the cursor where it is; QUIT also sends it to the
    // first cell.
    case KEY_CTRL_EXIT: DropSelection(state); return true;
    case KEY_CTRL_QUIT: ResetToFirstCell(state); return true;
    case KEY_CTRL_SETUP: {
        std::int32_t changed = 0;
        SetupScreen(kSheetFolder, &changed);
        return true;
    }
    case KEY_CTRL_VWINDOW: ViewWindowScreen(0); return true;
    case KEY_CTRL_GRAPH_TEXT:
        if (state->statGraphShown != 0)
            ShowStatistics(state, 0, nullptr);
        return true;
    case KEY_CTRL_XTT:
        if (!state->selecting)
            StartEditor(state, static_cast<int>(SetupGraphVariable()));
        return true;
    case KEY_CTRL_FMEM_LIST:
        // The popup opens during a selection as well, but its result then starts no editor.
        if (FuncMemoryListPopup() == -5 && !state->selecting)
            StartEditor(state, static_cast<int>(kFuncMemoryToken));
        return true;
    default: return false;
    }
}

// One key of the main loop.
void HandleKey(MainState* state)
{
    // Set again before each key, since the last key may have started or ended a selection or
    // changed the kept graph.
    SetKeyMenuMask(state->selecting ? kSelectingMask : kPlainMask);
    SetShiftMenuSet(state->statGraphShown != 0 ? kShiftSetStatGraph : kShiftSetPlain);
    std::int32_t key = 0;
    const int character = GetKey(&key);
    // Returns without running anything: the key's whole effect is the next Redraw.
    if (IsConversionKey(key) && character != 1) {
        state->conversion = 1;
        state->lastKey = key;
        return;
    }
    state->conversion = 0;
    state->lastKey = key;
    // GetKey's result 1 separates characters from control codes, so a typed character is never
    // mistaken for a menu command with the same number.
    if (character == 1) {
        if (key == 0x0D || key == 0x0E || state->selecting)
            return;
        StartEditor(state, key);
        return;
    }
    // RunKey has the first say and what it declines is taken as a menu code. A new command number
    // must therefore differ from the control keys handled there.
    if (RunKey(state, key))
        return;
    RunCommand(state, key);
}

} // namespace sheet_main

// Scrolls no further than needed to bring the cursor back into the window: one column past the
// right edge moves leftColumn by one. On a header, where the column or row is 0, that direction is
// left alone, so the window never starts at 0.
void FollowSheetCursor(SheetCursor* c)
{
    if (c->cursorColumn >= 1 && c->cursorColumn < c->leftColumn)
        c->leftColumn = c->cursorColumn;
    if (c->cursorColumn > c->leftColumn + kSheetShownColumns - 1)
        c->leftColumn = static_cast<std::int16_t>(c->cursorColumn - kSheetShownColumns + 1);
    if (c->cursorRow >= 1 && c->cursorRow < c->topRow)
        c->topRow = c->cursorRow;
    if (c->cursorRow > c->topRow + kSheetShownRows - 1)
        c->topRow = static_cast<std::int16_t>(c->cursorRow - kSheetShownRows + 1);
}

SheetMenuScope::SheetMenuScope(const MenuRecord* menus, int count, std::uint16_t mask) : saved_(SaveMenuState())
{
    // The records are registered by address, so the array must outlive the scope.
    for (int i = 0; i < count; ++i)
        RegisterMenu(i, &menus[i]);
    SetKeyMenuMask(mask);
    PushMenuContext(0);
}

SheetMenuScope::~SheetMenuScope()
{
    PopMenuContext();
    RestoreMenuState(saved_);
}

// The number of exceptions in flight is noted at the start. The destructor compares with it, so a
// popup opened while an older unwind is running still closes normally.
SheetPopupScope::SheetPopupScope(int size) : size_(size), unwinding_(std::uncaught_exceptions()) { PopupOpen(size); }

SheetPopupScope::~SheetPopupScope()
{
    // An unwind (a task switch) leaves the screen to whoever draws next and
    // only gives the function keys back.
    if (std::uncaught_exceptions() > unwinding_) {
        if (size_ != 1)
            ResetFKeyBlock(PopupMenuMaskOf(size_));
        return;
    }
    PopupClose(size_);
}

// Maps the menu codes to the statistics commands: 28-32 to 5-9, 33 to 10, 34 to 12, 35 to 13 and
// 36-45 to 14-23. Number 11 is skipped, so one subtraction cannot serve for all. Other codes give
// -1; the callers test for 28-45 first.
int SheetStatisticsCommand(int menuCode)
{
    if (menuCode >= 28 && menuCode <= 32)
        return menuCode - 23;
    if (menuCode == 33)
        return 10;
    if (menuCode == 34)
        return 12;
    if (menuCode == 35)
        return 13;
    if (menuCode >= 36 && menuCode <= 45)
        return menuCode - 22;
    return -1;
}

int GoToCell(SheetCursor* cursor, int selecting)
{
    int column = 0, row = 0;
    const int result = sheet_main::GoToPopup(&column, &row);
    // EXIT and QUIT leave the cursor untouched; what QUIT means is up to the caller.
    if (result != 0)
        return result;
    cursor->cursorColumn = static_cast<std::int16_t>(column);
    cursor->cursorRow = static_cast<std::int16_t>(row);
    if (selecting != 0) {
        cursor->endColumn = cursor->cursorColumn;
        cursor->endRow = cursor->cursorRow;
    }
    // The cell becomes the window's top left corner unless that would run past column Z or row
    // 999; then the window stops at its last full position.
    cursor->leftColumn = static_cast<std::int16_t>(std::min(column, kSheetColumns - kSheetShownColumns + 1));
    cursor->topRow = static_cast<std::int16_t>(std::min(row, kSheetRows - kSheetShownRows + 1));
    return 0;
}

int SpreadsheetMain(int /*first*/, std::uint16_t /*subMode*/)
{
    using namespace sheet_main;
    const BaseMenuScope menus;
    MainState state{};
    ResetSheetCursor(&state.cursor);
    SheetEvalSetRestartCell({0, 0});
    LoadCurrentSheet();
    // The loop has no way out of its own; the menus' destructor runs only when an exception
    // unwinds through here.
    for (;;) {
        SheetCursor& c = state.cursor;
        if (c.cursorColumn == 0 || c.cursorRow == 0) {
            // The header mode returns either with QUIT or with the cursor already inside the grid,
            // so after this branch the column and row are both at least 1.
            if (SheetHeaderMode(&c, &state.statGraphShown) == kScreenQuit)
                ResetToFirstCell(&state);
            else
                MenuSegmentToBase();
            // The header mode keeps its own selecting flag, which ends with it. Clearing the
            // shared marks here keeps the cursor in step with this loop's state.
            DropSelection(&state);
        }
        Redraw(&state);
        HandleKey(&state);
    }
}
