// Base-n words: a value cell read as a signed two's-complement integer of 16
// or 32 bits, turned into an array of bits, combined bit by bit and turned
// back into a cell, all with the decimal real operations.
//
// The word size is the base-n mode (setup item 23) at the time of each bitwise
// operation: 1 (binary) gives 16-bit words, every other value 32-bit words.
// Operands outside the signed range of the word give Ma ERROR; nothing is
// wrapped. A fractional part is not refused: it is lost in the bit extraction.
#pragma once

#include <cstdint>

#include "calcsys/numbers/ValueCell.h"

inline constexpr int kBitWords16 = 1; // the word-size mode of 16-bit words
inline constexpr int kBitWords32 = 0; // a word-size mode of 32-bit words
inline constexpr int kMaxWordBits = 32;

// Element 0 the least significant bit, each 0 or 1; read back, any non-zero
// element counts as 1.
struct BitArray {
    std::int32_t bit[kMaxWordBits];
};

// The bits of x (16 of them in mode 1, else 32); 0 when x lies outside the
// word's range (the array is then not filled), else 1.
int RealToBits(const oneside_bcd* x, BitArray* bits, int mode);
// The signed value of a bit array.
oneside_bcd* BitsToReal(const BitArray* bits, oneside_bcd* result, int mode);

oneside_bcd* RealBitAnd(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* RealBitOr(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* RealBitXor(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
oneside_bcd* RealBitXnor(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result);
// XOR in the words of the given mode, whatever the base-n mode is: for a
// caller whose bits are no base-n number (the random generator's seed mix).
oneside_bcd* RealBitXorInWords(const oneside_bcd* a, const oneside_bcd* b, oneside_bcd* result, int mode);
oneside_bcd* RealBitNot(const oneside_bcd* a, oneside_bcd* result);
