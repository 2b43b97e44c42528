#include "calcsys/eval/methods/SumSequence.h"

#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/eval/methods/MethodEval.h"
#include "calcsys/numbers/FreqCounts.h"

namespace sum_sequence {
namespace {

constexpr int kComplexMode = 1;

// Integer start and end, a step that is not negative, start <= end, and a
// step that still moves the sum at fifteen digits; 0 when the range is
// refused (the error is in the result).
int CheckRange(const oneside_bcd& start, const oneside_bcd& end, const oneside_bcd& step, complex_bcd* result)
{
    const complex_bcd s = method_cell::Whole(start), e = method_cell::Whole(end);
    if (!IsRealInteger(&s) || !IsRealInteger(&e)) return method_cell::Fail(kErrMath, result);
    oneside_bcd zero;
    RealZero(&zero);
    if (RealIsLess(&step, &zero) == 1) return method_cell::Fail(kErrArgument, result);
    if (RealIsLessEqual(&start, &end) != 1) return method_cell::Fail(kErrMath, result);
    // A step of 0, or one lost in the difference at fifteen digits.
    const oneside_bcd d = method_cell::Sub(end, start);
    const oneside_bcd less = method_cell::Sub(d, step);
    if (RealIsEqual(&less, &d) == 1) return method_cell::Fail(kErrMath, result);
    return 1;
}

} // namespace
} // namespace sum_sequence

int SumSequence(const oneside_bcd* start, const oneside_bcd* end, const oneside_bcd* step, complex_bcd* result,
                const TokByte** readPos, TokenCell* cell, EvalStacks* stacks, unsigned variable)
{
    if (!sum_sequence::CheckRange(*start, *end, *step, result)) return 0;
    const ExprReader expr(readPos, cell, stacks);
    oneside_bcd k = *start;
    complex_bcd sum{};
    RealZero(&sum.re);
    for (;;) {
        const complex_bcd point = method_cell::Whole(k);
        AlphaSet(variable, &point);
        complex_bcd term{};
        const int ok = expr.Evaluate(&term, kMethodEvalExactFlags);
        expr.Rewind();
        if (!ok) {
            *result = method_cell::Whole(term.re);
            return 0;
        }
        ValueAdd(&sum, &term, &sum, sum_sequence::kComplexMode);
        ValueCleanNoise(&sum, &sum);
        if (ValueErrorCode(&sum) != 0) {
            *result = method_cell::Whole(sum.re);
            return 0;
        }
        const oneside_bcd next = method_cell::Add(k, *step);
        if (RealIsEqual(&next, &k) == 1) return method_cell::Fail(kErrMath, result);
        const int beyond = RealIsGreater(&next, end);
        if (beyond == -1) return method_cell::Fail(kErrMath, result);
        if (beyond == 1) {
            *result = sum;
            return 1;
        }
        k = next;
    }
}
