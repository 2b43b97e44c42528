// Every calculus function follows one pattern: keep the position behind the
// function token, scan over the expression, evaluate the further arguments,
// then set the read position back to the expression for the worker and,
// after a successful worker, return to behind the arguments.
#include "calcsys/eval/CalculusFunctions.h"

#include "calcsys/eval/EvalCore.h"
#include "calcsys/eval/EvalErrors.h"
#include "calcsys/eval/FunctionArguments.h"
#include "calcsys/eval/NumberReading.h"
#include "calcsys/eval/StoredArrayOperands.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/eval/methods/SumSequence.h"
#include "calcsys/eval/methods/EquationSolver.h"
#include "calcsys/eval/methods/MethodCommands.h"
#include "calcsys/eval/methods/SeqCommand.h"

#include <cstring>

namespace calculus_functions {
namespace {

using function_arguments::Fail;
using function_arguments::ReadArgument;

// Evaluates derivatives, integrals, sums, equation solving, extremum search and sequences by
// checking their arguments here and leaving the numerical work to one worker each. The expression
// stands first in the text but its value depends on the arguments behind it, so it is first
// skipped and later read by the worker through the caller's own read position and cell. An
// ExpressionMark carries both positions across that jump. Failures return 0 with the error in the
// result cell and do not move the reader back behind the arguments.
constexpr std::uint32_t kRealArg = 0x8104;      // real scalar, calculus level, as a decimal
constexpr std::uint32_t kRealArgExact = 0x104;  // the same, fractions kept
constexpr std::uint8_t kTokOpenBrace = '{';
constexpr std::uint8_t kTokOpenSquare = '[';
constexpr std::uint8_t kTokClose = ')';
constexpr unsigned kTokX = 'X';
constexpr unsigned kTokR = 0xCD;
constexpr unsigned kTokTheta = 0xCE;
constexpr std::uint8_t kTokFMax = 0x2B;
constexpr int kDefaultPrecision = 4;
constexpr int kMaxPrecision = 9;

// A token that no calculus expression may hold before its first ','.
bool StopsScan(const TokenCell* cell, const TokByte* readPos)
{
    // Functions with arguments are refused because a comma inside them would be taken for the end
    // of the expression.
    if (IsArgFunctionToken(cell) || cell->lead == kTokOpenBrace) return true;
    // The read position is already behind the cell's token, so this finds two '[' in a row; a
    // single '[' passes.
    return cell->lead == kTokOpenSquare && *readPos == kTokOpenSquare;
}

// Where the expression starts and where the arguments ended.
struct ExpressionMark {
    // Must be taken before the scan, while the reader is still directly behind the function token.
    // The other two fields are filled by EnterExpression.
    const TokByte* start;
    const TokByte* after = nullptr;
    TokenCell afterCell{};
};

// Points the reader at the expression's first token.
void EnterExpression(ExpressionMark* mark, const TokByte** readPos, TokenCell* cell)
{
    mark->after = *readPos;
    mark->afterCell = *cell;
    *readPos = mark->start;
    // The cell still holds the token that ended the arguments, such as ')'. A plain digit replaces
    // it, so that NextToken does not start from an end token.
    cell->lead = '1';
    NextToken(cell, readPos);
}

// Back behind the arguments after a successful worker; a closing ')' is read over.
void LeaveExpression(const ExpressionMark& mark, const TokByte** readPos, TokenCell* cell)
{
    *readPos = mark.after;
    *cell = mark.afterCell;
    // If the arguments ended without ')', the token that ended them stays in the cell for the
    // caller.
    if (mark.afterCell.lead == kTokClose) NextToken(cell, readPos);
}

// A variable of Σ( and Seq(: a letter, r or θ in the cell.
bool IsSumVariable(const TokenCell* cell)
{
    return IsLetterToken(cell) || cell->lead == kTokR || cell->lead == kTokTheta;
}

// An optional tolerance: absent, or positive and non-zero.
int ReadTolerance(const TokByte** readPos, TokenCell* cell, complex_bcd* tolerance, EvalStacks* stacks)
{
    // An omitted tolerance reaches the worker as zero. Since a given one must be greater than
    // zero, the two cases cannot be confused.
    std::memset(tolerance, 0, sizeof *tolerance);
    if (!IsCommaToken(cell)) return 1;
    if (!ReadArgument(readPos, cell, tolerance, stacks, kRealArg)) return 0;
    // The error goes into the tolerance cell, from where the callers pass it on with Fail.
    if (!IsPositiveReal(&tolerance->re)) return EvalErrArgument(tolerance);
    return 1;
}

using DerivativeWorker = int (*)(const oneside_bcd*, const oneside_bcd*, complex_bcd*, const TokByte**, TokenCell*,
                                 EvalStacks*, std::uint32_t);

// Shared by both derivatives, which differ only in the worker. The point and the tolerance are
// optional, but a tolerance can only follow a point.
int Derivative(DerivativeWorker worker, complex_bcd* result, const TokByte** readPos, TokenCell* cell,
               EvalStacks* stacks, std::uint32_t flags)
{
    ExpressionMark mark{*readPos};
    if (!ScanDerivativeExpression(cell, readPos)) return EvalErrSyntax(result);
    complex_bcd point{}, tolerance{};
    if (IsCommaToken(cell)) {
        if (!ReadArgument(readPos, cell, &point, stacks, kRealArg)) return Fail(point, result);
        if (!ReadTolerance(readPos, cell, &tolerance, stacks)) return Fail(tolerance, result);
    } else {
        // Without a point the derivative is taken at the current value of X, which may hold a
        // complex number and is therefore checked here; ReadArgument is asked for a real one in
        // the other branch.
        AlphaGet(kTokX, &point);
        if (ValueIsComplex(&point.re) == 1) return EvalErrArgument(result);
    }
    EnterExpression(&mark, readPos, cell);
    if (!worker(&point.re, &tolerance.re, result, readPos, cell, stacks, flags)) return 0;
    LeaveExpression(mark, readPos, cell);
    return 1;
}

// An integer bound of Σ(.
int ReadIntegerBound(const TokByte** readPos, TokenCell* cell, complex_bcd* out, EvalStacks* stacks)
{
    if (!ReadArgument(readPos, cell, out, stacks, kRealArg)) return 0;
    // Kind 3 is an integer; a bound such as 2.5 gives Math ERROR.
    if (ClassifyNumberKind(out) != 3) return EvalErrMath(out);
    return 1;
}

} // namespace
} // namespace calculus_functions

int ScanCalculusExpression(TokenCell* cell, const TokByte** readPos)
{
    for (;;) {
        NextToken(cell, readPos);
        // The comma has to be tested first, because it also counts as an end token and would
        // otherwise be reported as a failure below.
        if (IsCommaToken(cell)) return 1;
        if (calculus_functions::StopsScan(cell, *readPos) || IsExprEndToken(cell)) return 0;
    }
}

int ScanDerivativeExpression(TokenCell* cell, const TokByte** readPos)
{
    // The first token is tested by itself so that an empty expression fails; after that an end
    // token means success.
    NextToken(cell, readPos);
    if (IsExprEndToken(cell)) return 0;
    for (;;) {
        // Each token is tested before the next one is read, so the first token of the expression
        // is covered too.
        if (calculus_functions::StopsScan(cell, *readPos)) return 0;
        NextToken(cell, readPos);
        if (IsExprEndToken(cell)) return 1;
    }
}

int IsPositiveReal(const oneside_bcd* value)
{
    // The high four bits of the first byte hold the sign, with 0 and 1 for positive values. A
    // first byte of 0 counts as zero, so 0x05 and 0x10 pass, while 0x00 and 0x60 do not.
    const int sign = value->b[0] >> 4;
    return (sign == 0 || sign == 1) && value->b[0] != 0 ? 1 : 0;
}

oneside_bcd* MakeMaxBound(oneside_bcd* cell) { return RealMaxMagnitude(cell); }

oneside_bcd* MakeMinBound(oneside_bcd* cell)
{
    RealMaxMagnitude(cell);
    // Turns the largest value into its negative counterpart by changing the sign bits alone: a
    // first byte of 0x19 would become 0x69.
    cell->b[0] = static_cast<std::uint8_t>(0x60 | (cell->b[0] & 0x0F));
    return cell;
}

int DerivativeFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks,
                       std::uint32_t flags)
{
    return calculus_functions::Derivative(&NumericDerivative, result, readPos, cell, stacks, flags);
}

int SecondDerivativeFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks,
                             std::uint32_t flags)
{
    return calculus_functions::Derivative(&NumericSecondDerivative, result, readPos, cell, stacks, flags);
}

// Both limits are required and the tolerance is optional. Their order is not checked, so a lower
// limit above the upper one goes to the worker as it is.
int IntegralFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    using namespace calculus_functions;
    ExpressionMark mark{*readPos};
    if (!ScanCalculusExpression(cell, readPos)) return EvalErrSyntax(result);
    complex_bcd a{}, b{}, tolerance{};
    if (!ReadArgument(readPos, cell, &a, stacks, kRealArg)) return Fail(a, result);
    if (!IsCommaToken(cell)) return EvalErrSyntax(result);
    if (!ReadArgument(readPos, cell, &b, stacks, kRealArg)) return Fail(b, result);
    if (!ReadTolerance(readPos, cell, &tolerance, stacks)) return Fail(tolerance, result);
    EnterExpression(&mark, readPos, cell);
    if (!IntegrateGaussKronrod(&a.re, &b.re, &tolerance.re, result, readPos, cell, stacks)) return 0;
    LeaveExpression(mark, readPos, cell);
    return 1;
}

int SigmaFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    using namespace calculus_functions;
    ExpressionMark mark{*readPos};
    if (!ScanCalculusExpression(cell, readPos)) return EvalErrSyntax(result);
    // The scan stopped on the comma, so this reads the variable. It is taken as a token and not
    // evaluated, and must be saved before the next read overwrites the cell.
    NextToken(cell, readPos);
    if (!IsSumVariable(cell)) return EvalErrSyntax(result);
    const unsigned variable = cell->lead;
    NextToken(cell, readPos);
    if (!IsCommaToken(cell)) return EvalErrSyntax(result);
    complex_bcd m{}, n{}, step{};
    if (!ReadIntegerBound(readPos, cell, &m, stacks)) return Fail(m, result);
    if (!IsCommaToken(cell)) return EvalErrSyntax(result);
    if (!ReadIntegerBound(readPos, cell, &n, stacks)) return Fail(n, result);
    // Equal bounds are accepted; only a start above the end gives Math ERROR.
    if (RealIsGreater(&m.re, &n.re) == 1) return EvalErrMath(result);
    // The step is 1 unless given. A given step must be positive but, unlike the bounds, need not
    // be an integer.
    RealOne(&step.re);
    if (IsCommaToken(cell)) {
        if (!ReadArgument(readPos, cell, &step, stacks, kRealArg)) return Fail(step, result);
        if (!IsPositiveReal(&step.re)) return EvalErrArgument(result);
    }
    EnterExpression(&mark, readPos, cell);
    if (!SumSequence(&m.re, &n.re, &step.re, result, readPos, cell, stacks, variable)) return 0;
    LeaveExpression(mark, readPos, cell);
    return 1;
}

int SolveFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    using namespace calculus_functions;
    ExpressionMark mark{*readPos};
    if (!ScanCalculusExpression(cell, readPos)) return EvalErrSyntax(result);
    complex_bcd start{}, lower{}, upper{};
    if (!ReadArgument(readPos, cell, &start, stacks, kRealArg)) return Fail(start, result);
    // The widest possible interval applies unless both limits are given; a lower limit without an
    // upper one is a Syntax ERROR.
    MakeMinBound(&lower.re);
    MakeMaxBound(&upper.re);
    if (IsCommaToken(cell)) {
        if (!ReadArgument(readPos, cell, &lower, stacks, kRealArg)) return Fail(lower, result);
        if (!IsCommaToken(cell)) return EvalErrSyntax(result);
        if (!ReadArgument(readPos, cell, &upper, stacks, kRealArg)) return Fail(upper, result);
    }
    // The starting value reaches the solver only through X. It is stored after all arguments have
    // been read, so an X inside the limits still means the old value. X stays changed even when
    // solving fails.
    AlphaSet(kTokX, &start);
    EnterExpression(&mark, readPos, cell);
    complex_bcd left{}, right{};
    // The upper limit is passed before the lower one.
    if (!SolveEquation(&upper.re, &lower.re, result, kTokX, &left, &right, readPos, cell, stacks, 1)) {
        // The limits were reached without a confirmed root.
        if (ValueErrorCode(result) == 0) EvalErrTimeOut(result);
        return 0;
    }
    LeaveExpression(mark, readPos, cell);
    return 1;
}

int FMinMaxFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    using namespace calculus_functions;
    // Must be read before the scan, which overwrites the cell that holds the function token.
    const int maximum = cell->second == kTokFMax ? 1 : 0;
    ExpressionMark mark{*readPos};
    if (!ScanCalculusExpression(cell, readPos)) return EvalErrSyntax(result);
    complex_bcd a{}, b{}, precision{};
    if (!ReadArgument(readPos, cell, &a, stacks, kRealArg)) return Fail(a, result);
    if (!IsCommaToken(cell)) return EvalErrSyntax(result);
    if (!ReadArgument(readPos, cell, &b, stacks, kRealArg)) return Fail(b, result);
    // The interval must have a width: unlike in Σ(, equal bounds are refused.
    if (RealIsGreaterEqual(&a.re, &b.re) == 1) return EvalErrMath(result);
    int n = kDefaultPrecision;
    if (IsCommaToken(cell)) {
        if (!ReadArgument(readPos, cell, &precision, stacks, kRealArg)) return Fail(precision, result);
        // The precision must be an integer from 1 to 9, with 4 used when it is absent; 0, 10 and
        // 2.5 all give Argument ERROR.
        if (ClassifyNumberKind(&precision) != 3) return EvalErrArgument(result);
        n = ValueToLong(&precision.re);
        if (n < 1 || n > kMaxPrecision) return EvalErrArgument(result);
    }
    EnterExpression(&mark, readPos, cell);
    complex_bcd x{}, y{};
    // A failed search leaves its error in x, so it has to be copied to the result.
    if (!FindExtremum(&a.re, &b.re, n, &x, &y, readPos, cell, stacks, maximum)) return Fail(x, result);
    // The result is a list of two real cells, the position x first and the extreme value y behind
    // it.
    const McsHandle h = NewCells(2);
    if (h == kNullHandle) return EvalErrMemory(result);
    std::memcpy(ArrayCells(h), x.re.b, sizeof x.re);
    std::memcpy(ArrayCells(h) + sizeof x.re, y.re.b, sizeof y.re);
    SetListRefCell(result, h, 2, false);
    LeaveExpression(mark, readPos, cell);
    return 1;
}

// All three of start, end and step are required. They are read with fractions kept, and neither
// the order of the bounds nor the sign of the step is checked before SeqCommand receives them.
int SeqFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    using namespace calculus_functions;
    ExpressionMark mark{*readPos};
    if (!ScanCalculusExpression(cell, readPos)) return EvalErrSyntax(result);
    NextToken(cell, readPos);
    if (!IsSumVariable(cell)) return EvalErrSyntax(result);
    const unsigned variable = cell->lead;
    NextToken(cell, readPos);
    if (!IsCommaToken(cell)) return EvalErrSyntax(result);
    complex_bcd m{}, n{}, step{};
    if (!ReadArgument(readPos, cell, &m, stacks, kRealArgExact)) return Fail(m, result);
    if (!IsCommaToken(cell)) return EvalErrSyntax(result);
    if (!ReadArgument(readPos, cell, &n, stacks, kRealArgExact)) return Fail(n, result);
    if (!IsCommaToken(cell)) return EvalErrSyntax(result);
    if (!ReadArgument(readPos, cell, &step, stacks, kRealArgExact)) return Fail(step, result);
    EnterExpression(&mark, readPos, cell);
    // The worker gets the result cell directly, so its error is already in place when 0 is
    // returned.
    if (!SeqCommand(result, &m, &n, &step, readPos, cell, stacks, variable)) return 0;
    LeaveExpression(mark, readPos, cell);
    return 1;
}
