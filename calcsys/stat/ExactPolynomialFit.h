// The least-squares polynomial of orders 2 to 4 in exact arithmetic. The
// normal equations of powers of x are solved in 15 digits only to about
// 15 digits of the largest term, and where x lies far from 0 against its
// spread the coefficients of the polynomial in x are differences of terms
// far larger than they are (y = x^3 at x = 1001 ... 1006 gave 1.01 for a
// constant of 0). Every cell is a decimal of 15 digits, so the data times a
// power of ten are integers and the normal equations integer sums: their
// solution by Cramer's rule in exact integers (ExactInteger.h, whose capacity
// holds every value a fit of up to 999 points forms) is the exact fit, which
// is then rounded once to 15 digits.
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

enum class ExactFit : std::uint8_t {
    kDone,      // the coefficients are written
    kSingular,  // the normal equations have no single solution (Ma ERROR)
    kOutside,   // a coefficient is beyond the numbers (Ma ERROR)
    kNotTried,  // an element is an error value, or the order is not 1 to 4 (the 15-digit path reports it)
    kErrorElement, // a cell's digits are no number (Ma ERROR)
    kBreak,     // Break was pressed
    kTooLarge,  // a sum passed the exact integers' capacity (Ma ERROR; never for up to 999 points)
};

// xs, ys and (or null) ws: n plain real cells each. The p + 1 coefficients of
// the polynomial of order p, highest power first, into out.
ExactFit ExactPolynomialFit(const oneside_bcd* xs, const oneside_bcd* ys, const oneside_bcd* ws, int n, int p,
                            oneside_bcd* out);
// The same fit's mean square of the residuals, over sum w - (p + 1) degrees of freedom, and r^2 =
// 1 - SSE / SST, each from the exact fit and rounded once: Ma ERROR values where the degrees of
// freedom are not positive, y does not vary, or a value is beyond the numbers.
ExactFit ExactPolynomialFitStats(const oneside_bcd* xs, const oneside_bcd* ys, const oneside_bcd* ws, int n, int p,
                                 oneside_bcd* mse, oneside_bcd* r2);
// The same fit's residuals y - fit(x), each exact and rounded once, into out[0 .. n-1]: Ma ERROR
// values where one is beyond the numbers.
ExactFit ExactPolynomialResiduals(const oneside_bcd* xs, const oneside_bcd* ys, const oneside_bcd* ws, int n, int p,
                                  oneside_bcd* out);
// The same fit's root of the mean square of the residuals, over sum w - (p + 1) degrees of freedom,
// and the share of the spread of y it leaves, SSE / SST = 1 - r^2, each from the exact fit and
// rounded once: the root is formed from the exact mean square whatever its size (a mean square
// below 1E-99 has a root in the numbers), and the share keeps its digits where r^2 is near 1. Ma
// ERROR values where the degrees of freedom are not positive or y does not vary.
ExactFit ExactPolynomialFitSpread(const oneside_bcd* xs, const oneside_bcd* ys, const oneside_bcd* ws, int n, int p,
                                  oneside_bcd* rootMse, oneside_bcd* unexplained);
// The sign (-1, 0 or 1) of the same fit's coefficient of x^power, exact: a coefficient below 1E-99
// is 0 as a cell but keeps its sign here (the sign of a linear fit's r is its slope's).
ExactFit ExactPolynomialCoefficientSign(const oneside_bcd* xs, const oneside_bcd* ys, const oneside_bcd* ws, int n,
                                        int p, int power, int* sign);
