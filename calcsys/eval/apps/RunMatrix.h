// The run-matrix application: its entry, and the linear calculation screen
// on which a line of tokens is typed and run with EXE, the result appearing
// right-aligned below it and the line kept in REPLAY.
#pragma once

#include "calcsys/eval/apps/RunEditor.h"

#include <cstdint>

// Setup byte that is 1 while REPLAY holds lines typed in a base-n Mode.
constexpr int kSetupReplayBaseN = 10;

// The application's entry (sub-mode 1 opens the matrix editor first): never
// returns (the application manager unwinds it).
int RunMatrixMain(int first, std::uint16_t subMode);

// The menus of the linear screen for the current Mode (normal or base-n).
void RunSetUpMenus();
// Whether the two-dimensional screen can be used: its document RUN2D1 exists
// or main memory has room to create it.
bool RunTwoDimensionalRoom();

// Runs the linear screen until SET UP switches the input to the
// two-dimensional form; 0 then, or after a failed start (Memory ERROR shown).
int RunLinearScreen();

// ---- steps of the screen
// EXE: runs the input as a program line and shows its result.
void RunExecute(RunEditContext* editor);
// Prints the result text right-aligned from the screen row (the mirror
// scrolls first when the row is below row 7); the input starts below it.
void RunShowResult(RunEditContext* editor, int row);
// The cursor keys outside a selection: REPLAY recall on an empty input,
// else moving within the input.
void RunCursorKey(int key, RunEditContext* editor);
void RunReplayRecall(int key, RunEditContext* editor);
// The cursor keys of clip input mode: open a selection, then move its end.
void RunClipCursorKey(int key, RunEditContext* editor);
// Copy (30035), cut (30051) and DEL (30025) of the open selection, which ends.
void RunSelectionCommand(int key, RunEditContext* editor);
// Ends an open selection and draws the input plainly again.
void RunEndSelection(RunEditContext* editor);
// PASTE: types the clipboard into the input.
void RunPaste(RunEditContext* editor);
// SET UP of "@RUNMAT"; a Mode change between normal and base-n empties REPLAY.
void RunSetupKey(RunEditContext* editor);
// The function memory keys 31000, 31001 and 31007.
void RunFuncMemoryKey(int key, RunEditContext* editor);
// Types a token text (at most 255 bytes) token by token with the break
// check on; AC stops it with Break ERROR.
void RunTypeTokens(RunEditContext* editor, const TokByte* text, int length);
