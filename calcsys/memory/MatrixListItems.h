// The matrix and list items of main memory (folder "main"): their exact byte
// layout and the store's operations on them.
//
// A matrix item (kind 6) is a 16-byte header, rows x columns real cells row by
// row and, only while some element is complex, as many imaginary cells in the
// same order. A list item (kind 5) is a 16-byte header with the sub-name,
// count real cells and, only while some element is complex, count imaginary
// cells. An element is complex exactly when its real cell is (IsComplexCell).
// The element reads give numbers and error values only: a stored cell that
// holds no value (IsSoundValueCell: a list or matrix reference, another sign
// code that is none, an error value of no error number or with bytes past
// its number) reads as Math ERROR, as does a complex element whose imaginary
// cell holds no number.
//
// Every header is checked against the item's size before its cells are
// touched: an item too small for its header's counts is refused with
// kMcsItemMalformed. Rows, columns and elements count from 1. Results are the
// item interface's codes (McsItemApi.h) and the store's own below.
#pragma once

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/TokenString.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// The 16-byte head of a matrix item.
struct MatrixItem {
    std::uint8_t reserved[8]; // 0
    std::uint8_t rows[2];     // u16
    std::uint8_t columns[2];  // u16
    std::uint8_t zero[4];     // u32 0
};

// The 16-byte head of a list item.
struct ListItem {
    std::uint8_t subName[8];  // token text, zero padded, unterminated when full
    std::uint8_t count[2];    // u16 element count
    std::uint8_t reserved[2]; // 0
    std::uint8_t zero[4];     // u32 0
};

#pragma pack(pop)

static_assert(sizeof(MatrixItem) == 16, "a matrix header is 16 bytes");
static_assert(sizeof(ListItem) == 16, "a list header is 16 bytes");

constexpr std::uint32_t kMatListHeaderSize = 16;
constexpr std::uint32_t kCellSize = 12;
constexpr int kListMaxElements = 999;

// Codes of the store besides the item interface's.
enum : int {
    kMatListMemoryShort = 4,     // list memory short
    kListIndexBeyond = 19,       // list index beyond the count
    kListTooLong = 20,           // a list would pass 999 elements
    kMatPositionOutside = 21,    // matrix position outside, memory short, list sizes differ
    kMatDeletePastEnd = 22,      // deletion past the last row or column, or of a single one
    kMatRowBeyond = 25,          // row or column beyond the matrix
    kMatTooLarge = 48,           // too large, or memory short on creation
    kMatInsertRefused = 50,      // matrix insertion refused
    kMatReplaceNoRoom = 51,      // the replacement does not fit
    kMcsItemMalformed = MCS_ERR_INCONSISTENT, // header counts larger than the item
};

// Small operations.
int IsComplexCell(const oneside_bcd* cell);
std::uint16_t ListHeaderCount(const ListItem* header);
// Sets the count and zeroes bytes 10-15; mode 1 also clears the sub-name.
void ListHeaderInit(ListItem* header, int count, int mode);
void MatHeaderInit(MatrixItem* header, int rows, int columns);
// Rows (low 16 bits of the dimension word) and columns (high 16 bits).
void MatHeaderDims(const MatrixItem* header, int* rows, int* columns);
// Item-write results 1 and 2 become 0; every other code passes.
int McsWriteResult(int code);
// Inserts zero bytes into the current item; 0 or the insertion's code.
int McsCurItemReserve(std::uint32_t offset, std::uint32_t bytes);

// Sets each cell of a list or matrix item (PC order, size bytes) that holds
// no value (IsSoundValueCell) to Math ERROR, as the element reads give it,
// and an element whose imaginary cell holds no number to Math ERROR with that
// cell zero; how many elements changed. An item from a file or another
// program may hold any bytes, and a list value reads the item's cells
// directly. An item whose header does not fit it is left as it is.
int ArrayItemMendValues(std::uint8_t* data, std::uint32_t size, bool matrix);
// The same for `count` values kept whole (real cell, then imaginary cell), as
// the letter variables are: each that the element reads would give as Math
// ERROR becomes Math ERROR; how many changed. Letters from a file, another
// program or a saved work state may hold any bytes, and a letter is read
// directly.
int StoredValuesMend(complex_bcd* values, std::size_t count);

// ---- matrices (n the matrix number)
int MatGetSize(int n, int* rows, int* columns);
// 21 for a position outside the matrix (the cells are never read past).
int MatGetElement(int n, int r, int c, complex_bcd* value);
int MatSetElement(int n, int r, int c, const complex_bcd* value);
// Columns 1..count of row r, the item found once for the whole row: the same
// values, results and bytes as MatGetElement / MatSetElement column by column
// (21 when the row or a column lies outside). The write stores the row's
// real cells at once when the matrix and the values are all real, and goes
// element by element otherwise.
int MatGetRow(int n, int r, complex_bcd* values, int count);
int MatSetRow(int n, int r, const complex_bcd* values, int count);
int MatInsertRows(int n, int position, int count);
int MatInsertColumns(int n, int position, int count);
int MatDeleteRows(int n, int row, int count);
int MatDeleteColumns(int n, int column, int count);
int MatCreate(int n, int rows, int columns);
int MatCreateReplace(int n, int rows, int columns);
int MatCopy(int source, int target);
int MatDelete(int n);
// Cuts the imaginary block of the matrix (its header checked first), leaving
// its real cells; nothing when it has none.
int MatCutImaginary(int n);
// Over the current item's real cells: 1 with the position when exactly one
// element is complex; 0 when none (position 0, 0) or several.
int MatFindOnlyComplex(int* r, int* c, int rows, int columns);
// Writes the current matrix item's header; then cuts its imaginary block when
// it has one and no element is complex any more.
int MatCompactHeader(const MatrixItem* header, int rows, int columns, std::uint32_t size);

// ---- lists (f the list file, 0 the current one; m the list number)
int ListGetSize(int f, int m);
int ListIsReal(int f, int m);
// Cuts the list's imaginary block as MatCutImaginary does.
int ListCutImaginary(int f, int m);
int ListGetElement(int f, int m, int i, complex_bcd* value);
// Elements i to at most i + 4; how many, or -1.
int ListReadWindow(int f, int m, int i, complex_bcd values[5]);
// Elements i to at most i + count - 1, after one look-up; how many, or -1.
int ListReadValues(int f, int m, int i, int count, complex_bcd* values);
int ListSetElement(int f, int m, int i, const complex_bcd* value);
int ListInsertElement(int f, int m, int i, const complex_bcd* value);
// value null: zeros.
int ListInsertElements(int f, int m, int i, int count, const complex_bcd* value);
int ListDeleteElement(int f, int m, int i);
int ListCreate(int f, int m, int count);
int ListCreateFilled(const complex_bcd* value, int f, int m, int count);
// Creates the list, missing until then, holding values[0..count-1] in one
// write; of real values, the bytes that inserting them one by one at the end
// would give. A complex value gives the list its imaginary block.
int ListCreateFromValues(int f, int m, const complex_bcd* values, int count);
int ListCreateReplace(int f, int m, int count);
int ListCopy(int f, int m, int targetFile, int targetList);
int ListOverwrite(int f, int m, int sourceFile, int sourceList);
int ListDelete(int f, int m);
// Stores a list value (a RefCell whose handle holds the element cells) as the
// list; its element buffer is taken over or freed. 0 or 4.
int ListAssign(int f, int m, const oneside_bcd* value);
// The 8 sub-name bytes and a terminator (empty when missing); the element
// count, 0 when missing.
int ListGetSubName(int f, int m, TokByte* buffer);
int ListSetSubName(int f, int m, const TokByte* text);
int ListClearSubName(int f, int m);
// Over the first count real cells of the current item: the index of the only
// complex element, 0 when none or several.
int ListFindOnlyComplex(int count);
