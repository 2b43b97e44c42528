// The matrix editor of the run-matrix application: the list of the 27
// matrices Mat A to Mat Z and Mat Ans, where they are created, resized and
// deleted, and the element grid where one matrix is edited, with row and
// column insertion and deletion and the row operations (MatrixRowOps.h).
//
// Matrix numbers: 1-26 Mat A-Z, 0 Mat Ans; in the list Mat Ans is row 27.
// A matrix has 1-255 rows and 1-255 columns and needs rows x columns x 12 +
// 29 bytes of main memory, which must stay below 65536.
#pragma once

#include "calcsys/eval/apps/MatrixGrid.h"

#include <cstdint>

constexpr int kMatListRows = 27;
constexpr int kMatListTextBytes = 49;
constexpr int kMatLargestSize = 255;

// The list screen's state.
struct MatListState {
    std::int32_t firstRow; // first shown row, 1-27
    std::int32_t cursor;   // cursor row, 1-27
    char texts[kMatListRows][kMatListTextBytes];
    std::int32_t rows[kMatListRows];    // 0 x 0 for a matrix that does not exist
    std::int32_t columns[kMatListRows];
};

// The control codes of the editor's menus.
enum : int {
    kMatCodeDelete = 1,
    kMatCodeDeleteAll = 2,
    kMatCodeDimension = 3,
    kMatCodeDeleteRow = 4,
    kMatCodeInsertRow = 5,
    kMatCodeAddRow = 6,
    kMatCodeDeleteColumn = 7,
    kMatCodeInsertColumn = 8,
    kMatCodeAddColumn = 9,
    kMatCodeEdit = 10,
};

// The results of MatElementInput beside kScreenQuit, kScreenExit (cancelled)
// and kScreenNothing (empty).
enum : int {
    kMatInputStored = 0,
    kMatInputCommand = -15,
};

// Runs the editor until its list is left.
void MatrixEditorEntry();

// The list: true with *matrix set to open that matrix in the grid, false when
// the list is left. *matrix negative on the first visit of an editor run
// (cursor on Mat A); later the cursor returns to *matrix with the window from
// *firstRow. *rows and *columns receive the chosen matrix's size.
bool MatListScreen(std::int8_t* matrix, std::int32_t* firstRow, std::int32_t* rows, std::int32_t* columns);
// The row text of list row 1-27 for a matrix of the size (0 x 0: "None").
void MatListRowText(int row, int rows, int columns, char* out);

// The dimension popup's fields and labels: J3's size popup uses the same code
// with its own digit count, limit and texts.
struct MatDimensionLayout {
    int titleMessage;
    const char* rowsLabel;
    const char* columnsLabel;
    int digits; // of each field, at column 9
    int limit;  // the largest value; the smallest is 1
};
extern const MatDimensionLayout kMatDimensionLayout;
// The popup over the screen with the size in *rows and *columns (0 counts as
// 1). firstKey a digit starts the rows field with it (0: no key). 0 with the
// new size after EXE, -1 QUIT, -2 EXIT.
int MatDimensionPopup(const MatDimensionLayout* layout, int* rows, int* columns, int firstKey);
// Gives matrix n the size, zero-filled (the elements are not kept), unless it
// has that size already. 0 on success; otherwise the error box has been
// shown where one is due and the result is 4 (or another code of main memory).
int MatCreateSized(int n, int rows, int columns);

// The element grid of matrix n; its last key.
int MatElementEditor(int n);
// The line input of one element: first-key flag 1 with *key the first
// character (or token), 0 with the line pre-filled with the cursor element.
// See the results above; after kMatInputCommand *key holds the command code.
int MatElementInput(int firstIsCharacter, int* key, MatGridView* view);
// Row and column commands 4-9 on the cursor: 0 done or refused, 4 when the
// main-memory operation failed.
int MatRowColumnCommand(int code, MatGridView* view);
