// Helpers that the program editor's files share: the token at a text index,
// its display width, and the program item the editor edits.
#pragma once

#include "calcsys/eval/apps/ProgramEditor.h"

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

constexpr TokByte kEditNewline = 0x0D;
constexpr TokByte kEditDisplayMark = 0x0C;
constexpr int kEditorTitleLine = 1;

// The token code at a 1-based index (the lead byte first), and its byte
// length (2 for a lead byte, 0 at or past the end).
unsigned EditorTokenCode(const ProgramEditor* editor, std::uint32_t index);
int EditorTokenBytes(const ProgramEditor* editor, std::uint32_t index);
// Display columns of a token's name.
int EditorTokenWidth(unsigned code);
bool EndsScreenLine(unsigned code);
// The start of the token before index, scanned from the text's start (a
// second byte never passes for a lead byte); 1 at the start.
std::uint32_t EditorPreviousToken(const ProgramEditor* editor, std::uint32_t index);
// The byte offset of a text index in the program item.
inline std::uint32_t ItemOffset(std::uint32_t index)
{
    return index + 9;
}
// The edited program's item name.
const char* EditorItemName(const ProgramListWindow* window);
// Shows Memory Full and marks the editor.
void EditorMemoryFull(ProgramEditor* editor);
// Puts the cursor on the row and column its index has, scrolling the view
// by as little as needed.
void EditorPlaceCursor(ProgramEditor* editor);
// Up, down, left or right with the rows recomputed, not printed.
void StepCursor(int key, ProgramEditor* editor);
// The walk right token by token to a text index; false after Break (Break
// shown; the caller puts the old place back).
bool WalkRightTo(ProgramEditor* editor, std::uint32_t index);
// The saved place of the cursor and the view, for walks that Break undoes.
struct EditorPlace {
    std::uint32_t firstLine, cursor, column, row;
};
EditorPlace SaveEditorPlace(const ProgramEditor* editor);
void RestoreEditorPlace(ProgramEditor* editor, const EditorPlace& place);
