// The list editor's entry, key loop, cursor rules and key table.
#include "calcsys/stat/apps/ListEditor.h"

#include "calcsys/eval/apps/MatrixGrid.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FuncMemoryPopups.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TokenNames.h"
#include "calcsys/shell/ViewWindowScreen.h"
#include "calcsys/stat/TestCommands.h"
#include "calcsys/stat/apps/StatFlows.h"

#include <algorithm>
#include <cstring>

namespace list_editor {
namespace {

// Menu commands.
enum : int {
    kCmdDelete = 1,
    kCmdDeleteAll = 2,
    kCmdInsert = 3,
    // Commands 5 to 23 go to StatGraphCalcMenu as one block, with kCmdSelect inside it.
    kCmdGraphFirst = 5,
    kCmdSelect = 8,
    kCmdGraphLast = 23,
    kCmdEdit = 24,
    kCmdSortAscending = 26,
    kCmdSortDescending = 27,
    kCmdTop = 28,
    kCmdBottom = 29,
    kCmdTestFirst = 50,
    kCmdNoTest = 60, // no command has this code
    kCmdTestLast = 81,
};

constexpr int kShiftSetGraphHeld = 6;
constexpr int kShiftSetEditor = 2;
constexpr int kListCount = 26;
constexpr int kShownLists = 4;
constexpr int kSubNameField = 21;
constexpr unsigned kIgnoredNewline = 13;
constexpr unsigned kIgnoredArrow = 14;

// What the caller of mode 10 gets back: its menu slots, menu sets and
// key-menu mask, also when the session unwinds the editor.
class CallerMenus {
public:
    // Does nothing when inactive, so StatListMain can build one in every mode.
    explicit CallerMenus(bool active) : m_active(active)
    {
        if (!m_active)
            return;
        SaveMenuSlots(0, kListEditorMenuCount - 1, m_slots);
        SaveMenuModes(m_modes);
        m_mask = GetKeyMenuMask();
    }
    // Undoes the editor's menus in mode 10: the context pushed by InitListEditorMenus comes off
    // first, then the saved slots, sets and mask return.
    ~CallerMenus()
    {
        if (!m_active)
            return;
        PopMenuContext();
        RestoreMenuSlots(0, kListEditorMenuCount - 1, m_slots);
        RestoreMenuModes(m_modes);
        SetKeyMenuMask(m_mask);
    }
    // A copy would pop the menu context a second time when destroyed.
    CallerMenus(const CallerMenus&) = delete;
    CallerMenus& operator=(const CallerMenus&) = delete;

private:
    bool m_active;
    const MenuRecord* m_slots[kListEditorMenuCount] = {};
    std::int16_t m_modes[6] = {};
    std::uint16_t m_mask = 0;
};

// False on both name rows and on the empty row after the last element, so for an empty list it is
// false everywhere.
bool OnElement(const ListEditorState* s)
{
    return s->cursorRow >= 1 && s->cursorRow <= s->count;
}

// An empty list gives row 1; a full one stays on 999, where no empty row follows.
int RowAfterLast(const ListEditorState* s)
{
    return std::min(s->count + 1, kListEditorLastRow);
}

// The name row 0 stands above the sub-name row -1 on screen, so the row numbers do not run in
// order: from element 1 the cursor goes to -1, then 0, then wraps to the row after the last
// element.
void MoveUp(ListEditorState* s)
{
    switch (s->cursorRow) {
    case -1: s->cursorRow = 0; break;
    case 1: s->cursorRow = ListEditorSubNameShown() ? -1 : 0; break;
    case 0: {
        // With 10 elements and four data rows the cursor goes to 11 and the top row to 11 - 4 + 1
        // = 8.
        s->cursorRow = RowAfterLast(s);
        // Shown at the bottom of the rows.
        s->topRow = std::max(1, s->cursorRow - ListEditorDataRows(s->bottom) + 1);
        break;
    }
    default: --s->cursorRow; break;
    }
}

void MoveDown(ListEditorState* s)
{
    switch (s->cursorRow) {
    case -1: s->cursorRow = 1; break;
    case 0: s->cursorRow = ListEditorSubNameShown() ? -1 : 1; break;
    default:
        // The cursor may step onto the empty row after the last element but no further; from
        // there, or from 999, it wraps to the name row.
        if (s->cursorRow <= s->count && s->cursorRow < kListEditorLastRow) {
            ++s->cursorRow;
        } else {
            s->cursorRow = 0;
            s->topRow = 1;
        }
        break;
    }
}

// Stops at lists 1 and 26 without wrapping. The window of four slides only as far as needed: from
// lists 1-4, a step to list 5 makes list 2 the leftmost, and list 26 makes it 23.
void MoveAcross(ListEditorState* s, int step)
{
    const int list = s->currentList + step;
    if (list < 1 || list > kListCount)
        return;
    s->currentList = list;
    if (list < s->leftList)
        s->leftList = list;
    if (list > s->leftList + kShownLists - 1)
        s->leftList = list - kShownLists + 1;
    // The new list's size is read before the cursor is limited by it: going from row 50 to a list
    // of three elements lands on row 4. The name rows are below the limit and stay.
    s->count = ListGetSize(0, list);
    s->cursorRow = std::min(s->cursorRow, RowAfterLast(s));
}

void DeleteAtCursor(ListEditorState* s)
{
    if (s->cursorRow == -1) {
        ListClearSubName(0, s->currentList);
        return;
    }
    if (!OnElement(s))
        return;
    const bool last = s->cursorRow == s->count;
    if (ListDeleteElement(0, s->currentList, s->cursorRow) != 0) {
        ShowErrorBox(kErrMemory);
        return;
    }
    // Deleting element 5 of 5 moves the cursor to 4, the new last element, instead of leaving it
    // on the empty row. Row 1 stays, as the row above it is a name row.
    if (last && s->cursorRow > 1)
        --s->cursorRow;
}

void InsertAtCursor(const ListEditorState* s)
{
    if (!OnElement(s) || s->count >= kListEditorLastRow)
        return;
    // The new element is zero in both parts. The count in the state is still the old one here;
    // ClampListEditor reads it again after the key.
    complex_bcd zero = {};
    RealZero(&zero.re);
    RealZero(&zero.im);
    if (ListInsertElement(0, s->currentList, s->cursorRow, &zero) != 0)
        ShowErrorBox(kErrMemory);
}

void Quit(ListEditorState* s)
{
    ResetListEditorCursor(s);
}

// Turns the outcome of a graph or calculation screen into editor state. graphHeld then decides
// which shift menu set the main loop selects and whether the graph-text key does anything.
void GraphCalc(ListEditorState* s, int command, int direct)
{
    switch (StatGraphCalcMenu(command, direct)) {
    case kStatFlowGraphKept: s->graphHeld = 1; break;
    case kStatFlowBack: s->graphHeld = 0; break;
    case kStatFlowDropMenus:
        s->graphHeld = 0;
        MenuDropSubmenus();
        break;
    case kStatFlowQuit: ResetListEditorCursor(s); break;
    default: break;
    }
}

// The held graph is given up before the test runs, whatever its outcome. QUIT from a test puts the
// cursor back to the start but does not end the editor.
void TestCommand(ListEditorState* s, int command)
{
    MenuDropSubmenus();
    s->graphHeld = 0;
    if (StatTestDispatch(command) == kScreenQuit)
        ResetListEditorCursor(s);
}

void Reformat(ListEditorState* s, int key)
{
    if (!OnElement(s))
        return;
    complex_bcd value = {};
    if (ListGetElement(0, s->currentList, s->cursorRow, &value) != 0)
        return;
    // Without keepBottom the next DrawListEditor would replace this text with the default format.
    FormatBottomForKey(&value, key, s->bottom);
    s->keepBottom = true;
}

void Setup(ListEditorState* s)
{
    std::int32_t changed = 0;
    SetupScreen("@STAT", &changed);
    if (changed != 0)
        s->graphHeld = 0;
}

// The cell editor's end, as the editor takes it: 1 when it was QUIT.
bool CellEdit(ListEditorState* s, bool typed, int key)
{
    return EditListCell(typed, key, s) == kScreenQuit;
}

// Keys that leave a re-formatted bottom text standing.
bool KeepsBottom(int key)
{
    return key == 0 || IsBottomFormatKey(key) || key == KEY_CTRL_SETUP || key == KEY_CTRL_VWINDOW ||
           key == KEY_CTRL_EXIT;
}

bool IsTestCommand(int key)
{
    return key >= kCmdTestFirst && key <= kCmdTestLast && key != kCmdNoTest;
}

} // namespace
} // namespace list_editor

// A non-zero first wins over the sub-mode: (1, 0) opens the full editor, (0, 0) draws the graphs
// first and (0, 3) opens the reduced one.
int StatEntry(int first, std::uint16_t subMode)
{
    int mode = kListEditorReduced;
    if (first != 0 || subMode == 1)
        mode = kListEditorFull;
    else if (subMode == 0)
        mode = kListEditorDrawFirst;
    return StatListMain(first, mode);
}

int OpenListEditor()
{
    return StatListMain(0, kListEditorForCaller);
}

int StatListMain(int /*first*/, int mode)
{
    using namespace list_editor;
    // Must stand before InitListEditorMenus, which registers over the slots saved here. Its
    // destructor gives them back on any way out.
    const CallerMenus caller(mode == kListEditorForCaller);
    ListEditorState s = {};
    // Set before the reset below, which reads the mode to decide whether the menu stack may go
    // back to its base.
    s.mode = mode;
    InitListEditorMenus(mode);
    ResetListEditorCursor(&s);
    if (mode == kListEditorDrawFirst)
        GraphCalc(&s, kCmdSelect, 1);
    for (;;) {
        // Selected again on each pass, since any key may have changed graphHeld.
        SetShiftMenuSet(s.graphHeld != 0 ? kShiftSetGraphHeld : kShiftSetEditor);
        DrawListEditor(&s);
        DrawMenuBar();
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        const int result = ListEditorKey(&s, character, key);
        if (result != 0)
            return result;
    }
}

void ResetListEditorCursor(ListEditorState* s)
{
    s->leftList = 1;
    s->currentList = 1;
    s->topRow = 1;
    s->cursorRow = 1;
    s->graphHeld = 0;
    s->keepBottom = false;
    s->bottom[0] = '\0';
    // Remembered so that ClampListEditor can tell when another list file has been chosen.
    s->listFile = SetupGet(SETUP_LIST_FILE);
    s->count = ListGetSize(0, 1);
    if (s->mode != kListEditorForCaller)
        MenuResetToBase();
}

bool ListEditorSubNameShown()
{
    return SetupGet(kSetupSubName) == 0;
}

int ListEditorDataRows(const char* bottom)
{
    const int rows = ListEditorSubNameShown() ? 4 : 5;
    // A bottom text that takes a row from the grid costs one data row: 4 becomes 3 with the
    // sub-name row, 5 becomes 4 without it.
    return MatGridRowsFor(bottom) < kGridRows ? rows - 1 : rows;
}

void ClampListEditor(ListEditorState* s)
{
    // The cursor belongs to the lists of the old file, so it starts again. The reset stores the
    // new number, so this happens once per change.
    if (SetupGet(SETUP_LIST_FILE) != s->listFile)
        ResetListEditorCursor(s);
    const bool subName = ListEditorSubNameShown();
    if (!subName && s->cursorRow == -1)
        s->cursorRow = 1;
    s->count = ListGetSize(0, s->currentList);
    s->cursorRow = std::min(s->cursorRow, list_editor::RowAfterLast(s));
    const int rows = ListEditorDataRows(s->bottom);
    // At these limits element 999 fills the last data row: 996 + 4 - 1 and 995 + 5 - 1 are both
    // 999.
    s->topRow = std::clamp(s->topRow, 1, subName ? kListEditorTopLimitSubName : kListEditorTopLimit);
    if (s->cursorRow >= 1) {
        if (s->cursorRow < s->topRow)
            s->topRow = s->cursorRow;
        // Scrolls just far enough to show the cursor: top row 1 with four rows and the cursor on 5
        // gives top row 2. It runs after the limit above, so with only three rows a cursor on 999
        // can still take the top row to 997.
        if (s->cursorRow > s->topRow + rows - 1)
            s->topRow = s->cursorRow - rows + 1;
    }
}

void ListEditorBottomText(const ListEditorState* s, char* out)
{
    out[0] = '\0';
    if (s->cursorRow == -1) {
        TokByte name[kListSubNameBuffer] = {};
        ListGetSubName(0, s->currentList, name);
        char field[TokenFieldBytes(list_editor::kSubNameField)] = {};
        TokensToField(name, field, list_editor::kSubNameField);
        // Trailing blanks to the front: the name stands right-aligned.
        std::size_t length = std::strlen(field);
        std::size_t blanks = 0;
        // The length test ends the loop on an all-blank field before the index falls below 0.
        while (blanks < length && field[length - 1 - blanks] == ' ')
            ++blanks;
        std::memset(out, ' ', blanks);
        std::memcpy(out + blanks, field, length - blanks);
        out[length] = '\0';
        return;
    }
    if (!list_editor::OnElement(s))
        return;
    complex_bcd value = {};
    if (ListGetElement(0, s->currentList, s->cursorRow, &value) != 0)
        std::strcpy(out, "Mem ERROR");
    else
        FormatValueDefault(&value, out);
}

int ListEditorKey(ListEditorState* s, bool character, int key)
{
    using namespace list_editor;
    if (!character && !KeepsBottom(key))
        s->keepBottom = false;
    bool quit = false;
    // Characters are tested first because their codes overlap the commands: a typed 'A' is 65,
    // which as a command would start a test.
    if (character) {
        s->keepBottom = false;
        if (static_cast<unsigned>(key) != kIgnoredNewline && static_cast<unsigned>(key) != kIgnoredArrow)
            quit = CellEdit(s, true, key);
    } else if (key >= kCmdGraphFirst && key <= kCmdGraphLast) {
        GraphCalc(s, key, 0);
    } else if (IsTestCommand(key)) {
        TestCommand(s, key);
    } else if (IsBottomFormatKey(key)) {
        Reformat(s, key);
    } else {
        switch (key) {
        case KEY_CTRL_UP: MoveUp(s); break;
        case KEY_CTRL_DOWN: MoveDown(s); break;
        case KEY_CTRL_LEFT: MoveAcross(s, -1); break;
        case KEY_CTRL_RIGHT: MoveAcross(s, 1); break;
        case KEY_CTRL_DEL:
        case kCmdDelete: DeleteAtCursor(s); break;
        case kCmdDeleteAll: quit = DeleteListPrompt(s) == kScreenQuit; break;
        case kCmdInsert: InsertAtCursor(s); break;
        case kCmdEdit:
            // The edit command needs something to edit, a sub-name or an existing element; a typed
            // character opens the cell editor on any row.
            if (s->cursorRow == -1 || OnElement(s))
                quit = CellEdit(s, false, 0);
            break;
        case KEY_CTRL_XTT:
            quit = CellEdit(s, true, s->cursorRow == -1 ? 'X' : static_cast<int>(SetupGraphVariable()));
            break;
        case kCmdSortAscending:
        case kCmdSortDescending: quit = SortListsPrompt(key) == kScreenQuit; break;
        case kCmdTop:
            s->cursorRow = 1;
            s->topRow = 1;
            break;
        // Only the cursor is set; ClampListEditor below brings the top row along.
        case kCmdBottom: s->cursorRow = RowAfterLast(s); break;
        case KEY_CTRL_FMEM_LIST:
            if (FuncMemoryListPopup() == FMEM_LIST_INSERT)
                quit = CellEdit(s, true, static_cast<int>(kFMemToken));
            break;
        case KEY_CTRL_VWINDOW: ViewWindowScreen(VWIN_KIND_SINGLE); break;
        case KEY_CTRL_SETUP: Setup(s); break;
        case KEY_CTRL_GRAPH_TEXT:
            if (s->graphHeld != 0)
                GraphCalc(s, 0, 0);
            break;
        case KEY_CTRL_QUIT: quit = true; break;
        case KEY_CTRL_EXIT:
            if (s->mode == kListEditorForCaller)
                return kScreenExit;
            break;
        default: break;
        }
    }
    // Outside mode 10 QUIT only returns to list 1 and the base menu, and the editor runs on.
    if (quit) {
        Quit(s);
        if (s->mode == kListEditorForCaller)
            return kScreenQuit;
    }
    // The handlers leave the count and top row partly stale, so both are put right here before the
    // next draw.
    ClampListEditor(s);
    return 0;
}
