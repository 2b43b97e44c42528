// Stored lists and matrices as operands: List n, List1-List6, List Ans and
// Mat A-Z / Mat Ans, whole (copied into a temporary buffer) or one element,
// and the reference-cell helpers the literals and function handlers share.
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// Calling kind 4: the handler reads on.
int ListOperand(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
int MatOperand(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);

// After List: Ans gives 0, one or two digits (the first non-zero) 1-26, read
// over; anything else -1. With readFirst 1 the token is read first.
int ReadListNumber(const TokByte** readPos, TokenCell* cell, int readFirst);

// Element index (from 1) of a list, or row and column of a matrix: 1 with the
// element (and its imaginary part when it has one) in out, 0 out of range.
int ListElementAt(int index, const complex_bcd* list, complex_bcd* out);
int MatrixElementAt(int row, int column, const complex_bcd* matrix, complex_bcd* out);

// Reference cells: kind 0x20 / 0x30, with 0x80 when complex.
void SetListRefCell(complex_bcd* cell, McsHandle handle, int count, bool complex);
void SetMatrixRefCell(complex_bcd* cell, McsHandle handle, int rows, int columns, bool complex);

// After an index or literal: the closing token is read over, an expression
// end stays in the cell; anything else is a Syntax ERROR.
int ReadOverClosing(const TokByte** readPos, TokenCell* cell, complex_bcd* result, std::uint8_t closing);

// The list or matrix of the reference copied into a new temporary buffer;
// the result references the copy. Memory ERROR when none can be allocated.
int CopyArrayToTemp(const complex_bcd* reference, complex_bcd* result);
