// Operands named by one token: letter variables, the graph variables X, Y, T,
// theta and r, spreadsheet cell references, Ans, pi and the imaginary unit.
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ValueCell.h"

// The value of a letter variable A-Z, r, theta or Ans. In a base-n Mode a
// complex value is a Ma ERROR and a real one is brought into the word range.
int LetterValue(unsigned token, complex_bcd* result);

// Calling kind 4: the handler reads on.
int LetterOperand(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
int XVarOperand(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
int YVarOperand(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
int TVarOperand(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
int CellRefOperand(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);

// Calling kind 6: the core reads on.
int ThetaVarOperand(complex_bcd* result);
int RVarOperand(complex_bcd* result);
int AnsOperand(complex_bcd* result);
int PiOperand(complex_bcd* result);
int ImaginaryUnitOperand(complex_bcd* result);

// Setup byte 74: bits 0-4 restrict the graph variables while a graph
// application evaluates (bit 0 X, bit 2 theta, bit 3 T); bit 4 selects
// list-element mode.
constexpr std::uint8_t kGraphVariableMask = 0x1F;
constexpr std::uint8_t kGraphAllowX = 0x01;
constexpr std::uint8_t kGraphAllowTheta = 0x04;
constexpr std::uint8_t kGraphAllowT = 0x08;
constexpr std::uint8_t kListElementMode = 0x10;
