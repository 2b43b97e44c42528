// The spreadsheet engine between the evaluator and the cell store: the
// value of a referenced cell (its formula worked out first, depth first),
// the six range functions, circular references, and the recalculation of a
// whole sheet. Dependency chains deeper than one evaluation may nest are
// worked out by restarts: the evaluation that runs short records the cell it
// could not enter, unwinds with Memory ERROR, and the cell is tried again
// after the recorded cell has been worked out from the top.
//
// Every cell is one of the current sheet (SheetEvalSheetName). Cell states:
// 0 not worked out in this pass, 1 being worked out, 16 worked out.
#pragma once

#include "calcsys/apps/spreadsheet/SheetEvalState.h"
#include "calcsys/eval/SheetCells.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

constexpr int kSheetStateIdle = 0;
constexpr int kSheetStateBusy = 1;
constexpr int kSheetStateDone = 16;

// EvalCellReference and CellRangeFunction, which the evaluator calls for a
// cell reference and a range function, are declared in
// calcsys/eval/SheetCells.h and defined here.

// EvalCellReference for one cell of a range, under the nesting guard.
bool EvalRangeCell(CellRef cell, complex_bcd* result);

// Works out one formula cell from its text after "=" and stores the result
// in the cell (mode 0 as a statement, 1 as an expression). 0, or 4 when the
// cell could not be written.
int EvalFormulaText(const TokByte* text, complex_bcd* result, CellRef cell, int mode);

// Reads [$]letter[$]digits at the read position: 1 with the cell, else the
// error box for Syntax ERROR and 0.
int ParseCellReference(CellRef* cell, const TokByte** readPos);

// Reads the cell's formula and works it out by EvalFormulaText.
void EvalCellFormula(complex_bcd* result, CellRef cell, int mode);

// Works out a formula cell from the top: a cell put off when the stack is
// short at its start, and restarts until the cell ends without one.
void EvalFormulaCell(complex_bcd* result, CellRef cell, int mode);

// Works out every formula cell of the current sheet; the first error (0 none).
std::uint32_t RecalcSheet(int mode);
