// The statistics calculation settings of main memory: the item "C_CND" in
// "@STAT" for calculations on lists and "@SC_CND" in "@SSHEET" for
// calculations on spreadsheet cells. Both hold their record whole, packed and
// little-endian.
//
// Results are 0 or a calculator error number; a read of a missing item gives
// the failed selection's code and creates nothing. An item of the wrong size
// is read as missing and replaced whole by the next write (StatSettingsItem.h).
#pragma once

#include "calcsys/memory/SheetStore.h"

#include <cstdint>

#pragma pack(push, 1)

// "C_CND": the calculation kind (StatCalcKind: 20 one-variable, 21
// two-variable, 9-18 a regression) and the lists of both calculations (1-26
// of the current list file; a frequency list of 0 means frequency 1).
struct StatCalcSettings {
    std::uint16_t kind;
    std::uint16_t oneVarX;
    std::uint16_t oneVarFreq;
    std::uint16_t twoVarX;
    std::uint16_t twoVarY;
    std::uint16_t twoVarFreq;
};

// "@SC_CND": the same with cell ranges; an unset range (first column 0) as a
// frequency means frequency 1.
struct SheetStatCalcSettings {
    std::uint16_t kind;
    CellRange oneVarX;
    CellRange oneVarFreq;
    CellRange twoVarX;
    CellRange twoVarY;
    CellRange twoVarFreq;
};

#pragma pack(pop)

static_assert(sizeof(StatCalcSettings) == 12, "the calculation settings are 12 bytes");
static_assert(sizeof(SheetStatCalcSettings) == 42, "the sheet calculation settings are 42 bytes");

int ReadStatCalcSettings(StatCalcSettings* settings);
// Null does nothing and gives 0; a missing "C_CND" is created with the record
// (the creation's code is returned), else the item is overwritten.
int WriteStatCalcSettings(const StatCalcSettings* settings);
// Writes {20, 1, 0, 1, 2, 0}: one-variable, List1 with frequency 1, List1 and
// List2 with frequency 1.
int InitStatCalcSettings();

int ReadSheetStatCalcSettings(SheetStatCalcSettings* settings);
// Overwrites "@SC_CND" whole, or creates it with the record when missing.
int WriteSheetStatCalcSettings(const SheetStatCalcSettings* settings);
// Writes kind 20, A1:A5 for both x ranges, B1:B5 for y, no frequency ranges.
int InitSheetStatCalcSettings();
