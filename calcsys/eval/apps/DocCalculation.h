// Calculating the lines of the open line document: running an input line and
// the lines below it, the result line it leaves, the keys that show a result
// in another form, and the editors a calculation line opens.
#pragma once

#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/shell/KeyCodes.h"

// The linear form of one input line is made in a buffer of this size; a line
// whose linear form does not fit is a Syntax ERROR at its start.
constexpr int kDocLinearBytes = 1024;
// RUN2D1 keeps at most this many lines: the oldest calculation goes first.
constexpr unsigned kDocHistoryLines = 61;

// The editors DocOpenEditor runs.
enum : int {
    DOC_EDITOR_MATRIX = 17,
    DOC_EDITOR_LIST = 18,
};

// Evaluates one line of linear tokens from *readPos: the Rnd command, a list
// or matrix command (the result is a copy of the list or matrix it worked
// on), or an expression with an optional assignment, postfix or display
// command after it. The result is stored as Ans (List Ans, Mat Ans) and left
// in value, with the display kind (0, or 5-7 for the display commands). 1,
// or 0 with the error in value and *readPos after the token at fault. Setup
// byte 59 bit 3 is set while the line is evaluated and clear afterwards.
int DocEvaluateLine(const TokByte** readPos, complex_bcd* value, int* displayKind);

// Runs the current input line and every line below it down to the end of
// the document or the next separator, each input followed by its result
// line. *key becomes KEY_CTRL_EDIT_LINE, or KEY_CTRL_EXE with the cursor on
// a list of more than 20 elements or a matrix of more than 6 rows or columns
// that was the last result. On a fault the error is shown, the cursor stays
// on the failed input line and the answer is the fault's token column plus
// one (MathState.cursor holds its byte offset); 0 otherwise.
int DocExecute(int* key);

// EXE on the current result line: its value becomes the answer, and a list
// or matrix is shown in its answer viewer. The key the viewer ended with,
// or 0 (also after EXIT and for other results).
int DocResultExe();

// One of the result keys on the current result line, or on the result just
// above an empty current input line: the result is shown in the other form
// (and its value made a fraction or a decimal for 30026 and 30046). Large
// lists and matrices are left alone. 1 when something changed.
int DocResultFormatKey(int key);

// Runs the matrix editor (DOC_EDITOR_MATRIX) or the list editor for another
// application (DOC_EDITOR_LIST) over the document screen and puts the
// screen, the input modes and the math cursor back afterwards. The list
// editor's QUIT answers 30029; anything else answers 30002 (EXIT).
int DocOpenEditor(int code);
