// What the numerical methods that re-evaluate an expression share: the
// expression's place in its token text, its evaluation at a point, and a few
// real-cell helpers.
//
// A method receives the read position and token cell of the expression's
// first token and the evaluator stacks of its handler. It keeps that start,
// stores each trial point in the variable and evaluates the text again from
// there; the evaluation leaves the position behind the expression (on the
// token that ended it), which is where the handler reads on.
//
// Every evaluation is counted (MethodEvaluationCount), so that tests and the
// benchmark can see how much work a method did.
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/eval/TokenStream.h"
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

class ExprReader {
public:
    ExprReader(const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
        : readPos_(readPos), cell_(cell), stacks_(stacks), start_(*readPos), startCell_(*cell)
    {
    }

    // Back to the expression's first token.
    void Rewind() const
    {
        *readPos_ = start_;
        *cell_ = startCell_;
    }
    // The value (24 bytes) from the current position; 1, or 0 with the
    // evaluator's error value.
    int Evaluate(complex_bcd* value, std::uint32_t flags) const;
    // x (a real, imaginary part 0) stored in the variable, the text read from
    // its start; the real part of the value, or the error value, in out.
    int At(unsigned variable, const oneside_bcd& x, oneside_bcd* out,
           std::uint32_t flags = kMethodEvalFlags) const;

    const TokenCell& Token() const { return *cell_; }
    const TokByte* Position() const { return *readPos_; }
    const TokByte* Start() const { return start_; }
    const TokenCell& StartToken() const { return startCell_; }

private:
    const TokByte** readPos_;
    TokenCell* cell_;
    EvalStacks* stacks_;
    const TokByte* start_;
    TokenCell startCell_;
};

// Evaluations run by the methods since the last reset.
std::uint64_t MethodEvaluationCount();
void ResetMethodEvaluationCount();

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
