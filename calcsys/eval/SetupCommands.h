// The set-up commands of programs (statement class 1): angle unit, number
// display, base-n mode, complex mode, graph types and switches, list file,
// table variable, statistics-graph records, recursion types, pen styles,
// graph-function and recursion-formula selections, V-Window, zoom factors
// and the V-Window and graph memories.
//
// Each takes the read position, the token cell, the value cell and the run
// state, and answers 1 (the cell on the token after the command, which
// FinishStatement then judges) or 0 with an error value in the value cell.
// A failing command leaves its setup item unchanged.
#pragma once

#include "calcsys/eval/ProgramRunState.h"

#include <cstdint>

// Reads the command token at the read position and carries it out.
int SetupCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state);

// The commands with arguments; the cell holds the command.
int StatCalcStatement(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state);
int DynaVarCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state);
int StatGraphRecordCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state);
int FactorCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state);
int ViewWindowCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state);

// Graph function n selected (on 1) or not for the mask: 0x80 drawn (G), 0x20
// in the table (T), 0x10 in the dynamic graph (D, only for Y=, r= and
// parametric functions).
void SetGraphFuncSelection(int n, int on, int mask);
// Sets or clears the mask in the function's flag byte; a kept graph-screen
// mode becomes 11.
void SetGraphFuncFlags(int n, int on, int mask);
