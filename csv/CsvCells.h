// The cells of the CSV exchange: the 9-byte value cell of the older generations (the first nine
// bytes of a 12-byte value cell) and the newest generation's cell, a value with a present flag.
#pragma once
#include <cstdint>

#include "calcsys/numbers/ValueCell.h"

// A newest-generation cell: the value (real part then imaginary part) and whether the cell holds
// one. Held in memory only, never written as it stands.
struct tagCBCD_EX {
    complex_bcd value;
    std::uint32_t present;
};
static_assert(sizeof(tagCBCD_EX) == 28, "tagCBCD_EX must be 28 bytes");

// Bytes of a value cell that the CSV files carry.
inline constexpr int kCsvCellBytes = 9;
// First byte of an empty cell (sign code 15).
inline constexpr std::uint8_t kCsvEmptyCell = 0xF0;

// Sets a cell empty: first byte 0xF0, every other byte 0.
void SetCsvCellEmpty(oneside_bcd& cell);
// Nibble n (0 to 17) of a cell, the high nibble of each byte first; 0 outside that range.
int NthOBCD(const std::uint8_t* cell, int n);
