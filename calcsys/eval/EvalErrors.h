// The evaluator's error values. A failing step writes an error value (byte 0
// 0xF0, byte 1 the calculator error number) into the result cell and answers
// 0; every caller passes the 0 upward until an application shows the box.
// These constructors are the only way the evaluator makes such values.
#pragma once

#include "calcsys/numbers/ValueCell.h"

int EvalErrBreak(complex_bcd* result);
int EvalErrSyntax(complex_bcd* result);
int EvalErrMath(complex_bcd* result);
int EvalErrMemory(complex_bcd* result);
int EvalErrStack(complex_bcd* result);
int EvalErrArgument(complex_bcd* result);
int EvalErrDimension(complex_bcd* result);
int EvalErrSystem(complex_bcd* result);
int EvalErrTimeOut(complex_bcd* result);
