// Blanking whole lines of the text grid, shared by the equation screens and
// the shell's character select.
#pragma once

// Blanks text lines first..last (1..8), 21 columns each; lines outside 1..8
// are left alone.
void ClearTextLines(int first, int last);
