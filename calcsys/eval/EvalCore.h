// The expression evaluator: an operator-precedence parser over the token
// stream with the explicit stacks of EvalStacks. It turns the token string at
// a read position into one value (a real or complex number, an exact
// fraction, or a list or matrix reference) in a 24-byte result cell.
//
// Operands come from the token handler table (TokenHandlerTable.h); operators
// are applied by the reducers (EvalReducers.h). A failing step leaves an error
// value in the result cell and answers 0; the stacks are back at the counts
// they had when the level was opened, with every temporary list or matrix
// that was waiting on the value stack freed.
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

#include <array>
#include <cstdint>

// EvalFlags: the option word of EvalExprCore.
enum : std::uint32_t {
    kEvalOpenLevel1 = 0x0001,      // open a new level: push the marker ' '
    kEvalOpenLevel2 = 0x0002,
    kEvalCalculusLevel = 0x0004,   // a calculus level: marker 0x8D, never nested
    kEvalOpenLevel8 = 0x0008,
    kEvalNoMatrixOperand = 0x0070, // '[' or Mat in operand position is a Syntax ERROR
    kEvalRecursionTerms = 0x0080,  // the recursion working terms are readable
    kEvalAllowScalar = 0x0100,
    kEvalAllowList = 0x0200,
    kEvalAllowMatrix = 0x0400,
    kEvalAllowComplex = 0x0800,
    kEvalArgumentLevel = 0x2000,   // an argument level: marker 0x80
    kEvalAfterBracket = 0x4000,    // EvalExpressionEx only: start as after '('
    kEvalToDecimal = 0x8000,       // fractions converted to decimals at the end
};
// High byte of the flags (bits 8-15) exactly 0x0F: no result check at all.
constexpr std::uint32_t kEvalAnyResult = 0x0F00;

// Binding level of every lead byte (a smaller level binds tighter); 255 for a
// byte that is never an operator. The two-byte tokens are resolved by
// OperatorPrecedence.
extern const std::array<std::uint8_t, 256> OperatorPrecedenceTable;
constexpr int kLevelPower = 0;
constexpr int kLevelFractionMark = 1;
constexpr int kLevelOpening = 15;

int OperatorPrecedence(const TokenCell* cell);
// 1 when the incoming operator may be pushed over the stack's top, 0 when the
// top must be reduced first.
int CanPushOperator(const TokenCell* incoming, const OperatorStack* stack);

// With readFirst non-zero the first token is read first. Any kind of result.
// After a failure inside a function-memory or graph-function call the read
// position is set back to the caller's text.
int EvalExpression(const TokByte** readPos, TokenCell* cell, complex_bcd* result, int readFirst);
int EvalExpressionEx(const TokByte** readPos, TokenCell* cell, complex_bcd* result, int readFirst,
                     std::uint32_t flags);
// Evaluates from the token in the cell up to the first token that ends the
// expression; on return the cell holds that token.
int EvalExprCore(const TokByte** readPos, TokenCell* cell, complex_bcd* result, EvalStacks* stacks,
                 std::uint32_t flags);
