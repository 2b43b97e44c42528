// Solve(: a real root of left = right (or of one expression = 0) in one
// letter variable, from the variable's value, within a lower and an upper
// bound. Newton's iteration with a central-difference derivative, guarded by
// bisection toward the previous point when an evaluation fails, by damping
// when a step does not reduce the residual, and by up to ten further
// starting points.
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/methods/MethodReal.h"

#include <cstdint>

// The worker's record. Read positions are host pointers with their token
// cells; the right side's equals the left side's when there is none. The
// values that the steps compute with are held as MethodReal, so that a chain
// of steps reads and writes no cells between the evaluations.
struct SolveState {
    MethodReal x;              // where the sides are evaluated next
    MethodReal candidate;      // a trial root (0, or X rounded)
    oneside_bcd saved;         // the variable at entry
    MethodReal difference;     // scratch of the derivative
    MethodReal previousDerivative;
    MethodReal left;           // the sides at the last evaluation
    MethodReal right;
    const TokByte* leftPosition;
    const TokByte* rightPosition;
    TokenCell leftToken;
    TokenCell rightToken;
    MethodReal leftAtRoot;
    MethodReal rightAtRoot;
    MethodReal fX;             // left - right at X
    MethodReal h;              // the derivative step
    MethodReal X;              // the current estimate
    MethodReal derivative;
};

// The evaluator's position and stacks as every subroutine receives them.
struct SolveContext {
    unsigned variable;
    const TokByte** readPos;
    TokenCell* cell;
    EvalStacks* stacks;
};

// mode 1: Solve( (the equation is followed by ","); mode 0: the equation
// application (the equation ends the text). 1 with the root in the result
// and the sides' values at it; 0 with an error value in the result, or 0
// with a real value when the limits were reached there unconfirmed.
int SolveEquation(const oneside_bcd* upper, const oneside_bcd* lower, complex_bcd* result, unsigned variable,
                  complex_bcd* leftOut, complex_bcd* rightOut, const TokByte** readPos, TokenCell* cell,
                  EvalStacks* stacks, int mode);

// One side (0 left, 1 right) at s->x: the evaluator's 1 or 0; relations end
// the expression meanwhile (setup byte 59 restored afterwards).
int SolveEvaluateSide(SolveState* s, int side, const SolveContext& c);
// Central difference at s->X into s->derivative; 0 when an evaluation or the
// arithmetic fails.
int SolveDerivative(SolveState* s, const SolveContext& c);
// 0 with candidate 0 when X is below 1E-13 and the sides agree exactly at 0.
int SolveSnapToZero(SolveState* s, const SolveContext& c);
// X rounded to 5, then 10 digits: 0 when the sides agree exactly there
// (candidate holds it), 1 when not (or the rounding fails), 2 when an
// evaluation fails.
int SolveTryRoundedRoot(SolveState* s, const SolveContext& c);
int SolveFailCantSolve(SolveState* s, const SolveContext& c, complex_bcd* result, complex_bcd* leftOut,
                       complex_bcd* rightOut);
int SolveFailSyntax(SolveState* s, const SolveContext& c, complex_bcd* result, complex_bcd* leftOut,
                    complex_bcd* rightOut);
