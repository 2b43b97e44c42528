#include "calcsys/eval/EvalPlaceholders.h"

#include "calcsys/eval/EvalErrors.h"

int FunctionHandlerPlaceholder(complex_bcd* result, const TokByte**, TokenCell*) { return EvalErrSystem(result); }

int FunctionHandlerPlaceholder(complex_bcd* result, const TokByte**, TokenCell*, EvalStacks*)
{
    return EvalErrSystem(result);
}

int FunctionHandlerPlaceholder(complex_bcd* result, const TokByte**, TokenCell*, EvalStacks*, std::uint32_t)
{
    return EvalErrSystem(result);
}

int SheetCellPlaceholder(int, int, complex_bcd* result) { return EvalErrSystem(result); }
