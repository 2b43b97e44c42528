// Extended working-format kernels: the binary operations on 23-digit forms
// with the error rules of the value layer, and the complex product, quotient,
// square root and modulus computed through them.
//
// Every operation returns 0 or a calculator error number: 3 Ma (scaling beyond
// 10^1998), 8 Argument (a marked part that is no number), 17 Non-Real, or the
// number an error operand carries. An operation never computes with an error
// operand: it passes the first one it meets on.
//
// A complex operand is two working forms side by side, the real part first;
// results are written over the first operand.
#pragma once

#include <cstdint>

#include "calcsys/numbers/kernels/BcdForms.h"

// a = a + b, a - b, a x b, a / b. An error a answers its number unchanged; an
// error b is copied over a and its number answered. The subtractions negate b
// in place; the clean variants make a difference whose leading thirteen digits
// cancel exactly zero.
std::uint16_t ExtAdd(BcdExtended* a, const BcdExtended* b);
std::uint16_t ExtAddClean(BcdExtended* a, const BcdExtended* b);
std::uint16_t ExtSubtract(BcdExtended* a, BcdExtended* b);
std::uint16_t ExtSubtractClean(BcdExtended* a, BcdExtended* b);
std::uint16_t ExtMultiply(BcdExtended* a, const BcdExtended* b);
std::uint16_t ExtDivide(BcdExtended* a, const BcdExtended* b);

// Square root; a negative operand becomes the error value 17.
std::uint16_t ExtSqrt(BcdExtended* a);
// a = a x a.
std::uint16_t ExtSquare(BcdExtended* a);
// a x 10^n by exponent arithmetic: n of 1999 or more gives the error value 3,
// -1999 or less zero; zero stays.
std::uint16_t ExtScalePow10(BcdExtended* a, std::int16_t n);

// 0xF0 when either part is an error form, 1 when the imaginary part is zero,
// 2 otherwise.
std::uint16_t ComplexImagIsZero(const BcdUnpacked* z);
// z1 = z1 x z2 and z1 = z1 / z2.
std::uint16_t ComplexMultiplyExt(BcdUnpacked* z1, const BcdUnpacked* z2);
std::uint16_t ComplexDivideExt(BcdUnpacked* z1, const BcdUnpacked* z2);
// z = the principal square root of z; mode 1 (real mode) refuses a non-zero
// imaginary part with 17.
std::uint16_t ComplexSqrtExt(BcdUnpacked* z, int mode);
// Real part = |z|, imaginary part = 0.
std::uint16_t ComplexAbsExt(BcdUnpacked* z);
