// The argument reading the function handlers share: the next argument after
// the separator in the cell, and handing an argument's error on as the result.
// A handler file takes them into its own namespace with using-declarations.
#pragma once

#include "calcsys/eval/EvalCore.h"
#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

namespace function_arguments {

// Reads over the separator in the cell and evaluates the argument behind it
// with the flags; 0 with the error value in out when it fails.
inline int ReadArgument(const TokByte** readPos, TokenCell* cell, complex_bcd* out, EvalStacks* stacks,
                        std::uint32_t flags)
{
    NextToken(cell, readPos);
    return EvalExprCore(readPos, cell, out, stacks, flags);
}

// The error value of a failed argument as the result; always 0.
inline int Fail(const complex_bcd& error, complex_bcd* result)
{
    *result = error;
    return 0;
}

} // namespace function_arguments
