// The evaluator's three stacks: operands, operators and the return positions
// of calls into function memories and graph functions. The outermost caller
// owns all three as locals; handlers receive the same EvalStacks record and
// nested evaluations share it.
//
// Value stack: 10 entries of 12 bytes. A real value takes one entry. A
// complex value (a complex list or matrix reference included) takes two: the
// real part with its complex bit, and above it the imaginary part, whose
// byte 0 gets bit 7 as the mark of a second half.
//
// Operator stack: up to 26 token bytes. A two-byte token is stored second
// byte first with its lead on top and counts 2. Besides operators and prefix
// functions it holds the level markers ' ', 0x80 and 0x8D.
//
// Call stack: 10 saved read positions. Read positions are host pointers, so
// they are kept here and in the evaluator's own state, never in a 32-bit
// field of the setup area (which memory images carry).
#pragma once

#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

constexpr int kValueStackEntries = 10;
constexpr int kOperatorStackBytes = 26;
constexpr int kCallStackEntries = 10;

// Operator-stack level markers.
constexpr std::uint8_t kLevelMarker = 0x20;         // a nested level of EvalExprCore
constexpr std::uint8_t kArgumentLevelMarker = 0x80; // an argument level (flag 0x2000)
constexpr std::uint8_t kCalculusLevelMarker = 0x8D; // a calculus level (flag 0x4)

// Setup byte 59: evaluation state shared with the statement interpreter.
constexpr std::uint8_t kEvalInsideCall = 0x01;     // inside a function-memory or graph-function call
constexpr std::uint8_t kEvalRelationEnds = 0x02;   // relations end the expression
constexpr std::uint8_t kEvalDocumentLine = 0x08;   // a document line is being calculated

struct ValueStack {
    std::uint8_t count;
    oneside_bcd entries[kValueStackEntries];
};

struct OperatorStack {
    std::uint8_t count;
    std::uint8_t bytes[kOperatorStackBytes];
};

struct CallStack {
    std::uint8_t count;
    const TokByte* positions[kCallStackEntries];
};

struct EvalStacks {
    ValueStack* values;
    OperatorStack* operators;
    CallStack* calls;
};

// Each answers 1, or 0 when the stack is full (push) or empty (pop).
// A value is pushed as one entry, or two when complex; the pop copies it out
// whole (imaginary mark removed, bytes 12-23 zero for a real value).
int ValueStackPush(const complex_bcd* value, ValueStack* stack);
int ValueStackPop(complex_bcd* out, ValueStack* stack);
int PushOperator(const TokenCell* cell, OperatorStack* stack);
// Popping the marker ' ' removes it and answers 0.
int PopOperator(OperatorStack* stack, TokenCell* out);
// The top operator without removing it; 0 on an empty stack.
int TopOperator(const OperatorStack* stack, TokenCell* out);
// The first push sets bit 0 of setup byte 59 and keeps the pushed position as
// the place to return to after a failure; the pop that empties the stack
// clears bit 0 only (bits 1 and 3 belong to the callers around evaluation).
int PushCall(const TokByte* position, CallStack* stack);
int PopCall(CallStack* stack, const TokByte** out);

// The outer read position kept by the first PushCall; null before any.
const TokByte* EvalCallReturnPosition();

// Frees every list or matrix temporary held on the value stack above the
// given count and sets the count back to it.
void ValueStackUnwind(ValueStack* stack, int count);
