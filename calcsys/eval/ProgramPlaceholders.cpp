#include "calcsys/eval/ProgramPlaceholders.h"

#include "calcsys/eval/EvalErrors.h"

namespace {
constexpr int kSystemError = 23;
}

int GraphStatementPlaceholder(const TokByte**, TokenCell*, complex_bcd* value, int*) { return EvalErrSystem(value); }

int ProgramTableScreenPlaceholder(int*) { return kSystemError; }

int SetupCommandPlaceholder(const TokByte**, TokenCell*, complex_bcd* value, ProgramRunState*)
{
    return EvalErrSystem(value);
}
