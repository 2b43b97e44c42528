// Number literals of the token text: decimal numbers with point and exponent
// mark, base-n literals of the base-n Modes and of the prefixes b, d, h and o,
// and the small number helpers the operand and function handlers share.
#pragma once

#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// Bases of setup item 23 (Mode).
enum : int { kBaseBinary = 1, kBaseOctal = 7, kBaseDecimal = 9, kBaseHex = 15 };

// A decimal literal from the token in the cell; the cell ends on the first
// token that is no number character. 1, or 0 with Syntax or Ma ERROR.
int ReadNumber(const TokByte** readPos, TokenCell* cell, complex_bcd* result);
// A base-n literal of the base (1, 7, 9 or 15) from the digit in the cell,
// brought into the current Mode's word range.
int ReadBaseNNumber(const TokByte** readPos, TokenCell* cell, complex_bcd* result, int base);

// Operand handlers (calling kind 3): the number in the cell; the handler
// reads on.
int NumberOperand(complex_bcd* result, const TokByte** readPos, TokenCell* cell);
int BinNumberOperand(complex_bcd* result, const TokByte** readPos, TokenCell* cell);
int DecNumberOperand(complex_bcd* result, const TokByte** readPos, TokenCell* cell);
int HexNumberOperand(complex_bcd* result, const TokByte** readPos, TokenCell* cell);
int OctNumberOperand(complex_bcd* result, const TokByte** readPos, TokenCell* cell);

// While one lives, NumberOperand keeps every digit of a decimal literal: the
// inputs of the distribution screens, where the last digits of an area such
// as 0.999999999999991 are most of its tail, and their cleaning to 1 would
// give a result for an area the user did not type. The setting is one for
// every context: keep one alive only around an evaluation, never across a
// key wait, where another context may read numbers of its own.
class LiteralDigitsKept {
public:
    LiteralDigitsKept();
    ~LiteralDigitsKept();
    LiteralDigitsKept(const LiteralDigitsKept&) = delete;
    LiteralDigitsKept& operator=(const LiteralDigitsKept&) = delete;

private:
    bool m_before;
};

// Whether a LiteralDigitsKept lives now.
bool LiteralDigitsAreKept();

// A signed 32-bit integer as a real; answers 1.
int IntToBcd(std::int32_t value, complex_bcd* result);
// The real -1.
void MakeMinusOne(complex_bcd* result);
// 3 an integer (zero included), 5 an exact fraction, 0 any other real.
int ClassifyNumberKind(const complex_bcd* value);
// A positive integer below 10^4 and at most maximum into index; otherwise
// Argument ERROR written over value and 0.
int ValueToIndex(complex_bcd* value, int* index, int maximum);
