// Replay of list_vectors.txt (gen_list_vectors.py, the reference model of the
// list and matrix workers, list commands, statistics sums and heap sorts):
// element-wise results with their layouts, matrix products and powers, the
// six one-variable figures, medians, Percent, Cuml and the exact permutations
// of the four heap sorts. Every line also checks that no heap block is left.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <vector>

#include "ArrayTokens.h"
#include "ListArrays.h"
#include "VectorFile.h"
#include "calcsys/numbers/HeapSorts.h"
#include "calcsys/numbers/ListCommands.h"
#include "calcsys/numbers/ListStatSums.h"
#include "calcsys/numbers/ValueLayer.h"

namespace list_vector_test {

namespace {

using namespace array_tokens;

// Each line of the vector file names an operation, its operands and, after an arrow, the expected
// results. RunLine casts the operation index to Op, so the names in OpNames must stand in the
// order of this enum, with kOps as the end mark. It builds the operands in the handle heap, runs
// the worker and compares through Check. The answer is a text that says what differed, empty when
// the line passes. The slots in use are counted before the operands are built and again after they
// are released.
enum Op { LBin, LUn, MBin, MPow, Sums, SumsW, Median, MedianW, Percent, Cuml, Sort1, Sort2, Sort3, Sort2D, kOps };

std::vector<std::string_view> OpNames()
{
    return {"lbin", "lun", "mbin", "mpow", "sums", "sumsw", "median", "medianw", "percent", "cuml",
            "sort1", "sort2", "sort3", "sort2d"};
}

using Binary = complex_bcd* (*)(const complex_bcd*, const complex_bcd*, complex_bcd*, int);

// Gives a null pointer for an unknown name, which RunLine tests before calling.
Binary BinaryOf(std::string_view name)
{
    if (name == "add") return ValueAdd;
    if (name == "sub") return ValueSubtract;
    // Both names run the same worker; the operands on the line make the difference.
    if (name == "mul" || name == "scale") return ValueMultiply;
    if (name == "div") return ValueDivide;
    if (name == "pow") return ValuePower;
    // ValueEqual and ValueLess have no fourth parameter. A lambda without captures converts to the
    // Binary pointer and drops the extra argument.
    if (name == "eq") return [](const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int) { return ValueEqual(a, b, r); };
    if (name == "lt") return [](const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int) { return ValueLess(a, b, r); };
    return nullptr;
}

// Pairs a bare cell with a zero imaginary part, so that the statistics figures can go through the
// same Check as full values.
complex_bcd Real(const oneside_bcd& cell)
{
    complex_bcd v{};
    v.re = cell;
    return v;
}

// Takes the length from the first operand and uses it for all arrays, so the companions must be at
// least as long as the keys.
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
    // Compares every operand, not just the keys, since the companions must have followed the same
    // permutation.
    return Check(operands, want);
}

std::string RunLine(int opIndex, const VectorLine& l)
{
    const Op op = static_cast<Op>(opIndex);
    std::size_t arrow = 0;
    while (arrow < l.count && l.t[arrow] != "->") ++arrow;
    if (arrow == l.count) return "no arrow";
    // The operands start after the leading words: lbin and lun have an operation name and an
    // integer before them, mbin only a name, the others nothing.
    const std::size_t first = (op == LBin || op == LUn) ? 3 : (op == MBin ? 2 : 1);
    // For mpow only word 1 is parsed as an operand; word 2 is the exponent, read later as a plain
    // integer.
    std::vector<Token> in, want;
    if (!ParseAll(l, first, op == MPow ? 2 : arrow, in)) return "bad operand";
    // A sums line ends with the expected return code after its six figures, so that last word is
    // kept out of the tokens.
    const std::size_t wantEnd = (op == Sums || op == SumsW) ? l.count - 1 : l.count;
    if (!ParseAll(l, arrow + 1, wantEnd, want)) return "bad result";
    const int before = UsedHeapSlots();
    std::vector<complex_bcd> operands;
    for (const Token& t : in) operands.push_back(Operand(t));
    // Only lbin and lun lines carry this integer; mbin passes the default 1.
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
        // The power worker takes its exponent as a value, so the integer is converted first; it
        // has to fit in 16 bits.
        IntToValue(static_cast<std::int16_t>(k), &x.re);
        ValuePower(&operands[0], &x, &r, 1);
        mismatch = Check({r}, want);
        break;
    }
    case Sums: case SumsW: {
        ListFigures f{};
        const int ret = op == Sums ? ListSums(&operands[0], &f) : ListSumsWeighted(&operands[0], &operands[1], &f);
        mismatch = Check({Real(f.n), Real(f.mean), Real(f.sumX), Real(f.sumX2), Real(f.sigma), Real(f.sample)}, want);
        // The return code is checked only when the figures agree, so it never hides a wrong
        // figure.
        if (mismatch.empty() && std::to_string(ret) != l.t[l.count - 1]) mismatch = "returned " + std::to_string(ret);
        break;
    }
    case Median: ListMedian(&operands[0], &r); mismatch = Check({r}, want); break;
    case MedianW: ListMedianWeighted(&operands[0], &operands[1], &r); mismatch = Check({r}, want); break;
    case Cuml: ListCumulative(&operands[0], &r); mismatch = Check({r}, want); break;
    // Two results, the percentages and the sum, so the line must list both in this order.
    case Percent: ListPercent(&operands[0], &r, &s); mismatch = Check({r, s}, want); break;
    default: {
        // The sorted arrays are the operands themselves.
        mismatch = RunSort(op, operands, want);
        // Emptied so that the release loop below does not go over arrays already handed to Check;
        // the other operations leave their operands for that loop.
        operands.clear();
        break;
    }
    }
    for (const complex_bcd& o : operands) ValueReleaseTemp(&o);
    // Counted after the operands are released, and reported only if the results matched, so a
    // wrong result is named first.
    if (mismatch.empty() && UsedHeapSlots() != before) mismatch = "a heap block was left behind";
    return mismatch;
}

TEST(ListVectors, ReplayReferenceModel)
{
    ReplayVectorFile(NumberVectorPath("list_vectors.txt"), OpNames(), RunLine);
}

} // namespace

}  // namespace list_vector_test
