// The tokens of the vector files of the list and matrix models
// (gen_list_vectors.py and the models standing on it): a number, an error
// value, or a list or matrix with its cells; parsed, turned into operands in
// the handle heap, and compared with results.
//
//     N:<24-byte value>      E:<code>      <kind>:<n>:<cells>      <kind>:<r>x<c>:<cells>
#pragma once

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ListArrays.h"
#include "VectorFile.h"
#include "calcsys/numbers/EvaluatorValues.h"

namespace array_tokens {

// A token: a number, an error value, or a list or matrix with its cells.
struct Token {
    enum Kind { Number, Error, Array } kind = Number;
    complex_bcd value{};
    unsigned code = 0;
    std::uint8_t refKind = 0;
    int rows = 0, columns = 0;
    std::vector<oneside_bcd> cells;
};

inline bool ParseInt(std::string_view text, int& v)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size();
}

inline bool Parse(std::string_view t, Token& out)
{
    if (t.substr(0, 2) == "N:") {
        out.kind = Token::Number;
        return ParseHexView(t.substr(2), out.value.re.b, 24);
    }
    if (t.substr(0, 2) == "E:") {
        std::uint8_t code;
        if (!ParseHexView(t.substr(2), &code, 1)) return false;
        out.kind = Token::Error;
        out.code = code;
        return true;
    }
    const std::size_t c1 = t.find(':'), c2 = t.find(':', c1 + 1);
    if (c1 == std::string_view::npos || c2 == std::string_view::npos) return false;
    out.kind = Token::Array;
    if (!ParseHexView(t.substr(0, c1), &out.refKind, 1)) return false;
    const std::string_view size = t.substr(c1 + 1, c2 - c1 - 1);
    const std::size_t x = size.find('x');
    if (x == std::string_view::npos) {
        out.columns = 0;
        if (!ParseInt(size, out.rows)) return false;
    } else if (!ParseInt(size.substr(0, x), out.rows) || !ParseInt(size.substr(x + 1), out.columns)) {
        return false;
    }
    const std::string_view hex = t.substr(c2 + 1);
    out.cells.resize(hex.size() / 24);
    for (std::size_t k = 0; k < out.cells.size(); ++k)
        if (!ParseHexView(hex.substr(24 * k, 24), out.cells[k].b, 12)) return false;
    return true;
}

// The operand a token stands for; arrays go to the handle heap.
inline complex_bcd Operand(const Token& t)
{
    if (t.kind == Token::Number) return t.value;
    complex_bcd v{};
    if (t.kind == Token::Error) {
        MakeErrorValue(t.code, &v.re);
        return v;
    }
    const McsHandle h = HandleHeapAlloc(static_cast<std::uint32_t>(12 * t.cells.size()));
    if (!t.cells.empty()) std::memcpy(HandleHeapBlock(h), t.cells.data(), 12 * t.cells.size());
    const int real = (t.refKind & 0x80) ? 0 : 1;
    if (t.columns == 0) return *MakeListRef(&v, h, t.rows, real);
    return *MakeMatrixRef(&v, h, t.rows, t.columns, real);
}

// Whole cells: bytes 9-11 are part of the value written too.
inline bool SameCell(const oneside_bcd& a, const oneside_bcd& b) { return std::memcmp(a.b, b.b, 12) == 0; }

inline std::string Hex(const oneside_bcd& c) { return BytesToHex(c.b, 12); }

// "" when the value matches the token.
inline std::string Compare(const complex_bcd& got, const Token& want)
{
    if (want.kind == Token::Error) {
        if (ValueErrorCode(&got) == want.code) return "";
        return "want error " + std::to_string(want.code) + ", got " + Hex(got.re);
    }
    if (ValueErrorCode(&got) != 0) return "unexpected error " + std::to_string(ValueErrorCode(&got));
    if (want.kind == Token::Number) {
        const bool complex = ValueIsComplex(&want.value) == 1;
        if (SameCell(got.re, want.value.re) && (!complex || SameCell(got.im, want.value.im))) return "";
        return "got " + Hex(got.re) + " " + Hex(got.im);
    }
    const int columns = RefCellColumns(&got.re);
    if (got.re.b[0] != want.refKind || RefCellCount(&got.re) != want.rows || (want.columns != 0 && columns != want.columns))
        return "got reference " + Hex(got.re);
    const McsHandle h = RefCellHandle(&got.re);
    if (HandleHeapSize(h) != 12 * want.cells.size()) return "array of " + std::to_string(HandleHeapSize(h)) + " bytes";
    const std::uint8_t* cells = HandleHeapBlock(h);
    for (std::size_t k = 0; k < want.cells.size(); ++k)
        if (std::memcmp(cells + 12 * k, want.cells[k].b, 12) != 0) {
            oneside_bcd c{};
            std::memcpy(c.b, cells + 12 * k, 12);
            return "cell " + std::to_string(k) + " is " + Hex(c);
        }
    return "";
}

// Parses tokens [from, to) of a line.
inline bool ParseAll(const VectorLine& l, std::size_t from, std::size_t to, std::vector<Token>& out)
{
    for (std::size_t i = from; i < to; ++i) {
        Token t{};
        if (!Parse(l.t[i], t)) return false;
        out.push_back(t);
    }
    return true;
}

// Compares results with tokens and frees their arrays.
inline std::string Check(const std::vector<complex_bcd>& got, const std::vector<Token>& want)
{
    std::string out;
    for (std::size_t i = 0; i < got.size() && out.empty(); ++i) out = Compare(got[i], want[i]);
    for (const complex_bcd& g : got) ValueReleaseTemp(&g);
    return out;
}

} // namespace array_tokens
