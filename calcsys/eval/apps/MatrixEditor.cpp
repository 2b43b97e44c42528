// The matrix editor's entry, its menus, and the list of the 27 matrices.
#include "calcsys/eval/apps/MatrixEditor.h"

#include "calcsys/eval/apps/MatrixRowOps.h"
#include "calcsys/eval/apps/ScreenScope.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/StoragePopups.h"
#include "calcsys/shell/TextGrid.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace matrix_editor {

using menu_item::Ctl;
using menu_item::None;
using menu_item::Sub;

// Ids 0-6: empty; the list; the grid with its three sub-menus (row
// operations, rows, columns); the row operation dialog.
constexpr int kMenuCount = 7;
// The index in this table is the menu id: MatrixEditorEntry registers each record under it, and
// the second number of a Sub item names the record to open. The order must therefore agree with
// those numbers and with the menu ids used by the list and the grid.
const MenuRecord kMenus[kMenuCount] = {
    {{None, None, None, None, None, None}},
    {{Ctl(56, kMatCodeDelete), Ctl(260, kMatCodeDeleteAll), Ctl(306, kMatCodeDimension), None, None, None}},
    {{Sub(261, 3), Sub(262, 4), Sub(263, 5), Ctl(42, kMatCodeEdit), None, None}},
    {{Ctl(258, kRowOpSwap), Ctl(269, kRowOpScale), Ctl(270, kRowOpScaleAdd), Ctl(271, kRowOpAdd), None, None}},
    {{Ctl(9, kMatCodeDeleteRow), Ctl(11, kMatCodeInsertRow), Ctl(140, kMatCodeAddRow), None, None, None}},
    {{Ctl(9, kMatCodeDeleteColumn), Ctl(11, kMatCodeInsertColumn), Ctl(140, kMatCodeAddColumn), None, None, None}},
    {{None, None, None, None, None, Ctl(388, kRowDialogRunCode)}},
};

constexpr int kListMenu = 1;
constexpr std::uint16_t kListMask = 231;
constexpr int kMessageTitle = 162;
constexpr int kMessageDeleteOne = 164;
constexpr int kMessageDeleteOneLine2 = 165;
constexpr int kMessageDeleteAll = 166;
constexpr int kMessageDeleteAllLine2 = 167;
constexpr int kShownRows = 6;
constexpr int kFirstListLine = 2;
constexpr int kLastWindowStart = kMatListRows - kShownRows + 1; // rows 22-27
constexpr int kAnsRow = 27;
constexpr int kColonByte = 12;
constexpr int kColumns = 21;
constexpr unsigned kAnsCode = 0xC0;
constexpr unsigned kTimes = 0xA9;
constexpr int kSetupPopup = 1;

int MatrixOfRow(int row)
{
    return row == kAnsRow ? 0 : row;
}

// Numbers outside 1-26 land on the Mat Ans row, so the result is a valid list row for any input.
int RowOfMatrix(int matrix)
{
    return matrix >= 1 && matrix <= 26 ? matrix : kAnsRow;
}

void BuildRows(MatListState* state)
{
    // All sizes are read again on each pass of the list loop, so a deletion or a new size shows up
    // without the commands having to update the state themselves.
    for (int row = 1; row <= kMatListRows; ++row) {
        int rows = 0;
        int columns = 0;
        // A size that can't be read becomes 0 x 0, which MatListRowText shows as "None" and which
        // makes EXE ask for a dimension instead of opening the grid.
        if (MatGetSize(MatrixOfRow(row), &rows, &columns) != 0)
            rows = columns = 0;
        state->rows[row - 1] = rows;
        state->columns[row - 1] = columns;
        MatListRowText(row, rows, columns, state->texts[row - 1]);
    }
}

void Draw(const MatListState* state)
{
    ClearVram();
    PrintMessageAt(1, 1, kMessageTitle);
    for (int i = 0; i < kShownRows; ++i) {
        const int row = state->firstRow + i;
        LocateText(1, kFirstListLine + i);
        PrintTextWidth(state->texts[row - 1], kColumns, row == state->cursor);
    }
    DrawMenuBar();
}

// The cursor on a row, the window moved only when the row is not shown.
void MoveTo(MatListState* state, int row)
{
    state->cursor = row;
    // With rows 1-6 shown, a jump to row 13 makes the window start at 13, and a jump to row 26
    // makes it start at 22, so that six rows are always there to draw.
    if (row < state->firstRow || row >= state->firstRow + kShownRows)
        state->firstRow = std::min(row, kLastWindowStart);
}

// Moves the cursor one row and scrolls by just as much as is needed: with rows 1-6 shown, a step
// down from row 6 gives cursor 7 and first row 2. At either end the cursor wraps round and the
// window goes with it.
void Step(MatListState* state, int step)
{
    if (step < 0) {
        if (state->cursor == 1) {
            state->cursor = kMatListRows;
            state->firstRow = kLastWindowStart;
        } else if (--state->cursor < state->firstRow) {
            state->firstRow = state->cursor;
        }
    } else {
        if (state->cursor == kMatListRows) {
            state->cursor = 1;
            state->firstRow = 1;
        } else if (++state->cursor >= state->firstRow + kShownRows) {
            state->firstRow = state->cursor - kShownRows + 1;
        }
    }
}

void Dimension(MatListState* state, int firstKey)
{
    int rows = state->rows[state->cursor - 1];
    int columns = state->columns[state->cursor - 1];
    // The popup gets local copies, so leaving it changes nothing. The result of MatCreateSized
    // isn't needed, because it shows its own error box and BuildRows then reads the size that
    // really exists.
    if (MatDimensionPopup(&kMatDimensionLayout, &rows, &columns, firstKey) == 0)
        MatCreateSized(MatrixOfRow(state->cursor), rows, columns);
}

void DeleteAll()
{
    for (int row = 1; row <= kMatListRows; ++row)
        MatDelete(MatrixOfRow(row));
}

void Setup()
{
    PopupOpen(kSetupPopup);
    std::int32_t changed = 0;
    SetupScreen("@MAT", &changed);
    PopupClose(kSetupPopup);
}

// Writes at p and moves it on, stopping at end. The width of three keeps the columns aligned: 5
// becomes two spaces and a 5.
void AppendNumber(char*& p, const char* end, int value)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%3d", value);
    for (const char* d = digits; *d != 0 && p < end; ++d)
        *p++ = *d;
}

} // namespace matrix_editor

void MatListRowText(int row, int rows, int columns, char* out)
{
    using namespace matrix_editor;
    char* p = out;
    // One byte is held back for the closing zero, which is written after the last append.
    const char* end = out + kMatListTextBytes - 1;
    const char* name = row == kAnsRow ? "Mat Ans" : "Mat ";
    while (*name != 0)
        *p++ = *name++;
    if (row != kAnsRow)
        *p++ = static_cast<char>('A' + row - 1);
    // Names differ in length, so the padding puts the colon at byte 12 in each row. A 3 x 4 matrix
    // then takes 12 + 1 + 3 + 1 + 3 + 1 = 21 characters, the full line.
    while (p < out + kColonByte)
        *p++ = ' ';
    *p++ = ':';
    if (rows <= 0 || columns <= 0) {
        std::memcpy(p, "None", 4);
        p += 4;
    } else {
        AppendNumber(p, end, rows);
        if (p < end)
            *p++ = static_cast<char>(kTimes);
        AppendNumber(p, end, columns);
        if (p < end)
            *p++ = ' ';
    }
    *p = 0;
}

bool MatListScreen(std::int8_t* matrix, std::int32_t* firstRow, std::int32_t* rows, std::int32_t* columns)
{
    using namespace matrix_editor;
    const ScreenMenuScope menus(kListMenu, kListMask);
    MatListState state = {};
    state.firstRow = 1;
    state.cursor = 1;
    if (*matrix >= 0) {
        // The remembered window is brought into 1-22 before MoveTo, which keeps it if the cursor
        // row lies inside and otherwise moves it.
        state.firstRow = std::clamp<std::int32_t>(*firstRow, 1, kLastWindowStart);
        MoveTo(&state, RowOfMatrix(*matrix));
    }
    bool open = false;
    for (bool done = false; !done;) {
        BuildRows(&state);
        Draw(&state);
        std::int32_t key = 0;
        // Characters are dealt with apart from control codes and never reach the switch, since the
        // same number can mean something else there. Letters jump to their matrix, and a digit
        // opens the dimension popup with that digit already typed.
        if (GetKey(&key) == 1) {
            if (key >= 'A' && key <= 'Z')
                MoveTo(&state, key - 'A' + 1);
            else if (static_cast<unsigned>(key) == kAnsCode)
                MoveTo(&state, kAnsRow);
            else if (key >= '0' && key <= '9')
                Dimension(&state, key);
            continue;
        }
        switch (key) {
        case KEY_CTRL_UP: Step(&state, -1); break;
        case KEY_CTRL_DOWN: Step(&state, 1); break;
        case KEY_CTRL_RIGHT:
        case kMatCodeDimension: Dimension(&state, 0); break;
        case KEY_CTRL_EXE:
            // EXE opens the grid only for a matrix that exists. For an empty row it sets the
            // dimension and stays in the list, where another EXE opens the new matrix.
            if (state.rows[state.cursor - 1] > 0) {
                open = true;
                done = true;
            } else {
                Dimension(&state, 0);
            }
            break;
        case kMatCodeDelete:
        case KEY_CTRL_DEL:
            if (YesNoPopup(kMessageDeleteOne, kMessageDeleteOneLine2) == KEY_CTRL_F1)
                MatDelete(MatrixOfRow(state.cursor));
            break;
        case kMatCodeDeleteAll:
            if (YesNoPopup(kMessageDeleteAll, kMessageDeleteAllLine2) == KEY_CTRL_F1)
                DeleteAll();
            break;
        case KEY_CTRL_SETUP: Setup(); break;
        case KEY_CTRL_EXIT:
        case KEY_CTRL_QUIT: done = true; break;
        default: break;
        }
    }
    *matrix = static_cast<std::int8_t>(MatrixOfRow(state.cursor));
    *firstRow = state.firstRow;
    *rows = state.rows[state.cursor - 1];
    *columns = state.columns[state.cursor - 1];
    // The outputs are filled in on both ways out; open alone tells the caller whether to go on to
    // the grid.
    return open;
}

void MatrixEditorEntry()
{
    const MenuRecord* saved[matrix_editor::kMenuCount] = {};
    // The slots must be saved before the loop below registers this editor's menus in them. The
    // scope guard then puts the old menus back on every way out of the function.
    SaveMenuSlots(0, matrix_editor::kMenuCount - 1, saved);
    const OnScopeExit restore([&saved] { RestoreMenuSlots(0, matrix_editor::kMenuCount - 1, saved); });
    for (int id = 0; id < matrix_editor::kMenuCount; ++id)
        RegisterMenu(id, &matrix_editor::kMenus[id]);
    CursorOff();
    std::int8_t matrix = -1;
    std::int32_t firstRow = 1;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    // List and grid take turns: EXIT in the grid comes back to the list at the same matrix and
    // window, because both variables are passed in again. QUIT in the grid leaves the editor at
    // once.
    while (MatListScreen(&matrix, &firstRow, &rows, &columns)) {
        if (MatElementEditor(matrix) == KEY_CTRL_QUIT)
            break;
    }
}
