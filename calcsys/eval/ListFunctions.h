// The list functions of the evaluator: Max(, Min(, Mean(, Median(, Augment(,
// List→Mat(, Mat→List( and ΔList.
#pragma once

#include "calcsys/eval/EvalStacks.h"
#include "calcsys/memory/TokenStream.h"
#include "calcsys/numbers/ValueCell.h"

// After reading the next token: List or List1-List6 with its number, a list
// literal (a Syntax ERROR in list-element mode) or, with allowNumber 1, a
// bare list number 1-26 or Ans. Anything else is an Argument ERROR (a bad
// list number a Syntax ERROR). A stored list is referenced where it is (no
// copy); a missing one is a Dimension ERROR. 1, or 0 with the error in out.
int ReadListArgument(const TokByte** readPos, TokenCell* cell, complex_bcd* out, EvalStacks* stacks,
                     int allowNumber);

// Calling kind 4: each reads on.
int ListStatFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
int AugmentFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
int ListToMatFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
int MatToListFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
int DeltaListFunction(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks);
