// One text line of the 21 by 8 grid blanked: the graph screens clear the
// line under a half-width graph with it, and the link application the blank
// lines of its setting screens.
#pragma once

// 21 blanks from column 1 of text line 1..8; other lines are left alone.
void ClearTextLine(int line);
