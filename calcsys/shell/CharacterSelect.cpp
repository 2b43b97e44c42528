// The character select popup: the grid of a character set, its cursor and
// view, and the remembered current set.
#include "calcsys/shell/TextLines.h"
#include "calcsys/shell/CatalogPopup.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/OverlaySupport.h"
#include "calcsys/shell/TextGrid.h"

namespace character_select {
namespace {

// Lets the user pick a character from a grid of 19 columns and six visible rows. The popup draws
// the title once, then a key loop redraws the grid, moves a GridCursor and lets the view follow
// it. F1 to F4 change the set in place. The set number is the one piece of state that outlives the
// popup, and the loop reads it when it starts.
constexpr int kTitle = 600;
constexpr int kGridColumns = 19;
constexpr int kGridRows = 6;
constexpr int kFirstGridLine = 2;
constexpr int kFirstSetCode = 1; // F1..F4 give the codes 1..4

// Kept within 0 to 3 by both places that take a number, the setter and the key loop, because
// CharacterSet gives null for anything else.
int g_currentSet = 0;

// F1 to F4 choose the sets; F5 and F6 stay empty.
const MenuRecord kSetMenu = {{
    {120, MENU_ACTION_CONTROL, 1},
    {308, MENU_ACTION_CONTROL, 2},
    {674, MENU_ACTION_CONTROL, 3},
    {307, MENU_ACTION_CONTROL, 4},
    {0, 0, 0},
    {0, 0, 0},
}};

void PrintCode(std::uint32_t code, bool reversed)
{
    // Room for a two-byte code and a terminator; the zero fill ends the string for either code
    // length.
    char text[3] = {};
    char* end = text;
    AppendCharCode(end, code);
    PrintCharMode(text, reversed ? PRINT_REVERSE : 0);
}

// The selection over entries 0..last and the first grid row shown.
struct GridCursor {
    int selected = 0;
    int last = 0;
    int viewRow = 0;

    static int Row(int entry) { return entry / kGridColumns; }

    // Needs a set with at least one entry, since last is the count less one and the moves wrap
    // between 0 and last.
    void Reset(int count)
    {
        last = count - 1;
        selected = 0;
        viewRow = 0;
    }
    void Right() { selected = selected == last ? 0 : selected + 1; }
    void Left() { selected = selected == 0 ? last : selected - 1; }
    // Keeps the column when the row below has an entry there. With last = 100 the bottom row holds
    // 95 to 100: from 80 the selection goes to 99; from 90 it would pass the end (109), so it goes
    // to 100; from 97, already in the bottom row, it wraps to 0.
    void Down()
    {
        if (selected + kGridColumns <= last)
            selected += kGridColumns;
        else
            selected = Row(selected) == Row(last) ? 0 : last;
    }
    // From anywhere in the first row the selection goes to the very last entry, whatever the
    // column; elsewhere it stays in its column.
    void Up() { selected = selected < kGridColumns ? last : selected - kGridColumns; }
    // The view follows a selection that leaves it: a set of seven rows
    // shows rows 2 to 7 once the selection enters row 7 and rows 1 to 6
    // again once it enters row 1.
    void FollowSelection()
    {
        // A selection inside the six shown rows leaves viewRow alone, so the grid scrolls only at
        // its edges.
        const int row = Row(selected);
        if (row < viewRow)
            viewRow = row;
        else if (row >= viewRow + kGridRows)
            viewRow = row - kGridRows + 1;
    }
};

std::uint32_t RunCharacterSelect()
{
    const CharacterSetEntry* set = CharacterSet(g_currentSet);
    GridCursor grid;
    grid.Reset(CharacterSetCount(set));
    for (;;) {
        DrawMenuBar();
        CharacterGridDraw(grid.viewRow * kGridColumns, grid.selected, set, grid.last);
        std::int32_t code = 0;
        // Character keys do nothing here but cause a redraw.
        if (GetKey(&code) == 1)
            continue;
        switch (code) {
        case KEY_CTRL_EXE: return set[grid.selected].code;
        case KEY_CTRL_EXIT:
        case KEY_CTRL_AC:
        case KEY_CTRL_QUIT: return 0;
        case KEY_CTRL_RIGHT: grid.Right(); break;
        case KEY_CTRL_LEFT: grid.Left(); break;
        case KEY_CTRL_DOWN: grid.Down(); break;
        case KEY_CTRL_UP: grid.Up(); break;
        default:
            // Code 3, for example, selects set 2. The set is remembered at once, so it stays
            // current even if the user then leaves without choosing. The cursor starts over
            // because the old selection may lie beyond the end of a shorter set.
            if (code >= kFirstSetCode && code < kFirstSetCode + kCharacterSetCount) {
                g_currentSet = code - kFirstSetCode;
                set = CharacterSet(g_currentSet);
                grid.Reset(CharacterSetCount(set));
            }
            break;
        }
        grid.FollowSelection();
    }
}

} // namespace
} // namespace character_select

int GetCurrentCharacterSet()
{
    return character_select::g_currentSet;
}

void SetCurrentCharacterSet(int set)
{
    // A number out of range is ignored and the current set stays.
    if (set >= 0 && set < kCharacterSetCount)
        character_select::g_currentSet = set;
}

void CharacterSetReset()
{
    character_select::g_currentSet = 0;
}

void CharacterGridDraw(int first, int selected, const CharacterSetEntry* set, int last)
{
    ClearTextLines(character_select::kFirstGridLine, character_select::kFirstGridLine + character_select::kGridRows - 1);
    int entry = first;
    // Both loops test the entry, so drawing stops in the middle of a row when the set ends there.
    for (int line = character_select::kFirstGridLine; line < character_select::kFirstGridLine + character_select::kGridRows && entry <= last; ++line) {
        for (int column = 2; column < 2 + character_select::kGridColumns && entry <= last; ++column, ++entry) {
            LocateText(column, line);
            const bool reversed = entry == selected;
            // The display text replaces the code on the screen only; choosing the entry still
            // returns its code.
            if (set[entry].display[0] != '\0')
                PrintCharMode(set[entry].display, reversed ? PRINT_REVERSE : 0);
            else
                character_select::PrintCode(set[entry].code, reversed);
        }
    }
}

std::uint32_t CharacterSelectPopup()
{
    const PickerOverlay picker = OpenPickerOverlay(0, &character_select::kSetMenu);
    ClearTextLines(1, 7);
    char title[kMessageBufferBytes] = "";
    GetMessage(character_select::kTitle, title);
    LocateText(1, 1);
    PrintTextWidth(title, kTextColumns);
    const std::uint32_t result = character_select::RunCharacterSelect();
    ClosePickerOverlay(picker);
    return result;
}
