// String assignment: a string literal (or the text typed at a '?' input)
// stored as a list's sub-name, a function memory, a graph function's formula
// or a recursion formula.
#pragma once

#include "calcsys/eval/ProgramRunState.h"

// The cell holds the arrow 0x0E; the string is a zero-terminated token text
// of at most 255 bytes. 1 or 0 with the error value.
int StringAssignCommand(const TokByte** readPos, TokenCell* cell, complex_bcd* value, ProgramRunState* state,
                        const TokByte* string);

// The cell holds the target (the token after the arrow): a function memory,
// graph function or recursion formula, whose stores take strings. A list
// takes a string as its sub-name but is no string target.
bool IsStringTarget(const TokenCell* cell);

// Each returns 0 or an error number. An empty text deletes the formula or
// function. A parametric function's X and Y halves take at most 253 bytes
// together (Memory ERROR beyond).
int StoreRecurFormula(int formula, const TokByte* text);
int StoreGraphFuncText(int function, const TokByte* text, unsigned typeWord);
int StoreParametricHalf(int function, int xHalf, const TokByte* text);
