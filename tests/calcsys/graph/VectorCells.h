// The value cells of the generated vector files: twelve bytes in hex read
// into a cell, and a cell written back as the bytes the vectors compare; and
// the lines of one kind read from such a file.
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace graph_vector_cells {

inline oneside_bcd CellOf(const std::string& hex)
{
    oneside_bcd c{};
    auto* bytes = reinterpret_cast<std::uint8_t*>(&c);
    for (int i = 0; i < 12; ++i)
        bytes[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * static_cast<std::size_t>(i), 2), nullptr, 16));
    return c;
}

// All twelve bytes of a value in hex, as the vectors compare them.
inline std::string Hex(const oneside_bcd& c)
{
    const auto* b = reinterpret_cast<const std::uint8_t*>(&c);
    const int n = 12;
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

// The lines of a vector file beside the graph tests that start with the
// kind, each split into its words without the "->" and "|" separators.
inline std::vector<std::vector<std::string>> VectorLines(const char* file, const char* kind)
{
    std::ifstream in(std::string(KES_SOURCE_DIR) + "/tests/calcsys/graph/" + file);
    std::vector<std::vector<std::string>> lines;
    const std::string prefix = std::string(kind) + " ";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            if (s != "->" && s != "|")
                w.push_back(s);
        lines.push_back(w);
    }
    return lines;
}

} // namespace graph_vector_cells
