// The exact sign of a sum of products of reals, for the decisions that must
// not hang on rounding: whether a discriminant is exactly 0. Each factor's
// 15 digits are taken as they are and multiplied out in full (in the exact
// integers of ExactInteger.h), so a sum that
// cancels to 0 only after its products were rounded is told from one that is
// 0 to every digit.
#pragma once

#include "calcsys/numbers/linalg/ExactInteger.h"
#include "calcsys/numbers/linalg/WideReal.h"

#include <initializer_list>
#include <vector>

namespace exact_sum {

// coefficient x the product of the factors (no error values among them).
struct Term {
    int coefficient;
    std::initializer_list<WideReal> factors;
};

// Sign's answer where the terms' powers of ten lie so far apart that their exact sum passes the
// exact integers' capacity (ExactInteger.h): never for factors that are value cells.
constexpr int kTooWide = 2;

// -1, 0 or 1 by the sign of the exact sum of the terms; kTooWide past the capacity.
int Sign(std::initializer_list<Term> terms);
// The exact sum to its first 15 digits (cut, not rounded), with an exponent of its own; Ma ERROR
// past the capacity.
WideReal Value(std::initializer_list<Term> terms);
// The exact sum to 15 digits, rounded half away from zero (inexact tells whether digits were
// rounded away, where given), with an exponent of its own; Ma ERROR past the capacity.
WideReal RoundedValue(std::initializer_list<Term> terms, bool* inexact = nullptr);
// The exact sum of xs[k] x fs[k] (of the xs alone where fs is empty), rounded to 15 digits (half
// away from zero), with an exponent of its own; inexact tells whether digits were rounded away.
// No error values among them; Ma ERROR for a cell whose digit nibbles are no digits, and past the
// capacity.
WideReal SumOfProducts(const std::vector<WideReal>& xs, const std::vector<WideReal>& fs, bool* inexact);
// The exact determinant of the side x side matrix of cells (row by row), the sum of its side!
// signed products, rounded to 15 digits (half away from zero) with an exponent of its own; inexact
// tells whether digits were rounded away. For small sides only (720 products at 6 x 6); Ma ERROR
// for a cell whose digit nibbles are no digits, and past the capacity.
WideReal Determinant(const std::vector<WideReal>& cells, int side, bool* inexact);
// The exact inverse of the same (its cofactors over its determinant, row by row), and the exact
// solution of the system cells x = b (Cramer's quotients), each element rounded once to 15 digits
// half away from zero: 1, or 0 for a determinant of 0, or -1 for a cell that is no number and past
// the capacity. The same small sides only (n^2 (n-1)! products for the inverse).
int Inverse(const std::vector<WideReal>& cells, int side, std::vector<exact_integer::Rounded>* out);
int Solve(const std::vector<WideReal>& cells, const std::vector<WideReal>& b, int side,
          std::vector<exact_integer::Rounded>* out);

// Whether the residual r of a row of terms x factors (the last b x 1) says the solution is the
// system's: r below 10^-10 of the row's largest product, or within what elements below 1E-99 (0 as
// cells) leave in it. A larger residual says it is not yet, whatever the correction: a correction
// solved through a decomposition that lost an element's products can itself be 0.
bool ResidualSmall(const WideReal& r, const std::vector<WideReal>& terms, const std::vector<WideReal>& factors);

} // namespace exact_sum
