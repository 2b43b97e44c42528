// The strip headers of the notebook document: their fields read soundly,
// and the editor of a strip's name.
#pragma once

#include "calcsys/shell/AppTables.h"

#include <cstdint>

// The strip-name buffer: 31 bytes and the terminator.
constexpr int kDocStripNameBytes = 32;
// Display columns of a strip name.
constexpr int kDocStripNameColumns = 16;

// The strip-kind row a strip header names: 1 with the row (its folder,
// index and sub-mode the header's) in *row; 0 when the header's folder name
// has no terminator within its 12 bytes, or its kind index and sub-mode
// name no row of the strip-kind table.
int DocStripHeaderRow(std::uint32_t index, StripKindEntry* row);

// Edits the current strip header's name in place; `key` is the first key
// (a character when isCharacter is set). EXE stores the name and answers 0,
// EXIT answers 0 without storing, QUIT 30029; up, down, SET UP, the page
// keys and other commands store it and answer the key. A name longer than
// the buffer is shown from its end and never stored.
int DocStripNameEdit(int key, int isCharacter);
