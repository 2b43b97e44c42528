// The line editor of the document screen: edits the current calculation
// input or text line of the open line document in two-dimensional form.
#pragma once

// What the editor hands back to the screen besides the keys it passes on.
enum : int {
    DOC_EDIT_NONE = 0,
    DOC_EDIT_RUN = 15,      // run the line (EXE on an input line)
    DOC_EDIT_PREVIOUS = 24, // the cursor left the line upward
    DOC_EDIT_NEXT = 25,     // the cursor left the line downward
};

// Edits the current line. `key` is the key that opened the editor: left
// (the cursor at the end, insert mode), right (at the start, insert mode),
// a character or command to act on at once when `isCharacter` is set or it
// is no cursor key, otherwise nothing (the cursor at the remembered token
// column `*column`, or at the end when the text has fewer tokens). Every
// change is written back to the line at once. Returns the key for the
// screen: DOC_EDIT_RUN, DOC_EDIT_PREVIOUS, DOC_EDIT_NEXT, a key the screen
// acts on, or DOC_EDIT_NONE; *column holds the cursor's token column.
//
// A text longer than the editor's 255 bytes is shown but not changed:
// typing and editing keys leave it as it is, cursor keys leave the line.
int DocLineEdit(int key, int isCharacter, int* column);
