// The statistics calculations as the user sees them: a calculation computed
// and shown on its scrollable result screen (from the list editor and the
// spreadsheet, from the program command and from the statistics graph
// screen), the copy of a regression formula into a graph function, and the
// calculation for a graph chosen on the graph screen with its regression
// drawn over the graph.
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/stat/StatGraphSettings.h"

// Deletes the result store and the list result, then computes calculation
// kind (9-18 a regression, 20 one-variable, 21 two-variable) from "C_CND"
// (sheet 0) or "@SC_CND" (sheet 1). A failure puts its error into *error
// and gives -2, as does any other kind; with show set the result screen
// follows and its result is returned, else 0.
int CalcAndShow(int kind, int* error, int show, int sheet);
// The result screen of the list editor and the spreadsheet: -12 EXE, -13 AC,
// -2 EXIT, -1 QUIT, -21 after V-Window or a set-up change, -22 QUIT from the
// formula copy (F6, regressions).
int StatResultBrowser(int kind, int* error, int sheet);
// The result screen of the program command, without function keys: -12 EXE,
// -13 AC, -2 EXIT (also a failed switch to the graph screen), -1 QUIT, -21
// after V-Window or a set-up change, -11 for the graph-text key outside
// "@RUNMAT" and "@PROG".
int CalcCommandResultScreen(int kind, int* error);
// The result screen shown from the graph screen: -28 EXE or DRAW (F6), -21
// EXIT, -22 QUIT, -27 after V-Window or a set-up change, -23 the graph-text
// key, -13 AC; F5 copies a regression's formula.
int GraphResultScreen(int kind);

// The kind's title on line 1; the number of result lines of its page (0
// for a kind without one).
int DrawResultTitleLine(int kind);
// Lines 2-7 of a page: six result lines from line first (1 to count - 5) of
// count lines, read from the result store; the regression page is that of
// the kind whose title DrawResultTitleLine drew last.
void DrawOneVarResults(int first, int count);
void DrawTwoVarResults(int first, int count);
void DrawRegressionResults(int first, int count);

// The graph-function list "Graph Func" with Func Type set to Y=: EXE stores
// the formula of the last regression into the chosen function (an error is
// shown) and gives -2; EXIT -2, QUIT -1.
int CopyRegressionFormula(int kind);
// The token text of kind's formula from the coefficients a-e in the result
// store (each as its edit text), zero-terminated: 0, or 4 when a coefficient
// is not stored. out holds at least kRegressionFormulaBytes.
constexpr int kRegressionFormulaBytes = 160;
int RegressionFormulaText(int kind, TokByte* out);
// RegressionFormulaText stored as Y= function n: 0 or an error number.
int BuildRegressionFormula(int kind, int n);

// The CALC of the graph screen: stage 0 computes kind for graph k (its lists
// or ranges become the calculation's), then shows the result screen; any
// other stage only shows it again. 0 after an error (shown), else the result
// screen's code; DRAW draws a regression as StatGraph0 over the graph.
int CalcFromGraph(int stage, int k, int kind, StatGraphRecord records[kStatGraphRecords], GraphContext* ctx);
