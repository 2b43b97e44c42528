// The statistics setting screens: which of StatGraph1-3 are drawn, how each
// graph is drawn and from which data, and which lists or cell ranges the one-
// and two-variable calculations use. Each screen works in its list form (the
// records of "G_CND" and "C_CND") or, given null for those, in its
// spreadsheet form ("@SG_CND", "@SC_CND"), and writes every change at once;
// a failed write is shown in the error box and the screen goes on.
//
// Results: 0 EXE, -2 EXIT, -1 QUIT (the on/off screen gives -10 for EXE and
// DRAW, which its callers take as "draw now").
#pragma once

#include "calcsys/memory/SheetStore.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatGraphSettings.h"

// The result of the on/off screen's EXE and DRAW.
constexpr int kStatGraphOnOffDraw = -10;

// StatGraph1-3 on or off (F1 On, F2 Off, F6 DRAW).
int StatGraphOnOffScreen(StatGraphRecord list[kStatGraphRecords], SheetStatGraphRecord sheet[kStatGraphRecords]);
// Type, data and marks of StatGraph1-3, working on a copy of the records.
int StatGraphSettingsScreen(StatGraphRecord list[kStatGraphRecords], SheetStatGraphRecord sheet[kStatGraphRecords]);
// The lists or ranges of the one- and two-variable calculations.
int StatCalcSettingsScreen(StatCalcSettings* list, SheetStatCalcSettings* sheet);

// A cell (mode 1), a range (2) or a range or "1" (3) typed after the prompt
// on the line, from the column on. Starts from the cells' text, or empty
// with the typed key (a typed key other than 0-9, A-Z and ':' is returned at
// once). EXE stores a valid text (mode 1 only the first cell) and returns
// EXE; an invalid text shows Syntax ERROR and editing goes on. EXIT and QUIT
// return their key.
int InputCellRange(int mode, bool typed, int key, CellRef* first, CellRef* last, int column, int line,
                   const char* prompt);

// The popup "Select List No.": 0 with a list number 1-26, -1 QUIT, -2 EXIT;
// another number shows Argument ERROR and is asked again.
int InputListNumberPopup(int* number);

// The name of a graph type 1-18 ("" for another), and the line layout 1-5
// of the setting screen (0 for another type).
const char* StatGraphTypeName(int type);
int StatGraphTypeLayout(int type);
