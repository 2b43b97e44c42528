// The function table's screens: drawing, the key loop, the screens of the
// graph/table application's codes 31 to 34 and 36, the table of a program and
// the pointer on the graph that follows the table rows.
#pragma once

#include "calcsys/graph/GraphContext.h"

// Drawing modes of ShowFunctionTableScreen.
enum : int {
    kTableShowValue = 0,   // cursor and its value on text line 7
    kTableShowCursor = 1,  // cursor only
    kTableShowPlain = 2,   // no cursor
};

// The table with SET UP "Complex Mode" plain while it is drawn.
void ShowFunctionTableScreen(GraphContext* ctx, int mode);
// The header of matrix column column + 1 (0 the variable) at screen position
// position (0..3; 2 and 3 on the right half of a dual screen), underlined.
void ShowTableHeader(int column, int position, GraphContext* ctx);
// Text line 1 for matrix column column: the function's label for a value
// column, the derivative's name for a derivative column, blank for column 1.
void ShowTableColumnTitle(int column, GraphContext* ctx);
// The brackets around shownRows by shownColumns cells of a table of rows by
// columns: the right one only when the last column is shown, the top and
// bottom ends only at the first and the last row.
void DrawTableBrackets(const GraphContext* ctx, int shownRows, int shownColumns, int rows, int columns);

// Screen 31: the table, generated when needed, and its key loop.
int ShowFunctionTable(GraphContext* ctx, int firstKey);
// Screens 32 (plotted) and 33 (connected): the table drawn as a graph.
int DrawTableGraph(int code, GraphContext* ctx, int firstKey);
// Screen 34: the graphs of the table's functions.
int DrawTableFunctionGraphs(GraphContext* ctx, int firstKey);
// Screen 36: the table half of Graph to Table.
int ShowGraphToTableTable(GraphContext* ctx, int firstKey);
// A program's table display: the key typed in it handed back in *key as the
// interpreter's graph display does; 0, 30 (no table functions) or 4 (no table).
int ShowFuncTableFromProgram(int* key);
// The key loop of every table screen.
int FunctionTableKeyLoop(GraphContext* ctx, int firstKey);
// A table key loop's result r as the key the interpreter's graph display
// hands back in *key (other results leave *key as it is).
void TableResultAsKey(int r, int* key);
// "Store In List Memory": 0 when left, else the list number 1..26.
int AskListNumber();
// The table trace of Table+Graph (31064).
int TableTraceLoop(GraphContext* ctx);
// The table screen code for RunGraphTableScreens.
int FunctionTableScreen(int code, GraphContext* ctx, int firstKey);
// The table beside a half-screen graph drawn again without cursor.
void RedrawFunctionTable(GraphContext* ctx);
