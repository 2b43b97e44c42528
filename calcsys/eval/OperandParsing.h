// The small operand routines the statement handlers share: real and integer
// argument evaluation, number and list-number readers, bracket and comma
// checks, and the window and dynamic-graph records read with their defaults.
// Each returns 1, or 0 with an error value in the value cell.
#pragma once

#include "calcsys/eval/ProgramRunState.h"
#include "calcsys/graph/apps/DynaCond.h"
#include "calcsys/memory/ViewWindowItems.h"

#include <cstdint>

int EvalRealExpression(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int mode);
int EvalIntArgument(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* out, int maximum);
int ValueToSmallInt(const complex_bcd* value, std::uint16_t* out, int maximum);
int ToRealOperand(complex_bcd* value, int complexFlag);
int CheckVariableToken(const TokenCell* cell, complex_bcd* value, int rAndTheta);
int ExpectComma(const TokenCell* cell, complex_bcd* value, int required);
int ExpectBracket(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int mode);
int ParseSmallNumber(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* out, int maximum);
int ParseFunctionNumber(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* out);
int ParseListNumber(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* out);
int ParseListNumberLoose(const TokByte** readPos, TokenCell* cell, complex_bcd* value, int* out);
// The letter token or Ans (0xC0) read, or 0 with Argument ERROR.
int ParseLetterOrAns(const TokByte** readPos, TokenCell* cell, complex_bcd* value);
