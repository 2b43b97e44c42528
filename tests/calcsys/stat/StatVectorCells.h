// The cells of the statistics models' vector files: 24 hex digits a cell, lists as cells joined by
// commas; a computed cell matches the model's when all twelve bytes agree (a number's bytes 9-11 and an
// error value's bytes 2-11 are zero).
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace stat_vector_cells {

inline oneside_bcd Hex(const std::string& h)
{
    oneside_bcd c{};
    for (std::size_t i = 0; i < 12 && 2 * i + 1 < h.size(); ++i)
        c.b[i] = static_cast<std::uint8_t>(std::strtoul(h.substr(2 * i, 2).c_str(), nullptr, 16));
    return c;
}

inline std::string HexOf(const oneside_bcd& c)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (auto b : c.b) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// All twelve bytes.
inline bool SameCell(const oneside_bcd& got, const oneside_bcd& want)
{
    return std::memcmp(got.b, want.b, sizeof got.b) == 0;
}

inline std::vector<oneside_bcd> CellList(const std::string& text)
{
    std::vector<oneside_bcd> out;
    std::stringstream in(text);
    std::string h;
    while (std::getline(in, h, ',')) out.push_back(Hex(h));
    return out;
}

} // namespace stat_vector_cells
