// Replay of list_vectors.txt (gen_list_vectors.py, the reference model of the
// list and matrix workers, list commands, statistics sums and heap sorts):
// element-wise results with their layouts, matrix products and powers, the
// six one-variable figures, medians, Percent, Cuml and the exact permutations
// of the four heap sorts. Every line also checks that no heap block is left.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <vector>

#include "ListArrays.h"
#include "VectorFile.h"
#include "calcsys/numbers/HeapSorts.h"
#include "calcsys/numbers/ListCommands.h"
#include "calcsys/numbers/ListStatSums.h"
#include "calcsys/numbers/ValueLayer.h"

namespace list_vector_test {

namespace {

// A token: a number, an error value, or a list or matrix with its cells.
struct Token {
    enum Kind { Number, Error, Array } kind = Number;
    complex_bcd value{};
    unsigned code = 0;
    std::uint8_t refKind = 0;
    int rows = 0, columns = 0;
    std::vector<oneside_bcd> cells;
};

bool ParseInt(std::string_view text, int& v)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size();
}

bool Parse(std::string_view t, Token& out)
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
complex_bcd Operand(const Token& t)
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

bool Same9(const oneside_bcd& a, const oneside_bcd& b) { return std::memcmp(a.b, b.b, 9) == 0; }

std::string Hex(const oneside_bcd& c) { return BytesToHex(c.b, 12); }

// "" when the value matches the token.
std::string Compare(const complex_bcd& got, const Token& want)
{
    if (want.kind == Token::Error) {
        if (ValueErrorCode(&got) == want.code) return "";
        return "want error " + std::to_string(want.code) + ", got " + Hex(got.re);
    }
    if (ValueErrorCode(&got) != 0) return "unexpected error " + std::to_string(ValueErrorCode(&got));
    if (want.kind == Token::Number) {
        const bool complex = ValueIsComplex(&want.value) == 1;
        if (Same9(got.re, want.value.re) && (!complex || Same9(got.im, want.value.im))) return "";
        return "got " + Hex(got.re) + " " + Hex(got.im);
    }
    const int columns = RefCellColumns(&got.re);
    if (got.re.b[0] != want.refKind || RefCellCount(&got.re) != want.rows || (want.columns != 0 && columns != want.columns))
        return "got reference " + Hex(got.re);
    const McsHandle h = RefCellHandle(&got.re);
    if (HandleHeapSize(h) != 12 * want.cells.size()) return "array of " + std::to_string(HandleHeapSize(h)) + " bytes";
    const std::uint8_t* cells = HandleHeapBlock(h);
    for (std::size_t k = 0; k < want.cells.size(); ++k)
        if (std::memcmp(cells + 12 * k, want.cells[k].b, 9) != 0) {
            oneside_bcd c;
            std::memcpy(c.b, cells + 12 * k, 12);
            return "cell " + std::to_string(k) + " is " + Hex(c);
        }
    return "";
}

enum Op { LBin, LUn, MBin, MPow, Sums, SumsW, Median, MedianW, Percent, Cuml, Sort1, Sort2, Sort3, Sort2D, kOps };

std::vector<std::string_view> OpNames()
{
    return {"lbin", "lun", "mbin", "mpow", "sums", "sumsw", "median", "medianw", "percent", "cuml",
            "sort1", "sort2", "sort3", "sort2d"};
}

using Binary = complex_bcd* (*)(const complex_bcd*, const complex_bcd*, complex_bcd*, int);

Binary BinaryOf(std::string_view name)
{
    if (name == "add") return ValueAdd;
    if (name == "sub") return ValueSubtract;
    if (name == "mul" || name == "scale") return ValueMultiply;
    if (name == "div") return ValueDivide;
    if (name == "pow") return ValuePower;
    if (name == "eq") return [](const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int) { return ValueEqual(a, b, r); };
    if (name == "lt") return [](const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int) { return ValueLess(a, b, r); };
    return nullptr;
}

// Parses tokens [from, to) of a line.
bool ParseAll(const VectorLine& l, std::size_t from, std::size_t to, std::vector<Token>& out)
{
    for (std::size_t i = from; i < to; ++i) {
        Token t;
        if (!Parse(l.t[i], t)) return false;
        out.push_back(t);
    }
    return true;
}

// Compares results with tokens and frees their arrays.
std::string Check(const std::vector<complex_bcd>& got, const std::vector<Token>& want)
{
    std::string out;
    for (std::size_t i = 0; i < got.size() && out.empty(); ++i) out = Compare(got[i], want[i]);
    for (const complex_bcd& g : got) ValueReleaseTemp(&g);
    return out;
}

complex_bcd Real(const oneside_bcd& cell)
{
    complex_bcd v{};
    v.re = cell;
    return v;
}

std::string RunSort(Op op, const std::vector<complex_bcd>& operands, const std::vector<Token>& want)
{
    const int n = RefCellCount(&operands[0].re);
    std::vector<McsHandle> h;
    for (const complex_bcd& o : operands) h.push_back(RefCellHandle(&o.re));
    int code = 0;
    switch (op) {
    case Sort1: code = HeapSortList(n, h[0]); break;
    case Sort2: code = HeapSort2Lists(n, h[0], h[1]); break;
    case Sort3: code = HeapSortLists(n, h[0], h[1], h[2]); break;
    default: code = HeapSort2ListsDescending(n, h[0], h[1]); break;
    }
    if (code != 0) return "the sort answered " + std::to_string(code);
    return Check(operands, want);
}

std::string RunLine(int opIndex, const VectorLine& l)
{
    const Op op = static_cast<Op>(opIndex);
    std::size_t arrow = 0;
    while (arrow < l.count && l.t[arrow] != "->") ++arrow;
    if (arrow == l.count) return "no arrow";
    const std::size_t first = (op == LBin || op == LUn) ? 3 : (op == MBin ? 2 : 1);
    std::vector<Token> in, want;
    if (!ParseAll(l, first, op == MPow ? 2 : arrow, in)) return "bad operand";
    const std::size_t wantEnd = (op == Sums || op == SumsW) ? l.count - 1 : l.count;
    if (!ParseAll(l, arrow + 1, wantEnd, want)) return "bad result";
    const int before = UsedHeapSlots();
    std::vector<complex_bcd> operands;
    for (const Token& t : in) operands.push_back(Operand(t));
    int m = 1;
    if (op == LBin || op == LUn) ParseInt(l.t[2], m);

    std::string mismatch;
    complex_bcd r{}, s{};
    switch (op) {
    case LBin: case MBin: {
        const Binary f = BinaryOf(l.t[1]);
        if (f == nullptr) return "unknown operation";
        f(&operands[0], &operands[1], &r, m);
        mismatch = Check({r}, want);
        break;
    }
    case LUn:
        if (l.t[1] == "sqrt")
            ValueSqrt(&operands[0], &r, m);
        else
            ValueNegate(&operands[0], &r, m);
        mismatch = Check({r}, want);
        break;
    case MPow: {
        int k = 0;
        ParseInt(l.t[2], k);
        complex_bcd x{};
        IntToValue(static_cast<std::int16_t>(k), &x.re);
        ValuePower(&operands[0], &x, &r, 1);
        mismatch = Check({r}, want);
        break;
    }
    case Sums: case SumsW: {
        ListFigures f{};
        const int ret = op == Sums ? ListSums(&operands[0], &f) : ListSumsWeighted(&operands[0], &operands[1], &f);
        mismatch = Check({Real(f.n), Real(f.mean), Real(f.sumX), Real(f.sumX2), Real(f.sigma), Real(f.sample)}, want);
        if (mismatch.empty() && std::to_string(ret) != l.t[l.count - 1]) mismatch = "returned " + std::to_string(ret);
        break;
    }
    case Median: ListMedian(&operands[0], &r); mismatch = Check({r}, want); break;
    case MedianW: ListMedianWeighted(&operands[0], &operands[1], &r); mismatch = Check({r}, want); break;
    case Cuml: ListCumulative(&operands[0], &r); mismatch = Check({r}, want); break;
    case Percent: ListPercent(&operands[0], &r, &s); mismatch = Check({r, s}, want); break;
    default: {
        // The sorted arrays are the operands themselves.
        mismatch = RunSort(op, operands, want);
        operands.clear();
        break;
    }
    }
    for (const complex_bcd& o : operands) ValueReleaseTemp(&o);
    if (mismatch.empty() && UsedHeapSlots() != before) mismatch = "a heap block was left behind";
    return mismatch;
}

TEST(ListVectors, ReplayReferenceModel)
{
    ReplayVectorFile(NumberVectorPath("list_vectors.txt"), OpNames(), RunLine);
}

} // namespace

}  // namespace list_vector_test
