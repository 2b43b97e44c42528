// Rewriting the cell references inside formula texts when rows or columns
// are inserted or deleted and when cells are copied or moved, so that they
// keep pointing at the same cells. A reference is what the evaluator reads
// as one: an optional "$", a letter A-Z, an optional "$", and a row of one
// to three digits whose first is 1-9. A reference that can no longer be
// written becomes "?" tokens, which make the formula a Syntax ERROR when it
// is next worked out.
//
// Every rewrite writes a terminated text of at most 255 bytes into a
// 256-byte output buffer and copies whole tokens only. A formula whose own
// cell holds Syntax ERROR is copied unchanged.
#pragma once

#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/SheetStore.h"

constexpr int kFormulaTextLimit = 255;

// Dollar flags of a reference.
constexpr int kDollarColumn = 0x01;
constexpr int kDollarRow = 0x02;

// After inserting (mode other than 1) or deleting (mode 1) n columns at
// column c. 0 done, 1 Break pressed, 4 the text would pass 255 bytes.
int AdjustColumnRefs(const TokByte** readPos, TokByte* out, int c, int mode, int n, CellRef own);
// After inserting or deleting n rows at row r. 0 done, 1 Break, 4 too long.
int AdjustRowRefs(const TokByte** readPos, TokByte* out, int r, int mode, int n, CellRef own);
// Copy and fill: references move by dc columns and dr rows except where
// "$" fixes them. false when the text would pass 255 bytes.
bool ShiftFormulaRefs(const TokByte* text, TokByte* out, int dc, int dr, CellRef own);
// Cut and paste: references into the block (put in order here) move by dc,
// dr whatever their "$" signs; others stay. false when too long.
bool MoveFormulaRefs(const TokByte* text, TokByte* out, CellRange block, int dc, int dr, CellRef own);

// 1 when a reference starts at the read position (which is then behind it),
// with its dollar flags; else 0 and the position unchanged.
int ScanCellRef(const TokByte** readPos, CellRef* ref, int* dollars);
// The number of the digit tokens at the read position (0 when none), read up
// to the first other token.
int ReadRowNumber(const TokByte** readPos);
// The row's one to three digits, terminated; returns the digit count.
int RowNumberText(int row, char* buffer);
// Letter and row digits (A1), terminated.
void CellNameText(int column, int row, char* buffer);
