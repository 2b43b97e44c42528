// The answers above the current line of the open calculation document. While
// a document line is evaluated (bit 3 of setup byte 59), Ans, List Ans and
// Mat Ans mean these instead of the values kept in main memory.
#pragma once

#include "calcsys/numbers/ValueCell.h"

// The last result above the current line that is neither a list nor a
// matrix, or the value 0 when there is none; answers 1.
int DocLastNumericAnswer(complex_bcd* out);
// The last list (matrix) result above the current line: its reference in the
// first 12 bytes of out and 1, or Memory ERROR in out and 0.
int FindLastListAnswer(complex_bcd* out);
int FindLastMatrixAnswer(complex_bcd* out);

// Stores a list as List Ans, a matrix as Mat Ans, anything else as Ans. The
// cells of a list or matrix that a document line holds are copied (the line
// keeps them); a temporary's cells are taken over. 1, or 0 with Memory ERROR
// in the value and List Ans or Mat Ans as they were.
int DocStoreAnswer(complex_bcd* value);
