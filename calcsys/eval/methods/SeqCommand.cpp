/*
 * Builds a list by evaluating one expression at evenly spaced values of a variable. Direction and
 * element count are checked first, so a buffer is taken only for 1 to 999 elements. The loop then
 * sets the variable to a point, rewinds to the expression's first token, evaluates and stores the
 * real value. Until the result refers to the buffer, each failure in the loop has to free it.
 */
#include "calcsys/eval/methods/SeqCommand.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/eval/methods/MethodEval.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/numbers/FreqCounts.h"

#include <cstring>

namespace seq_command {
namespace {

constexpr int kComplexMode = 1;
constexpr int kMaxElements = 999;

// (end - start) / step + 1 as a decimal.
complex_bcd ElementCount(const complex_bcd* start, const complex_bcd* end, const complex_bcd* step)
{
    complex_bcd count{}, one{};
    RealOne(&one.re);
    // From 1 to 9 by 2 this gives 8, then 4, then 5; the added one counts the start itself.
    ValueSubtractPlain(end, start, &count, kComplexMode);
    ValueDivide(&count, step, &count, kComplexMode);
    ValueAdd(&count, &one, &count, kComplexMode);
    ValueToDecimal(&count, &count);
    return count;
}

// step * i + start, each step cleaned of noise.
complex_bcd Point(const complex_bcd* start, const complex_bcd* step, int i)
{
    complex_bcd x{};
    LongToValue(i, &x.re);
    ValueMultiply(step, &x, &x, kComplexMode);
    RealCleanNoise(&x.re, &x.re);
    ValueAdd(&x, start, &x, kComplexMode);
    RealCleanNoise(&x.re, &x.re);
    return x;
}

// Only the real cell of the error is carried over. The error must not be the result itself, since
// the memset would wipe it before the copy.
int FailFreeing(McsHandle handle, const complex_bcd& error, complex_bcd* result)
{
    FreeCells(handle);
    std::memset(result, 0, sizeof *result);
    result->re = error.re;
    return 0;
}

} // namespace
} // namespace seq_command

int SeqCommand(complex_bcd* result, const complex_bcd* start, const complex_bcd* end, const complex_bcd* step,
               const TokByte** readPos, TokenCell* cell, EvalStacks* stacks, unsigned variable)
{
    if (!CheckStepDirection(result, start, end, step)) return 0;
    const complex_bcd count = seq_command::ElementCount(start, end, step);
    // A count beyond the number range is its own answer: no list is started.
    if (ValueErrorCode(&count) != 0) return seq_command::FailFreeing(kNullHandle, count, result);
    oneside_bcd limit{};
    IntToValue(seq_command::kMaxElements, &limit);
    // Compared as a real, so that a huge count never reaches the int conversion.
    if (RealIsGreater(&count.re, &limit) == 1) return method_cell::Fail(kErrDimension, result);
    const int n = ValueToInt(&count.re);
    if (n <= 0) return method_cell::Fail(kErrArgument, result);
    const McsHandle handle = NewCells(n);
    if (handle == kNullHandle) return method_cell::Fail(kErrMemory, result);

    const ExprReader expr(readPos, cell, stacks);
    for (int i = 0; i < n; ++i) {
        const complex_bcd x = seq_command::Point(start, step, i);
        if (ValueErrorCode(&x) != 0) return seq_command::FailFreeing(handle, x, result);
        AlphaSet(variable, &x);
        // Rewinding before each evaluation, not after it, leaves the read position behind the
        // expression after the last element.
        expr.Rewind();
        complex_bcd value{};
        if (!expr.Evaluate(&value, kMethodEvalExactFlags)) return seq_command::FailFreeing(handle, value, result);
        RealCleanNoise(&value.re, &value.re);
        if (ValueErrorCode(&value) != 0) return seq_command::FailFreeing(handle, value, result);
        std::memcpy(ArrayCells(handle) + i * sizeof(oneside_bcd), value.re.b, sizeof(oneside_bcd));
        // The buffer holds real cells only, so a complex value would lose its imaginary part.
        if (ValueIsComplex(&value) == 1) {
            FreeCells(handle);
            return method_cell::Fail(kErrComplexInList, result);
        }
        if (BreakPressed()) {
            FreeCells(handle);
            return method_cell::Fail(kErrBreak, result);
        }
    }
    MakeListRef(result, handle, n, 1);
    return 1;
}
