// The four elementary row operations on a matrix in main memory, their entry
// points for the program commands and the matrix editor's dialog.
//
//   code 11  swap:           row m <-> row n
//   code 12  scale:          k x row m          -> row m
//   code 13  scale and add:  k x row m + row n  -> row n
//   code 14  add:            row m + row n      -> row n
//
// Results are 0 or a calculator error number: 4 when the matrix does not
// exist or a store fails, 9 for a row number outside 1..rows, or the
// arithmetic error of the value layer. A first pass computes every new
// element without storing anything and stops at the first error, so a failed
// operation leaves the matrix as it was; the second pass stores the
// noise-cleaned elements.
#pragma once

#include "calcsys/eval/apps/MatrixGrid.h"
#include "calcsys/numbers/ValueCell.h"

enum : int {
    kRowOpSwap = 11,
    kRowOpScale = 12,
    kRowOpScaleAdd = 13,
    kRowOpAdd = 14,
};

// The program entry points name the matrix by letter: 'A'-'Z' Mat A-Z,
// anything else Mat Ans.
int MatRowScale(int letter, const complex_bcd* k, int m);
int MatRowScaleAdd(int letter, const complex_bcd* k, int m, int n);
// Adds row `first` to row `second`.
int MatRowAdd(int letter, int second, int first);
// Swaps the two rows.
int MatRowSwap(int letter, int second, int first);

// The common entry: the matrix by letter, its size read, every row the
// operation uses checked (scale passes 0 for n), then MatRowApply.
int MatRowOperation(int code, int letter, const complex_bcd* k, int m, int n);
// Performs the operation on the view's matrix (its columns from the view).
int MatRowApply(const MatGridView* view, int code, const complex_bcd* k, int m, int n);

// The editor's dialog for the operation of the code: 0 after the operation
// ran (its result in *result), -2 for EXIT, -1 for QUIT.
int MatRowDialog(int code, const MatGridView* view, int* result);

// The dialog's menu record (F6 runs the operation), registered as menu 6 by
// the matrix editor.
enum : int { kRowDialogMenu = 6, kRowDialogRunCode = 15 };
