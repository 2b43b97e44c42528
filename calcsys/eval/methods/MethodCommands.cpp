// The calculus commands' expressions handed to the numerical methods.
#include "calcsys/eval/methods/MethodCommands.h"

#include "calcsys/eval/methods/MethodEval.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/methods/ExtremumSearch.h"
#include "calcsys/numbers/methods/NumericDerivative.h"
#include "calcsys/numbers/methods/NumericIntegration.h"

namespace method_commands {
namespace {

constexpr std::uint8_t kTokLn = 0x85;

// The integrand: its first evaluation is followed by the check of where the
// expression ended.
class Integrand final : public ExprReader {
public:
    using ExprReader::ExprReader;

    int Evaluate(complex_bcd* value, std::uint32_t flags) const override
    {
        const int ok = ExprReader::Evaluate(value, flags);
        // The flag is set by the first evaluation even when that one fails, so the check runs at
        // most once for an integrand.
        if (checked_) return ok;
        checked_ = true;
        // A failed evaluation keeps its own error. Only one that succeeded but stopped on a wrong
        // token, such as a stray ")", is turned into a syntax error.
        if (!ok || EndsWell()) return ok;
        *value = method_cell::Whole(method_cell::Error(kErrSyntax));
        return 0;
    }

    bool IsLnOfX() const
    {
        // Compares the raw text from the start, whatever the read position is now. "ln X+1," fails
        // at the "+" and is integrated numerically. If the text ends behind the ln token, the
        // first comparison fails and the second byte is not read.
        const TokenCell& t = StartToken();
        const TokByte* behind = Start();
        return t.lead == kTokLn && behind[0] == 'X' && behind[1] == ',';
    }

private:
    bool EndsWell() const
    {
        const TokenCell& t = Token();
        const bool comma = !TokIsLeadByte(t.lead) && t.lead == ',';
        // The lead 0 is the text's terminator and is accepted only while the graph byte is set.
        const bool textEnd = t.lead == 0 && SetupGetByte(SETUP_GRAPH_EVAL) != 0;
        return comma || textEnd;
    }

    mutable bool checked_ = false;
};

} // namespace
} // namespace method_commands

int NumericDerivative(const oneside_bcd* x, const oneside_bcd* tolerance, complex_bcd* result,
                      const TokByte** readPos, TokenCell* cell, EvalStacks* stacks, std::uint32_t flags)
{
    // Calls the overload that takes a function. The temporary reader captures the expression's
    // start here and lives until that call returns, so the method can rewind to it for as long as
    // it runs.
    return NumericDerivative(ExprReader(readPos, cell, stacks), x, tolerance, result, flags);
}

int NumericSecondDerivative(const oneside_bcd* x, const oneside_bcd* tolerance, complex_bcd* result,
                            const TokByte** readPos, TokenCell* cell, EvalStacks* stacks, std::uint32_t flags)
{
    return NumericSecondDerivative(ExprReader(readPos, cell, stacks), x, tolerance, result, flags);
}

int FindExtremum(const oneside_bcd* a, const oneside_bcd* b, int n, complex_bcd* xOut, complex_bcd* yOut,
                 const TokByte** readPos, TokenCell* cell, EvalStacks* stacks, int maximum)
{
    return FindExtremum(ExprReader(readPos, cell, stacks), a, b, n, xOut, yOut, maximum);
}

int IntegrateGaussKronrod(const oneside_bcd* a, const oneside_bcd* b, const oneside_bcd* tolerance,
                          complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    return IntegrateGaussKronrodWithGrowthLimit(a, b, tolerance, result, readPos, cell, stacks,
                                                kIntegralGrowthLimit);
}

int IntegrateGaussKronrodWithGrowthLimit(const oneside_bcd* a, const oneside_bcd* b, const oneside_bcd* tolerance,
                                         complex_bcd* result, const TokByte** readPos, TokenCell* cell,
                                         EvalStacks* stacks, int growthLimit)
{
    // The reader must be built while the read position is still on the first token, because both
    // the ln test and later rewinds use the start it captures.
    const method_commands::Integrand integrand(readPos, cell, stacks);
    // The closed form receives only the limits and the result, so the read position and token cell
    // stay as they were at the call.
    if (integrand.IsLnOfX()) return IntegrateLnOfX(a, b, result);
    return IntegrateGaussKronrod(integrand, a, b, tolerance, result, growthLimit);
}
