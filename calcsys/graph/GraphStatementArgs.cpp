/*
 * Readers that take the arguments of graph statements from a token stream and check their type and
 * range. They share one convention: the cell holds the token just read, evaluation starts behind
 * it, and on success the cell rests on the token after the argument, which is how the two-argument
 * readers find their comma. Results are error numbers with 0 for success.
 */
#include "calcsys/graph/GraphStatementArgs.h"

#include "calcsys/eval/EvalCore.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/eval/OperandParsing.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"

namespace graph_statement_args {
namespace {
constexpr int kMaxGraphFunction = 20;
} // namespace
} // namespace graph_statement_args

int ParseGraphFuncNumber(const TokByte** readPos, TokenCell* cell, int* n)
{
    NextToken(cell, readPos);
    if (!IsNonzeroDigitToken(cell)) return kErrArgument;
    int value = cell->lead - '0';
    NextToken(cell, readPos);
    // At most one further digit is taken: "205" gives 20 and leaves the cell on the 5, while "21"
    // fails the range check.
    if (IsDigitToken(cell)) {
        value = value * 10 + (cell->lead - '0');
        NextToken(cell, readPos);
    }
    if (value > graph_statement_args::kMaxGraphFunction) return kErrArgument;
    *n = value;
    return 0;
}

int SetErrorResult(int code, complex_bcd* result)
{
    *result = complex_bcd{};
    MakeErrorResult(static_cast<unsigned>(code), result);
    return 0;
}

int EvalGraphArgument(const TokByte** readPos, TokenCell* cell, oneside_bcd* out)
{
    complex_bcd v{};
    const std::uint32_t flags = kEvalToDecimal | kEvalAllowMatrix | kEvalAllowList | kEvalAllowScalar;
    const int ok = EvalExpressionEx(readPos, cell, &v, 1, flags);
    if (ok == 0 || ValueErrorCode(&v.re) != 0)
        return FailedEvalError(&v.re);
    // The flags let lists and matrices through so that they can be refused here, after their
    // temporary storage is released.
    if (IsArrayValue(&v)) {
        FreeTempValue(&v.re);
        return kErrSyntax;
    }
    *out = v.re;
    return 0;
}

int EvalTwoGraphArguments(const TokByte** readPos, TokenCell* cell, oneside_bcd* a, oneside_bcd* b)
{
    if (const int error = EvalGraphArgument(readPos, cell, a); error != 0)
        return error;
    if (cell->lead != ',')
        return kErrSyntax;
    return EvalGraphArgument(readPos, cell, b);
}

int ParseSmallInteger(const oneside_bcd* value, int* n)
{
    oneside_bcd whole{};
    RealIntg(value, &whole);
    oneside_bcd low{};
    oneside_bcd high{};
    IntToValue(255, &high);
    // Comparing with the integer part rejects fractions: 2.5 becomes 2 and no longer matches.
    if (ValueErrorCode(value) != 0 || RealIsEqual(&whole, value) != 1 || RealIsLess(value, &low) == 1 ||
        RealIsGreater(value, &high) == 1)
        return kErrArgument;
    *n = ValueToInt(value);
    return 0;
}

int ParsePixelArgs(const TokByte** readPos, TokenCell* cell, oneside_bcd* value, int pixel[2])
{
    int row = 0;
    int column = 0;
    if (const int error = EvalGraphArgument(readPos, cell, value); error != 0)
        return error;
    // The row is checked before the comma, so row 70 is Argument ERROR even if no column follows.
    if (ParseSmallInteger(value, &row) != 0 || row < 1 || row > 63)
        return kErrArgument;
    if (cell->lead != ',')
        return kErrSyntax;
    if (const int error = EvalGraphArgument(readPos, cell, value); error != 0)
        return error;
    if (ParseSmallInteger(value, &column) != 0 || column < 1 || column > 127)
        return kErrArgument;
    // Typed row first but stored column first: "10,20" gives {20, 10}. The array is untouched on
    // failure.
    pixel[0] = column;
    pixel[1] = row;
    return 0;
}
