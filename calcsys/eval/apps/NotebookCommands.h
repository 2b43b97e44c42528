// The notebook's popups that the document screen opens on the notebook
// document: the choice of a strip kind, the data sizes, the storage
// optimisation and the warning that the storage device is nearly full.
#pragma once

#include "calcsys/shell/AppTables.h"

#include <cstdint>

// Lists the strip kinds five at a time in a popup: 1 with the chosen row
// copied into *row (EXE), 0 for EXIT or QUIT (the row untouched). Up from
// the first row wraps to the last five rows, down from the last back to the
// top; characters are ignored.
int SelectStripKind(StripKindEntry* row);

// The sizes popup of the document screen's command 20 (the packed file's
// size and the free main memory) or 22 (the current line's size) until EXIT
// or QUIT; other commands show nothing.
void NotebookShowSizes(int command);

// Optimises the storage device of the open file's path (the storage memory
// keeping the notebook's work file, or the SD card) and reports the result;
// a path on neither device, or a low battery, does nothing.
void NotebookOptimize();

// Whether the device of the open file's path has room for edits: 30004 to
// go on, 30002 to stop. With less than 64 KB free it warns, after a save
// (afterSave 1) in a popup, before opening a file (0) in a full-screen
// question that F1 answers with going on.
int NotebookSpaceWarning(int afterSave);

// The open notebook file's storage path (260 16-bit characters, empty when
// no file is chosen). LineDocState's file path points here while the
// notebook runs; the application manager saves to it.
std::uint16_t* NotebookDocumentPath();
constexpr int kNotebookPathChars = 260;

// The notebook's second work buffer: the work-variable image of the
// application kind that the application manager keeps for a strip's child
// application while the notebook runs, and its size in bytes.
std::uint8_t* NotebookChildVarImage();
std::uint32_t NotebookChildVarImageBytes();
