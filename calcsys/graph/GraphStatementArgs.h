// Argument readers of the graph statements of programs.
#pragma once

#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

// Reads the next token: a non-zero digit and at most one more digit giving
// 1..20 into n. 0, or Argument ERROR (8) with n unchanged. The cell ends on
// the token after the number.
int ParseGraphFuncNumber(const TokByte** readPos, TokenCell* cell, int* n);

// The error number a failed evaluation left in its result cell, or Syntax
// ERROR when it left none.
inline int FailedEvalError(const oneside_bcd* result)
{
    const unsigned code = ValueErrorCode(result);
    return code != 0 ? static_cast<int>(code) : static_cast<int>(kErrSyntax);
}

// The error value of code in the result cell; 0, so that a handler can
// return it.
int SetErrorResult(int code, complex_bcd* result);
// One argument from the token after the cell's: a number (fractions as
// decimals); a list or matrix is Syntax ERROR. 0 or the error number; the
// cell ends on the token after the argument.
int EvalGraphArgument(const TokByte** readPos, TokenCell* cell, oneside_bcd* out);
// "a, b": 0, Syntax ERROR without the comma, or an argument's error.
int EvalTwoGraphArguments(const TokByte** readPos, TokenCell* cell, oneside_bcd* a, oneside_bcd* b);
// "row, column" as integers: row 1..63 and column 1..127 into pixel[1] and
// pixel[0]; Argument ERROR out of range, Syntax ERROR without the comma.
int ParsePixelArgs(const TokByte** readPos, TokenCell* cell, oneside_bcd* value, int pixel[2]);
// An integer 0..255 from the value: 0, or Argument ERROR.
int ParseSmallInteger(const oneside_bcd* value, int* n);
