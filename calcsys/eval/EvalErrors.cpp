/*
 * Turns each kind of failure into an error value in the caller's result cell; the nine public
 * functions differ only in the number they hand to Fail.
 */
#include "calcsys/eval/EvalErrors.h"

namespace {

// The constant 0 lets callers fail in a single return statement. Temporaries are released
// beforehand, as EvalFailFreeing does.
int Fail(complex_bcd* result, unsigned number)
{
    MakeErrorResult(number, result);
    return 0;
}

} // namespace

int EvalErrBreak(complex_bcd* result) { return Fail(result, kErrBreak); }
int EvalErrSyntax(complex_bcd* result) { return Fail(result, kErrSyntax); }
int EvalErrMath(complex_bcd* result) { return Fail(result, kErrMath); }
int EvalErrMemory(complex_bcd* result) { return Fail(result, kErrMemory); }
int EvalErrStack(complex_bcd* result) { return Fail(result, kErrStack); }
int EvalErrArgument(complex_bcd* result) { return Fail(result, kErrArgument); }
int EvalErrDimension(complex_bcd* result) { return Fail(result, kErrDimension); }
int EvalErrSystem(complex_bcd* result) { return Fail(result, kErrSystem); }
int EvalErrTimeOut(complex_bcd* result) { return Fail(result, kErrTimeOut); }
