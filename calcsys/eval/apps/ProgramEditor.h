// The program editor: one program's token text shown as six screen lines of
// display characters and edited in place in its main-memory item, so there
// is nothing to save on leaving.
//
// Text indices are 1-based: index i is the byte text[i - 1]; index 1 stands
// before the first byte and `end` (text length + 1) is the end position.
// The first line, cursor, column and row always agree with the six rows.
#pragma once

#include "calcsys/eval/TokenStream.h"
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
// start) until the user leaves; answers the key that left (EXIT 30002 or QUIT
// 30029; after QUIT the window holds the list from the first program), or 0
// when the program could not be opened (Memory ERROR shown).
int ProgramEditLoop(std::uint32_t startIndex, ProgramListWindow* window);

// The program's text behind its header and, through size, the item size
// (text length + 11); null after a failure (Memory ERROR shown).
TokByte* RefreshTextPointer(const ProgramListNode* node, std::uint32_t* size);
