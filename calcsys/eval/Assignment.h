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
// letter Ans. 1 or 0 with the error value. A stored list or matrix takes over
// the value's data: the cell then names the stored item in main memory, so
// that releasing the cell frees nothing.
int StoreAnswer(complex_bcd* value, std::uint32_t* answerNumber);
// Replaces matrix n by the matrix value; byte 1 of the value then holds n.
// Memory ERROR, with matrix n untouched, when the new item would not fit in
// the free bytes and the old item's bytes together.
int StoreMatrixAnswer(complex_bcd* value, std::uint32_t* number);

// Writes a value to the recursion range of the token (R Start, R End, a0-c2,
// anStart-cnStart); 1, or 0 with the error value (Syntax ERROR for any other
// token).
int RecurRangeAssign(unsigned token, complex_bcd* value);

// Drops (flag 0) or marks for redraw (flag 1) the kept graph screen and
// deletes the statistics-graph work lists.
void InvalidateGraphScreen(int flag);

// Rnd (the cell holds its token): Ans rounded as the Display setup shows it,
// also into the value cell; a Display style outside Norm, Fix and Sci leaves
// Syntax ERROR in the value cell and Ans as it was. Always 1, the cell on the
// next token.
int RndCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state);
