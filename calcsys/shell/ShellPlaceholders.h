// Stand-in for the statement evaluator that the shell calls before it is
// built. It counts its calls so that tests can tell that a path reached it.
#pragma once

#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ValueCell.h"


// Evaluates one statement from the position into a 24-byte value (mode 2 an
// expression, mode 3 one that may end in an assignment): 1 with the value, or
// 0 with an error value carrying the calculator error number; the position is
// left where evaluation stopped. Stands in for the statement evaluator, so
// that number prompts work before it lands: it takes a plain number text
// (digits, one point, the exponent mark 0x0F with an optional sign, and the
// negative sign 0x87 in front of the digits or of the exponent) as its value,
// read with TextToValue, in every mode. At the first token it cannot take it
// fails with Syntax ERROR (2), the position behind that token as the token
// reader leaves it, so that the token before the position is the fault; a
// number without digits fails at its end.
int EvaluateStatementPlaceholder(const TokByte** position, int mode, complex_bcd* result);

struct ShellPlaceholderCalls {
    int evaluate;
};
ShellPlaceholderCalls GetShellPlaceholderCalls();
