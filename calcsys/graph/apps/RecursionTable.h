// The recursion table: the terms (and running sums) of the selected formulas
// AN, BN, CN from R Start to R End, written into matrix 36. The formulas read
// their working terms from "RECRW", which lives only during a generation.
#pragma once

#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// Bits of the dependency mask: the sequences computed (1 a, 2 b, 4 c) and
// the sequences shown (16 a, 32 b, 64 c).
enum : int {
    kRecurComputeA = 1,
    kRecurComputeB = 2,
    kRecurComputeC = 4,
    kRecurShowA = 16,
    kRecurShowB = 32,
    kRecurShowC = 64,
};

// 0, or the error: 28 range, 30 no formula selected, 4 memory, 1 Break, or
// the evaluation's error. RECRW is gone and the break check off afterwards.
int GenerateRecursionTable();

// The references (1 a, 2 b, 4 c) of a token text that ends within size
// bytes; a text without its terminator there refers to nothing.
int RecurTextRefs(const TokByte* text, std::uint32_t size);
// The references of formula i (1 AN, 2 BN, 3 CN).
int RecurFormulaRefs(int formula);
// Always 0; the mask of the sequences to compute and to show.
int RecursionDependencies(int* mask);

int RecurCheckRange(int type);
int RecurCreateTable(int withSums, int mask, int* rows, int* columns);
int RecurInitWorking(int type);
int RecurFirstRows(int row, int withSums, int type, int mask, int columns);
// 1 when a row was written, 0 when not, or minus an error number.
int RecurStep(int row, int mask, int withSums, int type, int columns);
// Kind 1: a(n), b(n), c(n) with themselves as sums; kind 2: a(n+1), b(n+1),
// c(n+1) with the running sums. Both write n and advance it.
void RecurPutStartRow(int kind, int row, int withSums, int mask, int columns);
void RecurIncrementN();

// Formula i evaluated at the working terms; 0, or the error. Ma and Non-Real
// come back as error values with 0.
int EvalRecurFormula(int formula, oneside_bcd* value);
