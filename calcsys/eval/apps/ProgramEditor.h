// The program editor: one program's token text shown as six screen lines of
// display characters and edited in place in its main-memory item, so there
// is nothing to save on leaving.
//
// Text indices are 1-based: index i is the byte text[i - 1]; index 1 stands
// before the first byte and `end` (text length + 1) is the end position.
// The first line, cursor, column and row always agree with the six rows.
#pragma once

#include "calcsys/memory/TokenStream.h"
#include "calcsys/eval/apps/ProgramList.h"

#include <cstdint>

constexpr int kEditorRows = 6;       // screen lines 2-7
constexpr int kEditorRowBytes = 42;  // 21 display characters of one or two bytes and a zero
constexpr int kEditorColumns = 21;

struct ProgramEditor {
    char rows[kEditorRows][kEditorRowBytes];
    char savedRows[kEditorRows][kEditorRowBytes];
    std::uint32_t firstLine;   // the text's screen line shown on row 1 (1 = its first)
    TokByte* text;             // the first text byte, behind the item's ProgramItemHeader
    std::uint32_t cursor;
    std::uint32_t end;
    std::uint32_t column;      // 1..21
    std::uint32_t row;         // 1..6
    std::uint32_t passed;      // index of the token a down move passed last
    std::uint32_t selecting;
    std::uint32_t anchorIndex, anchorColumn, anchorRow;
    std::uint32_t endIndex, endColumn, endRow;
    std::uint32_t memoryFull;
    std::uint32_t pasting;
    std::uint32_t scrolled;
    std::uint32_t anchorWidth;
};

// Edits the program under the window's cursor from the start index (0 = the
// start; otherwise the cursor walks right token by token until it stands on
// that index or on the first token start past it) until the user leaves; answers the key that left (EXIT 30002 or QUIT
// 30029; after QUIT the window holds the list from the first program), or 0
// when the program could not be opened (Memory ERROR shown).
int ProgramEditLoop(std::uint32_t startIndex, ProgramListWindow* window);

// The program's text behind its header and, through size, the item size;
// null after a failure (Memory ERROR shown). An item too short for its header,
// or without a zero at a token start behind it (a damaged item from an image),
// fails: laying it out would read past the item.
TokByte* RefreshTextPointer(const ProgramListNode* node, std::uint32_t* size);

// ---- opening and the text
//
// Every function below that changes the text re-reads the text pointer from
// main memory (other items may have moved it) and keeps the window's cursor
// node size in step with the item.

// Blanks the rows, takes the text from main memory and lays it out with the
// cursor at the start, then walks right token by token to the start index
// (AC/break: Break shown, the cursor back at the start); prints the rows.
// False when the program item is damaged (Memory ERROR shown).
bool OpenEditorAt(std::uint32_t startIndex, ProgramEditor* editor, ProgramListWindow* window);
// Re-reads the text pointer and the end; false after a failure.
bool RefreshEditorText(ProgramEditor* editor, const ProgramListWindow* window);
// Whether the window's cursor program is a base-n program.
bool EditorIsBaseN(const ProgramListWindow* window);

// ---- editing
//
// Types one character or token code at the cursor by the insert mode (setup
// byte 21): 0, or -1 after Memory Full (text exactly as before the key).
int InsertCode(unsigned code, ProgramEditor* editor, ProgramListWindow* window);
// DEL: the bytes cut (1 or 2), 0 when nothing was cut.
int DeleteAtCursor(ProgramEditor* editor, ProgramListWindow* window);
// X,theta,T: the graph variable, or the hexadecimal digit A in a base-n program.
void InsertGraphVariable(ProgramEditor* editor, ProgramListWindow* window);

// ---- layout and cursor
//
// Each token shows as its display name laid out character by character over
// 21 columns, wrapping between any two characters; a newline or display mark
// shows its own character and ends its screen line. The layout always runs
// from the text's start, so the rows can never disagree with the text.

// The display columns of the token at the cursor passed (the blank rest of a
// line ended by a newline or display mark counted); 0 at the end or start.
int MoveCursorRight(int key, ProgramEditor* editor);
int MoveCursorLeft(int key, ProgramEditor* editor);
// Up, down, left or right; the rows recomputed and printed.
void MoveCursor(int key, ProgramEditor* editor);
// Recomputes the six rows so that the token at index shows on the row given
// (the first line follows from it; the column is where the index stands).
void RedrawFrom(ProgramEditor* editor, std::uint32_t index, std::uint32_t column, std::uint32_t row);
// The screen line (1 = the text's first) and column of a text index.
void EditorPointOf(const ProgramEditor* editor, std::uint32_t index, std::uint32_t* line, std::uint32_t* column);
// Prints the rows on screen lines 2-7 and places the input-mode cursor.
void PrintEditorRows(const ProgramEditor* editor);
// Copies the saved rows back and prints them.
void RestoreEditorRows(ProgramEditor* editor);
// The title line: the program name between two runs of '=' and, for a
// base-n program, its mark.
void DrawEditorTitle(const ProgramListWindow* window);

// ---- search

// F3: the search field and, after a match, SearchNextLoop. Answers the key
// that ended it (EXIT 30002, QUIT 30029, the clip key 30050, or 0).
int SearchText(ProgramEditor* editor, ProgramListWindow* window);
int SearchNextLoop(const TokByte* field, ProgramEditor* editor, ProgramListWindow* window);
// The index of the first place after the cursor's token where the field's
// bytes (length given) stand at a token start; 0 when there is none, -1 on
// Break.
std::int64_t FindTextAfterCursor(const ProgramEditor* editor, const TokByte* field, std::uint32_t length);

// ---- selection (normal programs)

void SelectionMove(int key, ProgramEditor* editor);
void CancelSelection(ProgramEditor* editor);
void StoreSelectionToClip(ProgramEditor* editor);
void DeleteSelection(ProgramEditor* editor, ProgramListWindow* window);
void DrawSelection(const ProgramEditor* editor);
// While a selection is open, every control code but DEL, copy, cut and the
// clip cursor keys ends it and becomes 0.
void FilterSelectionKey(std::int32_t* key, ProgramEditor* editor);

// ---- menus

// The editor's function-key menus, ids 20 to 88.
constexpr int kEditorFirstMenu = 20;
constexpr int kEditorLastMenu = 88;
void RegisterEditorMenus();
