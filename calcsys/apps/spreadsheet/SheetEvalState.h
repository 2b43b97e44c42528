// The spreadsheet engine's process-wide state: the sheet every cell
// operation works on, the cell where a nested evaluation ran out of room
// (the restart cell), the cell put off because the room was short at its
// start (the deferred cell), the first error of a recalculation and the
// evaluation flags. Valid while the spreadsheet application runs; one
// evaluation at a time uses it.
#pragma once

#include "calcsys/memory/SheetStore.h"

#include <cstddef>
#include <cstdint>

// Evaluation flags.
constexpr std::uint16_t kSheetRestartNeeded = 0x01;  // a nested evaluation ran short and unwound
constexpr std::uint16_t kSheetDeferredPending = 0x02;

struct SheetEvalState {
    char sheetName[9];       // empty: the store's current sheet
    CellRef restartCell;
    CellRef deferredCell;
    std::uint32_t firstError;
    std::uint16_t flags;
};

void SheetEvalSetRestartCell(CellRef cell);
CellRef SheetEvalRestartCell();
void SheetEvalSetDeferredCell(CellRef cell);
CellRef SheetEvalDeferredCell();
void SheetEvalSetFlags(std::uint16_t flags);
void SheetEvalMaskFlags(std::uint16_t mask);
std::uint16_t SheetEvalFlags();
// Copies at most 8 characters of the name in (empty: the current sheet).
void SheetEvalSetSheetName(const char* name);
// The name every store call of the engine passes (the store may fill in the
// current sheet's name).
char* SheetEvalSheetName();

// read = 0: a code of 0 clears the first error, any other code is kept only
// when none is kept yet. read != 0: answers the kept code unchanged.
std::uint32_t NoteFirstError(std::uint32_t code, int read);

// The guard of every nested step: true when the nesting of formula
// evaluations in progress has reached its limit or the native stack has less
// than the reserve left. The limit makes the restarts fall on the same cells
// whatever the build; the reserve keeps the stack safe whatever nests inside
// one formula.
bool SheetStackShort();
// Formula evaluations in progress (each counts one while it runs).
int SheetNestingDepth();
void SheetEnterFormula();
void SheetLeaveFormula();

// The normal nesting limit and the stack reserve. One nested level (a
// formula evaluation reaching the next cell) takes about 2.8 KB of stack in
// the sanitizer build, so the limit's 24 levels need some 66 KB; the
// reserve keeps three times that free below them for whatever nests inside
// one formula, well inside a shell context's 1 MB stack.
constexpr int kSheetNestingLimit = 24;
constexpr std::size_t kSheetStackReserve = 192 * 1024;

// Restarts handled since the count was last cleared (for measurements).
std::uint32_t SheetRestartCount();
void SheetCountRestart();
void SheetClearRestartCount();

// Test seam: another nesting limit (0 restores the normal one).
void SetSheetNestingLimitForTest(int limit);

// Puts the corners of a range in order: first the top-left cell, last the
// bottom-right one.
void OrderCellRange(CellRange* range);
