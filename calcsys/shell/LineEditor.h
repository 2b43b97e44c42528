// The token line editor's primitives: moving, deleting, typing and pasting in
// a token text, and drawing it on one line of the text grid.
//
// The editor keeps no state. The text lives in the caller's buffer: a buffer
// of maximum length m holds m text bytes and the terminator. The cursor (the
// byte index of the token it stands on, the text length at the end), the
// scroll start (the byte index of the first token shown) and, in a clip
// selection, the anchor are the caller's variables; all of them lie on token
// starts. So a screen can draw other things, redraw a line with
// EditRedrawLine and go on editing.
//
// A line runs from a start column (the column after its prompt) to column 21;
// a field of width w from its start column c to column c + w - 1, with the
// cursor allowed one column further. Tokens are as wide as their display
// names (TokenNames.h): "sin " takes four columns. Columns and lines count
// from 1.
//
// Typing and pasting follow the insert mode (setup byte 21, GetKey.h):
// insert (2) moves the rest right, overwrite (1) replaces the token at the
// cursor. Nothing is ever written past the buffer: a full text takes nothing.
#pragma once

#include "calcsys/memory/TokenString.h"

// The last column of a line, and of the indented prompts' lines.
constexpr int kEditLineLastColumn = 21;
constexpr int kEditIndentedLastColumn = 18;

// Results of EditLineKey and its variants.
enum : int {
    EDIT_KEY_DONE = 1,          // AC, a cursor key, DEL, or a key left alone
    EDIT_KEY_COMMAND_DONE = 0,  // PASTE or a finished clip command
    EDIT_KEY_CLIP_CANCELLED = -2,
    EDIT_KEY_CLIP_REFUSED = -7, // a clip selection cannot start here
};

// ---- token text helpers

// Byte length of the token at index i (2 for a lead byte, else 1; 0 at the
// terminator).
int EditTokenBytes(const TokByte* text, int i);
// Start of the token before index i, found from the text's start (so a
// second byte that looks like a lead byte is never taken for one); 0 when
// there is none.
int EditPrevToken(const TokByte* text, int i);
// Display columns of the tokens from index first up to (not including) last.
int EditColumns(const TokByte* text, int first, int last);

// ---- moving and deleting, without drawing
//
// AC empties the text; left and right step over one token; DEL deletes the
// token before the cursor (insert mode) or at it (overwrite mode, or the
// cursor at 0; at the end the one before). The scroll start follows a cursor
// that passes it to the left. The field variant cannot move right onto its
// last possible byte, so the cursor stays within the field's columns.
void EditMoveKey(TokByte* text, int maxLength, int* cursor, int* scroll, int key);
void EditFieldMoveKey(TokByte* text, int maxLength, int* cursor, int* scroll, int key);

// ---- typing

// Types one code (below 256 one byte, else two bytes high byte first) at the
// cursor by the insert mode. Returns the cursor behind the code, or the old
// cursor when nothing was written (no room, or an insert mode that is
// neither insert nor overwrite).
int EditInsertCode(TokByte* text, int maxLength, int cursor, unsigned code);
int EditFieldInsertCode(TokByte* text, int maxLength, int cursor, unsigned code);
// The same with the insert mode given.
int EditInsertCodeInMode(TokByte* text, int maxLength, int cursor, unsigned code, int insertMode);

// ---- pasting: 0 always; a full text stops the paste silently

// The clipboard item at the cursor by the insert mode.
int EditPasteClip(TokByte* text, int* cursor, int maxLength);
// The clipboard item at the cursor, always inserting.
int EditPasteClipInsert(TokByte* text, int* cursor, int maxLength);
// Function memory n at the cursor by the insert mode.
int EditRecallFMem(TokByte* text, int n, int* cursor, int maxLength);

// ---- scrolling and drawing

// The scroll start that keeps the cursor between the start and the last
// column.
int EditScrollStart(int startColumn, int lastColumn, const TokByte* text, int cursor);
// Draws a line ending at column 21, puts the text cursor on the cursor's
// column in the shape of the input mode and returns the scroll start.
int EditRedrawLine(const TokByte* text, int scroll, int cursor, int startColumn, int line);
// The same on a line ending at a last column of the caller's.
int EditRedrawLineTo(const TokByte* text, int scroll, int cursor, int startColumn, int line, int lastColumn);
// Draws a field ending at its last column; the cursor may stand right of it.
int EditRedrawField(const TokByte* text, int scroll, int cursor, int startColumn, int line, int lastColumn);
// Draws a line with the tokens between the anchor and the cursor (both
// included) reversed.
void EditRedrawSelection(const TokByte* text, int* scroll, int cursor, int anchor, int startColumn, int line);

// ---- one key on a line or field, drawn
//
// AC, left, right, DEL: moved or deleted, one token kept visible left of the
// cursor, redrawn; 1. PASTE: pasted and redrawn; 0. Clip selection (the clip
// left and right keys): the selection runs on GetKey until copy, cut, DEL or
// PASTE finish it (0) or another key cancels it (-2); -7 when the text is
// empty or the clip right key comes at the end. When a control key that is
// neither EXIT nor a clip cursor key cancelled the selection, *key holds it
// for the caller; otherwise *key is 0 after a selection (a character that
// cancels it is used up). Any other key is left alone: 1.
int EditLineKey(TokByte* text, int maxLength, int* scroll, int* cursor, int* key, int startColumn, int line);
// The same on a line ending at column 18 (the indented prompts). It takes
// the buffer's real maximum length like EditLineKey: one more would let a
// paste write past the buffer.
int EditLineKeyIndented(TokByte* text, int maxLength, int* scroll, int* cursor, int* key, int startColumn,
                        int line);
// The same on a field of width columns (the width is the maximum length).
int EditFieldKey(TokByte* text, int width, int* scroll, int* cursor, int* key, int startColumn, int line);

// ---- the character sets of the input lines

// The value-entry set: capital letters, digits, the exponent mark, brackets,
// the point, the functions and operators of a number prompt, fraction mark,
// r, theta, pi, the imaginary unit and the angle mark.
bool IsValueEntryKey(unsigned code);
// Whether InputValueLine types the code under the flags' character set
// ((flags >> 1) & 3: 0 digits, 1 value entry, 2 value entry with the store
// arrow and Ans but without the imaginary unit, 3 every character).
bool EditKeyAccepted(int flags, unsigned code);
