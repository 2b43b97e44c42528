// Stand-ins for the spreadsheet screens and commands while they are being
// built. Each answers as its screen does when it is left at once (EXIT) or
// as a command that could not run (Memory ERROR). This file goes away once
// every function below is built.
#include "calcsys/apps/spreadsheet/SheetScreen.h"

#include "calcsys/shell/AppPlaceholders.h"

// ---- The sheet screen ----
int SpreadsheetMain(int first, std::uint16_t subMode) { return ApplicationPlaceholderMain(first, subMode); }
int GoToCell(SheetCursor*, int) { return -2; }
int SheetHeaderMode(SheetCursor*, int*) { return 0; }

// ---- Cell editing and range commands ----

// ---- Sheet files, transfers and the statistics hand-off ----
int SheetNameDialog(int, char*) { return -2; }
int ConfirmOverwrite(const char*) { return -2; }
int SheetListScreen() { return -2; }
int CountSheets() { return 0; }
int ListSheetNames(int, int, char (*)[9]) { return 0; }
int ConfirmDeleteSheet(const char*) { return -2; }
int RunSheetStatistics(int, const CellRange*) { return -21; }
