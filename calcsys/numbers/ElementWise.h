// The two element-wise engines behind the list workers and the element-wise
// matrix workers: one for two operands (array with number, number with array,
// array with array of the same shape) and one for one array operand. A plan
// names the element operation and the layout rules; the engine snapshots the
// operands, takes over an operand's array when the result is written over it,
// applies the operation element by element with the result cell as scratch,
// and frees the array it made or took over on every failure.
#pragma once

#include "calcsys/numbers/ArrayOperands.h"
#include "calcsys/numbers/ErrorNumbers.h"

using ElementBinary = complex_bcd* (*)(const complex_bcd*, const complex_bcd*, complex_bcd*, const WorkerArgs&);
using ElementUnary = complex_bcd* (*)(const complex_bcd*, complex_bcd*, const WorkerArgs&);

struct BinaryPlan {
    ElementBinary fn;
    WorkerArgs args;
    bool wide;       // space factor 2: an imaginary half while computing
    bool readImag;   // imaginary parts of elements are read
    bool realCells;  // only real cells are stored; the result is always real
    bool pollBreak;  // BreakPressed after each element
    // The real operation (RealOpcode) that fn performs on two plain real
    // elements, or -1. With one, such elements take the working form directly
    // (WorkingCellBinary), every other element fn.
    int realOp = -1;
};

complex_bcd* RunBinary(const BinaryPlan& plan, const complex_bcd* a, const complex_bcd* b, complex_bcd* r);

enum class UnaryLayout {
    Shrink, // complex when an element result is complex, else shrunk to real cells
    Real,   // real cells only
    Keep,   // the operand's layout whatever the results
};

enum class DomainScan {
    None,
    BelowZero,   // square root, logarithms
    BelowOne,    // acosh
    AbsAboveOne, // atanh, arc sine, arc cosine
};

enum class AngleRule {
    AsGiven,
    RadiansForComplex,      // the trigonometric functions
    RadiansForComplexOrScan // arc sine and arc cosine
};

struct UnaryPlan {
    ElementUnary fn;
    WorkerArgs args;
    UnaryLayout layout;
    DomainScan scan = DomainScan::None;
    unsigned scanError = kErrMath; // the error of an element out of the domain in real mode
    bool realInput = false; // a complex array gives Ma ERROR
    AngleRule angle = AngleRule::AsGiven;
};

complex_bcd* RunUnary(const UnaryPlan& plan, const complex_bcd* a, complex_bcd* r);
