// The reducers of the evaluator: applying an operator popped from the
// operator stack to the values, closing brackets and postfix operators, the
// fraction mark chain, engineering symbols and degrees-minutes-seconds, and
// the four-digit BCD exponent arithmetic they share with the number reader.
//
// Each answers 1 with the result in the result cell, or 0 with an error value
// there. An operand that is a temporary list or matrix is freed once it is
// consumed, unless the result took its buffer over (same handle).
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

constexpr std::uint8_t kTokFractionMark = 0xBB;
constexpr std::uint8_t kTokNegate = 0x87;
constexpr std::uint8_t kTokDegreesMark = 0x8C;

int ApplyBinaryOperator(const complex_bcd* left, const TokenCell* op, complex_bcd* rightAndResult);
int ApplyUnaryOperator(complex_bcd* valueAndResult, const TokenCell* op);
int ApplyFractionMark(const complex_bcd* left, complex_bcd* rightAndResult, EvalStacks* stacks,
                      std::uint32_t flags);
// Engineering symbol t (0x01-0x0B): value x 10^shift.
int ApplyEngineeringSymbol(complex_bcd* valueAndResult, int symbol);
// The token in the cell is 0x8C after the value in the result.
int ApplyDegreesMinutesSeconds(const TokByte** readPos, TokenCell* cell, complex_bcd* result);
// The cell holds a closing bracket or postfix token: 0 failure, 1 go on with
// an operator (or an expression end) in the cell, 2 the level was closed.
int ApplyClosingAndPostfix(const TokByte** readPos, TokenCell* cell, complex_bcd* result, EvalStacks* stacks,
                           std::uint32_t flags);
// Applies one operator popped from the operator stack to the value in the
// result (an infix operator takes its left operand from the value stack).
int ApplyPoppedOperator(const TokenCell* op, complex_bcd* result, EvalStacks* stacks, std::uint32_t flags);

// Four-digit packed BCD words in two bytes, high digits first. On a value's
// first two bytes the digits are the sign code (as the exponent's hundreds
// digit), the two exponent digits and the first mantissa digit, so adding
// 0x0010 multiplies by ten. Bcd4Add answers 0 when the sum carries out of
// four digits or its first digit reaches 2 (exponent 100 or more);
// Bcd4Subtract answers 1 while the difference stays at or above exponent -99.
int Bcd4Add(std::uint8_t* target, std::uint16_t addend);
int Bcd4Subtract(std::uint8_t* target, std::uint16_t subtrahend);

// Frees the temporary list or matrix in the result (the current operand)
// before error writes its error value over the only reference; answers 0.
int EvalFailFreeing(complex_bcd* result, int (*error)(complex_bcd*));

// Negates in place: zero stays zero, a list or matrix is a Ma ERROR.
int NegateInPlace(complex_bcd* value);
