// The byte layout of a value cell: the 12-byte number cell, the 24-byte value pair and the list or
// matrix reference cell, exactly as main-memory items and the link's value records hold them. The
// rules that read and make cells live with the calculator's numbers; this is only their shape, for
// the code converters that turn cells into text and back.
#pragma once

#include <cstdint>

#pragma pack(push, 1)

// One 12-byte value cell.
struct oneside_bcd {
    std::uint8_t b[12];
};

// A 24-byte value: the real part and the imaginary part. Bit 7 of byte 0 of
// the real part is set when an imaginary part is present.
struct complex_bcd {
    oneside_bcd re;
    oneside_bcd im;
};

// A cell that names an array of element cells held elsewhere.
struct RefCell {
    std::uint8_t kind;       // 0x20 real list, 0xA0 complex list, 0x30 real matrix, 0xB0 complex matrix
    std::uint8_t unused1;
    std::uint8_t count[2];   // u16 LE: elements of a list, rows of a matrix
    std::uint8_t columns[2]; // u16 LE: columns of a matrix
    std::uint8_t unused6[2];
    std::uint8_t handle[4];  // u32 LE: handle token of the element array
};

#pragma pack(pop)

static_assert(sizeof(oneside_bcd) == 12, "oneside_bcd must be 12 bytes");
static_assert(sizeof(complex_bcd) == 24, "complex_bcd must be 24 bytes");
static_assert(sizeof(RefCell) == 12, "RefCell must be 12 bytes");
static_assert(alignof(oneside_bcd) == 1, "oneside_bcd must be byte aligned");
