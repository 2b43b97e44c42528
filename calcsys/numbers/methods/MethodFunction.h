// The function a numerical method works on, and the real-cell helpers the
// methods share.
//
// A method never reads the function's text: its caller hands it a
// MethodFunction, which sets the variable, goes back to the function's start
// and evaluates it. The evaluator's implementation (ExprReader) evaluates an
// expression of token text on the caller's stacks; a test may give any other.
#pragma once

#include "calcsys/numbers/RealCellOps.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// Flags of the evaluations inside the methods: a calculus level whose value
// is a real number, fractions turned into decimals.
constexpr std::uint32_t kMethodEvalFlags = 0x8104;
// The same without the decimal conversion (Seq( and Σ( keep exact values).
constexpr std::uint32_t kMethodEvalExactFlags = 0x0104;
// The variable of FMin(, FMax(, the derivatives and the integral.
constexpr unsigned kVariableX = 0x58;

class MethodFunction {
public:
    // The variable (a letter's token code) takes the value.
    virtual void Set(unsigned variable, const complex_bcd& value) const = 0;
    // Back to the function's start.
    virtual void Rewind() const = 0;
    // The value (24 bytes) from the current position; 1, or 0 with the
    // error value.
    virtual int Evaluate(complex_bcd* value, std::uint32_t flags) const = 0;

    // x (a real, imaginary part 0) stored in the variable, the function
    // evaluated from its start; the real part of the value, or the error
    // value, in out.
    int At(unsigned variable, const oneside_bcd& x, oneside_bcd* out, std::uint32_t flags = kMethodEvalFlags) const;

protected:
    ~MethodFunction() = default;
};

// ---- real-cell helpers
namespace method_cell {

oneside_bcd Text(const char* text); // a constant written as number text
oneside_bcd Int(std::int32_t n);
oneside_bcd Error(unsigned code);
inline bool IsError(const oneside_bcd& c) { return ValueErrorCode(&c) != 0; }
using real_cell::IsZero; // equal to 0 (an error value is not)

using real_cell::Add;                                             // RealAddClean
oneside_bcd AddPlain(const oneside_bcd& a, const oneside_bcd& b); // RealAdd
using real_cell::Sub;                                             // RealSubtractClean
oneside_bcd SubPlain(const oneside_bcd& a, const oneside_bcd& b); // RealSubtract
using real_cell::Mul;
using real_cell::Div;
oneside_bcd Abs(const oneside_bcd& a);
using real_cell::Clean;
oneside_bcd Round(const oneside_bcd& a, int n); // RealRoundDigits

// A whole 24-byte value holding a real (imaginary part 0).
complex_bcd Whole(const oneside_bcd& re);
// The error value code in the whole result (imaginary part 0); returns 0.
int Fail(unsigned code, complex_bcd* result);

} // namespace method_cell
