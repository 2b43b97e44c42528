// The statistics application's entry and its list editor: a table of the 26
// lists of the current list file, four at a time, in which the user types
// values and sub-names, inserts, deletes and sorts elements, and from whose
// function-key menus the graph, calculation, test, interval and
// distribution screens are reached.
//
// The editor's state lives in one ListEditorState per run of StatListMain;
// nothing of it is written to an item. Rows: -1 the sub-name row (shown
// while "Sub Name", set-up item 81, is 0), 0 the list-name row, 1-999 the
// elements, the cursor at most one past the list's last element.
//
// Modes of StatListMain: 0 the full editor, 1 the same after drawing the
// graphs that are on once, 2 the editor without the page key back to the
// first menu, 10 the editor for another application (OpenListEditor), which
// alone returns: -1 QUIT, -2 EXIT.
#pragma once

#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/NumberDisplay.h"

#include <cstdint>

enum : int {
    kListEditorFull = 0,
    kListEditorDrawFirst = 1,
    kListEditorReduced = 2,
    kListEditorForCaller = 10,
};

// The menu records 0-22 that the editor registers.
constexpr int kListEditorMenuCount = 23;

// The highest element row and the highest top row with and without the
// sub-name row.
constexpr int kListEditorLastRow = 999;
constexpr int kListEditorTopLimitSubName = 996;
constexpr int kListEditorTopLimit = 995;

// A sub-name read with ListGetSubName: its 8 bytes, the terminator and a
// spare zero, so that a two-byte token cut by the eighth byte still ends
// inside the buffer.
constexpr int kListSubNameBuffer = 10;

// Set-up items the editor reads.
constexpr int kSetupSubName = 81;

struct ListEditorState {
    int mode;
    int leftList;    // leftmost of the four shown lists
    int currentList; // list of the cursor, 1-26
    int topRow;      // element shown in the first data row
    int cursorRow;   // -1 sub-name, 0 name, 1-999 element
    int graphHeld;   // 1: the graph-text toggle shows the last graph again
    int count;       // elements of the current list
    int listFile;    // set-up item 46 when the state was last checked
    bool keepBottom; // the bottom text was re-formatted; kept until the cursor moves
    char bottom[kNumberTextBufferSize];
};

// The application table's entry: first non-zero, or sub-mode 1, opens the
// full editor; sub-mode 0 mode 1; another sub-mode mode 2.
int StatEntry(int first, std::uint16_t subMode);
// The editor for another application; -1 QUIT, -2 EXIT, with the caller's
// menu slots, menu sets and key-menu mask as they were.
int OpenListEditor();
int StatListMain(int first, int mode);

// The constant record n (0-22) of the editor's menus in the mode.
MenuRecord ListEditorMenuRecord(int n, int mode);
// Registers records 0-22 for the mode, pushes the first menu (record 2 as a
// menu context in mode 10, else base menu 2 in mode 2 or 1) and selects the
// option, variable, shift, program and alpha sets 1, 2, 2, 0, 0.
void InitListEditorMenus(int mode);
// The initial state (list 1 on the left and current, rows 1); outside mode
// 10 the menu stack goes back to its base.
void ResetListEditorCursor(ListEditorState* s);

// Whether the sub-name row is shown, and the data rows shown under the
// bottom text.
bool ListEditorSubNameShown();
int ListEditorDataRows(const char* bottom);
// The top-row, cursor-row and count rules after a key (count re-read).
void ClampListEditor(ListEditorState* s);
// The bottom text of the cursor cell.
void ListEditorBottomText(const ListEditorState* s, char* out);
// One key or menu command of the editor; returns 0 to go on, or the
// editor's result in mode 10 (-1, -2).
int ListEditorKey(ListEditorState* s, bool character, int key);

void DrawListEditor(ListEditorState* s);
void DrawListEditorGrid(int rows, bool subNameRow);

// The one-line editor of the bottom row, started with a typed key (typed
// true) or from the cell's value or sub-name. 0 stored, -6 empty line, -2
// EXIT, -1 QUIT.
int EditListCell(bool typed, int key, ListEditorState* s);
// "Delete List?": 0 deleted, -2 cancelled, -1 QUIT.
int DeleteListPrompt(ListEditorState* s);
// Command 26 ascending, 27 descending: 0 sorted (or an error shown), -2
// EXIT, -1 QUIT.
int SortListsPrompt(int command);
