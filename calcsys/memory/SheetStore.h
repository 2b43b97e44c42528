// The spreadsheet store: every sheet is one item of folder "@SSHEET", laid out
// exactly as the calculator lays it out; the item "@SNAME" names the current
// sheet. Cells are addressed by column (1 to 26, A to Z) and row (1 to 999).
//
// Sheet layout (PC byte order inside the image): the 16-byte SheetItem
// header, the value-column, second-region and text-column size tables (u32
// per column), then the value region, the second region and the text region,
// each holding its columns' records in column order; a table entry of 0 means
// the column has no record there.
// - Value-column record: a 128-byte row bitmap (row r is bit 7 - (r-1) mod 8
//   of byte (r-1) / 8), then one 12-byte value per set bit, in row order.
// - Second-region record: same form; the store only keeps its table in step.
// - Text-column record: u32 slot count n, n SheetCellSlot words for rows 1..n,
//   then the texts: per used slot its formula and then its string, each a
//   token string with its terminator, zero padded to a multiple of 4.
//
// A sheet is checked as a whole (SheetItemIsSound) before any operation uses
// it: an item whose tables, regions, records or slots do not fit counts as no
// readable sheet. Its value cells are read as values: a cell that holds none
// (a reference, a sign code other than 0, 1, 5 and 6) reads as Math ERROR,
// and the store writes only values.
#pragma once

#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

#pragma pack(push, 1)

struct SheetItem {
    std::uint8_t marker;        // 1 for a sheet
    std::uint8_t reserved;      // 0
    std::int16_t valueTableLength;
    std::int16_t secondTableLength;
    std::int16_t textTableLength;
    std::uint32_t valueRegionSize;
    std::uint32_t secondRegionSize;
};

struct SheetNameRecord {
    std::uint8_t marker;        // 1
    std::uint8_t zero;
    char name[8];               // current sheet, zero padded; all zero: none
    std::uint8_t reserved;
};

// One slot word of a text-column record.
struct SheetCellSlot {
    std::uint16_t offset;       // of the cell's texts from the texts area's start; 0xFFFF: none
    std::uint8_t state;         // recalculation marks of the spreadsheet application
    std::uint8_t flags;         // 0x04 formula, 0x02 string, 0x80 error mark
};

struct CellRef {
    std::int16_t column;
    std::int16_t row;
};

struct CellRange {
    CellRef first;
    CellRef last;
};

// Filled by SheetGetCellInfo for the cell the caller set.
struct SheetCellInfo {
    std::int16_t column;
    std::int16_t row;
    std::uint32_t valueSize;    // 12 when the cell holds a value
    std::uint32_t formulaSize;  // padded size as stored, 0 when none
    std::uint32_t stringSize;
    std::int16_t valueTableLength;
    std::int16_t textTableLength;
    std::int16_t lastValueRow;  // of the column, 0 when none
    std::int16_t slotCount;     // of the column's text record, 0 when none
    std::uint8_t state;
    std::uint8_t flags;
    std::int16_t lastUsedSlotRow; // last row at or before the cell's with a used slot
};

#pragma pack(pop)

// One cell of a SheetWindow: copies, so that no later store call can move
// what the screen is about to draw.
struct SheetWindowCell {
    std::uint8_t hasValue;   // 1: value holds the cell's value
    std::uint8_t hasFormula; // 1: formula holds its text (cut at 254 bytes)
    std::uint8_t hasString;  // 1: string holds its text (cut at 255 bytes)
    std::uint8_t flags;      // the slot's flag byte, 0 without a slot
    oneside_bcd value;
    TokByte formula[256];
    TokByte string[256];
};

// The 4 columns by 5 rows the sheet screen shows, taken column by column
// (index = column offset x 5 + row offset).
constexpr int kSheetWindowColumns = 4;
constexpr int kSheetWindowRows = 5;
struct SheetWindow {
    SheetWindowCell cells[kSheetWindowColumns * kSheetWindowRows];
};

static_assert(sizeof(SheetItem) == 16, "a sheet header is 16 bytes");
static_assert(sizeof(SheetNameRecord) == 11, "the current-sheet record is 11 bytes");
static_assert(sizeof(SheetCellSlot) == 4, "a cell slot is 4 bytes");
static_assert(sizeof(SheetCellInfo) == 28, "a cell record is 28 bytes");

constexpr int kSheetColumns = 26;
constexpr int kSheetRows = 999;
constexpr std::uint8_t kSheetFormula = 0x04;
constexpr std::uint8_t kSheetString = 0x02;
constexpr std::uint8_t kSheetErrorMark = 0x80;

// Column 1..26 and row 1..999.
int SheetCellInRange(int column, int row);
// Whether the bytes hold a sheet whose every table, record and slot fits.
bool SheetItemIsSound(const std::uint8_t* data, std::uint32_t size);
// Rewrites every value cell of a sound sheet that holds no value
// (IsSoundValueCell) as Math ERROR, the form every read of the store gives
// it; the number of cells rewritten (0 for bytes that hold no sound sheet).
int SheetItemMendValues(std::uint8_t* data, std::uint32_t size);

// ---- sheets and the current sheet. Names are zero-terminated; an empty
// name stands for the current sheet, and buffers that may be rewritten hold
// at least 9 bytes.
int SheetCreate(char* name);
int SheetCheck(const char* name);
std::uint8_t* SheetOpen(char* name);
int SheetNameRecordCreate();
int SheetNameRecordGet(SheetNameRecord* record);
void SheetGetCurrentName(char* buffer);
int SheetSetCurrentName(const char* name);
void SheetUseDefault();
int SheetDelete(const char* name);
int SheetRename(const char* source, const char* target);
int SheetRenameReplace(const char* target, const char* source);

// ---- values
int SheetSetValue(char* name, int column, int row, complex_bcd* value);
int SheetReadValue(char* name, int column, int row, oneside_bcd* out, int region);
int SheetGetValue(char* name, int column, int row, complex_bcd* out, int region);
int SheetGetLineSize(char* name, int column);
int SheetClearValues(char* name, int column, int row, int n);

// ---- runs of one column's or one row's cells, the sheet found once. A run
// starts at (column, row) and goes down the column, or along the row when
// alongRow is 1; its cells past Z or row 999 count as empty.
struct SheetLineCell {
    std::uint8_t kind;   // as SheetCellKind: 0x01 value, slot flags 0x04, 0x02, 0x80
    complex_bcd value;   // as SheetGetValue gives it; zero without a value
};
// Reads count cells, as SheetCellKind and SheetGetValue read them one by
// one (a missing sheet is created, as SheetOpen does). 1, or 0 with every
// cell empty when the item is no readable sheet.
int SheetReadLine(char* name, int column, int row, int alongRow, int count, SheetLineCell* cells);
// The first valueCount cells of the run take values[0..valueCount-1] as
// SheetSetValue stores them; the rest of its count cells lose their values
// as SheetClearValues clears them. Cells past Z or row 999 are refused
// (21). One write of the item: on any failure (no sheet 64, main memory
// short MCS_ERR_NO_ROOM) nothing changes.
int SheetSetLineValues(char* name, int column, int row, int alongRow, int count, const complex_bcd* values,
                       int valueCount);

// ---- texts (kind 4 formula, 2 string)
int SheetSetText(char* name, int column, int row, const TokByte* text, int kind);
int SheetSetFormula(char* name, int column, int row, const TokByte* text);
int SheetSetString(char* name, int column, int row, const TokByte* text);
// Copies into the store's scratch buffer (formula at most 254 bytes, string
// at most 255, never splitting a token) and points out at it.
int SheetGetFormula(char* name, int column, int row, const TokByte** out);
int SheetGetString(char* name, int column, int row, const TokByte** out);
// With length non-null writes the text's length only; else copies into buffer
// (256 bytes of room).
int SheetGetText(char* name, int column, int row, TokByte* buffer, int kind, int* length);
// Mode 0 removes texts and slots, mode 1 the texts of one kind.
int SheetClearTexts(char* name, int column, int row, int n, int mode, int kind);
int SheetClearFormulas(char* name, int column, int row, int n);
int SheetClearStrings(char* name, int column, int row, int n);

// ---- cell state and flags
int SheetGetFlags(char* name, int column, int row);
int SheetCellKind(char* name, int column, int row);
int SheetSetState(char* name, int column, int row, int state);
int SheetSetErrorMark(char* name, int column, int row);
int SheetHasErrorMark(char* name, int column, int row);
void SheetMaskStates(char* name, int mask);
int SheetFindFirstFormula(char* name, int* column, int* row, const TokByte** text, int mask);
// Goes on after the cell (column, row); 0 with a null text when that is no cell of the sheet.
int SheetFindNextFormula(char* name, int* column, int* row, const TokByte** text, int mask);
void SheetGetCellInfo(char* name, int count, SheetCellInfo* records);
// Columns column..column+3, rows row..row+4 (cells past Z or row 999 stay
// empty); a bad start cell or a missing sheet gives an all-empty window.
void SheetGetWindow(char* name, int column, int row, SheetWindow* window);

// ---- rows and columns
int SheetInsertRows(char* name, int column, int row, int n);
int SheetDeleteRows(char* name, int column, int row, int n);
int SheetInsertColumns(char* name, int column, int n);
int SheetDeleteColumns(char* name, int column, int n);
int SheetClearColumns(char* name, int column, int n);

// ---- runs of store calls. While one lives, the caller promises that only
// the store writes main memory: the store then takes the sheet it decoded
// last when the item still lies at the same place with the same size,
// without comparing its bytes. Runs nest; the spreadsheet engine opens one
// around store calls that no evaluation comes between.
class SheetStoreRun {
public:
    SheetStoreRun();
    ~SheetStoreRun();
    SheetStoreRun(const SheetStoreRun&) = delete;
    SheetStoreRun& operator=(const SheetStoreRun&) = delete;
};

// ---- lists: copies list (file, n) into the sheet from the cell and deletes it.
int SheetPutList(char* name, int file, int list, int column, int row);
