// Replay of the reference vector files written by the Python models
// (gen_vectors.py, gen_function_vectors.py): one case per line, tokens split by
// spaces, '#' lines are comments.
//
// The files have thousands of lines and the tests run under the address
// sanitizer: lines are read as views into one buffer and compared as bytes, so
// that nothing is allocated per line; text is built only for a mismatch.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One line split into at most twelve tokens.
struct VectorLine {
    std::array<std::string_view, 12> t;
    std::size_t count = 0;

    // count tokens with "->" at arrowAt.
    bool Shape(std::size_t tokens, std::size_t arrowAt) const { return count == tokens && t[arrowAt] == "->"; }
};

VectorLine SplitVectorLine(std::string_view line);
std::string DescribeVectorLine(const VectorLine& l);

bool ParseHexView(std::string_view hex, std::uint8_t* p, std::size_t n);
bool ParseLong(std::string_view text, long& v);

template <typename Form>
bool ParseForm(std::string_view hex, Form& v)
{
    return ParseHexView(hex, v.b, sizeof v.b);
}

template <typename Form>
bool SameBytes(const Form& a, const Form& b)
{
    return std::memcmp(a.b, b.b, sizeof a.b) == 0;
}

// The path of a vector file beside the tests of the numbers.
std::string NumberVectorPath(const char* fileName);

// Replays every line of a vector file: the first token names the operation
// (its index in opNames), run() answers "" for a match or a description of the
// mismatch. Fails the test for unknown lines, mismatches (the first twenty are
// described) and operations without any line, so that a truncated file fails.
void ReplayVectorFile(const std::string& path, const std::vector<std::string_view>& opNames,
                      const std::function<std::string(int op, const VectorLine& line)>& run);
