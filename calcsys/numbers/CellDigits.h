// A real value cell read as its fifteen decimal digits, for the routines that compute with the
// digits themselves (exact sums and products, exact fits) rather than through cell arithmetic.
#pragma once

#include "calcsys/numbers/ValueCell.h"

struct CellDigits {
    int digit[15];    // most significant first
    int exponent;     // the power of ten of digit[0]
    bool negative;
    bool sound;       // every digit nibble 0 .. 9: a cell whose nibbles hold A .. F is no value
};

// The cell's digits; an exact fraction is first turned into its 15-digit decimal. Where sound is
// false the digits are no number, and the cell is to be taken as an error element.
CellDigits DecimalDigitsOf(const oneside_bcd& cell);
