// The real steps of the conic values and the conic graph's callbacks: the
// coefficient letters read at every use, and the noise-cleaned operations,
// so that exact coefficients give exact points.
#pragma once

#include "calcsys/graph/GraphCoords.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/stat/StatReals.h"

namespace conic_cell_math {

using Cell = oneside_bcd;

inline Cell Letter(unsigned letter)
{
    complex_bcd v{};
    AlphaGet(letter, &v);
    return v.re;
}

inline Cell Add(const Cell& a, const Cell& b) { return real_cell::Of(StatRealAdd, a, b); }
inline Cell Sub(const Cell& a, const Cell& b) { return real_cell::Of(StatRealSub, a, b); }
inline Cell Mul(const Cell& a, const Cell& b) { return real_cell::Of(StatRealMul, a, b); }
inline Cell Div(const Cell& a, const Cell& b) { return real_cell::Of(RealDivideClean, a, b); }
inline Cell Sqrt(const Cell& a) { return real_cell::Of(RealSqrt, a); }
inline Cell Square(const Cell& a) { return Mul(a, a); }

} // namespace conic_cell_math
