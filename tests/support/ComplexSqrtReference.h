// The square root of a complex value with two non-zero parts as the cell
// operations run it in full: the modulus, the root s = sqrt(2 (|z| + |x|)),
// the exact formulas where s is an integer or a fraction, and the extended
// kernel otherwise. The reference for the differential tests of the square
// root, which skips the exact test where s cannot be exact.
#pragma once

#include "calcsys/numbers/ComplexOps.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealForms.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/kernels/ExtendedKernels.h"

namespace complex_sqrt_reference {

inline oneside_bcd Apply(oneside_bcd* (*f)(const oneside_bcd*, const oneside_bcd*, oneside_bcd*),
                         const oneside_bcd& a, const oneside_bcd& b)
{
    oneside_bcd r;
    RealZero(&r);
    return *f(&a, &b, &r);
}

inline oneside_bcd Apply(oneside_bcd* (*f)(const oneside_bcd*, oneside_bcd*), const oneside_bcd& a)
{
    oneside_bcd r;
    RealZero(&r);
    return *f(&a, &r);
}

// sqrt(a) for a with both parts non-zero; the kernel's result is packed over
// `before`, as the library packs it over the result it is given.
inline complex_bcd WholePath(const complex_bcd& a, const complex_bcd& before)
{
    complex_bcd r = before;
    complex_bcd m{};
    ComplexAbs(&a, &m);
    if (ValueErrorCode(&m.re) != 0) {
        r.re = m.re;
        RealZero(&r.im);
        return r;
    }
    oneside_bcd two;
    RealZero(&two);
    IntToValue(2, &two);
    const bool positive = !RealIsNegative(&a.re);
    const oneside_bcd sum = positive ? Apply(RealAdd, a.re, m.re) : Apply(RealSubtract, m.re, a.re);
    const oneside_bcd s = Apply(RealSqrt, Apply(RealMultiply, two, sum));
    if (IsFraction(&s) != 0 || IsIntegerValue(&s) == 1) {
        const oneside_bcd half = Apply(RealDivide, s, two), ratio = Apply(RealDivide, a.im, s);
        if (positive) {
            r.re = half;
            r.im = ratio;
        } else if (RealIsNegative(&a.im)) {
            r.re = Apply(RealNegate, ratio);
            r.im = Apply(RealNegate, half);
        } else {
            r.re = ratio;
            r.im = half;
        }
        return r;
    }
    BcdUnpacked p[2];
    UnpackReal(&a.re, &p[0]);
    UnpackReal(&a.im, &p[1]);
    ComplexSqrtExt(p, 2);
    PackReal(&p[0], &r.re);
    PackReal(&p[1], &r.im);
    return r;
}

} // namespace complex_sqrt_reference
