// The function table: a matrix (35, or 36 for the recursion application;
// mode byte 4 of the context) whose column 1 holds the variable (X, T or
// theta) and whose further columns hold, per tabled function in function-table
// order, its values and, with Derivative on, its slopes:
//
//   Y=          Y                 | Y, dY/dX
//   parametric  Xt, Yt            | Xt, Yt, dX/dT, dY/dT, dY/dX
//   polar       r                 | r, dr/dtheta, dY/dX
//
// At most 255 rows. The view on it is kept in the context: top row t, column
// offset f (screen column c >= 2 shows matrix column f + c - 1), cursor column
// c (1 the variable) and cursor row r (1..4).
#pragma once

#include "calcsys/graph/GraphContext.h"

constexpr int kTableRowsMax = 255;
constexpr int kTableVisibleRows = 4;
// Screen columns of the single screen and of the dual screens.
constexpr int kTableScreenColumns = 4;
constexpr int kTableDualColumns = 2;

// Table row commands of the table menus.
enum : int {
    kTableDeleteRow = 352,
    kTableInsertRow = 353,
    kTableAddRow = 354,
};

// Fills the table matrix anew from the table range (or from the list of SET
// UP item 47) for the functions of the context's table: 0 or an error number
// (the table is then deleted where it was made).
int GenerateFunctionTable(GraphContext* ctx);
// Writes the row's variable and its function cells: 0, or the error of the
// evaluation (or Memory ERROR for a matrix that does not fit the functions),
// after which the table is deleted.
int ComputeTableRow(const oneside_bcd* value, GraphContext* ctx, int row);
// Columns per function: 1, 2 (parametric) or 1 (polar) without Derivative;
// 2, 5, 3 with it.
int TableColumnsPerFunction(std::uint32_t type, int derivative);
// The 0-based index of the function whose cells fill a column counted from
// 0 (the variable column; so matrix column m is passed as m - 1, 1 and up).
int TableColumnFunction(int column, const GraphContext* ctx);

// Moves the cursor for a cursor key over a table of rows rows and columns
// matrix columns; the screen width comes from the arrangement (half screens
// show the variable and one value column).
void TableCursorMove(GraphContext* ctx, int key, int rows, int columns);
// 352 delete the cursor row, 353 insert a copy of it, 354 add a copy below;
// 0, or Memory ERROR when the insertion failed (shown in the error box).
int TableRowCommand(int code, GraphContext* ctx);
// Inserts a row before row and fills it with the cells of the row it pushed
// down: 0 or 4.
int TableInsertRow(int row, int matrix);
// Stores the cells of the column that are not error values into list n of
// the current list file, in row order: 0, or 4 when the list cannot be made.
// A column of error values only stores nothing.
int StoreTableColumnToList(int list, int column, int matrix);
// The point of row for function i of the context's table, in window
// coordinates (polar values turned into X and Y).
void TableRowPoint(int row, oneside_bcd* x, oneside_bcd* y, GraphContext* ctx, int function);
