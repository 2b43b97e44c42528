// Stand-ins for the math display and the graph syntax check, which the
// memory system's clipboard and drawn-command stores call. Each gives its
// operation's failure result until its owner is built.
#pragma once

#include "calcsys/memory/TokenString.h"

// Linear form of a natural-display token text. Stands in for the math
// display's conversion: writes an empty text (nothing converted).
void MathToLinearPlaceholder(const TokByte* source, TokByte* target, int position, int mode);
// Syntax check of the expression at the position, leaving the position
// behind the character that ended it. Stands in for the graph syntax check:
// Syntax ERROR (2), the position unchanged.
int CheckExprSyntaxPlaceholder(const TokByte** position, int* listLength);
