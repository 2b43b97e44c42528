// The statement interpreter: runs programs and run lines statement by
// statement, and evaluates single expressions for the editors.
//
// Handlers return 1 to go on and 0 to stop; on 0 the value cell holds an
// error value with the calculator error number.
#pragma once

#include "calcsys/eval/ProgramRunState.h"

// Runs a text. Mode 0: a Prog statement with a quoted program name, depth
// from 0 (program application). Mode 1: a run line at depth 1 whose context
// is the state's program name (run-matrix screen). 1 when the text ran to its
// end (also after Stop), 0 on an error or Break.
int RunProgramLines(const TokByte** readPos, int mode, complex_bcd* result, ProgramRunState* state);

// Evaluates one expression that fills the whole text. Mode 1 any value, 2 a
// real or complex number, 3 a real number with assignment or Ans storage, 4 as
// 1, 5 a number with assignment, turned into a decimal. 1 on success.
int EvaluateStatement(const TokByte** readPos, int mode, complex_bcd* result);
// EvaluateStatement for a value the user typed into an input screen (a
// statistics input, a list or matrix cell, a coefficient, a financial field,
// a setting): its decimal numbers keep every digit typed, where the run line
// cleans their rounding noise. Only while it evaluates: a number read in
// another context during a key wait is cleaned as ever.
int EvaluateTypedEntry(const TokByte** readPos, int mode, complex_bcd* result);

// The statement class (0..99) of the token at the position; 0x7F34-0x7F36 are
// stepped over first.
int GetStatementClass(const TokByte** readPos);

int DispatchStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                      ProgramLevel* levels);

int FinishStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* result, ProgramRunState* state,
                    ProgramLevel* level);

// Enough free main memory to start a run.
bool RunMemoryAvailable();

// A whole statement that is only a list reference: 1 with the list number
// (0 for List Ans); 0 with the cell and position restored.
int ParseListOperand(const TokByte** readPos, TokenCell* cell, int* listNumber);

// Puts an error value with the code into the cell, releasing a temporary list
// or matrix it held. Returns 0.
int SetErrorValue(int code, complex_bcd* value);
