// The small operand routines the statement handlers share: real and integer
// argument evaluation, number and list-number readers, bracket and comma
// checks, and the window and dynamic-graph records read with their defaults.
// Each returns 1, or 0 with an error value in the value cell (a temporary
// list or matrix the cell held is released).
#pragma once

#include "calcsys/eval/ProgramRunState.h"
#include "calcsys/memory/DynaCond.h"
#include "calcsys/memory/ViewWindowItems.h"

#include <cstdint>

// A list or matrix value.
bool IsArrayValue(const complex_bcd* value);
// "List" (followed by its number) or one of "List1".."List6".
bool IsListNumberToken(unsigned code);

// Evaluates from the token after the cell's token. A list or matrix is Syntax
// ERROR. Mode 1 takes any number; every other mode refuses a complex number
// (Syntax ERROR in mode 2, Ma ERROR otherwise); modes 2 and 3 turn an exact
// fraction into a decimal.
int EvalRealExpression(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int mode);
// An integer 1..maximum (below 10000) from the expression after the cell's
// token; every failure but a Break is Argument ERROR.
int EvalIntArgument(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* out, int maximum);
// A positive integer below 10000 and at most maximum into out; 0 (nothing
// written anywhere) when the value is anything else.
int ValueToSmallInt(const complex_bcd* value, std::uint16_t* out, int maximum);
// A fraction becomes a decimal; a list or matrix is Syntax ERROR; a complex
// number Ma ERROR with the flag set, else Syntax ERROR. An error value passes.
int ToRealOperand(complex_bcd* value, int complexFlag);
// A letter passes; r and theta only with the flag set.
int CheckVariableToken(const TokenCell* cell, complex_bcd* value, int rAndTheta);
// 1 when the cell holds ','; else 0, with Syntax ERROR when it is required.
int ExpectComma(const TokenCell* cell, complex_bcd* value, int required);
// Mode 1: the cell must hold '['; mode 0: ']' or a statement end (neither is
// read over); mode 2 reads over a ')' when the cell holds one.
int ExpectBracket(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int mode);
// Reads the next token: a non-zero digit and at most one more digit, 1..maximum
// (Argument ERROR otherwise). The cell ends on the token after the number.
int ParseSmallNumber(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* out, int maximum);
// ParseSmallNumber with the maximum 20.
int ParseFunctionNumber(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* out);
// The cell holds "List1".."List6" (1..6) or "List" followed by 1..26; the cell
// ends on the token after. Anything else is Syntax ERROR.
int ParseListNumber(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* out);
// The same, but a token that is not a 0x7F token is the first digit of a bare
// list number 1..26.
int ParseListNumberLoose(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* out);
// The letter token or Ans (0xC0) read, or 0 with Argument ERROR.
int ParseLetterOrAns(const TokByte** readPos, TokenCell* cell, complex_bcd* value);
// The view window "VWIN", made with the INIT preset when missing (Memory
// ERROR when that fails).
int VWinGetOrInit(complex_bcd* value, ViewWindow* window);
// The dynamic-graph conditions, written with their defaults when missing
// (Memory ERROR when that fails).
int LoadDynaCond(complex_bcd* value, DynaCond* cond);
