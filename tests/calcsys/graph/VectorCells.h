// The value cells of the generated vector files: twelve bytes in hex read
// into a cell, and a cell written back as the bytes the vectors compare.
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace graph_vector_cells {

inline oneside_bcd CellOf(const std::string& hex)
{
    oneside_bcd c{};
    auto* bytes = reinterpret_cast<std::uint8_t*>(&c);
    for (int i = 0; i < 12; ++i)
        bytes[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * static_cast<std::size_t>(i), 2), nullptr, 16));
    return c;
}

// Bytes 0-8 of a value, or 0-1 of an error value.
inline std::string Hex(const oneside_bcd& c)
{
    const auto* b = reinterpret_cast<const std::uint8_t*>(&c);
    const int n = ValueErrorCode(&c) != 0 ? 2 : 9;
    std::string out;
    char hex[4];
    for (int i = 0; i < n; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", b[i]);
        out += hex;
    }
    return out;
}

// All twelve bytes of a cell in hex.
inline std::string HexOf(const oneside_bcd& c)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const std::uint8_t b : c.b) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace graph_vector_cells
