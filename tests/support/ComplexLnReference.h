// The natural logarithm of a complex value as the cell operations run it in
// full: ln |z| = ln g + ln(1 + (s / g)^2) / 2 with g and s the larger and the
// smaller absolute part, every step a packed real operation, and the angle
// from the arc tangent of the two parts. The reference for the differential
// tests of the logarithm, whose steps between the logarithms run on the
// working form.
#pragma once

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOpcode.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueCell.h"

namespace complex_ln_reference {

inline oneside_bcd Cell0()
{
    oneside_bcd c{};
    return *RealZero(&c);
}

inline oneside_bcd Apply(oneside_bcd* (*f)(const oneside_bcd*, const oneside_bcd*, oneside_bcd*),
                         const oneside_bcd& a, const oneside_bcd& b)
{
    oneside_bcd r = Cell0();
    return *f(&a, &b, &r);
}

inline oneside_bcd Apply(oneside_bcd* (*f)(const oneside_bcd*, oneside_bcd*), const oneside_bcd& a)
{
    oneside_bcd r = Cell0();
    return *f(&a, &r);
}

// ln a for a with at least one non-zero part.
inline complex_bcd WholePath(const complex_bcd& a)
{
    const oneside_bcd x = Apply(RealAbs, a.re), y = Apply(RealAbs, a.im);
    const bool xLarger = RealIsGreaterEqual(&x, &y) == 1;
    const oneside_bcd g = xLarger ? x : y, s = xLarger ? y : x;
    const oneside_bcd q = Apply(RealDivide, s, g);
    oneside_bcd two = Cell0();
    IntToValue(2, &two);
    complex_bcd r{};
    r.re = Apply(RealAdd, Apply(RealLn, g), Apply(RealDivide, Apply(RealLnOnePlus, Apply(RealMultiply, q, q)), two));
    r.im = Cell0();
    RealAtan2(&a.im, &a.re, &r.im, kAngleRadians);
    return r;
}

} // namespace complex_ln_reference
