// The syntax check that every graph text passes before it is evaluated: it
// bounds the bracket depth, refuses what a graph may not contain, works out
// whether the expression yields a list and how long, and leaves the read
// position behind the character that ended the expression (on the
// terminator when the text ended). A range "[start,end]" or a substitution
// list "[A=1,2,3]" behind the expression is read by the callers.
#pragma once

#include "calcsys/graph/GraphContext.h"
#include "calcsys/memory/GraphScreenState.h"

// Mode 0 for graph functions, mode 1 for the graph statements of programs.
// Returns 0 or an error number; listLength gets the list length (0 = none).
int CheckGraphSyntax(const TokByte** position, int* listLength, int mode);
// CheckExprSyntax, mode 0 alone, is declared with the graph state, which
// calls it (calcsys/memory/GraphScreenState.h), and defined with these.

// CheckGraphSyntax that also tells the character that ended the scan (0 for
// the end of the text).
int CheckGraphSyntaxEnd(const TokByte** position, int* listLength, int mode, TokByte* ender);
