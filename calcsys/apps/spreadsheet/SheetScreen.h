// The spreadsheet application's screen state and the calls its screens make
// into one another: the sheet screen (main loop, drawing, Go To, the header
// mode) dispatches to the cell editor and the range commands, and to the
// file, transfer and statistics dialogs; the editor and the commands redraw
// the sheet through the drawing calls.
#pragma once

#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/SheetStore.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/shell/FunctionKeyMenus.h"

#include <cstdint>

// The sheet view: a window of 4 columns by 5 rows over the 26 x 999 cells.
struct SheetCursor {
    std::int16_t visibleRows;     // 5
    std::int16_t leftColumn;      // first column shown, 1-23
    std::int16_t topRow;          // first row shown, 1-995
    std::int16_t cursorColumn;    // 1-26; 0 on the row numbers (whole-row mode)
    std::int16_t cursorRow;       // 1-999; 0 on the column letters (whole-column mode)
    std::int16_t cursorShown;     // 1: the cursor cell is inverted and described on line 7
    std::int16_t anchorColumn;    // where the selection started
    std::int16_t anchorRow;
    std::int16_t endColumn;       // the moving corner (follows the cursor)
    std::int16_t endRow;
    std::int16_t selectionActive; // 1 while a range is selected
    std::int16_t markFirstColumn; // the range framed on the screen (the CUT/COPY source)
    std::int16_t markFirstRow;
    std::int16_t markLastColumn;
    std::int16_t markLastRow;
    std::int16_t markShown;       // 1 while the marked range is framed
};

constexpr int kSheetShownColumns = 4;
constexpr int kSheetShownRows = 5;

// ---- The sheet screen ----

// The application's entry in the application table; ignores both arguments
// and never returns (the manager's MENU key leaves it).
int SpreadsheetMain(int first, std::uint16_t subMode);
// The window follows the cursor by one column or row at a time (row and
// column 0, the headers, leave it where it is).
void FollowSheetCursor(SheetCursor* cursor);
// Window and cursor back to A1, nothing selected or marked, the base menu.
void ResetSheetCursor(SheetCursor* cursor);
// Frame, headers and cells of the window, then line 7 for the cursor cell.
// lastKey and conversion drive the display-conversion keys on line 7; text
// (at least kSheetLineTextSize bytes) and value keep the converted line.
constexpr int kSheetLineTextSize = 128;
void DrawSheet(const SheetCursor* cursor, int lastKey, int conversion, char* text, complex_bcd* value);
// Line 7 for the header modes and the selection, the marked-range frames and
// the selection block.
void DrawSheetMarks(const SheetCursor* cursor, int selecting);
// The "Go To" popup: 0 done, -2 EXIT, -1 QUIT.
int GoToCell(SheetCursor* cursor, int selecting);
// Whole-row and whole-column mode: -1 on QUIT, 0 when the cursor leaves the headers.
int SheetHeaderMode(SheetCursor* cursor, int* statGraphShown);
// A popup of the sheet screens for the object's lifetime: the screen and the
// F-key block are saved when it opens and put back when it closes; a task
// switch that unwinds through it gives the function keys back.
class SheetPopupScope {
public:
    explicit SheetPopupScope(int size);
    ~SheetPopupScope();
    SheetPopupScope(const SheetPopupScope&) = delete;
    SheetPopupScope& operator=(const SheetPopupScope&) = delete;

private:
    int size_;
    int unwinding_;
};
// A sheet screen's own menus under ids 0.., its key-menu mask and a menu
// context on menu 0, all put back on every way out (a task switch that
// unwinds through the screen included).
class SheetMenuScope {
public:
    SheetMenuScope(const MenuRecord* menus, int count, std::uint16_t mask);
    ~SheetMenuScope();
    SheetMenuScope(const SheetMenuScope&) = delete;
    SheetMenuScope& operator=(const SheetMenuScope&) = delete;

private:
    SavedMenuState saved_;
};
// The statistics command (RunSheetStatistics) of a sheet menu code 28-45;
// -1 for other codes.
int SheetStatisticsCommand(int menuCode);
// The kind RunStatCalc takes for the statistics commands 10 (1VAR), 12
// (2VAR) and 14-23 (the regressions); -1 for other commands.
int SheetStatisticsCalcKind(int command);

// ---- Cell editing and range commands ----

// The formula menus of the cell editor under ids 0-2: 0 the base bar (GRAB,
// "$", ":", "CellIf(", the cell functions, the relations), 1 the cell
// functions, 2 the relations. The FILL text shows them without GRAB.
constexpr int kCellEditGrabCode = 48;
inline constexpr MenuRecord kCellFormulaMenus[3] = {
    {{menu_item::Ctl(971, kCellEditGrabCode), menu_item::Chr(952, '$'), menu_item::Chr(515, ':'),
      menu_item::Chr(516, 0x7FEF /* CellIf( */), menu_item::Sub(124, 1), menu_item::Sub(513, 2)}},
    // CellMin( CellMax( CellMean( CellMedian( CellSum( CellProd(
    {{menu_item::Chr(169, 0x7FEB), menu_item::Chr(170, 0x7FEC), menu_item::Chr(171, 0x7FED),
      menu_item::Chr(434, 0x7FEE), menu_item::Chr(173, 0x7FE9), menu_item::Chr(174, 0x7FEA)}},
    // = (not equal) > < (greater or equal) (less or equal)
    {{menu_item::Chr(548, 0x3D), menu_item::Chr(549, 0x11), menu_item::Chr(550, 0x3E),
      menu_item::Chr(551, 0x3C), menu_item::Chr(552, 0x12), menu_item::Chr(553, 0x10)}},
};

// 1 a number or expression, 2 a formula ("="), 3 a string (a quote or an apostrophe).
int ClassifyCellInput(const TokByte* text);
// The one-line cell editor on line 7: 0 committed (or an empty EXE), -2 EXIT, -1 QUIT.
// startedByCharacter 1: the line starts with firstKey inserted; 0: CELL, the
// cell's content loaded (cellFlags are the cell's flags, SheetGetFlags).
int EditCell(int startedByCharacter, int firstKey, SheetCursor* cursor, int cellFlags);
// The reference pointer of the cell editor: a second cursor walks the sheet
// and EXE or SET inserts its cell (or range) into the edit line at the
// position. 0 back to the line, -1 QUIT.
int GrabReference(const SheetCursor* cursor, TokByte* text, int* scroll, int* position);
// Paste mode. source: 1 the cursor cell, 2 the whole row or column at the
// cursor, 3 the selection; mode 1 copy, 2 cut. -12 after a cut was pasted or
// after Break, -2 EXIT, -1 QUIT; error receives the last error shown.
int PasteMode(SheetCursor* cursor, int source, int mode, int* error);
// Copies (1), cuts (2) or copies formulas only (3) the block first..last to
// target. 0, 1 Break, 4 Memory (nothing changed).
int CopyBlock(CellRef target, CellRef first, CellRef last, int mode);
// Fills the range with the text (a value, "=formula" or a string). 0 or an error number.
int FillRange(CellRange range, const TokByte* text);
// Inserts count rows before row in every column, formulas rewritten. 0, 4 or 33.
int InsertSheetRows(int row, int count);
// Sorts a one-row or one-column range, 0 ascending, 1 descending. 0 or an error number.
int SortRange(CellRange range, int descending);
// The sequence dialog (SEQ) from the start cell: 0 done, -2 EXIT, -1 QUIT.
int SequenceDialog(CellRef start);
// CLR: every cell of the range loses value, string and formula.
void ClearSheetRange(CellRange range);
// DEL and INS of whole rows and columns, formulas rewritten; errors are shown
// in the error box. first is the first row or column, count how many.
void DeleteSheetRowsCommand(int first, int count);
void DeleteSheetColumnsCommand(int first, int count);
void InsertSheetRowsCommand(int first, int count);
void InsertSheetColumnsCommand(int first, int count);

// ---- Sheet files, transfers and the statistics hand-off ----

// NEW (mode 0) and SAVE AS (mode 1) name dialog; name receives the new name
// (at least 9 bytes). 0 done, -2 EXIT, -1 QUIT.
int SheetNameDialog(int mode, char* name);
// "Already Exists" / "Overwrite OK?": 0 Yes, -2 No or EXIT, -1 QUIT.
int ConfirmOverwrite(const char* name);
// OPEN: the list of sheets. 0 a sheet was made current, -2 EXIT, -1 QUIT.
int SheetListScreen();
// Sheets of "@SSHEET" whose names do not start with "@".
int CountSheets();
// Up to max names (9 bytes each) from the index-th sheet on; how many were written.
int ListSheetNames(int index, int max, char (*names)[9]);
// "Delete Sheet?": 0 deleted, -2 No or EXIT, -1 QUIT.
int ConfirmDeleteSheet(const char* name);
// STO (kind 1 VAR, 2 LIST, 3 FILE, 4 MAT; recall 0), RCL (recall 1, kinds
// 2-4) and FILL (kind 5). 0 done, -2 EXIT, -1 QUIT.
int TransferDialog(SheetCursor* cursor, int kind, int recall);
// One field of the transfer dialog at (column, line): kind 0 a number of
// at most two digits in 1..maximum, 1 a letter A-Z (1-26), 2 a letter or r
// (27) or theta (28), 3 a token text, 4 a token text with the formula menus.
// firstKey starts it (typed: a character; else right shows the current
// value). 0 done (number or text set), -1 QUIT, -2 EXIT, -6 the first key
// does not fit the kind.
int LineInput(int kind, bool typed, int firstKey, int column, int line, int maximum, int* number, TokByte* text);
// STO of the range into variable, list, list file or matrix `target`. 0 or an error number.
int StoreRange(CellRange range, int kind, int target);
// RCL of list, list file or matrix `source` at the start cell. 0 or an error number.
int RecallIntoSheet(CellRef start, int kind, int source);
// The statistics commands (0 show the held graph again, 5-23 as the sheet's
// menu codes 28-45 map to them) on the range (null: none). The flow code.
int RunSheetStatistics(int command, const CellRange* range);
