// The real operations as value-returning helpers, for the code that composes
// many of them into one formula (the complex operations, the normal tail).
#pragma once

#include <cstdint>

#include "calcsys/numbers/NumberText.h"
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

} // namespace real_cell
