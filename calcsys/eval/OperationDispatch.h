// The operation dispatch of the expression evaluator: one entry per kind of
// reduction (binary operator, prefix function, postfix operator, coordinate
// conversion) that picks the value-layer operation for a token, applies the
// base-n rules in base-n mode, and answers 1 for a proper result or 0 for an
// error value in the result; and the constructors of references to the
// stored lists and matrices of main memory.
//
// A token is read from its token text: the first byte, and the second one too
// for the two-byte tokens with the prefix 0x7F.
//
// Base-n mode is the Mode setup item (23) read at each call: 0 the ordinary
// calculation mode, 1 base-n with 16-bit words, any other value 32-bit words.
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// References into main memory: the item's header word at offset 12 is set to
// the arena offset of its first element, and the reference carries the arena
// handle of that word. A missing item, a number out of range, or an item whose
// data is neither n x 12 nor n x 24 bytes gives Memory ERROR and 0.
int ListRefByFileAndNumber(int file, int number, complex_bcd* r);
// List 0 while a calculation-document line is evaluated (bit 3 of setup byte
// 59) is the last list answer; otherwise list n of the current list file.
int ListRefByNumber(int number, complex_bcd* r);
// Ans (0xC0): the last matrix answer inside a calculation-document line, else
// matrix 0; 'A' to 'Z' matrices 1 to 26; any other token matrix -1 (none).
int MatrixRefByToken(std::uint8_t token, complex_bcd* r);
int MatrixRefByNumber(int number, complex_bcd* r);

int ApplyBinaryToken(const std::uint8_t* token, const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int u,
                     int m);
int ApplyUnaryToken(const std::uint8_t* token, const complex_bcd* a, complex_bcd* r, int u, int m);
int ApplyPostfixToken(const std::uint8_t* token, const complex_bcd* a, complex_bcd* r, int u, int m);
int ApplyCoordinateToken(const std::uint8_t* token, const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int u);

// Base-n operands and results; wordMode 1 for 16-bit words, else 32-bit.
// An operand: fractions become decimals, errors pass, lists, matrices, complex
// values and values outside the word range become Ma ERROR, everything else
// its integer part (toward zero). A result: errors stay, values outside the
// word range become Ma ERROR, everything else its integer part.
complex_bcd* ToBaseNOperand(const complex_bcd* value, complex_bcd* r, int wordMode);
complex_bcd* FromBaseNResult(const complex_bcd* value, complex_bcd* r, int wordMode);
