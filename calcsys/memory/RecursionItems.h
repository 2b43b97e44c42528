// The recursion application's formulas an, bn, cn (function items "AN",
// "BN", "CN" of kind 2), its type (setup item 48) and its table (matrix 36).
#pragma once

#include "calcsys/memory/ItemText.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

constexpr int kRecurTableMatrix = 36;
constexpr std::uint16_t kRecurFuncType = 0x904;

// Item name of formula i (1 to 3); null for another index.
const char* RecurFuncName(int i);

// Setters drop the graph state and the recursion table first (the
// KeepTable form keeps the table). 0, or 4 on failure. The text's room
// bounds its walk as in FuncItemSetText.
int RecurFuncSetText(int i, const TokByte* text, std::uint32_t room = kItemTextTerminated);
int RecurFuncStore(const TokByte* text, int i);
int RecurFuncSelect(int i, int on);
int RecurFuncSelectKeepTable(int i, int on);
int RecurFuncSetColor(int i, int colour);
int RecurFuncDelete(int i);
const TokByte* RecurFuncGetText(int i);
std::uint32_t RecurFuncGetTextSize(int i);
TokByte* RecurFuncCopyText(int i, TokByte* buffer);
int RecurFuncGetColor(int i);
int RecurFuncIsSelected(int i);

// Type choice 1, 2 or 3 (setup item 48 becomes 0, 1 or 2, 3 or 4); deletes
// the recursion table. 0.
int RecurSetType(int choice);
// The type's transit code (type + 1) into, and back out of, the flag bits
// 0-2 of the formulas that exist.
void RecurTypeToItems();
void RecurTypeFromItems();

// Recursion table: rows and columns count from 0.
int RecurTableCreate(int rows, int columns);
void RecurTableDelete();
int RecurTablePut(const complex_bcd* value, int row, int column, int columns);
int RecurTablePutN(int row, const complex_bcd* n, int columns);
// The real parts of count cells into columns 0..count-1 of the row with one
// look-up of the table; cells outside the table are not written.
int RecurTablePutRow(int row, const complex_bcd* cells, int count, int columns);
// The term (and with sums 1 also the sum) of sequence a, b or c; the mask
// shows a with 0x10, b with 0x20, c with 0x40.
int RecurTablePutOne(int row, const complex_bcd* term, const complex_bcd* sum, int withSums, int mask, int columns);
int RecurTablePutTwo(int row, const complex_bcd* term, const complex_bcd* sum, int withSums, int mask, int columns);
int RecurTablePutThree(int row, const complex_bcd* term, const complex_bcd* sum, int withSums, int mask,
                       int columns);
