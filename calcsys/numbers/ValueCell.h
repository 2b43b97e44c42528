// Value cells: the 12-byte number cell and the 24-byte value pair that every
// number of the calculator system lives in. The byte layout is exact: it is
// what main-memory items (letter variables, list and matrix elements, settings
// items) hold.
#pragma once

#include <cstdint>

#pragma pack(push, 1)

// One 12-byte value cell. Byte 0 decides the form (number, exact fraction,
// error value, list or matrix reference); see ValueCell.cpp for the tests.
struct oneside_bcd {
    std::uint8_t b[12];
};

// A 24-byte value: the real part and the imaginary part. Bit 7 of byte 0 of
// the real part is set when an imaginary part is present.
struct complex_bcd {
    oneside_bcd re;
    oneside_bcd im;
};

#pragma pack(pop)

static_assert(sizeof(oneside_bcd) == 12, "oneside_bcd must be 12 bytes");
static_assert(sizeof(complex_bcd) == 24, "complex_bcd must be 24 bytes");
static_assert(alignof(oneside_bcd) == 1, "oneside_bcd must be byte aligned");

// Writes 12 zero bytes (the value 0) into the cell and returns it.
oneside_bcd* RealZero(oneside_bcd* cell);
