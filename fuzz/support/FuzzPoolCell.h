// Calculator cells read from a pool of fuzz bytes, for the statistics targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "calcsys/numbers/ValueCell.h"

// Cell i of a pool of bytes, cycling through it (zeros for an empty pool).
// A list element is a number or an error value: a byte 0 that would make the
// cell a list or matrix reference loses its reference bit (the landed list
// sums turn such an element into a temporary list they never free).
inline oneside_bcd FuzzPoolCell(const std::string& pool, std::size_t i)
{
    oneside_bcd c{};
    if (pool.empty()) return c;
    for (std::size_t k = 0; k < sizeof c.b; ++k) c.b[k] = std::uint8_t(pool[(i * sizeof c.b + k) % pool.size()]);
    const int form = c.b[0] & 0x70;
    if ((c.b[0] & 0xF0) != 0xF0 && (form == 0x20 || form == 0x30)) c.b[0] = std::uint8_t(c.b[0] & ~0x20);
    return c;
}
