// Byte orders of the emulated processor's memory.
//
// The processor is big-endian: its code, constant tables, scratch RAM and
// stack hold numbers most significant byte first. The operand buffers of the
// callers and the adder unit's cells hold host-order numbers, which on this
// system means least significant byte first; both orders are spelt out here
// so that nothing depends on the byte order of the machine we run on.
#pragma once

#include <cstdint>

#include "calcsys/numbers/kernels/BcdForms.h" // LoadWordLE, StoreWordLE: 16-bit host order

inline std::uint32_t LoadHost32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

inline void StoreHost32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Reverse the bytes of a 16-bit or 32-bit cell in place: the conversion
// between a host-order cell and the processor's big-endian view of it.
inline void ShSwap16(std::uint8_t* cell)
{
    const std::uint8_t t = cell[0];
    cell[0] = cell[1];
    cell[1] = t;
}

inline void ShSwap32(std::uint8_t* cell)
{
    std::uint8_t t = cell[0];
    cell[0] = cell[3];
    cell[3] = t;
    t = cell[1];
    cell[1] = cell[2];
    cell[2] = t;
}

inline std::uint16_t LoadBig16(const std::uint8_t* p)
{
    std::uint8_t cell[2] = {p[0], p[1]};
    ShSwap16(cell);
    return LoadWordLE(cell);
}

inline std::uint32_t LoadBig32(const std::uint8_t* p)
{
    std::uint8_t cell[4] = {p[0], p[1], p[2], p[3]};
    ShSwap32(cell);
    return LoadHost32(cell);
}

inline void StoreBig16(std::uint8_t* p, std::uint16_t v)
{
    StoreWordLE(p, v);
    ShSwap16(p);
}

inline void StoreBig32(std::uint8_t* p, std::uint32_t v)
{
    StoreHost32(p, v);
    ShSwap32(p);
}
