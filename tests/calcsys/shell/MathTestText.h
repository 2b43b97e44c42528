// Math input texts written for tests: hex bytes (2 digits), two-byte codes
// (4 digits) and ASCII in single quotes, separated by blanks:
//   MathBytes("BB 1D 1A '12' 1B 1A '3' 1B 1E")
#pragma once

#include "calcsys/memory/TokenString.h"

#include <string>
#include <string_view>
#include <vector>

inline std::string MathBytes(std::string_view written)
{
    std::string out;
    std::size_t i = 0;
    while (i < written.size()) {
        if (written[i] == ' ') {
            ++i;
            continue;
        }
        if (written[i] == '\'') {
            const std::size_t end = written.find('\'', i + 1);
            out += std::string(written.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        std::size_t end = written.find(' ', i);
        if (end == std::string_view::npos)
            end = written.size();
        const std::string hex(written.substr(i, end - i));
        const unsigned value = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
        if (hex.size() == 4)
            out += static_cast<char>(value >> 8);
        out += static_cast<char>(value & 0xFF);
        i = end;
    }
    return out;
}

// A terminated buffer of the bytes with room to grow to size.
inline std::vector<TokByte> MathBuffer(const std::string& bytes, std::size_t size = 1100)
{
    std::vector<TokByte> buffer(size > bytes.size() + 2 ? size : bytes.size() + 2, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        buffer[i] = static_cast<TokByte>(bytes[i]);
    return buffer;
}

inline std::string MathString(const TokByte* text)
{
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(TokByteLength(text)));
}
