// The equation application: its entry and top screen, the simultaneous and
// polynomial screens with their shared coefficient grid, and the solver.
//
// Its data are main-memory items only: the matrices SIMLCOEF (n rows of n
// coefficients and a constant), SIMLRSLT (the solutions), POLYCOEF (one row
// of degree + 1 coefficients), POLYRSLT (the roots) and POLYMULT (their
// multiplicities), numbered as EquationFrontEnds.h gives them; EQU_SOLV and
// EQSLVLMT belong to the solver.
//
// The grid: at most 4 rows by 4 columns of cells, cell (r, c) of the window
// at small-font pixel (28c + 17, 8r + 18), column headers on pixel row 8,
// the line under them on pixel row 14, brackets at both sides, and the full
// value of the current cell right-aligned on text line 7 (lines 6 and 7 for
// a two-line text).
//
// Screens return key codes: 30029 QUIT, 30002 EXIT, a menu code, or 0xFFFF
// when the solving failed and its error was shown.
#pragma once

#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

constexpr int kEquationFormBytes = 26;
constexpr int kEquationWindow = 4;
constexpr int kEquationSolveFailed = 0xFFFF;
constexpr int kEquationMostUnknowns = 6;
constexpr int kEquationFewestUnknowns = 2;

// The application table's entry (first start flag, sub-mode); never returns
// by itself: the application manager leaves it.
int EquationMain(int first, std::uint16_t subMode);
void EquationTopScreen();

// The equation-form header of a form number: 2-6 unknowns, or 102 and 103
// for the polynomial of degree 2 and 3; null for any other number.
const std::uint8_t* EquationFormEntry(int form);

// The state of one coefficient or result grid.
struct CoefficientGrid {
    int matrix;         // 30-33
    int n;              // unknowns, or the degree
    int rows;           // rows and columns of the matrix as shown
    int columns;
    int row;            // current cell, from 0
    int column;
    int top;            // first shown row and column, from 0
    int left;
    int visibleRows;
    int visibleColumns;
    bool complex;       // result cells shown 14 columns wide
    complex_bcd cells[kEquationWindow][kEquationWindow];
};

// Fills up to 4 x 4 cells with the elements (top + r + 1, left + c + 1);
// 1, or 0 when an element cannot be read.
int LoadCoefficientWindow(int matrix, complex_bcd cells[kEquationWindow][kEquationWindow], int top, int left,
                          int rows, int columns);
// Matrix 32: the form of n unknowns; matrix 30: the form of degree n.
void DrawEquationForm(int matrix, int n);
void DrawMatrixHeaders(int matrix, int n, int top, int left, int lastVisibleRow, int lastVisibleColumn);
// Moves the window to the cursor, draws headers, cells, brackets and the
// current value in the key's form. 1 drawn, 0 when an element could not be
// read.
int DrawCoefficientGrid(CoefficientGrid* grid, int key);
void DrawCoefficientCell(int matrix, const complex_bcd* cell, int row, int column, int style, bool complex);
// 1 when the text took two lines.
int ShowCurrentCellValue(const complex_bcd* value, int matrix, int n, int visibleRows, int key);
// 1 with columns kept at 2 (or a one-column matrix with some imaginary
// part), 0 with columns 1, 0xFF when an element cannot be read.
int ResultHasImaginary(int matrix, int rows, int* columns);
// 1 yes (F1), 0 no (EXIT, F6, QUIT).
int ConfirmDeleteCoefficients();
int ConfirmDeleteFormula();
void DrawHeaderUnderline(int visibleColumns, bool complex);
void DrawCoefficientBrackets(const CoefficientGrid* grid);
void DrawResultBrackets(const CoefficientGrid* grid);
void DrawPolynomialBrackets(const CoefficientGrid* grid);
// 1 for the memory codes 0-2; otherwise Memory ERROR is shown and 0 given.
int CheckMemoryCode(int code);
// 0, or the error of an error value (shown in the error box).
int ShowValueError(const complex_bcd* value);

// The cursor keys of a grid: right and left run along the rows and wrap to
// the next and previous row (the last cell to the first), up and down wrap
// from the last row to the first; the window follows.
void MoveGridCursor(CoefficientGrid* grid, int key);

// Simultaneous equations.
int SimultaneousMain();
int CoefficientEditor(int* n);
int SimultaneousSolutionScreen(int n);

// Polynomial equations.
int PolynomialMain();
int PolynomialCoefficientEditor(int* degree);
int PolynomialSolutionScreen(int degree);
void ShowRootMultiplicity(int lastVisibleRow, int top, bool complex);

// The solver. The equation buffer holds 255 token bytes and a terminator;
// the rows after the equation are its letters in order of first appearance
// (A-Z, r, theta), then 'l' (Lower) and 'u' (Upper).
constexpr int kSolverEquationBytes = 256;
constexpr int kSolverRowLimit = 32;
int EquationSolverScreen();
// 0, 2 (Syntax ERROR: a two-byte token, a byte outside the solver's set, two
// "=") or 20 (No Variable ERROR); rows and count only on success.
int ParseSolverEquation(const TokByte* equation, unsigned char* rows, int* count);
void DrawSolverRows(int* offset, int* row, const unsigned char* rows, int count, const TokByte* equation, int key);
void MakeSolverVariablesReal(const unsigned char* rows, int count);
// 30004 with the function's text in the buffer (256 bytes), 30002, 30029.
int SolverRecallFunction(TokByte* buffer);
// 1 back to the solver screen, 0 QUIT.
int SolverResultScreen(const TokByte* equation, unsigned letter);
