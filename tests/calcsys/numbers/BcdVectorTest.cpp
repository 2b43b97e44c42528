// Replays the vector file written by the register-model reference
// (gen_vectors.py) against the native decimal core.
//
// The file has some ten thousand lines, and the tests run under the address
// sanitizer: lines are read as views into one buffer and compared as bytes, so
// that nothing is allocated per line; text is built only for a mismatch.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "BcdText.h"
#include "calcsys/numbers/kernels/DecimalCore.h"

namespace {

enum Op {
    kAdd, kAddClean, kSub, kSubClean, kMul, kDiv,
    kSqrt, kInt, kFrac, kIntg, kRoundInt, kRound15,
    kRoundDigits, kRoundUpDigits, kScale, kScale12,
    kNpr, kNcr, kNoise, kCmp, kToI16, kToI32, kFromI16, kFromI32,
    kOpCount
};

constexpr std::array<std::string_view, kOpCount> kOpNames = {
    "add", "addc", "sub", "subc", "mul", "div",
    "sqrt", "int", "frac", "intg", "rint", "r15",
    "rnd", "rndup", "scale", "scale12",
    "npr", "ncr", "noise", "cmp", "toi16", "toi32", "fromi16", "fromi32",
};

int OpOf(std::string_view name)
{
    for (int i = 0; i < kOpCount; ++i)
        if (kOpNames[i] == name) return i;
    return -1;
}

std::string VectorPath()
{
    return std::string(KES_SOURCE_DIR) + "/tests/calcsys/numbers/bcd_vectors.txt";
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool ParseHex(std::string_view hex, std::uint8_t* p, std::size_t n)
{
    if (hex.size() != 2 * n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        p[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return true;
}

template <typename Form>
bool Parse(std::string_view hex, Form& v)
{
    return ParseHex(hex, v.b, sizeof v.b);
}

bool ParseInt(std::string_view text, long& v)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size();
}

template <typename Form>
bool Same(const Form& a, const Form& b)
{
    return std::memcmp(a.b, b.b, sizeof a.b) == 0;
}

// One line split into at most eight tokens.
struct Line {
    std::array<std::string_view, 8> t;
    std::size_t count = 0;
};

Line Split(std::string_view line)
{
    Line out;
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

std::string Describe(const Line& l)
{
    std::string s;
    for (std::size_t i = 0; i < l.count; ++i) s += std::string(l.t[i]) + " ";
    return s;
}

// An extended result that differs from the hex text wantHex.
std::string Mismatch(const Line& l, const BcdExtended& got, std::string_view wantHex)
{
    BcdExtended want{};
    Parse(wantHex, want);
    return "got " + BytesToHex(got.b, 14) + " (" + ExtToText(got) + ") for: " + Describe(l) + "(want " +
           ExtToText(want) + ")";
}

std::string Mismatch(const Line& l, const std::string& got)
{
    return "got " + got + " for: " + Describe(l);
}

// Runs one line; returns an empty string when it matches, else a description.
std::string RunLine(int op, const Line& l)
{
    const auto& t = l.t;
    auto shape = [&](std::size_t count, std::size_t arrowAt) { return l.count == count && t[arrowAt] == "->"; };
    switch (op) {
    case kAdd: case kAddClean: case kSub: case kSubClean: case kMul: case kDiv: {
        BcdExtended a, b, wantA, wantB;
        if (!shape(6, 3) || !Parse(t[1], a) || !Parse(t[2], b) || !Parse(t[4], wantA) || !Parse(t[5], wantB))
            return "bad line: " + Describe(l);
        switch (op) {
        case kAdd: RomAdd(&a, &b); break;
        case kAddClean: RomAddClean(&a, &b); break;
        case kSub: RomSubtract(&a, &b); break;
        case kSubClean: RomSubtractClean(&a, &b); break;
        case kMul: RomMultiply(&a, &b); break;
        default: RomDivide(&a, &b); break;
        }
        if (!Same(a, wantA)) return Mismatch(l, a, t[4]);
        if (!Same(b, wantB)) return Mismatch(l, "second operand " + BytesToHex(b.b, 14));
        return "";
    }
    case kSqrt: case kInt: case kFrac: case kIntg: case kRoundInt: case kRound15: {
        BcdExtended a, want;
        if (!shape(4, 2) || !Parse(t[1], a) || !Parse(t[3], want)) return "bad line: " + Describe(l);
        switch (op) {
        case kSqrt: RomSqrt(&a); break;
        case kInt: RomInt(&a); break;
        case kFrac: RomFrac(&a); break;
        case kIntg: RomIntg(&a); break;
        case kRoundInt: RomRoundInt(&a); break;
        default: RomRound15(&a); break;
        }
        return Same(a, want) ? "" : Mismatch(l, a, t[l.count - 1]);
    }
    case kRoundDigits: case kRoundUpDigits: case kScale: {
        BcdExtended a, want;
        long n;
        if (!shape(5, 3) || !Parse(t[1], a) || !ParseInt(t[2], n) || !Parse(t[4], want))
            return "bad line: " + Describe(l);
        if (op == kRoundDigits) RomRoundDigits(&a, static_cast<std::uint16_t>(n));
        else if (op == kRoundUpDigits) RomRoundUpDigits(&a, static_cast<std::uint16_t>(n));
        else if (RomScalePow10Ext(&a, static_cast<std::int16_t>(n)) != 0) return Mismatch(l, "status not 0");
        return Same(a, want) ? "" : Mismatch(l, a, t[l.count - 1]);
    }
    case kNpr: case kNcr: {
        BcdExtended a, b, want;
        if (!shape(5, 3) || !Parse(t[1], a) || !Parse(t[2], b) || !Parse(t[4], want))
            return "bad line: " + Describe(l);
        if (op == kNpr) RomPermutations(&a, &b);
        else RomCombinations(&a, &b);
        return Same(a, want) ? "" : Mismatch(l, a, t[l.count - 1]);
    }
    case kNoise: {
        BcdUnpacked a, want;
        if (!shape(4, 2) || !Parse(t[1], a) || !Parse(t[3], want)) return "bad line: " + Describe(l);
        RomCleanNoise(&a);
        return Same(a, want) ? "" : Mismatch(l, BytesToHex(a.b, 12));
    }
    case kScale12: {
        BcdUnpacked a, want;
        long n;
        if (!shape(5, 3) || !Parse(t[1], a) || !ParseInt(t[2], n) || !Parse(t[4], want))
            return "bad line: " + Describe(l);
        if (RomScalePow10(&a, static_cast<std::int16_t>(n)) != 0) return Mismatch(l, "status not 0");
        return Same(a, want) ? "" : Mismatch(l, BytesToHex(a.b, 12));
    }
    case kCmp: {
        BcdUnpacked a, b;
        long want;
        if (!shape(5, 3) || !Parse(t[1], a) || !Parse(t[2], b) || !ParseInt(t[4], want))
            return "bad line: " + Describe(l);
        const long got = RomCompare(&a, &b);
        return got == want ? "" : Mismatch(l, std::to_string(got));
    }
    case kToI16: case kToI32: {
        BcdUnpacked a;
        long want;
        if (!shape(4, 2) || !Parse(t[1], a) || !ParseInt(t[3], want)) return "bad line: " + Describe(l);
        long got;
        if (op == kToI16) {
            std::int16_t v = 0x5555;
            RomToInt16(&a, &v);
            got = v;
        } else {
            std::int32_t v = 0x55555555;
            RomToInt32(&a, &v);
            got = v;
        }
        return got == want ? "" : Mismatch(l, std::to_string(got));
    }
    case kFromI16: case kFromI32: {
        BcdUnpacked a, want;
        long n;
        if (!shape(4, 2) || !ParseInt(t[1], n) || !Parse(t[3], want)) return "bad line: " + Describe(l);
        std::memset(a.b, 0x55, sizeof a.b);
        if (op == kFromI16) RomFromInt16(static_cast<std::int16_t>(n), &a);
        else RomFromInt32(static_cast<std::int32_t>(n), &a);
        return Same(a, want) ? "" : Mismatch(l, BytesToHex(a.b, 12));
    }
    default: return "unknown operation: " + Describe(l);
    }
}

TEST(BcdVectors, EveryLineMatchesTheRegisterModel)
{
    std::ifstream in(VectorPath(), std::ios::binary);
    ASSERT_TRUE(in) << "cannot open " << VectorPath();
    in.seekg(0, std::ios::end);
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    ASSERT_TRUE(in.read(text.data(), static_cast<std::streamsize>(text.size())));
    std::array<int, kOpCount> run{}, failed{};
    int unknown = 0, reported = 0;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        const Line l = Split(line);
        const int op = l.count > 0 ? OpOf(l.t[0]) : -1;
        const std::string problem = op < 0 ? "unknown line: " + std::string(line) : RunLine(op, l);
        if (op < 0) ++unknown;
        else ++run[op];
        if (!problem.empty()) {
            if (op >= 0) ++failed[op];
            if (++reported <= 20) ADD_FAILURE() << problem;
        }
    }
    EXPECT_EQ(unknown, 0);
    // Every routine family must be present, so that a truncated file fails.
    for (int op = 0; op < kOpCount; ++op) {
        EXPECT_GT(run[op], 0) << "no vectors for " << kOpNames[op];
        EXPECT_EQ(failed[op], 0) << kOpNames[op] << ": " << failed[op] << " of " << run[op] << " differ";
    }
}

} // namespace
