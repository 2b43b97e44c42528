// Assignment: the targets of the arrow 0x0E, Ans storage, the range and
// window stores, and the Rnd statement.
//
// AssignCommand returns 1 stored, 0 the statement must stop, -1 the value did
// not suit the target (the '?' input asks again); the value cell holds the
// error value unless the result is 1. Memory ERROR always gives 0.
#pragma once

#include "calcsys/eval/ProgramRunState.h"

#include <cstdint>

// The cell holds 0x0E; the answer-number cell receives the number of the list
// or matrix stored to.
int AssignCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
                  std::uint32_t* answerNumber);

// Stores a value as Ans: a list as list n, a matrix as matrix n (n from the
// answer-number cell, 0 the answer list or matrix), anything else into the
// letter Ans. 1 or 0 with the error value.
int StoreAnswer(complex_bcd* value, std::uint32_t* answerNumber);
int StoreMatrixAnswer(complex_bcd* value, std::uint32_t* number);

// Writes a value to the recursion range of the token; 1, or 0 with the error value.
int RecurRangeAssign(unsigned token, complex_bcd* value);

// Drops (flag 0) or marks for redraw (flag 1) the kept graph screen and
// deletes the statistics-graph work lists.
void InvalidateGraphScreen(int flag);

int RndCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state);
