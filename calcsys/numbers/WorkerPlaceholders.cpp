/*
 * Both matrix entry points share one counter record that is never reset here, so a caller compares
 * two copies from WorkerPlaceholderCalls to see which was reached.
 */
#include "calcsys/numbers/WorkerPlaceholders.h"

namespace {

PlaceholderCalls gCalls{};

int MemoryError(complex_bcd* result)
{
    MakeErrorValue(kErrMemory, &result->re);
    return 0;
}

} // namespace

int MatrixDeterminantPlaceholder(const complex_bcd* /*matrix*/, complex_bcd* result)
{
    ++gCalls.determinant;
    return MemoryError(result);
}

int MatrixInversePlaceholder(const complex_bcd* /*matrix*/, complex_bcd* result, int /*m*/)
{
    ++gCalls.inverse;
    return MemoryError(result);
}

PlaceholderCalls WorkerPlaceholderCalls() { return gCalls; }
