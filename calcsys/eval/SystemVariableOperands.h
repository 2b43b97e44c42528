// Operand handlers of the applications' system variables: V-Window, zoom
// factors, dynamic-graph and table ranges, the system matrices, recursion
// terms, finance variables, Getkey and the statistics mode list. Each answers
// 1 with the value in the result cell, or 0 with an error value there; the
// evaluator reads the following token (calling kinds 2, 6 and 9).
#pragma once

#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// Kind 2: result cell and the variable's token.
int ViewWindowVar(complex_bcd* result, const TokenCell* token);
int RightViewWindowVar(complex_bcd* result, const TokenCell* token);
int ZoomFactorVar(complex_bcd* result, const TokenCell* token);
int DynaRangeVar(complex_bcd* result, const TokenCell* token);
int TableRangeVar(complex_bcd* result, const TokenCell* token);
int SystemMatrixOperand(complex_bcd* result, const TokenCell* token);
int FinanceVar(complex_bcd* result, const TokenCell* token);

// Kind 9: result cell, token and the evaluator flags of the current level
// (0x80 admits the recursion working terms).
int RecursionVar(complex_bcd* result, const TokenCell* token, std::uint32_t flags);

// Kind 6: result cell only.
int GetkeyOperand(complex_bcd* result);
int ModeListOperand(complex_bcd* result);
