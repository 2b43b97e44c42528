// The sums of squares of the two-factor analysis of variance in exact arithmetic. Each row's sum of
// squares is the rise of the residual sum of squares of the effect-coded fit when its effect is left
// out; formed as the difference of two 15-digit fits it loses digits wherever it is small against
// them (data near an additive model, an effect far below the noise), and a wrong 10th digit showed.
// Here the data over a common power of ten are integers (ExactAnova.h) and each sum of squares is
// an exact fraction of integers (ExactInteger.h) formed from the cell sums and counts, each value
// of the table rounded once:
//   - a factor's rise is the weighted spread of its levels' unweighted averages of the cell means,
//     each average weighted by the inverse of its variance (the means of the other factor's levels
//     at equal weight, the hypothesis the effect-coded model leaves out);
//   - the interaction's rise is the weighted residual of the additive model fitted to the cell
//     means: the factor with more levels is absorbed, and the remaining normal equations (as many
//     as the other factor has levels less one) are solved by determinants;
//   - the error is the spread within the cells (with one value a cell, the interaction).
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>
#include <vector>

enum class ExactTwoWay : std::uint8_t {
    kDone,     // the table is written
    kOutside,  // a sum of squares or a mean square is beyond the numbers (Ma ERROR)
    kNotTried, // a cell is an error value or no number, a count passed the exact integers'
               // capacity, or a factor with so many levels the determinants are not formed
    kBreak,    // Break was pressed
};

// One row: its sum of squares and mean square, and F = ms / mse, each exact and rounded once (0 below
// 1E-99). ssZero tells an exact 0; F is written only where the sum of squares and the error's are
// both nonzero, and fBeyond tells an F above 9.99999999999999E99.
struct ExactTwoWayRow {
    oneside_bcd ss{}, ms{}, f{};
    bool ssZero = false, fBeyond = false;
};

// The rows of A, B and (with more values than cells) AB, and the error; sseZero tells an exact 0.
struct ExactTwoWayTable {
    ExactTwoWayRow a, b, ab;
    oneside_bcd sse{}, mse{};
    bool sseZero = false;
};

// values: the n data; aLevel and bLevel: each datum's levels, 1 .. kA and 1 .. kB, every cell with
// a datum; kA, kB >= 2. With n = kA kB the interaction is the error, over (kA - 1)(kB - 1) degrees
// of freedom, and no AB row is written; otherwise the error has n - kA kB.
ExactTwoWay ExactTwoWayAnova(const std::vector<oneside_bcd>& values, const std::vector<int>& aLevel,
                             const std::vector<int>& bLevel, int kA, int kB, ExactTwoWayTable* out);
