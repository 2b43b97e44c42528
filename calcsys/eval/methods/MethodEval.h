// The evaluator's side of the numerical methods: the function they work on
// as an expression of token text (ExprReader).
//
// A method's handler passes the read position and token cell of the
// expression's first token and its evaluator stacks. The reader keeps that
// start, stores each trial point in the variable and evaluates the text again
// from there; the evaluation leaves the position behind the expression (on the
// token that ended it), which is where the handler reads on.
//
// Every evaluation is counted (MethodEvaluationCount), so that tests and the
// benchmark can see how much work a method did.
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/methods/MethodFunction.h"

#include <cstdint>

class ExprReader : public MethodFunction {
public:
    ExprReader(const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
        : readPos_(readPos), cell_(cell), stacks_(stacks), start_(*readPos), startCell_(*cell)
    {
    }

    // The letter variable (AlphaSet).
    void Set(unsigned variable, const complex_bcd& value) const override;
    // Back to the expression's first token.
    void Rewind() const override
    {
        *readPos_ = start_;
        *cell_ = startCell_;
    }
    // The value (24 bytes) from the current position; 1, or 0 with the
    // evaluator's error value.
    int Evaluate(complex_bcd* value, std::uint32_t flags) const override;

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
