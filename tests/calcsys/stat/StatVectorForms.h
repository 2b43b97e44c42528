// The cell lists of the fit and regression models' vector files: cells in the vector files' number
// form joined by commas ("-" for none), compared over bytes 0-8 (sign, exponent and the fifteen
// digits), error tokens "E:n", and a temporary handle-heap list holding such cells.
#pragma once

#include "../numbers/VectorFile.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/stat/LeastSquaresFits.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace stat_vector_forms {

using Cells = std::vector<oneside_bcd>;

inline bool ParseCells(std::string_view text, Cells& out)
{
    out.clear();
    if (text == "-") return true;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        oneside_bcd c{};
        if (!ParseForm(text.substr(0, comma), c)) return false;
        out.push_back(c);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return true;
}

inline std::string Hex(const oneside_bcd& c)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < 12; ++i) {
        s += digits[c.b[i] >> 4];
        s += digits[c.b[i] & 15];
    }
    return s;
}

// "" when the cells agree over all twelve bytes.
inline std::string CompareCells(const Cells& got, const Cells& want)
{
    if (got.size() != want.size()) return "length " + std::to_string(got.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        if (std::memcmp(got[i].b, want[i].b, 12) != 0) return "element " + std::to_string(i) + " is " + Hex(got[i]);
    return "";
}

// A temporary list in the handle heap holding the cells.
inline complex_bcd HeapCells(const Cells& cells)
{
    const McsHandle h = HandleHeapAlloc(static_cast<std::uint32_t>(cells.size() * sizeof(oneside_bcd)));
    if (!cells.empty()) std::memcpy(HandleHeapBlock(h), cells.data(), cells.size() * sizeof(oneside_bcd));
    complex_bcd v{};
    return *MakeListRef(&v, h, static_cast<int>(cells.size()), 1);
}

inline bool ParseError(std::string_view t, int& code)
{
    long v = 0;
    if (t.substr(0, 2) != "E:" || !ParseLong(t.substr(2), v)) return false;
    code = static_cast<int>(v);
    return true;
}

// A fit's answer (ok and its result) against the vector's expected field:
// an error token, or the coefficient list; "" when they agree. The
// coefficient list is given back.
inline std::string CompareFitAnswer(int ok, complex_bcd* r, std::string_view expected)
{
    int code = 0;
    if (ParseError(expected, code)) {
        if (ok != 0 || ValueErrorCode(r) != unsigned(code)) return "answered " + std::to_string(ok) + " " + Hex(r->re);
        return "";
    }
    if (ok != 1 || ValueKind(r) != 2) return "failed " + Hex(r->re);
    Cells want;
    if (!ParseCells(expected, want)) return "bad result";
    const oneside_bcd* cells = RegressionListCells(r);
    const std::string mismatch = CompareCells(Cells(cells, cells + RegressionListCount(r)), want);
    ValueReleaseTemp(r);
    return mismatch;
}

} // namespace stat_vector_forms
