/*
 * Reads a vector file into one buffer and runs each case line through a callback, then fails the
 * test for mismatches, unknown lines and operations that had no case. Lines and tokens are views
 * into that buffer, so they are valid only while the replay runs. The parsers turn tokens into
 * bytes and numbers and answer false for malformed text.
 */
#include "VectorFile.h"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

VectorLine SplitVectorLine(std::string_view line)
{
    VectorLine out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) {
            if (out.count == out.t.size()) { // too many tokens: make the shape check fail
                out.count = 0;
                return out;
            }
            out.t[out.count++] = line.substr(start, i - start);
        }
    }
    return out;
}

std::string DescribeVectorLine(const VectorLine& l)
{
    std::string s;
    for (std::size_t i = 0; i < l.count; ++i) s += std::string(l.t[i]) + " ";
    return s;
}

// The length must match n exactly: with n = 2, "3A0F" gives 0x3A, 0x0F. On a bad digit the bytes
// before it are already written, so p is usable only after true.
bool ParseHexView(std::string_view hex, std::uint8_t* p, std::size_t n)
{
    if (hex.size() != 2 * n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        p[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return true;
}

bool ParseLong(std::string_view text, long& v)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // All of the text must be consumed: "12x" parses as 12 but stops early and is refused.
    return ec == std::errc() && end == text.data() + text.size();
}

std::string NumberVectorPath(const char* fileName)
{
    return std::string(KES_SOURCE_DIR) + "/tests/calcsys/numbers/" + fileName;
}

void ReplayVectorFile(const std::string& path, const std::vector<std::string_view>& opNames,
                      const std::function<std::string(int op, const VectorLine& line)>& run)
{
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "cannot open " << path;
    in.seekg(0, std::ios::end);
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    ASSERT_TRUE(in.read(text.data(), static_cast<std::streamsize>(text.size())));
    std::vector<int> ran(opNames.size()), failed(opNames.size());
    int unknown = 0, reported = 0;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // The file is read in binary mode, so a CR before the line feed is still there and would
        // stick to the last token.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        const VectorLine l = SplitVectorLine(line);
        int op = -1;
        // A line of blanks only or of more than twelve tokens has count 0, so op stays -1 and the
        // line counts as unknown.
        for (std::size_t i = 0; l.count > 0 && i < opNames.size(); ++i)
            if (opNames[i] == l.t[0]) op = static_cast<int>(i);
        const std::string problem = op < 0 ? "unknown line: " + std::string(line) : run(op, l);
        if (op < 0) ++unknown;
        else ++ran[static_cast<std::size_t>(op)];
        if (!problem.empty()) {
            if (op >= 0) ++failed[static_cast<std::size_t>(op)];
            // Mismatches after the twentieth are not described but still count in failed.
            if (++reported <= 20) ADD_FAILURE() << problem;
        }
    }
    EXPECT_EQ(unknown, 0);
    for (std::size_t op = 0; op < opNames.size(); ++op) {
        EXPECT_GT(ran[op], 0) << "no vectors for " << opNames[op];
        EXPECT_EQ(failed[op], 0) << opNames[op] << ": " << failed[op] << " of " << ran[op] << " differ";
    }
}
