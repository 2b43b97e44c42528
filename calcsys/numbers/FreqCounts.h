// Small value routines of the statistics side that the list commands use: the
// whole-number test, the argument check of Seq(, and the frequency-count
// carrier of the medians with frequencies.
//
// Carrier: a checked frequency cell keeps its bytes except 7 and 8 (digit
// positions that are zero in any integer below 100000), which hold its count
// as an unsigned 16-bit big-endian number; a copied zero keeps its zero bytes,
// so its count reads 0.
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// 1 when the value is neither complex nor an error value and its fractional
// part is 0; else 0.
int IsRealInteger(const complex_bcd* value);

// 1 when start, end and step agree (start < end needs step > 0, start > end
// step < 0, start = end step not 0); else 0 with Ma ERROR in the result, or
// Argument ERROR when start and end cannot be compared.
int CheckStepDirection(complex_bcd* result, const complex_bcd* start, const complex_bcd* end,
                       const complex_bcd* step);

// Copies count frequency cells (source and destination may be the same) and
// marks each non-zero one with its count; total gets the sum of the counts.
// 0, or 3 (Ma ERROR: count 0, or a frequency that is no whole number 1 to
// 65535), or 1 (Break).
int FreqListToCounts(const oneside_bcd* source, oneside_bcd* destination, std::uint16_t count, std::uint32_t* total);

std::uint16_t GetFreqCount(const oneside_bcd* cell);
