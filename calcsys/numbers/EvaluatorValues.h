// Value helpers of the expression evaluator that the memory system and the
// list and matrix commands call.
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// Frees the element buffer of a temporary list or matrix value when it lies
// in the handle heap; values held in main memory are left alone.
void FreeTempValue(const oneside_bcd* cell);

// Write a list or matrix reference over the whole 24-byte value: kind byte
// 0x20 / 0x30 when real is 1, 0xA0 / 0xB0 otherwise, the count (rows) at
// byte 2, the columns at byte 4 (0 for a list), the handle at byte 8; every
// other byte 0, so that a stored result is the same whatever the cell held.
complex_bcd* MakeListRef(complex_bcd* cell, std::uint32_t handle, int count, int real);
complex_bcd* MakeMatrixRef(complex_bcd* cell, std::uint32_t handle, int rows, int columns, int real);
