/*
 * Evaluates five bracketed functions of the expression evaluator whose arguments are still unread
 * when they are called. Each function takes its arguments from the token stream with ReadArgument,
 * which leaves the token after the argument in the cell, so a comma or the closing bracket is
 * tested there next. Only then does the value layer, or the graph screen for PxlTest(, work out
 * the answer. The answer or an error value goes into result, and the return value is 1 or 0 to
 * match.
 */
#include "calcsys/eval/OtherFunctions.h"

#include "calcsys/eval/EvalCore.h"
#include "calcsys/eval/EvalErrors.h"
#include "calcsys/eval/FunctionArguments.h"
#include "calcsys/eval/NumberReading.h"
#include "calcsys/eval/StoredArrayOperands.h"
#include "calcsys/graph/GraphScreenOutput.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/eval/OperationDispatch.h"
#include "calcsys/numbers/ValueLayer.h"

namespace other_functions {
namespace {

using function_arguments::Fail;
using function_arguments::ReadArgument;

constexpr std::uint32_t kRealArg = 0x8104;
constexpr std::uint32_t kScalarOrList = 0xB04;
constexpr std::uint32_t kAnyKindDecimal = 0x8F04;
constexpr std::uint32_t kRealOrArray = 0x8704;
constexpr std::uint8_t kTokClose = ')';
constexpr int kComplexModeItem = 42;
constexpr int kDefaultFixDigits = 10;
constexpr int kMaxFixDigits = 9;
constexpr int kLastPixelLine = 63;
constexpr int kLastPixelColumn = 127;

// An integer value within [low, high] into n; 0 otherwise.
int IntegerIn(const complex_bcd* v, int low, int high, int* n)
{
    // Other kinds are refused before the conversion, so a fraction is not cut down to an integer;
    // n is written only on success.
    if (ClassifyNumberKind(v) != 3) return 0;
    const std::int32_t value = ValueToLong(&v->re);
    if (value < low || value > high) return 0;
    *n = static_cast<int>(value);
    return 1;
}

bool IsArrayArgument(const complex_bcd* v) { return ValueKind(v) == 2 || ValueKind(v) == 3; }

} // namespace
} // namespace other_functions

int PolRecFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    using namespace other_functions;
    // The function's own token is copied first, because reading the arguments moves the cell on
    // and ApplyCoordinateToken still needs it to pick the conversion.
    const std::uint8_t token[2] = {cell->lead, cell->second};
    complex_bcd x{}, y{};
    if (!ReadArgument(readPos, cell, &x, stacks, kRealArg)) return Fail(x, result);
    if (!IsCommaToken(cell)) return EvalErrSyntax(result);
    // x stays on the value stack while y is evaluated. It is popped before ok is tested, so a
    // failed second argument leaves the stack balanced.
    if (!ValueStackPush(&x, stacks->values)) return EvalErrStack(result);
    const int ok = ReadArgument(readPos, cell, &y, stacks, kRealArg);
    ValueStackPop(&x, stacks->values);
    if (!ok) return Fail(y, result);
    if (!ReadOverClosing(readPos, cell, result, kTokClose)) return 0;
    complex_bcd value{};
    if (!ApplyCoordinateToken(token, &x, &y, &value, SetupAngleUnit())) return Fail(value, result);
    ValueCleanNoise(&value, &value);
    *result = value;
    return ValueErrorCode(result) == 0 ? 1 : 0;
}

int LogabFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    using namespace other_functions;
    complex_bcd a{}, b{};
    if (!ReadArgument(readPos, cell, &a, stacks, kScalarOrList)) return Fail(a, result);
    if (!IsCommaToken(cell)) {
        // Once a has been read it may be a temporary list, so every later way out must release it.
        ValueReleaseTemp(&a);
        return EvalErrSyntax(result);
    }
    if (!ReadArgument(readPos, cell, &b, stacks, kScalarOrList)) {
        ValueReleaseTemp(&a);
        return Fail(b, result);
    }
    complex_bcd value{};
    // A failure at the closing bracket lands in value, not result, so success and failure share
    // the two releases below.
    int ok = ReadOverClosing(readPos, cell, &value, kTokClose);
    if (ok) ValueLogBase(&a, &b, &value, SetupGetByte(kComplexModeItem));
    ValueReleaseTemp(&a);
    ValueReleaseTemp(&b);
    *result = value;
    return ok && ValueErrorCode(result) == 0 ? 1 : 0;
}

int RndFixFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    using namespace other_functions;
    complex_bcd x{}, digits{};
    if (!ReadArgument(readPos, cell, &x, stacks, kAnyKindDecimal)) return Fail(x, result);
    // The default of 10 lies one above the largest digit count that can be typed: RndFix(x,9)
    // gives 9, while RndFix(x,10) is an argument error.
    int n = kDefaultFixDigits;
    if (IsCommaToken(cell)) {
        if (!ReadArgument(readPos, cell, &digits, stacks, kRealArg)) {
            ValueReleaseTemp(&x);
            return Fail(digits, result);
        }
        if (!IntegerIn(&digits, 0, kMaxFixDigits, &n)) {
            ValueReleaseTemp(&x);
            return EvalErrArgument(result);
        }
    }
    if (!ReadOverClosing(readPos, cell, result, kTokClose)) {
        ValueReleaseTemp(&x);
        return 0;
    }
    // A temporary list or matrix is rounded in its own array.
    ValueRndFix(&x, &x, n);
    *result = x;
    return ValueErrorCode(result) == 0 ? 1 : 0;
}

int PxlTestFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    using namespace other_functions;
    complex_bcd line{}, column{};
    // Arrays are let through the reading only to be turned into a Syntax ERROR below, after their
    // temporary data is released.
    if (!ReadArgument(readPos, cell, &line, stacks, kRealOrArray)) return Fail(line, result);
    if (IsArrayArgument(&line)) {
        ValueReleaseTemp(&line);
        return EvalErrSyntax(result);
    }
    int y = 0, x = 0;
    // The range is tested before the comma, so a line of 64 gives the argument error even when no
    // column follows.
    if (!IntegerIn(&line, 1, kLastPixelLine, &y)) return EvalErrArgument(result);
    if (!IsCommaToken(cell)) return EvalErrSyntax(result);
    if (!ReadArgument(readPos, cell, &column, stacks, kRealArg)) return Fail(column, result);
    if (!IntegerIn(&column, 1, kLastPixelColumn, &x)) return EvalErrArgument(result);
    if (!ReadOverClosing(readPos, cell, result, kTokClose)) return 0;
    // The line is typed first, but the pixel test takes the column first.
    switch (TestGraphScreenPixel(x, y)) {
    case -1: return EvalErrMemory(result);
    case 0: return IntToBcd(0, result);
    case 1: return IntToBcd(1, result);
    default: return EvalErrSystem(result);
    }
}
