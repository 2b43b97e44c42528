// Small pieces the test-mode screens share: printing a text into a run of
// grid cells, the keys that leave a screen, and the cursor movement of the
// row lists.
#pragma once

#include <cstdint>

#include "calcsys/shell/GetKey.h"

namespace test_mode {

// Prints the text from (column, line), filled with blanks up to width cells
// and cut after them.
void PrintCells(int column, int line, const char* text, int width, bool reversed = false);
// Prints a row of the row lists (21 characters, no terminator) on a line.
void PrintRow(int line, const char* row, bool reversed);

inline bool IsExitOrQuit(std::int32_t code) { return code == KEY_CTRL_EXIT || code == KEY_CTRL_QUIT; }
inline bool IsLeaveKey(std::int32_t code) { return IsExitOrQuit(code) || code == KEY_CTRL_AC; }

// Reads keys until EXIT or QUIT.
void WaitExitOrQuit();

// The list cursor: the page's top row and the selected row of rows 0..last.
struct ListCursor {
    int top = 0;
    int selected = 0;
};
// Up: from row 0 at the page's top to the last row (the page then ends with
// it); at the page's top the page moves with the selection.
void ListCursorUp(ListCursor* cursor, int last);
// Down: from the last row back to row 0; the page follows a selection that
// leaves its sixth row.
void ListCursorDown(ListCursor* cursor, int last);

// A name from a row's first eight characters, blanks turned into zeros.
void RowName(const char* row, char name[9]);

// A 16-bit storage path: "\\fls0\" then the name and the extension.
void StoragePath(std::uint16_t* path, const char* name, const char* extension);

} // namespace test_mode
