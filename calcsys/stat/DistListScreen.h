// The list result of the discrete distributions computed for a whole list:
// the elements of the answer list in a framed column of five rows, the
// selected one reversed and shown in full on line 7.
#pragma once

// 2 QUIT; 3 EXIT, AC or a V-Window/SET UP change; 4 EXE.
int DistListScreen(int command);

// The frame around the value column for rows first.. of count elements:
// closed at the top when the first row is shown, at the bottom when the
// last is.
void DrawDistListFrame(int firstRow, int count);
// Up to five rows from firstRow on (lines 2-6), and the selected element on line 7.
void DrawDistListRows(int firstRow, int selectedRow, int count);

// The selection's move for a cursor key: wraps at both ends, the last five
// shown after a wrap to the end.
void MoveDistListSelection(int* firstRow, int* selectedRow, int count, int key);
