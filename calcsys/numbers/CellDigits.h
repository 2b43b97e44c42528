// A real value cell read as its fifteen decimal digits, for the routines that compute with the
// digits themselves (exact sums and products, exact fits) rather than through cell arithmetic.
#pragma once

#include "calcsys/numbers/ValueCell.h"

struct CellDigits {
    int digit[15];    // most significant first
    int exponent;     // the power of ten of digit[0]
    bool negative;
};

// The cell's digits; an exact fraction is first turned into its 15-digit decimal.
CellDigits DecimalDigitsOf(const oneside_bcd& cell);
