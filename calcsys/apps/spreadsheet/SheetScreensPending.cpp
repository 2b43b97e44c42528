// Stand-ins for the spreadsheet screens and commands while they are being
// built. Each answers as its screen does when it is left at once (EXIT) or
// as a command that could not run (Memory ERROR). This file goes away once
// every function below is built.
#include "calcsys/apps/spreadsheet/SheetScreen.h"

// ---- The sheet screen ----

// ---- Cell editing and range commands ----
int ClassifyCellInput(const TokByte*) { return 1; }
int EditCell(int, int, SheetCursor*, int) { return -2; }
int PasteMode(SheetCursor*, int, int, int*) { return -2; }
int CopyBlock(CellRef, CellRef, CellRef, int) { return 4; }
int FillRange(CellRange, const TokByte*) { return 4; }
int InsertSheetRows(int, int) { return 4; }
int SortRange(CellRange, int) { return 4; }
int SequenceDialog(CellRef) { return -2; }
void ClearSheetRange(CellRange) {}
void DeleteSheetRowsCommand(int, int) {}
void DeleteSheetColumnsCommand(int, int) {}
void InsertSheetRowsCommand(int, int) {}
void InsertSheetColumnsCommand(int, int) {}

// ---- Sheet files, transfers and the statistics hand-off ----
int TransferDialog(SheetCursor*, int, int) { return -2; }
int StoreRange(CellRange, int, int) { return 4; }
int RecallIntoSheet(CellRef, int, int) { return 4; }
