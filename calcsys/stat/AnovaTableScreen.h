// The ANOVA result table: rows A (B, AB) and ERR, columns df, ss, ms, F and
// p, four columns in view at a time, with a cell cursor whose value is shown
// in full on line 7. ERR has no F and no p, and the cursor never reaches them.
#pragma once

#include "calcsys/stat/TestRecords.h"

// 2 QUIT; 3 EXIT, AC or a V-Window/SET UP change; 4 EXE. one is read for
// one factor (howMany 1), two for two factors.
int AnovaTableScreen(int howMany, const OneWayAnovaRecord* one, const TwoWayAnovaRecord* two);

// The table body: columns first..first + 3 of every row, the cursor cell
// (column 1-5, row from 1) reversed.
void AnovaOneWayTable(const OneWayAnovaRecord* results, int firstColumn, int cursorColumn, int cursorRow);
void AnovaTwoWayTable(const TwoWayAnovaRecord* results, int firstColumn, int cursorColumn, int cursorRow);

// The cursor of the table, and its move for a cursor key (rows: 2, 3 or 4).
struct AnovaCursor {
    int row;
    int column;
    int firstColumn;
};
void MoveAnovaCursor(AnovaCursor* cursor, int rows, int key);
