// The sums of squares of the one-factor analysis of variance in exact arithmetic. Formed from the
// deviations in 15-digit cells, a spread of 1E-105 in data near 1E-99 is lost below the numbers and
// one near 1E50 passes them, and the means and differences round each step: F came out wrong or as
// Ma ERROR where the table is in the numbers. Every cell is a decimal of 15 digits, so the data over
// a common power of ten are integers, the sums of squares exact fractions of them (ExactInteger.h),
// and each value of the table is rounded once.
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/linalg/ExactInteger.h"

#include <cstdint>
#include <vector>

enum class ExactAnova : std::uint8_t {
    kDone,     // the table is written
    kOutside,  // a sum of squares or a mean square is beyond the numbers (Ma ERROR)
    kUnsound,  // a cell's digits are no number, or an error value (Ma ERROR)
    kTooLarge, // a value passed the exact integers' capacity (Ma ERROR; never for up to 999 values)
};

// The table of one factor: the sums of squares between the groups (ss) and within them (sse), their
// mean squares over k - 1 and n - k degrees of freedom, and F = ms / mse, each exact and rounded
// once (0 below 1E-99). ssZero and sseZero tell an exact 0 from a value below the numbers; F is only
// written where both are nonzero, and fBeyond tells an F above 9.99999999999999E99.
struct ExactOneWayTable {
    oneside_bcd ss{}, ms{}, sse{}, mse{}, f{};
    bool ssZero = false, sseZero = false, fBeyond = false;
};

// values: the n data; group: each datum's group, 1 .. k, every group with a datum; n > k >= 2.
ExactAnova ExactOneWayAnova(const std::vector<oneside_bcd>& values, const std::vector<int>& group, int k,
                            ExactOneWayTable* out);

// The data as integers over the common power of ten 10^power (that of the smallest last digit that
// is not 0): every digit of every cell, whatever powers of ten the data span. False where a cell is
// an error value or its digits are no number.
bool ExactDataIntegers(const std::vector<oneside_bcd>& cells, std::vector<exact_integer::Integer>* out, int* power);
