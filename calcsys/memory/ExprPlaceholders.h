// Stand-in for the math display, which the memory system's clipboard store
// calls. It gives the operation's failure result until its owner is built.
#pragma once

#include "calcsys/memory/TokenString.h"

// Linear form of a natural-display token text. Stands in for the math
// display's conversion: writes an empty text (nothing converted).
void MathToLinearPlaceholder(const TokByte* source, TokByte* target, int position, int mode);
