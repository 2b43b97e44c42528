#include "calcsys/eval/ProgramPlaceholders.h"

#include "calcsys/eval/EvalErrors.h"

namespace program_placeholders {
constexpr int kSystemError = 23;
} // namespace program_placeholders

int GraphStatementPlaceholder(const TokByte**, TokenCell*, complex_bcd* value, int*) { return EvalErrSystem(value); }

int ProgramTableScreenPlaceholder(int*) { return program_placeholders::kSystemError; }

int ProgramTableScreenPlaceholder(int, int, int, int, int, int*) { return program_placeholders::kSystemError; }
