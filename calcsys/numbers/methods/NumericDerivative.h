// d/dx( and d²/dx²(: numeric first and second derivatives of an expression
// in X at a point, to a relative tolerance. The first derivative extrapolates
// central differences with Richardson's method, halving the step; the second
// accelerates seven-point second differences over steps shrinking by 0.9
// with Wynn's epsilon algorithm. Both round their result to 10 digits.
#pragma once

#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/methods/MethodFunction.h"

#include <cstdint>

// The evaluation context of the derivative workers: the function and the
// handler's flag word, whose bit 0x80 joins every evaluation.
struct DerivContext {
    const MethodFunction& function;
    std::uint32_t flags;
};

// tolerance 0 means 1E-10. 1 with the derivative in the result, or 0 with an
// error value (Time Out without convergence, Memory ERROR without work
// buffers, or the function's error). X keeps the last evaluation point.
int NumericDerivative(const MethodFunction& function, const oneside_bcd* x, const oneside_bcd* tolerance,
                      complex_bcd* result, std::uint32_t flags);
int NumericSecondDerivative(const MethodFunction& function, const oneside_bcd* x, const oneside_bcd* tolerance,
                            complex_bcd* result, std::uint32_t flags);

// Shrinks h by tens until the expression changes by about 10 % at most over
// one step (at most seven times). 1, or 0 with the error in output.
int DerivStepCheck(const oneside_bcd* x, oneside_bcd* h, oneside_bcd* output, const DerivContext& c);
// (f(x + h) - f(x - h)) / 2h with a cancellation guard; Ma ERROR retries with
// h / 10 up to seven times. 1, or 0 with the error in output.
int DerivCentralDifference(const oneside_bcd* x, oneside_bcd* h, oneside_bcd* output, const DerivContext& c);
// The seven-point second difference; Ma ERROR and Non-Real ERROR retry with
// h / 10 up to seven times. 1, or 0 with the error in output.
int SecondDifference7(const oneside_bcd* x, oneside_bcd* h, oneside_bcd* output, const DerivContext& c);
// 1 when |a - b| <= |a| x tolerance, else 0 (also when a comparison fails).
int DerivClose(const oneside_bcd* a, const oneside_bcd* b, const oneside_bcd* tolerance);
// The signed decimal exponent of the cell's digits; zero gives -100.
int CellExponent(const oneside_bcd* value);
