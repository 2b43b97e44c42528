// The labels of the graph-solving commands, the integral bound prompts and
// the conic analysis: one small-font text on line 7 per command code.
#pragma once

// Prints the label of the code at its small-font column of line 7 (at most
// 16 cells); any other code prints nothing.
void GSolveLabels(int code);
// The label text and column of the code; null for a code without one.
const char* GSolveLabelText(int code, int* column);
