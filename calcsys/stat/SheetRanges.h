// Spreadsheet cell ranges copied into lists, so that the statistics
// calculations and graphs treat sheet data like list data: one row or one
// column of the current sheet into a list, the ranges of a sheet calculation
// into lists 27-31 and those of the sheet graphs into lists 32-43 of the
// current list file, with list-form settings records pointing at them.
//
// Results are 0 or a calculator error number: 1 Break, 2 a refused cell, 4 a
// failed read or insertion, 33 a range in neither one row nor one column, or
// the error held in a value cell. A failed copy leaves no target list.
#pragma once

#include "calcsys/memory/SheetStore.h"
#include "calcsys/stat/StatCalcSettings.h"
#include "calcsys/stat/StatGraphSettings.h"

// The copy mode: four 4-bit fields saying what a cell of each kind does.
// Text cells (bits 0-3), formula cells (4-7), empty cells (8-11) and error
// values of value cells (12-15): 1 refuses (error 2; for an error value the
// copy ends with its code), 2 stores 0 in its place, any other value skips
// the cell; a formula cell that is not refused gives its value, if it has one.
enum : int {
    kCopyTextShift = 0,
    kCopyFormulaShift = 4,
    kCopyEmptyShift = 8,
    kCopyErrorShift = 12,
    kCopyRefuse = 1,
    kCopyZero = 2,
};
// The statistics calculations and graphs: text and empty cells refused,
// formula cells taken, an error value ends the copy with its code.
constexpr int kCopyForStatistics = 0x1101;
// The sheet's range sort: text and formula cells refused, empty cells
// skipped, an error value ends the copy with its code.
constexpr int kCopyForSort = 0x1311;

// Copies the range (put in order in the caller's record: first <= last) into
// the list, replacing it; only values are inserted, in the order of the cells.
int CopyCellRangeToList(CellRange* range, int file, int number, int mode);

// The ranges of a sheet calculation into lists 27 (1Var x) and 28 (1Var
// frequency), or 29-31 (2Var x, y, frequency), and the list-form record of
// them; a frequency range that is unset (and any for kinds 17 and 18) gives
// frequency list 0 and is not copied.
int SheetCalcToLists(StatCalcSettings* out, SheetStatCalcSettings* sheet, int oneVariable);
// The ranges of sheet graphs 0-3 that are on into lists 32+3k (x), 33+3k (y)
// and 34+3k (frequency), and the list-form graph records; record 4 takes only
// the draw flag of sheet record 4.
int SheetGraphToStatGraph(StatGraphRecord out[kStatGraphRecords], SheetStatGraphRecord sheet[kStatGraphRecords]);
