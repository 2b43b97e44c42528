// Exact fractions taken apart: the record of sign, integer part, numerator and
// denominator, and its conversions from and to fraction cells.
//
// A fraction cell holds its digits as nibbles: byte 0 = sign code (1 or 6) and
// 0xA; the high nibble of byte 1 is the string length less one; the string runs
// from the low nibble of byte 1 on: numerator 0xA denominator, or integer part
// 0xA numerator 0xA denominator; at most ten nibbles, reduced, numerator below
// the denominator. A value that would need more becomes a decimal real.
#pragma once

#include <cstdint>

#include "calcsys/numbers/ValueCell.h"

struct FractionParts {
    std::int32_t sign;       // 1 or -1
    oneside_bcd integerPart; // non-negative decimal integer, 0 when absent
    oneside_bcd numerator;   // non-negative decimal integer
    oneside_bcd denominator; // positive decimal integer
};

// The failure record: sign 1 and Ma ERROR in all three parts.
void FractionPartsFailure(FractionParts* parts);

// Integer part absorbed (numerator below denominator) and numerator and
// denominator divided by their greatest common divisor, in decimal arithmetic.
void FractionReduce(FractionParts* parts);

// Builds the cell: the fraction, or its decimal value when the digit string
// would need more than ten nibbles, or the (signed) integer part when the
// numerator is 0; Ma ERROR when a part is an error value. Bytes 9-11 of the
// cell are left as they were.
oneside_bcd* FractionPack(const FractionParts* parts, oneside_bcd* cell);

// The record of a fraction cell, or of an integer cell (sign, |n|, 0, 1); any
// other cell gives the failure record.
void FractionUnpack(const oneside_bcd* cell, FractionParts* parts);

// A fraction turned into its decimal real (integer part + numerator /
// denominator, negated for a negative fraction); any other cell copied.
oneside_bcd* FractionToDecimal(const oneside_bcd* cell, oneside_bcd* result);
