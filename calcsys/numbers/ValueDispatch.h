// The shared steps of the value layer's dispatch (internal to the value layer's
// source files).
#pragma once

#include "calcsys/numbers/ValueCell.h"

namespace value_dispatch {

// What a list operand gets.
enum class ListRule {
    Worker,   // the element-wise list worker
    RealOnly, // error 25 when either operand is complex, else the list worker
    Refused,  // Ma ERROR
};

using RealBinaryFn = oneside_bcd* (*)(const oneside_bcd*, const oneside_bcd*, oneside_bcd*);
using RealUnaryFn = oneside_bcd* (*)(const oneside_bcd*, oneside_bcd*);
using ComplexBinaryFn = complex_bcd* (*)(const complex_bcd*, const complex_bcd*, complex_bcd*);
using ComplexUnaryFn = complex_bcd* (*)(const complex_bcd*, complex_bcd*);

inline bool IsMatrix(const complex_bcd* v) { return ValueKind(v) == 3; }
inline bool IsList(const complex_bcd* v) { return ValueKind(v) == 2; }
inline bool IsComplexValue(const complex_bcd* v) { return ValueIsComplex(v) == 1; }

// Step 1: the first error operand copied to the result (24 bytes, or 12 with
// firstCellOnly); true when there was one.
bool PassErrors(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, bool firstCellOnly = false);

// An error value in the result (the whole 24 bytes); returns it.
complex_bcd* Fail(unsigned code, complex_bcd* r);

// The operation number (the list and matrix workers' member number) and the
// extra arguments that a worker gets.
struct WorkerCall {
    int op;
    int u = 0;      // angle unit
    int m = 1;      // complex mode
    int digits = 0; // decimal places of RndFix
};

// Step 3 for a list operand: the list worker of the call (b null for the
// one-operand operations).
complex_bcd* ListStep(ListRule rule, const WorkerCall& call, const complex_bcd* a, const complex_bcd* b, complex_bcd* r);

// Step 2 for a matrix operand the table gives to a matrix worker.
complex_bcd* MatrixStep(const WorkerCall& call, const complex_bcd* a, const complex_bcd* b, complex_bcd* r);

// A real result: the cell written, bytes 12-23 zero.
complex_bcd* RealResult(const oneside_bcd& cell, complex_bcd* r);
// Real operations on the real parts of numbers.
complex_bcd* RealOnNumbers(RealBinaryFn f, const complex_bcd* a, const complex_bcd* b, complex_bcd* r);
complex_bcd* RealOnNumber(RealUnaryFn f, const complex_bcd* a, complex_bcd* r);
// Complex operations on the numbers as explicit pairs, the result brought
// into normal form.
complex_bcd* ComplexOnNumbers(ComplexBinaryFn f, const complex_bcd* a, const complex_bcd* b, complex_bcd* r);
complex_bcd* ComplexOnNumber(ComplexUnaryFn f, const complex_bcd* a, complex_bcd* r);
// A real operation on each part of a number.
complex_bcd* EachPartOfNumber(RealUnaryFn f, const complex_bcd* a, complex_bcd* r);

// A number value from a real cell (imaginary part zero).
complex_bcd NumberValue(const oneside_bcd& cell);

} // namespace value_dispatch
