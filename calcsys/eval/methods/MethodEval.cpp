/*
 * Passes a method's trial points to AlphaSet and its evaluations to EvalExprCore, raising the
 * count before each evaluation runs, so that failed ones are counted too.
 */
#include "calcsys/eval/methods/MethodEval.h"

#include "calcsys/eval/EvalCore.h"
#include "calcsys/memory/AlphaVariables.h"

namespace {

std::uint64_t gEvaluations = 0;

} // namespace

void ExprReader::Set(unsigned variable, const complex_bcd& value) const { AlphaSet(variable, &value); }

int ExprReader::Evaluate(complex_bcd* value, std::uint32_t flags) const
{
    ++gEvaluations;
    return EvalExprCore(readPos_, cell_, value, stacks_, flags);
}

std::uint64_t MethodEvaluationCount() { return gEvaluations; }
void ResetMethodEvaluationCount() { gEvaluations = 0; }
