// Blanking whole lines of the text grid, for the screens that clear a band of
// lines before drawing into it (the character select, the file list).
#pragma once

// Blanks text lines first..last (1..8), 21 columns each; lines outside 1..8
// are left alone.
void ClearTextLines(int first, int last);
