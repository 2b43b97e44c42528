// The real operations as value-returning helpers, for the code that composes
// many of them into one formula (the complex operations, the normal tail).
#pragma once

#include <cstdint>

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueCell.h"

namespace real_cell {

using Binary = oneside_bcd* (*)(const oneside_bcd*, const oneside_bcd*, oneside_bcd*);
using Unary = oneside_bcd* (*)(const oneside_bcd*, oneside_bcd*);

inline oneside_bcd Of(Binary f, const oneside_bcd& a, const oneside_bcd& b)
{
    oneside_bcd r;
    RealZero(&r);
    return *f(&a, &b, &r);
}

inline oneside_bcd Of(Unary f, const oneside_bcd& a)
{
    oneside_bcd r;
    RealZero(&r);
    return *f(&a, &r);
}

// A small integer as an exact cell.
inline oneside_bcd Small(std::int16_t n)
{
    oneside_bcd c;
    RealZero(&c);
    return *IntToValue(n, &c);
}

// The four operations most formulas are written in: a sum or a difference
// that cancels gives an exact 0.
inline oneside_bcd Add(const oneside_bcd& a, const oneside_bcd& b) { return Of(RealAddClean, a, b); }
inline oneside_bcd Sub(const oneside_bcd& a, const oneside_bcd& b) { return Of(RealSubtractClean, a, b); }
inline oneside_bcd Mul(const oneside_bcd& a, const oneside_bcd& b) { return Of(RealMultiply, a, b); }
inline oneside_bcd Div(const oneside_bcd& a, const oneside_bcd& b) { return Of(RealDivide, a, b); }

// a with the noise in its last digits cleaned.
inline oneside_bcd Clean(const oneside_bcd& a) { return Of(RealCleanNoise, a); }

// f(a, b) with the noise in its last digits cleaned: the form for the plain
// decimal operations (DecAdd, DecSubtract, DecMultiply, DecDivide).
inline oneside_bcd Cleaned(Binary f, const oneside_bcd& a, const oneside_bcd& b) { return Clean(Of(f, a, b)); }

// Equal to 0 (an error value is not).
inline bool IsZero(const oneside_bcd& a)
{
    oneside_bcd zero;
    RealZero(&zero);
    return RealIsEqual(&a, &zero) == 1;
}

// Equal to 0, or not comparable (an error value).
inline bool IsZeroOrError(const oneside_bcd& a)
{
    oneside_bcd zero;
    RealZero(&zero);
    return RealIsEqual(&a, &zero) != 0;
}

// Zero read from the stored form alone (bytes 0 and 1, sign, exponent and the
// first digit, all 0), without a comparison: no error value, fraction or
// reference passes.
inline bool IsZeroForm(const oneside_bcd& a) { return a.b[0] == 0 && a.b[1] == 0; }

} // namespace real_cell
