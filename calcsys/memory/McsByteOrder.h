// Byte order of main-memory item data.
//
// Main memory on the PC holds every binary field of an item in the PC's order
// (least significant byte first); the calculator, its main-memory files, its
// link packets and the notebook packs hold them most significant byte first
// (calculator order). Which fields are binary depends on the item, so each
// item has a conversion class from its folder, its name and its type byte,
// and each class names a layout. Decimal digits and token strings read the
// same in both orders: in a value cell only the list and matrix reference
// fields are converted, and token strings are never touched.
//
// Every walk over counts inside an item stays inside the item: an item whose
// counts, lengths or offsets do not fit it (or whose parts overlap, or whose
// packs nest deeper than kMcsSwapMaxDepth) is inconsistent and is left
// exactly as it was.
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// Directions of a conversion.
enum : int {
    MCS_SWAP_TO_PC = 0,   // calculator order -> PC order
    MCS_SWAP_TO_CALC = 1, // PC order -> calculator order
};

// Result of a conversion.
enum : int {
    MCS_SWAP_OK = 0,
    MCS_SWAP_INCONSISTENT = 1, // nothing was converted
};

// A class with this bit set converts nothing (so do class 0 and classes above 60).
constexpr std::uint16_t kMcsSwapNothing = 0x8000;
// The class of the letter-variable block ("$GLOBAL" "ALPHAMEM") and of one letter variable.
constexpr std::uint16_t kMcsSwapAlphaBlock = 58;
constexpr std::uint16_t kMcsSwapOneValue = 1;
// Deepest nesting of packs inside items inside packs that a conversion follows.
constexpr int kMcsSwapMaxDepth = 16;

// Conversion class of an item from its folder name, its item name (each read
// up to its terminator or its eighth byte) and its type byte.
std::uint16_t McsItemSwapClass(const char* dir, const char* item, std::uint8_t type);

// Whether items of the class are lists (1) or matrices (2) of value cells: a
// 16-byte header (the count at byte 8, or rows at 8 and columns at 10) and
// the cells. 0 for every other class.
int McsSwapClassArray(std::uint16_t swapClass);

// Converts the size bytes of an item's data in place by its class, in the
// given direction. MCS_SWAP_OK when converted (or when the class converts
// nothing); MCS_SWAP_INCONSISTENT when the item does not fit its layout, and
// then the data is unchanged. Converting to the calculator's order and back
// gives the same bytes.
int McsSwapItemData(void* data, std::uint32_t size, std::uint16_t swapClass, int direction);

// A 12-byte cell converted as a value header (list and matrix reference fields
// only); the target may be the source. Returns the target.
oneside_bcd* ValueHeaderSwap(oneside_bcd* target, const oneside_bcd* source);
// A 24-byte value: its real cell as a value header, its imaginary cell as it
// is. The target may be the source. Returns the target.
complex_bcd* ValueByteSwap(complex_bcd* target, const complex_bcd* source);

#pragma pack(push, 1)
// Header of a notebook pack (12 bytes). Its directory blocks lie where the
// notebook packer puts them.
struct NotebookPackHeader {
    std::uint32_t total;
    std::uint32_t imageSize;
    std::uint16_t blockCount; // directory blocks
    std::uint16_t version;
};
#pragma pack(pop)
static_assert(sizeof(NotebookPackHeader) == 12, "the notebook pack header is 12 bytes");

// Converts the header's fields in place (both directions are the same operation).
void PackHeaderSwap(NotebookPackHeader* header);

// Converts the header's count of directory blocks, found one after the other
// in the size bytes from blocks, with each item's data by its class. The
// header must be in the PC's order. MCS_SWAP_OK, or MCS_SWAP_INCONSISTENT
// with nothing changed.
int PackDirsSwap(const NotebookPackHeader* header, void* blocks, std::uint32_t size, int direction);
