// The three operations that the GRPH and CALC menus of the list editor and
// the statistics menu of the spreadsheet end in. They return the flow codes
// of the result screens (-21 back, -22 QUIT, -23 a graph kept, -27 back with
// the sub-menus dropped).
#pragma once

#include "calcsys/stat/StatGraphSettings.h"

// One GRPH or CALC menu command of the list editor (0 shows the held graph
// again; 5-9 the graph commands, 10-23 the calculations, 13 SET of CALC).
int StatGraphCalcMenu(int command, int direct);
// Computes calculation `kind` from the list settings (sheet 0) or the sheet
// settings (sheet 1) and shows its result screen.
int RunStatCalc(int kind, int sheet);
// Runs the statistics graph screen with `mode` and maps how it ended.
int RunStatGraph(StatGraphRecord records[kStatGraphRecords], int mode);
